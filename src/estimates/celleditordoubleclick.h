#pragma once
// The usual editor of a table cell that also reports a double click made inside it. A
// table whose editors open as soon as a cell becomes current never sees a double click
// on such a cell: the second click lands in the editor.
#include "columnaligneddelegate.h"

class CellEditorDoubleClick : public ColumnAlignedDelegate
{
    Q_OBJECT
public:
    CellEditorDoubleClick(const QList<int> &alignments, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

signals:
    void editorDoubleClicked(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
