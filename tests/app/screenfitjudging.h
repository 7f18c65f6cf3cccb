#pragma once
// What the screen-fit tests judge of a window on the screen it is shown on: its buttons
// within the user's reach, its lists and tables high enough to show a few rows, and the
// tabs of an area visited one by one.
#include "cutfields.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "shelltesting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace ScreenFit {

// The rows a list or table shows at least, where it has room for them.
const int usableRows = 3;

inline QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

inline QString rectText(const QRect &rect)
{
    return QStringLiteral("x %1..%2, y %3..%4").arg(rect.left()).arg(rect.right()).arg(rect.top()).arg(rect.bottom());
}

inline QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Lets deferred initialisations, fills and the window manager's moves happen.
inline void settle()
{
    QTest::qWait(150);
    QApplication::processEvents();
}

// The user's first choice: the first record of the record list (the lines of a document
// then open on its second tab).
inline void chooseFirstRecord(QWidget *area)
{
    for (QPopComboBox *list : area->findChildren<QPopComboBox *>(QStringLiteral("cmbList"))) {
        if (list->isVisible() && list->isEnabled() && list->count() > 0) {
            list->setCurrentIndex(0);
            return;
        }
    }
}

// The panel of the class within the area (a dock or a window).
inline QWidget *panelOf(QWidget *area, const char *panelClass)
{
    for (QWidget *each : area->findChildren<QWidget *>()) {
        if (each->inherits(panelClass))
            return each;
    }
    return nullptr;
}

// The widget the given one stands in, up to its window (a dialog stands over the field
// that opened it, not within it).
inline QWidget *outerWidget(const QWidget *widget)
{
    return widget->isWindow() ? nullptr : widget->parentWidget();
}

// The part of the widget the user sees as the window stands now, nothing scrolled: within
// the screen and within every widget it stands in.
inline QRect partInView(const QWidget *widget)
{
    QRect shown = globalRect(widget) & screenArea();
    for (const QWidget *above = widget->parentWidget(); above; above = outerWidget(above))
        shown &= globalRect(above);
    return shown;
}

// The part of the widget the user sees, once the scroll areas around it have brought it
// into view: within the screen and within every widget it stands in.
inline QRect shownPart(QWidget *widget)
{
    for (QWidget *above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(above))
            area->ensureWidgetVisible(widget, 0, 0);
    }
    QApplication::processEvents();
    return partInView(widget);
}

// The rows of the table the user sees whole as the window stands now, nothing scrolled.
inline int rowsInView(const QTableView *table)
{
    const QRect view = partInView(table->viewport());
    int rows = 0;
    for (int row = 0; table->model() && row < table->model()->rowCount(); ++row) {
        const int top = table->viewport()->mapToGlobal(QPoint(0, table->rowViewportPosition(row))).y();
        if (table->rowHeight(row) > 0 && top >= view.top() && top + table->rowHeight(row) - 1 <= view.bottom())
            ++rows;
    }
    return rows;
}

// Where the button falls out of the user's reach, once the scroll areas around it have
// brought it into view: off the screen, or cut by a widget it stands in; "" when it is
// reachable.
inline QString misplacement(QAbstractButton *button)
{
    // Where the button is once the scroll areas have brought it into view.
    const QRect seen = shownPart(button);
    const QRect place = globalRect(button);
    if (seen == place)
        return QString();
    QRect shown = place & screenArea();
    if (shown != place)
        return QStringLiteral("off the screen %1").arg(rectText(screenArea()));
    for (QWidget *above = button->parentWidget(); above; above = outerWidget(above)) {
        shown &= globalRect(above);
        if (shown != place)
            return QStringLiteral("cut by %1 \"%2\" at %3")
                .arg(QString::fromLatin1(above->metaObject()->className()), above->objectName(),
                     rectText(globalRect(above)));
    }
    return QString();
}

// The push and tool buttons below the area, shown or not.
inline QList<QAbstractButton *> pushAndToolButtons(QWidget *area)
{
    QList<QAbstractButton *> buttons;
    for (QPushButton *button : area->findChildren<QPushButton *>())
        buttons << button;
    for (QToolButton *button : area->findChildren<QToolButton *>())
        buttons << button;
    return buttons;
}

// The push and tool buttons the area shows now that stand out of the user's reach.
inline QStringList buttonFaults(QWidget *area, const QString &where)
{
    QStringList faults;
    for (QAbstractButton *button : pushAndToolButtons(area)) {
        if (!button->isVisible())
            continue;
        const QString fault = misplacement(button);
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: button \"%2\" (%3) at %4 %5")
                          .arg(where, button->text(), button->objectName(), rectText(globalRect(button)), fault);
    }
    return faults;
}

