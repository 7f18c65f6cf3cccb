// How a "Number" cell shows its figure under its style's number format: in Russian,
// rounded exactly on the decimal text, and the double an XLSX copy holds for it.
#include "reportnumberformat.h"

#include <QtTest>

// Checks three conversions of a report's number cells: displayText() gives the text a reader sees,
// xlsxCode() the format code for an XLSX copy, and exactValue() the double for it along with
// whether the number fits one. Numbers go in as decimal strings, because rounding has to work on
// their written digits. Each test slot runs once per row of its _data slot, and the rows are
// independent of one another.
class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
    void xlsxCode_data();
    void xlsxCode();
    void exactValue_data();
    void exactValue();
};

void TestNumberFormat::displayText_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");

    // The formats of the delivered templates.
    QTest::newRow("money") << "126801.2" << "#,##0.00" << "126 801,20";
    QTest::newRow("money below a thousand") << "17.92" << "#,##0.00" << "17,92";
    QTest::newRow("money, a million") << "1445394.25" << "#,##0.00" << "1 445 394,25";
    QTest::newRow("money, negative") << "-95156.48" << "#,##0.00" << "-95 156,48";
    QTest::newRow("money, whole") << "120000" << "#,##0.00" << "120 000,00";
    QTest::newRow("money, four stored decimals") << "32476.4160" << "#,##0.00" << "32 476,42";
    // Rounding comes before grouping: 999.995 becomes 1000.00 and only then needs a group
    // separator.
    QTest::newRow("money rounds up into a new group") << "999.995" << "#,##0.00" << "1 000,00";
    QTest::newRow("volume") << "2.5" << "0.####" << "2,5";
    QTest::newRow("volume, stored zeros") << "1.2000" << "0.####" << "1,2";
    // With no decimals left to show, the decimal comma goes as well. A "0" after the point, as in
    // the norm format below, keeps one digit, so 5 shows as "5,0".
    QTest::newRow("volume, whole") << "35" << "0.####" << "35";
    QTest::newRow("volume, rounded") << "0.123456" << "0.####" << "0,1235";
    QTest::newRow("months") << "12" << "0" << "12";
    QTest::newRow("tariff") << "5.2241" << "0.0000" << "5,2241";
    QTest::newRow("tariff, padded") << "1.5" << "0.0000" << "1,5000";
    QTest::newRow("norm") << "5.2241" << "0.0######" << "5,2241";
    QTest::newRow("norm, whole") << "5" << "0.0######" << "5,0";
    QTest::newRow("norm, seven decimals") << "0.0000001" << "0.#######" << "0,0000001";

    // Rounding is decimal, half away from zero, where a double would round the other way.
    QTest::newRow("2.345 to cents") << "2.345" << "0.00" << "2,35";
    // The double nearest to 1.005 lies slightly below it and would round to 1,00.
    QTest::newRow("1.005 to cents") << "1.005" << "#,##0.00" << "1,01";
    QTest::newRow("half up") << "12.5" << "0" << "13";
    QTest::newRow("half away from zero") << "-12.5" << "0" << "-13";
    // As a double this would become exactly 0.5 and round up to 1.
    QTest::newRow("below half") << "0.4999999999999999999" << "0" << "0";
    // The sign is decided after rounding, since -0.001 has no nonzero digit left at two decimals.
    QTest::newRow("a negative that rounds to zero has no minus") << "-0.001" << "0.00" << "0,00";
    QTest::newRow("negative zero") << "-0" << "0.00" << "0,00";
    // The number has 22 digits, more than a double can keep, yet each must show; the last 5 rounds
    // .125 up to ,13.
    QTest::newRow("beyond a double's digits") << "1234567890123456789.125" << "#,##0.00"
                                              << "1 234 567 890 123 456 789,13";

    // Excel's named formats.
    QTest::newRow("Standard") << "1234567.891" << "Standard" << "1 234 567,89";
    // Fixed differs from Standard in having no groups: both show two decimals.
    QTest::newRow("Fixed") << "1234.5" << "Fixed" << "1234,50";
    QTest::newRow("Percent") << "0.5" << "Percent" << "50,00%";
    QTest::newRow("Scientific") << "0.000123" << "Scientific" << "1,23E-04";
    QTest::newRow("General") << "16775.8" << "General" << "16775,8";
    QTest::newRow("General Number") << "16775.80" << "General Number" << "16775,8";
    QTest::newRow("no format") << "16775.80" << "" << "16775,8";
    // Without a format, leading zeros and an empty fraction are dropped.
    QTest::newRow("no format, whole") << "0012.000" << "" << "12";

    // Other codes.
    QTest::newRow("per cent") << "0.256" << "0.0%" << "25,6%";
    // The comma at the end of the code divides by a thousand, so 1234567 becomes 1234.567 and
    // rounds to 1 235.
    QTest::newRow("in thousands") << "1234567" << "#,##0," << "1 235";
    QTest::newRow("exponent") << "123456" << "0.00E+00" << "1,23E+05";
    // The mantissa 9.9999 rounds to 10.00, so it has to be brought back to 1.00 and the exponent
    // raised from 4 to 5.
    QTest::newRow("exponent rounds into the next power") << "99999" << "0.00E+00" << "1,00E+05";
    // A section of its own for negatives replaces the minus: the figure is shown without its sign,
    // inside the section's parentheses.
    QTest::newRow("negative section") << "-5" << "0.00;(0.00)" << "(5,00)";
    QTest::newRow("zero section") << "0" << "0.00;-0.00;\"-\"" << "-";
    // The third section is present but empty, so zero shows nothing. That differs from an empty
    // format, which shows the plain number.
    QTest::newRow("empty section hides") << "0" << "0;-0;;@" << "";
    QTest::newRow("quoted unit") << "1500" << "#,##0.00\\ \"руб.\"" << "1 500,00 руб.";
    // Only the symbol of the bracketed part is shown, not the locale code after the hyphen; the
    // colour in the next row leaves no text at all.
    QTest::newRow("currency symbol") << "1500" << "[$₽-419]#,##0" << "₽1 500";
    QTest::newRow("colour") << "1234.5" << "[Red]#,##0.0" << "1 234,5";
    // A date or text code does not apply to a figure here, so it is shown as if there were no
    // format.
    QTest::newRow("date format: the general way") << "45000" << "dd.mm.yyyy" << "45000";
    QTest::newRow("text format: the general way") << "12.5" << "@" << "12,5";
    QTest::newRow("number with an exponent") << "1.5E3" << "0.00" << "1500,00";
    // Text that cannot be read as a number comes back unchanged.
    QTest::newRow("not a number") << "abc" << "0.00" << "abc";
}

