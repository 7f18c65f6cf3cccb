#include "shellmessages.h"

namespace {
ShellMessageHandler messageHandler;
}

void showShellMessage(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    if (messageHandler) {
        messageHandler(icon, parent, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // Above the start-up's splash screen, which stays on top itself.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

ShellMessageHandler setShellMessageHandler(ShellMessageHandler handler)
{
    ShellMessageHandler previous = messageHandler;
    messageHandler = std::move(handler);
    return previous;
}
