#pragma once
// Panel of a reference book: the list of named records shown twice over one model (the
// editable combo cmbList to pick by name, the table tblReference below the "Ok" row),
// the name edName of the record being edited, copying of a record, group deletion of
// selected table rows, an initial record, and the signals rowSaved and rowSelected
// through which other screens learn which record was saved or picked.
//
// Another record chosen in the list by the user, whatever the road (a click, Up/Down in the
// table or its combo, the combo's list, a name typed into the combo and Enter, Tab or any other leaving of it, a
// completion taken), while the form holds typed input that no save wrote asks first; "Нет"
// keeps the input and puts the list back on the record shown. A record whose read fails is not shown: the list goes back to the record the
// form shows, so that "Ok" and Alt+D act on the record the form shows.
#include "qabstractbasepanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>

#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"

class QReferencePanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    QReferencePanel(QWidget *parent, int flags, const QString &initialCode = QString());

    QGridLayout *gridLayout = nullptr;
    QLabel *lblList = nullptr;
    QPopComboBox *cmbList = nullptr;
    QLabel *lblName = nullptr;
    QSelLineEdit *edName = nullptr;
    QPopTableView *tblReference = nullptr;
    QString recordCode;    // code of the record being saved (the new key after an insert)
    // A book's own window (its list is the window's list): the questions before typed input
    // goes name the record shown, as the list names it, or a new record.
    bool namesRecordInQuestions = false;
    QString initialCode;   // selected after the deferred initialisation

public slots:
    virtual void operateSelection(int index);
    virtual void operateSelectionTableRow(int index);
    virtual void operateSelection(const QModelIndex &index);
    // A row chosen by the keys in the table (rowChosenByKey): the record shown as for a
    // click, after the same question; the focus stays in the table to move on.
    virtual void operateKeyedSelection(const QModelIndex &index);
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateDeletion() override;
    void operateCopying() override;
    // "Ok": operateSaving, the list read again first while it could not be read and the form
    // shows a record by its key (listHoldsFormRecord), nothing saved when it still cannot be
    // read or no longer holds the record.
    void saveAtUsersCommand();

public:
    virtual void shareListModel();
    virtual void populateList();
    virtual void populateComboBox();
    virtual void beforeCopy();
    virtual void afterCopy();
    virtual void afterCopyConnect();

    void createActions() override;
    void afterInit() override;
    void clearFields() override;
    void clearForNew() override;
    void afterClear() override;
    bool saveRecord() override;
    bool needUpdate() override;
    void fillFields(QSqlQuery query) override;
    // The record of the list's current row loaded; when it cannot be read, the list goes
    // back to the record the form shows (none: no row), which is not loaded again.
    void loadRecord() override;

    QString unsavedInputText() override;
    QString unsavedInputWords() override;
    QString anotherRecordQuestion() const override;

    // The text of `column` in the list's current row as the list shows it (a deletion's
    // question names the record by it); while the list could not be read, the row of the
    // record shown as it was listed; empty without a current row.
    QString currentListText(int column) const;

    // Refreshing (operateRefreshing): the record shown, and whether it is still stored...
    void noteShownRecord() override;
    // ... then the list read anew with the same record chosen, its lists of choices
    // (populateComboBox) and the record loaded again as when it is chosen. A record that
    // is gone (or no longer in the list the panel's filters make) is shown no longer: the
    // form starts clean for a new record, and the text says so. A new record being typed
    // stays as typed.
    QString showStoredAnew() override;
    // The list read anew, its current row on the record shown, which is not loaded again.
    // When the list cannot be read (told once, the list empty), the form keeps what it shows
    // and the record it is (formRecordCode): Ok and Alt+D read the list again first and act
    // on that record by its key (listHoldsFormRecord), never taking the form for a new record.
    void refillKeepingShownRecord();
    // Whether the last fill of the list could not read it while the list held the record the
    // form shows (which the form then keeps).
    bool listUnread() const { return listReadFailed; }
    // Alt+R answered «Нет» while the list could not be read: the list read again, the form
    // kept as the user typed it, on the record it shows.
    void readUnreadListKeepingInput() override;

signals:
    void rowSaved(QString code);
    void rowSelected(QString code);

protected slots:
    // The table's row `row` chosen, and no other, whatever keys are held (selectRow heeds
    // Ctrl and Shift: after Ctrl+End it would take the row chosen out of the selection),
    // unless a click has made it the current row and selected it already; nothing for a row
    // not listed. The table follows the list's current row through it.
    void selectRowAlone(int row);

