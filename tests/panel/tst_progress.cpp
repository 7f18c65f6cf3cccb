// The divider caption line and the progress panel of long computations: the
// panel lets a click on "Отмена" through while the computation runs.
#include "qdivider.h"
#include "qprogresspanel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Steps a progress panel as its owner would, with clicks left in the event queue, and checks that
// a click gets through only when the bar's value changes. The divider tests then measure the rule
// against the caption on a window really shown, since the geometry settles only once the layout
// has run.
class TestProgress : public QObject
{
    Q_OBJECT

    static QFrame *ruleOf(QDivider *divider)
    {
        // QLabel is itself a QFrame, so the search also returns the caption; the cast drops it and
        // leaves the line.
        for (QFrame *frame : divider->findChildren<QFrame *>())
            if (!qobject_cast<QLabel *>(frame))
                return frame;
        return nullptr;
    }

    // A click the user made while the program was busy: it waits in the event queue.
    static void queueClick(QWidget *button)
    {
        // Press and release share one point inside the button: a release outside it would make no
        // click.
        const QPoint centre = button->rect().center();
        // postEvent takes ownership, so the events are made on the heap; QTest::mouseClick would
        // deliver the click at once and prove nothing about the queue.
        QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

    // The owner's loop: one step per value, stopped by the cancel flag.
    static int runSteps(QProgressPanel &panel, int steps, int clickAtStep)
    {
        panel.startProgress(steps);
        int done = 0;
        for (int step = 1; step <= steps; ++step) {
            // Steps count from 1, so a clickAtStep of 0 means that no click is made.
            if (step == clickAtStep)
                queueClick(panel.button());
            // Counted before the flag is read, so the step in which the click arrives is included:
            // a click at step 30 returns 30.
            ++done;
            // The loop processes no events itself; the queued click has to be delivered during
            // this call for the next check to see the flag.
            panel.progressBar->setValue(panel.progressBar->value() + 1);
            if (panel.cancel)
                break;
        }
        return done;
    }

private slots:
    void cancelReachesARunningComputation()
    {
        QProgressPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.button()->text(), QStringLiteral("Отмена"));

        QCOMPARE(runSteps(panel, 100, 30), 30);
        QVERIFY(panel.cancel);
        QCOMPARE(panel.progressBar->value(), 30);

        // Started again after a cancel: the flag is cleared and the count starts at 0.
        panel.startProgress(10);
        QVERIFY(!panel.cancel);
        QCOMPARE(panel.progressBar->value(), 0);
        QCOMPARE(panel.progressBar->maximum(), 10);
        QCOMPARE(runSteps(panel, 10, 0), 10);
        QVERIFY(!panel.cancel);
        QCOMPARE(panel.progressBar->text(), QStringLiteral("100%"));
    }

    void unchangedValueProcessesNoEvents()
    {
        QProgressPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.startProgress(10);
        // Moves the bar to 4 before the click is queued, so that the next call with 4 changes
        // nothing.
        panel.setValue(4);

        queueClick(panel.button());
        // Same value again: the click must stay in the queue and the flag stay down until the move
        // to 5 below.
        panel.setValue(4);
        QVERIFY(!panel.cancel);
        panel.setValue(5);
        QVERIFY(panel.cancel);
    }

    void slotsForwardToTheBar()
    {
        QProgressPanel panel;
        panel.setRange(5, 50);
        QCOMPARE(panel.progressBar->minimum(), 5);
        QCOMPARE(panel.progressBar->maximum(), 50);
        panel.setMinimum(0);
        panel.setMaximum(8);
        // 2 in the range 0 to 8 is 2 * 100 / 8 = 25 percent.
        panel.setValue(2);
        QCOMPARE(panel.progressBar->text(), QStringLiteral("25%"));
        panel.reset();
        // A reset QProgressBar stands one below its minimum, here 0 - 1.
        QCOMPARE(panel.progressBar->value(), -1);
    }

    void dividerRuleFillsTheRestOfTheWidth_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("caption") << "Материалы";
        QTest::newRow("empty caption") << "";
    }

    void dividerRuleFillsTheRestOfTheWidth()
    {
        QFETCH(QString, caption);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *divider = new QDivider(&form, caption);
        layout->addWidget(divider);
        form.resize(400, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(divider->objectName(), QStringLiteral("QDivider"));
        QCOMPARE(divider->text(), caption);
        auto *rule = ruleOf(divider);
        auto *label = divider->findChild<QLabel *>();
        QVERIFY(rule && label);
        QCOMPARE(rule->frameShape(), QFrame::HLine);
        // The rule takes every pixel the caption leaves.
        QVERIFY(rule->geometry().right() >= divider->width() - 2);
        // The 5 pixels allow for the gap between the caption and the rule.
        QVERIFY(rule->width() >= divider->width() - label->width() - 5);
        // Without a caption the rule must have nearly the whole 400 pixels of the form; the
        // remainder covers the margins and the gap.
        if (caption.isEmpty())
            QVERIFY(rule->width() > 350);
    }

    void dividerCaptionChangesAtRunTime()
    {
        QDivider divider(nullptr, "Работы");
        divider.resize(400, 20);
        divider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&divider));
        auto *rule = ruleOf(&divider);
        const int ruleWidth = rule->width();
        divider.setText("Работы и материалы по заявке");
        QCOMPARE(divider.text(), QStringLiteral("Работы и материалы по заявке"));
        // The layout is redone when events are processed, after setText has returned, so the width
        // is polled.
        QTRY_VERIFY(rule->width() < ruleWidth);
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
