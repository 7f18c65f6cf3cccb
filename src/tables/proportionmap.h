#pragma once
// Shares a total out among keyed entries in proportion to their weights, in decimal
// texts rounded to a fixed number of decimals, so that the shares add up to the
// total exactly. Entries keep the order of their first addition.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct ProportionEntry
{
    ProportionEntry() = default;
    ProportionEntry(const QString &weight, const QString &share, bool active);

    void set(const QString &weight, const QString &share, bool active);
    void addWeight(const QString &value);

    QString weight;
    QString share;
    bool active = false;
    QString extra;
};

class ProportionMap
{
public:
    typedef QPair<QStringList, ProportionEntry> Entry;
    typedef QList<Entry>::iterator iterator;
    typedef QList<Entry>::const_iterator const_iterator;

    enum { TotalOfWeights = 1, TotalOfShares = 0 };

    explicit ProportionMap(int precision = 0);

    // Removes every entry and sets the precision.
    void reset(int precision);

    // The first entry whose key agrees with `key` at every position both have (an
    // empty key agrees with every key); end() when none does.
    iterator find(const QStringList &key);
    const_iterator find(const QStringList &key) const;

    // Adds weight and share to the agreeing entry and activates it, or appends a new
    // active entry.
    void add(const QStringList &key, const QString &weight, const QString &share);
    void addExtra(const QStringList &key, const QString &value);
    void setExtra(const QStringList &key, const QString &text);
    void clearAmounts(const QStringList &key);
    void clearAllAmounts();
    void deactivateAll();

    // Sum of the weights (which = 1) or of the shares (any other value) of the active
    // entries; the empty text when no entry is active.
    QString total(int which) const;

    // Shares the total among the active entries (see the .cpp for the rule).
    void distribute(const QString &total);

    // Raises every active share below the minimum to it and takes what that adds back
    // from the largest shares above the minimum, one unit at a time (the first of equal
    // shares first), so that the total stays as long as shares above the minimum allow.
    void giveEachAtLeast(const QString &minimum);

    // The smallest amount at the precision: "1", "0.1", "0.01" ...
    QString unit() const;

    int precision() const { return prec; }
    int count() const { return entries.size(); }
    bool isEmpty() const { return entries.isEmpty(); }
    const Entry &at(int index) const { return entries.at(index); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    bool keepInactive = false;

    static bool keysAgree(const QStringList &a, const QStringList &b);

private:
    // Hands the remainder out one unit at a time, first entry first; an entry takes a
    // unit when it is active and its share (byShare) or weight is not zero.
    void handOut(QString remainder, bool byShare);

    QList<Entry> entries;
    int prec = 0;
};
