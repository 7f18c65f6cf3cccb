#pragma once
// Editable combo box over a coded list: column 0 of the model is the shown name,
// column 1 the code. Selection by code and by name, the check of the typed text when
// the combo loses focus, and the mouse handling of its text field: a click selects the
// whole name, a double click a word, a drag the text dragged over; the list opens from
// the arrow (or F4, Alt+Down).
//
// Where its layout needs the width, the combo is narrower than its longest name, down to
// a few characters (the general least width of the style sheet gives way too); its list
// still opens as wide as the names. A width the form sets for it (a maximum, or its own
// style sheet) holds.
//
// A combo whose list is read from the database (readsItsList) reads it again when it is
// asked to show a code the list lacks (a row another user added since, a list that could
// not be read); a code that is still not listed then stays chosen as it is, in an item of
// its own at the end of the list ("нет в списке" in the field, or the name it showed), so
// that what a form saves keeps the reference the user did not touch. The user drops it by
// choosing another item or by emptying the field (Delete).
#include <QComboBox>
#include <QModelIndex>
#include <QPoint>
#include <QString>

class QAbstractItemModel;
class QStandardItemModel;

class QAbstractPopComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit QAbstractPopComboBox(QWidget *parent = nullptr, bool clearInvalidateText = true);
    ~QAbstractPopComboBox() override;

    virtual void setModel(QAbstractItemModel *model);
    virtual QString currentCode();

    // Whether the combo reads its list from the database, and can read it again.
    virtual bool readsItsList() const;
    // Reads the list again as it was last read (false when it has no list to read);
    // the choice is not kept.
    virtual bool readListAgain();
    // The list read again (Alt+R, a connection opened again) with the same code chosen and
    // a text being typed kept, without any signal of a change: what the combo shows stays.
    void readAgainKeepingChoice();
    // Whether the current item is a code the list does not hold (see above).
    bool showsUnlistedCode() const;
    // The name of the current item as the user reads it: "нет в списке" for a code the list
    // does not hold that is shown without a name (see above).
    QString shownText() const;
    // Every such combo within the widget reads its list again, keeping its choice.
    static void readListsAgainWithin(QWidget *within);

    // Whether the change of the current item under way is the user's, by the road it came:
    // the combo's handling of the user's keys, wheel or typed name (also as the focus leaves
    // it), an item taken from its open list, or a choice made elsewhere (chooseAsUser). Where
    // the focus is tells nothing: what the program puts into the combo is never the user's.
    bool changedByUser() const;
    // The code the user chose by another road than the combo's own (a search, a picker
    // dialog): chosen as an item of its list is, the user's change (changedByUser, the mark of
    // typed input) told by `activated`.
    void chooseAsUser(const QString &code);

    // The name the user typed that no item holds, wiped as the focus left the field (see
    // above); empty when there is none.
    QString unmatchedTypedText() const { return unmatchedText; }
    // Whether a name typed that no item holds is kept as unmatchedTypedText (true at first).
    // A list that chooses what a form shows rather than what it stores (the list of records,
    // a filter) takes none: a name it lacks just chooses nothing.
    void setRemembersUnmatchedText(bool remembers);
    // Puts the unmatched name back into the field, wholly selected, for the user to correct.
    void showUnmatchedText();
    // The typed text is checked as the focus is about to leave the combo (Tab, Enter, a click
    // elsewhere), before the next widget takes it, rather than once it has: for a list whose
    // change shows another record, which may move the focus itself. Off at first: a form may
    // rely on the focus being in the next field when the combo tells its change.
    void setChecksBeforeFocusMoves(bool early);
    // While a question about dropping what the window holds (Esc's, a closing's) is open over
    // the combo, the text typed into it is not checked as the focus goes to the question: it
    // goes with the answer "Да" or stays as typed with "Нет", and no second question comes
    // from it.
    void setUncheckedWhileAsked(bool unchecked) { uncheckedWhileAsked = unchecked; }

    // Code of a row of the shown model ("" when there is none).
    QString codeAt(int row) const;
    void showPopup() override;
    void hidePopup() override;
    QSize minimumSizeHint() const override;
    // What the style keeps around the text field: the frame, padding and arrow.
    int aroundEditField() const;
    // The width of the combo that shows the text whole in its text field.
    int widthForText(const QString &text) const;
    // The width of the combo that shows each of its items whole.
    int widestItemWidth() const;
    void setTextFont(const QFont &font);
    void deleteModel();

    QStandardItemModel *popModel = nullptr;

public slots:
    // Chooses the item of the code: the list read again when it lacks the code, and a code
    // still not listed kept (see above); an empty code chooses nothing.
    void select(const QString &code);
    // Chooses the item of the code only when the list (read again if need be) holds it;
    // otherwise nothing is chosen. True when chosen.
    bool selectIfListed(const QString &code);
    void select(int row);
    void select(const QModelIndex &index);
    bool selectSingle();
    void clear();
    void selectByName(const QString &name);
    void setClearInvalidateText(bool clearInvalidateText);
    void setFocus();

signals:
    void selectionChanged(int index, QString text);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    bool clearInvalidateText;
    // Where the left button went down in the text field, and whether the mouse selects
    // text itself since (a drag, a double click) rather than clicks.
    QPoint pressPoint;
    bool mouseSelects = false;
    int focusInIndex = -1;
    QString focusInItemText;
    QString focusInText;

private slots:
    void selectTypedName();
    void currentItemChanged(int row);

private:
    int rowOfTypedText(const QString &text, int current) const;
    // The first row of the code (-1 when none).
    int rowOfCode(const QString &code) const;
    // The row of the code, the list read again when it lacks it.
    int listedRow(const QString &code);
    // Appends the item of a code the list does not hold, showing `name`; its row.
    int holdUnlisted(const QString &code, const QString &name);
    bool isUnlistedRow(int row) const;
    // Items of unlisted codes that are not the current one leave the list.
    void dropUnlistedRows();
    // The field tells that it holds a code not listed when it shows no name for it.
    void showUnlistedState();
    // The current item is a code not listed, shown without a name.
    bool showsUnlistedWithoutName() const;

    // The row the typed text names, the list read again first when it lacks the name.
    int rowOfTypedTextReadAgain(const QString &text, int current);
    // The check of the typed text as the combo is left: the correction of the current item
    // and selectionChanged.
    void checkTypedText();

    bool readingAgain = false;
    bool unlistedHint = false;
    int userChanging = 0;  // the combo handles the user's key, wheel or typed name
    // The open list closed as the user takes an item from it (a click, Enter): the item
    // chosen next, in the same event, is the user's.
    bool listClosing = false;
    int checkingTypedText = 0;
    bool checkedBeforeLeaving = false;  // checked as the focus was about to go
    bool checksEarly = false;
    bool uncheckedWhileAsked = false;
    bool remembersUnmatched = true;
    QString unmatchedText;
};
