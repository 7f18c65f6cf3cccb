// The windows of a work plan keep pace with what is stored, on the demo plan 1 of
// ул. Ленина д. 14 (2 870 м², tariff 20,1533), in the work-plan panel as the main window
// holds it: the house's area changed in the passport shows in the plan's head, its list
// and "Состав" (not the visible tab) once it is stored, the unchanged head is saved
// without a word, and a constant line typed and not saved has its tariff figured at the
// new area; a save refused for another user's write shows what is stored and keeps what
// was typed; Alt+R reads both tabs anew, asking before it drops what was typed.
#include "planfixtures.h"
#include "refbookharness.h"
#include "usertyping.h"

#include "dlgzvhouseconstructions.h"
#include "panelcalcultariffs.h"
#include "panelwp.h"
#include "panelworkplan.h"
#include "panelworkplanconstexps.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace PlanFixture;
using namespace RefBookTest;

namespace {

// The work-plan panel with demo plan 1 chosen in its head, "Шапка" in front.
struct PlansWindow
{
    PanelHost host;
    PanelWP *plans = nullptr;
    PanelWorkPlan *head = nullptr;
    PanelCalculTariffs *summary = nullptr;

    PlansWindow()
    {
        plans = host.hold(new PanelWP(host.window, QString()));
        head = plans->pnlWorkPlan;
        summary = plans->pnlCalculTariffs;
        // Both tabs start 100 ms after they are made.
        QTRY_VERIFY(!head->firstClearing && !plans->initPending() && !summary->initPending());
        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->PlanKey, QStringLiteral("1"));
    }

    // The tariff of plan 1 as the head's list shows it.
    QString listedTariff() const
    {
        const QAbstractItemModel *list = head->tblReference->model();
        const int row = modelColumn(list, 1).indexOf(QStringLiteral("1"));
        return cell(list, row, 6);
    }

    PanelWorkPlanConstExps *constLines() const { return summary->pnlConstExps; }
};

