#pragma once
// Helpers for driving input widgets in tests: a form that applies the keyboard
// policy of the application's windows, and a watcher that answers modal dialogs
// (message boxes, file dialogs) so that no test waits on a blocked event loop.
#include "keyfilter.h"
#include "russianlocale.h"
#include "usertyping.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

// A top-level form whose descendants follow the keyboard policy: Enter moves to
// the next field, the command keys are consumed, as in every window of the program.
class KeyPolicyForm : public QWidget
{
public:
    KeyPolicyForm() : layout(new QVBoxLayout(this)) {}

    template <class W> W *add(W *widget)
    {
        layout->addWidget(widget);
        return widget;
    }

    // Called once all fields are added.
    void finish()
    {
        installFilterRecursive(this, this);
        show();
        activateWindow();
    }

    int lastCommand = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const int code = enterKeyFilter(watched, event);
        if (code == KeyNotHandled)
            return QWidget::eventFilter(watched, event);
        lastCommand = code;
        return true;
    }

private:
    QVBoxLayout *layout;
};

// Answers every modal dialog that opens while it lives. Message boxes are recorded
// and closed with OK; other dialogs go to the handler (or are rejected).
class ModalAnswerer : public QObject
{
public:
    explicit ModalAnswerer(std::function<void(QDialog *)> handler = nullptr)
        : handler(std::move(handler))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start();
    }

    QStringList titles;
    QStringList texts;
    int otherDialogs = 0;
    // Runs right after a message box is closed, before its exec() returns; a test
    // uses it to give the activation back at once, as some window managers do.
    std::function<void()> afterMessage;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            titles << box->windowTitle();
            texts << box->text();
            box->done(QMessageBox::Ok);
            if (afterMessage)
                afterMessage();
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            ++otherDialogs;
            if (handler)
                handler(dialog);
            if (dialog->isVisible())
                dialog->reject();
        }
    }

    std::function<void(QDialog *)> handler;
    QTimer timer;
};
