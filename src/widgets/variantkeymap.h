#pragma once
// A small table of rows keyed by lists of values, ordered by comparing the key
// lists element by element over their common length.
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// The key order of every QMap<QList<QVariant>, QStringList> of the program.
// Elements are compared by value within their kind (numbers of every width and
// truth values together, texts by code unit, dates, times, date-times); values of
// different kinds are ordered by kind, a null value first. Two keys that agree on
// their common length are equivalent, so an empty key is equivalent to every key.
bool operator<(const QList<QVariant> &a, const QList<QVariant> &b);

// Three-way comparison of two key elements under the order above: negative when a
// comes first, 0 when they are equivalent, positive when b comes first.
int compareKeyElements(const QVariant &a, const QVariant &b);

struct VariantKeyMap
{
    typedef QMap<QList<QVariant>, QStringList> Rows;
    typedef Rows::iterator iterator;

    explicit VariantKeyMap(const QList<int> &sumColumns = QList<int>());

    // First row whose key agrees with `key` on their common length (QVariant
    // equality); end() when none does.
    iterator find(const QList<QVariant> &key);
    // First row, in key order, whose key is greater (less) than `key`, comparing
    // integers, texts and dates; end() when none is.
    iterator findGreater(const QList<QVariant> &key);
    iterator findLess(const QList<QVariant> &key);
    // Adds the row, or overwrites the texts of the matching row; texts at the
    // positions of `sumColumns` are added to the stored ones as decimal texts.
    void insertRow(const QList<QVariant> &key, const QStringList &values, bool hinted = true);

    Rows rows;
    QList<int> sumColumns;

private:
    iterator findOrdered(const QList<QVariant> &key, int sense);
};
