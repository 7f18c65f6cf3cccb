#pragma once
// A money amount written out in Russian words (roubles in words, kopecks in digits).
#include <QString>
#include <QStringList>

// Number-word tables, index = digit; every non-empty entry ends with a blank.
extern QStringList numberUnits;
extern QStringList numberUnitsFeminine;
extern QStringList numberTeens;
extern QStringList numberTens;
extern QStringList numberHundreds;
// Endings after the stems "копе", "рубл", "тысяч" and "миллион"/"миллиард",
// indexed by the plural form index.
extern QStringList kopeckEndings;
extern QStringList roubleEndings;
extern QStringList thousandEndings;
extern QStringList millionEndings;

// Fills the nine tables; amountInWords calls it itself when they are still empty.
void initNumberWords();

// "1234.56" gives "Одна тысяча двести тридцать четыре рубля 56 копеек ".
// Blanks (also no-break spaces) in the integer digits, a leading "-" and one "."
// or "," are allowed;
// an empty amount, or one with any other character, gives an empty text.
QString amountInWords(const QString &amount);
