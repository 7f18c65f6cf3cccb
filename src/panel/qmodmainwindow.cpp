#include "qmodmainwindow.h"

#include "helpwindow.h"
#include "panelkeys.h"
#include "plainscrollarea.h"
#include "qabstractbasepanel.h"
#include "qbasepanel.h"
#include "screenplacing.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

namespace {

// The window blocks the one it was opened from, so it is of the dialog type: a window
// system keeps a dialog above the window it belongs to, and on X11 only a dialog is told
// which window that is. Its title bar keeps the buttons of a main window.
const Qt::WindowFlags hostWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

} // namespace

QModMainWindow::QModMainWindow(QWidget *parent, int width, int height)
    : QMainWindow(parent, hostWindowFlags)
    , windowWidth(width)
    , windowHeight(height)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QRect QModMainWindow::availableArea() const
{
    return availableScreenArea(this);
}

void QModMainWindow::setupWindow(const QString &title)
{
    setWindowTitle(title);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QModMainWindow"));
    fixWindowSize();

    centralWidget = new QWidget(this);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    mainHLayout = new QHBoxLayout(centralWidget);
    mainHLayout->setSpacing(3);
    mainHLayout->setContentsMargins(2, 2, 2, 2);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));
    setCentralWidget(panelScrollArea(centralWidget));

    windowAction = new QAction(title, this);
    connect(windowAction, &QAction::triggered, this, &QWidget::showNormal);
    connect(windowAction, &QAction::triggered, this, &QWidget::raise);
}

QScrollArea *QModMainWindow::panelScrollArea(QWidget *contents)
{
    // The panel fills the window; only where the screen has no room for the panel's
    // least size does it scroll, and then its tables keep the height they need instead
    // of being squeezed to nothing.
    panelArea = new QScrollArea(this);
    panelArea->setObjectName(QStringLiteral("panelScrollArea"));
    makePlainScrollArea(panelArea, contents);
    return panelArea;
}

QSize QModMainWindow::panelNeed() const
{
    QWidget *contents = panelArea ? panelArea->widget() : nullptr;
    if (!contents)
        return QSize();
    // The area scrolls where it is smaller than the least size of its contents.
    const int frame = 2 * panelArea->frameWidth();
    return contents->minimumSizeHint().expandedTo(contents->minimumSize()) + QSize(frame, frame);
}

void QModMainWindow::setFixedWindowSize(const QSize &least)
{
    const QRect area = availableArea();
    const int highest = area.height() - 30;
    const QSize need = panelNeed();
    QSize wanted = least.expandedTo(need);
    QWidget *contents = panelArea ? panelArea->widget() : nullptr;
    if (contents) {
        const int frame = 2 * panelArea->frameWidth();
        // A panel whose height follows its width (a wrapped text) needs the height it
        // takes at the width the window gets.
        if (contents->hasHeightForWidth())
            wanted.setHeight(qMax(wanted.height(), contents->heightForWidth(qMin(wanted.width(), area.width()) - frame)
                                                       + frame));
        // Where the screen is too small for the panel one way, the scroll bar that way
        // takes room across it: the window gives it that room where the screen has it.
        const int bar = panelArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panelArea);
        if (need.width() > area.width())
            wanted.setHeight(qMax(wanted.height(), need.height() + bar));
        if (need.height() > highest)
            wanted.setWidth(qMax(wanted.width(), need.width() + bar));
    }
    const QSize size = sizeWithinScreen(this, wanted);
    resize(size);
    setMinimumSize(size);
    setMaximumSize(size);
}

void QModMainWindow::fixWindowSize()
{
    setFixedWindowSize(QSize(windowWidth, windowHeight));
}

void QModMainWindow::growToPanel()
{
    const QSize need = panelNeed();
    const QSize before = size();
    if (need.isEmpty() || (before.width() >= need.width() && before.height() >= need.height()))
        return;
    setFixedWindowSize(before);
    if (placedOnScreen && size() != before)
        keepFrameOnScreen();
}

void QModMainWindow::centreWindow()
{
    // Each window is centred once its panel is in place: the size it needs is known.
    fixWindowSize();
    const int w = width();
    const int h = height();
    if (QWidget *parent = parentWidget()) {
        // Over the parent where it is on the screen: a parent within a window (a panel's
        // table) has its geometry in that window's coordinates.
        const QRect g = parent->isWindow() ? parent->geometry()
                                           : QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        move(g.x() + (g.width() - 1) / 2 - (w - 1) / 2, g.y() + (g.height() - 1) / 2 - (h - 1) / 2);
        return;
    }
    const QRect area = availableArea();
    move((area.left() + area.right()) / 2 - (w - 1) / 2, (area.top() + area.bottom()) / 2 - (h - 1) / 2);
}

void QModMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The frame the window manager puts around the window is known once the window is
    // on the screen: its first exposure places it there.
    if (!placedOnScreen && windowHandle())
        windowHandle()->installEventFilter(this);
}

void QModMainWindow::keepFrameOnScreen()
{
    keepFrameWithinScreen(this);
}

bool QModMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The panel's layout has changed (a longer text, a filled list): the window grows
    // where the panel needs more room now.
    if (event->type() == QEvent::LayoutRequest && panelArea && watched == panelArea->widget())
        growToPanel();
    if (!placedOnScreen && watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        placedOnScreen = true;
        windowHandle()->removeEventFilter(this);
        keepFrameOnScreen();
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        KeyCommands commands;
        // Esc clears what the window holds: typed input goes only after the question.
        commands.clear = [this] {
            if (QAbstractBasePanel::windowClearingMayGo(this))
                operateClearing();
        };
        commands.deletion = [this] { operateDeletion(); };
        commands.refresh = [this] { operateRefreshing(); };
        commands.help = [this] { operateHelp(); };
        if (takeKeyCommand(watched, event, commands))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void QModMainWindow::closeEvent(QCloseEvent *event)
{
    if (!QAbstractBasePanel::windowInputMayGo(this, QAbstractBasePanel::closingQuestion())) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void QModMainWindow::operateClearing()
{
}

void QModMainWindow::operateDeletion()
{
}

void QModMainWindow::operateRefreshing()
{
    // Every window shows what is stored now: its panel (each panel that no other one of
    // the window holds) is read anew.
    const QList<QBasePanel *> panels = findChildren<QBasePanel *>();
    for (QBasePanel *panel : panels) {
        bool held = false;
        for (QWidget *widget = panel->parentWidget(); widget && widget != this; widget = widget->parentWidget())
            held = held || qobject_cast<QBasePanel *>(widget);
        if (!held)
            panel->operateRefreshing();
    }
}

void QModMainWindow::operateHelp()
{
    showHelp(objectName());
}
