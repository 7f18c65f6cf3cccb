// The jobs directory on a small tree: the picker at each depth, the list's order and
// indentation, saving by where the picker ends (update, new child, changed name and
// code), Esc by where the focus is, the search by number, moves and their refusals,
// deletion and its refusals, copying, and texts stored exactly.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "otherwriter.h"
#include "questionanswer.h"
#include "refbookfixtures.h"
#include "usertyping.h"

#include "desktopwidth.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"

#include <QPlainTextEdit>

using namespace RefBookTest;
using namespace JobsTesting;

namespace {

// Codes of the fixture: the top rows by their numbers, the table row 3 by the segments of
// its number (its part and the table of the part), the jobs by the part after the second
// dash.
QString code3()
{
    return QStringLiteral("Р58") + padded("58") + padded("01") + padded("001");
}

BookSpec jobsSpec()
{
    BookSpec spec = bookSpec(makeWindow<DlgZvJobs>, QStringLiteral("zv_jobs"), QStringLiteral("job_key"),
                             QStringLiteral("job_name"));
    // The question names the row by its number and its full name.
    spec.questionColumn = 0;
    spec.questionNumberColumn = 2;
    return spec;
}

} // namespace

class TestJobs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
    }

    void cleanup() { TestDb::closeMain(); }

    void fixtureCodes()
    {
        QCOMPARE(codeOf("2"), QStringLiteral("Р58"));
        QCOMPARE(codeOf("3"), code3());
        QCOMPARE(codeOf("5"), code3() + padded("001-02"));
    }

    // The whole list in the order of the sort codes, each short name indented by four
    // blanks per ancestor, ten at the deepest level.
    void listOrderAndIndentation()
    {
        JobsForm form;
        QCOMPARE(form.window->windowTitle(), QStringLiteral("Справочник работ"));
        QCOMPARE(form.listColumn(1), (QStringList{"7", "1", "2", "3", "4", "5", "6"}));
        QCOMPARE(form.listColumn(3), (QStringList{"Прочее", "Ремонт", "    Кровли", "        Разборка",
                                                  "          Разборка рулонных", "          Разборка стальных",
                                                  "    Малярные"}));
        QCOMPARE(form.listColumn(4).at(4), QStringLiteral("100 м2"));
        // Money in kopecks, its thousands grouped.
        QCOMPARE(form.listColumn(5).at(4), QStringLiteral("1 984,60"));
        QVERIFY(!form.lines()->isEnabled());
    }

    // The list shows stored numbers as decimals with a comma on both databases (SQLite would
    // write a small REAL with an exponent), a sum with its thousands grouped, and the loaded
    // row shows them whole.
    void numbersOfTheListAndTheRow_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("small norm") << "labor_norm" << "0.00005" << "0,00005" << "0.0000500";
        QTest::newRow("least norm") << "labor_norm" << "0.0000001" << "0,0000001" << "0.0000001";
        QTest::newRow("long norm") << "labor_norm" << "12345678.1234567" << "12345678,1234567" << "12345678.1234567";
        QTest::newRow("negative norm") << "labor_norm" << "-0.5" << "-0,5" << "-0.5000000";
        QTest::newRow("large sum") << "direct_exp_sum" << "1234567890123.45" << "1 234 567 890 123,45"
                                   << "1234567890123.45";
    }

    void numbersOfTheListAndTheRow()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        QFETCH(QString, shown);
        TESTDB_EXEC(QStringLiteral("UPDATE zv_jobs SET %1 = %2 WHERE job_key = 4;\n").arg(column, stored));
        JobsForm form;
        const int listColumn = column == QLatin1String("labor_norm") ? 10 : 5;
        const int row = form.listColumn(1).indexOf(QStringLiteral("4"));
        QVERIFY(row >= 0);
        QCOMPARE(form.listColumn(listColumn).at(row), listed);
        QVERIFY(form.clickKey("4"));
        PanelZvJobs *jobs = form.jobs();
        QCOMPARE((column == QLatin1String("labor_norm") ? jobs->edLaborNorm : jobs->edDirectExpSum)->dbText(), shown);
    }

    // Below 1200 pixels of desktop the form and the resource lines take their compact
    // texts (the job list has them everywhere), and the columns share the desktop's width
    // instead of 1400 pixels. The form also
    // breaks its captions when the desktop's fonts would make them wider than the window.
    void layoutByDesktopWidth_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QString>("fullNameLabel");
        QTest::addColumn<QString>("workerTitle");
        QTest::addColumn<QString>("volumeTitle");
        QTest::addColumn<int>("nameWidth");
        // The list's titles are those of three lines everywhere: their narrow columns leave
        // the names room.
        QTest::newRow("wide") << 1600 << 7 << "Полное наименование" << "Оплата\nтруда\nрабочих"
                              << "Расход на какой объем" << 348;
        QTest::newRow("wide, large fonts") << 1600 << 14 << "Полное\nнаименование" << "Оплата\nтруда\nрабочих"
                                           << "Расход на какой объем" << 348;
        QTest::newRow("compact") << 1000 << 7 << "Полное\nнаименование" << "Оплата\nтруда\nрабочих"
                                 << "Расход на объем" << 240;
    }

    void layoutByDesktopWidth()
    {
        QFETCH(int, desktop);
        QFETCH(int, fontSize);
        QFETCH(QString, fullNameLabel);
        QFETCH(QString, workerTitle);
        QFETCH(QString, volumeTitle);
        QFETCH(int, nameWidth);
        const QFont font = QApplication::font();
        QFont sized = font;
        sized.setPointSize(fontSize);
        QApplication::setFont(sized);
        setAvailableDesktopWidth(desktop);
        JobsForm form;
        setAvailableDesktopWidth(0);
        QApplication::setFont(font);
        QCOMPARE(form.jobs()->lblJobNameFull->text(), fullNameLabel);
        QCOMPARE(form.jobs()->compactForm, fullNameLabel.contains(QLatin1Char('\n')));
        QCOMPARE(form.panel->tblReference->columnTitles.at(6), workerTitle);
        QCOMPARE(form.panel->tblReference->columnWidths.at(2), 90);
        QCOMPARE(form.panel->tblReference->columnWidths.at(3), nameWidth);
        QCOMPARE(form.lines()->tblReference->columnTitles.at(7), volumeTitle);
    }

    // Picking a row lists the rows under it; the row itself is loaded when that list
    // holds it (a top row, a job), a section without children clears the form, and a
    // section with children leaves the form as it was.
    void picking_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("top with children") << QStringList{"Ремонт"} << QStringList{"1", "2", "6"} << "1"
                                           << "Ремонт (полное)";
        QTest::newRow("top without children") << QStringList{"Прочее"} << QStringList{"7"} << "7" << "Прочее (полное)";
        QTest::newRow("section with children") << QStringList{"Ремонт", "Кровли"} << QStringList{"3"} << ""
                                               << "Ремонт (полное)";
        QTest::newRow("section without children") << QStringList{"Ремонт", "Малярные"} << QStringList() << "" << "";
        QTest::newRow("table") << QStringList{"Ремонт", "Кровли", "Разборка"} << QStringList{"4", "5"} << ""
                               << "Ремонт (полное)";
        QTest::newRow("job") << QStringList{"Ремонт", "Кровли", "Разборка", "Разборка стальных"}
                             << QStringList{"4", "5"} << "5" << "Разборка стальных (полное)";
    }

    void picking()
    {
        QFETCH(QStringList, path);
        QFETCH(QStringList, listed);
        QFETCH(QString, loaded);
        QFETCH(QString, fullName);
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.pickPath(path));
        QCOMPARE(form.listColumn(1), listed);
        QCOMPARE(form.currentKey(), loaded);
        QCOMPARE(form.jobs()->edJobNameFull->text(), fullName);
        QCOMPARE(form.lines()->isEnabled(), !loaded.isEmpty());
        QCOMPARE(form.jobs()->pbContextSearchJob->isEnabled(), loaded.isEmpty());
        QCOMPARE(answerer.titles, QStringList());
    }

    void loadedRowShowsItsFields()
    {
        JobsForm form;
        QVERIFY(form.clickKey("4"));
        PanelZvJobs *jobs = form.jobs();
        QCOMPARE(jobs->rowLevel, 3);
        QCOMPARE(form.level(0)->currentText(), QStringLiteral("Ремонт"));
        QCOMPARE(form.level(3)->currentText(), QStringLiteral("Разборка рулонных"));
        QCOMPARE(jobs->edJobNumber->text(), QStringLiteral("58-01-001-01"));
        QCOMPARE(jobs->cmbMeasure->cmbComboBox->currentCode(), QStringLiteral("1"));
        QCOMPARE(jobs->edDirectExpSum->dbText(), QStringLiteral("1984.60"));
        QCOMPARE(jobs->edLaborNorm->dbText(), QStringLiteral("22.4000000"));
        QCOMPARE(jobs->cmbKoeff2->currentText(), QStringLiteral("Коэффициент к норме (норма)"));
        QCOMPARE(jobs->cmbKoeffOverhead->currentCode(), QStringLiteral("2"));
        QCOMPARE(jobs->edComment->toPlainText(), QStringLiteral("ГЭСНр"));
        QVERIFY(form.lines()->isEnabled());
        QVERIFY(!jobs->pbContextSearchJob->isEnabled());
    }

    // The save updates the loaded row while the picker ends at its level, and inserts a
    // child of it when a name is typed one level deeper; the name and the sort code
    // follow the picker and the number.
    void saves_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("top renamed") << "7" << 0 << "Прочие работы" << "" << "7" << "Прочие работы||П";
        QTest::newRow("child of a top row") << "7" << 1 << "Новый раздел" << "70" << "8" << "Новый раздел|7|П70";
        QTest::newRow("section renamed, number changed")
            << "2" << 1 << "Крыши" << "59" << "2" << "Крыши|1|Р59";
        QTest::newRow("child of a table")
            << "3" << 3 << "Новая работа" << "58-01-001-09" << "8" << "Новая работа|3|" + code3() + padded("001-09");
        QTest::newRow("job renamed, number changed")
            << "4" << 3 << "Разборка кровель" << "58-01-001-07" << "4" << "Разборка кровель|3|" + code3() + padded("001-07");
    }

    void saves()
    {
        QFETCH(QString, loaded);
        QFETCH(int, level);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, written);
        QFETCH(QString, stored);
        JobsForm form;
        DialogAnswerer answerer;
        const QString before = storedJob(loaded);
        QVERIFY(form.clickKey(loaded));
        form.typeLevel(level, name);
        if (!number.isEmpty())
            form.type(form.jobs()->edJobNumber, number);
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedJob(written), stored);
        if (written != loaded) {
            QCOMPARE(storedJob(loaded), before);
            QCOMPARE(RefBook::value("SELECT job_name_full FROM zv_jobs WHERE job_key = " + written),
                     RefBook::value("SELECT job_name_full FROM zv_jobs WHERE job_key = " + loaded));
        }
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_jobs"), written == "8" ? QStringLiteral("8") : QStringLiteral("7"));
    }

    // In an empty directory the first row is a top row with key 1 whose code is its
    // number (NULL without one).
    void firstRowOfEmptyDirectory()
    {
        TESTDB_EXEC("DELETE FROM zv_jobs;\n");
        JobsForm form;
        DialogAnswerer answerer;
        form.typeLevel(0, "Работы");
        form.type(form.jobs()->edJobNameFull, "Все работы");
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT job_key, job_name, hierarchy_key, hierarchy_code, hierarchy_code IS NULL FROM zv_jobs")
                     .value(0)
                     .section('|', 0, 3),
                 QStringLiteral("1|Работы||"));
    }

    void requiredInputs_data()
    {
        QTest::addColumn<QString>("levelZero");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name in the picker") << "" << "Полное" << "Не заполнено обязательное значение!";
        QTest::newRow("no full name") << "Работы" << "" << "Введите наименование";
    }

    void requiredInputs()
    {
        QFETCH(QString, levelZero);
        QFETCH(QString, fullName);
        QFETCH(QString, message);
        JobsForm form;
        DialogAnswerer answerer;
        if (!levelZero.isEmpty())
            form.typeLevel(0, levelZero);
        if (!fullName.isEmpty())
            form.type(form.jobs()->edJobNameFull, fullName);
        form.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_jobs"), QStringLiteral("7"));
    }

    // Texts with quotes and percent signs are stored as typed in every text field.
    void textsStoredExactly()
    {
        const QString typed = QStringLiteral("Краска 'Люкс' %1 50%");
        JobsForm form;
        DialogAnswerer answerer;
        form.typeLevel(0, typed);
        form.type(form.jobs()->edJobNameFull, typed);
        form.type(form.jobs()->edJobNumber, typed);
        typeOver(form.jobs()->edComment, typed);
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        const QStringList fiveTimes{typed, typed, typed, typed, typed};
        QCOMPARE(RefBook::rows("SELECT job_name, job_name_full, job_number, Comment, hierarchy_code FROM zv_jobs "
                               "WHERE job_key = 8"),
                 QStringList{fiveTimes.join(QLatin1Char('|'))});
    }

    // Esc in the full name empties the form for a new row; anywhere else it shows the
    // stored row again. Over typed input it asks first: "Нет" keeps the input and the row.
    void escape()
    {
        JobsForm form;
        PanelZvJobs *jobs = form.jobs();
        QVERIFY(form.clickKey("4"));
        form.type(jobs->edJobNameFull, "Черновик");
        jobs->edComment->setFocus();
        {
            DialogAnswerer answerer({QMessageBox::No});
            form.press(Qt::Key_Escape);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY(answerer.texts.first().contains(QStringLiteral("не сохранен")));
        }
        QCOMPARE(form.currentKey(), QStringLiteral("4"));
        QCOMPARE(jobs->edJobNameFull->text(), QStringLiteral("Черновик"));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            form.press(Qt::Key_Escape);
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(form.currentKey(), QStringLiteral("4"));
        QCOMPARE(jobs->edJobNameFull->text(), QStringLiteral("Разборка рулонных (полное)"));
        jobs->edJobNameFull->setFocus();
        form.press(Qt::Key_Escape);
        QCOMPARE(form.currentKey(), QString());
        QCOMPARE(jobs->edJobNameFull->text(), QString());
        QCOMPARE(form.level(0)->currentText(), QString());
        QVERIFY(form.level(1)->isHidden());
        QCOMPARE(jobs->rowLevel, 0);
        QVERIFY(!form.lines()->isEnabled());
    }

    // A number typed into the empty form opens the row that has it, in any case; with a
    // row shown, the number is only edited.
    void searchByNumber_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("job") << "" << "58-01-001-02" << "5";
        QTest::newRow("spaces typed around the number") << "" << "  58-01-001-02 " << "5";
        QTest::newRow("other case") << "" << "р" << "1";
        QTest::newRow("unknown") << "" << "99-99" << "";
        QTest::newRow("row shown") << "7" << "58-01-001-02" << "7";
    }

    void searchByNumber()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        JobsForm form;
        if (!loaded.isEmpty())
            QVERIFY(form.clickKey(loaded));
        form.type(form.jobs()->edJobNumber, typed);
        QTest::keyClick(form.jobs()->edJobNumber, Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(form.currentKey(), shown);
        if (!loaded.isEmpty())
            QCOMPARE(form.jobs()->edJobNumber->text(), typed);
    }

    // The name search, offered while no row is shown, shows the row it finds; a
    // cancelled one leaves the form as it was.
    void searchByName()
    {
        JobsForm form;
        QVERIFY(form.jobs()->pbContextSearchJob->isEnabled());
        form.search(form.jobs()->pbContextSearchJob, "стальных", "5");
        QCOMPARE(form.currentKey(), QStringLiteral("5"));
        QCOMPARE(form.searchTitles, QStringList{"Контекстный поиск"});
        QVERIFY(!form.jobs()->pbContextSearchJob->isEnabled());
        form.jobs()->edJobNameFull->setFocus();
        form.press(Qt::Key_Escape);
        QVERIFY(form.jobs()->pbContextSearchJob->isEnabled());
        // A search cancelled changes nothing: a new job being typed stays as typed.
        form.type(form.jobs()->edJobNameFull, "Новая работа");
        form.type(form.jobs()->edJobNumber, "58-01-001-05");
        form.search(form.jobs()->pbContextSearchJob, QString(), QString());
        QCOMPARE(form.currentKey(), QString());
        QCOMPARE(form.jobs()->edJobNameFull->text(), QStringLiteral("Новая работа"));
        QCOMPARE(form.jobs()->edJobNumber->text(), QStringLiteral("58-01-001-05"));
    }

    void moveRefused_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("sectionName");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("message");
        QTest::newRow("under itself") << "3" << "Разборка" << "3" << "В качестве раздела выбрана сама работа";
        QTest::newRow("into its own subtree") << "2" << "Разборка" << "3"
                                              << "Нельзя перенести раздел в его собственный подраздел";
        QTest::newRow("under a job") << "7" << "стальных" << "5" << "Превышен уровень вложенности разделов";
        QTest::newRow("subtree too deep") << "2" << "Малярные" << "6" << "Превышен уровень вложенности разделов";
        QTest::newRow("nothing chosen") << "" << "Малярные" << "6"
                                        << "Не выбрана работа или раздел, которые нужно перенести";
    }

    void moveRefused()
    {
        QFETCH(QString, row);
        QFETCH(QString, sectionName);
        QFETCH(QString, section);
        QFETCH(QString, message);
        const QStringList before = RefBook::rows("SELECT job_key, hierarchy_key, hierarchy_code FROM zv_jobs ORDER BY 1");
        JobsForm form;
        DialogAnswerer answerer;
        if (!row.isEmpty())
            QVERIFY(form.clickKey(row));
        form.search(form.jobs()->pbChangeParent, sectionName, section);
        QCOMPARE(form.searchTitles, QStringList{"Выберите раздел"});
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::rows("SELECT job_key, hierarchy_key, hierarchy_code FROM zv_jobs ORDER BY 1"), before);
    }

    // A moved row takes its new parent and a code made from its key; the rows below it
    // get the codes of their new depths from their numbers. A cancelled search moves
    // nothing.
    void move()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("2"));
        form.search(form.jobs()->pbChangeParent, "Прочее", "7");
        QCOMPARE(answerer.titles, QStringList());
        const QString moved = QStringLiteral("П2");
        const QString table = moved + padded("58") + padded("01") + padded("001");
        QCOMPARE(storedJob("2"), "Кровли|7|" + moved);
        QCOMPARE(storedJob("3"), "Разборка|2|" + table);
        QCOMPARE(storedJob("4"), "Разборка рулонных|3|" + table + padded("001-01"));
        QCOMPARE(storedJob("5"), "Разборка стальных|3|" + table + padded("001-02"));
        QCOMPARE(storedJob("6"), QStringLiteral("Малярные|1|Р62"));
        // The picker shows the row's new place; the moved row stays chosen in the list, and
        // its next "Ok" updates it there.
        QCOMPARE(form.level(0)->currentText(), QStringLiteral("Прочее"));
        QCOMPARE(form.level(1)->currentText(), QStringLiteral("Кровли"));
        QCOMPARE(form.currentKey(), QStringLiteral("2"));

        form.search(form.jobs()->pbChangeParent, QString(), QString());
        QCOMPARE(storedJob("2"), "Кровли|7|" + moved);
    }

    // A row is never put under a job, a row that documents use or that holds a job's
    // figures: neither moved there ("В другой раздел") nor saved as a new row below it
    // (typed into the picker's level below the job shown). Nothing changes; the job stays a
    // job, which plans, orders and estimates take. ("Прочее", 7, is a job here.)
    void rowNeverUnderAJob_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("reason");
        QTest::newRow("order lines") << "INSERT INTO ZV_Order_Lines (line_key, job_key) VALUES (1, 7);\n"
                                     << "её используют работы заказов";
        QTest::newRow("plan jobs and estimate lines")
            << "INSERT INTO ZV_Work_Plans_Lines (line_key, job_key) VALUES (1, 7);\n"
               "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key) VALUES (1, 1, 7);\n"
            << "её используют работы планов работ, строки смет";
        QTest::newRow("a norm") << "UPDATE zv_jobs SET labor_norm = 0.04 WHERE job_key = 7;\n"
                                << "у неё есть затраты, нормы или ресурсы";
        QTest::newRow("a resource line")
            << "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm) VALUES (1, 7, 4, 1);\n"
            << "у неё есть затраты, нормы или ресурсы";
    }

    void rowNeverUnderAJob()
    {
        QFETCH(QString, use);
        QFETCH(QString, reason);
        TESTDB_EXEC(use);
        const QString message =
            QStringLiteral("Строку нельзя поместить под «Прочее»: это работа, а не раздел (%1). Выберите раздел.")
                .arg(reason);
        const QString tree = QStringLiteral("SELECT job_key, job_name, hierarchy_key, hierarchy_code FROM zv_jobs "
                                            "ORDER BY 1");
        const QStringList before = RefBook::rows(tree);
        JobsForm form;
        {
            DialogAnswerer answerer;
            QVERIFY(form.clickKey("6"));
            form.search(form.jobs()->pbChangeParent, "Прочее", "7");
            QCOMPARE(answerer.texts, QStringList{message});
            QCOMPARE(RefBook::rows(tree), before);
        }
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("7"));
        form.typeLevel(1, "Новая работа");
        form.type(form.jobs()->edJobNameFull, "Новая работа под работой");
        form.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::rows(tree), before);
    }

    // A norm table moved under another collection stays chosen, shown where it now is: its
    // next "Ok" updates it there (it is no second row of its number, nor a new row).
    void movedRowStaysChosen()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("3"));
        form.search(form.jobs()->pbChangeParent, "Малярные", "6");
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(form.currentKey(), QStringLiteral("3"));
        QVERIFY(form.listColumn(1).contains(QStringLiteral("3")));
        QCOMPARE(form.jobs()->edJobNumber->text(), QStringLiteral("58-01-001"));
        form.type(form.jobs()->edJobNameFull, "Разборка (перенесена)");
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_jobs"), QStringLiteral("7"));
        QCOMPARE(RefBook::rows("SELECT job_name_full, hierarchy_key FROM zv_jobs WHERE job_key = 3"),
                 QStringList{"Разборка (перенесена)|6"});
        // Its number changed, the same row takes it, and its jobs follow it in the list.
        form.type(form.jobs()->edJobNumber, "62-01-005");
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_jobs"), QStringLiteral("7"));
        const QString table = QStringLiteral("Р62") + padded("62") + padded("01") + padded("005");
        QCOMPARE(codeOf("3"), table);
        QCOMPARE(codeOf("4"), table + padded("001-01"));
        QCOMPARE(codeOf("5"), table + padded("001-02"));
    }

    // Alt+R (or "Обновить") with a job shown keeps the list as the user had it, every row or
    // the rows of the table picked, the job chosen and shown: the picker, which shows the
    // job's own sections, never narrows the list read anew.
    void readAnewKeepsTheList_data()
    {
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("listed");
        const QStringList every{"7", "1", "2", "3", "4", "5", "6"};
        QTest::newRow("every row, Alt+R") << QStringList() << "Alt+R" << every;
        QTest::newRow("every row, Обновить") << QStringList() << "Обновить" << every;
        QTest::newRow("the rows of a table picked")
            << QStringList{"Ремонт", "Кровли", "Разборка"} << "Alt+R" << QStringList{"4", "5"};
    }

    void readAnewKeepsTheList()
    {
        QFETCH(QStringList, picked);
        QFETCH(QString, way);
        QFETCH(QStringList, listed);
        JobsForm form;
        DialogAnswerer answerer;
        if (!picked.isEmpty())
            QVERIFY(form.pickPath(picked));
        QCOMPARE(form.listColumn(1), listed);
        QVERIFY(form.clickKey("5"));
        for (int time = 0; time < 2; ++time) {
            if (way == QLatin1String("Alt+R"))
                form.press(Qt::Key_R, Qt::AltModifier);
            else
                form.jobs()->actRefresh->trigger();
            QApplication::processEvents();
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(form.listColumn(1), listed);
            QCOMPARE(form.currentKey(), QStringLiteral("5"));
            QCOMPARE(form.jobs()->edJobNumber->text(), QStringLiteral("58-01-001-02"));
        }
    }

    void moveUnderTable()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("7"));
        form.search(form.jobs()->pbChangeParent, "Разборка", "3");
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedJob("7"), "Прочее|3|" + code3() + padded("7"));
    }

    // A row with children or one that a resource line, plan or order names stays.
    void removeRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("reason");
        QTest::newRow("section with children") << "3" << "" << "подчинённые разделы и работы";
        QTest::newRow("justification of a line")
            << "7" << "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, reason_key) VALUES (1, 4, 1, 7);\n"
            << "обоснования ресурсных строк";
        QTest::newRow("work plan") << "7" << "INSERT INTO ZV_Work_Plans_Lines (line_key, job_key) VALUES (1, 7);\n"
                                   << "работы планов работ";
        QTest::newRow("work order") << "5" << "INSERT INTO ZV_Order_Lines (line_key, job_key) VALUES (1, 5);\n"
                                    << "работы заказов";
        QTest::newRow("estimate") << "5"
                                  << "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key) VALUES (1, 1, 5);\n"
                                  << "строки смет";
    }

    void removeRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, use);
        QFETCH(QString, reason);
        if (!use.isEmpty())
            TESTDB_EXEC(use);
        const BookSpec spec = jobsSpec();
        checkDeleteRefused(spec, key, reason);
    }

    // Alt+D asks a question that names the row by its number and its full name, "Нет"
    // preselected: Enter keeps the row. A job's copy is told from the job by its number.
    void removalQuestionNamesTheRow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("question");
        QTest::newRow("job") << "5" << "Удалить запись № 58-01-001-02 «Разборка стальных (полное)» из справочника?";
        QTest::newRow("copy of a job")
            << "8" << "Удалить запись № 58-01-001-01 (копия) «Разборка рулонных (полное)» из справочника?";
        QTest::newRow("row at the top") << "7" << "Удалить запись № П «Прочее (полное)» из справочника?";
        QTest::newRow("row without a number") << "9" << "Удалить запись «Без номера» из справочника?";
    }

    void removalQuestionNamesTheRow()
    {
        QFETCH(QString, key);
        QFETCH(QString, question);
        TESTDB_EXEC("INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key) "
                    "VALUES (8, 'Разборка рулонных (полное)', '58-01-001-01 (копия)', 'Разборка рулонных', 3);\n"
                    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key) "
                    "VALUES (9, 'Без номера', NULL, 'Без номера', NULL);\n");
        const QStringList before = RefBook::rows("SELECT * FROM zv_jobs ORDER BY 1");
        JobsForm form;
        QVERIFY(form.clickKey(key));
        const AskedQuestion asked = answerQuestion([&]() { form.press(Qt::Key_D, Qt::AltModifier); }, false);
        QCOMPARE(asked.text, question);
        QVERIFY(asked.noPreselected);
        QCOMPARE(RefBook::rows("SELECT * FROM zv_jobs ORDER BY 1"), before);
    }

    // A job goes with its resource lines.
    void removeWithLines()
    {
        TESTDB_EXEC("INSERT INTO zv_job_lines (job_line_key, job_key, element_key) VALUES (1, 5, 1);\n"
                    "INSERT INTO zv_job_lines (job_line_key, job_key, element_key) VALUES (2, 4, 1);\n");
        const BookSpec spec = jobsSpec();
        checkDelete(spec, "5");
        QCOMPARE(RefBook::rows("SELECT job_line_key FROM zv_job_lines"), QStringList{"2"});
    }

    // A job deleted (Alt+D from one of its fields) leaves the form clean, the picker at its
    // empty top level: its name no longer stands there, and "Ok" then stores nothing.
    void deletedJobLeavesTheFormClean()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("5"));
        form.jobs()->edComment->setFocus();
        form.press(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 QStringList{"Удалить запись № 58-01-001-02 «Разборка стальных (полное)» из справочника?"});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_jobs WHERE job_key = 5"), QStringLiteral("0"));
        for (int level = 0; level < 4; ++level)
            QCOMPARE(form.level(level)->currentText(), QString());
        QCOMPARE(form.currentKey(), QString());
        QVERIFY(!form.lines()->isEnabled());
        form.save();
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_jobs"), QStringLiteral("6"));
    }

    // "Скопировать" stores the shown job again under a new key, beside it in the tree
    // (its number marked as the copy's: tst_db_jobnumbers).
    void copyAtDeepestLevel()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        form.copy();
        QCOMPARE(answerer.titles, QStringList());
        const QString columns = QStringLiteral("job_name, job_name_full, measure_key, hierarchy_key, koeff_2, "
                                               "koeff_overhead, Comment");
        QCOMPARE(RefBook::value(QStringLiteral("SELECT %1 FROM zv_jobs WHERE job_key = 8").arg(columns)),
                 RefBook::value(QStringLiteral("SELECT %1 FROM zv_jobs WHERE job_key = 4").arg(columns)));
        QVERIFY(sameNumber(RefBook::value("SELECT direct_exp_sum FROM zv_jobs WHERE job_key = 8"), "1984.6"));
    }

    // A job naming a unit, a coefficient or a section that the other user deletes before Ok
    // or at the same moment (committed while the save waits): nothing naming it is stored,
    // the refusal names it, the form keeps what was typed.
    void jobNamingADeletedRecord_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("sameMoment");
        QTest::addColumn<QString>("named");
        QTest::newRow("unit, before Ok") << "unit" << "DELETE FROM zv_Measures WHERE Measure_key = 2" << false
                                         << "единицу измерения «м2»";
        QTest::newRow("coefficient, at the same moment")
            << "coefficient" << "DELETE FROM ZV_Koeff WHERE koef_key = 1" << true
            << "коэффициент «Коэффициент к норме (норма)»";
        QTest::newRow("section of a new job, at the same moment")
            << "section" << "DELETE FROM zv_jobs WHERE job_key = 3" << true << "раздел «Разборка»";
    }

    void jobNamingADeletedRecord()
    {
        QFETCH(QString, what);
        QFETCH(QString, deletion);
        QFETCH(bool, sameMoment);
        QFETCH(QString, named);
        JobsForm form;
        PanelZvJobs *jobs = form.jobs();
        if (what == QLatin1String("unit")) {
            QVERIFY(form.clickKey("4"));
            jobs->cmbMeasure->cmbComboBox->select(QStringLiteral("2"));
        } else if (what == QLatin1String("coefficient")) {
            QVERIFY(form.clickKey("5"));
            jobs->cmbKoeffVyp->select(QStringLiteral("1"));
        } else {
            QVERIFY(form.clickKey("3"));
            form.typeLevel(3, QStringLiteral("Новая работа"));
            form.type(jobs->edJobNumber, QStringLiteral("58-01-001-09"));
        }
        typeOver(jobs->edComment, QStringLiteral("проверено"));
        QString error;
        DialogAnswerer answerer;
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, [&] { form.save(); }, &error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Запись не сохранена: другой пользователь удалил %1. "
                                                            "Обновите список и выберите другое значение.")
                                                 .arg(named)});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_jobs WHERE Comment = 'проверено' OR job_name = 'Новая работа'"),
                 QStringLiteral("0"));
        QCOMPARE(jobs->edComment->toPlainText(), QStringLiteral("проверено"));
    }

    // The unit's button opens the units book; a unit added there comes back chosen.
    void unitAddedThroughButton()
    {
        JobsForm form;
        DialogAnswerer answerer;
        QTest::mouseClick(form.jobs()->cmbMeasure->pbSelect, Qt::LeftButton);
        QApplication::processEvents();
        QModMainWindow *units = qobject_cast<QModMainWindow *>(QApplication::activeWindow());
        QVERIFY(units && units != form.window);
        QCOMPARE(units->windowTitle(), QStringLiteral("Измерители объема работ"));
        RefBook added([units](QWidget *, const QString &, bool) -> QModMainWindow * { return units; });
        added.type("edName", "1000 м3");
        added.save();
        QTRY_VERIFY(added.window.isNull());
        QCOMPARE(form.jobs()->cmbMeasure->cmbComboBox->currentText(), QStringLiteral("1000 м3"));
        QCOMPARE(answerer.titles, QStringList());
    }
};

VELMORA_TEST_MAIN(TestJobs)
#include "tst_db_jobs.moc"
