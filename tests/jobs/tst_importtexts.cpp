// The texts the imports take from a document: cell and paragraph texts of their runs,
// the table number, the unit, the composition and the full job names with their double
// spaces, and the numbers the database gets.
#include "coefficientquestion.h"
#include "importtexts.h"
#include "normimportwriter.h"

#include <QDomDocument>
#include <QtTest>

using namespace ImportTexts;

namespace {

// The first element named `tag` of a fragment written in the "w:" names.
QDomElement element(const QString &xml, const QString &tag)
{
    // A QDomElement is a handle into the tree its document holds, so the document is static and
    // outlives the return. The next call replaces its content: finish with one element before
    // asking for another.
    static QDomDocument document;
    // The wrapper gives any fragment the single root that XML requires and declares the "w"
    // prefix. Elements are then looked up with the prefix in the name, as in "w:tc".
    document.setContent(QStringLiteral("<w:root xmlns:w=\"w\">%1</w:root>").arg(xml));
    return firstDescendant(document, tag);
}

} // namespace

// Qt Test runs texts() once for each row of texts_data(), pairing the two by the "_data" suffix. A
// row's first column picks the helper to call, so a new kind of row needs its own branch in
// texts().
class TestImportTexts : public QObject
{
    Q_OBJECT

private slots:
    // In the inputs of "composition" and "full name" a "|" separates paragraphs. The expected text
    // "не число" stands for a refusal reported by the helper, while an empty one means that no
    // value came out.
    void texts_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // Runs are joined with a space even inside a number, so "12" and "3,45" read as "12 3,45";
        // the row "runs joined" below shows the number reader closing that gap again.
        QTest::newRow("cell of two runs") << "cell" << "<w:tc><w:p><w:r><w:t>12</w:t></w:r><w:r><w:t>3,45</w:t></w:r></w:p></w:tc>"
                                          << "12 3,45";
        QTest::newRow("cell of two paragraphs, inner spaces")
            << "cell" << "<w:tc><w:p><w:r><w:t> Смена  </w:t></w:r></w:p><w:p><w:r><w:t>кровель </w:t></w:r></w:p></w:tc>"
            << "Смена кровель";
        QTest::newRow("empty cell") << "cell" << "<w:tc><w:p/></w:tc>" << "";
        // Each run is preceded by a space here, the first one too, and unlike a cell's text the
        // result is not trimmed. The later inputs that begin with a space imitate this.
        QTest::newRow("paragraph begins with a space")
            << "paragraph" << "<w:p><w:r><w:t>Состав работ:</w:t></w:r></w:p>" << " Состав работ:";
        QTest::newRow("paragraph of runs") << "paragraph"
                                           << "<w:p><w:r><w:t>из рулонных</w:t></w:r><w:r><w:t>материалов в:</w:t></w:r></w:p>"
                                           << " из рулонных материалов в:";
        // With no runs there is no leading space either, so an empty paragraph can be told by its
        // empty text.
        QTest::newRow("empty paragraph") << "paragraph" << "<w:p/>" << "";
        QTest::newRow("title number") << "title" << "Таблица ГЭСНр 51-01-001" << "51-01-001";
        QTest::newRow("title number with spaces") << "title" << "Таблица ГЭСНр 51 - 01 - 001" << "51-01-001";
        QTest::newRow("unit") << "unit" << " Измеритель: 100 м2 покрытия" << "100 м2 покрытия";
        QTest::newRow("unit with doubled spaces") << "unit" << " Измеритель:  100  м2" << "100 м2";
        // Each paragraph gets one more space in front of its own, hence the two spaces before
        // "Состав" and before "01.".
        QTest::newRow("composition of two paragraphs")
            << "composition" << " Состав работ:| 01. Разборка покрытий" << "  Состав работ:  01. Разборка покрытий";
        // The beginning is the title, ". ", the second paragraph and a space; the last part is
        // then appended with its own leading space, which doubles the gap before "1 слой".
        QTest::newRow("full job name") << "full name"
                                       << "Разборка покрытий кровель| из рулонных материалов в:| 1 слой"
                                       << "Разборка покрытий кровель.  из рулонных материалов в:  1 слой";
        // An empty second paragraph adds nothing, not even its space: "кровель. " is followed
        // directly by " 1 слой".
        QTest::newRow("full job name after an empty paragraph")
            << "full name" << "Разборка покрытий кровель|| 1 слой" << "Разборка покрытий кровель.  1 слой";
        QTest::newRow("job number without spaces") << "no spaces" << "1 - 2" << "1-2";
        // Only the ordinary space before the comma goes. The number reader is broader: it drops
        // the no-break space as well.
        QTest::newRow("no-break space stays") << "no spaces" << "1\u00a0234 ,5" << "1\u00a0234,5";
        QTest::newRow("decimal comma") << "number" << "0,15" << "0.15";
        QTest::newRow("thousands with a space") << "number" << "1 200" << "1200";
        QTest::newRow("thousands with a no-break space") << "number" << "1\u00a0234,56" << "1234.56";
        QTest::newRow("runs joined") << "number" << "12 3,45" << "123.45";
        // From here to "word" the reader answers with an empty text both for a dash and for
        // malformed input, so its caller cannot tell them apart; the number cell rows below do.
        QTest::newRow("dash") << "number" << "-" << "";
        QTest::newRow("sign") << "number" << "-5" << "";
        // A decimal separator needs digits on both sides, so ".5" and "5." are both refused.
        QTest::newRow("bare point") << "number" << ".5" << "";
        QTest::newRow("trailing point") << "number" << "5." << "";
        QTest::newRow("two commas") << "number" << "1,2,3" << "";
        QTest::newRow("word") << "number" << "П" << "";
        // For a norm this letter is a value, zero, with or without brackets and spaces, though the
        // plain number reader gives nothing for it.
        QTest::newRow("norm П") << "norm" << "П" << "0";
        QTest::newRow("norm (П)") << "norm" << " ( П )" << "0";
        QTest::newRow("norm number") << "norm" << "0,0025" << "0.0025";
        QTest::newRow("norm dash") << "norm" << "-" << "";
        QTest::newRow("norm with its unit") << "norm" << "0,5 т" << "не число";
        QTest::newRow("number cell") << "number cell" << "1 721,35" << "1721.35";
        // A dash or an empty cell is read successfully as no value, unlike a word, which is
        // refused.
        QTest::newRow("number cell dash") << "number cell" << " - " << "";
        QTest::newRow("number cell empty") << "number cell" << "" << "";
        QTest::newRow("number cell with a currency") << "number cell" << "1 721,35 руб." << "не число";
        QTest::newRow("number cell with a trailing point") << "number cell" << "263.25." << "не число";
        QTest::newRow("number cell word") << "number cell" << "нет" << "не число";
        QTest::newRow("number cell sign") << "number cell" << "-5" << "не число";
        // Norm documents write no value with a dash of any kind: en and em dash, the
        // minus sign, a hyphen; a dash before a number is a sign, and no value.
        QTest::newRow("number cell en dash") << "number cell" << "\u2013" << "";
        QTest::newRow("number cell em dash") << "number cell" << "\u2014" << "";
        QTest::newRow("number cell minus sign") << "number cell" << "\u2212" << "";
        QTest::newRow("number cell hyphen") << "number cell" << "\u2010" << "";
        QTest::newRow("number cell dash among no-break spaces") << "number cell" << "\u00a0\u2013\u00a0" << "";
        // Only a single dash means no value; two of them are refused like a word.
        QTest::newRow("number cell two dashes") << "number cell" << "\u2013 \u2013" << "не число";
        QTest::newRow("number cell en dash before a number") << "number cell" << "\u20135" << "не число";
        QTest::newRow("number cell thin space in thousands") << "number cell" << "1\u2009721,35" << "1721.35";
        QTest::newRow("norm en dash") << "norm" << " \u2013 " << "";
        QTest::newRow("norm em dash") << "norm" << "\u2014" << "";
        QTest::newRow("sum of 13 digits and kopecks") << "sum cell" << "1 234 567 890 123,45" << "1234567890123.45";
        // Trailing zeros do not count against the two decimals: "12,3400" fits, and its zeros are
        // kept in the result.
        QTest::newRow("sum with trailing zeros") << "sum cell" << "12,3400" << "12.3400";
        // One digit over the limit of 13. The message quotes the cell with its spaces as written,
        // not the cleaned number.
        QTest::newRow("sum of 14 digits") << "sum cell"
                                          << "12 345 678 901 234" << "в ячейке число «12 345 678 901 234» не помещается: "
                                                                     "хранится до 13 цифр до запятой и до 2 после";
        QTest::newRow("sum with a third decimal") << "sum cell" << "12,345" << "в ячейке число «12,345» не помещается: "
                                                                             "хранится до 13 цифр до запятой и до 2 после";
        QTest::newRow("coefficient") << "coefficient" << "1 000,5" << "1000.5";
        // Zero is refused however many decimals it is written with, and gives the same empty text
        // as a negative number or a word.
        QTest::newRow("coefficient zero") << "coefficient" << "0,000" << "";
        QTest::newRow("coefficient negative") << "coefficient" << "-1" << "";
        QTest::newRow("coefficient word") << "coefficient" << "тысяча" << "";
    }

    void texts()
    {
        QFETCH(QString, helper);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Empty parts are kept by split(), so "кровель|| 1 слой" still yields the three parts that
        // "full name" indexes.
        const QStringList parts = input.split('|');
        QString result;
        if (helper == "cell")
            result = cellText(element(input, "w:tc"));
        else if (helper == "paragraph")
            result = paragraphText(element(input, "w:p"));
        else if (helper == "title")
            result = titleTableNumber(input);
        else if (helper == "unit")
            result = unitOfParagraph(input);
        else if (helper == "composition")
            result = compositionOf(parts);
        else if (helper == "full name")
            result = namesBeginning(parts.at(0), parts.at(1)) + parts.at(2);
        else if (helper == "no spaces")
            result = withoutSpaces(input);
        else if (helper == "number")
            result = decimalOrEmpty(input);
        else if (helper == "norm")
            result = NormImportWriter::lineNormFault(QStringLiteral("норма"), input, &result).isEmpty()
                         ? result
                         : QStringLiteral("не число");
        else if (helper == "sum cell") {
            // The number comes back through the last argument and the fault as the return value;
            // an empty fault means the number fits sumDigits.
            const QString fault = numberCellFault(QStringLiteral("в ячейке"), input, sumDigits, &result);
            if (!fault.isEmpty())
                result = fault;
        } else if (helper == "number cell")
            result = readNumberCell(input, &result) ? result : QStringLiteral("не число");
        else if (helper == "coefficient")
            result = positiveCoefficient(input);
        else
            QFAIL(qPrintable(helper));
        QCOMPARE(result, expected);
    }

    // A table nested in a cell keeps its cells to itself: the row's columns stay.
    void nestedTableCells()
    {
        // The middle cell holds only a table, whose own row and cell bear the same tags as the
        // outer ones.
        const QDomElement row = element("<w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc>"
                                        "<w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>вложенная</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc>"
                                        "<w:tc><w:p><w:r><w:t>3</w:t></w:r></w:p></w:tc></w:tr>",
                                        "w:tr");
        const QVector<QDomElement> cells = rowCells(row);
        // Counting the nested cell too would give 4 and shift the third column.
        QCOMPARE(cells.size(), 3);
        // The nested text is not lost: it is read as part of the cell around it.
        QCOMPARE(cellText(cells.at(1)), QStringLiteral("вложенная"));
        QCOMPARE(cellText(cells.at(2)), QStringLiteral("3"));
        // Unlike rowCells(), this search does enter the nested table: the one row found is the
        // inner one, as the starting row is not counted.
        QCOMPARE(descendants(row, "w:tr").size(), 1);
    }
};

QTEST_MAIN(TestImportTexts)
#include "tst_importtexts.moc"
