// The resources of a plan's job: the cost of the edited resource, the total the job will
// have once it is saved, the element lists by type, the recommendations of the jobs
// directory, the recomputation for a new volume (written with the job, or refused whole
// where SQLite could keep a figure only rounded), and the record protocol with its refusal of
// a row another user removed.
#include "planfixtures.h"

#include "maintransaction.h"
#include "panelzvworkplanjoblines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"

#include <QLabel>
#include <QSignalSpy>

using namespace PlanFixture;

namespace {

// Jobs 7 and 8 of constant line 1 of plan 1; job 7 has three resources costing 300.
const char *const resourcesSql =
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume) VALUES (7, 1, 1, 2, 10);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume) VALUES (8, 1, 1, 3, 5);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (1, 7, 501, 0.25, 2.5, 5005, 100, 40);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (2, 7, 503, 0.1, 1, 5010, 150, 150);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (3, 7, 505, 2.5, 25, 5009, 50, 2);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (4, 8, 502, 1.1, 5.5, 5005, 55, 10);\n";

// The panel as its host holds it, on a window of its own.
struct Resources
{
    PanelHost host;
    PanelZvWorkPlanJobLines *panel = host.hold(new PanelZvWorkPlanJobLines(host.window, QString(), false));

    Resources(const QString &lineKey, const QString &jobKey, const QString &volume)
    {
        panel->PlanKey = QStringLiteral("1");
        panel->LineKey = lineKey;
        panel->JobKey = jobKey;
        panel->Volume = volume;
        panel->populate();
    }
    QStringList column(int column) const { return modelColumn(panel->tblReference->model(), column); }

    QStringList elementNames() const
    {
        QStringList names;
        for (int row = 0; row < panel->cmbElementKey->count(); ++row)
            names << panel->cmbElementKey->itemText(row);
        return names;
    }

    // Chooses the table row of a resource key, as a click on it does.
    void chooseRow(const QString &key)
    {
        const int row = column(1).indexOf(key);
        QVERIFY(row >= 0);
        panel->cmbList->select(row);
    }
};

} // namespace

