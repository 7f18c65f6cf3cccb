#pragma once
// Answers the dialogs a test provokes while it lives, so that nothing waits for a user:
// message boxes get the next queued answer (else Ok, else Yes) and are recorded; a text
// input dialog gets the next queued text and is accepted, or is cancelled when no text
// is queued (recorded under its title and label), and is answered again when it stays
// open under a message box that refused the answer; a
// database-error dialog is, when asked, recorded under the title "database error" and
// closed (otherwise it is left for the test to inspect).
#include "errdialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

class DialogAnswerer : public QObject
{
public:
    enum ErrorDialogs { LeaveErrorDialogs, CloseErrorDialogs };

    explicit DialogAnswerer(QList<QMessageBox::StandardButton> answers = {},
                            ErrorDialogs errorDialogs = CloseErrorDialogs)
        : answers(answers)
        , errorDialogs(errorDialogs)
    {
        connect(&timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        timer.start(10);
    }

    void queue(QMessageBox::StandardButton button) { answers.append(button); }
    void queueText(const QString &text) { typedAnswers.append(text); }

    QStringList titles;
    QStringList texts;
    // The details of each message box ("" for one without), in the order of `texts`' boxes.
    QStringList details;

private:
    void answer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || handled.contains(widget))
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                handled.append(box);
                titles.append(box->windowTitle());
                texts.append(box->text());
                details.append(box->detailedText());
                QMessageBox::StandardButton button = QMessageBox::NoButton;
                if (!answers.isEmpty())
                    button = answers.takeFirst();
                else if (box->button(QMessageBox::Ok))
                    button = QMessageBox::Ok;
                else
                    button = QMessageBox::Yes;
                if (QAbstractButton *pressed = box->button(button))
                    pressed->click();
                else
                    box->reject();
                // A question that refused its answer with this message is answered again.
                if (auto *question = qobject_cast<QInputDialog *>(box->parentWidget()))
                    handled.removeAll(question);
            } else if (auto *input = qobject_cast<QInputDialog *>(widget)) {
                handled.append(input);
                titles.append(input->windowTitle());
                texts.append(input->labelText());
                if (typedAnswers.isEmpty()) {
                    input->reject();
                } else {
                    input->setTextValue(typedAnswers.takeFirst());
                    input->accept();
                }
            } else if (errorDialogs == CloseErrorDialogs) {
                if (auto *error = qobject_cast<QErrDialog *>(widget)) {
                    handled.append(error);
                    titles.append(QStringLiteral("database error"));
                    texts.append(error->detailText);
                    error->reject();
                }
            }
        }
    }

    QTimer timer;
    QList<QMessageBox::StandardButton> answers;
    QStringList typedAnswers;
    ErrorDialogs errorDialogs;
    QList<QPointer<QWidget>> handled;
};

// The panel tests leave database-error dialogs open to look at them.
class MessageBoxAnswerer : public DialogAnswerer
{
public:
    explicit MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers = {})
        : DialogAnswerer(answers, LeaveErrorDialogs)
    {
    }
};

// The warnings the database-error dialogs on the screen show (their driver's text stays
// behind "Подробнее"), each dialog once; the dialogs are closed and freed.
inline QStringList takeErrorDialogWarnings()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QErrDialog *>(widget)) {
            if (dialog->isVisible())
                texts << dialog->lblMessage->text();
            dialog->close();
            dialog->deleteLater();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}
