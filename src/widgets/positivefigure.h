#pragma once
// Figures that only make sense above zero (a house's area, a job's volume, the months a
// cost is spread over), and figures that may be zero but never negative (a cost, a
// percent, a norm): the check made on "Ok" and the message that names the field and the
// range it takes, in the Russian form. Shared by the jobs directory, the house passport
// and the work plans.
#include <QString>

class QDoubleEdit;
class QLineEdit;

namespace PositiveFigure {

// The range of a number field above zero as the user reads it: from its least step to its
// largest number ("от 0,0001 до 999 999,9999").
QString rangeText(int digits, int decimals);

// The range of a number field from zero on: "от 0,00 до 999 999,99".
QString nonNegativeRangeText(int digits, int decimals);

// The message for a figure outside its range: "В поле «Объем» должно быть число от 0,0001
// до 999 999,9999."
QString refusalText(const QString &caption, const QString &range);

// True when the field holds a figure above zero; otherwise the message names the field
// by `caption` and its range, the field keeps its text and gets the focus.
bool check(QDoubleEdit *field, const QString &caption);

// True when the field holds a figure of zero or more; otherwise the message names the
// field by `caption` and its range from zero, the field keeps its text and gets the focus.
bool checkNotNegative(QDoubleEdit *field, const QString &caption);

// The same for a figure that may be left empty (stored as none): true when the field is
// empty or holds a figure of zero or more.
bool checkEmptyOrNotNegative(QDoubleEdit *field, const QString &caption);

// The same for a count typed as digits (at most `maxDigits` of them): from 1 to 9…9.
bool checkCount(QLineEdit *field, const QString &caption, int maxDigits);

// Whether a count typed as digits is above zero.
bool isPositiveCount(const QString &text);

} // namespace PositiveFigure
