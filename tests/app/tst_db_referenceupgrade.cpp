// A database of an earlier release whose rows name records that are gone (of every kind the
// list of what names what knows: references of documents and books, rows whose owner is
// gone), and whose documents carry numbers with spaces around them: the upgrade names each
// such row in its notes, under the paragraph that explains its group, and keeps it as it is,
// stores the numbers without the spaces where no other document of the day has that number
// (naming those where one has, also one stored with a time of day), and a second upgrade
// changes nothing. The releases' demo databases come through whole.
#include "testdb.h"

#include "database.h"
#include "referenceupgrade.h"
#include "schemainstaller.h"
#include "schemaupgradesteps.h"
#include "storedlinks.h"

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

const QString spacedHeading = QStringLiteral(
    "Номера документов, оставленные с пробелами вокруг: у другого документа той же даты такой номер уже есть без "
    "пробелов.");
const QString shownHeading = QStringLiteral(
    "Записи, которые ссылаются на то, чего нет в базе: прежние версии программы не проверяли, осталась ли запись, на "
    "которую ссылаются. Обновление ничего в них не изменило. Откройте каждую там, где указано: такое поле помечено "
    "«нет в списке»; выберите в нём другое значение или удалите запись. Пока значение не выбрано, сохранение записи "
    "оставляет его как есть.");
const QString hiddenHeading = QStringLiteral(
    "Записи, которые ни одно окно программы не показывает: то, к чему они относятся или на что ссылаются, удалено "
    "прежними версиями программы. Обновление оставило их как есть; исправить или удалить их может администратор базы "
    "данных.");

// The note of a row that a window shows, naming what is not there.
QString shown(const QString &place, const QString &missing)
{
    return place + QStringLiteral(": нет в базе — ") + missing
        + QStringLiteral(". Запись оставлена как есть: выберите в ней другое значение.");
}

// The note of a row that no window shows: one that names what is not there, or one whose
// owner is not there; `row` is where it is in the database ("таблица …, column = value").
QString hidden(const QString &place, const QString &missing, bool owner, const QString &row)
{
    return place + (owner ? QStringLiteral(": нет в базе того, к чему относится запись, — ")
                          : QStringLiteral(": нет в базе — "))
        + missing
        + QStringLiteral(". Запись оставлена как есть: ни одно окно программы её не показывает, исправить или удалить "
                         "её может администратор базы данных (")
        + row + QStringLiteral(").");
}

// What the upgrade could change or lose: the number of rows of every table whose rows name
// records, and the numbers of the documents.
QStringList storedRows()
{
    QStringList all;
    QStringList tables;
    for (const StoredLink *link : StoredLinks::all()) {
        if (!tables.contains(QLatin1String(link->table), Qt::CaseInsensitive))
            tables << QLatin1String(link->table);
    }
    for (const QString &table : qAsConst(tables))
        all << TestDb::rows(QStringLiteral("SELECT '%1', COUNT(*) FROM %1").arg(table));
    all << TestDb::rows("SELECT sheet_key, sheet_number FROM zv_inspection_sheets ORDER BY 1")
        << TestDb::rows("SELECT plan_key, plan_number FROM zv_work_plans ORDER BY 1")
        << TestDb::rows("SELECT order_key, order_number, house_code, call_reason FROM ZV_Orders ORDER BY 1")
        << TestDb::rows("SELECT Smeta_key, Smeta_number, house_code FROM zv_Smeta ORDER BY 1");
    return all;
}

