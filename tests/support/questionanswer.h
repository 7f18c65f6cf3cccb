#pragma once
// A question a test provokes, answered as a user does: "Нет" by Enter (so that the button
// the box preselects is what answers), or "Да" by a click; with the question's text and
// whether "Нет" was the preselected button.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

struct AskedQuestion
{
    QString text;
    bool noPreselected = false;
};

// Runs `act` and answers the first message box it shows.
inline AskedQuestion answerQuestion(const std::function<void()> &act, bool yes)
{
    AskedQuestion seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&seen, &timer, yes]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            timer.stop();
            seen.text = box->text();
            seen.noPreselected = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No);
            if (yes)
                box->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
            return;
        }
    });
    timer.start(10);
    act();
    timer.stop();
    return seen;
}
