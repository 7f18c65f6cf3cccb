#pragma once
// The combo editor of a cell of the inspection sheet's lines that holds the position of a
// name in its list (a defect, a unit), beside a hidden cell of the same row that holds the
// key stored. A key that the list does not hold (its record deleted since, or the list not
// read) leaves the position empty: the cell shows the mark of a code not listed, and its
// editor opens on no name, so that leaving it writes nothing and the key stays.
#include "comboboxdelegate.h"

class KeyedCellDelegate : public ComboBoxDelegate
{
    Q_OBJECT
public:
    KeyedCellDelegate(int keyColumn, QObject *parent);

    QString shownText(const QModelIndex &index) const override;

private:
    int keyColumn;
};
