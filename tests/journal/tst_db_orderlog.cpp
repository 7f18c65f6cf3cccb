// The order journal offscreen on the fixture: its form and clearing, the current status
// of one and two executors, the durations and their total, the periods (with and without
// months, refused when the start lies after the end), the house, flat, reason, status
// and job filters, the status window of a double click whose changes reload the
// journal, and the print.
#include "journalfixtures.h"
#include "actsfiles.h"

#include "desktopwidth.h"
#include "dlgorderstatus.h"
#include "orderstatusnotice.h"
#include "panelhierarchy.h"
#include "panelorderlog.h"
#include "panelorderstatus.h"
#include "panelperiodedit.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "russianwords.h"

#include <QGridLayout>
#include <QLabel>

using namespace JournalFixture;

namespace {

enum { NumberColumn = 1, ObjectColumn = 2, ReceivedColumn = 3, StatusColumn = 6, DurationColumn = 7 };

struct Journal : ShownReport<PanelOrderLog>
{
    // March to May 2026, the months of the fixture's requests.
    void spring() { setPeriods(QStringLiteral("2026"), QStringLiteral("3"), QStringLiteral("2026"), QStringLiteral("5")); }
    // The cell of the row of an order number; a null text when the order is not listed.
    QString cell(const QString &number, int c) const
    {
        const int row = column(NumberColumn).indexOf(number);
        return row < 0 ? QString() : column(c).at(row);
    }
};

DlgOrderStatus *statusWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<DlgOrderStatus *>(widget))
            if (window->isVisible())
                return window;
    return nullptr;
}

} // namespace

