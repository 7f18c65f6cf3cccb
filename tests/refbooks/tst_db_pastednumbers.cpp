// Numbers pasted into the number fields of book windows, as a user pastes them from a
// document (blanks or no-break spaces between the thousands, a comma or a full stop),
// saved with "Ok" and read back: a paste is stored whole, or kept as pasted and refused
// with a message when "Ok" is clicked, nothing stored; never stored cut at the field's
// character limit.
#include "refbookharness.h"

#include "decimaltext.h"
#include "dlgkoeff.h"
#include "dlgzvservices.h"
#include "qdoubleedit.h"
#include "russianlocale.h"

#include <QToolTip>

using namespace RefBookTest;

namespace {

// A book window, what it needs typed before a save, and its stored number.
struct Book
{
    WindowFactory open;
    QList<QPair<QString, QString>> required;
    QString numberField;
    QString storedNumber;  // the query of the saved number
    int decimals;
};

Book book(const QString &name)
{
    if (name == QLatin1String("services"))
        return {makeWindow<DlgZvServices>,
                {{"edServiceName", "Вывоз мусора"}},
                "edTax",
                "SELECT tax_sum FROM zv_Services WHERE service_name = 'Вывоз мусора'",
                2};
    return {makeWindow<DlgKoeff>,
            {{"cmbKoefName", "Норма"}, {"edStartDate", "01.01.2024"}},
            "edValue",
            "SELECT koef_value FROM ZV_Koeff WHERE koef_name = 'Норма'",
            6};
}

} // namespace

class TestPastedNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QLocale().decimalPoint(), QChar(',')); }

    void init() { TESTDB_OPEN(); }

    void cleanup() { TestDb::closeMain(); }

    void pasteIsStoredWholeOrRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");  // empty: refused, nothing stored

        const QString nbsp(QChar(0x00A0));
        // The tax: 15 digits and 2 decimals, a limit of 10 given by its form.
        QTest::newRow("tax grouped by blanks") << "services" << "1 234 567,89" << "1234567.89";
        QTest::newRow("tax grouped by no-break spaces, full stop")
            << "services" << "-1" + nbsp + "234" + nbsp + "567.8" << "-1234567.80";
        QTest::newRow("tax of thirteen digits") << "services" << "12 345 678 901,23" << "12345678901.23";
        QTest::newRow("tax beyond the range") << "services" << "12 345 678 901 234,5" << "";
        // The coefficient: 10 digits and 6 decimals, a limit of 10.
        QTest::newRow("coefficient grouped") << "koeff" << "1 234,56789" << "1234.567890";
        QTest::newRow("coefficient of ten digits") << "koeff" << "1 234,567891" << "1234.567891";
        QTest::newRow("coefficient of a seventh decimal") << "koeff" << "1 234,5678912" << "";
    }

    void pasteIsStoredWholeOrRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        const Book shown = book(window);
        RefBook opened(shown.open);
        DialogAnswerer answerer;
        for (const auto &field : shown.required)
            opened.type(field.first, field.second);
        opened.type(shown.numberField, "5");

        auto *edit = qobject_cast<QDoubleEdit *>(opened.lineEditOf(shown.numberField));
        QVERIFY(edit);
        QToolTip::hideText();
        edit->setFocus();  // the whole text selected, as a click into the field selects it
        pasteText(edit, pasted);
        QCOMPARE(edit->text(), pasted);
        if (stored.isEmpty()) {
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), edit->figureRefusal(pasted));
        }
        opened.save();
        if (stored.isEmpty()) {
            QTRY_COMPARE(answerer.texts, QStringList{edit->figureRefusal(pasted)});
            QCOMPARE(edit->text(), pasted);
            QCOMPARE(RefBook::value(shown.storedNumber), QString());
            return;
        }
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(roundNumber(RefBook::value(shown.storedNumber), shown.decimals), stored);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPastedNumbers)
#include "tst_db_pastednumbers.moc"
