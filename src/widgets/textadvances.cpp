#include "textadvances.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>

namespace {

// What a character is to the line breaking of a wrapped text.
enum CharacterKind : quint8 {
    Unknown,        // its drawn width is not its advance, or it breaks lines of its own
    Space,          // " ": a line may break after a run of them
    LetterOrDigit,  // of the Latin, Greek or Cyrillic alphabets, or 0 to 9: no break between two
    WordEnd,        // "." or ",": no break before it, none after it before a letter or digit
    Other,          // drawn by its advance; where lines break beside it the rules tell
};

CharacterKind kindOf(ushort code)
{
    // No control character, soft hyphen or space other than " " (the layout breaks after
    // those and leaves them out at a line's end), zero-width or direction mark, line or
    // paragraph separator, no half of a surrogate pair; no script that is shaped in
    // context: Latin, Greek, Cyrillic, Armenian, general punctuation, currency and
    // letter-like signs.
    if (code == ' ')
        return Space;
    if (code < 0x20 || (code >= 0x7F && code <= 0xA0) || code == 0xAD)
        return code == 0xA0 ? Other : Unknown;
    if ((code >= '0' && code <= '9') || ((code < 0x0250 || (code >= 0x0370 && code < 0x0530)) && QChar::isLetter(code)))
        return LetterOrDigit;
    if (code == '.' || code == ',')
        return WordEnd;
    if (code < 0x0590 || (code >= 0x2010 && code < 0x2028) || (code >= 0x2030 && code < 0x205F)
        || (code >= 0x20A0 && code < 0x2150))
        return Other;
    return Unknown;
}

// The kinds of the codes below tabledCodes, found once.
const quint8 *tabledKinds()
{
    static const QVector<quint8> kinds = [] {
        QVector<quint8> table(TextAdvances::tabledCodes);
        for (int code = 0; code < table.size(); ++code)
            table[code] = kindOf(ushort(code));
        return table;
    }();
    return kinds.constData();
}

using Widths = QVarLengthArray<qreal, 16>;

// The widest line when the words of the widths, with the runs of spaces between them,
// take as many words as fit into each line of the width; -1 when they need more than
// `lines` lines.
qreal widestLineIn(const Widths &words, const Widths &spaces, int lines, qreal width)
{
    int used = 1;
    qreal line = words.at(0);
    qreal widest = 0;
    for (int i = 1; i < words.size(); ++i) {
        const qreal longer = line + spaces.at(i - 1) + words.at(i);
        if (longer <= width) {
            line = longer;
            continue;
        }
        if (++used > lines)
            return -1;
        widest = qMax(widest, line);
        line = words.at(i);
    }
    return qMax(widest, line);
}

// The width of the widest line of the words split as narrow as it goes into at most
// `lines` lines.
qreal narrowestLines(const Widths &words, const Widths &spaces, int lines)
{
    qreal widest = 0;
    qreal whole = words.at(0);
    for (int i = 0; i < words.size(); ++i) {
        widest = qMax(widest, words.at(i));
        if (i > 0)
            whole += spaces.at(i - 1) + words.at(i);
    }
    if (lines <= 1 || words.size() == 1)
        return whole;
    if (words.size() <= lines)
        return widest;
    if (lines == 2) {
        // The first line up to each word, the rest in the second.
        qreal best = whole;
        qreal first = 0;
        for (int i = 0; i + 1 < words.size(); ++i) {
            first += (i > 0 ? spaces.at(i - 1) : 0) + words.at(i);
            const qreal second = whole - first - spaces.at(i);
            best = qMin(best, qMax(first, second));
            if (second <= first)
                break;
        }
        return best;
    }
    if (widestLineIn(words, spaces, lines, widest) >= 0)
        return widest;
    // The lines only fall in number as the width grows: the widest line taken at a
    // width less than 1/256 of a pixel above the narrowest.
    qreal narrow = widest;
    qreal wide = whole;
    while (wide - narrow > 1.0 / 256) {
        const qreal middle = (narrow + wide) / 2;
        if (widestLineIn(words, spaces, lines, middle) >= 0)
            wide = middle;
        else
            narrow = middle;
    }
    return widestLineIn(words, spaces, lines, wide);
}

} // namespace

void TextAdvances::clear()
{
    drawn = QFont();
    fontSet = false;
    tabled.clear();
    others.clear();
}

void TextAdvances::setFont(const QFont &font)
{
    clear();
    drawn = font;
    fontSet = true;
}

qreal TextAdvances::taken(QChar character)
{
    const ushort code = character.unicode();
    const qreal advance = QFontMetricsF(drawn).horizontalAdvance(character);
    if (code < tabledCodes) {
        if (tabled.isEmpty())
            tabled.fill(-1, tabledCodes);
        tabled[code] = advance;
    } else {
        others.insert(code, advance);
    }
    return advance;
}

qreal TextAdvances::of(const QString &text)
{
    qreal sum = 0;
    for (const QChar character : text)
        sum += of(character);
    return sum;
}

WrappedTextEstimate estimateWrappedText(const QString &text, int lines, TextAdvances &advances)
{
    WrappedTextEstimate estimate;
    const quint8 *kinds = tabledKinds();
    const int length = text.size();
    const QChar *characters = text.constData();
    // The places inside runs of other characters than spaces where the line breaking
    // rules allow a break, asked only of a text with other characters than letters,
    // digits and words ending in "." or ",".
    QVarLengthArray<int, 16> breaks;
    bool asked = false;
    // The words between the places where a line may break, each with the run of spaces
    // after it; a run of spaces ends a word always (the layout breaks there whatever
    // the rules say), a run at the start after an empty word.
    Widths words;
    Widths spaces;
    for (;;) {
        qreal word = 0;
        qreal run = 0;
        bool inRun = false;
        int nextBreak = 0;
        bool simple = true;
        for (int i = 0; i < length; ++i) {
            const ushort code = characters[i].unicode();
            const CharacterKind kind = code < TextAdvances::tabledCodes ? CharacterKind(kinds[code]) : kindOf(code);
            if (kind == Unknown)
                return estimate;
            if (kind == Space) {
                run += advances.of(characters[i]);
                inRun = true;
                continue;
            }
            if (kind == Other || (kind == WordEnd && i + 1 < length && characters[i + 1] != QLatin1Char(' ')))
                simple = false;
            if (inRun) {
                words.append(word);
                spaces.append(run);
                word = 0;
                run = 0;
                inRun = false;
            } else if (asked) {
                while (nextBreak < breaks.size() && breaks.at(nextBreak) < i)
                    ++nextBreak;
                if (nextBreak < breaks.size() && breaks.at(nextBreak) == i) {
                    words.append(word);
                    spaces.append(0);
                    word = 0;
                }
            }
            word += advances.of(characters[i]);
        }
        // Spaces at the end take no room in the last line.
        words.append(word);
        if (simple || asked)
            break;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
        for (int at = finder.toNextBoundary(); at > 0 && at < length; at = finder.toNextBoundary())
            breaks.append(at);
        asked = true;
        words.clear();
        spaces.clear();
    }
    estimate.known = true;
    estimate.width = narrowestLines(words, spaces, lines);
    return estimate;
}
