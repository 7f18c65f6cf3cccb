#pragma once
// The message boxes of the start-up, the login road and the backup go through one
// function, so that tests can answer them without a modal dialog.
#include <QMessageBox>
#include <QString>

#include <functional>

using ShellMessageHandler = std::function<void(QMessageBox::Icon icon, QWidget *parent,
                                               const QString &title, const QString &text)>;

// Shows a message box with one Ok button and waits until it is closed.
void showShellMessage(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text);

// Replaces the message boxes (an empty handler restores them); returns the previous one.
ShellMessageHandler setShellMessageHandler(ShellMessageHandler handler);

// Title and texts of the start-up's own warnings.
namespace ShellTexts {
inline QString warningTitle() { return QStringLiteral("ВНИМАНИЕ!!!"); }
inline QString errorTitle() { return QStringLiteral("Ошибка"); }
inline QString noRightsToDatabase() { return QStringLiteral("У пользователя нет прав на подключение к базе данных!"); }
inline QString noRightsToBase() { return QStringLiteral("У пользователя нет прав на подключение к базе"); }
}
