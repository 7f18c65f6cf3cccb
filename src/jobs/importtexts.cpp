/*
 * Reads texts and figures out of the elements of a Word XML document and words the faults and
 * changes found in them. Elements are collected by walkElements in document order, their text
 * pieces are joined with spaces, and the cell texts then pass through the number readers, which
 * give either a plain decimal with a point or an empty text. The element names are compared with
 * their "w:" prefix as plain node names, so the document must have been parsed without namespaces.
 */
#include "importtexts.h"

#include "decimaltext.h"
#include "shownnumbers.h"

namespace ImportTexts {

namespace {

// Only the ordinary space U+0020: tabs and no-break spaces are neither removed by withoutSpaces
// nor merged by collapsedSpaces.
const QLatin1Char space(' ');

// Walks the subtree of `parent` in document order, not entering elements named
// `skipped`; `visit` returns false to stop.
template <typename Visit>
void walkElements(const QDomNode &parent, const QString &tag, Visit visit, const QString &skipped = QString())
{
    // The walk goes without recursion, so deep nesting costs no stack. `parent` itself is not
    // visited, and a found element is still entered, so elements of the same name nested in it are
    // found too.
    QDomNode node = parent.firstChild();
    while (!node.isNull()) {
        if (node.isElement() && node.nodeName() == tag && !visit(node.toElement()))
            return;
        // A `skipped` element is passed over with its whole content, but its following siblings
        // are still walked.
        if (node.hasChildNodes() && (skipped.isEmpty() || node.nodeName() != skipped)) {
            node = node.firstChild();
            continue;
        }
        // At the end of a branch, climbs to the nearest ancestor that has a next sibling. Reaching
        // `parent` ends the walk; without that test it would run on into the rest of the document.
        while (!node.isNull() && node != parent && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == parent)
            return;
        node = node.nextSibling();
    }
}

void appendPiece(QString &text, const QString &piece)
{
    // An empty text does not end with a space, so the first piece gets one before it: "a" and "b"
    // become " a b". Callers that want no leading space must trim.
    if (!text.endsWith(space))
        text += space;
    text += piece;
}

} // namespace

QVector<QDomElement> descendants(const QDomNode &parent, const QString &tag)
{
    QVector<QDomElement> found;
    walkElements(parent, tag, [&found](const QDomElement &element) {
        found.append(element);
        return true;
    });
    return found;
}

QVector<QDomElement> rowCells(const QDomElement &row)
{
    // Cells of a table nested inside a cell are left out, since they would shift the positions of
    // the row's own cells.
    QVector<QDomElement> found;
    walkElements(
        row, QStringLiteral("w:tc"),
        [&found](const QDomElement &element) {
            found.append(element);
            return true;
        },
        QStringLiteral("w:tbl"));
    return found;
}

QDomElement firstDescendant(const QDomNode &parent, const QString &tag)
{
    QDomElement found;
    walkElements(parent, tag, [&found](const QDomElement &element) {
        found = element;
        return false;
    });
    return found;
}

QString joinedPieces(const QVector<QDomElement> &pieces)
{
    QString text;
    for (const QDomElement &piece : pieces)
        appendPiece(text, piece.text());
    // "Бетон " and "В15" are joined as " Бетон В15" and returned as "Бетон В15".
    return collapsedSpaces(text).trimmed();
}

QString joinedPieces(const QDomNodeList &pieces)
{
    QVector<QDomElement> elements;
    elements.reserve(pieces.count());
    for (int i = 0; i < pieces.count(); ++i)
        elements.append(pieces.item(i).toElement());
    return joinedPieces(elements);
}

QString cellText(const QDomElement &cell)
{
    return joinedPieces(descendants(cell, QStringLiteral("w:t")));
}

QString paragraphText(const QDomElement &paragraph)
{
    // Each run's text is trimmed by cellText, then joined here without a final trim. The result
    // begins with a space as soon as there is one run, even an empty one; it is empty only when
    // the paragraph has no run.
    QString text;
    for (const QDomElement &run : descendants(paragraph, QStringLiteral("w:r")))
        appendPiece(text, cellText(run));
    return text;
}

QString withoutSpaces(const QString &text)
{
    QString result = text;
    result.remove(space);
    return result;
}

QString collapsedSpaces(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == space && result.endsWith(space))
            continue;
        result += c;
    }
    return result;
}

