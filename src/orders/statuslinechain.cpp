/*
 * Decides whether a status line of an order may be added, corrected or deleted, and words the
 * refusal. read() loads the order's lines into `lines`, sorted by earlier(), and the checks work
 * on that list in memory without storing anything. Lines form one course per executor, while a
 * line with no executor belongs to every course. The checks compare start and end with the
 * neighbours in a course and ask statusTransitions() whether one status may follow another; an
 * earlier read can be passed in to detect what changed since. The outcome is a Fault, which the
 * text methods at the end turn into a message.
 */
#include "statuslinechain.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "orderstatuses.h"
#include "refbookdates.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

// Earlier in the chain: no start before a start, then by start, then by key.
bool earlier(const StatusLineChain::Line &a, const StatusLineChain::Line &b)
{
    // Two lines without a start are equal here and in the next comparison, so their keys decide.
    if (a.start.isValid() != b.start.isValid())
        return !a.start.isValid();
    if (a.start != b.start)
        return a.start < b.start;
    // Keys are compared as numbers, so "9" comes before "10", which a text comparison would
    // reverse. The key also settles equal starts, so the order is the same after every read.
    return a.key.toLongLong() < b.key.toLongLong();
}

QDateTime storedMoment(const QVariant &date, const QVariant &time)
{
    return StatusLineChain::moment(RefBookDates::storedDate(date), variantText(time));
}

// A status as the refusals name it: its name, or its code when it has none.
QString statusName(const QString &code)
{
    const QString name = OrderStatus::name(code);
    return name.isEmpty() ? code : name;
}

// Gives the free functions of this file the same translation context as the class, so their texts
// are looked up under "StatusLineChain".
QString tr(const char *text)
{
    return QCoreApplication::translate("StatusLineChain", text);
}

} // namespace

// The letter keeps worker and brigade keys apart: worker 7 gives "w7" and brigade 7 gives "b7". A
// brigade wins when both keys are set. The empty result for neither is meaningful, because
// sameChain() lets it match every executor.
QString StatusLineChain::executor(const QString &workerKey, const QString &brigadeKey)
{
    if (!brigadeKey.isEmpty())
        return QLatin1Char('b') + brigadeKey;
    if (!workerKey.isEmpty())
        return QLatin1Char('w') + workerKey;
    return QString();
}

// Without a date there is no moment, whatever the time says. With a date, a missing or unreadable
// time counts as midnight, so the line still has a place in the order.
QDateTime StatusLineChain::moment(const QDate &date, const QString &time)
{
    if (!date.isValid())
        return QDateTime();
    // Only the first five characters are read, so "09:30:00" gives 09:30; seconds never take part
    // in comparisons.
    const QTime clock = QTime::fromString(time.left(5), QStringLiteral("HH:mm"));
    return QDateTime(date, clock.isValid() ? clock : QTime(0, 0));
}

