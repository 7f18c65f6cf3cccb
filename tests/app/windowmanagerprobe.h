#pragma once
// What the X server and its window manager hold of the program's windows, read with the
// X tools of x11-utils (xprop), and a click of the mouse that goes through the window
// manager as a user's does (xdotool): the window another window belongs to, the stacking
// order of the managed windows, the frame and the actions the window manager gives a
// window.
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace WindowManagerProbe {

// Whether the program ran and succeeded; what it printed into `output`.
inline bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

inline QString windowText(WId window)
{
    return QStringLiteral("0x%1").arg(quint64(window), 0, 16);
}

// The values of an X property of the window (the root window for 0), as xprop prints
// them after "#" or "=": empty where the window has no such property.
inline QStringList propertyValues(WId window, const char *property)
{
    const QStringList where = window ? QStringList{QStringLiteral("-id"), windowText(window)}
                                     : QStringList{QStringLiteral("-root")};
    QString text;
    runTool(QStringLiteral("xprop"), where + QStringList{QLatin1String(property)}, &text);
    const int start = qMax(text.indexOf(QLatin1Char('#')), text.indexOf(QLatin1Char('=')));
    if (!text.startsWith(QLatin1String(property) + QLatin1Char('(')) || start < 0)
        return {};
    QStringList values;
    for (const QString &value : text.mid(start + 1).split(QLatin1Char(',')))
        values << value.trimmed();
    return values;
}

inline QList<WId> windowValues(WId window, const char *property)
{
    QList<WId> windows;
    for (const QString &value : propertyValues(window, property))
        windows << WId(value.toULongLong(nullptr, 16));
    return windows;
}

// The window that WM_TRANSIENT_FOR names: the one the window belongs to; 0 for none.
inline WId transientFor(WId window)
{
    const QList<WId> owners = windowValues(window, "WM_TRANSIENT_FOR");
    return owners.isEmpty() ? 0 : owners.first();
}

// The managed windows from the bottom of the stack to its top.
inline QList<WId> stackingOrder()
{
    return windowValues(0, "_NET_CLIENT_LIST_STACKING");
}

// What the user may do to the window through its frame (_NET_WM_ACTION_CLOSE, ...).
inline QStringList allowedActions(WId window)
{
    return propertyValues(window, "_NET_WM_ALLOWED_ACTIONS");
}

// The window with the frame the window manager put around it, on the screen.
inline QRect framedRect(const QWidget *window)
{
    const QStringList extents = propertyValues(window->winId(), "_NET_FRAME_EXTENTS");
    const QRect inner = window->geometry();
    if (extents.size() != 4)
        return inner;
    return inner.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
}

// The height of the title bar the window manager put above the window (0 for none).
inline int titleBarHeight(const QWidget *window)
{
    const QStringList extents = propertyValues(window->winId(), "_NET_FRAME_EXTENTS");
    return extents.size() == 4 ? extents[2].toInt() - extents[3].toInt() : 0;
}

// A press and release of the left mouse button at the point of the screen, sent to the
// X server as the mouse's own (XTest), so that the window manager sees it first.
inline bool click(const QPoint &point)
{
    return runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(point.x()),
                    QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace WindowManagerProbe
