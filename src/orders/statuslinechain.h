#pragma once
// The status lines of one request and the one check that every writer of them runs inside
// its transaction before it writes (the status window, the order head moving the accepted
// line with the request's date and time, a request written anew or copied).
//
// A request's lines may name several executors (employees or brigades), each with a course
// of its own; the lines that name none (the accepted line, a refusal before any executor was
// assigned) are common to all of them. A line's chain is the lines of its own executor and
// the common ones (a common line's chain is every line), in the order they follow one
// another as stored: by their starts (date, time, then key; a line without a start date or
// time counts as earlier than one with it). A corrected line keeps its place in its chain:
// it starts neither before the line before it starts nor before it ends, nor after the line
// after it; and it ends neither before it starts nor after the line after it starts. A new
// status follows the latest line of its chain (a status that may follow it, starting no
// earlier than that line starts, nor before its end when it has one), or, when it hands the
// work to another executor, the line it was chosen after; a line it closes ends where it
// starts, never after the next line began. A line whose start,
// end and executor stay as stored keeps the place it has: a correction of its note alone is
// never refused. A new status saved from a window that read the lines earlier is refused when
// another user has added, changed or deleted a line of its course since.
//
// A correction of a line's executor, status or times moves it out of the course it leaves and
// into the course it joins: it is refused when a line of the course it leaves that followed
// it would then follow a line it may not, when the line itself may not follow the line it
// would follow in the course it joins, or when a line of that course would then follow it
// and may not. A line that followed its executor's own previous line keeps to its course
// (it is never taken as handed over to the executor of the line before it); lines that were
// out of their order before are left as they stand.
//
// A deletion leaves every course as the window would build it: it is refused when a line
// that followed the deleted one (the next line of its chain, or the first line of an
// executor handed the work right after the deleted line of another executor) could not
// follow the line it would follow then. It is refused too when another user has changed the
// deleted line's course since the window read it, as a save is.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

class StatusLineChain
{
public:
    struct Line
    {
        QString key;
        QString status;
        QString executor;     // "" none, "w<key>" an employee, "b<key>" a brigade
        QString executorName; // the employee's or the brigade's name as stored
        QDateTime start;      // invalid without a start date; a missing time reads as 00:00
        QDateTime end;        // the same of the end
        QString comment;

        // The same status, start, end and executor.
        bool samePlace(const Line &other) const;
    };

    // Why a save would leave the lines out of their order.
    struct Fault
    {
        enum Kind {
            None,
            EndsBeforeStart,
            StartsBefore,
            StartsBeforeEnd,
            StartsAfter,
            EndsAfterNext,
            DoesNotFollow,
            AddedMeanwhile,
            ChangedMeanwhile,
            DeletedMeanwhile,
            // A deletion or a correction: the line after the deleted or corrected one would
            // follow a line it may not.
            NoLongerFollows,
            // A correction: the line corrected (another executor, status or time) would
            // follow a line it may not.
            WouldNotFollow,
            // The line the window shows was changed or deleted by another user since.
            LineChanged,
            LineDeleted
        };
        Kind kind = None;
        QString status;      // of the line checked
        QDateTime start;     // its start as it would stand
        QDateTime end;       // its end as it would stand
        QString otherStatus; // of the line it would pass (or another user stored)
        QString otherName;   // that line's executor's name
        QDateTime since;     // that line's start
        QDateTime until;     // that line's end
        QString priorStatus; // NoLongerFollows: the line it would follow
        QDateTime priorStart;
        QString changes;     // LineChanged: what the other user changed ("начало: …")

        bool refused() const { return kind != None; }
        // The status window's refusal: "Статус «…» не сохранен: он …".
        QString statusText() const;
        // The status window's refusal of a deletion: "Статус «…» не удален: …".
        QString deletionText() const;
        // The order head's refusal when the request's date and time move its accepted line.
        QString requestText() const;
    };

    // What one save writes into the lines. Each pointer may be null.
    struct Save
    {
        // A stored line as it will stand (`key` its stored line; a line not stored yet, the
        // accepted line of a request written anew, opens every chain).
        const Line *corrected = nullptr;
        // A new line, and the line it was chosen after, as that will stand.
        const Line *added = nullptr;
        const Line *follows = nullptr;
        // The new line closes `follows`: its end becomes the new line's start.
        bool closesFollowed = false;
        // The lines as the window that saves read them: a new line is refused when a line of
        // its course (or of the course of the line it follows) differs from them now.
        const StatusLineChain *read = nullptr;
    };

    // Reads the lines of the order (inside the caller's transaction, so that the lines
    // another user committed count); false after a failure shown to the user.
    bool read(QWidget *parent, const QString &orderKey);

    // The stored line `key`; nullptr when there is none.
    const Line *line(const QString &key) const;
    // The accepted line (status 30022); nullptr when the request has none.
    const Line *accepted() const;

    // The check of a save against the lines as stored (this chain, read inside the save's
    // transaction): the first fault, a refusal when the save would leave them out of order.
    Fault refusal(const Save &save) const;
    // The check of the deletion of the stored line `key` (this chain read inside the
    // deletion's transaction), from a window that read the lines as `read` (nullptr: none).
    Fault deletionRefusal(const QString &key, const StatusLineChain *read) const;
    // What became of the line a window shows, `shown` as it read it (its note too): None
    // while it is stored so, else LineChanged naming what differs now, or LineDeleted.
    Fault shownLineFate(const Line &shown) const;

    // A line's moment from a date and a time ("HH:mm", more is cut): invalid without a
    // date, 00:00 without a time.
    static QDateTime moment(const QDate &date, const QString &time);

    // The executor of a line from its worker and brigade keys (the brigade wins).
    static QString executor(const QString &workerKey, const QString &brigadeKey);
    // "dd.MM.yyyy HH:mm" of a moment as the refusals name it.
    static QString shown(const QDateTime &moment);

private:
    // The line `changed.key` as it will stand (status, start, end, executor) in its place
    // among the stored lines.
    Fault corrected(const Line &changed) const;
    // A new line following the line `follows` as that will stand (nullptr: none).
    Fault added(const Line &line, const Line *follows) const;
    // Whether the line at `index` is the first line of its own executor.
    bool firstOfExecutor(int index) const;
    // The order check of a correction (see above), with `at` the stored place of the line.
    Fault correctedCourses(const Line &changed, int at) const;
    // The first line of the chains of `executors` that another user added, changed or
    // deleted since `before` was read: the latest added first, then the latest changed, then
    // the latest deleted.
    Fault changedSince(const StatusLineChain &before, const QStringList &executors) const;

    // Whether `other` belongs to the chain of a line of `executor`.
    static bool sameChain(const QString &executor, const Line &other);
    // The latest line of the chain of `executor`, the stored line of `replaced`'s key taken
    // as `replaced`; false when the chain has none.
    bool latestOfChain(const QString &executor, const Line *replaced, Line *latest) const;

    QList<Line> lines; // earliest first
};
