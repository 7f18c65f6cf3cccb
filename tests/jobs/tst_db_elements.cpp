// The job-ticket elements through their windows: the four kinds and what each shows and
// stores, the search by nomenclature number, texts stored exactly, the refusal to
// delete an element still in use, and the window opened from a combo's button.
#include "jobsfixtures.h"
#include "jobstesting.h"
#include "otherwriter.h"
#include "questionanswer.h"

#include "panelzvjobticketelements.h"

using namespace RefBookTest;
using namespace JobsTesting;

namespace {

// Lists the inputs whose visibility depends on the kind of element. shownOf returns the visible
// ones in this order, so the expected lists in kinds_data and windowOfNoKind must keep it: a
// material's window gives edElementName, edStuffNumber, cmbMeasure.
const QStringList kindInputs{"cmbElementType", "edElementName", "edStuffNumber", "cmbProfession",
                             "edQualification", "cmbMeasure"};

// Describes an elements window to the shared checks (checkDelete, checkDeleteRefused,
// checkNotifiedSave, checkNameRequired): its table, key and name columns, its name input and the
// message for an empty name. The table is the same for the four kinds; the type picks the window,
// and for 1050 also the number that the removal question quotes.
BookSpec elementsSpec(int type)
{
    BookSpec spec = bookSpec(elementsWindow(type), QStringLiteral("zv_job_ticket_elements"),
                             QStringLiteral("element_key"), QStringLiteral("element_name"),
                             QStringLiteral("edElementName"), QStringLiteral("Введите наименование"));
    // The question names the element, a material with its nomenclature number.
    spec.questionColumn = 0;
    // For type 1050 the question reads «№ 01.7-0111 «Гвозди»»; the other kinds leave the number
    // column unset, and their question gives the name alone.
    if (type == 1050)
        spec.questionNumberColumn = 3;
    return spec;
}

// The cast yields null for a panel of another class, and the tests use the result directly, so the
// book must have been opened through elementsWindow.
PanelZvJobTicketElements *elementsPanel(RefBook &book)
{
    return qobject_cast<PanelZvJobTicketElements *>(book.panel);
}

} // namespace