QString StatusLineChain::shown(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Compares what decides a line's place in its course. The comment and the executor's name are left
// out, so another user's edit of a comment alone does not make changedSince() refuse a save.
bool StatusLineChain::Line::samePlace(const Line &other) const
{
    return status == other.status && start == other.start && end == other.end && executor == other.executor;
}

// The old lines are dropped before the query runs, so after a failure, which is shown to the user,
// the list is empty rather than outdated. Pointers obtained earlier from line() or accepted() are
// invalid after this call.
bool StatusLineChain::read(QWidget *parent, const QString &orderKey)
{
    lines.clear();
    QSqlQuery query(mainDatabase);
    // The left joins keep lines that have no worker or brigade. The name is taken from the brigade
    // whenever its key is set, the same preference executor() applies. The values are read below
    // by position, so the column order must match.
    if (!execRead(query, QStringLiteral("SELECT OL.line_key, OL.status_key, OL.date_start, OL.time_start, OL.date_end, "
                                   "OL.time_end, OL.worker_key, OL.brigade_key, case when OL.brigade_key IS NOT NULL "
                                   "then ZB.brigade_name else JTE.element_name end, OL.comment FROM %2ZV_Orders_log OL "
                                   "LEFT JOIN %2zv_job_ticket_elements JTE ON JTE.element_key = OL.worker_key "
                                   "LEFT JOIN %2ZV_Brigades ZB ON ZB.brigade_key = OL.brigade_key "
                                   "WHERE OL.order_key = %1")
                        .arg(sqlValue(orderKey), tablePrefix))) {
        errorMessage(parent, query);
        return false;
    }
    while (query.next()) {
        Line line;
        line.key = variantText(query.value(0));
        line.status = variantText(query.value(1));
        line.start = storedMoment(query.value(2), query.value(3));
        line.end = storedMoment(query.value(4), query.value(5));
        line.executor = executor(variantText(query.value(6)), variantText(query.value(7)));
        line.executorName = variantText(query.value(8));
        line.comment = variantText(query.value(9));
        lines << line;
    }
    // The query asks for no order; the search for neighbours by index in the methods below relies
    // on this sort.
    std::sort(lines.begin(), lines.end(), earlier);
    return true;
}

// Returns a pointer into `lines`, or null for an unknown key. It must not be kept once the list is
// changed or read again.
const StatusLineChain::Line *StatusLineChain::line(const QString &key) const
{
    for (const Line &stored : lines) {
        if (stored.key == key)
            return &stored;
    }
    return nullptr;
}

// With several accepted lines, the first in the order of earlier() is returned; null when there is
// none.
const StatusLineChain::Line *StatusLineChain::accepted() const
{
    for (const Line &stored : lines) {
        if (stored.status == OrderStatus::Accepted)
            return &stored;
    }
    return nullptr;
}

// The relation is not transitive: a line without an executor shares a chain with both "w1" and
// "b2", yet those two do not share one with each other. Comparing executors directly would lose
// the common lines.
bool StatusLineChain::sameChain(const QString &executor, const Line &other)
{
    return executor.isEmpty() || other.executor.isEmpty() || other.executor == executor;
}

// Finds the last line of the executor's chain. `replaced`, when given, stands in for the stored
// line with the same key, so a followed line is judged with the values the save gives it. `latest`
// is written only when the result is true.
bool StatusLineChain::latestOfChain(const QString &executor, const Line *replaced, Line *latest) const
{
    bool found = false;
    for (const Line &stored : lines) {
        const Line &asItWillStand = replaced && stored.key == replaced->key ? *replaced : stored;
        if (!sameChain(executor, asItWillStand))
            continue;
        // Compares instead of taking the last match, because the replacing line may have another
        // start than the stored one and so be out of place in the sorted list.
        if (!found || earlier(*latest, asItWillStand))
            *latest = asItWillStand;
        found = true;
    }
    return found;
}

// Returns the first refusal found, or a Fault of kind None when the save may go on. Each part of
// `save` is optional, and a check runs only when the parts it needs are given.
StatusLineChain::Fault StatusLineChain::refusal(const Save &save) const
{
    // What another user stored since the window read the lines comes first: it tells why
    // the window no longer shows what the save would follow.
    if (save.added && save.read) {
        // The course of the followed line counts too: when work passes from "w1" to "w2", a change
        // in either course can invalidate the choice the user made.
        QStringList executors{save.added->executor};
        if (save.follows)
            executors << save.follows->executor;
        Fault fault = changedSince(*save.read, executors);
        if (fault.refused()) {
            // changedSince() describes only the other user's line, so the line being saved is
            // named here for the message.
            fault.status = save.added->status;
            fault.start = save.added->start;
            return fault;
        }
    }
    if (save.corrected) {
        const Fault fault = corrected(*save.corrected);
        if (fault.refused())
            return fault;
    }
    if (save.added) {
        const Fault fault = added(*save.added, save.follows);
        if (fault.refused())
            return fault;
    }
    if (save.added && save.follows && save.closesFollowed) {
        // The line closed ends where the new one starts: never after the start of a line
        // that already follows it.
        Line closed = *save.follows;
        // Example: "w1" has lines from 10:00 and 12:00, and a first line for "w2" from 13:00
        // follows the one from 10:00. Closing that one at 13:00 would run past 12:00, so
        // corrected() answers EndsAfterNext.
        closed.end = save.added->start;
        return corrected(closed);
    }
    return Fault();
}

// Checks a stored line with new values: first its own start and end, then the times of its
// neighbours in the chain of its new executor, and last, through correctedCourses(), the order of
// statuses. Neighbours are searched from the stored position, so a correction cannot carry a line
// past another of its chain.
StatusLineChain::Fault StatusLineChain::corrected(const Line &changed) const
{
    Fault fault;
    fault.status = changed.status;
    fault.start = changed.start;
    fault.end = changed.end;
    int at = -1;
    for (int i = 0; i < lines.size() && at < 0; ++i) {
        if (lines.at(i).key == changed.key)
            at = i;
    }
    // A start that stays as stored keeps the place it has, also where the line before it
    // was given a later end.
    bool startStays = false;
    if (at >= 0) {
        const Line &stored = lines.at(at);
        // When start, end and executor all stay as stored, nothing is checked further. A change of
        // the comment is thus possible even where the stored lines already break a rule.
        if (stored.start == changed.start && stored.end == changed.end && stored.executor == changed.executor)
            return fault;
        startStays = stored.start == changed.start && stored.executor == changed.executor;
    }
    // An end equal to the start is accepted, as are equal moments in the comparisons with the
    // neighbours below.
    if (changed.end.isValid() && changed.start.isValid() && changed.end < changed.start) {
        fault.kind = Fault::EndsBeforeStart;
        return fault;
    }
    // Its neighbours in its chain, as stored.
    const Line *prior = nullptr;
    const Line *next = nullptr;
    for (int i = at - 1; i >= 0 && !prior; --i) {
        if (sameChain(changed.executor, lines.at(i)))
            prior = &lines.at(i);
    }
    for (int i = at + 1; i < lines.size() && !next; ++i) {
        if (sameChain(changed.executor, lines.at(i)))
            next = &lines.at(i);
    }
    // Completes the fault with the neighbour that stands in the way. It changes the outer `fault`
    // and returns a copy, so each check can return it directly.
    const auto passes = [&fault](Fault::Kind kind, const Line *other) {
        fault.kind = kind;
        fault.otherStatus = other->status;
        fault.since = other->start;
        fault.until = other->end;
        return fault;
    };
    if (prior && prior->start.isValid() && changed.start < prior->start)
        return passes(Fault::StartsBefore, prior);
    // Example: with a prior line that ended at 12:00, a start moved from 13:00 to 11:30 is
    // refused, but a line already stored with 11:30 may keep it and have its end corrected.
    if (!startStays && prior && prior->end.isValid() && changed.start.isValid() && changed.start < prior->end)
        return passes(Fault::StartsBeforeEnd, prior);
    if (next && next->start.isValid() && changed.start > next->start)
        return passes(Fault::StartsAfter, next);
    if (next && next->start.isValid() && changed.end.isValid() && changed.end > next->start)
        return passes(Fault::EndsAfterNext, next);
    if (at >= 0)
        return correctedCourses(changed, at);
    return fault;
}

namespace {

using Line = StatusLineChain::Line;

// No prior line means the line opens its course, which is allowed for any status.
bool mayFollow(const Line *prior, const Line &line)
{
    return !prior || statusTransitions(prior->status).contains(line.status);
}

// The same rule as sameChain(), for the free functions here; the two must stay alike, or the
// checks of times and of statuses would see different chains.
bool inChain(const QString &executor, const Line &other)
{
    return executor.isEmpty() || other.executor.isEmpty() || other.executor == executor;
}

// The latest line before `index` in the chain of the line there.
const Line *chainPrior(const QList<Line> &lines, int index)
{
    for (int i = index - 1; i >= 0; --i) {
        if (inChain(lines.at(index).executor, lines.at(i)))
            return &lines.at(i);
    }
    return nullptr;
}

// The line before `index` of another executor that the line there was handed the work
// after: it is the first line of its executor, right after that line.
const Line *handedOverFrom(const QList<Line> &lines, int index)
{
    // Work can be handed over only to a named executor, and only from a line that stands before.
    const Line &line = lines.at(index);
    if (line.executor.isEmpty() || index == 0)
        return nullptr;
    for (int i = 0; i < index; ++i) {
        if (lines.at(i).executor == line.executor)
            return nullptr;
    }
    // A line without an executor does not hand over, since it is in the chain of every executor
    // and chainPrior() finds it already.
    const Line &before = lines.at(index - 1);
    return before.executor.isEmpty() || before.executor == line.executor ? nullptr : &before;
}

// What the line at `index` follows as stored, and whether it was handed the work after
// another executor's line rather than following its own course.
const Line *storedPrior(const QList<Line> &lines, int index, bool *handedOver)
{
    // The line's own chain has priority; the handing line counts only when the status may not
    // follow the chain but may follow that line. A first line with nothing in its chain therefore
    // opens a course here, and null is returned.
    const Line *chain = chainPrior(lines, index);
    const Line *handing = handedOverFrom(lines, index);
    *handedOver = !mayFollow(chain, lines.at(index)) && handing && mayFollow(handing, lines.at(index));
    return *handedOver ? handing : chain;
}

int indexOf(const QList<Line> &lines, const QString &key)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).key == key)
            return i;
    }
    return -1;
}

} // namespace

