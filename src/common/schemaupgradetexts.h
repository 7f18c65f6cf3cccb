#pragma once
// What the upgrade of a database's schema tells the user, in Russian: why it failed
// (in words a user acts on, not the driver's), the twins that stop it, a database newer
// than the upgrade.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlError;

namespace SchemaUpgradeTexts {

// Why a statement of the upgrade failed: the database may only be read, the login may
// not change its tables, other users hold it, the disk is full, the server went away. An
// error of no such kind names `where` (an upgrade file or a statement) and keeps the
// driver's text for the support staff.
QString failure(const QSqlError &error, const QString &where);

// The reason in words of a failure of those kinds; empty for an error of any other kind.
// For a step of the upgrade that names its own work when the error is of no such kind.
QString knownFailure(const QSqlError &error);

// The connection to the server went away in the middle of the upgrade.
QString lostConnection();

// "База данных не обновлена, в ней ничего не изменено: " and the reason (with one full
// stop at its end).
QString notUpgraded(const QString &reason);

// The database may only be read (an SQLite file or folder the user may not write, a
// connection opened for reading only, a server database or session for reading only),
// said as failure() says it; empty when it may be written. Tried with a change that is
// taken back at once, before anything is written.
QString readOnlyRefusal(QSqlDatabase &db);

// Why the login may not upgrade the database at all (readOnlyRefusal, else
// ownerRefusal); empty when it may.
QString upgradeRefusal(QSqlDatabase &db);

// On PostgreSQL: the login owns none of some tables of the database (only their owner
// may change them), said with the owners' names; empty when it may upgrade them, and on
// SQLite.
QString ownerRefusal(const QSqlDatabase &db);

// What an upgrade waits for while another program upgrades the same database (on
// PostgreSQL, where a second program waits for the first one's upgrade).
QString waitingForAnotherUpgrade();

// The database's level is above the level of the upgrade.
QString newerDatabase(int databaseLevel, int upgradeLevel);

// The twins that stop the upgrade: each of `groups` is a group's heading and its rows, each
// row on a line of its own.
QString twins(const QStringList &groups);

// The notes of remarks under a paragraph that explains them: the paragraph leads the
// first remark's note, on a line of its own above it, so that every note is a remark (the
// upgrade's message counts them) while the message and the file show the paragraph above
// its remarks. No remarks, no notes.
QStringList explainedNotes(const QString &explanation, const QStringList &remarks);

} // namespace SchemaUpgradeTexts
