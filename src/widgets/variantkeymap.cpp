/*
 * Orders and searches rows whose keys are lists of mixed values. operator<, built on
 * compareKeyElements, decides where the map keeps a row, while find matches by QVariant equality
 * and findOrdered weighs integers, texts and dates only. All three stop at the common length of
 * two keys, so a short key stands for the keys that begin with it. insertRow asks find for a row
 * to update and adds one only when there is none.
 */
#include "variantkeymap.h"

#include "decimaltext.h"

#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

namespace {

// The order of the enumerators is the order of the kinds in the map, since compareKeyElements
// compares their numbers. KindNumber is 1 and KindText 5, so the number 7 comes before the text
// "7".
enum KeyKind { KindNull, KindNumber, KindDate, KindTime, KindDateTime, KindText, KindBytes, KindOther };

KeyKind keyKind(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return KindNull;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        return KindNumber;
    case QMetaType::QDate:
        return KindDate;
    case QMetaType::QTime:
        return KindTime;
    case QMetaType::QDateTime:
        return KindDateTime;
    case QMetaType::QString:
    case QMetaType::QChar:
        return KindText;
    case QMetaType::QByteArray:
        return KindBytes;
    default:
        return KindOther;
    }
}

bool isFloating(const QVariant &value)
{
    return value.userType() == QMetaType::Double || value.userType() == QMetaType::Float;
}

bool isUnsigned(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

template <typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Integers of every width compare exactly; a floating value compares through long
// double, whose mantissa holds every 64-bit integer. NaN sorts after every number.
int compareNumbers(const QVariant &a, const QVariant &b)
{
    if (isFloating(a) || isFloating(b)) {
        const auto asLong = [](const QVariant &v) -> long double {
            if (isFloating(v))
                return static_cast<long double>(v.toDouble());
            if (isUnsigned(v))
                return static_cast<long double>(v.toULongLong());
            return static_cast<long double>(v.toLongLong());
        };
        const long double x = asLong(a);
        const long double y = asLong(b);
        const bool xNan = std::isnan(x);
        const bool yNan = std::isnan(y);
        // NaN is neither less nor greater than anything, so threeWay would return 0 and make it
        // equivalent to every number, upsetting the map's order. Two NaNs give 0, a NaN only in a
        // gives 1.
        if (xNan || yNan)
            return xNan == yNan ? 0 : (xNan ? 1 : -1);
        return threeWay(x, y);
    }
    const bool aUnsigned = isUnsigned(a);
    const bool bUnsigned = isUnsigned(b);
    if (!aUnsigned && !bUnsigned)
        return threeWay(a.toLongLong(), b.toLongLong());
    if (aUnsigned && bUnsigned)
        return threeWay(a.toULongLong(), b.toULongLong());
    // The negative case is settled before the cast. For a = 3 unsigned and b = -1 the answer is 1
    // at once; cast to quint64, -1 would become 18446744073709551615 and sort after 3.
    if (aUnsigned) {
        const qint64 y = b.toLongLong();
        return y < 0 ? 1 : threeWay(a.toULongLong(), static_cast<quint64>(y));
    }
    const qint64 x = a.toLongLong();
    return x < 0 ? -1 : threeWay(static_cast<quint64>(x), b.toULongLong());
}

} // namespace

int compareKeyElements(const QVariant &a, const QVariant &b)
{
    const KeyKind ka = keyKind(a);
    const KeyKind kb = keyKind(b);
    if (ka != kb)
        return threeWay(int(ka), int(kb));
    switch (ka) {
    case KindNull:
        return 0;
    case KindNumber:
        return compareNumbers(a, b);
    case KindDate:
        return threeWay(a.toDate(), b.toDate());
    case KindTime:
        return threeWay(a.toTime(), b.toTime());
    case KindDateTime:
        return threeWay(a.toDateTime(), b.toDateTime());
    case KindText:
        return threeWay(a.toString(), b.toString());
    case KindBytes:
        return threeWay(a.toByteArray(), b.toByteArray());
    case KindOther:
        break;
    }
    // Types without a kind of their own are grouped by type id, then compared by text; two values
    // of one type with equal texts are equivalent.
    const int byType = threeWay(a.userType(), b.userType());
    return byType != 0 ? byType : threeWay(a.toString(), b.toString());
}

