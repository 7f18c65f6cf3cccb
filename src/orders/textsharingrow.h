#pragma once
// A row of a form whose fields share the row's width by the texts they show (a firm, a
// call reason, a service type): while the row has room for every text, each field shows
// its text whole and what is left is shared by the texts' lengths; where it has not, the
// longest text gives way first, showing its beginning, down to room for a short name;
// then the next longest, so that as few texts as may be are cut. The widths follow the texts: an order loaded, a
// name chosen or typed.
//
// Only the fields' largest widths are set, never their least: the row asks no more room of
// the form than before, so a narrow screen keeps the form within it.
#include <QList>
#include <QObject>

class QAbstractPopComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

class TextSharingRow : public QObject
{
    Q_OBJECT
public:
    // The row fills `row`, a layout of `owner` (whose resizing it follows).
    TextSharingRow(QWidget *owner, QHBoxLayout *row);

    // A caption or a field of a figure, as wide as it asks to be.
    void addFixed(QWidget *widget);
    // A combo, alone or inside `shown` (a combo with its reference-book button).
    void addCombo(QAbstractPopComboBox *combo, QWidget *shown = nullptr);
    // A line edit of a name.
    void addEdit(QLineEdit *edit);

    // The width each field's text needs as it stands now (the button beside a combo
    // included); a field without text needs room for a short name.
    QList<int> wantedWidths() const;
    // The width of each field with room for a short name.
    QList<int> leastWidths() const;
    // The widths the fields may take within `room` pixels for them all: unbounded while
    // their wanted widths all fit; else the longest gives up what the row lacks, down to
    // its least width, then the next longest; where even the least widths do not fit, the
    // widest share the room alike.
    static QList<int> largestWidths(const QList<int> &wanted, const QList<int> &least, int room);

public slots:
    // Sets the fields' largest widths for their texts and the row's width now.
    void share();
    // The same once the events at hand are done (the row laid out anew).
    void shareSoon();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field
    {
        QWidget *shown = nullptr;
        QAbstractPopComboBox *combo = nullptr;
        QLineEdit *edit = nullptr;
    };
    // The width the field needs for its text, or with `shortName` for a short name.
    int wantedWidth(const Field &field, bool shortName) const;

    QWidget *owner;
    QHBoxLayout *row;
    QList<QWidget *> fixed;
    QList<Field> fields;
    bool pending = false;
};
