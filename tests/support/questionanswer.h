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

// Runs `act` and answers the first message box it shows. With `laterByEnter`, a box shown
// after that one (a field's own question as the focus comes and goes around the first) is
// answered by Enter too, its preselected button, instead of being left open for good.
inline AskedQuestion answerQuestion(const std::function<void()> &act, bool yes, bool laterByEnter = false)
{
    AskedQuestion seen;
    bool answered = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&seen, &timer, &answered, yes, laterByEnter]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            if (answered) {
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            answered = true;
            if (!laterByEnter)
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
