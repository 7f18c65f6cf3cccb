#pragma once
// Answers the message boxes a test provokes, so that no test waits for a user: while
// it lives it looks for shown message boxes, notes their titles and texts and presses
// the next queued answer (Ok, else Yes, when the queue is empty).
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

class MessageBoxAnswerer : public QObject
{
public:
    explicit MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers = {})
        : answers(answers)
    {
        connect(&timer, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
        timer.start(10);
    }

    void queue(QMessageBox::StandardButton button) { answers.append(button); }

    QStringList titles;
    QStringList texts;

private:
    void answer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || handled.contains(box))
                continue;
            handled.append(box);
            titles.append(box->windowTitle());
            texts.append(box->text());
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
        }
    }

    QTimer timer;
    QList<QMessageBox::StandardButton> answers;
    QList<QPointer<QMessageBox>> handled;
};
