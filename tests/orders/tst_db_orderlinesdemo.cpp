// The demo jobs of the demo orders agree with the panel's arithmetic: opened, recalculated
// from their volumes and prices and saved again, they stay as they are, their materials'
// sums and recommended values are what the job lines compute, and the orders' sums are
// those of their jobs.
#include "orderlinesharness.h"
#include "shownnumbers.h"

#include <QSignalSpy>

using namespace OrderLinesTest;

namespace {

QString zeroIfEmpty(const QString &number)
{
    return number.isEmpty() ? QStringLiteral("0") : number;
}

// What in the stored rows of an order does not add up: a job whose material rows (under
// its fact row) do not add up to the materials cost of its plan row (planned sums) or of
// its fact row (actual sums), or a row whose sum is not its sum for the volume plus that
// cost.
QStringList costFaults(const QString &order)
{
    QStringList faults;
    const QStringList jobRows =
        rows(QStringLiteral("SELECT OL.job_key, OL.plan, OL.cost_materials, OL.sum_by_volume, OL.sum_full, F.line_key "
                            "FROM ZV_Order_Lines OL JOIN ZV_Order_Lines F ON F.order_key = OL.order_key AND "
                            "F.job_key = OL.job_key AND F.plan = 1 WHERE OL.order_key = %1 ORDER BY 1, 2")
                 .arg(order));
    for (const QString &jobRow : jobRows) {
        const QStringList cells = jobRow.split('|');
        QString lines;
        for (const QString &sum : rows(QStringLiteral("SELECT %1 FROM ZV_Order_Job_Lines WHERE line_key = %2")
                                           .arg(cells.at(1) == "0" ? "sum_plan" : "sum_fact", cells.at(5))))
            lines = addNumbers(lines, sum);
        if (!compareNumbers(zeroIfEmpty(lines), "=", zeroIfEmpty(cells.at(2))))
            faults << QStringLiteral("job %1, row %2: its lines add up to %3, its materials cost is %4")
                          .arg(cells.at(0), cells.at(1), lines, cells.at(2));
        const QString sum = roundNumber(addNumbers(zeroIfEmpty(cells.at(3)), zeroIfEmpty(cells.at(2))), 2);
        if (!compareNumbers(sum, "=", zeroIfEmpty(cells.at(4))))
            faults << QStringLiteral("job %1, row %2: sum %3 for a sum for the volume %4 and materials %5")
                          .arg(cells.at(0), cells.at(1), cells.at(4), cells.at(3), cells.at(2));
    }
    return faults;
}

// The order's sums as its rows give them.
QString jobsSums(const QString &order)
{
    return value(QStringLiteral("SELECT sum(case when plan = 0 then sum_full else 0 end), sum(case when plan = 1 then "
                                "sum_full else 0 end) FROM ZV_Order_Lines WHERE order_key = %1")
                     .arg(order));
}

const char *const materialsSql = "SELECT order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, "
                                 "measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation FROM "
                                 "ZV_Order_Job_Lines ORDER BY 1";

} // namespace

