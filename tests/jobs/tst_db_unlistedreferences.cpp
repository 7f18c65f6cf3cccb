// Rows of the jobs directory's books that name a record that is not there (an earlier
// release deleted it): a job's resource line naming a missing element, unit «на» or job as
// its justification, a
// price or a rest of a missing material. Each is listed, its name marked "нет в списке" as a
// drop-down marks a code it does not hold (so are a job's unit and an employee's profession
// in their lists); chosen, its field is marked the same way; saved
// as it is it keeps what it holds, and it can be given another value or deleted.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "jobstesting.h"
#include "peerstatements.h"

#include "dlgmaterialprice.h"
#include "dlgmaterialrest.h"
#include "panelmaterialdated.h"
#include "panelzvjoblines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"

#include <QLineEdit>

using namespace RefBookTest;
using namespace JobsTesting;

Q_DECLARE_METATYPE(RefBookTest::WindowFactory)

namespace {

bool markedUnlisted(QPopComboBox *combo, const QString &code)
{
    return combo->currentCode() == code && combo->showsUnlistedCode()
        && combo->lineEdit()->placeholderText() == QStringLiteral("нет в списке");
}

} // namespace

class TestUnlistedReferences : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        JOBS_FIXTURE_OPEN();
    }

    void cleanup() { TestDb::closeMain(); }

    // The lists mark what their forms mark: a job's unit that is gone in the directory's
    // «Единица измер.», an employee's profession that is gone in the staff list; a job or
    // an employee that names none shows none.
    void listsMarkAGoneUnitOrProfession()
    {
        TESTDB_EXEC("DELETE FROM zv_Measures WHERE Measure_key = 1;\n"
                    "DELETE FROM zv_job_ticket_elements WHERE element_key = 5;\n"
                    "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) "
                    "VALUES (9, 'Сидоров Олег', 1053);\n");
        JobsForm jobs;
        const QStringList jobKeys = jobs.listColumn(1);
        QCOMPARE(jobs.listColumn(4).value(jobKeys.indexOf("4")), QStringLiteral("нет в списке"));
        QCOMPARE(jobs.listColumn(4).value(jobKeys.indexOf("5")), QString());
        RefBook staff(elementsWindow(1053));
        const QStringList staffKeys = staff.listColumn(1);
        const QStringList professions = staff.listColumn(5);
        QCOMPARE((QStringList{professions.value(staffKeys.indexOf("6")), professions.value(staffKeys.indexOf("7")),
                              professions.value(staffKeys.indexOf("9"))}),
                 (QStringList{"Кровельщик", "нет в списке", ""}));
    }

    // 0: the job saved with the line as it is, 1: the line given listed values, 2: deleted.
    void resourceLineOfMissingElement_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("kept") << 0 << QStringList{"1|4|95|96|97|Старая карта"};
        QTest::newRow("mended") << 1 << QStringList{"1|4|1|2|4|58-01-001-01 // Разборка рулонных (полное)"};
        QTest::newRow("deleted") << 2 << QStringList();
    }

    void resourceLineOfMissingElement()
    {
        QFETCH(int, action);
        QFETCH(QStringList, stored);
        TESTDB_EXEC("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, "
                    "reason_name, reason_key) VALUES (1, 4, 95, 1.5, 96, 5003, 'Старая карта', 97);\n");
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        PanelZvJobLines *lines = form.lines();
        QCOMPARE(columnOf(lines->tblReference, 1), QStringList{"1"});
        QCOMPARE(columnOf(lines->tblReference, 4), QStringList{"нет в списке"});
        QCOMPARE(columnOf(lines->tblReference, 7), QStringList{"нет в списке"});
        QVERIFY(clickRow(lines->tblReference, 1, "1"));
        QVERIFY(markedUnlisted(lines->cmbElement->cmbComboBox, "95"));
        QVERIFY(markedUnlisted(lines->cmbNormBy, "96"));
        QVERIFY(markedUnlisted(lines->cmbReason, "97"));
        DialogAnswerer answerer({QMessageBox::Yes});
        if (action == 2) {
            lines->actDelete->trigger();
        } else {
            if (action == 1) {
                QVERIFY(choose(lines->cmbElementType, "Материал"));
                QVERIFY(choose(lines->cmbElement->cmbComboBox, "Рубероид"));
                QVERIFY(choose(lines->cmbNormBy, "м2"));
                QVERIFY(choose(lines->cmbReason, "58-01-001-01 // Разборка рулонных (полное)"));
            }
            form.save();
        }
        QCOMPARE(answerer.texts.filter("не сохранен"), QStringList());
        QCOMPARE(RefBook::rows("SELECT job_line_key, job_key, element_key, norm_by, reason_key, reason_name FROM "
                               "zv_job_lines ORDER BY 1"),
                 stored);
    }

    void jobUnderAGoneSection_data()
    {
        QTest::addColumn<bool>("readAnew");  // Alt+R after the deletion, else saved as shown
        QTest::newRow("read anew") << true;
        QTest::newRow("saved as shown") << false;
    }

    // Another user deletes the section of the job shown (by SQL: the directory refuses a
    // section with rows). Read anew, the picker shows the job by its name under the section,
    // marked "нет в списке" at the top; the job's full name changed and saved, the job keeps
    // its name, its section and its place in the sort, as stored; so does its neighbour.
    void jobUnderAGoneSection()
    {
        QFETCH(bool, readAnew);
        const QString job4 = JobsTesting::storedJob("4");
        const QString job5 = JobsTesting::storedJob("5");
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        QVERIFY(otherUserRuns("DELETE FROM zv_jobs WHERE job_key = 3"));
        DialogAnswerer answerer;
        if (readAnew) {
            form.press(Qt::Key_R, Qt::AltModifier);
            QVERIFY(markedUnlisted(form.level(0), "3"));
            QCOMPARE(form.level(1)->currentCode(), QStringLiteral("4"));
            QCOMPARE(form.level(1)->currentText(), QStringLiteral("Разборка рулонных"));
            QVERIFY(!form.level(1)->showsUnlistedCode());
        }
        form.type(form.jobs()->edJobNameFull, QStringLiteral("Разборка рулонных кровель"));
        form.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(JobsTesting::storedJob("4"), job4);
        QCOMPARE(JobsTesting::storedJob("5"), job5);
        QCOMPARE(RefBook::value("SELECT job_name_full FROM zv_jobs WHERE job_key = 4"),
                 QStringLiteral("Разборка рулонных кровель"));
    }

    void datedRowOfMissingMaterial_data()
    {
        QTest::addColumn<WindowFactory>("open");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("mended");
        QTest::addColumn<QString>("stored");
        const QString price = QStringLiteral("INSERT INTO zv_element_prices (price_key, element_key, price_date, price) "
                                             "VALUES (1, 99, '2026-01-15', 68.9)");
        const QString rest = QStringLiteral("INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) "
                                            "VALUES (1, 99, '2026-01-15', 68.9)");
        QTest::newRow("price kept") << WindowFactory(makeWindow<DlgMaterialPrice>) << "zv_element_prices" << price
                                    << false << "99";
        QTest::newRow("price mended") << WindowFactory(makeWindow<DlgMaterialPrice>) << "zv_element_prices" << price
                                      << true << "8";
        QTest::newRow("rest kept") << WindowFactory(makeWindow<DlgMaterialRest>) << "ZV_Element_Rest" << rest << false
                                   << "99";
        QTest::newRow("rest mended") << WindowFactory(makeWindow<DlgMaterialRest>) << "ZV_Element_Rest" << rest << true
                                     << "8";
    }

    void datedRowOfMissingMaterial()
    {
        QFETCH(WindowFactory, open);
        QFETCH(QString, table);
        QFETCH(QString, fixture);
        QFETCH(bool, mended);
        QFETCH(QString, stored);
        TESTDB_EXEC(fixture + QStringLiteral(";\n"));
        RefBook book(open);
        QCOMPARE(book.listColumn(2), QStringList{"нет в списке"});
        QCOMPARE(book.listColumn(0), QStringList{"15.01.2026 нет в списке"});
        QVERIFY(book.clickKey("1"));
        QPopComboBox *element = qobject_cast<PanelMaterialDated *>(book.panel)->cmbElement->cmbComboBox;
        QVERIFY(markedUnlisted(element, "99"));
        if (mended)
            QVERIFY(choose(element, "Гвозди"));
        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::value(QStringLiteral("SELECT element_key FROM %1").arg(table)), stored);
    }
};

VELMORA_TEST_MAIN(TestUnlistedReferences)
#include "tst_db_unlistedreferences.moc"
