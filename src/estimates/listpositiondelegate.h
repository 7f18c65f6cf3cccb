#pragma once
// The combo editor of a table cell that holds a position in a list (a job, a unit, a
// material) and shows the name at that position. An empty cell, or one whose position
// is not in the list, opens with no name chosen, so that leaving its editor without a
// choice writes nothing (the plain delegate would leave the first name chosen and write
// its position back).
#include "comboboxdelegate.h"

class ListPositionDelegate : public ComboBoxDelegate
{
    Q_OBJECT
public:
    explicit ListPositionDelegate(QObject *parent = nullptr);

    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
};