// Compares the stored order with the order after the correction and refuses only what the
// correction itself would break: the corrected line must fit where it lands, and the other lines
// must still follow a permitted status. Sequences that already break the transitions are left
// alone.
StatusLineChain::Fault StatusLineChain::correctedCourses(const Line &changed, int at) const
{
    Fault fault;
    fault.status = changed.status;
    fault.start = changed.start;
    fault.end = changed.end;
    // The lines as they will stand, in their order.
    QList<Line> willStand = lines;
    willStand[at] = changed;
    std::stable_sort(willStand.begin(), willStand.end(), earlier);
    const Line &stored = lines.at(at);
    // The line can land at another index even though it stays between its chain neighbours,
    // because lines of other executors lie in between.
    const int now = indexOf(willStand, changed.key);

    // The line corrected, in the course it joins: its own course or handed over.
    bool handedOver = false;
    const Line *was = storedPrior(lines, at, &handedOver);
    const Line *chain = chainPrior(willStand, now);
    const Line *handing = handedOverFrom(willStand, now);
    // The line counts as moved when its executor, status or prior line changes. Priors are
    // compared by key, since `was` points into `lines` and the others into the sorted copy.
    const bool moved = stored.executor != changed.executor || stored.status != changed.status
                       || (handedOver ? handing : chain) == nullptr || !was
                       || (handedOver ? handing : chain)->key != was->key;
    // The course it joins is checked whatever the course it leaves: it follows the latest
    // line of its chain there, or, as the first line of its executor, the line of another
    // executor it would be handed the work after; with neither there it opens the course.
    const bool joins = (!chain && !handing) || (chain && mayFollow(chain, changed))
                       || (handing && mayFollow(handing, changed));
    // With neither candidate present `joins` is true, so at least one of them exists here and
    // `prior` is not null.
    if (moved && !joins) {
        // Named by the line right before it of those it may not follow.
        const Line *prior = chain && (!handing || earlier(*handing, *chain)) ? chain : handing;
        fault.kind = Fault::WouldNotFollow;
        fault.otherStatus = prior->status;
        fault.otherName = prior->executorName;
        fault.since = prior->start;
        return fault;
    }

    // Every other line that followed its line in order keeps following one it may: in the
    // course the corrected line leaves and in the course it joins.
    for (int i = 0; i < lines.size(); ++i) {
        // Example: "w1" has A, B and C in this order, and B is given to "w2". C then follows A,
        // and the save is refused if the transitions of A do not contain C.
        if (i == at)
            continue;
        const Line &line = lines.at(i);
        bool lineHanded = false;
        const Line *before = storedPrior(lines, i, &lineHanded);
        // A line that did not properly follow its prior before the correction is no reason to
        // refuse it.
        if (!mayFollow(before, line))
            continue;
        const int place = indexOf(willStand, line.key);
        // A line that was handed the work is compared with the line that would hand it over now,
        // and only without one with its own chain.
        const Line *after = lineHanded ? handedOverFrom(willStand, place) : chainPrior(willStand, place);
        if (!after && lineHanded)
            after = chainPrior(willStand, place);
        // The status is compared besides the key, because the corrected line may remain the prior
        // one but with another status.
        const bool samePrior = (before == nullptr) == (after == nullptr)
                               && (!before || (before->key == after->key && after->status == before->status));
        if (samePrior || mayFollow(after, line))
            continue;
        // `after` cannot be null here, as mayFollow() accepts a missing prior line.
        fault.kind = Fault::NoLongerFollows;
        fault.otherStatus = line.status;
        fault.otherName = line.executorName;
        fault.since = line.start;
        fault.priorStatus = after->status;
        fault.priorStart = after->start;
        return fault;
    }
    return fault;
}

