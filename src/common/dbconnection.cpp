#include "dbconnection.h"

#include "connectionrecovery.h"
#include "database.h"
#include "documentnumbers.h"
#include "exactsums.h"
#include "realtext.h"
#include "sqliteconnection.h"
#include "writerturn.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>

namespace {

QString sqliteText(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(value)) : QString();
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void sqliteLower(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, sqliteText(argv[0]).toLower());
}

void sqliteUpper(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, sqliteText(argv[0]).toUpper());
}

// LIKE with "%" and "_" that folds the case of every letter, Cyrillic included. The
// pattern is matched greedily, going back only to the last "%" on a mismatch, so a
// pattern full of "%" costs no more than pattern length times text length.
bool likeMatch(const QString &pattern, const QString &text, QChar escape)
{
    enum Kind { Literal, AnyOne, AnyRun };
    struct Token
    {
        Kind kind;
        QChar folded;
    };
    QVector<Token> tokens;
    tokens.reserve(pattern.size());
    for (int p = 0; p < pattern.size(); ++p) {
        const QChar pc = pattern.at(p);
        if (!escape.isNull() && pc == escape && p + 1 < pattern.size())
            tokens.append({Literal, pattern.at(++p).toCaseFolded()});
        else if (pc == QLatin1Char('%'))
            tokens.append({AnyRun, QChar()});
        else if (pc == QLatin1Char('_'))
            tokens.append({AnyOne, QChar()});
        else
            tokens.append({Literal, pc.toCaseFolded()});
    }

    int p = 0;
    int t = 0;
    int runToken = -1;  // the token after the last "%" met
    int runText = 0;    // where the text behind that "%" resumes on a mismatch
    while (t < text.size()) {
        if (p < tokens.size() && tokens.at(p).kind == AnyRun) {
            runToken = ++p;
            runText = t;
            continue;
        }
        if (p < tokens.size()
            && (tokens.at(p).kind == AnyOne || tokens.at(p).folded == text.at(t).toCaseFolded())) {
            ++p;
            ++t;
            continue;
        }
        if (runToken < 0)
            return false;
        p = runToken;
        t = ++runText;
    }
    while (p < tokens.size() && tokens.at(p).kind == AnyRun)
        ++p;
    return p == tokens.size();
}

void sqliteLike(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // like(pattern, text[, escape]) as SQLite calls it for "text LIKE pattern". Without an
    // ESCAPE clause "\" escapes, as in PostgreSQL, so a pattern means the same on both.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape = QLatin1Char('\\');
    if (argc == 3) {
        const QString e = sqliteText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    sqlite3_result_int(context, likeMatch(sqliteText(argv[0]), sqliteText(argv[1]), escape) ? 1 : 0);
}

// number_text(x): a number as a plain decimal text, as PostgreSQL's cast writes a
// numeric. SQLite's own cast writes a REAL below 0.0001 or from 10^15 on with an
// exponent ("5.0e-05"), which no decimal function here reads back; a REAL gets its 15
// significant digits instead (realText), an INTEGER its digits, NULL stays NULL and a
// text or blob is returned as it is.
void sqliteNumberText(sqlite3_context *context, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        resultText(context, QString::number(sqlite3_value_int64(argv[0])));
        return;
    case SQLITE_FLOAT:
        resultText(context, realText(sqlite3_value_double(argv[0])));
        return;
    default:
        resultText(context, sqliteText(argv[0]));
        return;
    }
}