protected:
    // The record written as saveRecord writes it, without telling rowSaved yet: a panel
    // that stores more with the record (in a transaction of its own) tells it after that,
    // with announceSaved.
    bool writeRecordUnannounced();
    void announceSaved();

    // The uses of the book's records that a deletion looks up again in its transaction
    // (usedRecord: these and the list's current record); none when null.
    const RowReferences *recordUses = nullptr;
    UsedRecord usedRecord() override;

    // The list of records (cmbList and tblReference) chooses the record; it is no input. Nor
    // are criteriaInputs, nor newRecordCriteria while the form shows no stored record (known
    // by its key, whether the list could be read or not).
    QList<const QWidget *> choosingInputs() const override;
    // The inputs that narrow the list rather than hold what the record stores (a period, a
    // type), or that the panel weighs on their own: never the record's input.
    QList<const QWidget *> criteriaInputs;
    // The inputs a new record takes from the list's criteria (the house whose records are
    // listed, the group): chosen alone they narrow the list and are no input; of a stored
    // record shown they are input like any other.
    QList<const QWidget *> newRecordCriteria;
    // A record shown that the list, not read, does not hold: not saved or deleted.
    QString formRefusal() override;
    // Before "Ok" or Alt+D acts on a record the form shows by its key while its list, not
    // read, holds no row of it: the list read again, the form kept as it is. True when the
    // list holds the record now, its current row on it (nothing loaded); false when the list
    // could not be read again (told) or no longer holds the record (another user deleted it
    // or changed it out of the list): the form keeps it, and formRefusal tells why nothing
    // is saved or deleted.
    bool listHoldsFormRecord();
    // The code of the record the form shows, as last loaded (empty for a new record).
    QString formRecordCode() const { return formCode; }
    // The key of the record shown: the list's current one, or, while the list could not be
    // read or input is weighed (weighingInput), the one the form was loaded or saved with
    // (empty for a new record). What a road weighs the form by: a record shown is one
    // whether its list was read, or stands on it, or not.
    QString shownFormCode();
    // The form shows no record of the list any more (cleared for a new one by a road of the
    // panel's own).
    void formShowsNewRecord();
    // Whether the list's row changed at the user's choice: a row of the table clicked, or a
    // change the list's combo tells as the user's (QAbstractPopComboBox::changedByUser, also
    // the name typed into it checked as the focus leaves it); not a step of the panel's own
    // that moves the list.
    bool usersListChoice() const;
    // Whether the list, having just moved to another row at the user's choice, may show it:
    // true when the form's input may go (mayShowAnother over `whole`), else the list is put
    // back on the record the form shows and false.
    bool listChoiceMayGo(QAbstractBasePanel *whole = nullptr);
    // Whether `whole` (this panel when null) holds input the user typed (partsHoldInput, new
    // records too), weighed as the form shows its record (known by its key, wherever the list
    // stands), with `criterion`, a combo the user may just have changed to narrow the list,
    // weighed as `criterionShown`: it is put back as it was after, without a signal.
    bool holdsInputAsShown(QAbstractBasePanel *whole = nullptr, QAbstractPopComboBox *criterion = nullptr,
                           const QString &criterionShown = QString());
    // Shows the record of list row `index` (a new record for -1): true when it is shown;
    // false when its read failed and the list went back to the record the form shows.
    bool showListedRecord(int index);
    // The list's current row on the record the form shows, without loading it.
    void keepListOnForm();
    // Makes `code` the list's current row without loading the record (no row when the list
    // lacks it).
    void reselectWithoutLoading(const QString &code);
    // The first sentence of a question when the record shown holds input (empty unless
    // namesRecordInQuestions, or when the list lacks the record).
    QString unsavedRecordWords() const;
    // What of the record shown goes, as that sentence names it ("изменения записи «…»").
    QString unsavedRecordNamed() const;
    // What noteShownRecord noted: the code of the record shown (empty for none), and
    // whether it was found deleted.
    QString shownRecordCode() const { return shownCode; }
    bool shownRecordGone() const { return shownGone; }
    // The words that tell the user that the record shown was deleted by another user
    // (empty while it is stored, or when no record was shown).
    QString shownRecordGoneText() const;
    // The words that tell the user what became of the record shown, named as the window
    // shows it (a line below a head names itself and its head): another user deleted it
    // (`deleted`), or it is no longer in the list the panel's filters make. Asked while the
    // record is still the chosen one.
    virtual QString shownRecordFateText(bool deleted) const;

    // The combos of the form with what each shows (not the list of records, not those of a
    // panel within, not the levels of a hierarchy picker).
    struct ComboChoice {
        QPointer<QAbstractPopComboBox> combo;
        QString code;
    };
    QList<ComboChoice> comboChoices() const;
    // After the form was cleared for a new record: each combo the clearing changed whose
    // value the list's query reads (the house whose elements are listed, the element whose
    // materials are) shows again what it showed, as chosen with no record shown, and the
    // list stays as it was chosen. True when one was chosen again.
    bool keepListChoices(const QList<ComboChoice> &before);

private:
    QString formCode;
    // The name the list gave the record of `namedCode` as it was shown: the questions name it
    // by it when the list, filled anew (another filter), no longer holds it.
    QString namedCode;
    QString formName;
    // The name the list gives the record of `code` (empty when it does not hold it).
    QString listedName(const QString &code) const;
    bool listHolds(const QString &code) const;
    bool listReadFailed = false;  // the last fill could not read the list, which held formCode
    // The list, read again for "Ok" or Alt+D after it could not be read, lacks formCode.
    bool listLostForm = false;
    // The list holds no row of the record the form shows, known by its key: not read, or read
    // again without it.
    bool formUnlisted() const { return (listReadFailed || listLostForm) && cmbList->currentIndex() < 0; }
    QStringList formRowTexts;     // the list's row of formCode as it was when the record was loaded
    int tableChoosing = 0;  // a row of the table clicked is being chosen
    int loading = 0;        // a record is being loaded (its steps may move the list again)
    // What noteShownRecord noted.
    QString shownCode;
    QString shownDeletedText;
    QString shownOutOfListText;
    // The record noted was known by the form alone (the list, not read, held no row of it).
    bool shownOnlyByForm = false;
    bool shownGone = false;
    bool shownIsRecord = false;  // the panel loads a record of the chosen row (selectQuery)

    void connectListSelection();
    void disconnectListSelection();
    void connectTableClicks();
    void disconnectTableClicks();
    void connectComboToTable();
    void disconnectComboToTable();
    bool isUsable(const QWidget *widget) const;
};
