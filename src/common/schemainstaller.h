#pragma once
// Applies the schema files of the db/ folder to a connection: portable files
// "NN_name.sql", then the dialect additions of the same name in "postgres/" or
// "sqlite/", in the order of their names; optionally the demo rows of "demo/". A
// database made by an earlier schema is brought up to date by the files of "upgrade/"
// (the same layout), each of which may be run again; a new schema needs none of them.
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
    // Each upgrade file in one transaction; the first that fails stops, its own
    // statements taken back, with the file, the error and the statement in `error`.
    bool upgradeSchema(QSqlDatabase &db, QString *error) const;

    static bool applyFile(QSqlDatabase &db, const QString &path, QString *error);
    // Statements of a script: each ends with ";" at the end of a line; "$$" bodies and
    // "--" comment lines are respected.
    static QStringList splitStatements(const QString &script);

private:
    QStringList orderedFiles(const QString &portableDir, const QSqlDatabase &db) const;
    QString m_dir;
};
