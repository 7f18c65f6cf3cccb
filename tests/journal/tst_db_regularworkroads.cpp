// The regular works with figures typed (the volume, the planned sum, the execution time),
// then each road a user takes in the window: a listed order clicked, Down in the list, the
// period's end moved, another house, another job, Alt+R (also Alt+К): none of them drops a
// figure, none asks, and the figures still count as typed; Esc asks once, "Нет" keeping them.
// Nothing typed: no road asks. A house or a job found by «Поиск» is the user's choice, as one
// taken from its list: closing the window asks.
#include "regularworkharness.h"
#include "searchchoice.h"

#include "panelhierarchy.h"
#include "qabstractbasepanel.h"

#include <QMessageBox>

using namespace RegularWorkTest;

namespace {

enum Road { ListClick, ListDown, PeriodEnd, House, Job, AltR, AltK };

bool closingAsks(QWidget *window)
{
    DialogAnswerer answerer({QMessageBox::No});
    QAbstractBasePanel::windowInputMayGo(window, QAbstractBasePanel::closingQuestion());
    return !answerer.texts.isEmpty();
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TestRegularWorkRoads : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RegularWorkForm> form;

    void take(Road road)
    {
        PanelRegularWork *panel = form->panel;
        switch (road) {
        case ListClick:
            QTest::mouseClick(panel->tblReference->viewport(), Qt::LeftButton, Qt::NoModifier,
                              panel->tblReference->visualRect(panel->tblReference->model()->index(1, 2)).center());
            break;
        case ListDown:
            panel->cmbList->QWidget::setFocus(Qt::MouseFocusReason);
            QTest::keyClick(panel->cmbList, Qt::Key_Down);
            break;
        case PeriodEnd:
            QTest::mouseClick(panel->pnlPeriodEnd->pbNext, Qt::LeftButton);
            break;
        case House:
            panel->cmbHouse->select(QStringLiteral("2"));
            break;
        case Job:
            panel->pnlJob->setKey(QStringLiteral("102"));
            break;
        case AltR:
            QTest::keyClick(panel->edVolume, Qt::Key_R, Qt::AltModifier);
            break;
        case AltK:
            panel->cmbList->QWidget::setFocus(Qt::MouseFocusReason);
            QTest::sendKeyEvent(QTest::Click, panel->cmbList, Qt::Key(0x41A), QStringLiteral("к"), Qt::AltModifier);
            break;
        }
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        initMonthNames();
    }

    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(insertOrderSql(70, QDate(2013, 11, 4), 1) + insertOrderSql(71, QDate(2013, 12, 2), 1));
        currentYear = QStringLiteral("2013");
        currentMonth = QStringLiteral("10");
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("11"), QStringLiteral("2014"), QStringLiteral("2"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("300"));
        QCOMPARE(form->listKeys(), (QStringList{"70", "71"}));
    }

    void cleanup()
    {
        {
            DialogAnswerer letGo(QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::Yes});
            form.reset();
        }
        TestDb::closeMain();
    }

    void typedFiguresStay_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("a listed order clicked") << ListClick;
        QTest::newRow("Down in the list's field") << ListDown;
        QTest::newRow("the period's end moved") << PeriodEnd;
        QTest::newRow("another house") << House;
        QTest::newRow("another job") << Job;
        QTest::newRow("Alt+R") << AltR;
        QTest::newRow("Alt+К in the list's field") << AltK;
    }

    void typedFiguresStay()
    {
        QFETCH(Road, road);
        PanelRegularWork *panel = form->panel;
        RegularWorkForm::type(panel->edVolume, QStringLiteral("5"));
        RegularWorkForm::type(panel->edSumPlan, QStringLiteral("12000"));
        RegularWorkForm::type(panel->edExecutionTime, QStringLiteral("1,5"));
        QVERIFY(closingAsks(form->window.get()));
        {
            DialogAnswerer answerer({QMessageBox::No});
            take(road);
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(panel->edVolume->dbText().toDouble(), 5.0);
        QCOMPARE(panel->edSumPlan->dbText(), QStringLiteral("12000.00"));
        QCOMPARE(panel->edExecutionTime->dbText().toDouble(), 1.5);
        QVERIFY(closingAsks(form->window.get()));

        // Esc: one question; "Нет" keeps the figures, "Да" clears them and nothing is left.
        {
            DialogAnswerer no({QMessageBox::No});
            QTest::keyClick(panel->edVolume, Qt::Key_Escape);
            QCOMPARE(no.texts.size(), 1);
        }
        QCOMPARE(panel->edSumPlan->dbText(), QStringLiteral("12000.00"));
        {
            DialogAnswerer yes({QMessageBox::Yes});
            QTest::keyClick(panel->edVolume, Qt::Key_Escape);
            QCOMPARE(yes.texts.size(), 1);
        }
        QCOMPARE(panel->edSumPlan->text(), QString());
        QVERIFY(!closingAsks(form->window.get()));
    }

    // Nothing typed by the user (the series chosen by the program's own fills): no road asks.
    void nothingTypedAsksNothing()
    {
        form.reset(new RegularWorkForm);
        DialogAnswerer answerer;
        for (Road road : {PeriodEnd, House, Job, AltR, AltK, ListClick, ListDown})
            take(road);
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(!closingAsks(form->window.get()));
    }

    void searchedChoiceAsks_data()
    {
        QTest::addColumn<bool>("job");
        QTest::newRow("a house found") << false;
        QTest::newRow("a job found") << true;
    }

    // Nothing typed, a house or a job found by «Поиск» and taken with "OK": closing asks.
    void searchedChoiceAsks()
    {
        QFETCH(bool, job);
        form.reset(new RegularWorkForm);
        PanelRegularWork *panel = form->panel;
        QVERIFY(!closingAsks(form->window.get()));
        if (job) {
            QVERIFY(SearchChoice::choose(panel->pbContextSearchJob, QStringLiteral("Мытье")));
            QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("102"));
        } else {
            QVERIFY(SearchChoice::choose(panel->pbContextSearchAddress, QStringLiteral("д. 14")));
            QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("2"));
        }
        QApplication::setActiveWindow(form->window.get());
        QVERIFY(closingAsks(form->window.get()));
    }
};

VELMORA_TEST_MAIN(TestRegularWorkRoads)
#include "tst_db_regularworkroads.moc"