// Checks a new line in steps: not before the line it was chosen after, not before the latest line
// of its own chain, not before the end of the line it continues, and with a status that line
// allows. Starting at exactly the same moment passes each of the time checks.
StatusLineChain::Fault StatusLineChain::added(const Line &line, const Line *follows) const
{
    Fault fault;
    fault.status = line.status;
    fault.start = line.start;
    const auto passes = [&fault](Fault::Kind kind, const Line &other) {
        fault.kind = kind;
        fault.otherStatus = other.status;
        fault.since = other.start;
        return fault;
    };
    if (follows && follows->start.isValid() && line.start < follows->start)
        return passes(Fault::StartsBefore, *follows);
    Line latest;
    const bool chainHasLines = latestOfChain(line.executor, follows, &latest);
    if (chainHasLines && latest.start.isValid() && line.start < latest.start)
        return passes(Fault::StartsBefore, latest);
    // The status it continues: the latest of its own course; the work handed to another
    // executor continues from the line it was chosen after.
    const Line *continued = chainHasLines ? &latest : nullptr;
    // On a handover the followed line replaces the latest of the new executor's chain. If the
    // followed line has no executor, both are in one chain and the latest line stays decisive.
    if (follows && !follows->status.isEmpty() && !sameChain(line.executor, *follows))
        continued = follows;
    // A line that was given an end (and that this save does not close anew) is followed
    // from its end on.
    if (continued && continued->end.isValid() && line.start < continued->end) {
        // The call is made for its effect on `fault`; the end is added because the message for
        // this kind shows it.
        passes(Fault::StartsBeforeEnd, *continued);
        fault.until = continued->end;
        return fault;
    }
    // With nothing to continue, any status may open the course.
    if (continued && !statusTransitions(continued->status).contains(line.status))
        return passes(Fault::DoesNotFollow, *continued);
    return fault;
}

