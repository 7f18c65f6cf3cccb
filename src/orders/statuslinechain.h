#pragma once
// The status lines of one request in the order they follow one another, as stored: by
// their starts (date, time, then key; a line without a start date or time counts as
// earlier than one with it), the order in which the list, the order list and the journal
// read them. A new status follows the latest line; a corrected line keeps its place
// between the line before it and the line after it, and ends no later than the line after
// it starts.
#include <QDateTime>
#include <QList>
#include <QString>

class QWidget;

class StatusLineChain
{
public:
    struct Line
    {
        QString key;
        QString status;
        QDateTime start;  // invalid without a start date; a missing time reads as 00:00
        QDateTime end;    // the same of the end
    };

    // Reads the lines of the order (inside the caller's transaction, so that the lines
    // another user committed count); false after a failure shown to the user.
    bool read(QWidget *parent, const QString &orderKey);

    // The line just before and just after the stored line `key`, the latest line but
    // `key` (of all for an empty key) and the line `key`; nullptr when there is none.
    const Line *before(const QString &key) const;
    const Line *after(const QString &key) const;
    const Line *latestBut(const QString &key) const;
    const Line *line(const QString &key) const;

    // "dd.MM.yyyy HH:mm" of a start as the refusals name it.
    static QString shownStart(const QDateTime &start);

private:
    int indexOf(const QString &key) const;

    QList<Line> lines;  // earliest first
};
