// What another user deleted under the records of the demo, walked in the program started on
// its own start-up road: a stored record whose reference is gone (a plan's inspection sheet,
// firm or house, an order's firm, house or reason, a status line's status or brigade) is
// saved with a note typed and keeps the reference as stored; a default that is gone (the
// firm of a role, with its role left) is never proposed to a new record, which then saves as
// the user fills it; a status that is gone leaves every line of the status windows, the
// orders' list and the journal listed, marked «нет в списке», and is never offered; a kind
// that is gone leaves the elements of the books listed, marked.
#include "demoprogram.h"
#include "peerstatements.h"
#include "questionanswer.h"

#include "dlgorderstatus.h"
#include "orderlistquery.h"
#include "panelorderhead.h"
#include "panelorderlog.h"
#include "panelorderstatus.h"
#include "panelperiodedit.h"
#include "panelregularwork.h"
#include "panelworkplan.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsumtablewidget.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using namespace FormDriving;

namespace {

const QString Unlisted = QStringLiteral("нет в списке");
const QString Suspended = QStringLiteral("30025");

QString single(const QString &sql)
{
    return TestDb::rows(sql).value(0);
}

// The names and codes a combo offers, "name=code".
QStringList offered(QPopComboBox *combo)
{
    QStringList items;
    for (int row = 0; row < combo->count(); ++row)
        items << combo->itemText(row) + QLatin1Char('=') + combo->codeAt(row);
    return items;
}

QString listCell(QReferencePanel *panel, const QString &key, int column)
{
    const QAbstractItemModel *model = panel->tblReference->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (panel->cmbList->codeAt(row) == key)
            return model->index(row, column).data().toString();
    }
    return QStringLiteral("<not listed>");
}

} // namespace

class TestGoneWalk : public QObject
{
    Q_OBJECT

    DemoProgram program;

    template <class Panel> Panel *openPanel(const QString &entry)
    {
        QWidget *opened = program.open(entry);
        Panel *panel = panelIn<Panel>(opened);
        if (panel) {
            bringIntoView(panel);
            settled(opened);
        }
        return panel;
    }

    // The order head on the requests (or the orders without request) of a month.
    PanelOrderHead *orders(const QString &type, const QString &year, const QString &month)
    {
        auto *head = openPanel<PanelOrderHead>(QStringLiteral("actOrders"));
        if (!head)
            return nullptr;
        head->cmbOrderType->select(type);
        head->pnlPeriod->setPeriod(year, month);
        settled(head);
        head->pbFilter->click();
        settled(head);
        return head;
    }

    // The status window of a request, as the order head opens it.
    PanelOrderStatus *statusWindow(const QString &order)
    {
        auto *window = new DlgOrderStatus(nullptr, order, QStringLiteral("Заявка"), false);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        settled(window);
        return window->panel;
    }

