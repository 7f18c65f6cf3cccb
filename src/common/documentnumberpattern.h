#pragma once
// The pattern of new document numbers (numbered setting 78): literal text mixed with
// year (Y, y), month (M, m) and counter (N, n) fields. A field is a run of one repeated
// letter; after the third field the rest of the pattern is copied literally.
//   yy -> last two digits of the year, Y/YYY/YYYY... -> four-digit year
//   MM -> two-digit month,             M/MMM...     -> month without leading zero
//   n... -> the counter, written at least as wide as the run
#include <QDate>
#include <QString>
#include <QVector>

class DocumentNumberPattern
{
public:
    explicit DocumentNumberPattern(const QString &pattern);

    // The number for `date` split around its counter.
    struct Composed
    {
        QString beforeCounter;
        QString afterCounter;
        int counterWidth = 1;
    };

    // A pattern without a counter field gets the counter after everything else; in a
    // pattern with several counter runs the first is the counter and the later ones are
    // copied as written.
    Composed compose(const QDate &date) const;

    // The shape of the numbers the pattern makes as a regular expression that reads alike
    // in Qt and in PostgreSQL (digits as [0-9], every other character of the pattern
    // itself), and the numbers (from 1) of its groups: the year, the month and the
    // counter, 0 for a field the pattern has not.
    struct Shape
    {
        QString regex;
        int yearGroup = 0;
        int monthGroup = 0;
        int counterGroup = 0;
    };
    Shape shape() const;

private:
    struct Pair
    {
        QString literal;
        QChar field;  // null when the pattern ended before a field
        int runLength = 0;
    };

    QVector<Pair> m_pairs;
    QString m_tail;
};