bool operator<(const QList<QVariant> &a, const QList<QVariant> &b)
{
    const int common = qMin(a.size(), b.size());
    for (int i = 0; i < common; ++i) {
        const int c = compareKeyElements(a.at(i), b.at(i));
        if (c != 0)
            return c < 0;
    }
    // Reached when one key begins with the other: {1} and {1, 2} give false both ways round, which
    // the map takes as equivalence.
    return false;
}

VariantKeyMap::VariantKeyMap(const QList<int> &sumColumns)
    : sumColumns(sumColumns)
{
}

VariantKeyMap::iterator VariantKeyMap::find(const QList<QVariant> &key)
{
    // Walks the rows in key order instead of using the map's lookup, as the match here is QVariant
    // equality. An empty key matches the first row of a map that has one; in findOrdered it finds
    // nothing.
    for (iterator it = rows.begin(); it != rows.end(); ++it) {
        const QList<QVariant> &rowKey = it.key();
        if (rowKey.isEmpty() || key.isEmpty())
            return it;
        const int common = qMin(rowKey.size(), key.size());
        bool equal = true;
        for (int i = 0; i < common && equal; ++i)
            equal = rowKey.at(i) == key.at(i);
        if (equal)
            return it;
    }
    return rows.end();
}

// Position-by-position comparison in which the row's element decides the kind:
// integers, texts and dates take part, every other kind decides nothing. `sense`
// is +1 for the first greater row and -1 for the first lesser one.
VariantKeyMap::iterator VariantKeyMap::findOrdered(const QList<QVariant> &key, int sense)
{
    if (key.isEmpty())
        return rows.end();
    for (iterator it = rows.begin(); it != rows.end(); ++it) {
        const QList<QVariant> &rowKey = it.key();
        const int common = qMin(rowKey.size(), key.size());
        for (int i = 0; i < common; ++i) {
            const QVariant &r = rowKey.at(i);
            int c = 0;
            switch (r.userType()) {
            case QMetaType::Int:
                c = threeWay(r.toInt(), key.at(i).toInt());
                break;
            case QMetaType::QString:
                c = threeWay(r.toString(), key.at(i).toString());
                break;
            case QMetaType::QDate:
                c = threeWay(r.toDate(), key.at(i).toDate());
                break;
            default:
                break;
            }
            // Relies on threeWay returning exactly -1, 0 or 1. With sense 1 and key {3, "b"}, row
            // {3, "a"} gives 0, then -1 and is passed over; row {3, "c"} gives 0, then 1 and is
            // returned.
            if (c == sense)
                return it;
            if (c != 0)
                break;
        }
    }
    return rows.end();
}

VariantKeyMap::iterator VariantKeyMap::findGreater(const QList<QVariant> &key)
{
    return findOrdered(key, 1);
}

VariantKeyMap::iterator VariantKeyMap::findLess(const QList<QVariant> &key)
{
    return findOrdered(key, -1);
}

void VariantKeyMap::insertRow(const QList<QVariant> &key, const QStringList &values, bool hinted)
{
    iterator found = find(key);
    if (found != rows.end()) {
        QStringList &stored = found.value();
        // The row keeps its key, and its texts past the end of values stay. With sumColumns {1},
        // stored {"a", "10"} and values {"b", "5"}, position 0 becomes "b" and position 1 the sum
        // of 10 and 5. A position the row lacks is appended as given.
        for (int i = 0; i < values.size(); ++i) {
            const QString text = sumColumns.contains(i) && i < stored.size() ? addNumbers(stored.at(i), values.at(i))
                                                                             : values.at(i);
            if (i < stored.size())
                stored[i] = text;
            else
                stored.append(text);
        }
        return;
    }
    if (hinted) {
        // The hint affects speed, not the place: QMap checks it and searches as usual where it
        // does not fit.
        const iterator hint = findGreater(key);
        rows.insert(Rows::const_iterator(hint), key, values);
    } else {
        rows.insert(key, values);
    }
}