// number_sort_key(text): the key that orders document numbers by their figures
// (documentNumberSortKey); NULL is an empty number. number_sort_key(text, pattern): the
// same by a dated pattern of numbers (year, month and counter first).
void sqliteNumberSortKey(sqlite3_context *context, int count, sqlite3_value **argv)
{
    const QString number = sqlite3_value_type(argv[0]) == SQLITE_NULL ? QString() : sqliteText(argv[0]);
    if (count < 2 || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        resultText(context, documentNumberSortKey(number));
    else
        resultText(context, documentNumberSortKey(number, sqliteText(argv[1])));
}

bool registerSqliteFunctions(QSqlDatabase &db, QString *error)
{
    sqlite3 *sqlite = sqliteHandle(db);
    if (!sqlite) {
        if (error)
            *error = QStringLiteral("Соединение с базой SQLite недоступно");
        return false;
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(sqlite, "lower", 1, flags, nullptr, sqliteLower, nullptr, nullptr);
    rc |= sqlite3_create_function(sqlite, "upper", 1, flags, nullptr, sqliteUpper, nullptr, nullptr);
    rc |= sqlite3_create_function(sqlite, "like", 2, flags, nullptr, sqliteLike, nullptr, nullptr);
    rc |= sqlite3_create_function(sqlite, "like", 3, flags, nullptr, sqliteLike, nullptr, nullptr);
    rc |= sqlite3_create_function(sqlite, "number_text", 1, flags, nullptr, sqliteNumberText, nullptr, nullptr);
    rc |= sqlite3_create_function(sqlite, "number_sort_key", 1, flags, nullptr, sqliteNumberSortKey, nullptr,
                                  nullptr);
    rc |= sqlite3_create_function(sqlite, "number_sort_key", 2, flags, nullptr, sqliteNumberSortKey, nullptr,
                                  nullptr);
    rc |= registerExactSums(sqlite);
    // Waits for another user's lock are announced to the long writers (writerturn.h).
    WriterTurn::announceBusyWaits(sqlite);
    if (rc != SQLITE_OK && error)
        *error = QStringLiteral(
            "Не удалось подключить функции lower, upper, LIKE, number_text, number_sort_key, sum и total к базе "
            "SQLite");
    return rc == SQLITE_OK;
}

} // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.isValid() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

bool configureConnection(QSqlDatabase &db, QString *error)
{
    if (DbDialect::isSqlite(db))
        return registerSqliteFunctions(db, error);
    QSqlQuery query(db);
    // A backslash in a literal is the backslash itself (the server's default, which an
    // administrator may change): nothing but the doubled quote ends a literal (sqlQuoted).
    // The checks of the writers read inside their transactions what other users committed
    // meanwhile (a status line's course, a row as stored, the next number): each statement
    // sees the latest commits only at READ COMMITTED, whatever default the server or the
    // database was given.
    for (const QString &statement : {QStringLiteral("SET DateStyle TO 'ISO, DMY'"),
                                     QStringLiteral("SET standard_conforming_strings TO on"),
                                     QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL "
                                                    "READ COMMITTED")}) {
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool openConnection(const QString &connectionName, const ConnectionSettings &settings, QString *error)
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, connectionName);
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("Драйвер базы данных %1 недоступен").arg(settings.driver);
        return false;
    }
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    db.setDatabaseName(settings.database);
    if (!settings.host.isEmpty())
        db.setHostName(settings.host);
    if (settings.port > 0)
        db.setPort(settings.port);
    if (!settings.user.isEmpty())
        db.setUserName(settings.user);
    if (!settings.password.isEmpty())
        db.setPassword(settings.password);
    if (settings.driver == QLatin1String("QPSQL"))
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    else if (settings.driver == QLatin1String("QSQLITE"))
        // A writer that begins while another user's save is open waits for it.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(sqliteBusyTimeoutMs));
    return openConfigured(db, error);
}

bool openConfigured(QSqlDatabase db, QString *error)
{
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!configureConnection(db, error)) {
        db.close();
        return false;
    }
    noteSessionOpened(db);
    return true;
}

bool DbDialect::isSqlite(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE");
}

bool DbDialect::isSqlite()
{
    return isSqlite(mainDatabase);
}

QString DbDialect::dateText(const QDate &date, const QSqlDatabase &db)
{
    if (!date.isValid())
        return QString();
    return date.toString(isSqlite(db) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("dd.MM.yyyy"));
}

QString DbDialect::dateText(const QDate &date)
{
    return dateText(date, mainDatabase);
}

QString DbDialect::dateLiteral(const QDate &date)
{
    return sqlValue(dateText(date));
}

QString DbDialect::containsCondition(const QString &column, const QString &quotedPattern)
{
    // Both dialects fold case in lower(): PostgreSQL by its locale, SQLite by the
    // function registered in configureConnection.
    return QStringLiteral("lower(%1) LIKE lower(%2)").arg(column, quotedPattern);
}

QString DbDialect::minutesBetween(const QString &startDate, const QString &startTime, const QString &endDate,
                                  const QString &endTime)
{
    if (isSqlite()) {
        return QStringLiteral("((strftime('%s',%3 || ' ' || %4) - strftime('%s',%1 || ' ' || %2))/60)")
            .arg(startDate, startTime, endDate, endTime);
    }
    // Both moments are whole seconds, so their difference is an exact integer before the
    // whole-number division. A time that is no "hh:mm" gives no moment, as under SQLite,
    // instead of failing the whole statement.
    const auto moment = [](const QString &date, const QString &time) {
        return QStringLiteral("extract(epoch from (%1 + cast(case when %2 ~ '^([01][0-9]|2[0-3]):[0-5][0-9](:[0-5]"
                              "[0-9])?$' then %2 end as time)))")
            .arg(date, time);
    };
    return QStringLiteral("(cast(%2 - %1 as bigint)/60)").arg(moment(startDate, startTime), moment(endDate, endTime));
}

QString DbDialect::truncatedInt(const QString &expression)
{
    if (isSqlite())
        return QStringLiteral("cast(%1 as integer)").arg(expression);
    return QStringLiteral("cast(trunc(%1) as integer)").arg(expression);
}

QString DbDialect::trimSpaces(const QString &expression)
{
    if (isSqlite())
        return QStringLiteral("trim(%1, ' ')").arg(expression);
    return QStringLiteral("trim(both ' ' from %1)").arg(expression);
}