// Compares executors exactly, unlike sameChain(): an earlier line without an executor does not
// stop a line from being the first of its own.
bool StatusLineChain::firstOfExecutor(int index) const
{
    const QString &executor = lines.at(index).executor;
    for (int i = 0; i < index; ++i) {
        if (lines.at(i).executor == executor)
            return false;
    }
    return true;
}

// Tells whether the other lines still stand in a permitted order without the line `key`. With
// `read` given, changes made by others in the courses concerned are reported first.
StatusLineChain::Fault StatusLineChain::deletionRefusal(const QString &key, const StatusLineChain *read) const
{
    int at = -1;
    for (int i = 0; i < lines.size() && at < 0; ++i) {
        if (lines.at(i).key == key)
            at = i;
    }
    // A key that is not in the list gives no refusal here; shownLineFate() is the check that
    // reports a line deleted by another user.
    if (at < 0)
        return Fault();
    const Line &removed = lines.at(at);
    // The lines that follow the deleted one, each with the line it would follow without it:
    // the next line of each chain the deleted line is in, and the first line of an executor
    // handed the work right after the deleted line of another executor.
    struct Successor
    {
        const Line *line;
        const Line *prior;
    };
    QList<Successor> successors;
    // Returns a pointer into `lines`, which lets the loop below recognise the deleted line by its
    // address.
    const auto lastOfChainBefore = [this](const QString &executor, int before) -> const Line * {
        for (int i = before - 1; i >= 0; --i) {
            if (sameChain(executor, lines.at(i)))
                return &lines.at(i);
        }
        return nullptr;
    };
    // Only a line whose status may follow the deleted one followed it: one that may not is
    // left as it stands.
    const QStringList mayFollow = statusTransitions(removed.status);
    // There can be several successors: after a deleted line without an executor, the first later
    // lines of "w1" and "w2" both followed it, and each gets its own new prior line.
    for (int i = at + 1; i < lines.size(); ++i) {
        const Line &next = lines.at(i);
        if (!mayFollow.contains(next.status))
            continue;
        if (lastOfChainBefore(next.executor, i) == &removed)
            successors.append(Successor{&next, lastOfChainBefore(next.executor, at)});
        else if (i == at + 1 && !next.executor.isEmpty() && !sameChain(next.executor, removed) && firstOfExecutor(i))
            successors.append(Successor{&next, at > 0 ? &lines.at(at - 1) : nullptr});
    }
    Fault fault;
    fault.status = removed.status;
    fault.start = removed.start;
    // What another user stored in these courses since the window read them comes first.
    if (read) {
        QStringList executors{removed.executor};
        for (const Successor &successor : qAsConst(successors))
            executors << successor.line->executor;
        Fault meanwhile = changedSince(*read, executors);
        if (meanwhile.refused()) {
            meanwhile.status = removed.status;
            meanwhile.start = removed.start;
            return meanwhile;
        }
    }
    // A line that followed the deleted one may not be left after a line it cannot follow.
    for (const Successor &successor : qAsConst(successors)) {
        const QString &status = successor.line->status;
        // Example: in a course A, B, C, deleting B leaves C after A, which passes only if the
        // transitions of A contain C.
        if (!successor.prior || statusTransitions(successor.prior->status).contains(status))
            continue;
        fault.kind = Fault::NoLongerFollows;
        fault.otherStatus = status;
        fault.otherName = successor.line->executorName;
        fault.since = successor.line->start;
        fault.priorStatus = successor.prior->status;
        fault.priorStart = successor.prior->start;
        return fault;
    }
    return Fault();
}

