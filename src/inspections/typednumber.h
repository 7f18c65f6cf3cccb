#pragma once
// Numbers typed into the cells of the sheet lines: the cell editor that lets only such a
// number be typed, and the reading of a cell's text into the number written to SQL.
#include <QStyledItemDelegate>
#include <QString>

// Reads a typed number: blanks and no-break spaces are dropped and "," is read as ".".
// It must be an optional "-" and digits with at most one decimal point, of at most
// `maxDigits` digits of which at most `maxDecimals` after the point. On success `sqlText`
// holds it with "." ("" for an empty text, which is accepted).
bool typedNumberForSql(const QString &typed, int maxDigits, int maxDecimals, QString *sqlText);

// Cell editor of a number column: a line edit that takes digits, one "," or "." and a
// leading "-".
class NumberCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit NumberCellDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