QString storedTariff()
{
    return number(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1"), 4);
}

// Another user's write, on a connection of its own.
void writeAsOtherUser(const QString &statements)
{
    QString error;
    QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
    QVERIFY2(peer.isOpen(), qPrintable(error));
    QSqlQuery query(peer);
    for (const QString &statement : statements.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(query.exec(statement), qPrintable(statement));
}

// Another user's note of plan 1, and a constant line of 6 months whose tariff moved the
// plan's.
const QString otherUsersWrite = QStringLiteral(
    "UPDATE zv_work_plans SET comment = 'от Б' WHERE plan_key = 1\n"
    "UPDATE zv_work_plan_const_exps SET calc_monthes = 6, tariff_sum = 2.4000 WHERE plan_const_line_key = 2\n"
    "UPDATE zv_work_plans SET tariff_sum = 21.3533 WHERE plan_key = 1\n");

} // namespace

class TestPlanWindows : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup() { TestDb::closeMain(); }

    void houseAreaChangedInThePassport()
    {
        PlansWindow window;
        // A constant line typed in "Состав" and not saved: 41 328 over 12 months at 2 870;
        // then back to "Шапка".
        window.plans->tabWidget->setCurrentIndex(1);
        PanelWorkPlanConstExps *lines = window.constLines();
        lines->cmbExpenditure->cmbComboBox->select(QStringLiteral("6"));
        enter(lines->edMonths, QStringLiteral("12"));
        enter(lines->edTotalSum, QStringLiteral("41328"));
        QCOMPARE(lines->edTariffSum->dbText(), QStringLiteral("1.2000"));
        window.plans->tabWidget->setCurrentIndex(0);
        {
            RefBook book(makeWindow<DlgZvHouseConstructions>);
            QVERIFY(book.pick("cmbHouse", QStringLiteral("ул. Ленина д. 14")));
            DialogAnswerer answerer({QMessageBox::Yes});
            book.type("edTotalArea", "3000");
            book.save();
            QCOMPARE(answerer.titles, QStringList{"Изменение информации о доме"});
        }
        QCOMPARE(storedTariff(), QStringLiteral("19.2800"));
        // Shown as stored once the save is done, without the window being made active.
        QCOMPARE(window.head->edTariffSum->dbText(), QStringLiteral("19.2800"));
        QCOMPARE(window.listedTariff(), QStringLiteral("19,2800"));
        QCOMPARE(window.summary->lblHouse->text(), QStringLiteral("Дом: ул. Ленина д. 14, общая площадь 3\u00a0000,00 кв.м"));
        QCOMPARE(window.summary->lblTariffs->text(), QStringLiteral("Тариф 19,2800 руб., в том числе из затрат:"));
        QVERIFY(window.summary->lblOutOfDate->isHidden());
        // The typed line keeps what was typed, its tariff at 3 000: 41 328 / 36 000.
        QCOMPARE(lines->edMonths->text(), QStringLiteral("12"));
        QCOMPARE(lines->edTotalSum->dbText(), QStringLiteral("41328.00"));
        QCOMPARE(lines->edTariffSum->dbText(), QStringLiteral("1.1480"));

        // The unchanged head is saved as it is; the line is saved at the new area.
        DialogAnswerer answerer;
        window.head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        lines->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE expenditure_code = 6", 4),
                 QStringLiteral("1.1480"));
        QCOMPARE(storedTariff(), QStringLiteral("20.4280"));
        QCOMPARE(window.head->edTariffSum->dbText(), QStringLiteral("20.4280"));
    }

    // Another user changed the plan's note and moved its tariff: the note typed here is
    // refused and stays in the form, while the tariff shown, in the head and in "Состав",
    // is the one stored.
    void refusedSaveShowsWhatIsStored()
    {
        PlansWindow window;
        typeOver(window.head->edComment, QStringLiteral("от А"));
        writeAsOtherUser(otherUsersWrite);
        DialogAnswerer answerer;
        window.head->pbOk->click();
        QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: её изменил другой пользователь. Обновите список."});
        QCOMPARE(window.head->edComment->toPlainText(), QStringLiteral("от А"));
        QCOMPARE(value("SELECT comment FROM zv_work_plans WHERE plan_key = 1"), QStringLiteral("от Б"));
        QCOMPARE(window.head->edTariffSum->dbText(), QStringLiteral("21.3533"));
        QCOMPARE(window.listedTariff(), QStringLiteral("21,3533"));
        QCOMPARE(window.summary->lblTariffs->text(), QStringLiteral("Тариф 21,3533 руб., в том числе из затрат:"));
    }

    // Alt+R, in either tab, reads the head and the lines anew after another user's write;
    // with a note typed and not saved it asks first, and "Нет" keeps the note.
    void altRReadsEveryTabAnew_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("in the head") << 0 << false << false;
        QTest::newRow("in the lines") << 1 << false << false;
        QTest::newRow("a note typed, answered Нет") << 0 << true << false;
        QTest::newRow("a note typed, answered Да") << 0 << true << true;
    }

    void altRReadsEveryTabAnew()
    {
        QFETCH(int, tab);
        QFETCH(bool, typed);
        QFETCH(bool, agreed);
        PlansWindow window;
        if (typed)
            typeOver(window.head->edComment, QStringLiteral("от А"));
        window.plans->tabWidget->setCurrentIndex(tab);
        writeAsOtherUser(otherUsersWrite);
        DialogAnswerer answerer({agreed ? QMessageBox::Yes : QMessageBox::No});
        QWidget *typedIn = tab == 0 ? static_cast<QWidget *>(window.head->edNumber)
                                    : static_cast<QWidget *>(window.constLines()->edMonths);
        QTest::keyClick(typedIn, Qt::Key_R, Qt::AltModifier);
        QVERIFY2(answerer.texts.size() == (typed ? 1 : 0), qPrintable(answerer.texts.join("|")));
        if (typed && !agreed) {
            QCOMPARE(window.head->edComment->toPlainText(), QStringLiteral("от А"));
            return;
        }
        QCOMPARE(window.head->edComment->toPlainText(), QStringLiteral("от Б"));
        QCOMPARE(window.head->edTariffSum->dbText(), QStringLiteral("21.3533"));
        QCOMPARE(window.listedTariff(), QStringLiteral("21,3533"));
        const QAbstractItemModel *list = window.constLines()->tblReference->model();
        const int row = modelColumn(list, PlanExpensePanel::KeyColumn).indexOf(QStringLiteral("2"));
        QCOMPARE(cell(list, row, PlanExpensePanel::MonthsColumn), QStringLiteral("6"));
        QCOMPARE(window.summary->lblTariffs->text(), QStringLiteral("Тариф 21,3533 руб., в том числе из затрат:"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanWindows)
#include "tst_db_planwindows.moc"
