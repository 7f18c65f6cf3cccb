// Every work order and every plan of the demo database printed as the program prints
// them: filled, saved and drawn into a PDF by the program's own renderer (the road of the
// preview and the printer too). As the figures stand on the page, each job line of a
// work order and its total row add up across ("Сумма по объему" + "Стоимость материалов"
// = "Всего"), every column of every table adds up down to its total row, and the
// materials total of the jobs equals the total of the materials list (printed_sums.py
// reads the saved report and finds each figure in the PDF with pdftotext).
#include "demoprintroad.h"

#include "printformtesting.h"
#include "printreport.h"

#include <QJsonArray>

using namespace DemoPrintRoad;

namespace {

const QStringList workOrderRules = {
    QStringLiteral("across:Сумма по объему, руб.+Стоимость материалов, руб.=Всего, руб."),
    QStringLiteral("twice:Стоимость материалов, руб.=Сумма, руб.")};

} // namespace

class TestPrintedSums : public QObject
{
    Q_OBJECT

private:
    PrintFormFolder program;

    // What does not add up in the printed document (each fault a text); `checked` counts
    // the sums looked at, `twice` the figures compared with their second statement.
    QStringList faultsOf(const QString &file, const QString &sheets, const QStringList &rules, int *checked,
                         int *twice)
    {
        PrintReport printing;
        printing.printFile(file, false, 1, QString(), 0, 0, true, true);
        if (!printing.lastRunDrew())
            return {QStringLiteral("%1: nothing drawn").arg(file)};
        QProcess python;
        python.start(ReportTest::pythonPath(), QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/tests/journal/printed_sums.py"),
                                                           file, PrintReport::pdfFileName(file), sheets}
                                                   + rules);
        if (!python.waitForFinished(120000) || python.exitCode() != 0)
            return {QString::fromUtf8(python.readAllStandardError())};
        const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        *checked += result.value(QStringLiteral("checked")).toInt();
        *twice += result.value(QStringLiteral("twice")).toInt();
        QStringList faults;
        for (const QJsonValue &fault : result.value(QStringLiteral("faults")).toArray())
            faults << QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), fault.toString());
        return faults;
    }

private slots:
    void initTestCase() { QVERIFY(program.attach()); }
    void cleanupTestCase() { program.detach(); }

    void init()
    {
        TESTDB_OPEN_DEMO();
        program.reset();
        QVERIFY(program.writeDeliveredTemplates());
    }

    void cleanup() { TestDb::closeMain(); }

    void documentsAddUp_data()
    {
        QTest::addColumn<QString>("keys");  // the documents of the demo
        QTest::addColumn<int>("fewestSums");
        QTest::addColumn<int>("fewestTwice");  // the orders with materials
        QTest::newRow("work orders") << "SELECT DISTINCT order_key FROM ZV_Order_Lines ORDER BY 1" << 90 << 2;
        // A kind of expense without jobs prints no job sheet (and no total of nothing).
        QTest::newRow("plan job sheets") << "SELECT plan_key FROM zv_work_plans ORDER BY 1" << 9 << 0;
    }

    void documentsAddUp()
    {
        QFETCH(QString, keys);
        QFETCH(int, fewestSums);
        QFETCH(int, fewestTwice);
        SKIP_WITHOUT_PROGRAM("pdftotext", "poppler-utils");
        const bool orders = keys.contains(QStringLiteral("ZV_Order_Lines"));
        QStringList faults;
        int checked = 0;
        int twice = 0;
        int documents = 0;
        QSqlQuery query(mainDatabase);
        QVERIFY(query.exec(keys));
        while (query.next()) {
            const QString key = variantText(query.value(0));
            DialogAnswerer answerer;
            const QString file = orders ? printWorkOrder(key, true) : printWorkPlan(key, true);
            QCOMPARE(answerer.titles, QStringList());
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(key));
            faults << (orders ? faultsOf(file, QStringLiteral(".*"), workOrderRules, &checked, &twice)
                              : faultsOf(file, QStringLiteral("^Job_"), {}, &checked, &twice));
            ++documents;
        }
        QVERIFY(documents >= 2);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(checked >= fewestSums, qPrintable(QString::number(checked)));
        QVERIFY2(twice >= fewestTwice, qPrintable(QString::number(twice)));
    }
};

VELMORA_TEST_MAIN(TestPrintedSums)
#include "tst_db_printedsums.moc"