// The combos of a fixed list of names that the area shows now (the months of its periods)
// without room for one of their names: a month name, shown from its beginning, stands
// whole in its field whichever month is chosen ("Декабрь", never "Дека").
inline QStringList nameListFaults(QWidget *area, const QString &where)
{
    QStringList faults;
    for (QPopNameListComboBox *combo : area->findChildren<QPopNameListComboBox *>()) {
        if (!combo->isVisible() || !combo->lineEdit())
            continue;
        const int room = CutFields::textRoom(combo->lineEdit());
        for (int row = 0; row < combo->count(); ++row) {
            const int need = CutFields::beginningNeed(combo->lineEdit(), combo->itemText(row));
            if (need > room)
                faults << QStringLiteral("%1: combo %2 of %3 has %4 px for \"%5\", which needs %6 px")
                              .arg(where, combo->objectName(), combo->parentWidget()->objectName())
                              .arg(room)
                              .arg(combo->itemText(row))
                              .arg(need);
        }
    }
    return faults;
}

// The height of one row of the view: of its first row, or of the rows it would show.
inline int rowHeight(const QAbstractItemView *view)
{
    if (auto *table = qobject_cast<const QTableView *>(view)) {
        if (table->model() && table->model()->rowCount() > 0)
            return table->rowHeight(0);
        return table->verticalHeader()->defaultSectionSize();
    }
    const int first = view->sizeHintForRow(0);
    return first > 0 ? first : view->fontMetrics().height();
}

// The lists and tables the area shows now whose rows the user sees fewer than a few of:
// the view's rows area, as far as it is on the screen and not cut by what it stands in.
inline QStringList listFaults(QWidget *area, const QString &where)
{
    QStringList faults;
    for (QAbstractItemView *view : area->findChildren<QAbstractItemView *>()) {
        // A header is the title row of its table, no list of its own.
        if (!view->isVisible() || qobject_cast<QHeaderView *>(view))
            continue;
        const int needed = usableRows * rowHeight(view);
        const int shown = shownPart(view->viewport()).height();
        if (shown < needed)
            faults << QStringLiteral("%1: list %2 \"%3\" shows %4 px of its rows, a few rows need %5 px")
                          .arg(where, QString::fromLatin1(view->metaObject()->className()), view->objectName())
                          .arg(qMax(shown, 0))
                          .arg(needed);
    }
    return faults;
}

// The tab widgets of the area that stand in no other tab widget of it.
inline QList<QTabWidget *> outerTabs(QWidget *area)
{
    QList<QTabWidget *> outer;
    for (QTabWidget *tabs : area->findChildren<QTabWidget *>()) {
        QWidget *above = tabs->parentWidget();
        while (above != area && !qobject_cast<QTabWidget *>(above))
            above = above->parentWidget();
        if (above == area)
            outer << tabs;
    }
    return outer;
}

// Shows every other enabled tab of the shown tab widgets in the area in turn, the tabs
// within them too, and judges each (with the place named "where, tab \"…\""); the tabs
// shown before come back afterwards.
inline void visitTabs(QWidget *area, const QString &where, const std::function<void(const QString &)> &judge)
{
    for (QTabWidget *tabs : outerTabs(area)) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (!tabs->isTabEnabled(tab))
                continue;
            tabs->setCurrentIndex(tab);
            const QString page = QStringLiteral("%1, tab \"%2\"").arg(where, tabs->tabText(tab));
            if (tab != shown)
                judge(page);
            visitTabs(tabs->widget(tab), page, judge);
        }
        tabs->setCurrentIndex(shown);
    }
}

// The area as it is now and each of its other tabs, each judged by `judge` with the place
// named "<area's title>, <when>[, tab "…"]".
inline void judgeWithTabs(QWidget *area, const QString &when, const std::function<void(const QString &)> &judge)
{
    const QString where = area->windowTitle() + QStringLiteral(", ") + when;
    judge(where);
    visitTabs(area, where, judge);
}

// The faults told one a line, and the text that fails the case where there are any.
inline QString faultReport(const QStringList &faults)
{
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    return QStringLiteral("%1 misplaced on the screen %2 (listed above)").arg(faults.size()).arg(rectText(screenArea()));
}

// The program whose windows are judged: the demo database in a program folder of its own,
// opened once; the program started afresh, maximised by the window manager, for each case.
class ProgramOnScreen
{
public:
    // The test case's set-up: skips where no X server could start.
    void openDemo()
    {
        SKIP_WITHOUT_X();
        QVERIFY2(underXServer(), "the screens are judged under X only: run it through tests/support/with-x-server");
        QVERIFY(dir.isValid());
        OPEN_DEMO_FOR_PROGRAM(dir.path());
    }

    bool start()
    {
        window.reset();
        window = startShownProgram(writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                          fiasDatabase.databaseName(), QStringLiteral("AutoUnload=0\n")));
        return window != nullptr;
    }

    // The dock of the work panel `code`, opened as its menu entry opens it, once its
    // deferred fills are done.
    QDockWidget *openedDock(const QString &code)
    {
        window->openPanel(code, QString());
        settle();
        return window->dockWidgets.value(window->panelCodes.indexOf(code));
    }

    void close()
    {
        window.reset();
        TestDb::closeFias();
        TestDb::closeMain();
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

} // namespace ScreenFit
