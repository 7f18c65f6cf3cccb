// A database of an earlier release whose rows name records that are gone, and whose
// documents carry numbers with spaces around them: the upgrade names each such row in its
// notes and keeps it as it is, stores the numbers without the spaces where no other
// document of the date has that number (naming those where one has), and a second
// upgrade changes nothing. The releases' demo databases come through whole.
#include "testdb.h"

#include "database.h"
#include "schemainstaller.h"
#include "schemaupgradesteps.h"

#include <QtTest>

namespace {

// The notes of the references and numbers of the program's upgrade of the test database.
bool upgrade(QStringList *notes, QString *error)
{
    SchemaUpgradeReport report;
    const bool upgraded =
        SchemaInstaller(TestDb::schemaDir(), programUpgradeSteps()).upgradeSchema(mainDatabase, error, &report);
    for (const QString &note : qAsConst(report.notes)) {
        if (note.contains(QStringLiteral("нет в базе")) || note.contains(QStringLiteral("оставлен с пробелами")))
            *notes << note;
    }
    return upgraded;
}

// What the upgrade could change or lose: the number of rows of every table whose rows name
// records, and the numbers of the documents.
QStringList storedRows()
{
    QStringList all;
    for (const char *table : {"ZV_Orders", "ZV_Order_Lines", "ZV_Order_Job_Lines", "zv_inspection_sheets",
                              "zv_inspection_sheet_lines", "zv_work_plans", "zv_work_plan_const_exps",
                              "zv_work_plan_manage_exps", "zv_Smeta", "zv_Smeta_Lines", "zv_job_lines",
                              "zv_Brigade_lines", "zv_house_constructions", "zv_materials", "zv_element_prices"})
        all << TestDb::rows(QStringLiteral("SELECT '%1', COUNT(*) FROM %1").arg(QLatin1String(table)));
    all << TestDb::rows("SELECT sheet_key, sheet_number FROM zv_inspection_sheets ORDER BY 1")
        << TestDb::rows("SELECT plan_key, plan_number FROM zv_work_plans ORDER BY 1")
        << TestDb::rows("SELECT order_key, order_number, house_code, call_reason FROM ZV_Orders ORDER BY 1")
        << TestDb::rows("SELECT Smeta_key, Smeta_number, house_code FROM zv_Smeta ORDER BY 1");
    return all;
}

} // namespace

class TestReferenceUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TestDb::closeMain(); }

    void rowsNamingNothingAndSpacedNumbers()
    {
        TESTDB_OPEN_PREVIOUS_RELEASE(false);
        TESTDB_EXEC(
            "INSERT INTO houses (house_code, house_name) VALUES (1, 'ул. Ленина д. 14');\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) VALUES (1, 'Протечка', 0);\n"
            "INSERT INTO zv_defects (defect_key, defect_name) VALUES (1, 'Трещины');\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type) VALUES (1, 'Кровля', 7301);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (1, 'Рубероид', 1);\n"
            "INSERT INTO zv_materials (material_key, material_name, construction_key) VALUES (2, 'Шифер', 9);\n"
            "INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, material_key) VALUES (1, 1, 1, 1);\n"
            "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, call_reason) VALUES (1, '2019-04-10', '7', 99, 1);\n"
            "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, call_reason) VALUES (2, '2019-04-10', '8 ', 1, 98);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (1, '1', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (2, '1 ', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (3, ' 2', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (4, '2 ', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) VALUES (1, 1, 1, 77);\n"
            "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) VALUES (2, 1, 5, 1);\n"
            "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) VALUES (1, ' 5', '2019-04-01', 1);\n");
        const QStringList expected{
            "«Операции» → «Ведомости осмотров»: номер «1 » от 09.04.2019 оставлен с пробелами — номер 1 от этой даты "
            "уже есть у другого документа. Дайте одному из них другой номер.",
            "«Операции» → «Ведомости осмотров»: номер «2 » от 09.04.2019 оставлен с пробелами — номер 2 от этой даты "
            "уже есть у другого документа. Дайте одному из них другой номер.",
            "«Операции» → «Наряд-заказы», № 7 от 10.04.2019: нет в базе — дом с кодом 99. Запись оставлена как есть: "
            "выберите в ней другое значение.",
            "«Операции» → «Наряд-заказы», № 8 от 10.04.2019: нет в базе — причина вызова с кодом 98. Запись оставлена "
            "как есть: выберите в ней другое значение.",
            "«Операции» → «Ведомости осмотров», № 1 от 09.04.2019, вкладка «Состав»: нет в базе — дефект с кодом 77. "
            "Запись оставлена как есть: выберите в ней другое значение.",
            "«Операции» → «Ведомости осмотров», № 1 от 09.04.2019, вкладка «Состав»: нет в базе — элемент дома с кодом "
            "5. Запись оставлена как есть: выберите в ней другое значение.",
            "«Справочники» → «Дома» → «Материалы конструктивных элементов», материал «Шифер»: нет в базе — "
            "конструктивный элемент с кодом 9. Запись оставлена как есть: выберите в ней другое значение."};
        QStringList notes;
        QString error;
        QVERIFY2(upgrade(&notes, &error), qPrintable(error));
        QCOMPARE(notes, expected);
        QCOMPARE(TestDb::rows("SELECT sheet_key, sheet_number FROM zv_inspection_sheets ORDER BY 1"),
                 (QStringList{"1|1", "2|1 ", "3|2", "4|2 "}));
        QCOMPARE(TestDb::rows("SELECT order_key, order_number, house_code, call_reason FROM ZV_Orders ORDER BY 1"),
                 (QStringList{"1|7|99|1", "2|8|1|98"}));
        QCOMPARE(TestDb::rows("SELECT plan_number FROM zv_work_plans"), QStringList{"5"});
        QCOMPARE(TestDb::rows("SELECT sheet_line_key, house_construction_key, defect_key FROM zv_inspection_sheet_lines "
                              "ORDER BY 1"),
                 (QStringList{"1|1|77", "2|5|1"}));
        // A second upgrade finds the database up to date: no note, no change.
        const QStringList upgraded = storedRows();
        notes.clear();
        QVERIFY2(upgrade(&notes, &error), qPrintable(error));
        QCOMPARE(notes, QStringList());
        QCOMPARE(storedRows(), upgraded);
    }

    // The demo databases of the earlier releases: every row kept as it was, apart from the
    // spaces around numbers (none there), and nothing named that is there.
    void demoDatabasesComeThroughWhole_data()
    {
        QTest::addColumn<bool>("previousRelease");
        QTest::newRow("previous release") << true;
        QTest::newRow("last release") << false;
    }

    void demoDatabasesComeThroughWhole()
    {
        QFETCH(bool, previousRelease);
        if (previousRelease) {
            TESTDB_OPEN_PREVIOUS_RELEASE(true);
        } else {
            TESTDB_OPEN_LAST_RELEASE(true);
        }
        const QStringList before = storedRows();
        QStringList notes;
        QString error;
        QVERIFY2(upgrade(&notes, &error), qPrintable(error));
        QCOMPARE(notes, QStringList());
        QCOMPARE(storedRows(), before);
    }
};

VELMORA_TEST_MAIN(TestReferenceUpgrade)
#include "tst_db_referenceupgrade.moc"