// Compares a line as the window shows it with the line stored under the same key, and lists each
// difference with its new value. Only the comment is named without its text. An unchanged line
// gives a Fault of kind None.
StatusLineChain::Fault StatusLineChain::shownLineFate(const Line &shown) const
{
    Fault fault;
    fault.status = shown.status;
    fault.start = shown.start;
    const Line *now = line(shown.key);
    if (!now) {
        fault.kind = Fault::LineDeleted;
        return fault;
    }
    QStringList changes;
    if (now->status != shown.status)
        changes << tr("статус: «%1»").arg(statusName(now->status));
    const auto momentText = [](const QDateTime &moment) {
        return moment.isValid() ? StatusLineChain::shown(moment) : tr("нет");
    };
    if (now->start != shown.start)
        changes << tr("начало: %1").arg(momentText(now->start));
    if (now->end != shown.end)
        changes << tr("окончание: %1").arg(momentText(now->end));
    if (now->executor != shown.executor)
        changes << tr("исполнитель: %1").arg(now->executor.isEmpty() ? tr("нет") : now->executorName);
    if (now->comment != shown.comment)
        changes << tr("примечание");
    if (changes.isEmpty())
        return Fault();
    fault.kind = Fault::LineChanged;
    fault.changes = changes.join(QStringLiteral(", "));
    return fault;
}

// Looks for differences between an earlier read and this one in the courses of `executors`: added
// lines first, then changed, then deleted. Each search runs from the latest line back, so the
// latest difference of the first kind found is reported. The caller fills in the status and start
// of its own line. An empty executor in the list makes every line count.
StatusLineChain::Fault StatusLineChain::changedSince(const StatusLineChain &before, const QStringList &executors) const
{
    const auto inCourse = [&executors](const Line &line) {
        for (const QString &executor : executors) {
            if (sameChain(executor, line))
                return true;
        }
        return false;
    };
    Fault fault;
    const auto meanwhile = [&fault](Fault::Kind kind, const Line &other) {
        fault.kind = kind;
        fault.otherStatus = other.status;
        fault.otherName = other.executorName;
        fault.since = other.start;
        fault.until = other.end;
        return fault;
    };
    for (int i = lines.size() - 1; i >= 0; --i) {
        if (inCourse(lines.at(i)) && !before.line(lines.at(i).key))
            return meanwhile(Fault::AddedMeanwhile, lines.at(i));
    }
    for (int i = lines.size() - 1; i >= 0; --i) {
        const Line *was = before.line(lines.at(i).key);
        // Both versions are tested, so a line that was moved out of these courses to another
        // executor is noticed as well.
        if (was && !was->samePlace(lines.at(i)) && (inCourse(lines.at(i)) || inCourse(*was)))
            return meanwhile(Fault::ChangedMeanwhile, lines.at(i));
    }
    for (int i = before.lines.size() - 1; i >= 0; --i) {
        // Deleted lines exist only in the earlier read, so the message takes its details from
        // there.
        if (inCourse(before.lines.at(i)) && !line(before.lines.at(i).key))
            return meanwhile(Fault::DeletedMeanwhile, before.lines.at(i));
    }
    return fault;
}

