// A stored job of a plan changes only where the user changes it: each input of the painting
// of the demo plan's current repair changed on its own and saved leaves every stored figure
// whose inputs did not change as it was, and stores a new one where they did.
#include "planfixtures.h"
#include "refbookharness.h"

#include "dlgworkplanlines.h"
#include "panelworkplanlines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"

using namespace PlanFixture;

namespace {

const QStringList jobColumns = {"volume",   "norm",     "norm_by",         "price",      "insurance",
                                "other",    "sum_by_volume", "cost_materials", "sum_full", "number_of_works",
                                "temp_by",  "koeff_norm", "koeff_insur",    "koeff_other"};

// The stored figures of job line 1 by their columns.
QStringList storedJob()
{
    return value(QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Lines WHERE line_key = 1")
                     .arg(jobColumns.join(QLatin1String(", "))))
        .split(QLatin1Char('|'));
}

} // namespace

class TestPlanJobInputs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN_DEMO();
        // A second coefficient of each charge, so that another one can be picked.
        QVERIFY(exec("INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
                     "VALUES (901, 'Страховые взносы 2', 1.2, '2000-01-01', NULL, 'страх');\n"
                     "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
                     "VALUES (902, 'Прочие расходы 2', 1.1, '2000-01-01', NULL, 'проч');\n"));
    }
    void cleanup() { TestDb::closeMain(); }

    // An input typed (or, for a coefficient, its combo's next entry picked), and the columns
    // whose figures follow it; the input's own column is the first.
    void oneInputChanged_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("follows");
        QTest::newRow("volume") << "edVolume" << "5"
                                << QStringList{"volume", "norm_by", "temp_by", "sum_by_volume", "cost_materials",
                                               "sum_full"};
        QTest::newRow("time") << "edTime" << "80" << QStringList{"temp_by", "sum_full"};
        QTest::newRow("pay") << "edPrice" << "400" << QStringList{"price", "insurance", "other", "sum_full"};
        QTest::newRow("number of works") << "edNumberOfWorks" << "2" << QStringList{"number_of_works", "sum_full"};
        QTest::newRow("norm coefficient")
            << "cmbKoefNorm" << QString() << QStringList{"koeff_norm", "norm", "norm_by", "temp_by", "sum_full"};
        QTest::newRow("insurance coefficient")
            << "cmbKoefInsurance" << QString() << QStringList{"koeff_insur", "insurance", "sum_full"};
        QTest::newRow("other coefficient")
            << "cmbKoefOther" << QString() << QStringList{"koeff_other", "other", "sum_full"};
    }

    void oneInputChanged()
    {
        QFETCH(QString, input);
        QFETCH(QString, typed);
        QFETCH(QStringList, follows);
        const QStringList before = storedJob();
        QCOMPARE(before.size(), jobColumns.size());
        {
            JobsWindow jobs("1", "const", "3");
            jobs.chooseRow("1");
            DialogAnswerer answerer;
            const QHash<QString, QPopComboBoxWithRefDialog *> koefs{{"cmbKoefNorm", jobs.panel->cmbKoefNorm},
                                                                      {"cmbKoefInsurance", jobs.panel->cmbKoefInsurance},
                                                                      {"cmbKoefOther", jobs.panel->cmbKoefOther}};
            if (QPopComboBoxWithRefDialog *combo = koefs.value(input)) {
                // Another coefficient of the list than the stored one.
                QPopComboBox *list = combo->cmbComboBox;
                QVERIFY(list->count() > 1);
                const int other = list->currentIndex() == 0 ? 1 : 0;
                QVERIFY(RefBookTest::RefBook::pick(list, list->itemText(other)));
            } else {
                auto *field = jobs.panel->findChild<QLineEdit *>(input);
                QVERIFY(field);
                enter(field, typed);
            }
            jobs.panel->operateSaving();
            QCOMPARE(answerer.titles, QStringList());
        }
        const QStringList after = storedJob();
        for (int column = 0; column < jobColumns.size(); ++column) {
            if (follows.contains(jobColumns.at(column)))
                continue;
            // The same figure, whatever scale the database writes it with.
            const bool same = after.at(column).isEmpty() || before.at(column).isEmpty()
                                  ? after.at(column) == before.at(column)
                                  : compareNumbers(after.at(column), "=", before.at(column));
            QVERIFY2(same, qPrintable(QStringLiteral("%1 %2, stored %3")
                                          .arg(jobColumns.at(column), after.at(column), before.at(column))));
        }
        const int own = jobColumns.indexOf(follows.first());
        QVERIFY2(after.at(own) != before.at(own), qPrintable(follows.first() + "=" + after.at(own)));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanJobInputs)
#include "tst_db_planjobinputs.moc"
