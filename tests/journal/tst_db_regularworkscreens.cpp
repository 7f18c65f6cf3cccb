// The regular works' message after "Ok" on laptop screens, in a program started on its own
// start-up road (its style, style sheet and translation, the main window maximised by the
// window manager) on the demo database: a series of ten years issued, "Ok" again tells the
// months issued before in a message that stands on the screen whole with its button
// (it listed every month, 1 539 pixels high), every month named in its scrolling details.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the journal.regularworkscreens.x* tests);
// elsewhere it skips and says why.
#include "database.h"

#include "../app/screenfitjudging.h"

#include "dialoganswerer.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "panelregularwork.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "usertyping.h"

#include <QDockWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace ScreenFit;

namespace {

void typeOver(QLineEdit *edit, const QString &text)
{
    edit->QWidget::setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

// What the message box showed on the screen.
struct ShownMessage {
    QString text;
    QString details;
    QRect frame;
    QList<QPair<QString, QRect>> buttons;
};

} // namespace

class TestRegularWorkScreens : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    void monthsIssuedBeforeFitTheScreen()
    {
        QVERIFY(program.start());
        QDockWidget *dock = program.openedDock(QStringLiteral("6"));
        auto *panel = dock ? qobject_cast<PanelRegularWork *>(dock->widget()) : nullptr;
        QVERIFY(panel);
        typeOver(panel->pnlPeriodStart->edYear, QStringLiteral("2015"));
        panel->pnlPeriodStart->cmbMonth->select(QStringLiteral("1"));
        typeOver(panel->pnlPeriodEnd->edYear, QStringLiteral("2024"));
        panel->pnlPeriodEnd->cmbMonth->select(QStringLiteral("12"));
        panel->cmbHouse->select(QStringLiteral("2"));
        panel->cmbCallReason->select(QStringLiteral("2000"));
        panel->cmbService->select(QStringLiteral("4"));
        panel->cmbExpenditure->select(QStringLiteral("5"));
        panel->pnlJob->setKey(QStringLiteral("2002"));
        typeOver(panel->edVolume, QStringLiteral("40"));
        typeOver(panel->edSumPlan, QStringLiteral("120000"));
        {
            DialogAnswerer answerer;
            panel->pbOk->click();
            QApplication::processEvents();
            QCOMPARE(answerer.titles, QStringList());
        }

        // "Ok" again: every month was issued before.
        ShownMessage shown;
        bool seen = false;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || seen)
                return;
            settle();
            seen = true;
            shown.text = box->text();
            shown.details = box->detailedText();
            shown.frame = box->frameGeometry();
            for (QAbstractButton *button : box->buttons()) {
                if (button->isVisible())
                    shown.buttons.append({button->text(), globalRect(button)});
            }
            box->button(QMessageBox::Ok)->click();
        });
        watch.start();
        panel->pbOk->click();
        QApplication::processEvents();
        watch.stop();
        QVERIFY(seen);

        QStringList faults;
        const QRect screen = screenArea();
        if (!screen.contains(shown.frame))
            faults << QStringLiteral("the message %1 leaves the screen %2").arg(rectText(shown.frame), rectText(screen));
        for (const auto &button : qAsConst(shown.buttons)) {
            if (!screen.contains(button.second))
                faults << QStringLiteral("its button «%1» at %2 is off the screen %3")
                              .arg(button.first, rectText(button.second), rectText(screen));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
        QVERIFY2(shown.text.contains(QStringLiteral("(всего 120; полный список — в подробностях)")), qPrintable(shown.text));
        // Every month is named in the details, one a line.
        for (const QString &month : {QStringLiteral("  январь 2015 (№ "), QStringLiteral("  июль 2019 (№ "),
                                     QStringLiteral("  декабрь 2024 (№ ")})
            QVERIFY2(shown.details.contains(month), qPrintable(month));
        QCOMPARE(shown.details.count(QLatin1Char('\n')), 120);
    }
};

START_UP_ROAD_TEST_MAIN(TestRegularWorkScreens)
#include "tst_db_regularworkscreens.moc"
