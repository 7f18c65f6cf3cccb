// A name that shows nothing is no name: pasted into the name of a book's record, marks
// that take no room on the screen (a right-to-left mark and a zero-width space) are
// refused as an empty name is, with the book's own message, and no row is written; so
// are no-break spaces.
#include "refbookharness.h"

#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "dlgkoeff.h"
#include "dlgpaymentsources.h"
#include "dlgzvconstructions.h"
#include "dlgzvdefects.h"
#include "dlgzvmaterials.h"
#include "dlgzvmeasures.h"
#include "dlgzvservices.h"

using namespace RefBookTest;

// Each data row opens one book's window on a fresh database, fills whatever else that book
// requires, pastes an invisible name and saves. The refusal is then read from the recorded
// dialogs, and the untouched table from SQL. The window factory travels in the data table as a
// QVariant, so its type has to be declared to the meta-object system before the test class uses
// it.
Q_DECLARE_METATYPE(RefBookTest::WindowFactory)

namespace {

// What a book needs besides its name before it saves a new record.
enum class Besides { Nothing, ConstructionType, CoefficientValue };

// Fills the other required fields so that the name is the only thing a save can complain about.
// With Besides::Nothing neither branch runs and the form stays as opened.
void fill(RefBook &book, Besides besides)
{
    if (besides == Besides::ConstructionType) {
        QVERIFY(book.pick("cmbType", QStringLiteral("Конструктивные элементы")));
    } else if (besides == Besides::CoefficientValue) {
        book.type("edValue", QStringLiteral("1,2"));
        book.type("edStartDate", QStringLiteral("01.01.2024"));
    }
}

} // namespace

class TestInvisibleNames : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after every data row, also when a check has returned early, so the next row
    // can open its own database.
    void cleanup() { TestDb::closeMain(); }

    void nameShowingNothingIsRefused_data()
    {
        QTest::addColumn<WindowFactory>("open");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("besides");
        QTest::addColumn<QString>("name");
        struct Book
        {
            const char *title;
            WindowFactory open;
            const char *table;
            const char *field;
            const char *message;
            Besides besides;
        };
        // Messages are compared character for character, so the two spaces in the text for
        // materials matter.
        const Book books[] = {
            {"defects", makeWindow<DlgZvDefects>, "zv_defects", "edDefectName", "Введите наименование дефекта",
             Besides::Nothing},
            {"call reasons", makeWindow<DlgCallReasons>, "zv_call_reasons", "edName", "Введите наименование",
             Besides::Nothing},
            {"units", makeWindow<DlgMeasures>, "zv_Measures", "edName", "Введите наименование", Besides::Nothing},
            {"payment sources", makeWindow<DlgPaymentSources>, "zv_payment_sources", "edName", "Введите наименование",
             Besides::Nothing},
            {"expenditure items", makeWindow<DlgExpenditures>, "Expenditures", "edName", "Введите наименование",
             Besides::Nothing},
            {"services", makeWindow<DlgZvServices>, "zv_Services", "edServiceName", "Введите наименование",
             Besides::Nothing},
            {"constructions", makeWindow<DlgZvConstructions>, "zv_constructions", "edConstructionName",
             "Введите наименование", Besides::ConstructionType},
            {"materials", makeWindow<DlgZvMaterials>, "zv_materials", "edMaterialName", "Введите  значение",
             Besides::Nothing},
            {"coefficients", makeWindow<DlgKoeff>, "ZV_Koeff", "cmbKoefName", "Введите наименование",
             Besides::CoefficientValue},
        };
        // The two names differ in kind: QChar::isSpace() is true for U+00A0 but false for U+200F
        // and U+200B, so trimming alone empties only the second name.
        const QPair<const char *, QString> names[] = {
            {"marks of no width", QStringLiteral("\u200F\u200B")},
            {"no-break spaces", QStringLiteral("\u00A0\u00A0")},
        };
        // Nine books with two names each give 18 rows, tagged like "defects, marks of no width".
        for (const Book &book : books) {
            for (const auto &name : names) {
                QTest::addRow("%s, %s", book.title, name.first)
                    << book.open << book.table << book.field << book.message << int(book.besides) << name.second;
            }
        }
    }

    void nameShowingNothingIsRefused()
    {
        QFETCH(WindowFactory, open);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(int, besides);
        QFETCH(QString, name);
        TESTDB_OPEN();
        RefBook book(open);
        fill(book, Besides(besides));
        QLineEdit *edit = book.lineEditOf(field);
        QVERIFY(edit);
        edit->setFocus(Qt::OtherFocusReason);
        pasteText(edit, name);
        // Shows that the field kept the pasted characters; otherwise an empty field could cause
        // the refusal and the test would prove nothing.
        QCOMPARE(edit->text(), name);
        DialogAnswerer answerer;
        book.save();
        // The whole list is compared, so a second dialog fails the test as well as a missing one.
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Не введено обязательное поле")});
        QCOMPARE(answerer.texts, QStringList{message});
        // The test inserts no rows itself, so any count above 0 means the save wrote one.
        QCOMPARE(RefBook::value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringLiteral("0"));
    }
};

VELMORA_TEST_MAIN(TestInvisibleNames)
#include "tst_db_invisiblenames.moc"