// The warnings the program wrote while a test ran (a statement built with more arguments
// than places, which the upgrade tool shows the administrator).
QStringList warnings;
QtMessageHandler formerHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
    formerHandler(type, context, message);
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
            "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, call_reason, plan_key) VALUES (2, '2019-04-10', '8 ', 1, 98, 55);\n"
            // A request, listed under the window's type «Заявки».
            "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, client, expenditure_code) VALUES (4, '2019-04-11', '9', 1, 'Петров И. И.', 79);\n"
            "INSERT INTO ZV_Order_Lines (line_key, order_key, plan, source_key) VALUES (1, 2, 0, 66);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key) VALUES (1, 1);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key) VALUES (1, 1, 77);\n"
            "INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (1, 88, '2019-04-01', 5);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (1, '1', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (2, '1 ', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (3, ' 2', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (4, '2 ', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) VALUES (1, 1, 1, 77);\n"
            "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key, defect_key) VALUES (2, 1, 5, 1);\n"
            "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) VALUES (1, ' 5', '2019-04-01', 1);\n"
            // The kinds of rows that name nothing that the saves and the deletions know of.
            "INSERT INTO zv_jobs (job_key, job_number, job_name_full, hierarchy_key, measure_key, koeff_2, koeff_profit) VALUES (2, '1.1', 'Окраска', 92, 91, 93, 94);\n"
            "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, profession_key) VALUES (1, 'Иванов Пётр', 1053, 82);\n"
            "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by) VALUES (1, 2, 95, 1, 96);\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (2, 'Засор', 0, 97);\n"
            "INSERT INTO zv_Services (service_code, service_name, service_id, parent_code) VALUES (1, 'Уборка', '100', 98);\n"
            "INSERT INTO zv_constructions (construction_key, construction_name, construction_type, construction_parent_key) VALUES (2, 'Стропила', 7301, 99);\n"
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (1, 'Текущий ремонт');\n"
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code) VALUES (1, 1, 1);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, koeff_norm) VALUES (2, 1, 1, 2, 81);\n"
            "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key) VALUES (1, 1, 1);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_defect_line_key, job_key) VALUES (3, 1, 1, 78);\n"
            // The second line of an estimate names a job that is gone.
            "INSERT INTO zv_Smeta (Smeta_key, Smeta_number, Smeta_date, house_code) VALUES (1, '3', '2019-04-02', 1);\n"
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key) VALUES (5, 1, 2);\n"
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key) VALUES (7, 1, 89);\n"
            // The area of a house that is gone.
            "INSERT INTO house_additions (addition_code, house_code) VALUES (1, 99);\n"
            "INSERT INTO house_firms (house_code, firm_code) VALUES (1, 83);\n"
            // Rows whose owner is gone: an order's line, a brigade's member, the link of a
            // plan's expense line to its order; and a status line of an unknown status.
            "INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (2, 84, 0);\n"
            "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1, 85, 1);\n"
            "INSERT INTO ZV_Plans_Orders (plan_const_line_key, order_key) VALUES (1, 87);\n"
            "INSERT INTO ZV_Orders_log (order_key, line_key, status_key) VALUES (1, 1, 86);\n"
            // The number of a document of the same day, stored with a time of day.
            "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code) VALUES (3, '2019-04-10 10:00:00', '7 ', 1);\n");
        const QString order7 = QStringLiteral("«Операции» → «Наряд-заказы», № 7 от 10.04.2019");
        const QString order8 = QStringLiteral("«Операции» → «Наряд-заказы», № 8 от 10.04.2019");
        const QString plan5 = QStringLiteral("«Операции» → «Планы работ», № 5 от 01.04.2019");
        const QString sheet1 = QStringLiteral("«Операции» → «Ведомости осмотров», № 1 от 09.04.2019, вкладка «Состав»");
        const QString job = QStringLiteral("«Справочники» → «Работы» → «Справочник работ», работа № 1.1 «Окраска»");
        const QStringList expected{
            spacedHeading + "\n«Операции» → «Ведомости осмотров»: номер «1 » от 09.04.2019 оставлен с пробелами — "
                            "номер 1 от этой даты уже есть у другого документа. Дайте одному из них другой номер.",
            "«Операции» → «Ведомости осмотров»: номер «2 » от 09.04.2019 оставлен с пробелами — номер 2 от этой даты "
            "уже есть у другого документа. Дайте одному из них другой номер.",
            // Stored with a time of day, of the same day as order 1's «7».
            "«Операции» → «Наряд-заказы»: номер «7 » от 10.04.2019 оставлен с пробелами — номер 7 от этой даты уже "
            "есть у другого документа. Дайте одному из них другой номер.",
            shownHeading + "\n" + shown(order7, "дом с кодом 99"),
            shown(order8, "причина вызова с кодом 98"),
            shown("«Операции» → «Наряд-заказы», тип «Заявки», № 9 от 11.04.2019", "статья затрат с кодом 79"),
            shown(order8, "план работ с кодом 55"),
            shown(order8 + ", вкладка «Состав»", "источник средств оплаты с кодом 66"),
            shown(order7 + ", статусы заявки", "статус с кодом 86"),
            shown(plan5 + ", вкладка «Состав» → «Затраты по дефектам», строка «Кровля - Рубероид - нет в списке» "
                          "(двойной щелчок по строке), работа с кодом 78",
                  "работа с кодом 78"),
            shown(plan5 + ", вкладка «Состав» → «Постоянные затраты», строка «Текущий ремонт» (двойной щелчок по "
                          "строке), работа № 1.1 «Окраска»",
                  "коэффициент с кодом 81"),
            shown(plan5 + ", вкладка «Состав», работы строк затрат, «Материалы; машины и механизмы; персонал»",
                  "ресурс с кодом 77"),
            shown("«Операции» → «Сметы», № 3 от 02.04.2019, вкладка «Состав», строка 2", "работа с кодом 89"),
            shown(sheet1, "элемент дома с кодом 5"),
            shown(sheet1, "дефект с кодом 77"),
            shown("«Справочники» → «Дома» → «Конструктивные элементы и инженерное оборудование», элемент «Стропила»",
                  "вышестоящий элемент с кодом 99"),
            shown("«Справочники» → «Дома» → «Материалы конструктивных элементов», материал «Шифер»",
                  "конструктивный элемент с кодом 9"),
            shown("«Справочники» → «Причины вызова», причина вызова «Засор»", "группа причин вызова с кодом 97"),
            shown("«Справочники» → «Типы услуг», услуга «Уборка»", "группа услуг с кодом 98"),
            shown(job, "единица измерения с кодом 91"),
            shown(job, "раздел с кодом 92"),
            shown(job, "коэффициент с кодом 93"),
            shown(job, "коэффициент с кодом 94"),
            shown(job + ", ресурсы", "ресурс с кодом 95"),
            shown(job + ", ресурсы", "единица измерения «на» с кодом 96"),
            shown("«Справочники» → «Работы» → «Персонал», сотрудник «Иванов Пётр»", "профессия с кодом 82"),
            shown("«Справочники» → «Работы» → «Oстатки материалов», остаток на 01.04.2019", "материал с кодом 88"),
            hiddenHeading + "\n"
                + hidden("Работа наряд-заказа (запись с кодом 2)", "наряд-заказ с кодом 84", true,
                         "таблица ZV_Order_Lines, line_key = 2"),
            hidden(plan5 + ", строка затрат и её наряд-заказ («Сформировать наряд-заказ»)", "наряд-заказ с кодом 87",
                   true, "таблица ZV_Plans_Orders, order_key = 87"),
            hidden("Площадь дома (запись с кодом 1)", "дом с кодом 99", true, "таблица house_additions, addition_code = 1"),
            hidden("Организации, управляющие домом «ул. Ленина д. 14»", "организация с кодом 83", false,
                   "таблица house_firms, firm_code = 83"),
            hidden("Сотрудник бригады (запись с кодом 1)", "бригада с кодом 85", true,
                   "таблица zv_Brigade_lines, line_key = 1")};
        QStringList notes;
        QString error;
        QVERIFY2(upgrade(&notes, &error), qPrintable(error));
        QCOMPARE(notes, expected);
        QCOMPARE(TestDb::rows("SELECT sheet_key, sheet_number FROM zv_inspection_sheets ORDER BY 1"),
                 (QStringList{"1|1", "2|1 ", "3|2", "4|2 "}));
        QCOMPARE(TestDb::rows("SELECT order_key, order_number, house_code, call_reason FROM ZV_Orders ORDER BY 1"),
                 (QStringList{"1|7|99|1", "2|8|1|98", "3|7 |1|", "4|9|1|"}));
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

    // Rows below a gone order, plan, sheet or estimate (and a house passport row of a gone
    // house): every row that the administrator's statements would leave without its owner,
    // at any depth, is named with its table and key, and every row a window shows that
    // names one of them is named where it is found. Run, with the rows the window's user
    // deletes, the statements leave no row that names what is gone.
    void rowsBelowGoneRows_data()
    {
        QTest::addColumn<bool>("previousRelease");
        QTest::newRow("previous release") << true;
        QTest::newRow("last release") << false;
    }

    void rowsBelowGoneRows()
    {
        QFETCH(bool, previousRelease);
        if (previousRelease) {
            TESTDB_OPEN_PREVIOUS_RELEASE(false);
        } else {
            TESTDB_OPEN_LAST_RELEASE(false);
        }
        TESTDB_EXEC(
            "INSERT INTO houses (house_code, house_name) VALUES (1, 'ул. Ленина д. 14');\n"
            "INSERT INTO zv_jobs (job_key, job_number, job_name_full) VALUES (2, '1.1', 'Окраска');\n"
            "INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code) VALUES (6, '2019-04-10', '6', 1);\n"
            // Order 5 is gone: its lines and the resources of two of them.
            "INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (1, 5, 0);\n"
            "INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (2, 5, 0);\n"
            "INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (3, 5, 0);\n"
            "INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (4, 5, 0);\n"
            "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key) VALUES (1, 1);\n"
            "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key) VALUES (2, 1);\n"
            "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key) VALUES (3, 3);\n"
            // Plan 1 is gone: its expense lines, their jobs, the jobs' resources and the
            // link of its constant line to order 6, which is there.
            "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key) VALUES (1, 1);\n"
            "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key) VALUES (1, 1);\n"
            "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key) VALUES (1, 1);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key) VALUES (1, 1, 1);\n"
            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_manage_line_key) VALUES (2, 1, 1);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key) VALUES (1, 1);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key) VALUES (2, 1);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key) VALUES (3, 2);\n"
            "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key) VALUES (4, 2);\n"
            "INSERT INTO ZV_Plans_Orders (plan_const_line_key, order_key) VALUES (1, 6);\n"
            // A line of gone sheet 4, named by a defect line of plan 2, which is there.
            "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key) VALUES (7, 4);\n"
            "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) VALUES (2, '2', '2019-04-01', 1);\n"
            "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key) VALUES (2, 2, 7);\n"
            // A line of gone estimate 3.
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key) VALUES (5, 3, 2);\n"
            // A passport row of gone house 99, named by a line of sheet 2.
            "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (8, 99);\n"
            "INSERT INTO zv_inspection_sheets (sheet_key, sheet_number, sheet_date, house_code) VALUES (2, '2', '2019-04-09', 1);\n"
            "INSERT INTO zv_inspection_sheet_lines (sheet_line_key, sheet_key, house_construction_key) VALUES (9, 2, 8);\n");
        SchemaUpgradeReport report;
        QString error;
        QVERIFY2(SchemaInstaller(TestDb::schemaDir(), programUpgradeSteps()).upgradeSchema(mainDatabase, &error, &report),
                 qPrintable(error));
        const QString notes = report.notes.join(QLatin1Char('\n'));
        // Where each row to be deleted is: the order's lines and their resources, the plan's
        // expense lines, their jobs, the jobs' resources and the link to the order, the
        // sheet's and the estimate's lines, the passport row.
        static const QRegularExpression rowPlace(QStringLiteral("\\(таблица (\\w+), (\\w+) = (\\d+)\\)"));
        QStringList places;
        for (auto match = rowPlace.globalMatch(notes); match.hasNext();)
            places << match.next().captured(0);
        QStringList expectedPlaces{"(таблица ZV_Order_Job_Lines, order_job_line_key = 1)",
                                        "(таблица ZV_Order_Job_Lines, order_job_line_key = 2)",
                                        "(таблица ZV_Order_Job_Lines, order_job_line_key = 3)",
                                        "(таблица ZV_Order_Lines, line_key = 1)",
                                        "(таблица ZV_Order_Lines, line_key = 2)",
                                        "(таблица ZV_Order_Lines, line_key = 3)",
                                        "(таблица ZV_Order_Lines, line_key = 4)",
                                        "(таблица ZV_Plans_Orders, plan_const_line_key = 1)",
                                        "(таблица zv_Smeta_Lines, smeta_line_key = 5)",
                                        "(таблица zv_house_constructions, house_construction_key = 8)",
                                        "(таблица zv_inspection_sheet_lines, sheet_line_key = 7)",
                                        "(таблица zv_work_plan_const_exps, plan_const_line_key = 1)",
                                        "(таблица zv_work_plan_defect_exps, plan_defect_line_key = 1)",
                                        "(таблица zv_work_plan_manage_exps, plan_manage_line_key = 1)",
                                        "(таблица ZV_Work_Plans_Job_Lines, Work_Plans_job_line_key = 1)",
                                        "(таблица ZV_Work_Plans_Job_Lines, Work_Plans_job_line_key = 2)",
                                        "(таблица ZV_Work_Plans_Job_Lines, Work_Plans_job_line_key = 3)",
                                        "(таблица ZV_Work_Plans_Job_Lines, Work_Plans_job_line_key = 4)",
                                        "(таблица ZV_Work_Plans_Lines, line_key = 1)",
                                        "(таблица ZV_Work_Plans_Lines, line_key = 2)"};
        places.sort();
        expectedPlaces.sort();
        QCOMPARE(places, expectedPlaces);
        // A resource of a line of the gone order, the passport row, and the rows that windows
        // show naming a row to be deleted: the user chooses another value there or deletes it.
        const QStringList expected{
            "Ресурс работы наряд-заказа (запись с кодом 3): относится к записи, которую эти замечания велят удалить, — "
            "работа наряд-заказа с кодом 3. Запись оставлена как есть: ни одно окно программы её не показывает, удалить "
            "её может администратор базы данных (таблица ZV_Order_Job_Lines, order_job_line_key = 3).",
            "Строка конструктивного паспорта дома (запись с кодом 8): нет в базе — дом с кодом 99. Запись оставлена как "
            "есть: ни одно окно программы её не показывает, исправить или удалить её может администратор базы данных "
            "(таблица zv_house_constructions, house_construction_key = 8).",
            "«Операции» → «Ведомости осмотров», № 2 от 09.04.2019, вкладка «Состав»: ссылается на запись, которую эти "
            "замечания велят удалить, — элемент дома с кодом 8. Запись оставлена как есть: выберите в ней другое "
            "значение или удалите её.",
            "«Операции» → «Планы работ», № 2 от 01.04.2019, затраты по дефектам: ссылается на запись, которую эти "
            "замечания велят удалить, — строка ведомости осмотра с кодом 7. Запись оставлена как есть: выберите в ней "
            "другое значение или удалите её."};
        for (const QString &note : expected)
            QVERIFY2(report.notes.contains(note) || notes.contains(QLatin1Char('\n') + note), qPrintable(notes));
        // The administrator's statements, and the user's deletions of the rows a window shows.
        for (const QString &place : qAsConst(places)) {
            const QRegularExpressionMatch row = rowPlace.match(place);
            TESTDB_EXEC(QStringLiteral("DELETE FROM %1 WHERE %2 = %3;\n")
                            .arg(row.captured(1), row.captured(2), row.captured(3)));
        }
        TESTDB_EXEC("DELETE FROM zv_inspection_sheet_lines WHERE sheet_line_key = 9;\n"
                    "DELETE FROM zv_work_plan_defect_exps WHERE plan_defect_line_key = 2;\n");
        // Nothing is left that names what is gone, nor anything to name again.
        QStringList again;
        QVERIFY2(upgradeReferencesAndNumbers(mainDatabase, &again, &error), qPrintable(error));
        QCOMPARE(again, QStringList());
        QCOMPARE(TestDb::rows("SELECT COUNT(*) FROM ZV_Orders"), QStringList{"1"});
        QCOMPARE(TestDb::rows("SELECT COUNT(*) FROM ZV_Order_Lines"), QStringList{"0"});
        QCOMPARE(TestDb::rows("SELECT sheet_line_key FROM zv_inspection_sheet_lines"), QStringList());
    }

    // The demo databases of the earlier releases: every row kept as it was, apart from the
    // spaces around numbers (none there), nothing named that is there, and no statement of
    // the upgrade built with an argument missing (the plans' figures name their expense
    // lines, a defect line among them).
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
        warnings.clear();
        formerHandler = qInstallMessageHandler(collectWarnings);
        const bool upgraded = upgrade(&notes, &error);
        qInstallMessageHandler(formerHandler);
        QVERIFY2(upgraded, qPrintable(error));
        QCOMPARE(notes, QStringList());
        QCOMPARE(storedRows(), before);
        QCOMPARE(warnings.filter(QStringLiteral("QString::arg")), QStringList());
    }
};

VELMORA_TEST_MAIN(TestReferenceUpgrade)
#include "tst_db_referenceupgrade.moc"
