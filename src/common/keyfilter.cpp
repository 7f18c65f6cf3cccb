#include "keyfilter.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVector>

namespace {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool noClickByEnter(QObject *object)
{
    return object->property("buttonNoClickByEnter").toBool();
}

// A pop-up (a combo's list, a completer's list, a menu) is open, or the key arrives in
// one: Esc belongs to it and closes it, the form under it stays as it is.
bool popupTakesEscape(QObject *watched)
{
    if (QApplication::activePopupWidget())
        return true;
    const auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window()->windowType() == Qt::Popup;
}

// Esc and Enter in the editor an item view has open on a cell end the edit (the view's
// delegate sees them first where it can; a key in a part of a composite editor comes
// here on its way to the editor).
bool cellEditorTakes(QObject *watched, int key)
{
    if (key != Qt::Key_Escape && !isEnterKey(key))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && openCellEditor(widget);
}

void sendKey(QObject *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent replacement(type, key, modifiers, text);
    QApplication::sendEvent(target, &replacement);
}

} // namespace

int enterKeyFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return KeyNotHandled;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
    const bool ctrlOrAlt = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    const bool onlyAlt = (modifiers & ~Qt::KeypadModifier) == Qt::AltModifier;
    auto *button = qobject_cast<QPushButton *>(watched);

    if (event->type() == QEvent::KeyPress) {
        if (cellEditorTakes(watched, key))
            return KeyNotHandled;
        if (isEnterKey(key)) {
            if (ctrlOrAlt)
                return KeyNotHandled;
            if (button && !noClickByEnter(button)) {
                sendKey(watched, QEvent::KeyPress, Qt::Key_Space, modifiers, QStringLiteral(" "));
                return KeyHandled;
            }
            if (auto *combo = qobject_cast<QComboBox *>(watched)) {
                const QLineEdit *edit = combo->lineEdit();
                if (edit && edit->hasSelectedText() && edit->selectionStart() > 0)
                    return KeyNotHandled;
            }
            sendKey(watched, QEvent::KeyPress, Qt::Key_Tab, modifiers, QString());
            return KeyHandled;
        }
        if (key == Qt::Key_Escape)
            return popupTakesEscape(watched) ? KeyNotHandled : KeyClear;
        if (onlyAlt && (key == Qt::Key_D || key == 0x412))
            return KeyDelete;
        if (onlyAlt && (key == Qt::Key_R || key == 0x41A))
            return KeyRefresh;
        if (key == Qt::Key_F11 || (onlyAlt && key == Qt::Key_F1))
            return KeyHelp;
        return KeyNotHandled;
    }

    // Key release: complete the click begun by the press of Enter on a button.
    if (isEnterKey(key) && !ctrlOrAlt && button && !noClickByEnter(button)) {
        sendKey(watched, QEvent::KeyRelease, Qt::Key_Space, modifiers, QStringLiteral(" "));
        return KeyHandled;
    }
    return KeyNotHandled;
}

namespace {

// The filters installFilterRecursive put on the widgets of a window, put as well on the
// widgets made in it later. Watching the root of each installation and every widget
// below it, it gives a widget added to one of them (with whatever the widget holds
// already) the filter of each installation whose root holds it, in the order of the
// installations, as the widgets there before got them. A window added (a dialog, a menu,
// a pop-up) gets none: its keys are its own.
class LaterWidgetFilters : public QObject
{
public:
    static LaterWidgetFilters *instance()
    {
        static QPointer<LaterWidgetFilters> spreader;
        if (!spreader && QCoreApplication::instance())
            spreader = new LaterWidgetFilters(QCoreApplication::instance());
        return spreader;
    }

    // After installFilterRecursive(filter, root) has put the filter on the widgets below
    // the root.
    void add(QObject *filter, QWidget *root)
    {
        int id = 0;
        for (int i = installations.size() - 1; i >= 0; --i) {
            const Installation &installation = installations.at(i);
            if (!installation.filter || !installation.root)
                installations.remove(i);
            else if (installation.filter == filter && installation.root == root)
                id = installation.id;
        }
        if (id == 0) {
            id = ++lastId;
            installations.append({filter, root, id});
        }
        watch(root, id, false);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Added, or polished (a widget made as a window and put into the form afterwards
        // is a window no more by then).
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
                cover(static_cast<QWidget *>(child));
        }
        return false;
    }

private:
    using QObject::QObject;

    struct Installation {
        QPointer<QObject> filter;
        QPointer<QWidget> root;
        int id;
    };
    QVector<Installation> installations;  // in the order they were made
    int lastId = 0;

    // The installations whose filters a widget holds, by id; a widget watched holds the
    // property (an empty list on a root).
    static const char *mark() { return "keyFilterInstallations"; }

    // Watches the widget and every widget below it, windows excepted, noting that those
    // below it hold the filter of installation `id`.
    void watch(QWidget *widget, int id, bool holds)
    {
        const QVariant noted = widget->property(mark());
        if (!noted.isValid())
            widget->installEventFilter(this);
        QVariantList ids = noted.toList();
        if (holds && !ids.contains(id))
            ids << id;
        widget->setProperty(mark(), ids);
        const QObjectList children = widget->children();
        for (QObject *child : children) {
            if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
                watch(static_cast<QWidget *>(child), id, true);
        }
    }

    // A widget added within a watched one, with the widgets it holds: the filters of the
    // installations that hold it and that it does not hold yet, in their order.
    void cover(QWidget *widget)
    {
        const QVariant noted = widget->property(mark());
        if (!noted.isValid())
            widget->installEventFilter(this);
        QVariantList ids = noted.toList();
        for (const Installation &installation : qAsConst(installations)) {
            if (installation.filter && installation.root && installation.root->isAncestorOf(widget)
                && !ids.contains(installation.id)) {
                widget->installEventFilter(installation.filter);
                ids << installation.id;
            }
        }
        widget->setProperty(mark(), ids);
        const QObjectList children = widget->children();
        for (QObject *child : children) {
            if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
                cover(static_cast<QWidget *>(child));
        }
    }
};

} // namespace

static void installOnChildren(QObject *filter, QObject *parent)
{
    const QObjectList children = parent->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            child->installEventFilter(filter);
        installOnChildren(filter, child);
    }
}

void installFilterRecursive(QObject *filter, QWidget *root)
{
    if (!filter || !root)
        return;
    installOnChildren(filter, root);
    if (LaterWidgetFilters *later = LaterWidgetFilters::instance())
        later->add(filter, root);
}

QWidget *openCellEditor(QWidget *widget, QAbstractItemView **view)
{
    for (QWidget *editor = widget; editor && !editor->isWindow(); editor = editor->parentWidget()) {
        QWidget *viewport = editor->parentWidget();
        auto *owner = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
        if (!owner || owner->viewport() != viewport)
            continue;
        const QModelIndex current = owner->currentIndex();
        if (owner->indexWidget(current) != editor)
            return nullptr;
        if (view)
            *view = owner;
        return editor;
    }
    return nullptr;
}

bool finishCellEdit(QWidget *widget)
{
    QAbstractItemView *view = nullptr;
    QWidget *editor = openCellEditor(widget, &view);
    if (!editor)
        return false;
    QWidget *focused = QApplication::focusWidget();
    const bool focusWithin = focused && (focused == editor || editor->isAncestorOf(focused));
    QAbstractItemDelegate *delegate = view->itemDelegate(view->currentIndex());
    // What the delegate itself does when the user leaves the cell.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (focusWithin && view->focusPolicy() != Qt::NoFocus)
        view->setFocus(Qt::OtherFocusReason);
    return true;
}
