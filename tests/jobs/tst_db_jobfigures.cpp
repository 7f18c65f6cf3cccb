// The figures of the jobs directory: a job's unit costs and norms and the norm of a
// resource line are never negative. A negative figure is refused by "Ok" with a message
// that names the field and its range; nothing is stored, neither the job nor its line,
// and the text stays for a correction. A figure left empty (a norm document leaves some)
// is stored as none, a zero as zero.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "refbookfixtures.h"
#include "usertyping.h"

#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QPlainTextEdit>

using namespace RefBookTest;
using namespace JobsTesting;

namespace {

const QString money = QStringLiteral("от 0,00 до 9 999 999 999 999,99");
const QString norm = QStringLiteral("от 0,0000000 до 99 999 999,9999999");

QStringList stored()
{
    return RefBook::rows("SELECT * FROM zv_jobs ORDER BY 1") + RefBook::rows("SELECT * FROM zv_job_lines ORDER BY 1");
}

} // namespace

class TestJobFigures : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        JOBS_FIXTURE_OPEN();
        TESTDB_EXEC("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key) "
                    "VALUES (1, 4, 4, 22.4, 1, 5009);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    // Job 4 with its note changed and a line typed below it, one figure of the job or the
    // line's norm typed negative: refused. Corrected to none or to zero, the job and its
    // line are stored with it.
    void negativeRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<QString>("column");
        const QString text = QStringLiteral("В поле «%1» должно быть число %2.");
        const QString job = QStringLiteral("SELECT %1 FROM zv_jobs WHERE job_key = 4");
        QTest::newRow("direct costs") << "edDirectExpSum" << text.arg("Прямые затраты", money) << ""
                                      << job.arg("direct_exp_sum");
        QTest::newRow("workers' wages") << "edWorkerExpSum" << text.arg("Оплата труда рабочих", money) << "0"
                                        << job.arg("worker_exp_sum");
        QTest::newRow("materials") << "edMaterialExpSum" << text.arg("Стоимость материалов", money) << "0"
                                   << job.arg("material_exp_sum");
        QTest::newRow("machines") << "edMechanismExpSum" << text.arg("Эксплуатация машин", money) << ""
                                  << job.arg("mechanism_exp_sum");
        QTest::newRow("machinists' wages") << "edMechanicExpSum" << text.arg("Оплата труда машинистов", money) << "0"
                                           << job.arg("mechanic_exp_sum");
        QTest::newRow("workers' labour") << "edLaborNorm" << text.arg("Затраты труда рабочих, чел.-ч", norm) << ""
                                         << job.arg("labor_norm");
        QTest::newRow("machinists' labour") << "edMechanicNorm" << text.arg("Затраты труда машинистов, чел.-ч", norm)
                                            << "0" << job.arg("mechanic_norm");
        QTest::newRow("grade") << "edWorkerCategory" << text.arg("Средний разряд работы", "от 0,00 до 999,99") << "0"
                               << job.arg("worker_category");
        QTest::newRow("service norm") << "edServiceNorm" << text.arg("Норма обслуживания", norm) << ""
                                      << job.arg("service_norm");
        QTest::newRow("the line's norm") << "edNorm" << text.arg("Норма расхода", norm) << ""
                                         << "SELECT norm FROM zv_job_lines WHERE job_key = 4 AND element_key = 1";
    }

    void negativeRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QString, correction);
        QFETCH(QString, column);
        const QStringList before = stored();
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        typeOver(form.jobs()->edComment, "Примечание");
        PanelZvJobLines *lines = form.lines();
        QVERIFY(choose(lines->cmbElementType, "Материал"));
        QVERIFY(choose(lines->cmbElement->cmbComboBox, "Рубероид"));
        RefBook::type(lines->edNorm, "1,5");
        auto *edit = form.window->findChild<QDoubleEdit *>(field);
        QVERIFY(edit);
        RefBook::type(edit, "-12,5");
        const QString typed = edit->dbText();

        DialogAnswerer answerer;
        form.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(stored(), before);
        QCOMPARE(edit->dbText(), typed);
        QCOMPARE(form.jobs()->edComment->toPlainText(), QStringLiteral("Примечание"));
        QCOMPARE(form.currentKey(), QStringLiteral("4"));

        RefBook::type(edit, correction);
        form.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::value("SELECT Comment FROM zv_jobs WHERE job_key = 4"), QStringLiteral("Примечание"));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_job_lines WHERE job_key = 4"), QStringLiteral("2"));
        const QString figure = RefBook::value(column);
        if (correction.isEmpty())
            QCOMPARE(figure, QString());
        else
            QVERIFY2(sameNumber(figure, correction), qPrintable(figure));
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestJobFigures)
#include "tst_db_jobfigures.moc"