    // Ok, with what it told.
    static QStringList pressOk(QAbstractBasePanel *panel, QPushButton *ok)
    {
        MessageBoxAnswerer answerer;
        ok->click();
        settled(panel);
        QStringList told = answerer.texts;
        told << takeErrorDialogWarnings();
        return told;
    }

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }
    void init() { START_DEMO_PROGRAM(program); }
    void cleanup()
    {
        takeErrorDialogWarnings();
        program.stop();
    }

    // Each save of a stored record with its reference gone: a note typed, Ok tells nothing
    // and stores the note beside the reference as it was.
    void storedReferenceGoneIsKept_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("stored");  // the reference and the note as stored after Ok
        QTest::addColumn<QString>("kept");    // the reference as stored before
        const QString plan = QStringLiteral("SELECT %1, comment FROM zv_work_plans WHERE plan_key = 1");
        const QString order = QStringLiteral("SELECT %1, comment FROM ZV_Orders WHERE order_key = 10");
        const QString line = QStringLiteral("SELECT %1, comment FROM ZV_Orders_log WHERE line_key = %2");
        QTest::newRow("plan's inspection sheet") << "plan" << "1"
                                                 << "DELETE FROM zv_inspection_sheets WHERE sheet_key = 2"
                                                 << plan.arg("sheet_key") << "2";
        QTest::newRow("plan's management company") << "plan" << "1" << "DELETE FROM firms WHERE firm_code = 1"
                                                    << plan.arg("firm_code") << "1";
        QTest::newRow("plan's house") << "plan" << "1" << "DELETE FROM houses WHERE house_code = 2"
                                      << plan.arg("house_code") << "2";
        QTest::newRow("request's service firm") << "order" << "10" << "DELETE FROM firms WHERE firm_code = 2"
                                                << order.arg("ServiseFirm_code") << "2";
        QTest::newRow("request's house") << "order" << "10" << "DELETE FROM houses WHERE house_code = 5"
                                         << order.arg("house_code") << "5";
        QTest::newRow("request's call reason") << "order" << "10"
                                               << "DELETE FROM zv_call_reasons WHERE reason_key = 17"
                                               << order.arg("call_reason") << "17";
        QTest::newRow("status line's status") << "status" << "1003"
                                              << "DELETE FROM Internal_Lists WHERE Internal_List_Key = 30025"
                                              << line.arg("status_key", "1010") << Suspended;
        QTest::newRow("status line's brigade") << "status" << "10" << "DELETE FROM ZV_Brigades WHERE brigade_key = 2"
                                               << line.arg("brigade_key", "107") << "2";
    }

    void storedReferenceGoneIsKept()
    {
        QFETCH(QString, window);
        QFETCH(QString, record);
        QFETCH(QString, gone);
        QFETCH(QString, stored);
        QFETCH(QString, kept);
        const QString note = QStringLiteral("Проверено на месте");
        QCOMPARE(single(stored).section(QLatin1Char('|'), 0, 0), kept);
        QVERIFY(otherUserRuns(gone));
        QStringList told;
        if (window == QLatin1String("plan")) {
            auto *head = openPanel<PanelWorkPlan>(QStringLiteral("actWorkPlan"));
            QVERIFY(head);
            QVERIFY(clickRow(head, record));
            settled(head);
            QCOMPARE(head->cmbList->currentCode(), record);
            typeOver(head->edComment, note);
            told = pressOk(head, head->pbOk);
        } else if (window == QLatin1String("order")) {
            PanelOrderHead *head = orders(QStringLiteral("2"), QStringLiteral("2026"), QStringLiteral("12"));
            QVERIFY(head);
            QVERIFY(clickRow(head, record));
            settled(head);
            QCOMPARE(head->cmbList->currentCode(), record);
            typeOver(head->edComment, note);
            told = pressOk(head, head->pbOk);
        } else {
            PanelOrderStatus *status = statusWindow(record);
            QVERIFY(status);
            QVERIFY(!status->currentLineKey().isEmpty());
            QCOMPARE(status->cmbList->currentCode(), status->currentLineKey());
            typeOver(status->edStatusComment, note);
            told = pressOk(status, status->pbOk);
        }
        QCOMPARE(told, QStringList());
        QCOMPARE(single(stored), kept + QLatin1Char('|') + note);
    }

    // The books whose rows name a kind another user deleted: each row still listed, its
    // kind marked.
    void listedWithItsKindGone_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("column");
        QTest::newRow("structural element") << "actConstrElements"
                                            << "DELETE FROM Internal_Lists WHERE Internal_List_Key = 7301" << "1" << 2;
        QTest::newRow("material") << "actJobMaterials" << "DELETE FROM Internal_Lists WHERE Internal_List_Key = 1050"
                                  << "1" << 2;
    }

    void listedWithItsKindGone()
    {
        QFETCH(QString, entry);
        QFETCH(QString, gone);
        QFETCH(QString, record);
        QFETCH(int, column);
        QVERIFY(otherUserRuns(gone));
        QWidget *opened = program.open(entry);
        QVERIFY(opened);
        QReferencePanel *panel = nullptr;
        for (QReferencePanel *each : opened->findChildren<QReferencePanel *>()) {
            if (!panel && each->tblReference->isVisible())
                panel = each;
        }
        QVERIFY(panel);
        QCOMPARE(listCell(panel, record, column), Unlisted);
    }

    // Firm 2, the service organisation of the role, gone with its role left: a new order
    // proposes none (the management company still), and saves as the user fills it; a new
    // order of another month the same. The regular works propose none either.
    void goneServiceFirmIsNotProposed()
    {
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM firms WHERE firm_code = 2")));
        PanelOrderHead *head = orders(QStringLiteral("1"), QStringLiteral("2026"), QStringLiteral("12"));
        QVERIFY(head);
        QCOMPARE(head->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->cmbServiceFirm->currentCode(), QString());
        QVERIFY(!head->cmbServiceFirm->showsUnlistedCode());
        head->pnlPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("11"));
        settled(head);
        QVERIFY(head->cmbList->currentCode().isEmpty());
        QCOMPARE(head->cmbServiceFirm->currentCode(), QString());

        head->cmbHouse->chooseAsUser(QStringLiteral("1"));
        const QString number = head->edOrderNumber->text();
        QVERIFY(!number.isEmpty());
        QCOMPARE(pressOk(head, head->pbOk), QStringList());
        QCOMPARE(single(QStringLiteral("SELECT house_code, UK_code, ServiseFirm_code FROM ZV_Orders WHERE order_number "
                                       "= '%1' AND client IS NULL AND order_date >= '2026-11-01' AND order_date < "
                                       "'2026-12-01'")
                            .arg(number)),
                 QStringLiteral("1|1|"));

        auto *regular = openPanel<PanelRegularWork>(QStringLiteral("actRegularWork"));
        QVERIFY(regular);
        QCOMPARE(regular->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(regular->cmbServiceFirm->currentCode(), QString());
        QVERIFY(!regular->cmbServiceFirm->showsUnlistedCode());
    }

    // Firm 1, the management company of the role, gone: a new plan proposes none; the firm
    // chosen then is saved.
    void goneManagementCompanyIsNotProposed()
    {
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM firms WHERE firm_code = 1")));
        auto *head = openPanel<PanelWorkPlan>(QStringLiteral("actWorkPlan"));
        QVERIFY(head);
        QVERIFY(head->cmbList->currentCode().isEmpty());
        QCOMPARE(head->cmbFirm->currentCode(), QString());
        QVERIFY(!head->cmbFirm->showsUnlistedCode());

        head->cmbHouse->chooseAsUser(QStringLiteral("4"));
        head->cmbFirm->chooseAsUser(QStringLiteral("2"));
        const QString number = head->edNumber->text();
        QCOMPARE(pressOk(head, head->pbOk), QStringList());
        QCOMPARE(single(QStringLiteral("SELECT house_code, firm_code FROM zv_work_plans WHERE plan_number = '%1' AND "
                                       "plan_key > 2")
                            .arg(number)),
                 QStringLiteral("4|2"));
    }

    // «выполнение приостановлено» gone: request №10 lists its line of 12.12.2026 11:00
    // marked and offers only what is there after «в работе»; request №16, which stands at
    // that status, shows it marked and moves on to a status that is there. The orders' list
    // and the journal mark it too.
    void goneStatusIsListedMarkedAndNotOffered()
    {
        QVERIFY(otherUserRuns(QStringLiteral("DELETE FROM Internal_Lists WHERE Internal_List_Key = 30025")));

        PanelOrderStatus *tenth = statusWindow(QStringLiteral("10"));
        QVERIFY(tenth);
        QCOMPARE(listCell(tenth, QStringLiteral("106"), 0), Unlisted);
        QCOMPARE(listCell(tenth, QStringLiteral("106"), 2), QStringLiteral("12.12.2026 11:00"));
        QCOMPARE(listCell(tenth, QStringLiteral("106"), 5), QStringLiteral("Малярная бригада"));
        QCOMPARE(tenth->cmbList->currentCode(), QStringLiteral("107"));
        QCOMPARE(offered(tenth->cmbNewStatus), QStringList{"завершена=30026"});
        tenth->window()->close();

        PanelOrderStatus *sixteenth = statusWindow(QStringLiteral("1003"));
        QVERIFY(sixteenth);
        QCOMPARE(sixteenth->cmbList->currentCode(), QStringLiteral("1010"));
        QCOMPARE(listCell(sixteenth, QStringLiteral("1010"), 0), Unlisted);
        QCOMPARE(sixteenth->cmbCurrentStatus->currentCode(), Suspended);
        QCOMPARE(sixteenth->cmbCurrentStatus->shownText(), Unlisted);
        QCOMPARE(offered(sixteenth->cmbNewStatus),
                 (QStringList{"назначен исполнитель=30023", "в работе=30024", "завершена=30026"}));
        sixteenth->cmbNewStatus->select(QStringLiteral("30024"));
        typeOver(sixteenth->edNewDate->edDate, QStringLiteral("17.12.2026"));
        typeOver(sixteenth->edNewTime, QStringLiteral("09:00"));
        QCOMPARE(pressOk(sixteenth, sixteenth->pbOk), QStringList());
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT status_key FROM ZV_Orders_log WHERE order_key = 1003 ORDER BY "
                                             "line_key")),
                 (QStringList{"30022", Suspended, "30024"}));
        sixteenth->window()->close();

        // Back at the gone status: the orders' list and the journal mark it.
        QVERIFY(TestDb::exec(QStringLiteral("DELETE FROM ZV_Orders_log WHERE order_key = 1003 AND status_key = 30024")));
        PanelOrderHead *head = orders(QStringLiteral("2"), QStringLiteral("2026"), QStringLiteral("11"));
        QVERIFY(head);
        QCOMPARE(listCell(head, QStringLiteral("1003"), OrderListStatusOrPlan), Unlisted);
        // The list of both kinds names a request by its status the same way.
        OrderListCriteria both;
        both.year = QStringLiteral("2026");
        both.month = QStringLiteral("11");
        QString listed = QStringLiteral("<not listed>");
        for (const QString &row : TestDb::rows(orderListQuery(both))) {
            const QStringList values = row.split(QLatin1Char('|'));
            if (values.value(OrderListKey) == QLatin1String("1003"))
                listed = values.value(OrderListStatusOrPlan);
        }
        QCOMPARE(listed, Unlisted + QLatin1Char('/'));

        auto *journal = openPanel<PanelOrderLog>(QStringLiteral("actOrderLog"));
        QVERIFY(journal);
        journal->pnlStartPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("11"));
        journal->pnlEndPeriod->setPeriod(QStringLiteral("2026"), QStringLiteral("11"));
        journal->pbOk->click();
        settled(journal);
        QString status = QStringLiteral("<not listed>");
        for (int row = 0; row < journal->table->rowCount(); ++row) {
            if (journal->table->item(row, 1) && journal->table->item(row, 1)->text() == QLatin1String("16"))
                status = journal->table->item(row, 6)->text();
        }
        QCOMPARE(status, Unlisted);
    }
};

VELMORA_TEST_MAIN(TestGoneWalk)
#include "tst_db_gonewalk.moc"
