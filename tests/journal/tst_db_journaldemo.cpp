// The demo database as a new user meets it: the order journal of its last month, the acts
// summary and the act of its last two months, with the demo's street order, items and
// signatories.
#include "journalfixtures.h"
#include "actsfiles.h"

#include "actsreport.h"
#include "desktopwidth.h"
#include "panelactssummarity.h"
#include "panelorderlog.h"
#include "panelperiodedit.h"
#include "russianwords.h"

#include <QCheckBox>

using namespace JournalFixture;

class TestJournalDemo : public QObject
{
    Q_OBJECT

private:
    ActsFiles::ProgramFolder folder;

private slots:
    void initTestCase()
    {
        TESTDB_OPEN_DEMO();
        QVERIFY(folder.start());
        setAccountingPeriod(QStringLiteral("2026"), QStringLiteral("12"));
    }

    // "Ok" on the opened journal lists the requests of December 2026 with their status.
    void journalOfDecember()
    {
        PanelOrderLog panel(nullptr);
        panel.resize(1400, 700);
        panel.show();
        DialogAnswerer answerer;
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList());
        const QStringList received = tableColumn(panel.table, 3);
        QVERIFY(!received.isEmpty());
        for (const QString &moment : received)
            QVERIFY2(moment.mid(3, 7) == QLatin1String("12.2026"), qPrintable(moment));
        const int row = tableColumn(panel.table, 1).indexOf(QStringLiteral("20"));
        QVERIFY(row >= 0);
        QVERIFY(!tableColumn(panel.table, 6).at(row).isEmpty());
        QVERIFY(!tableColumn(panel.table, 7).at(row).isEmpty());
        QCOMPARE(tableColumn(panel.table->totalTable, 6), QStringList{"ИТОГО"});
        QVERIFY(panel.pbPrint->isEnabled());
    }

    // "Ok" on the opened summary lists the fact lines of December 2026 house by house.
    void actsOfDecember()
    {
        PanelActsSummarity panel(nullptr);
        panel.show();
        DialogAnswerer answerer;
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        QCOMPARE(answerer.titles, QStringList());
        const QStringList houses = tableColumn(panel.table, 4).filter(QStringLiteral("Итого по дому"));
        QCOMPARE(houses, (QStringList{"Итого по дому ул. Ленина д. 12", "Итого по дому ул. Ленина д. 14",
                                      "Итого по дому ул. Советская д. 3 корп. 1", "Итого по дому ул. Садовая д. 8а"}));
        QCOMPARE(tableColumn(panel.table->totalTable, 4), QStringList{"ИТОГО"});
        // The fact lines of December of every subsystem's demo orders.
        const QString total = columnTexts(QStringLiteral(
            "SELECT sum(L.sum_full) FROM ZV_Order_Lines L JOIN ZV_Orders O ON O.order_key = L.order_key "
            "WHERE L.plan = 1 AND substr(cast(O.order_date AS text), 1, 7) = '2026-12'")).value(0);
        QVERIFY(sameAmount(tableColumn(panel.table->totalTable, 10).value(0), total));
        QVERIFY(panel.pbPrint->isEnabled());
        QVERIFY(panel.pbGoToExcel->isEnabled());
    }

    // The act of November and December of current repair, with the demo's signatories.
    void actOfTwoMonths()
    {
        DialogAnswerer answerer;
        const QString file = printActsReport(QStringLiteral("202611"), QStringLiteral("202612"), QString(), QString(),
                                             QStringLiteral("2"), QString(), true, false, false, true);
        QCOMPARE(answerer.titles, QStringList());
        QVERIFY(file.endsWith(QStringLiteral("/Acts_rem_202611-202612.xml")));
        const QString text = ReportTest::readXml(file).toString();
        QVERIFY(text.contains(QStringLiteral("АКТ ВЫПОЛНЕННЫХ РАБОТ (текущий ремонт)")));
        QVERIFY(text.contains(QStringLiteral("Генеральный директор ООО «УК Жилищный стандарт»")));
        QVERIFY(text.contains(QStringLiteral("Сидоров Павел Николаевич")));
        QVERIFY(text.contains(QStringLiteral("Начальник технического отдела ООО «УК Жилищный стандарт»")));
        QVERIFY(text.contains(QStringLiteral("Итого по дому: пр. Мира д. 27")));
    }
};

QTEST_MAIN(TestJournalDemo)
#include "tst_db_journaldemo.moc"
