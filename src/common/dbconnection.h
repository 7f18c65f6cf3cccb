#pragma once
// Opening connections the way the whole program needs them, and the few places where
// the SQLite and PostgreSQL dialects differ.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

struct ConnectionSettings
{
    QString driver;    // "QSQLITE" or "QPSQL"
    QString host;      // server name or socket folder (QPSQL)
    int port = -1;
    QString database;  // file name (QSQLITE) or database name (QPSQL)
    QString user;
    QString password;
};

// Registers and opens a connection: high-precision numbers, DateStyle 'ISO, DMY' and READ
// COMMITTED transactions on PostgreSQL, Unicode-aware lower()/upper()/LIKE (with "\" as LIKE's default escape
// character, as in PostgreSQL), number_text() (a number as plain decimal text, see
// sqlNumberText) and exact sum()/total() (exactsums.h) on SQLite. On
// failure the connection stays registered, closed, and `error` holds the driver's text
// (never the password).
bool openConnection(const QString &connectionName, const ConnectionSettings &settings, QString *error = nullptr);

// Applies the per-session settings to an already open connection.
bool configureConnection(QSqlDatabase &db, QString *error = nullptr);

// Opens a registered connection with the settings it holds and applies the per-session
// settings; on failure it stays closed and `error` holds the driver's text.
bool openConfigured(QSqlDatabase db, QString *error = nullptr);

class DbDialect
{
public:
    static bool isSqlite(const QSqlDatabase &db);
    static bool isSqlite();  // of mainDatabase
    // Date text as the database stores it: "yyyy-MM-dd" under SQLite, "dd.MM.yyyy" else.
    static QString dateText(const QDate &date, const QSqlDatabase &db);
    static QString dateText(const QDate &date);
    // Quoted date literal (sqlValue of dateText); "NULL" for an invalid date.
    static QString dateLiteral(const QDate &date);
    // Case-insensitive "contains" condition for a column and an already quoted pattern.
    static QString containsCondition(const QString &column, const QString &quotedPattern);
    // Whole minutes from one stored date and "hh:mm" time to another (truncated toward
    // zero; negative when the end comes first); NULL when a part of either is NULL. The
    // arguments are SQL expressions (column names).
    static QString minutesBetween(const QString &startDate, const QString &startTime, const QString &endDate,
                                  const QString &endTime);
    // An SQL number expression cut to its whole part toward zero, as an integer
    // (PostgreSQL's cast to integer rounds instead).
    static QString truncatedInt(const QString &expression);
    // The expression with the spaces at both of its ends removed (PostgreSQL's
    // "trim(both ' ' from ...)", which SQLite does not know).
    static QString trimSpaces(const QString &expression);
};
