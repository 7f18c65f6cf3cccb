// The resource lines of a job, edited below the job and saved by its "Ok": the norm
// with seven decimals, the remark cut, the justification by a job or a free text and
// after the job was renamed, an untouched editor, a line the database refuses, the
// deletion of a line and the element button.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "questionanswer.h"
#include "refbookfixtures.h"
#include "usertyping.h"

#include "panelzvjobticketelements.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"

#include <QPlainTextEdit>

using namespace RefBookTest;
using namespace JobsTesting;

namespace {

const QString lineColumns = QStringLiteral("job_key, element_key, norm_by, measure_key, comment, reason_name, reason_key");

QString storedLine(const QString &key)
{
    return RefBook::value(QStringLiteral("SELECT %1 FROM zv_job_lines WHERE job_line_key = %2").arg(lineColumns, key));
}

QString storedNorm(const QString &key)
{
    return RefBook::value(QStringLiteral("SELECT norm FROM zv_job_lines WHERE job_line_key = %1").arg(key));
}

// Chooses a material line of "Рубероид" with a norm in the editor of the shown job.
void typeLine(JobsForm &form, const QString &norm)
{
    PanelZvJobLines *lines = form.lines();
    QVERIFY(choose(lines->cmbElementType, "Материал"));
    QVERIFY(choose(lines->cmbElement->cmbComboBox, "Рубероид"));
    RefBook::type(lines->edNorm, norm);
    QVERIFY(choose(lines->cmbMeasure, "м2"));
}

} // namespace

