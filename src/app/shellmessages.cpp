/*
 * Sends a message to the one handler kept here while it is set, and otherwise to a modal box.
 */
#include "shellmessages.h"

#include "windowmessage.h"

namespace {
ShellMessageHandler messageHandler;
}

void showShellMessage(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    if (messageHandler) {
        messageHandler(icon, parent, title, text);
        return;
    }
    QMessageBox *box = WindowMessage::make(parent, icon, title, text);
    // Above the start-up's splash screen, which stays on top itself.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    WindowMessage::exec(box);
}

ShellMessageHandler setShellMessageHandler(ShellMessageHandler handler)
{
    // Taken out before it is overwritten, so that the caller can put it back later.
    ShellMessageHandler previous = messageHandler;
    messageHandler = std::move(handler);
    return previous;
}
