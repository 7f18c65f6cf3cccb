#pragma once
// The database-error dialog of a failure that is told once while it is on the screen (a
// lost connection, a damaged file, a busy database), however many statements of the
// action meet it.
#include <QPointer>

class QErrDialog;
class QString;
class QWidget;

// `shown`, while on the screen, takes the message and the details (when there are any)
// and is raised; else a new dialog over `parent` is shown without waiting (freed when
// closed) and kept in `shown`.
void showToldOnce(QPointer<QErrDialog> &shown, QWidget *parent, const QString &details, const QString &message);