namespace {

// "«в работе» (Иванов П. С.), начатый 02.03.2019 12:00" of a line another user stored.
QString storedLineText(const StatusLineChain::Fault &fault)
{
    QString text = QStringLiteral("«%1»").arg(statusName(fault.otherStatus));
    if (!fault.otherName.isEmpty())
        text += QStringLiteral(" (%1)").arg(fault.otherName);
    if (fault.since.isValid())
        text += tr(", начатый %1").arg(StatusLineChain::shown(fault.since));
    return text;
}

// "«назначен исполнитель», начатый 01.03.2019 10:00," of the line a window shows.
QString shownLineText(const StatusLineChain::Fault &fault)
{
    QString text = QStringLiteral("«%1»").arg(statusName(fault.status));
    if (fault.start.isValid())
        text += tr(", начатый %1,").arg(StatusLineChain::shown(fault.start));
    return text;
}

// What another user did meanwhile, after "Статус «…» не сохранен: " or "… не удален: ";
// empty for a fault of another kind.
QString meanwhileText(const StatusLineChain::Fault &fault)
{
    // Holds only the second half of the sentence, so that statusText() and deletionText() can
    // share it, each with its own beginning.
    switch (fault.kind) {
    case StatusLineChain::Fault::AddedMeanwhile:
        return tr("другой пользователь тем временем сохранил статус %1. Обновите (Alt+R).").arg(storedLineText(fault));
    case StatusLineChain::Fault::ChangedMeanwhile:
        return tr("другой пользователь тем временем изменил статус %1. Обновите (Alt+R).").arg(storedLineText(fault));
    case StatusLineChain::Fault::DeletedMeanwhile:
        return tr("другой пользователь тем временем удалил статус %1. Обновите (Alt+R).").arg(storedLineText(fault));
    case StatusLineChain::Fault::LineChanged:
        if (fault.changes.isEmpty())
            return tr("другой пользователь тем временем изменил его. Обновите (Alt+R).");
        return tr("другой пользователь тем временем изменил его (%1). Обновите (Alt+R).").arg(fault.changes);
    case StatusLineChain::Fault::LineDeleted:
        return tr("другой пользователь тем временем удалил его. Обновите (Alt+R).");
    default:
        break;
    }
    return QString();
}

} // namespace

