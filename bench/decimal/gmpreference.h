#pragma once
// The same decimal-text operations done with GNU MP: each text is read into an integer
// and a count of fraction digits, computed exactly, and written back to text in the
// same form as the application's arithmetic gives.
#include <QString>

namespace GmpReference {

QString add(const QString &a, const QString &b);
QString multiply(const QString &a, const QString &b, int decimals);
QString divide(const QString &a, const QString &b);
QString round(const QString &number, int decimals);
bool less(const QString &a, const QString &b);

} // namespace GmpReference
