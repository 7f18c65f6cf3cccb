#pragma once
// A question a test provokes, answered as a user does: "Нет" by Enter (so that the button
// the box preselects is what answers), or "Да" by a click; with the question's text and
// whether "Нет" was the preselected button. Underneath, every message box an act shows
// handed once to an answer.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

// Runs `act`, handing each message box it shows, once, to `answer`. With `settleMs` of 0 or
// more, the events left by the act are handled (after waiting so long) while boxes are still
// answered: a box that comes after the act returns.
inline void answerEachBox(const std::function<void()> &act, const std::function<void(QMessageBox *)> &answer,
                          int settleMs = -1)
{
    QList<QPointer<QWidget>> handled;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || handled.contains(box))
                continue;
            handled << box;
            answer(box);
            return;
        }
    });
    timer.start(10);
    act();
    if (settleMs > 0)
        QTest::qWait(settleMs);
    if (settleMs >= 0)
        QApplication::processEvents();
    timer.stop();
}

// The message boxes `act` shows: the first answered "Да" by a click or "Нет" by Enter (the
// button the box preselects); any later one by Enter, or, without `laterByEnter`, left
// unanswered. Every box's text answered, whether the first preselected "Нет", and what
// `probe` tells while the first is open.
struct AskedQuestions
{
    QStringList texts;
    QString probed;
    bool noPreselected = false;
};

inline AskedQuestions answerQuestions(const std::function<void()> &act, bool yes,
                                      const std::function<QString()> &probe = {}, bool laterByEnter = true,
                                      int settleMs = 0)
{
    AskedQuestions asked;
    answerEachBox(act,
                  [&](QMessageBox *box) {
                      if (!asked.texts.isEmpty()) {
                          if (laterByEnter) {
                              asked.texts << box->text();
                              QTest::keyClick(box, Qt::Key_Return);
                          }
                          return;
                      }
                      asked.texts << box->text();
                      asked.noPreselected = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No);
                      if (probe)
                          asked.probed = probe();
                      if (yes)
                          box->button(QMessageBox::Yes)->click();
                      else
                          QTest::keyClick(box, Qt::Key_Return);
                  },
                  settleMs);
    return asked;
}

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
    const AskedQuestions asked = answerQuestions(act, yes, {}, laterByEnter, -1);
    return AskedQuestion{asked.texts.value(0), asked.noPreselected};
}
