#pragma once
// What the window-fit tests judge of a window that shows all it holds at once: scroll
// bars it shows of its own though the screen has room for the whole window, buttons
// that stand out of view as the window opens (nothing scrolled), and the days and month
// arrows of its calendars.
#include "screenfitjudging.h"

#include <QCalendarWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

namespace ScreenFit {

// The scroll areas of the window (not its lists and tables) that show a scroll bar
// though the screen has room for the window at the size that shows their whole contents.
inline QStringList scrollingFaults(QWidget *window, const QString &where)
{
    QStringList faults;
    for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
        const bool horizontal = area->horizontalScrollBar()->isVisible();
        const bool vertical = area->verticalScrollBar()->isVisible();
        if (!area->isVisible() || !area->widget() || (!horizontal && !vertical))
            continue;
        // What the area's contents need not to scroll, and the window that gives them it.
        const QWidget *contents = area->widget();
        const QSize need = contents->minimumSizeHint().expandedTo(contents->minimumSize());
        const QSize shown = area->viewport()->size();
        const QSize wider = (need - shown).expandedTo(QSize(0, 0));
        const QSize whole = window->frameGeometry().size() + wider;
        if (whole.width() > screenArea().width() || whole.height() > screenArea().height())
            continue;
        faults << QStringLiteral("%1: \"%2\" scrolls (%3%4): it shows %5 x %6 of the %7 x %8 its contents need, "
                                 "and the screen has room for the window at %9 x %10")
                      .arg(where, area->objectName(), horizontal ? QStringLiteral("across") : QString(),
                           vertical ? QString::fromLatin1(horizontal ? " and down" : "down") : QString())
                      .arg(shown.width())
                      .arg(shown.height())
                      .arg(need.width())
                      .arg(need.height())
                      .arg(whole.width())
                      .arg(whole.height());
    }
    return faults;
}

// The push and tool buttons the window shows now that stand not wholly in view as it
// opens, nothing scrolled.
inline QStringList buttonsOutOfView(QWidget *window, const QString &where)
{
    QStringList faults;
    for (QAbstractButton *button : pushAndToolButtons(window)) {
        if (!button->isVisible())
            continue;
        const QRect place = globalRect(button);
        const QRect seen = partInView(button);
        if (seen != place)
            faults << QStringLiteral("%1: button \"%2\" (%3) at %4 shows only %5")
                          .arg(where, button->text(), button->objectName(), rectText(place),
                               seen.isEmpty() ? QStringLiteral("nothing") : rectText(seen));
    }
    return faults;
}

// The calendars of the window whose month is not wholly in view as it opens, nothing
// scrolled: a column of a week day or a row of a week cut, or a month arrow cut.
inline QStringList calendarFaults(QWidget *window, const QString &where)
{
    QStringList faults;
    for (QCalendarWidget *calendar : window->findChildren<QCalendarWidget *>()) {
        if (!calendar->isVisible())
            continue;
        auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        if (!days || !days->model()) {
            faults << QStringLiteral("%1: a calendar without its table of days").arg(where);
            continue;
        }
        QWidget *viewport = days->viewport();
        const QRect inView = partInView(viewport);
        const int columns = days->model()->columnCount();
        if (columns != 7)
            faults << QStringLiteral("%1: the calendar has %2 columns of days").arg(where).arg(columns);
        QStringList cut;
        for (int column = 0; column < columns; ++column) {
            const QRect place(viewport->mapToGlobal(QPoint(days->columnViewportPosition(column), 0)),
                              QSize(days->columnWidth(column), viewport->height()));
            if ((place & inView).width() != place.width())
                cut << QStringLiteral("column %1 \"%2\"")
                           .arg(column)
                           .arg(days->model()->index(0, column).data().toString());
        }
        for (int row = 0; row < days->model()->rowCount(); ++row) {
            const QRect place(viewport->mapToGlobal(QPoint(0, days->rowViewportPosition(row))),
                              QSize(viewport->width(), days->rowHeight(row)));
            if ((place & inView).height() != place.height())
                cut << QStringLiteral("row %1").arg(row);
        }
        for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name));
            if (!arrow || !arrow->isVisible() || partInView(arrow) != globalRect(arrow))
                cut << QLatin1String(name);
        }
        if (!cut.isEmpty())
            faults << QStringLiteral("%1: the calendar (%2 in view of %3) shows not wholly: %4")
                          .arg(where, rectText(inView), rectText(globalRect(viewport)), cut.join(QStringLiteral(", ")));
    }
    return faults;
}

} // namespace ScreenFit