// The refusal of saving a status line; empty for None. A kind added to Fault needs a case here, or
// its refusal would have no words. The values go into one arg() call, so a "%1" inside a status
// name is not replaced in turn.
QString StatusLineChain::Fault::statusText() const
{
    const QString name = statusName(status);
    switch (kind) {
    case EndsBeforeStart:
        return tr("Статус «%1» не сохранен: он не может окончиться раньше, чем начался (%2). Укажите окончание не "
                  "раньше начала.")
            .arg(name, shown(start));
    case StartsBefore:
        return tr("Статус «%1» не сохранен: он не может начинаться раньше статуса «%2», начатого %3. Укажите дату и "
                  "время не раньше.")
            .arg(name, statusName(otherStatus), shown(since));
    case StartsBeforeEnd:
        return tr("Статус «%1» не сохранен: он не может начинаться раньше, чем окончился статус «%2» (%3). Укажите "
                  "дату и время не раньше.")
            .arg(name, statusName(otherStatus), shown(until));
    case StartsAfter:
        return tr("Статус «%1» не сохранен: он не может начинаться позже статуса «%2», начатого %3. Укажите дату и "
                  "время не позже.")
            .arg(name, statusName(otherStatus), shown(since));
    case EndsAfterNext:
        return tr("Статус «%1» не сохранен: он не может окончиться позже начала статуса «%2», начатого %3. Укажите "
                  "окончание не позже.")
            .arg(name, statusName(otherStatus), shown(since));
    case DoesNotFollow:
        return tr("Статус «%1» не сохранен: он не может следовать за статусом «%2», начатым %3. Обновите (Alt+R) и "
                  "выберите новый статус снова.")
            .arg(name, statusName(otherStatus), shown(since));
    case AddedMeanwhile:
    case ChangedMeanwhile:
    case DeletedMeanwhile:
        return tr("Статус «%1» не сохранен: %2").arg(name, meanwhileText(*this));
    case LineChanged:
    case LineDeleted:
        return tr("Статус %1 не сохранен: %2").arg(shownLineText(*this), meanwhileText(*this));
    case NoLongerFollows:
        return tr("Статус «%1» не сохранен: после исправления статус %2, следовал бы за статусом «%3», начатым %4, а "
                  "следовать за ним он не может.")
            .arg(name, storedLineText(*this), statusName(priorStatus), shown(priorStart));
    case WouldNotFollow:
        return tr("Статус «%1» не сохранен: после исправления он следовал бы за статусом %2, а следовать за ним он "
                  "не может.")
            .arg(name, storedLineText(*this));
    case None:
        break;
    }
    return QString();
}

// Words the kinds that deletionRefusal() and shownLineFate() give; any other kind yields an empty
// text.
QString StatusLineChain::Fault::deletionText() const
{
    switch (kind) {
    case NoLongerFollows:
        return tr("Статус «%1» не удален: без него статус «%2», начатый %3, следовал бы за статусом «%4», начатым %5, "
                  "а следовать за ним он не может.")
            .arg(statusName(status), statusName(otherStatus), shown(since), statusName(priorStatus),
                 shown(priorStart));
    case AddedMeanwhile:
    case ChangedMeanwhile:
    case DeletedMeanwhile:
        return tr("Статус «%1» не удален: %2").arg(statusName(status), meanwhileText(*this));
    case LineChanged:
    case LineDeleted:
        return tr("Статус %1 не удален: %2").arg(shownLineText(*this), meanwhileText(*this));
    default:
        break;
    }
    return QString();
}

// The same faults worded for saving the request, whose date and time set the start of its status
// line. EndsBeforeStart therefore asks for an earlier start, where statusText() asks for a later
// end. Kinds without wording of their own here use statusText().
QString StatusLineChain::Fault::requestText() const
{
    const QString name = statusName(status);
    switch (kind) {
    case EndsBeforeStart:
        return tr("Заявка не сохранена: её статус «%1» окончен %2 и не может начинаться позже. Укажите дату и время "
                  "заявки не позже.")
            .arg(name, shown(end));
    case StartsBefore:
        return tr("Заявка не сохранена: её статус «%1» не может начинаться раньше статуса «%2», начатого %3. Укажите "
                  "дату и время заявки не раньше.")
            .arg(name, statusName(otherStatus), shown(since));
    case StartsBeforeEnd:
        return tr("Заявка не сохранена: её статус «%1» не может начинаться раньше, чем окончился статус «%2» (%3). "
                  "Укажите дату и время заявки не раньше.")
            .arg(name, statusName(otherStatus), shown(until));
    case StartsAfter:
        return tr("Заявка не сохранена: её статус «%1» не может начинаться позже статуса «%2», начатого %3. Укажите "
                  "дату и время заявки не позже.")
            .arg(name, statusName(otherStatus), shown(since));
    case EndsAfterNext:
        return tr("Заявка не сохранена: её статус «%1» окончен %2, позже начала статуса «%3», начатого %4. Исправьте "
                  "окончание в окне «Статус заявки».")
            .arg(name, shown(end), statusName(otherStatus), shown(since));
    default:
        break;
    }
    return statusText();
}