class TestOrderLinesDemo : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_DEMO(); }

    void orderSumsAreTheJobs()
    {
        for (const QString &order : {QStringLiteral("5"), QStringLiteral("7")}) {
            QCOMPARE(orderSums(order), jobsSums(order));
            QCOMPARE(costFaults(order), QStringList());
        }
    }

    // Order 5: the new job "Окраска стен" picked, a line typed for it (the paint: 0,0075 and
    // 0,008 at 191 250; a machine; a painter's hours), then another job chosen before Ok:
    // "Смена обделок…" opened from the order's list, or "Окраска потолков" picked. The
    // user is asked; dropping the line shows the other job without it, keeping it stays
    // with the walls. Ok then stores no line under a job it was not typed for, and every
    // job's material rows add up to its materials cost, the order's sums to its jobs'.
    void typedLineStaysWithItsJob_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("consumptionPlan");
        QTest::addColumn<QString>("consumptionFact");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("wallsCost");  // the walls' materials cost, plan and fact
        QTest::newRow("paint, then the order's job: dropped")
            << "list" << "Материал" << "3" << "0.0075" << "0.008" << "191250" << false << QString();
        QTest::newRow("paint, then the order's job: kept")
            << "list" << "Материал" << "3" << "0.0075" << "0.008" << "191250" << true << "1434.375|1530";
        QTest::newRow("paint, then the ceilings: dropped")
            << "picker" << "Материал" << "3" << "0.0075" << "0.008" << "191250" << false << QString();
        QTest::newRow("paint, then the ceilings: kept")
            << "picker" << "Материал" << "3" << "0.0075" << "0.008" << "191250" << true << "1434.375|1530";
        QTest::newRow("a crane, then the ceilings: dropped")
            << "picker" << "Механизм" << "7" << "0.5" << "0.75" << "2500" << false << QString();
        QTest::newRow("a painter's hours, then the order's job: dropped")
            << "list" << "Персонал" << "13" << "1.5" << "2" << "500" << false << QString();
    }

    void typedLineStaysWithItsJob()
    {
        QFETCH(QString, road);
        QFETCH(QString, kind);
        QFETCH(QString, element);
        QFETCH(QString, consumptionPlan);
        QFETCH(QString, consumptionFact);
        QFETCH(QString, price);
        QFETCH(bool, kept);
        QFETCH(QString, wallsCost);
        const QStringList jobRowsBefore = orderLines("5");
        const QStringList materialsBefore = rows(materialsSql);
        LinesPanel panel(QStringLiteral("5"), QStringLiteral("04.12.2026"));
        QVERIFY(panel.pickJob({QStringLiteral("Ремонтно-строительные работы"), QStringLiteral("Малярные работы"),
                               QStringLiteral("Окраска масляными составами"), QStringLiteral("Окраска стен")}));
        QVERIFY(panel.pick("cmbElementType", kind));
        QVERIFY(panel.pickCode("cmbElementKey", element));
        panel.typeNumber("edConsumptionPlan", consumptionPlan);
        panel.typeNumber("edConsumptionFact", consumptionFact);
        panel.typeNumber("edElementPricePlan", price);
        panel.typeNumber("edElementPriceFact", price);

        DialogAnswerer answerer;
        if (kept)
            answerer.queue(QMessageBox::No);
        if (road == QLatin1String("list"))
            panel.openJob("9");
        else
            panel.pick("cmbName3", QStringLiteral("Окраска потолков"));
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList{"Несохранённая строка"});
        QVERIFY2(answerer.texts.first().contains(
                     "введённая для работы «Окраска масляными составами ранее окрашенных поверхностей стен», не "
                     "сохранена и в другую работу не переносится"),
                 qPrintable(answerer.texts.first()));
        const QString otherJob = road == QLatin1String("list") ? QStringLiteral("9") : QStringLiteral("11");
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), kept ? QStringLiteral("10") : otherJob);
        QCOMPARE(panel.currentKey(), !kept && road == QLatin1String("list") ? otherJob : QString());
        QCOMPARE(panel.jobLines->AllFieldsInLineIsEmpty(), !kept);
        QCOMPARE(panel.jobLines->JobKey, panel.lines->jobHierarchy->currentKey());

        DialogAnswerer saving;
        panel.save();
        QCOMPARE(saving.titles, QStringList());
        QCOMPARE(costFaults("5"), QStringList());
        QCOMPARE(orderSums("5"), jobsSums("5"));
        const QStringList materials = rows(materialsSql);
        if (kept) {
            // The line is stored under the walls' fact row, and their rows carry its sums.
            const QString wallsFact =
                value("SELECT line_key FROM ZV_Order_Lines WHERE order_key = 5 AND job_key = 10 AND plan = 1");
            QCOMPARE(materials.mid(0, materialsBefore.size()), materialsBefore);
            QCOMPARE(materials.size(), materialsBefore.size() + 1);
            QCOMPARE(materials.last().section('|', 1, 2), wallsFact + "|" + element);
            QCOMPARE(rows("SELECT cost_materials FROM ZV_Order_Lines WHERE order_key = 5 AND job_key = 10 ORDER BY "
                          "plan")
                         .join('|'),
                     wallsCost);
            // The walls are shown again as stored, with their line listed.
            QCOMPARE(panel.currentKey(), QStringLiteral("10"));
            QCOMPARE(panel.jobLineRows().size(), 1);
            QCOMPARE(formatDecimals(panel.shown("edCostMaterialsFact"), 0, 4, false), wallsCost.section('|', 1));
        } else {
            QCOMPARE(materials, materialsBefore);
            QCOMPARE(orderLines("5").mid(0, jobRowsBefore.size()), jobRowsBefore);
            if (road == QLatin1String("picker"))
                QCOMPARE(rows("SELECT cost_materials FROM ZV_Order_Lines WHERE order_key = 5 AND job_key = 11"),
                         (QStringList{QString(), QString()}));
            else
                QCOMPARE(orderLines("5"), jobRowsBefore);
        }
    }

    // Order 5: "Смена обделок…" (job 9, 25 026,40 plan and fact, two material lines)
    // opened from the list, then another job chosen in its place, and "Удалить" (the
    // context menu or Alt+D) answered Yes. The list no longer points at job 9 once another
    // job is shown; the question names the job the form shows, with "Нет" preselected; a
    // stored job shown goes with its rows and materials, one not stored is only cleared
    // from the form, and job 9 stays as it was.
    void deletionRemovesTheJobShown_data()
    {
        QTest::addColumn<QString>("road");      // how the other job is chosen
        QTest::addColumn<QString>("job");       // the job shown then
        QTest::addColumn<bool>("byKey");        // Alt+D, else the context menu
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("deletedLines");  // its line_keys in ZV_Order_Lines
        QTest::newRow("walls picked, menu: not stored, cleared")
            << "picker" << "10" << false
            << "Работа «Окраска масляными составами ранее окрашенных поверхностей стен» в наряд-заказе не "
               "сохранена, удалять нечего. Очистить форму?"
            << QStringList();
        QTest::newRow("walls picked, Alt+D: not stored, cleared")
            << "picker" << "10" << true
            << "Работа «Окраска масляными составами ранее окрашенных поверхностей стен» в наряд-заказе не "
               "сохранена, удалять нечего. Очистить форму?"
            << QStringList();
        QTest::newRow("ceilings found by \"Поиск\": not stored, cleared")
            << "search" << "11" << false
            << "Работа «Окраска масляными составами ранее окрашенных поверхностей потолков» в наряд-заказе не "
               "сохранена, удалять нечего. Очистить форму?"
            << QStringList();
        QTest::newRow("the order's roof covering picked: that job deleted")
            << "picker" << "7" << true
            << "Удалить работу «Разборка покрытий кровель из рулонных материалов» из наряд-заказа?"
            << QStringList{"1", "2"};
        QTest::newRow("job 9 itself: deleted")
            << "list" << "9" << false
            << "Удалить работу «Смена обделок из листовой стали (брандмауэров и парапетов) без покрытия» из "
               "наряд-заказа?"
            << QStringList{"3", "4"};
    }

    void deletionRemovesTheJobShown()
    {
        QFETCH(QString, road);
        QFETCH(QString, job);
        QFETCH(bool, byKey);
        QFETCH(QString, question);
        QFETCH(QStringList, deletedLines);
        const QString jobRowsSql = QStringLiteral("SELECT plan, line_key, job_key, volume, sum_full FROM ZV_Order_Lines "
                                                  "WHERE order_key = 5 AND line_key NOT IN (%1) ORDER BY line_key");
        const QString kept = deletedLines.isEmpty() ? QStringLiteral("0") : deletedLines.join(',');
        const QStringList rowsKept = rows(jobRowsSql.arg(kept));
        // The materials hang on the fact rows: those of a deleted job go with it.
        const QString materialsKeptSql =
            QStringLiteral("SELECT order_job_line_key, line_key, sum_plan, sum_fact FROM ZV_Order_Job_Lines WHERE "
                           "line_key NOT IN (%1) ORDER BY 1")
                .arg(kept);
        const QStringList materialsKept = rows(materialsKeptSql);
        QCOMPARE(rows("SELECT order_job_line_key FROM ZV_Order_Job_Lines WHERE line_key = 4"),
                 (QStringList{"2", "3"}));

        LinesPanel panel(QStringLiteral("5"), QStringLiteral("04.12.2026"));
        QVERIFY(panel.openJob("9"));
        if (road == QLatin1String("picker")) {
            const QStringList path = job == QLatin1String("10")
                                         ? QStringList{"Ремонтно-строительные работы", "Малярные работы",
                                                       "Окраска масляными составами", "Окраска стен"}
                                         : QStringList{"Ремонтно-строительные работы", "Крыши, кровли",
                                                       "Разборка покрытий кровель", "Разборка рулонных кровель"};
            QVERIFY(panel.pickJob(path));
        } else if (road == QLatin1String("search")) {
            QVERIFY(panel.searchJob(QStringLiteral("потолков"), job));
        }
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), job);
        const QString listed = panel.currentKey();
        const int selected = panel.lines->tblReference->selectionModel()->selectedRows().size();

        DefaultButtons defaults;
        DialogAnswerer answerer({QMessageBox::Yes});
        if (byKey)
            panel.press(Qt::Key_D, Qt::AltModifier);
        else
            panel.lines->actDelete->trigger();
        QApplication::processEvents();
        QCOMPARE(rows(jobRowsSql.arg(kept)), rowsKept);
        QCOMPARE(rows(materialsKeptSql), materialsKept);
        QCOMPARE(answerer.titles, QStringList{"Удаление работы из наряд-заказа"});
        QCOMPARE(answerer.texts, QStringList{question});
        QCOMPARE(defaults.shown, QList<QMessageBox::StandardButton>{QMessageBox::No});
        QCOMPARE(rows(QStringLiteral("SELECT line_key FROM ZV_Order_Lines WHERE line_key IN (%1)").arg(kept)),
                 QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT order_job_line_key FROM ZV_Order_Job_Lines WHERE line_key IN (%1)")
                          .arg(kept)),
                 QStringList());
        QCOMPARE(orderSums("5"), jobsSums("5"));
        QCOMPARE(costFaults("5"), QStringList());
        // The list's current row was the job shown, or none for a job the order does not hold.
        const bool stored = !deletedLines.isEmpty();
        QCOMPARE(listed, stored ? job : QString());
        QCOMPARE(selected, stored ? 1 : 0);
        // The form is cleared either way.
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QString());
        QCOMPARE(panel.shown("edVolumePlan"), QString());
        QCOMPARE(panel.currentKey(), QString());
    }

    // Order 5 with "Смена обделок…" shown or none: a section of the jobs directory picked
    // in the picker (the top section, the collection "Малярные работы", the norm table
    // under it) with a volume, and Ok. Refused with a message, nothing stored; what the user
    // typed stays.
    void sectionRefused_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("afterJob");
        const QStringList collection = {"Ремонтно-строительные работы", "Малярные работы"};
        QTest::newRow("the collection") << collection << false;
        QTest::newRow("the collection after the order's job") << collection << true;
        QTest::newRow("the norm table") << (collection + QStringList{"Окраска масляными составами"}) << false;
        QTest::newRow("the top section") << QStringList{"Ремонтно-строительные работы"} << false;
    }

    void sectionRefused()
    {
        QFETCH(QStringList, path);
        QFETCH(bool, afterJob);
        const QStringList rowsBefore = orderLines("5");
        const QString sumsBefore = orderSums("5");
        const QStringList materialsBefore = rows(materialsSql);
        LinesPanel panel(QStringLiteral("5"), QStringLiteral("04.12.2026"));
        if (afterJob)
            QVERIFY(panel.openJob("9"));
        QVERIFY(panel.pickJob(path));
        panel.typeNumber("edVolumePlan", "2");
        panel.typeNumber("edVolumeFact", "2");
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(orderLines("5"), rowsBefore);
        QCOMPARE(orderSums("5"), sumsBefore);
        QCOMPARE(rows(materialsSql), materialsBefore);
        QCOMPARE(answerer.titles, QStringList{"Ошибка"});
        QCOMPARE(answerer.texts,
                 QStringList{"Работа не сохранена: выбрана группа работ. Выберите работу внутри группы"});
        QCOMPARE(panel.shown("edVolumePlan"), QStringLiteral("2.0000"));
        QCOMPARE(panel.shown("edVolumeFact"), QStringLiteral("2.0000"));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(),
                 value(QStringLiteral("SELECT job_key FROM zv_jobs WHERE job_name = '%1'").arg(path.last())));
    }

    // Order 5, "Смена обделок…": its crane line (840 both) deleted. The job's rows and the
    // order's sums are stored with the material that stays (1 786,373) at once; a change
    // the user then makes to the job is saved over them, as the user's own.
    void lineDeletedWithTheJobsCost()
    {
        LinesPanel panel(QStringLiteral("5"), QStringLiteral("04.12.2026"));
        QVERIFY(panel.openJob("9"));
        QVERIFY(panel.openJobLine("3"));
        QSignalSpy sums(panel.lines, SIGNAL(updateSum(QString,QString)));
        DialogAnswerer answerer({QMessageBox::Yes});
        panel.jobLines->actDelete->trigger();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList{"Удалить строку «Краны на автомобильном ходу, 10 т» (Механизм) из описания работы?"});
        const QString jobRowsSql = QStringLiteral("SELECT price, cost_materials, sum_full FROM ZV_Order_Lines WHERE "
                                                  "order_key = 5 AND job_key = 9 ORDER BY plan");
        QCOMPARE(rows(jobRowsSql), (QStringList{"350|1786.373|24186.4", "350|1786.373|24186.4"}));
        QCOMPARE(costFaults("5"), QStringList());
        QCOMPARE(orderSums("5"), jobsSums("5"));
        QCOMPARE(sums.size(), 1);
        const auto announced = [&sums](int at) { return formatDecimals(sums.last().at(at).toString(), 0, 30, false); };
        QCOMPARE(announced(1) + "|" + announced(0), orderSums("5"));
        QCOMPARE(panel.shown("edCostMaterialsPlan"), QStringLiteral("1786.373"));
        QCOMPARE(panel.shown("edSumFullFact"), QStringLiteral("24186.40"));

        panel.typeNumber("edPricePlan", "360");
        DialogAnswerer saving;
        panel.save();
        QCOMPARE(saving.titles, QStringList());
        QCOMPARE(rows(jobRowsSql).first().section('|', 0, 1), QStringLiteral("360|1786.373"));
        QCOMPARE(costFaults("5"), QStringList());
        QCOMPARE(orderSums("5"), jobsSums("5"));
    }

    // Order 5: the job "Смена обделок…" (materials cost 2626.373) opened from the list, then
    // "Разборка асбестоцементных кровель", which the order does not hold, chosen in the
    // picker, and Ok. The new job's rows carry no materials cost; each row's sum is its sum
    // for the volume, and the order's sums rise by exactly those.
    void newJobAfterOneWithMaterials()
    {
        const QStringList rowsBefore = orderLines("5");
        const QStringList sumsBefore = orderSums("5").split('|');
        LinesPanel panel(QStringLiteral("5"), QStringLiteral("04.12.2026"));
        QVERIFY(panel.openJob("9"));
        QVERIFY(panel.pickJob({QStringLiteral("Ремонтно-строительные работы"), QStringLiteral("Крыши, кровли"),
                               QStringLiteral("Разборка покрытий кровель"),
                               QStringLiteral("Разборка асбестоцементных кровель")}));
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines("5").mid(0, rowsBefore.size()), rowsBefore);
        const QStringList added = rows("SELECT plan, volume, cost_materials, sum_by_volume, sum_full FROM "
                                       "ZV_Order_Lines WHERE order_key = 5 AND job_key = 101 ORDER BY plan");
        QCOMPARE(added.size(), 2);
        QStringList sums;
        for (int plan = 0; plan < 2; ++plan) {
            const QStringList cells = added.at(plan).split('|');
            QCOMPARE(cells.at(1), QStringLiteral("0.3"));
            QCOMPARE(cells.at(2), QString());
            QCOMPARE(cells.at(4), formatDecimals(roundNumber(cells.at(3), 2), 0, 30, false));
            sums << formatDecimals(addNumbers(sumsBefore.at(plan), cells.at(4)), 0, 30, false);
        }
        QCOMPARE(orderSums("5"), sums.join('|'));
    }

    void demoJob_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("job");
        QTest::newRow("roof covering taken off") << "5" << "04.12.2026" << "7";
        QTest::newRow("steel flashings changed") << "5" << "04.12.2026" << "9";
        QTest::newRow("walls painted") << "7" << "08.12.2026" << "10";
    }

    void demoJob()
    {
        QFETCH(QString, order);
        QFETCH(QString, date);
        QFETCH(QString, job);
        const QStringList rowsBefore = orderLines(order);
        const QStringList materialsBefore = rows(materialsSql);
        LinesPanel panel(order, date);
        QVERIFY(panel.openJob(job));
        QVERIFY(panel.jobLineRows().size() > 0);

        // Volumes and prices typed again give the stored values.
        const QStringList computed = {"edNormPlan",        "edNormByPlan",      "edTimePlan",     "edInsurancePlan",
                                      "edOtherPlan",       "edSumByVolumePlan", "edSumFullPlan",  "edNormFact",
                                      "edNormByFact",      "edTimeFact",        "edInsuranceFact", "edOtherFact",
                                      "edSumByVolumeFact", "edSumFullFact",     "edCostMaterialsPlan",
                                      "edCostMaterialsFact"};
        // The values, whatever number of decimals each field shows.
        const auto values = [&panel, &computed]() {
            QStringList result;
            for (const QString &field : computed)
                result << field + "=" + formatDecimals(panel.shown(field), 0, 30, false);
            return result;
        };
        const QStringList stored = values();
        for (const QString &field : {QStringLiteral("edVolumePlan"), QStringLiteral("edPricePlan"),
                                     QStringLiteral("edVolumeFact"), QStringLiteral("edPriceFact")})
            panel.typeNumber(field, panel.shown(field));

        // Each material or machine opened recomputes its sums and hints from the job's norm,
        // the volumes and the prices of the order date.
        const QAbstractItemModel *lineModel = panel.jobLines->tblReference->model();
        QStringList keys;
        for (int row = 0; row < lineModel->rowCount(); ++row)
            keys << lineModel->index(row, PanelZvOrderJobLines::KeyColumn).data().toString();
        for (const QString &key : keys) {
            QVERIFY(panel.openJobLine(key));
            const QString line = value(QStringLiteral("SELECT norm_by_plan, norm_by_fact, sum_plan, sum_fact, "
                                                      "price_plan, element_key FROM ZV_Order_Job_Lines WHERE "
                                                      "order_job_line_key = %1")
                                           .arg(key));
            const QStringList cells = line.split('|');
            QCOMPARE(formatDecimals(panel.shown("edSumPlan"), 0, 4, false), cells.at(2));
            QCOMPARE(formatDecimals(panel.shown("edSumFact"), 0, 4, false), cells.at(3));
            QCOMPARE(formatDecimals(panel.jobLines->lblConsumptionPlanHint->text().replace(',', '.'), 0, 7, false),
                     cells.at(0));
            QCOMPARE(formatDecimals(panel.jobLines->lblConsumptionFactHint->text().replace(',', '.'), 0, 7, false),
                     cells.at(1));
            const bool priced = !value("SELECT price FROM zv_element_prices WHERE element_key = " + cells.at(5)).isEmpty();
            if (priced)
                QCOMPARE(panel.jobLines->lblPricePlanHint->text(), shownFigure(cells.at(4), 2, 4, true));
            panel.press(Qt::Key_Escape);
        }
        QCOMPARE(values(), stored);

        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines(order), rowsBefore);
        QCOMPARE(rows(materialsSql), materialsBefore);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLinesDemo)
#include "tst_db_orderlinesdemo.moc"
