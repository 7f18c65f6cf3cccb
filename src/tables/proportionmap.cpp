/*
 * Splits a total by multiplying each weight by one common ratio and then handing out, unit by
 * unit, what rounding left over. Weights are gathered with add, distribute overwrites the shares
 * made from them, and giveEachAtLeast can afterwards move units from large shares to small ones.
 * The active flag decides who takes part: sums, sharing and the minimum pass over inactive
 * entries, which stay in the list with their keys. Entries are searched from the front, so their
 * order settles both which key matches and who gets the first spare unit.
 */
#include "proportionmap.h"

#include "decimaltext.h"

ProportionEntry::ProportionEntry(const QString &w, const QString &s, bool a)
    : weight(w), share(s), active(a)
{
}

// Replaces the entry as a whole, so the extra text goes too; addWeight leaves it alone.
void ProportionEntry::set(const QString &w, const QString &s, bool a)
{
    weight = w;
    share = s;
    active = a;
    extra.clear();
}

void ProportionEntry::addWeight(const QString &value)
{
    weight = addNumbers(weight, value);
}

// A negative precision becomes 0, since unit builds its text from prec - 1 zeros.
ProportionMap::ProportionMap(int precision) : prec(qMax(0, precision)) {}

// keepInactive is not touched and carries over to the next use of the map.
void ProportionMap::reset(int precision)
{
    entries.clear();
    prec = qMax(0, precision);
}

bool ProportionMap::keysAgree(const QStringList &a, const QStringList &b)
{
    // Only the positions both keys have are compared: ("a") agrees with ("a", "b"), but ("a", "c")
    // does not.
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}

// With ("a", "b") and ("a", "c") stored in that order, looking for ("a") finds the first of them.
ProportionMap::iterator ProportionMap::find(const QStringList &key)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (keysAgree(it->first, key))
            return it;
    return entries.end();
}

ProportionMap::const_iterator ProportionMap::find(const QStringList &key) const
{
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        if (keysAgree(it->first, key))
            return it;
    return entries.constEnd();
}

void ProportionMap::add(const QStringList &key, const QString &weight, const QString &share)
{
    // A shorter or longer key that agrees is merged into the entry found, whose stored key stays
    // as it was.
    auto it = find(key);
    if (it == entries.end()) {
        entries.append(Entry(key, ProportionEntry(weight, share, true)));
        return;
    }
    it->second.weight = addNumbers(it->second.weight, weight);
    it->second.share = addNumbers(it->second.share, share);
    // An entry that was switched off comes back with the amounts it still held plus the new ones;
    // clear the amounts first to start from nothing.
    it->second.active = true;
}

// An unknown key is passed over here and in setExtra; only add creates entries.
void ProportionMap::addExtra(const QStringList &key, const QString &value)
{
    auto it = find(key);
    if (it != entries.end())
        it->second.extra = addNumbers(it->second.extra, value);
}

void ProportionMap::setExtra(const QStringList &key, const QString &text)
{
    auto it = find(key);
    if (it != entries.end())
        it->second.extra = text;
}

// Empties the first agreeing entry only; its active flag and extra text stay.
void ProportionMap::clearAmounts(const QStringList &key)
{
    auto it = find(key);
    if (it != entries.end()) {
        it->second.weight.clear();
        it->second.share.clear();
    }
}

void ProportionMap::clearAllAmounts()
{
    for (Entry &e : entries) {
        e.second.weight.clear();
        e.second.share.clear();
    }
}

void ProportionMap::deactivateAll()
{
    for (Entry &e : entries)
        e.second.active = false;
}

QString ProportionMap::total(int which) const
{
    QString sum;
    for (const Entry &e : entries) {
        if (!e.second.active)
            continue;
        sum = addNumbers(sum, which == TotalOfWeights ? e.second.weight : e.second.share);
        // An active entry without an amount still makes the sum 0, which keeps the empty text for
        // the case of no active entry.
        if (sum.isEmpty())
            sum = QStringLiteral("0");
    }
    return sum;
}

