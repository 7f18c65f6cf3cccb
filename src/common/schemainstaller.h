#pragma once
// Applies the schema files of the db/ folder to a connection: portable files
// "NN_name.sql", then the dialect additions of the same name in "postgres/" or
// "sqlite/", in the order of their names; optionally the demo rows of "demo/". A
// database made by an earlier schema is brought up to date by the files of "upgrade/"
// (the same layout), each of which may be run again; a new schema needs none of them.
// Every file's transaction begins as the program's writers begin theirs
// (maintransaction.h): on SQLite a user's save in progress is waited for.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class SchemaInstaller
{
public:
    explicit SchemaInstaller(const QString &schemaDir);

    // Files in the order they are applied.
    QStringList schemaFiles(const QSqlDatabase &db) const;
    QStringList demoFiles(const QSqlDatabase &db) const;
    QStringList upgradeFiles(const QSqlDatabase &db) const;

    bool installSchema(QSqlDatabase &db, QString *error) const;
    bool installDemo(QSqlDatabase &db, QString *error) const;
    // The upgrade files in one transaction: the database changes only when all of them
    // went through. A SELECT of an upgrade file names the rows that stop it (duplicates
    // that a unique index to be made would refuse), each row's columns written one after
    // the other (a date as "dd.MM.yyyy"): when one returns rows, the upgrade stops and
    // `error` names every such row under its file. A failed statement stops it with the
    // file, the error and the statement in `error`. "ALTER TABLE t ADD COLUMN c" of a
    // column the table has already is passed over.
    bool upgradeSchema(QSqlDatabase &db, QString *error) const;

    // One file in one transaction.
    static bool applyFile(QSqlDatabase &db, const QString &path, QString *error);
    // Statements of a script: each ends with ";" at the end of a line; "$$" bodies and
    // "--" comment lines are respected.
    static QStringList splitStatements(const QString &script);

private:
    static bool readStatements(const QString &path, QStringList *statements, QString *error);
    QStringList orderedFiles(const QString &portableDir, const QSqlDatabase &db) const;
    QString m_dir;
};