QString decimalOrEmpty(const QString &text)
{
    // Drops white space of any kind, no-break spaces included, and turns commas into points: "1
    // 234,50" becomes "1234.50". No sign is accepted, so "-3" gives an empty text.
    QString number;
    number.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        number += c == QLatin1Char(',') ? QLatin1Char('.') : c;
    }
    int digitsBefore = 0;
    int i = 0;
    // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
    for (; i < number.size() && number.at(i).isDigit() && number.at(i).unicode() < 128; ++i)
        ++digitsBefore;
    if (digitsBefore == 0)
        return QString();
    if (i == number.size())
        return number;
    // A point needs digits on both sides: "5," and ",5" are both refused.
    if (number.at(i) != QLatin1Char('.') || i + 1 == number.size())
        return QString();
    for (++i; i < number.size(); ++i) {
        if (!number.at(i).isDigit() || number.at(i).unicode() >= 128)
            return QString();
    }
    return number;
}

bool isNoValue(const QString &text)
{
    // An empty or blank cell counts as no value, and so does a single dash; "--" does not.
    int dashes = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        // The hyphen-minus, the hyphens, the figure, en and em dashes and their small and
        // full-width forms, and the minus sign: whichever the word processor made of "-".
        if (c.category() != QChar::Punctuation_Dash && c != QChar(0x2212))
            return false;
        if (++dashes > 1)
            return false;
    }
    return true;
}

bool readNumberCell(const QString &text, QString *number)
{
    // An empty number has two meanings, told apart by the result: true for a cell without a value,
    // false for a text that is no number.
    if (isNoValue(text)) {
        number->clear();
        return true;
    }
    *number = decimalOrEmpty(text);
    return !number->isEmpty();
}

bool fitsDigits(const QString &number, Digits digits)
{
    // Expects the form decimalOrEmpty gives. Zeros that carry no value are not counted: "007.500"
    // is measured as "7" and "5" and fits one digit before the point and one after. An empty
    // number fits too.
    const int point = number.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? number : number.left(point);
    QString fraction = point < 0 ? QString() : number.mid(point + 1);
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return integer.size() <= digits.integer && fraction.size() <= digits.fraction;
}

QString numberCellFault(const QString &where, const QString &text, Digits digits, QString *number)
{
    // An empty result means no fault. When the number is only too long, `number` still holds it,
    // so the caller must go by the returned text.
    if (!readNumberCell(text, number))
        return QStringLiteral("%1 не число: «%2»").arg(where, text);
    if (!fitsDigits(*number, digits))
        return QStringLiteral("%1 число «%2» не помещается: хранится до %3 цифр до запятой и до %4 после")
            .arg(where, text, QString::number(digits.integer), QString::number(digits.fraction));
    return QString();
}

QString compositionOf(const QStringList &paragraphTexts)
{
    // Neither trimmed nor collapsed: the result starts with a space, and a text with a leading
    // space of its own adds a second one.
    QString composition;
    for (const QString &text : paragraphTexts)
        appendPiece(composition, text);
    return composition;
}

QString namesBeginning(const QString &tableName, const QString &paragraphText)
{
    // "51-01-002" with "Монтаж" gives "51-01-002. Монтаж "; with an empty paragraph text,
    // "51-01-002. ". The space at the end lets a name follow directly.
    QString beginning = tableName + QLatin1String(". ");
    if (!paragraphText.isEmpty())
        beginning += paragraphText + space;
    return beginning;
}

bool figuresDiffer(const QString &stored, const QString &given)
{
    // No value is not the same as zero: an empty text against "0" is a difference, two empty texts
    // are none. Only two present figures reach the comparison as numbers.
    if (stored.isEmpty() || given.isEmpty())
        return stored.isEmpty() != given.isEmpty();
    return !compareNumbers(stored, QStringLiteral("="), given);
}

QString figureText(const QString &value, int minDecimals, int maxDecimals)
{
    return value.isEmpty() ? QStringLiteral("нет") : shownFigure(value, minDecimals, maxDecimals, false);
}

QString figureChange(const QString &column, const QString &stored, const QString &given, int minDecimals,
                     int maxDecimals)
{
    return QStringLiteral("%1 = %2 → %3")
        .arg(column, figureText(stored, minDecimals, maxDecimals), figureText(given, minDecimals, maxDecimals));
}

QString textChange(const QString &column, const QString &stored, const QString &given)
{
    return QStringLiteral("%1 = «%2» → «%3»").arg(column, stored, given);
}

QString titleTableNumber(const QString &cellText)
{
    // The first 14 characters are cut off unseen, so the number has to begin after them; a text no
    // longer than that gives an empty number.
    return withoutSpaces(cellText.mid(14).trimmed());
}

QString unitOfParagraph(const QString &paragraphText)
{
    const int word = paragraphText.indexOf(QStringLiteral("Измеритель"));
    if (word < 0)
        return QString();
    // The word has 10 letters and the eleventh character skipped is the one after it, such as a
    // colon or space: "Измеритель: 100 м" gives "100 м".
    return collapsedSpaces(paragraphText.mid(word + 11).trimmed());
}

} // namespace ImportTexts
