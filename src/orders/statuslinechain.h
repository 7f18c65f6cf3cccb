#pragma once
// The status lines of one request and the one check that every writer of them runs inside
// its transaction before it writes (the status window, the order head moving the accepted
// line with the request's date and time, a request written anew).
//
// A request's lines may name several executors (employees or brigades), each with a course
// of its own; the lines that name none (the accepted line, a refusal before any executor was
// assigned) are common to all of them. A line's chain is the lines of its own executor and
// the common ones (a common line's chain is every line), in the order they follow one
// another as stored: by their starts (date, time, then key; a line without a start date or
// time counts as earlier than one with it). A corrected line keeps its place in its chain:
// it starts neither before the line before it nor after the line after it, and ends neither
// before it starts nor after the line after it starts. A new status starts neither before
// the line it follows nor before the latest line of its chain. A line whose start, end and
// executor stay as stored keeps the place it has: a correction of its note alone is never
// refused.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

class StatusLineChain
{
public:
    struct Line
    {
        QString key;
        QString status;
        QString executor; // "" none, "w<key>" an employee, "b<key>" a brigade
        QDateTime start;  // invalid without a start date; a missing time reads as 00:00
        QDateTime end;    // the same of the end
    };

    // Why a save would leave the lines out of their order.
    struct Fault
    {
        enum Kind { None, EndsBeforeStart, StartsBefore, StartsAfter, EndsAfterNext };
        Kind kind = None;
        QString status;      // of the line checked
        QDateTime start;     // its start as it would stand
        QDateTime end;       // its end as it would stand
        QString otherStatus; // of the line it would pass
        QDateTime since;     // that line's start

        bool refused() const { return kind != None; }
        // The status window's refusal: "Статус «…» не сохранен: он …".
        QString statusText() const;
        // The order head's refusal when the request's date and time move its accepted line.
        QString requestText() const;
    };

    // Reads the lines of the order (inside the caller's transaction, so that the lines
    // another user committed count); false after a failure shown to the user.
    bool read(QWidget *parent, const QString &orderKey);

    // The stored line `key`; nullptr when there is none.
    const Line *line(const QString &key) const;
    // The accepted line (status 30022); nullptr when the request has none.
    const Line *accepted() const;

    // The line `changed.key` as it will stand (status, start, end, executor) in its place
    // among the stored lines. A line not stored yet (the accepted line of a request written
    // anew) opens every chain.
    Fault corrected(const Line &changed) const;
    // A new line following the line `follows` as that will stand (nullptr: none).
    Fault added(const Line &line, const Line *follows) const;

    // The executor of a line from its worker and brigade keys (the brigade wins).
    static QString executor(const QString &workerKey, const QString &brigadeKey);
    // "dd.MM.yyyy HH:mm" of a moment as the refusals name it.
    static QString shown(const QDateTime &moment);

private:
    // Whether `other` belongs to the chain of a line of `executor`.
    static bool sameChain(const QString &executor, const Line &other);
    // The latest line of the chain of `executor`, the stored line of `replaced`'s key taken
    // as `replaced`; false when the chain has none.
    bool latestOfChain(const QString &executor, const Line *replaced, Line *latest) const;

    QList<Line> lines; // earliest first
};
