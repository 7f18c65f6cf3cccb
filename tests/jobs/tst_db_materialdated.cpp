// The prices and the stock rests of materials, one table of cases over both books: the
// list newest first, new and edited rows, the unit label, the search by a fragment of
// the nomenclature number and how long it narrows the list, the decimals each book
// takes, the deletion's question and twins of a day, and the material book opened from
// the element combo.
#include "jobsfixtures.h"
#include "jobstesting.h"
#include "refbookfixtures.h"

#include "dlgmaterialprice.h"
#include "dlgmaterialrest.h"
#include "messageboxtitles.h"
#include "panelmaterialdated.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "usertyping.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

using namespace RefBookTest;
using namespace JobsTesting;

Q_DECLARE_METATYPE(RefBookTest::WindowFactory)

namespace {

struct Book
{
    WindowFactory open;
    QString table;
    QString keyColumn;
    QString dateColumn;
    QString valueColumn;
    QString valueField;
};

Book priceBook()
{
    return {makeWindow<DlgMaterialPrice>, "zv_element_prices", "price_key", "price_date", "price", "edPrice"};
}

Book restBook()
{
    return {makeWindow<DlgMaterialRest>, "ZV_Element_Rest", "Rest_key", "Rest_date", "Rest", "edRest"};
}

PanelMaterialDated *datedPanel(RefBook &book)
{
    return qobject_cast<PanelMaterialDated *>(book.panel);
}

const QString searchTitle = QStringLiteral("Поиск по номенклатурному номеру");

} // namespace

class TestMaterialDated : public QObject
{
    Q_OBJECT

    Book book;

    void bothBooks()
    {
        QTest::addColumn<QString>("bookName");
        QTest::newRow("prices") << "prices";
        QTest::newRow("rests") << "rests";
    }

    void chooseBook()
    {
        QFETCH_GLOBAL(QString, bookName);
        book = bookName == "prices" ? priceBook() : restBook();
        for (const QString &row : {QStringLiteral("1, 1, '2000-01-01', 9.45"), QStringLiteral("2, 2, '2026-01-15', 185400"),
                                   QStringLiteral("3, 1, '2026-01-15', 68.9"), QStringLiteral("4, 8, '2026-03-01', 12")})
            TESTDB_EXEC(QStringLiteral("INSERT INTO %1 (%2, element_key, %3, %4) VALUES (%5);\n")
                            .arg(book.table, book.keyColumn, book.dateColumn, book.valueColumn, row));
    }

    QString stored(const QString &key)
    {
        return RefBook::value(QStringLiteral("SELECT element_key, %1 FROM %2 WHERE %3 = %4")
                                  .arg(book.dateColumn, book.table, book.keyColumn, key));
    }

    QString storedValue(const QString &key)
    {
        return RefBook::value(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(book.valueColumn, book.table, book.keyColumn, key));
    }

private slots:
    void initTestCase_data() { bothBooks(); }
    // Message boxes as the program's start-up makes them show: their figures unbroken.
    void initTestCase() { keepMessageBoxTitlesWhole(*qApp); }

