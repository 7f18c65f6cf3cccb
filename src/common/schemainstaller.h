#pragma once
// Applies the schema files of the db/ folder to a connection: portable files
// "NN_name.sql", then the dialect additions of the same name in "postgres/" or
// "sqlite/", in the order of their names; optionally the demo rows of "demo/".
//
// A database knows the level of its schema (schemalevel.h): the number of the highest
// upgrade file of "upgrade/" (the same layout) it has been brought to. A new database
// gets the level of its folder; a database made earlier is brought up to date by the
// upgrade files numbered above its level, each followed by the C++ step of its number,
// all in one transaction that also records the new level, so that no file and no step
// ever runs twice on one database.
//
// Every file's transaction begins as the program's writers begin theirs
// (maintransaction.h): on SQLite a user's save in progress is waited for.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// A conversion of an upgrade that needs the program's own functions. It runs inside the
// upgrade's transaction (it neither begins nor commits), right after the upgrade files
// of its number; it appends what it did that the user should know (Russian sentences) to
// `notes`; on failure it returns false with the reason in Russian in `error`, and the
// whole upgrade is rolled back.
using SchemaUpgradeFunction = std::function<bool(QSqlDatabase &db, QStringList *notes, QString *error)>;

struct SchemaUpgradeStep
{
    int number = 0;
    SchemaUpgradeFunction run;
};

using SchemaUpgradeSteps = QVector<SchemaUpgradeStep>;

// What an upgrade did: the levels before and after, and what the user should know.
struct SchemaUpgradeReport
{
    int fromLevel = 0;
    int toLevel = 0;
    QStringList notes;
};

class SchemaInstaller
{
public:
    explicit SchemaInstaller(const QString &schemaDir, SchemaUpgradeSteps steps = {});

    // Files in the order they are applied.
    QStringList schemaFiles(const QSqlDatabase &db) const;
    QStringList demoFiles(const QSqlDatabase &db) const;
    QStringList upgradeFiles(const QSqlDatabase &db) const;

    // The level a database made or upgraded from this folder has: the highest number of
    // its upgrade files and steps.
    int level() const;

    // The schema files, then the folder's level recorded (when the schema has the table
    // of the level: the schema of an earlier release has none).
    bool installSchema(QSqlDatabase &db, QString *error) const;
    bool installDemo(QSqlDatabase &db, QString *error) const;
    // The upgrade files and steps above the database's level in one transaction, and the
    // new level: the database changes only when all of them went through. A database
    // already at the level is left as it is (true); a newer one is refused. A SELECT of
    // an upgrade file either names what the upgrade did (its first column is named
    // "note": the rest of each row is a note) or names rows that stop it (twins that a
    // unique index to be made would refuse): its first column is the heading of their
    // group (where the user finds them and what to do), the others, written one after the
    // other (a date as "dd.MM.yyyy"), name each row. When one returns rows, the upgrade
    // stops and `error` names every such row under its heading. Every failure is told in
    // Russian in `error` (schemaupgradetexts.h); nothing is changed then. "ALTER TABLE t
    // ADD COLUMN c" of a column the table has already is passed over.
    bool upgradeSchema(QSqlDatabase &db, QString *error, SchemaUpgradeReport *report = nullptr) const;

    // On PostgreSQL one upgrade at a time: the key of the advisory lock an upgrade holds in
    // its transaction. A second program started on the same old database waits for the
    // first one's upgrade (saying so, upgradeprogress.h) and then finds it up to date.
    static QString upgradeLockKey();

    // One file in one transaction.
    static bool applyFile(QSqlDatabase &db, const QString &path, QString *error);
    // Statements of a script: each ends with ";" at the end of a line; "$$" bodies and
    // "--" comment lines are respected.
    static QStringList splitStatements(const QString &script);

private:
    static bool readStatements(const QString &path, QStringList *statements, QString *error);
    QStringList orderedFiles(const QString &portableDir, const QSqlDatabase &db) const;
    // The upgrade files and steps above `fromLevel`, run in the open transaction.
    bool runUpgrades(QSqlDatabase &db, int fromLevel, QStringList *notes, QString *error) const;
    // The upgrade's transaction from the level read under it to the folder's level.
    bool upgradeInTransaction(QSqlDatabase &db, SchemaUpgradeReport *done, QString *error) const;
    QString m_dir;
    SchemaUpgradeSteps m_steps;
};
