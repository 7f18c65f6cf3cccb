// Throughput of addNumbers, multiplyNumbers (2 places), divideNumbers, roundNumber and
// compareNumbers on realistic amounts (2 to 15 digits) and on long operands (25 to 40
// digits, as the results of a division that are fed into the next operation), against
// the same operations done with GNU MP from text and back to text, in the same run.
//
//   bench_decimal [operands] [rounds]
#include "decimaltext.h"
#include "gmpreference.h"

#include <QRandomGenerator>
#include <QString>
#include <QVector>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// A decimal text of minDigits to maxDigits digits, minFraction to maxFraction of them
// after the point, one in ten negative.
QString amount(QRandomGenerator &random, int minDigits, int maxDigits, int minFraction, int maxFraction)
{
    const int digits = random.bounded(minDigits, maxDigits + 1);
    int fraction = random.bounded(minFraction, maxFraction + 1);
    if (fraction > digits - 1)
        fraction = digits - 1;
    QString text;
    if (random.bounded(10) == 0)
        text += QLatin1Char('-');
    const int integerDigits = digits - fraction;
    for (int i = 0; i < integerDigits; ++i)
        text += QLatin1Char(char('0' + (i == 0 ? random.bounded(1, 10) : random.bounded(10))));
    if (fraction > 0) {
        text += QLatin1Char('.');
        for (int i = 0; i < fraction; ++i)
            text += QLatin1Char(char('0' + random.bounded(10)));
    }
    return text;
}

struct Operation
{
    const char *name;
    std::function<int(int)> ours;       // returns something of the result so it is used
    std::function<int(int)> reference;
    std::function<bool(int)> same;      // both give the same text
};

double nanosecondsPerCall(const std::function<int(int)> &call, int count, long long &sink)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        sink += call(i);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / count;
}

// Times every operation on `count` operand pairs of one kind; prints one table.
void measure(const char *title, const QVector<QString> &a, const QVector<QString> &b,
             const QVector<QString> &r, int rounds)
{
    const int count = a.size();
    const QString places2 = QStringLiteral("<");

    const QVector<Operation> operations = {
        {"addNumbers", [&](int i) { return addNumbers(a[i], b[i]).size(); },
         [&](int i) { return GmpReference::add(a[i], b[i]).size(); },
         [&](int i) { return addNumbers(a[i], b[i]) == GmpReference::add(a[i], b[i]); }},
        {"multiplyNumbers(2)", [&](int i) { return multiplyNumbers(a[i], b[i], 2).size(); },
         [&](int i) { return GmpReference::multiply(a[i], b[i], 2).size(); },
         [&](int i) { return multiplyNumbers(a[i], b[i], 2) == GmpReference::multiply(a[i], b[i], 2); }},
        {"divideNumbers", [&](int i) { return divideNumbers(a[i], b[i]).size(); },
         [&](int i) { return GmpReference::divide(a[i], b[i]).size(); },
         [&](int i) { return divideNumbers(a[i], b[i]) == GmpReference::divide(a[i], b[i]); }},
        {"roundNumber(2)", [&](int i) { return roundNumber(r[i], 2).size(); },
         [&](int i) { return GmpReference::round(r[i], 2).size(); },
         [&](int i) { return roundNumber(r[i], 2) == GmpReference::round(r[i], 2); }},
        {"compareNumbers(<)", [&](int i) { return int(compareNumbers(a[i], places2, b[i])); },
         [&](int i) { return int(GmpReference::less(a[i], b[i])); },
         [&](int i) { return compareNumbers(a[i], places2, b[i]) == GmpReference::less(a[i], b[i]); }},
    };

    long long sink = 0;
    std::printf("%s: %d operand pairs, best of %d rounds; ns per call, text in and text out\n", title, count,
                rounds);
    std::printf("%-20s %10s %14s %12s %10s\n", "operation", "ours", "GNU MP", "ours/GMP", "differ");
    for (const Operation &op : operations) {
        int differ = 0;
        for (int i = 0; i < count; ++i)
            differ += op.same(i) ? 0 : 1;
        double best = 1e30, bestReference = 1e30;
        for (int round = 0; round < rounds; ++round) {
            best = std::min(best, nanosecondsPerCall(op.ours, count, sink));
            bestReference = std::min(bestReference, nanosecondsPerCall(op.reference, count, sink));
        }
        std::printf("%-20s %10.1f %14.1f %12.2f %10d\n", op.name, best, bestReference, best / bestReference, differ);
    }
    std::fprintf(stderr, "(checksum %lld)\n", sink);
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? atoi(argv[1]) : 20000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 7;
    QRandomGenerator random(7);
    QVector<QString> a, b, r;
    for (int i = 0; i < count; ++i) {
        a.append(amount(random, 2, 15, 0, 4));
        b.append(amount(random, 2, 15, 0, 4));
        r.append(amount(random, 2, 15, 3, 6));
    }
    measure("amounts of 2 to 15 digits", a, b, r, rounds);

    // Long operands: a quotient keeps 19 fraction digits, so the texts that follow a
    // division have 25 to 40 digits with 10 to 24 after the point.
    a.clear();
    b.clear();
    r.clear();
    for (int i = 0; i < count; ++i) {
        a.append(amount(random, 25, 40, 10, 24));
        b.append(amount(random, 25, 40, 10, 24));
        r.append(amount(random, 25, 40, 10, 24));
    }
    std::printf("\n");
    measure("operands of 25 to 40 digits", a, b, r, rounds);
    return 0;
}
