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

    // Code of a row of the shown model ("" when there is none).
    QString codeAt(int row) const;
    void showPopup() override;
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
    void select(const QString &code);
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

private:
    int rowOfTypedText(const QString &text, int current) const;
};
