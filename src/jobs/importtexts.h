#pragma once
// Texts of the word-processing XML documents that the jobs imports read (WordprocessingML
// 2003 parsed without namespaces, so elements keep their "w:" names) and the number
// texts taken from them.
#include <QDomElement>
#include <QDomNodeList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ImportTexts {

// The elements named `tag` below `parent`, at any depth, in document order.
QVector<QDomElement> descendants(const QDomNode &parent, const QString &tag);
// The cells of a table row: its "w:tc" elements, those of tables nested in its cells
// left out (they belong to the nested rows), so that a nested table does not shift the
// columns of the row.
QVector<QDomElement> rowCells(const QDomElement &row);
// The first element named `tag` below `parent` (document order), or a null element.
QDomElement firstDescendant(const QDomNode &parent, const QString &tag);

// The text of a series of "w:t" pieces: each piece preceded by a space unless the text
// gathered so far ends with one, doubled spaces collapsed, the ends trimmed. Two runs
// "12" and "3,45" give "12 3,45".
QString joinedPieces(const QVector<QDomElement> &pieces);
QString joinedPieces(const QDomNodeList &pieces);
// The text of a table cell (its "w:t" pieces at any depth).
QString cellText(const QDomElement &cell);
// The text of a paragraph: for each "w:r" run a space unless the text ends with one, then
// the run's text; so it begins with a space and is not trimmed.
QString paragraphText(const QDomElement &paragraph);

// The text without its spaces (U+0020; the no-break space stays).
QString withoutSpaces(const QString &text);
// The text with every run of spaces made one space; the ends are kept.
QString collapsedSpaces(const QString &text);

// A number of the document as the database takes it: spaces of every kind (no-break and
// thin ones too) removed, "," read as "."; the empty text when what remains is no plain
// decimal number (digits, optionally a point and more digits), so a dash or a word counts
// as no value.
QString decimalOrEmpty(const QString &text);
// True for a cell that says "no value" as the documents write it: nothing but spaces, or
// one dash of any kind among spaces: "-", "–" (en dash), "—" (em dash), "−" (minus sign),
// a hyphen. "-5" or "– –" is no such cell.
bool isNoValue(const QString &text);
// A number cell of a document: true with the number as decimalOrEmpty reads it, or with
// the empty text when the cell says no value (isNoValue); false when it holds anything
// else ("1 721,35 руб.", "263.25.", a word), which cannot be read as a number and must
// not be written as none.
bool readNumberCell(const QString &text, QString *number);

// The digits a number column of the jobs directory keeps: `integer` before the point and
// `fraction` after it (NUMERIC(15,2) keeps 13 and 2).
struct Digits
{
    int integer;
    int fraction;
};
const Digits sumDigits{13, 2};      // the unit costs
const Digits normDigits{8, 7};      // labour norms and the norms of resource lines
const Digits categoryDigits{3, 2};  // the average grade of a work
// False when the number (as decimalOrEmpty gives it) has more digits before its point, or
// more after it that are not trailing zeros, than the column keeps: the database would
// refuse it or round it.
bool fitsDigits(const QString &number, Digits digits);
// Reads a number cell (readNumberCell) for a column that keeps `digits`: empty with the
// number when it can be stored, else what is wrong, `where` ("в ячейке «Материалы»")
// followed by the cell's text as the document shows it.
QString numberCellFault(const QString &where, const QString &text, Digits digits, QString *number);

// Whether a stored value and the one a document gives differ: one empty and the other
// not, or two numbers that are not equal ("0.5" and "0.50000" are one figure).
bool figuresDiffer(const QString &stored, const QString &given);
// A figure as the log tells it: in Russian form with `minDecimals` to `maxDecimals`
// decimals (shownFigure, "2,5" of "2.5000"), no value as "нет".
QString figureText(const QString &value, int minDecimals, int maxDecimals);
// A changed value as the log tells it, "<column> = <old> → <new>": figures as figureText,
// texts in «».
QString figureChange(const QString &column, const QString &stored, const QString &given, int minDecimals,
                     int maxDecimals);
QString textChange(const QString &column, const QString &stored, const QString &given);

// The table number of a title cell "Таблица ГЭСНр 51 - 01 - 001": the text after its
// first 14 characters, trimmed, without spaces ("51-01-001").
QString titleTableNumber(const QString &cellText);
// The unit of a paragraph "Измеритель: 100 м2 покрытия": the text after the word and the
// one character that follows it, trimmed, spaces collapsed ("100 м2 покрытия").
QString unitOfParagraph(const QString &paragraphText);

// The composition of works of a norm table from its paragraph texts: each text preceded
// by a space unless the composition so far ends with one. Paragraph texts begin with a
// space, so " Состав работ:" and " 01. Разборка" give "  Состав работ:  01. Разборка".
QString compositionOf(const QStringList &paragraphTexts);
// The common beginning of the full job names below a paragraph: the table name, ". ",
// and the paragraph text with a space after it when it has any. The full name of a job
// is the beginning, a space and the rest of its name.
QString namesBeginning(const QString &tableName, const QString &paragraphText);

} // namespace ImportTexts