    void init()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertElements());
        chooseBook();
    }

    void cleanup() { TestDb::closeMain(); }

    void listNewestFirst()
    {
        QFETCH_GLOBAL(QString, bookName);
        RefBook window(book.open);
        QCOMPARE(window.listColumn(0), (QStringList{"01.03.2026 Гвозди", "15.01.2026 Краска МА-15",
                                                   "15.01.2026 Рубероид", "01.01.2000 Рубероид"}));
        QCOMPARE(window.listColumn(4), (QStringList{"01.03.2026", "15.01.2026", "15.01.2026", "01.01.2000"}));
        QCOMPARE(window.listColumn(3).at(1), QStringLiteral("14.4.04-ABC1"));
        QCOMPARE(window.listColumn(6), (QStringList{"", "т", "м2", "м2"}));
        // A price in kopecks with thousands grouped, a rest with the decimals it has.
        const QStringList shown = bookName == "prices" ? QStringList{"12,00", "185 400,00", "68,90", "9,45"}
                                                       : QStringList{"12", "185400", "68,9", "9,45"};
        QCOMPARE(window.listColumn(5), shown);
        QCOMPARE(window.panel->tblReference->columnWidths, (QList<int>{5, 5, 603, 181, 96, 96, 96}));
    }

    void addRow()
    {
        RefBook window(book.open);
        DialogAnswerer answerer;
        PanelMaterialDated *panel = datedPanel(window);
        QVERIFY(choose(panel->cmbElement->cmbComboBox, "Рубероид"));
        QCOMPARE(panel->lblMeasure->text(), QStringLiteral("/м2"));
        window.type("edDate", "5.2.26");
        window.type(book.valueField, "12,5");
        window.save();
        QCOMPARE(answerer.titles, QStringList());
        const QString row = stored("5");
        QVERIFY2(row == "1|2026-02-05" || row == "1|05.02.2026", qPrintable(row));
        QVERIFY(sameNumber(storedValue("5"), "12.5"));
        QCOMPARE(window.listColumn(0).at(1), QStringLiteral("05.02.2026 Рубероид"));
        QCOMPARE(window.currentKey(), QString());
    }

    void editRow()
    {
        RefBook window(book.open);
        DialogAnswerer answerer;
        PanelMaterialDated *panel = datedPanel(window);
        QVERIFY(window.clickKey("3"));
        QCOMPARE(window.text("edDate"), QStringLiteral("15.01.2026"));
        QCOMPARE(panel->cmbElement->cmbComboBox->currentCode(), QStringLiteral("1"));
        QVERIFY(sameNumber(panel->edValue->dbText(), "68.9"));
        QCOMPARE(panel->lblMeasure->text(), QStringLiteral("/м2"));
        QVERIFY(choose(panel->cmbElement->cmbComboBox, "Краска МА-15"));
        QCOMPARE(panel->lblMeasure->text(), QStringLiteral("/т"));
        window.type("edDate", "16.01.2026");
        window.type(book.valueField, "70");
        window.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM " + book.table), QStringLiteral("4"));
        QCOMPARE(stored("3").section('|', 0, 0), QStringLiteral("2"));
        QVERIFY(stored("3").endsWith(QStringLiteral("2026-01-16")) || stored("3").endsWith(QStringLiteral("16.01.2026")));
        QVERIFY(sameNumber(storedValue("3"), "70"));
    }

    // One row per material and day, as the calculators read one: a second one, new or
    // made by an edit, is refused with a message naming the stored one (its value as the
    // list shows it, a rest without the zeros of its scale), nothing is
    // written and the input stays; the database refuses one written around the book.
    void oneRowPerMaterialAndDay_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("priceShown");
        QTest::addColumn<QString>("restShown");
        QTest::newRow("new row") << "" << "Рубероид" << "68,90" << "68,9";
        QTest::newRow("edited row") << "4" << "Рубероид" << "68,90" << "68,9";
        // Money in the message as in the list, its thousands grouped, and no line of the
        // message breaks inside the figure.
        QTest::newRow("thousands") << "" << "Краска МА-15" << QStringLiteral("185\u00a0400,00") << "185400";
    }

    void oneRowPerMaterialAndDay()
    {
        QFETCH_GLOBAL(QString, bookName);
        QFETCH(QString, edited);
        QFETCH(QString, material);
        QFETCH(QString, priceShown);
        QFETCH(QString, restShown);
        const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(book.table);
        const QStringList before = RefBook::rows(all);
        RefBook window(book.open);
        DialogAnswerer answerer;
        PanelMaterialDated *panel = datedPanel(window);
        if (!edited.isEmpty())
            QVERIFY(window.clickKey(edited));
        QVERIFY(choose(panel->cmbElement->cmbComboBox, material));
        window.type("edDate", "15.01.2026");
        window.type(book.valueField, "70");
        window.save();
        QCOMPARE(answerer.texts,
                 QStringList{bookName == "prices"
                                 ? QStringLiteral("Цена материала «%1» на 15.01.2026 уже есть в справочнике: "
                                                  "%2. Чтобы изменить её, выберите её в списке.")
                                       .arg(material, priceShown)
                                 : QStringLiteral("Остаток материала «%1» на 15.01.2026 уже есть в справочнике: "
                                                  "%2. Чтобы изменить его, выберите его в списке.")
                                       .arg(material, restShown)});
        QCOMPARE(RefBook::rows(all), before);
        QCOMPARE(window.currentKey(), edited);
        QCOMPARE(window.text("edDate"), QStringLiteral("15.01.2026"));
        QVERIFY(sameNumber(panel->edValue->dbText(), "70"));

        QSqlQuery around(mainDatabase);
        QVERIFY(!around.exec(QStringLiteral("INSERT INTO %1 (%2, element_key, %3, %4) VALUES (9, 1, %5, 70)")
                                 .arg(book.table, book.keyColumn, book.dateColumn, book.valueColumn,
                                      TestDb::isPostgres() ? QStringLiteral("'15.01.2026'")
                                                           : QStringLiteral("'2026-01-15'"))));
        QCOMPARE(RefBook::rows(all), before);
    }

    // A day that does not exist, as the date field keeps it for a correction, is refused
    // with a message; nothing is stored.
    void impossibleDate()
    {
        RefBook window(book.open);
        DialogAnswerer answerer;
        PanelMaterialDated *panel = datedPanel(window);
        QVERIFY(choose(panel->cmbElement->cmbComboBox, "Гвозди"));
        static_cast<QLineEdit *>(panel->edDate->edDate)->setText(QStringLiteral("31.02.2026"));
        window.type(book.valueField, "3");
        window.save();
        QCOMPARE(answerer.texts, QStringList{"Даты 31.02.2026 не существует. Исправьте дату: день, месяц и год в виде дд.мм.гггг."});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM " + book.table), QStringLiteral("4"));
        QCOMPARE(window.text("edDate"), QStringLiteral("31.02.2026"));
    }

    void materialWithoutUnit()
    {
        RefBook window(book.open);
        PanelMaterialDated *panel = datedPanel(window);
        QVERIFY(choose(panel->cmbElement->cmbComboBox, "Краска МА-15"));
        QCOMPARE(panel->lblMeasure->text(), QStringLiteral("/т"));
        QVERIFY(choose(panel->cmbElement->cmbComboBox, "Гвозди"));
        QCOMPARE(panel->lblMeasure->text(), QString());
    }

    // Each book keeps its own count of decimals: a figure with more stays in the field as
    // typed and Ok refuses it, naming it; one of the book's decimals is stored exactly.
    void decimalsOfTheBook()
    {
        QFETCH_GLOBAL(QString, bookName);
        const QString longer = bookName == "prices" ? QStringLiteral("7,123") : QStringLiteral("7,12345");
        const QString fitting = bookName == "prices" ? QStringLiteral("7,12") : QStringLiteral("7,1234");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + book.table;
        const QString before = RefBook::value(count);
        RefBook window(book.open);
        DialogAnswerer answerer;
        PanelMaterialDated *panel = datedPanel(window);
        QVERIFY(choose(panel->cmbElement->cmbComboBox, "Гвозди"));
        window.type("edDate", "02.03.2026");
        window.type(book.valueField, longer);
        window.save();
        // The message box keeps its figures whole with no-break spaces.
        QTRY_COMPARE(answerer.texts.size(), 1);
        QCOMPARE(QString(answerer.texts.first()).replace(QChar(0x00A0), ' '), panel->edValue->figureRefusal(longer));
        QCOMPARE(panel->edValue->text(), longer);
        QCOMPARE(RefBook::value(count), before);

        answerer.texts.clear();
        window.type(book.valueField, fitting);
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(sameNumber(storedValue("5"), QString(fitting).replace(',', '.')));
    }

    // A price or a rest below zero is refused on Ok, naming the field and its range from
    // zero; nothing is stored and the figure stays for a correction. Zero is stored.
    void figuresFromZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("below zero") << "-21500" << false;
        QTest::newRow("a kopeck below zero") << "-0,01" << false;
        QTest::newRow("zero") << "0" << true;
    }

    void figuresFromZero()
    {
        QFETCH_GLOBAL(QString, bookName);
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + book.table;
        RefBook window(book.open);
        DialogAnswerer answerer;
        PanelMaterialDated *panel = datedPanel(window);
        QVERIFY(choose(panel->cmbElement->cmbComboBox, "Гвозди"));
        window.type("edDate", "02.03.2026");
        window.type(book.valueField, typed);
        window.save();
        if (stored) {
            QCOMPARE(answerer.texts, QStringList());
            QVERIFY(sameNumber(storedValue("5"), QStringLiteral("0")));
            return;
        }
        const QString field = bookName == "prices" ? QStringLiteral("Цена") : QStringLiteral("Остаток");
        const QString range = bookName == "prices" ? QStringLiteral("от 0,00 до 9 999 999 999,99")
                                                   : QStringLiteral("от 0,0000 до 99 999 999 999,9999");
        QCOMPARE(answerer.titles, QStringList{"Неверное значение"});
        QCOMPARE(QString(answerer.texts.first()).replace(QChar(0x00A0), ' '),
                 QStringLiteral("В поле «%1» должно быть число %2.").arg(field, range));
        QCOMPARE(RefBook::value(count), QStringLiteral("4"));
        QVERIFY(sameNumber(panel->edValue->dbText(), typed.replace(',', '.')));
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("message");
        QTest::newRow("material") << "material" << "Выберите наименование";
        QTest::newRow("date") << "date" << "Введите дату";
        QTest::newRow("value") << "value" << "";
    }

    void requiredFields()
    {
        QFETCH_GLOBAL(QString, bookName);
        QFETCH(QString, left);
        QFETCH(QString, message);
        if (message.isEmpty())
            message = bookName == "prices" ? QStringLiteral("Введите цену") : QStringLiteral("Введите остаток");
        RefBook window(book.open);
        DialogAnswerer answerer;
        if (left != "material")
            QVERIFY(choose(datedPanel(window)->cmbElement->cmbComboBox, "Рубероид"));
        if (left != "date")
            window.type("edDate", "01.02.2026");
        if (left != "value")
            window.type(book.valueField, "3");
        window.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(RefBook::value("SELECT COUNT(*) FROM " + book.table), QStringLiteral("4"));
    }

    // The fragment is looked for in the nomenclature numbers without regard to case;
    // "%" and "_" stay wildcards and a quote is just a character.
    void searchByNumber_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("lower case") << "abc" << QStringList{"2"};
        QTest::newRow("upper case") << "ABC1" << QStringList{"2"};
        QTest::newRow("one digit") << "7" << QStringList{"4"};
        QTest::newRow("beginning with digits") << "12.1" << QStringList{"3", "1"};
        QTest::newRow("wildcard") << "1_.1" << QStringList{"3", "1"};
        QTest::newRow("quote") << "0'1" << QStringList();
        QTest::newRow("no match") << "99" << QStringList();
    }

    void searchByNumber()
    {
        QFETCH(QString, fragment);
        QFETCH(QStringList, keys);
        RefBook window(book.open);
        DialogAnswerer answerer;
        answerer.queueText(fragment);
        QTest::mouseClick(datedPanel(window)->pbSearch, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList{searchTitle});
        QCOMPARE(window.listColumn(1), keys);
        QCOMPARE(window.currentKey(), QString());
    }

    // The fragment narrows the list until the end of the next clearing: that clearing
    // still shows the narrowed list, the one after it every row.
    void searchLastsOneClearing()
    {
        RefBook window(book.open);
        DialogAnswerer answerer;
        answerer.queueText("abc");
        QTest::mouseClick(datedPanel(window)->pbSearch, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(window.listColumn(1), QStringList{"2"});
        window.press(Qt::Key_Escape);
        QCOMPARE(window.listColumn(1), QStringList{"2"});
        window.press(Qt::Key_Escape);
        QCOMPARE(window.listColumn(1).size(), 4);
    }

    // The window's keys in the search's question, in either layout (Alt+R, Alt+К, Alt+D,
    // Alt+В) type no letter into the fragment: the search looks for what was typed.
    void windowKeysTypeNoLetterInTheSearch()
    {
        RefBook window(book.open);
        QString asked;
        QTimer::singleShot(0, [&asked]() {
            auto *question = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!question)
                return;
            asked = question->windowTitle();
            auto *field = question->findChild<QLineEdit *>();
            if (!field)
                return;
            field->setFocus();
            typeText(field, QStringLiteral("ab"));
            const QList<QPair<int, QChar>> keys{{Qt::Key_R, 'r'}, {0x41A, QChar(0x43A)}, {Qt::Key_D, 'd'},
                                                {0x412, QChar(0x432)}};
            for (const auto &key : keys) {
                for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
                    QTest::sendKeyEvent(action, field, Qt::Key(key.first), QString(key.second), Qt::AltModifier);
            }
            typeText(field, QStringLiteral("c"));
            question->accept();
        });
        QTest::mouseClick(datedPanel(window)->pbSearch, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(asked, searchTitle);
        QCOMPARE(datedPanel(window)->numberFilter, QStringLiteral("abc"));
        QCOMPARE(window.listColumn(1), QStringList{"2"});
    }

    // A cancelled search leaves the list as it was, and the next clearing shows all.
    void cancelledSearch()
    {
        RefBook window(book.open);
        DialogAnswerer answerer;
        answerer.queueText("abc");
        QTest::mouseClick(datedPanel(window)->pbSearch, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseClick(datedPanel(window)->pbSearch, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(answerer.titles, (QStringList{searchTitle, searchTitle}));
        QCOMPARE(window.listColumn(1), QStringList{"2"});
        window.press(Qt::Key_Escape);
        QCOMPARE(window.listColumn(1).size(), 4);
    }

    // The question names the material, the day and the value as the list shows them.
    void removeRow()
    {
        QFETCH_GLOBAL(QString, bookName);
        BookSpec spec = bookSpec(book.open, book.table, book.keyColumn, book.valueColumn);
        spec.question = bookName == "prices"
            ? QStringLiteral("Удалить из справочника цену материала «Краска МА-15» на 15.01.2026: 185\u00a0400,00?")
            : QStringLiteral("Удалить из справочника остаток материала «Краска МА-15» на 15.01.2026: 185400?");
        checkDelete(spec, "2");
    }

    // Two rows of a material and day, as a database made before one row per day was kept
    // may hold them: the deletion's questions tell them apart by their values, an edit of
    // either says to delete one of them; once one is deleted, the other takes the edit.
    void twinsOfADay()
    {
        QFETCH_GLOBAL(QString, bookName);
        const bool prices = bookName == "prices";
        TESTDB_EXEC(QStringLiteral("DROP INDEX %1;\nCREATE INDEX %1 ON %2 (element_key, %3);\n"
                                   "INSERT INTO %2 (%4, element_key, %3, %5) VALUES (5, 1, '2026-01-15', 70);\n")
                        .arg(prices ? "zv_element_prices_element" : "zv_element_rest_element", book.table,
                             book.dateColumn, book.keyColumn, book.valueColumn));
        RefBook window(book.open);
        QStringList questions;
        for (const char *key : {"3", "5"}) {
            DialogAnswerer answerer({QMessageBox::No});
            QVERIFY(window.clickKey(key));
            window.press(Qt::Key_D, Qt::AltModifier);
            questions << answerer.texts;
        }
        const QStringList expected =
            prices ? QStringList{"Удалить из справочника цену материала «Рубероид» на 15.01.2026: 68,90?",
                                 "Удалить из справочника цену материала «Рубероид» на 15.01.2026: 70,00?"}
                   : QStringList{"Удалить из справочника остаток материала «Рубероид» на 15.01.2026: 68,9?",
                                 "Удалить из справочника остаток материала «Рубероид» на 15.01.2026: 70?"};
        QCOMPARE(questions, expected);
        {
            DialogAnswerer answerer;
            QVERIFY(window.clickKey("5"));
            window.type(book.valueField, "71");
            window.save();
            QCOMPARE(answerer.texts,
                     QStringList{prices ? QStringLiteral("Цена материала «Рубероид» на 15.01.2026 записана в справочнике "
                                                         "дважды: 70,00 и 68,90. Удалите одну из них, затем измените "
                                                         "оставшуюся.")
                                        : QStringLiteral("Остаток материала «Рубероид» на 15.01.2026 записан в "
                                                         "справочнике дважды: 70 и 68,9. Удалите один из них, "
                                                         "затем измените оставшийся.")});
            QVERIFY(sameNumber(storedValue("5"), "70"));
        }
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            QVERIFY(window.clickKey("3"));
            window.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(storedValue("3"), QString());
        }
        DialogAnswerer answerer;
        QVERIFY(window.clickKey("5"));
        window.type(book.valueField, "71");
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(sameNumber(storedValue("5"), "71"));
    }

    // A material added through the combo's button comes back chosen.
    void materialAddedThroughButton()
    {
        RefBook window(book.open);
        DialogAnswerer answerer;
        PanelMaterialDated *panel = datedPanel(window);
        QTest::mouseClick(panel->cmbElement->pbSelect, Qt::LeftButton);
        QApplication::processEvents();
        auto *materials = qobject_cast<DlgZvJobTicketElements *>(QApplication::activeWindow());
        QVERIFY(materials);
        QCOMPARE(materials->windowTitle(), QStringLiteral("Справочник материалов работ"));
        RefBook added([materials](QWidget *, const QString &, bool) -> QModMainWindow * { return materials; });
        added.type("edElementName", "Олифа");
        added.save();
        QTRY_VERIFY(added.window.isNull());
        QCOMPARE(panel->cmbElement->cmbComboBox->currentText(), QStringLiteral("Олифа"));
        QCOMPARE(panel->cmbElement->cmbComboBox->currentCode(), QStringLiteral("9"));
        QCOMPARE(answerer.titles, QStringList());
    }
};

REFBOOK_RUSSIAN_TEST_MAIN(TestMaterialDated)
#include "tst_db_materialdated.moc"
