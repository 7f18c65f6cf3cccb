#pragma once
// Numbers typed into the cells of the sheet lines: the cell editor that lets only such a
// number be typed and shows the figures of its column in Russian form, and the reading of
// a cell's text into the number written to SQL.
#include <QStyledItemDelegate>
#include <QString>

// Reads a typed number: blanks and no-break spaces are dropped and "," is read as ".".
// It must be an optional "-" and digits with at most one decimal point, of at most
// `maxDigits` digits of which at most `maxDecimals` after the point. On success `sqlText`
// holds it with "." ("" for an empty text, which is accepted).
bool typedNumberForSql(const QString &typed, int maxDigits, int maxDecimals, QString *sqlText);

// The cells of a number column: drawn in Russian form with the column's decimals (at
// least `minDecimals`, rounded to `maxDecimals`, thousands grouped where asked), edited in
// a line edit that takes digits, one "," or "." and a leading "-" and starts with the
// cell's whole figure. The cell keeps the text it holds (as stored, or as typed): an edit
// that leaves the figure as it was writes nothing back.
class NumberCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit NumberCellDelegate(int minDecimals = 0, int maxDecimals = 4, bool groupThousands = false,
                                QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    int minDecimals;
    int maxDecimals;
    bool groupThousands;
};
