/*
 * Fits table rows to their contents at two paces: scrolling or a resized viewport fits them at
 * once, while resized columns share one queued fit, which does nothing if a direct fit came first.
 */
#include "visiblerowsfitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

VisibleRowsFitter::VisibleRowsFitter(QTableView *view)
    : QObject(view)
    , view(view)
{
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &VisibleRowsFitter::fit);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, &VisibleRowsFitter::fitSoon);
    view->viewport()->installEventFilter(this);
}

bool VisibleRowsFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view->viewport() && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void VisibleRowsFitter::fitSoon()
{
    if (fitPending)
        return;
    fitPending = true;
    // Queued before the list's repaint, which the resized columns ask for at a lower
    // priority.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (fitPending)
                fit();
        },
        Qt::QueuedConnection);
}

void VisibleRowsFitter::fit()
{
    fitPending = false;
    // Resizing a row can move the scroll bar, whose signal calls fit() again; the flag stops that
    // nested run.
    if (fitting || !view->model())
        return;
    fitting = true;
    const int rows = view->model()->rowCount();
    const int bottom = view->viewport()->height();
    // rowAt(0) is -1 when no row lies at the top edge; the pass then starts at row 0.
    for (int row = qMax(0, view->rowAt(0)); row < rows; ++row) {
        if (view->isRowHidden(row))
            continue;
        if (view->rowViewportPosition(row) > bottom)
            break;
        view->resizeRowToContents(row);
    }
    fitting = false;
}