class TestJobLines : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        JOBS_FIXTURE_OPEN();
        TESTDB_EXEC("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, "
                    "reason_name, reason_key) VALUES (1, 4, 4, 22.4, 1, 5009, NULL, 'Технологическая карта', NULL);\n"
                    "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, comment, "
                    "reason_name, reason_key) VALUES (2, 4, 3, 0.61, 2, 5010, 'Подача', 'устаревший текст', 5);\n"
                    "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key) "
                    "VALUES (3, 5, 2, 0.02, 1, 5006);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void linesOfTheShownJob()
    {
        JobsForm form;
        QCOMPARE(form.lines()->tblReference->model()->rowCount(), 0);
        QVERIFY(form.clickKey("4"));
        PanelZvJobLines *lines = form.lines();
        QCOMPARE(columnOf(lines->tblReference, 1), (QStringList{"2", "1"}));
        QCOMPARE(columnOf(lines->tblReference, 4), (QStringList{"Кран 10 т", "Кровельщик"}));
        QCOMPARE(columnOf(lines->tblReference, 7), (QStringList{"м2", "100 м2"}));
        QVERIFY(columnOf(lines->tblReference, 5).at(1).startsWith(QStringLiteral("22,4")));
        // Personnel is no kind of resource line.
        QCOMPARE(form.lines()->cmbElementType->count(), 3);
        QCOMPARE(lines->cmbElementType->findText("Персонал"), -1);
    }

    // The norms of the list are plain decimals with a comma on both databases (SQLite
    // would write a small REAL with an exponent); the chosen line shows the norm whole.
    void normsWithoutExponent_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("small") << "0.00005" << "0,00005" << "0.0000500";
        QTest::newRow("least") << "0.0000001" << "0,0000001" << "0.0000001";
        QTest::newRow("long") << "12345678.1234567" << "12345678,1234567" << "12345678.1234567";
        QTest::newRow("negative") << "-0.5" << "-0,5" << "-0.5000000";
    }

    void normsWithoutExponent()
    {
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        QFETCH(QString, shown);
        TESTDB_EXEC(QStringLiteral("UPDATE zv_job_lines SET norm = %1 WHERE job_line_key = 1;\n").arg(stored));
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        PanelZvJobLines *lines = form.lines();
        const int row = columnOf(lines->tblReference, 1).indexOf(QStringLiteral("1"));
        QVERIFY(row >= 0);
        QCOMPARE(columnOf(lines->tblReference, 5).at(row), listed);
        QVERIFY(clickRow(lines->tblReference, 1, "1"));
        QCOMPARE(lines->edNorm->dbText(), shown);
    }

    // A chosen line shows its own units and, as justification, the job it names as that
    // job reads now (it was renamed since) or its free text.
    void chosenLineShowsItsValues()
    {
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        PanelZvJobLines *lines = form.lines();
        QVERIFY(clickRow(lines->tblReference, 1, "2"));
        QCOMPARE(lines->cmbElementType->currentText(), QStringLiteral("Механизм"));
        QCOMPARE(lines->cmbElement->cmbComboBox->currentText(), QStringLiteral("Кран 10 т"));
        QCOMPARE(lines->edNorm->dbText(), QStringLiteral("0.6100000"));
        QCOMPARE(lines->cmbNormBy->currentText(), QStringLiteral("м2"));
        QCOMPARE(lines->cmbMeasure->currentText(), QStringLiteral("маш.-ч"));
        QCOMPARE(lines->edComment->toPlainText(), QStringLiteral("Подача"));
        QCOMPARE(lines->cmbReason->currentText(), QStringLiteral("58-01-001-02 // Разборка стальных (полное)"));
        QVERIFY(clickRow(lines->tblReference, 1, "1"));
        QCOMPARE(lines->cmbReason->currentText(), QStringLiteral("Технологическая карта"));
        QCOMPARE(lines->cmbNormBy->currentText(), QStringLiteral("100 м2"));
    }

    // The job's unit gone from its book: a new line proposes none (never a unit that is
    // gone), and saves without it.
    void newLineOfAJobWhoseUnitIsGone()
    {
        TESTDB_EXEC("DELETE FROM zv_Measures WHERE Measure_key = 1;\n");
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        typeLine(form, "0,5");
        QCOMPARE(form.lines()->cmbNormBy->currentCode(), QString());
        QVERIFY(!form.lines()->cmbNormBy->showsUnlistedCode());
        form.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(RefBook::value(QStringLiteral("SELECT count(*) FROM zv_job_lines WHERE job_line_key = 4 AND "
                                               "job_key = 4 AND norm_by IS NULL")),
                 QStringLiteral("1"));
    }

    // A norm typed with a decimal comma is stored with seven decimals; a new line
    // proposes the job's unit as the volume the norm refers to.
    void newLine()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        typeLine(form, "0,5");
        QCOMPARE(form.lines()->cmbNormBy->currentText(), QStringLiteral("100 м2"));
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedLine("4"), QStringLiteral("4|1|1|5003|||"));
        const QString norm = storedNorm("4");
        QVERIFY2(sameNumber(norm, "0.5"), qPrintable(norm));
        if (TestDb::isPostgres())
            QCOMPARE(norm, QStringLiteral("0.5000000"));
        // The job is shown again with its lines and an empty editor.
        QCOMPARE(form.currentKey(), QStringLiteral("4"));
        QCOMPARE(columnOf(form.lines()->tblReference, 1).size(), 3);
        QCOMPARE(form.lines()->cmbElement->cmbComboBox->currentCode(), QString());
        QVERIFY(form.lines()->AllFieldEmpty());
    }

    // A remark longer than the 500 characters a line keeps is refused whole, naming the
    // field; one of 500 is stored whole.
    void remarkNeverCut()
    {
        JobsForm form;
        QVERIFY(form.clickKey("5"));
        typeLine(form, "1");
        form.lines()->edComment->setPlainText(QStringLiteral("з").repeated(600));
        DialogAnswerer answerer;
        form.save();
        QCOMPARE(answerer.texts,
                 QStringList{"Поле «Примечание» вмещает не более 500 знаков, а введено 600. Сократите текст."});
        QCOMPARE(RefBook::value("SELECT count(*) FROM zv_job_lines WHERE job_line_key = 4"), QStringLiteral("0"));
        typeOver(form.lines()->edComment, QStringLiteral("з").repeated(500));
        form.save();
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(RefBook::value("SELECT comment FROM zv_job_lines WHERE job_line_key = 4"),
                 QStringLiteral("з").repeated(500));
    }

    // A job chosen as justification is stored by key and text; a typed text without a
    // key, and it is offered to every job from then on.
    void justification_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a job") << "58-01-001-01 // Разборка рулонных (полное)" << ""
                               << "58-01-001-01 // Разборка рулонных (полное)|4";
        QTest::newRow("a stored free text") << "Технологическая карта" << "" << "Технологическая карта|";
        QTest::newRow("a new free text") << "" << "Акт осмотра 'А' 5%" << "Акт осмотра 'А' 5%|";
        QTest::newRow("typed over a chosen job") << "58-01-001-01 // Разборка рулонных (полное)" << "Свой текст"
                                                 << "Свой текст|";
    }

    void justification()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("5"));
        typeLine(form, "1");
        PanelZvJobLines *lines = form.lines();
        if (!chosen.isEmpty())
            QVERIFY(choose(lines->cmbReason, chosen));
        if (!typed.isEmpty())
            RefBook::type(lines->cmbReason->lineEdit(), typed);
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT reason_name, reason_key FROM zv_job_lines WHERE job_line_key = 4"), stored);
        if (!typed.isEmpty()) {
            QVERIFY(form.clickKey("4"));
            QVERIFY(form.lines()->cmbReason->findText(typed) >= 0);
        }
    }

    // Saving a line that names a renamed job writes the job's text of now.
    void justificationFollowsRename()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        QVERIFY(clickRow(form.lines()->tblReference, 1, "2"));
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedLine("2"), QStringLiteral("4|3|2|5010|Подача|58-01-001-02 // Разборка стальных (полное)|5"));
    }

    // An untouched editor writes no line; one with only a kind chosen (the job's unit
    // is then proposed) asks for the element and writes nothing, the job neither: the job
    // and its line are stored together.
    void emptyOrHalfLine()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        form.type(form.jobs()->edJobNameFull, "Изменено");
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_job_lines"), QStringLiteral("3"));
        QVERIFY(choose(form.lines()->cmbElementType, "Материал"));
        form.type(form.jobs()->edJobNameFull, "Изменено ещё раз");
        form.save();
        QCOMPARE(answerer.texts, QStringList{"Выберите элемент"});
        QCOMPARE(RefBook::value("SELECT job_name_full FROM zv_jobs WHERE job_key = 4"), QStringLiteral("Изменено"));
        QCOMPARE(form.jobs()->edJobNameFull->text(), QStringLiteral("Изменено ещё раз"));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_job_lines"), QStringLiteral("3"));
    }

    // A line the database refuses takes the job's changes back with it: nothing is stored,
    // the job and the line stay as typed, to be corrected and saved again, both at once.
    void refusedLineStaysTyped()
    {
        TESTDB_EXEC("DROP TABLE zv_job_lines;\n"
                    "CREATE TABLE zv_job_lines (job_line_key INTEGER PRIMARY KEY, job_key INTEGER NOT NULL, "
                    "element_key INTEGER NOT NULL, norm NUMERIC(15,7) CHECK (norm < 100), norm_by INTEGER, "
                    "measure_key INTEGER, comment TEXT, reason_name TEXT, reason_key INTEGER);\n");
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        form.type(form.jobs()->edJobNameFull, "Сохранено");
        typeLine(form, "150");
        typeOver(form.lines()->edComment, "пояснение");
        form.save();
        QTRY_COMPARE(answerer.titles, QStringList{"database error"}); // a modeless dialog: seen at the answerer's next tick
        QCOMPARE(RefBook::value("SELECT job_name_full FROM zv_jobs WHERE job_key = 4"),
                 QStringLiteral("Разборка рулонных (полное)"));
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_job_lines"), QStringLiteral("0"));
        PanelZvJobLines *lines = form.lines();
        QCOMPARE(form.currentKey(), QStringLiteral("4"));
        QCOMPARE(form.jobs()->edJobNameFull->text(), QStringLiteral("Сохранено"));
        QVERIFY(lines->isEnabled());
        QCOMPARE(lines->cmbElement->cmbComboBox->currentText(), QStringLiteral("Рубероид"));
        QCOMPARE(lines->edNorm->dbText(), QStringLiteral("150.0000000"));
        QCOMPARE(lines->cmbMeasure->currentText(), QStringLiteral("м2"));
        QCOMPARE(lines->edComment->toPlainText(), QStringLiteral("пояснение"));

        RefBook::type(lines->edNorm, "15");
        form.save();
        QCOMPARE(RefBook::value("SELECT element_key, comment FROM zv_job_lines"), QStringLiteral("1|пояснение"));
        QCOMPARE(RefBook::value("SELECT job_name_full FROM zv_jobs WHERE job_key = 4"), QStringLiteral("Сохранено"));
    }

    // The job's remark and the norm of its chosen line typed, another user deletes or
    // changes that line: "Ok" stores neither the remark nor the line, says which line
    // stopped it, and keeps all that was typed; read anew, the job saves.
    void lineGoneMeanwhileStopsTheJob_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("deleted") << "DELETE FROM zv_job_lines WHERE job_line_key = 1"
                                 << "Работа не сохранена: ресурс «Кровельщик» этой работы удалил другой пользователь. "
                                    "Обновите список."
                                 << QStringList{"2|4|0.61", "3|5|0.02"};
        QTest::newRow("changed") << "UPDATE zv_job_lines SET norm = 23.1 WHERE job_line_key = 1"
                                 << "Работа не сохранена: ресурс «Кровельщик» этой работы изменил другой пользователь. "
                                    "Обновите список."
                                 << QStringList{"1|4|23.1", "2|4|0.61", "3|5|0.02"};
    }

    void lineGoneMeanwhileStopsTheJob()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        QVERIFY(clickRow(form.lines()->tblReference, 1, "1"));
        typeOver(form.jobs()->edComment, "Примечание к работе");
        RefBook::type(form.lines()->edNorm, "25");
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(peer).exec(other));

        DialogAnswerer answerer;
        form.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::value("SELECT Comment FROM zv_jobs WHERE job_key = 4"), QStringLiteral("ГЭСНр"));
        QCOMPARE(TestDb::rows("SELECT job_line_key, job_key, norm FROM zv_job_lines ORDER BY 1").size(), lines.size());
        for (const QString &line : lines) {
            const QStringList parts = line.split(QLatin1Char('|'));
            QVERIFY2(sameNumber(storedNorm(parts.at(0)), parts.at(2)), qPrintable(line));
        }
        QCOMPARE(form.currentKey(), QStringLiteral("4"));
        QCOMPARE(form.jobs()->edComment->toPlainText(), QStringLiteral("Примечание к работе"));
        QCOMPARE(form.lines()->edNorm->dbText(), QStringLiteral("25.0000000"));

        // Read anew ("Да": what was typed goes), the remark typed again saves.
        answerer.queue(QMessageBox::Yes);
        form.press(Qt::Key_R, Qt::AltModifier);
        typeOver(form.jobs()->edComment, "Примечание к работе");
        form.save();
        QCOMPARE(RefBook::value("SELECT Comment FROM zv_jobs WHERE job_key = 4"), QStringLiteral("Примечание к работе"));
    }

    // The context action "Удалить" removes the chosen line, after a question naming it and
    // its job ("Нет" preselected, and then nothing changes), and lists the others.
    void removeLine()
    {
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        QVERIFY(clickRow(form.lines()->tblReference, 1, "1"));
        const auto remove = [&]() { form.lines()->actDelete->trigger(); };
        const QString question = QStringLiteral("Удалить «Кровельщик» из ресурсов работы «Разборка рулонных (полное)»?");
        AskedQuestion asked = answerQuestion(remove, false);
        QCOMPARE(asked.text, question);
        QVERIFY(asked.noPreselected);
        QCOMPARE(RefBook::rows("SELECT job_line_key FROM zv_job_lines ORDER BY 1"), (QStringList{"1", "2", "3"}));

        QApplication::setActiveWindow(form.window);
        QApplication::processEvents();
        asked = answerQuestion(remove, true);
        QCOMPARE(asked.text, question);
        QCOMPARE(RefBook::rows("SELECT job_line_key FROM zv_job_lines ORDER BY 1"), (QStringList{"2", "3"}));
        QCOMPARE(columnOf(form.lines()->tblReference, 1), QStringList{"2"});
    }

    // The job's name cannot be read for the question (its table away a moment): "Удалить"
    // tells the failure once and asks nothing after it; the line stays.
    void removeLineAfterAFailedRead()
    {
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        QVERIFY(clickRow(form.lines()->tblReference, 1, "1"));
        QVERIFY(TestDb::exec(QStringLiteral("ALTER TABLE zv_jobs RENAME TO zv_jobs_away")));
        MessageBoxAnswerer answerer({QMessageBox::Yes});
        form.lines()->actDelete->trigger();
        QTest::qWait(50);
        QVERIFY(TestDb::exec(QStringLiteral("ALTER TABLE zv_jobs_away RENAME TO zv_jobs")));
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(takeErrorDialogWarnings().size(), 1);
        QCOMPARE(RefBook::rows("SELECT job_line_key FROM zv_job_lines ORDER BY 1"), (QStringList{"1", "2", "3"}));
    }

    // "Удалить" on the line shown after another user deleted or changed it: refused, naming
    // the line by its element and telling what the other user did; a line changed stays.
    void removeLineGoneMeanwhile_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("deleted") << "DELETE FROM zv_job_lines WHERE job_line_key = 3"
                                 << "Ресурс не удалён: ресурс «Краска МА-15» этой работы уже удалил "
                                    "другой пользователь. Обновите список."
                                 << QStringList{"1", "2"};
        QTest::newRow("changed") << "UPDATE zv_job_lines SET norm = 0.03 WHERE job_line_key = 3"
                                 << "Ресурс не удалён: ресурс «Краска МА-15» этой работы изменил "
                                    "другой пользователь. Обновите список."
                                 << QStringList{"1", "2", "3"};
    }

    void removeLineGoneMeanwhile()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        JobsForm form;
        QVERIFY(form.clickKey("5"));
        QVERIFY(clickRow(form.lines()->tblReference, 1, "3"));
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(peer).exec(other));
        DialogAnswerer answerer({QMessageBox::Yes});
        form.lines()->actDelete->trigger();
        QApplication::processEvents();
        QCOMPARE(answerer.texts,
                 (QStringList{"Удалить «Краска МА-15» из ресурсов работы «Разборка стальных (полное)»?",
                              message}));
        QCOMPARE(RefBook::rows("SELECT job_line_key FROM zv_job_lines ORDER BY 1"), left);
    }

    // Another user removes the line shown: Alt+R names it and its job, which stays chosen
    // with the lines left.
    void lineDeletedMeanwhileIsNamed()
    {
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        QVERIFY(clickRow(form.lines()->tblReference, 1, "1"));
        QString error;
        QSqlDatabase other = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(other).exec("DELETE FROM zv_job_lines WHERE job_line_key = 1"));

        DialogAnswerer answerer;
        form.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 QStringList{"Ресурс «Кровельщик» работы «Разборка рулонных (полное)» удалил другой пользователь."});
        QCOMPARE(form.currentKey(), QStringLiteral("4"));
        QCOMPARE(columnOf(form.lines()->tblReference, 1), QStringList{"2"});
    }

    // "Скопировать" stores the job shown as a new job with its resource lines, all at once:
    // the copy's figures are made of the same lines. A line typed in the editor, or a line
    // chosen and changed there, belongs to the copy; the job copied keeps its lines as
    // they were.
    void copyCarriesTheLines_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QStringList>("copied");
        // element|norm_by|measure_key|comment|reason_name|reason_key|norm, by element.
        const QString crane = QStringLiteral("3|2|5010|Подача|устаревший текст|5|0.61");
        const QString roofer = QStringLiteral("4|1|5009||Технологическая карта||22.4");
        QTest::newRow("the lines as stored") << QString() << QStringList{crane, roofer};
        QTest::newRow("a new line typed")
            << "new" << QStringList{QStringLiteral("1|1|5003||||0.5"), crane, roofer};
        QTest::newRow("a line chosen and changed")
            << "1" << QStringList{crane, QStringLiteral("4|1|5009|в копии|Технологическая карта||25")};
    }

    void copyCarriesTheLines()
    {
        QFETCH(QString, edited);
        QFETCH(QStringList, copied);
        const QString columns =
            QStringLiteral("element_key, norm_by, measure_key, comment, reason_name, reason_key, norm");
        const QString linesOf = QStringLiteral("SELECT %1 FROM zv_job_lines WHERE job_key = %2 ORDER BY element_key");
        const QStringList original = RefBook::rows(linesOf.arg(columns, "4"));
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        if (edited == QLatin1String("new")) {
            typeLine(form, "0,5");
        } else if (!edited.isEmpty()) {
            QVERIFY(clickRow(form.lines()->tblReference, 1, edited));
            RefBook::type(form.lines()->edNorm, "25");
            typeOver(form.lines()->edComment, "в копии");
        }
        form.copy();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT job_number FROM zv_jobs WHERE job_key = 8"),
                 QStringLiteral("58-01-001-01 (копия)"));
        const QStringList copy = RefBook::rows(linesOf.arg(columns, "8"));
        QCOMPARE(copy.size(), copied.size());
        for (int i = 0; i < copied.size(); ++i) {
            // The norms compared as numbers: each database writes its own scale.
            QStringList stored = copy.at(i).split(QLatin1Char('|'));
            QStringList expected = copied.at(i).split(QLatin1Char('|'));
            QVERIFY2(sameNumber(stored.takeLast(), expected.takeLast()), qPrintable(copy.at(i)));
            QCOMPARE(stored, expected);
        }
        QCOMPARE(RefBook::rows(linesOf.arg(columns, "4")), original);
        // The copy is shown, with its own lines and an empty editor.
        QCOMPARE(form.currentKey(), QStringLiteral("8"));
        QCOMPARE(columnOf(form.lines()->tblReference, 1).size(), copied.size());
        QVERIFY(form.lines()->AllFieldEmpty());
    }

    // The other user deletes or changes a line of the job after this window listed it: the
    // copy, which would not be what the window shows, is refused naming the line; neither
    // the copy nor any line of it is stored.
    void copyOfALineGoneMeanwhile_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted")
            << "DELETE FROM zv_job_lines WHERE job_line_key = 2"
            << "Работа не скопирована: ресурс «Кран 10 т» этой работы удалил другой пользователь. Обновите список.";
        QTest::newRow("changed")
            << "UPDATE zv_job_lines SET norm = 0.62 WHERE job_line_key = 2"
            << "Работа не скопирована: ресурс «Кран 10 т» этой работы изменил другой пользователь. Обновите список.";
    }

    void copyOfALineGoneMeanwhile()
    {
        QFETCH(QString, other);
        QFETCH(QString, message);
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("userB"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(peer).exec(other));
        const QStringList lines = RefBook::rows("SELECT * FROM zv_job_lines ORDER BY 1");

        DialogAnswerer answerer;
        form.copy();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_jobs"), QStringLiteral("7"));
        QCOMPARE(RefBook::rows("SELECT * FROM zv_job_lines ORDER BY 1"), lines);
    }

    // The element button asks for the kind first; with a kind it opens that kind's book,
    // and an element added there comes back chosen.
    void elementButton()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        PanelZvJobLines *lines = form.lines();
        QTest::mouseClick(lines->cmbElement->pbSelect, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList{"Выберите тип"});
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<DlgZvJobTicketElements *>(top));
        QApplication::setActiveWindow(form.window);

        QVERIFY(choose(lines->cmbElementType, "Профессия"));
        QTest::mouseClick(lines->cmbElement->pbSelect, Qt::LeftButton);
        QApplication::processEvents();
        auto *professions = qobject_cast<DlgZvJobTicketElements *>(QApplication::activeWindow());
        QVERIFY(professions);
        QCOMPARE(professions->windowTitle(), QStringLiteral("Справочник профессий"));
        RefBook added([professions](QWidget *, const QString &, bool) -> QModMainWindow * { return professions; });
        added.type("edElementName", "Жестянщик");
        added.save();
        QTRY_VERIFY(added.window.isNull());
        QCOMPARE(lines->cmbElement->cmbComboBox->currentText(), QStringLiteral("Жестянщик"));
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestJobLines)
#include "tst_db_joblines.moc"