class TestPlanJobResources : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(resourcesSql)));
    }

    void cleanup() { TestDb::closeMain(); }

    // The cost of the edited resource: consumption times price, rounded half away from
    // zero to 4 places; a material's is the job's materials once it is saved.
    void costOfEditedResource_data()
    {
        QTest::addColumn<QString>("normBy");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cost");
        QTest::newRow("half away from zero") << "2.5" << "10.1235" << "25.3088";
        QTest::newRow("below the last place") << "0.0000004" << "100" << "0.0000";
        QTest::newRow("wide") << "1234.5678901" << "9876.5432" << "12193263.0999";
    }

    void costOfEditedResource()
    {
        QFETCH(QString, normBy);
        QFETCH(QString, price);
        QFETCH(QString, cost);
        Resources resources(QString(), QStringLiteral("2"), QStringLiteral("10"));
        resources.panel->cmbElementType->select(QStringLiteral("1050"));
        QSignalSpy reported(resources.panel, SIGNAL(SumMaterialsChanged(QString)));
        enter(resources.panel->edNormBy, normBy);
        enter(resources.panel->edPrice, price);
        QCOMPARE(resources.panel->edSumPlan->dbText(), cost);
        QVERIFY(!reported.isEmpty());
        QVERIFY(compareNumbers(reported.last().at(0).toString(), "=", cost));
    }

    // A job whose material costs 100, its machine 150 and its person 50: each kind is
    // summed apart (the person details the job's labour, no material). Editing the
    // material's cost to 150 announces the materials' 150 once the row is saved; the
    // machines stay 150.
    void totalWithEditedRow()
    {
        Resources resources(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("10"));
        QCOMPARE(resources.panel->lblSumFull->text(),
                 QStringLiteral("Общая стоимость материалов: 100,00 руб.; машин и механизмов: 150,00 руб."));
        resources.chooseRow(QStringLiteral("1"));
        QCOMPARE(resources.panel->edSumPlan->dbText(), QStringLiteral("100.0000"));
        QSignalSpy reported(resources.panel, SIGNAL(SumMaterialsChanged(QString)));
        enter(resources.panel->edNormBy, QStringLiteral("1"));
        enter(resources.panel->edPrice, QStringLiteral("150"));
        QCOMPARE(resources.panel->lblSumFull->text(),
                 QStringLiteral("Общая стоимость материалов: 100,00 руб. -> 150,00 руб.; машин и механизмов: 150,00 руб."));
        QVERIFY(compareNumbers(reported.last().at(0).toString(), "=", "150"));
        QVERIFY(compareNumbers(resources.panel->kindCost(QStringLiteral("1051")), "=", "150"));
    }

    // Material and machine list the job's own elements of that type; personnel lists the
    // persons of every profession among the job's resource lines.
    void elementLists_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("material") << "2" << "1050" << QStringList{"Краска масляная"};
        QTest::newRow("machine") << "2" << "1051" << QStringList{"Подъемник"};
        QTest::newRow("personnel") << "2" << "1053" << QStringList{"Иванов И. И.", "Петров П. П."};
        QTest::newRow("personnel of another job") << "3" << "1053" << QStringList{"Сидоров С. С."};
    }

    void elementLists()
    {
        QFETCH(QString, job);
        QFETCH(QString, type);
        QFETCH(QStringList, names);
        Resources resources(QString(), job, QStringLiteral("10"));
        QStringList types;
        for (int row = 0; row < resources.panel->cmbElementType->count(); ++row)
            types << resources.panel->cmbElementType->codeAt(row);
        QVERIFY2(!types.contains(QStringLiteral("1052")), "the profession is no type of a resource");
        resources.panel->cmbElementType->select(type);
        QCOMPARE(resources.elementNames(), names);
    }

    // The job's norm of the chosen element and its unit come into the edit row, norm x
    // volume (without the zeros of a norm's scale) and the price at the plan date are
    // recommended; a person brings nothing.
    void chosenElementRecommends()
    {
        Resources resources(QString(), QStringLiteral("2"), QStringLiteral("12"));
        resources.panel->cmbElementType->select(QStringLiteral("1050"));
        resources.panel->cmbElementKey->select(QStringLiteral("501"));
        QCOMPARE(resources.panel->edNorm->dbText(), QStringLiteral("0.2500000"));
        QCOMPARE(resources.panel->cmbMeasureKey->currentCode(), QStringLiteral("5005"));
        QCOMPARE(resources.panel->lblRecommendedNormBy->text(), QStringLiteral("3"));
        QVERIFY(compareNumbers(resources.panel->lblRecommendedPrice->text(), "=", "150.5"));
        QVERIFY2(resources.panel->edNormBy->dbText().isEmpty(), "recommendations are not copied");

        resources.panel->cmbElementType->select(QStringLiteral("1053"));
        resources.panel->cmbElementKey->select(QStringLiteral("505"));
        QCOMPARE(resources.panel->edNorm->dbText(), QStringLiteral("0.2500000"));
        QCOMPARE(resources.panel->lblRecommendedNormBy->text(), QStringLiteral("3"));
        QCOMPARE(resources.panel->lblRecommendedPrice->text(), QString());
    }

    // A new volume recomputes, in the table, the consumption and cost of the job's own
    // resources that have a norm, exactly, and reports the materials' and the machines'
    // costs; the resource without a norm keeps what was typed for it. Nothing is stored until the host writes the
    // resources with its job, in its transaction; the other job's resource stays.
    void volumeChangeRecomputesOwnResources()
    {
        QVERIFY(exec("UPDATE ZV_Work_Plans_Job_Lines SET norm = NULL WHERE Work_Plans_job_line_key = 3;\n"));
        const QStringList stored = rows("SELECT * FROM ZV_Work_Plans_Job_Lines ORDER BY 1");
        Resources resources(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("10"));
        QSignalSpy reported(resources.panel, SIGNAL(SumMaterialsChanged(QString)));
        resources.panel->Volume = QStringLiteral("12.3456");
        resources.panel->sum_recalc_from_volume_change();
        QVERIFY(compareNumbers(reported.last().at(0).toString(), "=", "123.456"));
        QVERIFY(compareNumbers(resources.panel->kindCost(QStringLiteral("1051")), "=", "185.184"));
        const auto shown = [&resources](const QString &key, int column) {
            return cell(resources.panel->tblReference->model(), resources.column(1).indexOf(key), column);
        };
        QVERIFY(compareNumbers(shown("1", 5), "=", "3.0864"));
        QVERIFY(compareNumbers(shown("1", 8), "=", "123.456"));
        QVERIFY(compareNumbers(shown("2", 5), "=", "1.23456"));
        QVERIFY(compareNumbers(shown("2", 8), "=", "185.184"));
        QVERIFY(compareNumbers(shown("3", 5), "=", "25"));
        QVERIFY(compareNumbers(shown("3", 8), "=", "50"));
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Job_Lines ORDER BY 1"), stored);

        QVERIFY(MainTransaction::begin(nullptr));
        QString refusal;
        QVERIFY(resources.panel->writeWithJob(QStringLiteral("7"), &refusal));
        QVERIFY(MainTransaction::commit(nullptr));
        const auto storedNumber = [](const char *column, const char *key, int decimals) {
            return number(QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = %2")
                              .arg(QLatin1String(column), QLatin1String(key)),
                          decimals);
        };
        QCOMPARE(storedNumber("norm_by", "1", 7), QStringLiteral("3.0864000"));
        QCOMPARE(storedNumber("sum_plan", "1", 4), QStringLiteral("123.4560"));
        QCOMPARE(storedNumber("norm_by", "2", 7), QStringLiteral("1.2345600"));
        QCOMPARE(storedNumber("sum_plan", "2", 4), QStringLiteral("185.1840"));
        QCOMPARE(storedNumber("norm_by", "3", 7), QStringLiteral("25.0000000"));
        QCOMPARE(storedNumber("sum_plan", "3", 4), QStringLiteral("50.0000"));
        QCOMPARE(storedNumber("norm_by", "4", 7), QStringLiteral("5.5000000"));
    }

    // A new volume that gives a resource a cost of 17 significant digits (0,1 × 12 345,6789 ×
    // 1 234 567 890,1234): PostgreSQL stores it whole; SQLite, which would round it, refuses the
    // write naming the figure and the resource, nothing written; a volume whose figures it
    // keeps is then written.
    void volumeGivesCostOfSeventeenDigits()
    {
        QVERIFY(exec("UPDATE ZV_Work_Plans_Job_Lines SET price = 1234567890.1234 WHERE Work_Plans_job_line_key = 2;\n"));
        const QStringList stored = rows("SELECT * FROM ZV_Work_Plans_Job_Lines ORDER BY 1");
        const auto storedFigures = [] {
            const QString sql = QStringLiteral(
                "SELECT %1 FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 2");
            return number(sql.arg(QStringLiteral("norm_by")), 7) + QLatin1Char('|')
                   + number(sql.arg(QStringLiteral("sum_plan")), 4);
        };
        Resources resources(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("10"));
        resources.panel->Volume = QStringLiteral("12345.6789");
        resources.panel->sum_recalc_from_volume_change();
        QVERIFY(MainTransaction::begin(nullptr));
        QString refusal;
        const bool written = resources.panel->writeWithJob(QStringLiteral("7"), &refusal);
        if (TestDb::isPostgres()) {
            QVERIFY(written);
            QVERIFY(MainTransaction::commit(nullptr));
            QCOMPARE(storedFigures(), QStringLiteral("1234.5678900|1524157875171.3978"));
            return;
        }
        QVERIFY(!written);
        MainTransaction::rollback(nullptr);
        QVERIFY2(refusal.startsWith(QStringLiteral("«Сумма по плану» строки "))
                     && refusal.contains(QStringLiteral("1 524 157 875 171,3978 нельзя записать без округления"))
                     && refusal.contains(QStringLiteral("(наибольшее число — 9 999 999 999 999,99).")),
                 qPrintable(refusal));
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Job_Lines ORDER BY 1"), stored);
        resources.panel->Volume = QStringLiteral("12.3456");
        resources.panel->sum_recalc_from_volume_change();
        QVERIFY(MainTransaction::begin(nullptr));
        QVERIFY(resources.panel->writeWithJob(QStringLiteral("7"), &refusal));
        QVERIFY(MainTransaction::commit(nullptr));
        QCOMPARE(storedFigures(), QStringLiteral("1.2345600|1524148134.4307"));
    }

    // An edit row that holds nothing but a price is nothing to save for the host.
    void lineWithOnlyPriceIsEmpty()
    {
        Resources resources(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("10"));
        QVERIFY(resources.panel->AllFieldsInLineIsEmpty());
        enter(resources.panel->edPrice, QStringLiteral("12"));
        QVERIFY(resources.panel->AllFieldsInLineIsEmpty());
        resources.panel->cmbElementType->select(QStringLiteral("1050"));
        QVERIFY(!resources.panel->AllFieldsInLineIsEmpty());
    }

    // The host saves a new resource of its job, changes it and deletes it; the panel stays
    // on the job's line after the deletion.
    void saveChangeAndDelete()
    {
        Resources resources(QStringLiteral("8"), QStringLiteral("3"), QStringLiteral("5"));
        resources.panel->cmbElementType->select(QStringLiteral("1050"));
        resources.panel->cmbElementKey->select(QStringLiteral("502"));
        enter(resources.panel->edNormBy, QStringLiteral("2.2"));
        enter(resources.panel->edPrice, QStringLiteral("10"));
        resources.panel->operateSaving();
        QCOMPARE(rows("SELECT line_key, element_key, measure_key FROM ZV_Work_Plans_Job_Lines "
                      "WHERE Work_Plans_job_line_key = 5"),
                 QStringList{"8|502|5005"});
        QCOMPARE(number("SELECT sum_plan FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 5", 4),
                 QStringLiteral("22.0000"));

        resources.panel->LineKey = QStringLiteral("8");
        resources.panel->JobKey = QStringLiteral("3");
        resources.panel->populate();
        resources.chooseRow(QStringLiteral("5"));
        enter(resources.panel->edPrice, QStringLiteral("20"));
        resources.panel->operateSaving();
        QCOMPARE(number("SELECT sum_plan FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 5", 4),
                 QStringLiteral("44.0000"));

        resources.panel->LineKey = QStringLiteral("8");
        resources.panel->JobKey = QStringLiteral("3");
        resources.panel->populate();
        resources.chooseRow(QStringLiteral("5"));
        DialogAnswerer answerer({QMessageBox::Yes});
        resources.panel->operateDeletion();
        QCOMPARE(answerer.texts, QStringList{"Удалить строку «Гипс» (Материал) из описания работы?"});
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE line_key = 8"), QStringLiteral("1"));
        QCOMPARE(resources.panel->LineKey, QStringLiteral("8"));
        QCOMPARE(resources.column(1), QStringList{"4"});
    }

    // A resource another user removed meanwhile is not written back as if it were there;
    // the refusal names it.
    void removedRowIsNotSaved()
    {
        Resources resources(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("10"));
        resources.chooseRow(QStringLiteral("2"));
        QVERIFY(exec("DELETE FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 2;\n"));
        enter(resources.panel->edPrice, QStringLiteral("160"));
        DialogAnswerer answerer;
        resources.panel->operateSaving();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(answerer.texts, QStringList{"Работа не сохранена: строку «Подъемник» (Механизм) удалил другой "
                                             "пользователь. Обновите список."});
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE line_key = 7"), QStringLiteral("2"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanJobResources)
#include "tst_db_planjobresources.moc"