// Each test starts from the same eight elements: materials 1, 2 and 8, machine 3, professions 4
// and 5, employees 6 and 7. Several tests rely on these keys, and on 9 being the key of the next
// element saved, so a change to the fixture's elements has to be carried into the expected values
// here.
class TestElements : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row, not just once per test function, so
    // what one row inserts or deletes does not reach the next. If the fixture fails to load,
    // QVERIFY fails here and the test itself is not run.
    void init()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertElements());
    }

    void cleanup() { TestDb::closeMain(); }

    void kinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("nameCaption");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("shownColumns");
        QTest::addColumn<QStringList>("rows");
        // The rows are expected in the order of their names: Гвозди has key 8 and still comes
        // before key 2 and key 1. It has no unit, hence the empty last cell after the final bar.
        QTest::newRow("materials") << 1050 << "Справочник материалов работ" << "Список материалов работ"
                                   << "Наименование материала"
                                   << QStringList{"edElementName", "edStuffNumber", "cmbMeasure"}
                                   << QStringList{"Наименование", "Номенклатурный номер", "Ед. измер."}
                                   << QStringList{"Гвозди|01.7-0111|", "Краска МА-15|14.4.04-ABC1|т",
                                                  "Рубероид|12.1.02-0001|м2"};
        QTest::newRow("machines") << 1051 << "Справочник механизмов и машин" << "Список механизмов и машин"
                                  << "Наименование механизма / машины" << QStringList{"edElementName", "cmbMeasure"}
                                  << QStringList{"Наименование", "Ед. измер."} << QStringList{"Кран 10 т|маш.-ч"};
        QTest::newRow("professions") << 1052 << "Справочник профессий" << "Список профессий"
                                     << "Наименование профессии" << QStringList{"edElementName"}
                                     << QStringList{"Наименование"} << QStringList{"Кровельщик", "Маляр"};
        QTest::newRow("personnel") << 1053 << "Справочник персонала" << "Список персонала" << "Фамилия Имя Отчество"
                                   << QStringList{"edElementName", "cmbProfession", "edQualification"}
                                   << QStringList{"ФИО", "Профессия", "Квалификация"}
                                   << QStringList{"Иванов Пётр|Кровельщик|4", "Петров Иван|Маляр|3"};
    }

    // Compares the window's texts, its visible inputs, its visible column titles and its rows with
    // the data. No row expects cmbElementType among the inputs, because a window of one kind does
    // not offer the choice of kind.
    void kinds()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QString, nameCaption);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, shownColumns);
        QFETCH(QStringList, rows);
        RefBook book(elementsWindow(type));
        QCOMPARE(book.window->windowTitle(), title);
        QCOMPARE(book.panel->lblList->text(), caption);
        QCOMPARE(elementsPanel(book)->lblElementName->text(), nameCaption);
        QCOMPARE(shownOf(book.panel, kindInputs), inputs);
        QPopTableView *table = book.panel->tblReference;
        QStringList titles;
        // Holds the model indexes of the visible columns, in model order. The titles and the cells
        // are both picked through it, so a hidden column drops out of both and the two comparisons
        // stay aligned.
        QList<int> shown;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            if (!table->isColumnHidden(column)) {
                titles << table->model()->headerData(column, Qt::Horizontal).toString();
                shown << column;
            }
        }
        QCOMPARE(titles, shownColumns);
        QStringList listed;
        for (const QString &row : book.list()) {
            const QStringList cells = row.split(QLatin1Char('|'));
            QStringList kept;
            // The cells of a listed row are addressed by model column, hidden ones included, so
            // they are reduced to the visible ones here. value() gives an empty string for an
            // index past the end, where at() would assert.
            for (int column : shown)
                kept << cells.value(column);
            listed << kept.join(QLatin1Char('|'));
        }
        QCOMPARE(listed, rows);
    }

    // A new element of each kind stores the window's kind and the inputs of its kind;
    // the others are NULL.
    void addEachKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");
        // The stored text follows the SELECT in addEachKind: name, type, unit, qualification,
        // profession, nomenclature number. «кг» has the key 5005, and a material has neither
        // qualification nor profession, which leaves two empty places before 11.2-7.
        QTest::newRow("material") << 1050 << "Олифа|1050|5005|||11.2-7";
        QTest::newRow("machine") << 1051 << "Олифа|1051|5005|||";
        QTest::newRow("profession") << 1052 << "Олифа|1052||||";
        // The two fives are different things: the first is the qualification typed, the second the
        // key of the profession «Маляр».
        QTest::newRow("personnel") << 1053 << "Олифа|1053||5|5|";
    }

    // Fills whichever inputs the window shows, so one body serves the four kinds: 1050 gets a
    // number and a unit, 1051 a unit, 1052 the name alone, 1053 a profession and a qualification.
    // An input wrongly hidden is then left unfilled and shows up as an empty place in the stored
    // row.
    void addEachKind()
    {
        QFETCH(int, type);
        QFETCH(QString, stored);
        RefBook book(elementsWindow(type));
        DialogAnswerer answerer;
        PanelZvJobTicketElements *panel = elementsPanel(book);
        book.type("edElementName", "Олифа");
        // isVisible() is true only when the window itself is shown too, so these branches depend
        // on the book having been opened on screen.
        if (panel->edStuffNumber->isVisible())
            book.type("edStuffNumber", "11.2-7");
        if (panel->cmbMeasure->isVisible())
            QVERIFY(choose(panel->cmbMeasure, "кг"));
        if (panel->cmbProfession->isVisible()) {
            QVERIFY(choose(panel->cmbProfession, "Маляр"));
            book.type("edQualification", "5");
        }
        book.save();
        // No titles means that no message box came up during the save, so the row read next was
        // written without a warning or an error.
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT element_name, element_type, measure_key, qualification, profession_key, "
                               "stuff_number FROM zv_job_ticket_elements WHERE element_key = 9"),
                 QStringList{stored});
        // The next new element is of the window's kind again.
        QCOMPARE(panel->cmbElementType->currentCode(), QString::number(type));
    }

    // Texts with quotes and percent signs are stored as typed; the spaces typed around a
    // name or a number, and doubled inside a name, are not.
    void namesStoredExactly_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The quotes would break an SQL text put together by hand, and %1 would be replaced if the
        // text went through QString::arg as a pattern.
        const QString quoted = QStringLiteral("Краска 'Люкс' %1 50%");
        QTest::newRow("name") << "edElementName" << quoted << quoted;
        // The number is compared with the first 20 characters of the text. This text is exactly 20
        // characters long, so it is expected back whole, with its last percent sign.
        QTest::newRow("nomenclature number") << "edStuffNumber" << quoted << quoted.left(20);
        QTest::newRow("name with spaces") << "edElementName" << "  Рубероид   РКП-350 " << "Рубероид РКП-350";
        QTest::newRow("number with spaces") << "edStuffNumber" << " 12.1.02-0009  " << "12.1.02-0009";
    }

    void namesStoredExactly()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        RefBook book(elementsWindow(1050));
        DialogAnswerer answerer;
        // A save needs a name, so one is typed first even when the number is under test. When the
        // field is the name itself, the second typing replaces this one: the stored value is
        // expected without «Краска» in front.
        book.type("edElementName", "Краска");
        book.type(field, typed);
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        const QString column = field == "edElementName" ? "element_name" : "stuff_number";
        QCOMPARE(RefBook::value(QStringLiteral("SELECT %1 FROM zv_job_ticket_elements WHERE element_key = 9").arg(column)),
                 stored);
    }

    // Changes the profession of employee 6 from 4 to 5 and saves. The row must be updated under
    // its own key, with its name, type and qualification 4 untouched.
    void editKeepsKey()
    {
        RefBook book(elementsWindow(1053));
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("6"));
        QCOMPARE(book.text("edElementName"), QStringLiteral("Иванов Пётр"));
        QCOMPARE(book.code("cmbProfession"), QStringLiteral("4"));
        QVERIFY(choose(elementsPanel(book)->cmbProfession, "Маляр"));
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::rows("SELECT element_name, element_type, profession_key, qualification FROM "
                               "zv_job_ticket_elements WHERE element_key = 6"),
                 QStringList{"Иванов Пётр|1053|5|4"});
        // Still the eight elements of the fixture: a save that inserted a copy would give nine.
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_job_ticket_elements"), QStringLiteral("8"));
    }

    // The profession chosen for an employee, deleted by the other user before Ok or at the
    // same moment (committed while the save waits): the employee keeps the profession it
    // has, the refusal names the one chosen, the form keeps it.
    void professionDeletedMeanwhile_data()
    {
        QTest::addColumn<bool>("sameMoment");
        QTest::newRow("before Ok") << false;
        QTest::newRow("at the same moment") << true;
    }

    // Employee 6 has profession 4 and is given 5 in the form, while the deletion removes element
    // 5. The save runs inside actWhileOtherWrites, which places the deletion before it or lets it
    // be committed while the save waits. In both cases the same message is expected, so the user
    // can't tell the two apart.
    void professionDeletedMeanwhile()
    {
        QFETCH(bool, sameMoment);
        RefBook book(elementsWindow(1053));
        QVERIFY(book.clickKey("6"));
        QVERIFY(choose(elementsPanel(book)->cmbProfession, "Маляр"));
        const QString deletion = QStringLiteral("DELETE FROM zv_job_ticket_elements WHERE element_key = 5");
        QString error;
        DialogAnswerer answerer;
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, [&] { book.save(); }, &error), qPrintable(error));
        QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: другой пользователь удалил профессию «Маляр». "
                                             "Обновите список и выберите другое значение."});
        QCOMPARE(RefBook::value("SELECT profession_key FROM zv_job_ticket_elements WHERE element_key = 6"),
                 QStringLiteral("4"));
        // The database keeps 4 while the form still shows 5, so the refused choice is neither
        // written nor thrown away.
        QCOMPARE(book.code("cmbProfession"), QStringLiteral("5"));
    }

    // A nomenclature number typed into the blank form opens the material that has it, in
    // any letter case; typed while another element is shown, or of another kind, it
    // opens nothing.
    void searchByNumber_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("as stored") << "" << "12.1.02-0001" << "1";
        QTest::newRow("other case") << "" << "14.4.04-abc1" << "2";
        QTest::newRow("spaces typed around it") << "" << " 12.1.02-0001  " << "1";
        QTest::newRow("machine's number") << "" << "91.05-014" << "";
        QTest::newRow("unknown") << "" << "00.0-0000" << "";
        // Element 8 is already open, so the number of element 1 counts as an edit of element 8,
        // and the form must not jump to the other material.
        QTest::newRow("while another is shown") << "8" << "12.1.02-0001" << "8";
    }

    void searchByNumber()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        RefBook book(elementsWindow(1050));
        DialogAnswerer answerer;
        if (!loaded.isEmpty())
            QVERIFY(book.clickKey(loaded));
        book.type("edStuffNumber", typed);
        // Tab takes the focus out of the field, which ends the typing, and processEvents lets the
        // queued work finish before the form is examined.
        QTest::keyClick(book.lineEditOf("edStuffNumber"), Qt::Key_Tab);
        QApplication::processEvents();
        // An empty key means that the form is still blank, as expected for the unknown number and
        // for the machine's.
        QCOMPARE(book.currentKey(), shown);
        // For the number typed in another letter case the name is checked as well, to show that
        // the element's data was loaded and not its key alone.
        if (shown == "2")
            QCOMPARE(book.text("edElementName"), QStringLiteral("Краска МА-15"));
        QCOMPARE(answerer.titles, QStringList());
    }

    // An element that others still name stays; one no one names goes.
    void removeRefusedWhileUsed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("reason");
        QTest::newRow("resource line")
            << "1" << "INSERT INTO zv_job_lines (job_line_key, job_key, element_key) VALUES (1, 1, 1);\n"
            << "ресурсные строки работ";
        QTest::newRow("brigade member")
            << "6" << "INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1, 1, 6);\n"
            << "составы бригад";
        QTest::newRow("price")
            << "1" << "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (1, 1, '2026-01-01', 5);\n"
            << "цены материалов";
        QTest::newRow("rest")
            << "1" << "INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (1, 1, '2026-01-01', 5);\n"
            << "остатки материалов";
        // Nothing has to be inserted: in the fixture employee 6 already has profession 4.
        QTest::newRow("profession of an employee") << "4" << "" << "сотрудники этой профессии";
        QTest::newRow("plan resource")
            << "1" << "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key) VALUES (1, 1, 1);\n"
            << "ресурсы работ планов";
        QTest::newRow("order resource")
            << "3" << "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key) VALUES (1, 1, 3);\n"
            << "ресурсы работ заказов";
        QTest::newRow("executor in the status log")
            << "7" << "INSERT INTO ZV_Orders_log (line_key, order_key, worker_key) VALUES (1, 1, 7);\n"
            << "на неё ссылается журнал статусов заказов.";
    }

    // Adds the row that uses the element, if the case needs one, and then tries the deletion in
    // the window of the element's own kind.
    void removeRefusedWhileUsed()
    {
        QFETCH(QString, key);
        QFETCH(QString, use);
        QFETCH(QString, reason);
        if (!use.isEmpty())
            TESTDB_EXEC(use);
        // The kind is read from the element, so the data needs the key alone: key 1 gives the
        // window 1050, key 3 gives 1051, key 4 gives 1052 and key 6 gives 1053. A window of
        // another kind would not list the element.
        const int type = RefBook::value("SELECT element_type FROM zv_job_ticket_elements WHERE element_key = " + key).toInt();
        const BookSpec spec = elementsSpec(type);
        checkDeleteRefused(spec, key, reason);
    }

    // Alt+D asks a question that names the element of the window's kind, a material with
    // its nomenclature number, "Нет" preselected: Enter keeps the element.
    void removalQuestionNamesTheElement_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("question");
        QTest::newRow("material") << 1050 << "8" << "Удалить запись № 01.7-0111 «Гвозди» из справочника?";
        QTest::newRow("machine") << 1051 << "3" << "Удалить запись «Кран 10 т» из справочника?";
        QTest::newRow("profession") << 1052 << "9" << "Удалить запись «Штукатур» из справочника?";
        QTest::newRow("employee") << 1053 << "7" << "Удалить запись «Петров Иван» из справочника?";
    }

    void removalQuestionNamesTheElement()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QString, question);
        // Both professions of the fixture are held by employees, 4 by element 6 and 5 by element
        // 7. The question about a profession therefore gets one that nobody has. It is inserted
        // before the window opens, so that the list contains it.
        TESTDB_EXEC("INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) "
                    "VALUES (9, 'Штукатур', 1052);\n");
        // Taken after the insert, so that the comparison at the end shows only what the answered
        // question did to the table.
        const QStringList before = RefBook::rows("SELECT * FROM zv_job_ticket_elements ORDER BY 1");
        RefBook book(elementsWindow(type));
        QVERIFY(book.clickKey(key));
        const AskedQuestion asked = answerQuestion([&]() { book.press(Qt::Key_D, Qt::AltModifier); }, false);
        QCOMPARE(asked.text, question);
        QVERIFY(asked.noPreselected);
        QCOMPARE(RefBook::rows("SELECT * FROM zv_job_ticket_elements ORDER BY 1"), before);
    }

    // Element 8 is a material that no row of the fixture's elements refers to, so its deletion has
    // to go through.
    void removeUnused()
    {
        const BookSpec spec = elementsSpec(1050);
        checkDelete(spec, "8");
    }

    // Opened from an element combo's button with an element, the window shows it and
    // closes after the save, reporting the key; a new element reports its new key.
    void notifiedSave()
    {
        const BookSpec spec = elementsSpec(1052);
        checkNotifiedSave(spec, "5");
        // Key 9 is the new element that checkNotifiedSave adds after the save of element 5. It
        // must carry the window's kind, or it would be missing from the list of professions.
        QCOMPARE(RefBook::value("SELECT element_type FROM zv_job_ticket_elements WHERE element_key = 9"),
                 QStringLiteral("1052"));
    }

    void nameRequired()
    {
        const BookSpec spec = elementsSpec(1051);
        checkNameRequired(spec);
    }

    // An element that another user removed meanwhile is not silently "saved".
    void updateOfRemovedElementFails()
    {
        RefBook book(elementsWindow(1052));
        DialogAnswerer answerer;
        QVERIFY(book.clickKey("5"));
        // The deletion goes straight to the database after the form has loaded element 5, so the
        // window still holds the key of a row that is gone.
        TESTDB_EXEC("DELETE FROM zv_job_ticket_elements WHERE element_key = 5;\n");
        book.type("edElementName", "Штукатур");
        book.save();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(book.text("edElementName"), QStringLiteral("Штукатур"));
        // The save must neither report success nor bring the element back as a new row; the name
        // typed stays in the form for the user.
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM zv_job_ticket_elements WHERE element_name = 'Штукатур'"),
                 QStringLiteral("0"));
    }

    // A window of no single kind lists every element and lets the user choose the kind
    // of a new one; its inputs follow that kind.
    void windowOfNoKind()
    {
        RefBook book(elementsWindow(0));
        DialogAnswerer answerer;
        PanelZvJobTicketElements *panel = elementsPanel(book);
        // The whole fixture is listed, the four kinds together, where a window of one kind would
        // show between one and three of these rows.
        QCOMPARE(book.list().size(), 8);
        QVERIFY(panel->cmbElementType->isVisible());
        QVERIFY(choose(panel->cmbElementType, "Персонал"));
        QCOMPARE(shownOf(panel, kindInputs),
                 (QStringList{"cmbElementType", "edElementName", "cmbProfession", "edQualification"}));
        book.type("edElementName", "Сидоров");
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT element_type FROM zv_job_ticket_elements WHERE element_key = 9"),
                 QStringLiteral("1053"));
        // After the first save the form is ready for another element with no kind chosen, unlike a
        // window of one kind, which sets its own again. A name alone is therefore refused with the
        // request to choose a type.
        book.type("edElementName", "Без типа");
        book.save();
        QCOMPARE(answerer.texts, QStringList{"Выберите тип"});
    }
};

VELMORA_TEST_MAIN(TestElements)
#include "tst_db_elements.moc"
