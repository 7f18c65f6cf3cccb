/*
 * Stamps each editor with the row and column of its cell as dynamic properties and reads them back
 * when the editor is double-clicked, since the event filter is given only the widget and the
 * event.
 */
#include "celleditordoubleclick.h"

#include <QEvent>
#include <QWidget>

namespace {

const char *const rowProperty = "editedRow";
const char *const columnProperty = "editedColumn";

} // namespace

CellEditorDoubleClick::CellEditorDoubleClick(const QList<int> &alignments, QObject *parent)
    : ColumnAlignedDelegate(alignments, parent)
{
}

QWidget *CellEditorDoubleClick::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    QWidget *editor = ColumnAlignedDelegate::createEditor(parent, option, index);
    if (editor) {
        // Recorded once, when the editor is made: a row inserted or removed above while it is open
        // does not change the numbers reported.
        editor->setProperty(rowProperty, index.row());
        editor->setProperty(columnProperty, index.column());
    }
    return editor;
}

bool CellEditorDoubleClick::eventFilter(QObject *watched, QEvent *event)
{
    // The delegate is the filter of its editors already (Enter, Esc, leaving the cell).
    if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType()) {
        emit editorDoubleClicked(watched->property(rowProperty).toInt(), watched->property(columnProperty).toInt());
        // Consumed here, so a line edit does not also select the word under the pointer.
        return true;
    }
    return ColumnAlignedDelegate::eventFilter(watched, event);
}