QString ProportionMap::unit() const
{
    if (prec == 0)
        return QStringLiteral("1");
    // Precision 2 puts one zero before the 1 and gives 0.01; precision 1 puts none and gives 0.1.
    return QStringLiteral("0.%1%2").arg(QString(prec - 1, QLatin1Char('0')), QStringLiteral("1"));
}

// Zero or empty; a negative zero ("-0") counts as zero too.
static bool isZeroText(const QString &text)
{
    return !isNonZero(absoluteNumber(text));
}

// Every active entry gets weight x (total / sum of weights), rounded half away from
// zero to the precision; the rounding remainder is then handed out one unit at a
// time, first entry first, so that the shares add up to the total. The remainder is
// always rounded to the precision first, so the hand-out ends for every total.
void ProportionMap::distribute(const QString &totalText)
{
    if (entries.isEmpty())
        return;
    const QString weights = total(TotalOfWeights);
    // Weights that sum to zero cannot be divided by; with the ratio 1 each active share is its own
    // weight, rounded.
    const QString ratio = isZeroText(weights) ? QStringLiteral("1") : divideNumbers(totalText, weights);
    for (Entry &e : entries) {
        if (e.second.active)
            e.second.share = multiplyNumbers(e.second.weight, ratio, prec);
        else if (!keepInactive)
            e.second.share.clear();
    }
    const QString shares = total(TotalOfShares);
    if (!isZeroText(shares)) {
        // A total of 100 over three weights of 1 at two decimals gives 33.33 each, 99.99 together;
        // the missing 0.01 makes the first share 33.34.
        handOut(roundNumber(subtractNumbers(totalText, shares), prec), true);
        return;
    }
    if (isZeroText(weights) || isZeroText(totalText))
        return;
    // Reached when the shares sum to zero, as for 0.01 over three weights of 1. No share could
    // then qualify for a unit, so the weights decide, and the first entry gets the 0.01.
    handOut(roundNumber(totalText, prec), false);
}

void ProportionMap::handOut(QString remainder, bool byShare)
{
    QString step = unit();
    // A negative remainder needs a negative step, or subtracting it would lead away from zero.
    if (compareNumbers(remainder, QStringLiteral("<"), QStringLiteral("0")))
        step = QStringLiteral("-") + step;
    while (!isZeroText(remainder)) {
        bool taken = false;
        // The passes repeat while something is left: 0.05 over two entries gives them 0.03 and
        // 0.02.
        for (Entry &e : entries) {
            if (isZeroText(remainder))
                break;
            // The share is read anew in each pass, so an entry brought down to zero by negative
            // steps takes no more.
            if (!e.second.active || isZeroText(byShare ? e.second.share : e.second.weight))
                continue;
            e.second.share = addNumbers(e.second.share, step);
            remainder = subtractNumbers(remainder, step);
            taken = true;
        }
        if (!taken)
            break;  // no entry can take a unit
    }
}

// For example, with precision 0 and minimum 1, shares 0, 3, 3 become 1, 2, 3: the first is raised,
// and the first of the two largest pays for it.
void ProportionMap::giveEachAtLeast(const QString &minimum)
{
    QString added = QStringLiteral("0");
    for (Entry &e : entries) {
        if (!e.second.active || !compareNumbers(e.second.share, QStringLiteral("<"), minimum))
            continue;
        added = addNumbers(added, subtractNumbers(minimum, e.second.share));
        e.second.share = minimum;
    }
    const QString step = unit();
    // The largest share is looked up again for each unit, because taking one may put another entry
    // in front.
    while (compareNumbers(added, QStringLiteral(">"), QStringLiteral("0"))) {
        Entry *largest = nullptr;
        for (Entry &e : entries) {
            if (e.second.active && compareNumbers(e.second.share, QStringLiteral(">"), minimum)
                && (!largest || compareNumbers(e.second.share, QStringLiteral(">"), largest->second.share)))
                largest = &e;
        }
        if (!largest)
            break;  // every share is at the minimum: the total grows
        largest->second.share = subtractNumbers(largest->second.share, step);
        added = subtractNumbers(added, step);
    }
}