void TestNumberFormat::displayText()
{
    QFETCH(QString, number);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(ReportNumberFormat::displayText(number, format), shown);
}

void TestNumberFormat::xlsxCode_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("code");
    QTest::newRow("Standard") << "Standard" << "#,##0.00";
    QTest::newRow("Fixed") << "Fixed" << "0.00";
    QTest::newRow("Percent") << "Percent" << "0.00%";
    // This name and Short Date yield an empty code, while a string that is not a known name passes
    // through unchanged.
    QTest::newRow("General Number") << "General Number" << "";
    QTest::newRow("Short Date") << "Short Date" << "";
    QTest::newRow("a code as it stands") << "#,##0.00" << "#,##0.00";
}

void TestNumberFormat::xlsxCode()
{
    QFETCH(QString, format);
    QFETCH(QString, code);
    QCOMPARE(ReportNumberFormat::xlsxCode(format), code);
}

// Where exact is false the value column is only a filler and is not compared.
void TestNumberFormat::exactValue_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<double>("value");
    QTest::newRow("amount") << "16775.8" << true << 16775.8;
    QTest::newRow("stored zeros") << "32476.4160" << true << 32476.416;
    QTest::newRow("negative") << "-0.0011" << true << -0.0011;
    QTest::newRow("exponent") << "1.5E3" << true << 1500.0;
    QTest::newRow("fifteen digits") << "1234567890123.45" << true << 1234567890123.45;
    // A double keeps any 15 significant digits, but this odd number lies above 2^53, about
    // 9.007E15, where odd integers can no longer be held.
    QTest::newRow("seventeen digits") << "12345678901234567" << false << 0.0;
    QTest::newRow("not a number") << "12,5 руб." << false << 0.0;
}

void TestNumberFormat::exactValue()
{
    QFETCH(QString, number);
    QFETCH(bool, exact);
    QFETCH(double, value);
    double read = 0;
    QCOMPARE(ReportNumberFormat::exactValue(number, &read), exact);
    if (exact)
        QCOMPARE(read, value);
}

// Only strings and numbers are tested, so the run needs no GUI application and no display.
QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
