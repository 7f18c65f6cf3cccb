#pragma once
// Figures as the user reads them on screen: the Russian form with a decimal comma, a
// blank between the thousands where a figure is grouped (money), and the decimals of the
// column or field the figure stands in. The argument is a decimal text as the program
// computes and stores it ("126801.2", "-0.5", "1 234,5" is read too); the result is only
// for showing, never for arithmetic or SQL. An empty text or one that is no number is
// returned as it stands.
#include <QString>

// Rounded half away from zero to exactly `decimals` places ("126801.2", 2, true gives
// "126 801,20").
QString shownNumber(const QString &number, int decimals, bool groupThousands);

// Money: kopecks, thousands grouped ("507795.2" gives "507 795,20").
QString shownMoney(const QString &number);

// Rounded half away from zero to `maxDecimals` places, then the zeros that end the
// fraction dropped down to `minDecimals` ("1.2000", 0, 4 gives "1,2"; "48.5", 2, 4 gives
// "48,50").
QString shownFigure(const QString &number, int minDecimals, int maxDecimals, bool groupThousands);

// True for a text that shownNumber and shownFigure can read: an optional "-", digits,
// at most one "." or ",", blanks between the digits.
bool isShownNumberText(const QString &text);

// A message's text with the blanks inside its figures (between two digits: the thousands
// of "99 999 999,99", a date and its time) made no-break spaces, so that no line of the
// message breaks inside a figure where the message wraps.
QString unbrokenFigures(const QString &text);