class TestOrderLog : public QObject
{
    Q_OBJECT

private:
    ActsFiles::ProgramFolder folder;

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(baseRows() + journalRows());
        QVERIFY(folder.start());
        folder.clearReports();
        setAccountingPeriod(QStringLiteral("2026"), QStringLiteral("3"));
    }

    void cleanup()
    {
        while (DlgOrderStatus *window = statusWindow())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void form()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        QGridLayout *grid = p.filterLayout;
        const QList<QWidget *> row0 = {p.lblStartPeriod, p.pnlStartPeriod, p.lblEndPeriod, p.pnlEndPeriod,
                                       p.lblCallReason,  p.cmbCallReason,  p.lblStatus,    p.cmbStatus,
                                       p.lblHouse,       p.cmbHouse,       p.pbContextSearchAddress, p.lblFlat,
                                       p.cmbFlat};
        for (int column = 0; column < row0.size(); ++column)
            QCOMPARE(grid->itemAtPosition(0, column)->widget(), row0.at(column));
        QCOMPARE(grid->itemAtPosition(1, 0)->widget(), p.lblJobs);
        QCOMPARE(grid->itemAtPosition(1, 1)->widget(), p.pnlJobs);
        QCOMPARE(grid->itemAtPosition(1, 12)->widget(), p.pbContextSearchJob);
        QCOMPARE(p.lblFlat->text(), QStringLiteral("Квартира"));
        QVERIFY(p.cmbFlat->maximumWidth() <= 50);
        QCOMPARE(p.cmbStatus->count(), 7);
        QVERIFY(!p.pbPrint->isEnabled());
        QCOMPARE(p.table->horizontalHeaderItem(DurationColumn)->text(), QStringLiteral("Длительность\n(г мес д ч:м)"));
        for (int c : {9, 10, 11})
            QVERIFY(p.table->isColumnHidden(c));
        // Shown: the accounting month in both periods, the focus in the start year.
        QCOMPARE(p.pnlStartPeriod->periodText(), QStringLiteral("202603"));
        QCOMPARE(p.pnlEndPeriod->periodText(), QStringLiteral("202603"));
        QCOMPARE(p.focusWidget(), p.pnlStartPeriod->edYear);
    }

    void currentStatus_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("status");
        QTest::newRow("executors at 30024 and 30023: 30023") << "R201" << "назначен исполнитель";
        QTest::newRow("executors at 30022 and 30024: 30024") << "R202" << "в работе";
        QTest::newRow("both executors at 30022: not listed") << "R203" << QString();
        QTest::newRow("accepted line without executor and one at 30025") << "R204" << "выполнение приостановлено";
    }

    void currentStatus()
    {
        QFETCH(QString, number);
        QFETCH(QString, status);
        Journal j;
        j.load();
        QCOMPARE(j.cell(number, StatusColumn), status);
    }

    void durations_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("duration");
        QTest::newRow("10:00 to 11:30") << "R205" << "01:30";
        QTest::newRow("45 days 3 hours 5 minutes") << "R206" << "1 мес 14 д 03:05";
        QTest::newRow("400 days") << "R207" << "1 г 1 мес 4 д 00:00";
        QTest::newRow("31 days") << "R208" << "1 мес 00:00";
        QTest::newRow("366 days") << "R209" << "1 г 00:00";
        QTest::newRow("an open period is left out") << "R210" << "01:00";
        QTest::newRow("no closed period") << "R211" << "";
    }

    void durations()
    {
        QFETCH(QString, number);
        QFETCH(QString, duration);
        Journal j;
        j.setPeriods(QStringLiteral("2026"), QStringLiteral("3"), QStringLiteral("2026"), QStringLiteral("4"));
        j.load();
        QVERIFY2(j.column(NumberColumn).contains(number), qPrintable(j.column(NumberColumn).join(QLatin1Char(','))));
        QCOMPARE(j.cell(number, DurationColumn), duration);
    }

    // The rows of a house, their durations summed beside "ИТОГО"; no row, no total.
    void totals()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        p.ContextAddress(QStringLiteral("3"));
        j.load();
        QCOMPARE(j.column(NumberColumn), (QStringList{"R206", "R212"}));
        QCOMPARE(j.column(0), (QStringList{"1", "2"}));
        QCOMPARE(j.column(DurationColumn), (QStringList{"1 мес 14 д 03:05", "20 д 22:00"}));
        QCOMPARE(j.totals(StatusColumn), QStringList{"ИТОГО"});
        QCOMPARE(j.totals(DurationColumn), QStringList{"2 мес 4 д 01:05"});
        QVERIFY(p.pbPrint->isEnabled());

        j.setPeriods(QStringLiteral("2020"), QStringLiteral("1"), QStringLiteral("2020"), QStringLiteral("1"));
        j.load();
        QCOMPARE(p.table->rowCount(), 0);
        QCOMPARE(j.totals(DurationColumn).join(QString()), QString());
    }

    // Each order once, by number; its house and flat, received, start and reason.
    void rows()
    {
        Journal j;
        j.spring();
        j.load();
        const QStringList numbers = j.column(NumberColumn);
        QCOMPARE(numbers.count(QStringLiteral("R214")), 1);
        QStringList sorted = numbers;
        sorted.sort();
        QCOMPARE(numbers, sorted);
        QCOMPARE(j.cell(QStringLiteral("R213"), ObjectColumn), QStringLiteral("ул. Ленина д. 2, кв.5'"));
        QCOMPARE(j.cell(QStringLiteral("R213"), ReceivedColumn), QStringLiteral("11.05.2026 08:05"));
        QCOMPARE(j.cell(QStringLiteral("R213"), 4), QStringLiteral("11.05.2026 09:00"));
        QCOMPARE(j.cell(QStringLiteral("R213"), 5), QString());
        QCOMPARE(j.cell(QStringLiteral("R213"), 8), QStringLiteral("Течь в квартире"));
        QCOMPARE(j.cell(QStringLiteral("R213"), 9), QStringLiteral("213"));
    }

    // The orders of a house gone from the houses (an earlier release deleted it) stay
    // listed, the house marked «нет в списке», and their durations count in the total.
    void ordersOfAGoneHouse()
    {
        Journal j;
        j.spring();
        j.load();
        const QStringList numbers = j.column(NumberColumn);
        const QStringList total = j.totals(DurationColumn);
        QVERIFY(numbers.contains(QStringLiteral("R206")));
        TESTDB_EXEC("DELETE FROM houses WHERE house_code = 3;\n");
        j.load();
        QCOMPARE(j.column(NumberColumn), numbers);
        QCOMPARE(j.cell(QStringLiteral("R206"), ObjectColumn), QStringLiteral("нет в списке"));
        QCOMPARE(j.cell(QStringLiteral("R212"), ObjectColumn), QStringLiteral("нет в списке"));
        QCOMPARE(j.cell(QStringLiteral("R213"), ObjectColumn), QStringLiteral("ул. Ленина д. 2, кв.5'"));
        QCOMPARE(j.totals(DurationColumn), total);
    }

    // The requests whose current status is gone from its list stay listed, in their place,
    // the status marked «нет в списке» on screen and in the print, the others named.
    void ordersOfAGoneStatus()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        j.load();
        const QStringList numbers = j.column(NumberColumn);
        QStringList expected = j.column(StatusColumn);
        const QString suspended = QStringLiteral("выполнение приостановлено");
        QVERIFY(expected.contains(suspended));
        QVERIFY(expected.contains(QStringLiteral("в работе")));
        for (QString &status : expected) {
            if (status == suspended)
                status = QStringLiteral("нет в списке");
        }
        TESTDB_EXEC("DELETE FROM internal_lists WHERE internal_list_key = 30025;\n");
        j.load();
        QCOMPARE(j.column(NumberColumn), numbers);
        QCOMPARE(j.column(StatusColumn), expected);

        ActsFiles::StandInOffice office;
        PrintDialogDriver driver(ActionExcelShow);
        QTest::mouseClick(p.pbPrint, Qt::LeftButton);
        const QString text =
            ReportTest::readXml(folder.filePath(QStringLiteral("Reports/Journal_202603-202605.xml"))).toString();
        QVERIFY(text.contains(QStringLiteral("нет в списке")));
        QVERIFY(!text.contains(suspended));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(office.received()), 10000);
    }

    // The orders of a call reason gone from its book stay listed, the reason marked «нет в
    // списке» on screen and in the print, the other reasons named.
    void ordersOfAGoneReason()
    {
        TESTDB_EXEC("UPDATE ZV_Orders SET call_reason = 6 WHERE order_key = 201;\n");
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        j.load();
        QStringList expected = j.column(8);
        QVERIFY(expected.contains(QStringLiteral("Течь в квартире")));
        QVERIFY(expected.contains(QStringLiteral("Холодные радиаторы")));
        for (QString &reason : expected) {
            if (reason == QStringLiteral("Течь в квартире"))
                reason = QStringLiteral("нет в списке");
        }
        TESTDB_EXEC("DELETE FROM zv_call_reasons WHERE reason_key = 4;\n");
        j.load();
        QCOMPARE(j.column(8), expected);
        QCOMPARE(j.cell(QStringLiteral("R213"), 8), QStringLiteral("нет в списке"));

        ActsFiles::StandInOffice office;
        PrintDialogDriver driver(ActionExcelShow);
        QTest::mouseClick(p.pbPrint, Qt::LeftButton);
        const QString text =
            ReportTest::readXml(folder.filePath(QStringLiteral("Reports/Journal_202603-202605.xml"))).toString();
        QVERIFY(text.contains(QStringLiteral("нет в списке")));
        QVERIFY(text.contains(QStringLiteral("Холодные радиаторы")));
        QVERIFY(!text.contains(QStringLiteral("Течь в квартире")));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(office.received()), 10000);
    }

    // The received, start and end moments as the order stored them: a date with its time,
    // the date alone without one (NULL or empty), nothing without a date.
    void datesWithAndWithoutTimes_data()
    {
        QTest::addColumn<QStringList>("stored");  // received time, start date and time, end date and time
        QTest::addColumn<QStringList>("shown");   // received, start, end
        QTest::newRow("times stored") << QStringList{"'08:05'", "'2026-03-21'", "'09:00'", "'2026-03-22'", "'17:30'"}
                                      << QStringList{"20.03.2026 08:05", "21.03.2026 09:00", "22.03.2026 17:30"};
        QTest::newRow("no times") << QStringList{"NULL", "'2026-03-21'", "NULL", "'2026-03-22'", "NULL"}
                                  << QStringList{"20.03.2026", "21.03.2026", "22.03.2026"};
        QTest::newRow("empty times") << QStringList{"''", "'2026-03-21'", "''", "'2026-03-22'", "''"}
                                     << QStringList{"20.03.2026", "21.03.2026", "22.03.2026"};
        QTest::newRow("no end") << QStringList{"'08:05'", "'2026-03-21'", "NULL", "NULL", "NULL"}
                                << QStringList{"20.03.2026 08:05", "21.03.2026", ""};
    }

    void datesWithAndWithoutTimes()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        TESTDB_EXEC(QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_time, order_number, house_code, "
                                   "call_reason, client, execute_date_start, execute_time_start, execute_date_end, "
                                   "execute_time_end) VALUES (301, '2026-03-20', %1, 'D301', 1, 4, 'Жилец', %2, %3, "
                                   "%4, %5);\n"
                                   "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start) "
                                   "VALUES (301, 3010, 30022, '2026-03-20', '08:05');\n")
                        .arg(stored.at(0), stored.at(1), stored.at(2), stored.at(3), stored.at(4)));
        Journal j;
        j.spring();
        j.load();
        QCOMPARE((QStringList{j.cell(QStringLiteral("D301"), ReceivedColumn), j.cell(QStringLiteral("D301"), 4),
                              j.cell(QStringLiteral("D301"), 5)}),
                 shown);
    }

    // Requests come by their numbers' figures: 3 before 10, a number with a letter after
    // its figure, numbers made by a dated pattern by year, month and counter, and the
    // numbers that begin with no figure after them all.
    void numbersByTheirFigures()
    {
        const QStringList stored = {"1", "10", "12", "20", "3", "4", "12-А", "0015", "2026-12-10", "2026-12-9", "НЗ-5"};
        QString rows;
        int key = 400;
        for (const QString &number : stored) {
            ++key;
            rows += QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, client) "
                                   "VALUES (%1, '2026-03-15', %2, 3, 'Жилец');\n"
                                   "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start) "
                                   "VALUES (%1, %1, 30022, '2026-03-15', '08:00');\n")
                        .arg(key)
                        .arg(sqlValue(number));
        }
        TESTDB_EXEC(rows);
        Journal j;
        j.spring();
        j.panel.ContextAddress(QStringLiteral("3"));
        DialogAnswerer answerer;
        j.load();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(j.column(NumberColumn),
                 (QStringList{"1", "3", "4", "10", "12", "12-А", "0015", "20", "2026-12-9", "2026-12-10", "R206", "R212",
                              "НЗ-5"}));
        QCOMPARE(j.column(0).last(), QStringLiteral("13"));
    }

    void periods_data()
    {
        QTest::addColumn<QStringList>("periods");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("one month") << QStringList{"2026", "4", "2026", "4"}
                                   << QStringList{"R207", "R208", "R209", "R210", "R211"};
        QTest::newRow("from a month on") << QStringList{"2026", "5", "2026", ""}
                                         << QStringList{"R212", "R213", "R214"};
        QTest::newRow("no end year: no upper bound") << QStringList{"2026", "5", "", ""}
                                                     << QStringList{"R212", "R213", "R214"};
        QTest::newRow("whole years") << QStringList{"2026", "", "2026", ""}
                                     << QStringList{"R201", "R202", "R204", "R205", "R206", "R207", "R208", "R209",
                                                    "R210", "R211", "R212", "R213", "R214"};
        QTest::newRow("no years: no bounds") << QStringList{"", "", "", ""}
                                             << QStringList{"R201", "R202", "R204", "R205", "R206", "R207", "R208",
                                                            "R209", "R210", "R211", "R212", "R213", "R214"};
    }

    void periods()
    {
        QFETCH(QStringList, periods);
        QFETCH(QStringList, numbers);
        Journal j;
        j.setPeriods(periods.at(0), periods.at(1), periods.at(2), periods.at(3));
        DialogAnswerer answerer;
        j.load();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(j.column(NumberColumn), numbers);
    }

    // A start after the end: the warning, the table as it was, nothing to print.
    void startAfterEnd()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        j.setPeriods(QStringLiteral("2026"), QStringLiteral("5"), QStringLiteral("2026"), QStringLiteral("3"));
        DialogAnswerer answerer;
        j.load();
        QCOMPARE(answerer.titles, QStringList{"Предупреждение"});
        QCOMPARE(answerer.texts, QStringList{"Начальный период должен быть раньше конечного! Отчет не сформирован."});
        QCOMPARE(p.table->rowCount(), 0);
        QVERIFY(!p.pbPrint->isEnabled());
    }

    // The house refills the flats of its orders; a flat with a quote is found.
    void houseAndFlat()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        QCOMPARE(p.cmbFlat->count(), 0);
        p.ContextAddress(QStringLiteral("1"));
        QStringList flats;
        for (int row = 0; row < p.cmbFlat->count(); ++row)
            flats << p.cmbFlat->itemText(row);
        QVERIFY(flats.contains(QStringLiteral("5'")));
        QVERIFY(flats.contains(QStringLiteral("7")));
        p.cmbFlat->select(QStringLiteral("5'"));
        DialogAnswerer answerer;
        j.load();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(j.column(NumberColumn), QStringList{"R213"});
        p.ContextAddress(QString());
        QCOMPARE(p.cmbFlat->count(), 0);
    }

    // The flats of a house come by their numbers' values, the texts after them.
    void flatsByTheirNumbers()
    {
        QString rows = QStringLiteral("INSERT INTO houses (house_code, house_name, house, building, structure, "
                                      "street_code) VALUES (4, 'ул. Садовая д. 1', '1', NULL, NULL, 20);\n");
        int key = 500;
        for (const char *flat : {"15", "офис", "21", "5", "21а", "6", "15"})
            rows += QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, "
                                   "object_info) VALUES (%1, '2026-03-15', '%1', 4, %2);\n")
                        .arg(++key)
                        .arg(sqlValue(QString::fromUtf8(flat)));
        TESTDB_EXEC(rows);
        Journal j;
        PanelOrderLog &p = j.panel;
        p.ContextAddress(QStringLiteral("4"));
        QStringList flats;
        for (int row = 0; row < p.cmbFlat->count(); ++row)
            flats << p.cmbFlat->itemText(row);
        flats.removeAll(QString());
        QCOMPARE(flats, (QStringList{"5", "6", "15", "21", "21а", "офис"}));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("status") << "status" << QStringList{"R204", "R206", "R207", "R208", "R209", "R212"};
        QTest::newRow("reason") << "reason" << QStringList{"R213"};
        QTest::newRow("job: each order once") << "job" << QStringList{"R213", "R214"};
    }

    // Every filter empties the loaded journal and disables the print until the next load.
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, numbers);
        TESTDB_EXEC("UPDATE ZV_Orders SET call_reason = 5 WHERE order_key = 213");
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        j.load();
        QVERIFY(p.table->rowCount() > 0);
        if (filter == QLatin1String("status"))
            p.cmbStatus->select(QStringLiteral("30025"));
        else if (filter == QLatin1String("reason"))
            p.cmbCallReason->select(QStringLiteral("5"));
        else
            p.ContextJob(QStringLiteral("3"));
        QCOMPARE(p.table->rowCount(), 0);
        QVERIFY(!p.pbPrint->isEnabled());
        j.load();
        QCOMPARE(j.column(NumberColumn), numbers);
    }

    // Back from another tab the focus is in the start year; a click in the journal leaves it
    // unchanged: the journal and its print stay.
    void unchangedYearKeepsTheJournal()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        QVERIFY(QTest::qWaitForWindowActive(&p));
        j.spring();
        j.load();
        const QStringList numbers = j.column(NumberColumn);
        QVERIFY(!numbers.isEmpty());
        QVERIFY(p.pbPrint->isEnabled());
        p.SetFocusFromMain();
        QTRY_VERIFY(p.pnlStartPeriod->edYear->hasFocus());
        const QRect cell = p.table->visualRect(p.table->model()->index(0, NumberColumn));
        QTest::mouseClick(p.table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTRY_VERIFY(!p.pnlStartPeriod->edYear->hasFocus());
        QCOMPARE(j.column(NumberColumn), numbers);
        QVERIFY(p.pbPrint->isEnabled());
    }

    // A double click opens the status window of the order; a status saved there reloads
    // the journal, which keeps the row chosen.
    void statusWindowReloads()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        j.load();
        const int row = j.column(NumberColumn).indexOf(QStringLiteral("R211"));
        QVERIFY(row > 0);
        p.table->setCurrentCell(row, ObjectColumn);
        QCOMPARE(j.cell(QStringLiteral("R211"), StatusColumn), QStringLiteral("принята"));
        p.table->scrollToItem(p.table->item(row, ObjectColumn));
        // A double click as the user makes it: the first click, then the second.
        const QPoint centre = p.table->visualItemRect(p.table->item(row, ObjectColumn)).center();
        QTest::mouseClick(p.table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(p.table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        DlgOrderStatus *window = statusWindow();
        QVERIFY(window);
        QCOMPARE(window->panel->orderKey, QStringLiteral("211"));
        QCOMPARE(window->panel->orderInfo, QStringLiteral("ул. Ленина д. 10"));
        TESTDB_EXEC("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, worker_key, date_start, time_start) "
                    "VALUES (211, 9999, 30024, 11, '2026-04-05', '10:00')");
        OrderStatusNotice::tell(QStringLiteral("211"));
        QCOMPARE(j.cell(QStringLiteral("R211"), StatusColumn), QStringLiteral("в работе"));
        QCOMPARE(p.table->currentRow(), row);
    }

    // Alt+R loads the journal anew with its filters, the current row kept on its order
    // when another user deleted one listed above it; an order no longer listed is said,
    // naming it, and the row now at its place is current.
    void altRKeepsTheRowOnItsOrder()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        j.load();
        const int row = j.column(NumberColumn).indexOf(QStringLiteral("R208"));
        QVERIFY(row > j.column(NumberColumn).indexOf(QStringLiteral("R205")));
        p.table->setFocus(Qt::OtherFocusReason);
        p.table->setCurrentCell(row, ObjectColumn);
        asOtherUser(QStringLiteral("DELETE FROM ZV_Orders_log WHERE order_key = 205\n"
                                   "DELETE FROM ZV_Orders WHERE order_key = 205"));
        {
            DialogAnswerer answerer;
            QTest::keyClick(p.table, Qt::Key_R, Qt::AltModifier);
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join('|')));
        }
        QVERIFY(!j.column(NumberColumn).contains(QStringLiteral("R205")));
        QCOMPARE(j.column(NumberColumn).value(p.table->currentRow()), QStringLiteral("R208"));
        QCOMPARE(p.table->currentColumn(), int(ObjectColumn));

        asOtherUser(QStringLiteral("DELETE FROM ZV_Orders_log WHERE order_key = 208"));
        DialogAnswerer answerer;
        QTest::sendKeyEvent(QTest::Click, p.table, Qt::Key(0x41A), QStringLiteral("к"), Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 QStringList{QStringLiteral("Строку «№R208, ул. Ленина д. 10» удалил или изменил другой пользователь.")});
        QCOMPARE(j.column(NumberColumn).value(p.table->currentRow()), QStringLiteral("R209"));
    }

    // A row without an order key opens nothing.
    void noKeyNoWindow()
    {
        Journal j;
        j.panel.TabDblClicked();
        QVERIFY(!statusWindow());
    }

    // "Печать": only the options, wrapping marked; the journal as a landscape report under
    // a name of its own in "Reports", handed on; an empty journal prints nothing.
    void print()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        j.load();
        ActsFiles::StandInOffice office;
        PrintDialogDriver driver(ActionExcelShow);
        QTest::mouseClick(p.pbPrint, Qt::LeftButton);
        QCOMPARE(driver.title, QStringLiteral("Печать журнала заявок"));
        QCOMPARE(driver.markedAtStart, int(OptionWrapText));
        QVERIFY(!driver.copiesShown);
        // Named for what it is and its months, as every print.
        const QStringList reports = QDir(folder.filePath(QStringLiteral("Reports")))
                                        .entryList({QStringLiteral("*.xml")}, QDir::Files);
        QCOMPARE(reports, QStringList{QStringLiteral("Journal_202603-202605.xml")});
        QVERIFY(p.table->wrapCells);
        const QDomDocument saved = ReportTest::readXml(folder.filePath(QStringLiteral("Reports/") + reports.first()));
        QVERIFY(!saved.elementsByTagName(QStringLiteral("Layout")).isEmpty());
        const QString text = saved.toString();
        QVERIFY(text.contains(QStringLiteral("Журнал заявок")));
        QVERIFY(text.contains(QStringLiteral("1 мес 14 д 03:05")));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(office.received()), 10000);

        j.setPeriods(QStringLiteral("2020"), QStringLiteral("1"), QStringLiteral("2020"), QStringLiteral("1"));
        j.load();
        PrintDialogDriver again(ActionExcelShow);
        QTest::mouseClick(p.pbPrint, Qt::LeftButton);
        QCOMPARE(QDir(folder.filePath(QStringLiteral("Reports"))).entryList({QStringLiteral("*.xml")}, QDir::Files),
                 reports);
    }

    // Esc clears the filters and the table and goes back to the accounting month.
    void clearing()
    {
        Journal j;
        PanelOrderLog &p = j.panel;
        j.spring();
        p.ContextAddress(QStringLiteral("1"));
        p.cmbStatus->select(QStringLiteral("30022"));
        j.load();
        QVERIFY(p.table->rowCount() > 0);
        QTest::keyClick(p.cmbStatus, Qt::Key_Escape);
        QCOMPARE(p.table->rowCount(), 0);
        QCOMPARE(p.cmbHouse->currentCode(), QString());
        QCOMPARE(p.cmbStatus->currentCode(), QString());
        QCOMPARE(p.cmbFlat->count(), 0);
        QCOMPARE(p.pnlEndPeriod->periodText(), QStringLiteral("202603"));
        QCOMPARE(p.focusWidget(), p.pnlStartPeriod->edYear);
    }
};

VELMORA_TEST_MAIN(TestOrderLog)
#include "tst_db_orderlog.moc"
