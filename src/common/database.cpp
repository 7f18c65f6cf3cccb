#include "database.h"

#include "busydatabase.h"
#include "connectionrecovery.h"
#include "damageddatabase.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "errdialog.h"
#include "failurewords.h"
#include "maintransaction.h"
#include "realtext.h"
#include "storabletext.h"
#include "transactionlock.h"
#include "transactionowner.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

QSqlDatabase mainDatabase;
QSqlDatabase fiasDatabase;

QString sqlQuoted(const QString &text)
{
    // Half a character never reaches a literal: SQLite would read the unit after it (the
    // closing quote) as its other half, so that the literal runs on into the statement, and a
    // NUL ends PostgreSQL's statement inside it. Such a text makes the statement fail to parse
    // whatever surrounds it: nothing runs and nothing is changed (the saves refuse it before,
    // naming the field: StorableText).
    if (!StorableText::isWhole(text)) {
        qWarning("A text with half a character or NUL was not quoted into a statement");
        return QStringLiteral("(,)");
    }
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString sqlValue(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : sqlQuoted(text);
}

QString variantText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.type()) {
    case QVariant::Date:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QVariant::DateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    case QVariant::Double:
        // A binary REAL (SQLite's NUMERIC with a fraction): its 15 significant digits
        // are the decimal that was stored.
        return realText(value.toDouble());
    default:
        return value.toString();
    }
}

QString numberColumnText(const QVariant &value)
{
    const QString text = variantText(value);
    return value.type() == QVariant::String ? withoutTrailingZeros(text) : text;
}

QString columnText(const QSqlQuery &query, int column)
{
    const QVariant value = query.value(column);
    // A number column by its field's type (PostgreSQL's NUMERIC is a Double field).
    switch (query.record().field(column).type()) {
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Double:
        return numberColumnText(value);
    default:
        return variantText(value);
    }
}

QString nonZeroText(const QString &number)
{
    return isNonZero(number) ? number : QString();
}

QString zeroIfEmpty(const QString &number, int decimals)
{
    return number.isEmpty() ? roundNumber(QString(), decimals) : number;
}

void setDefaultConnection(const QString &connectionName)
{
    const QString name = connectionName.isEmpty() ? QStringLiteral("defaultConnection") : connectionName;
    mainDatabase = QSqlDatabase::database(name, true);
}

QString mainConnectionName()
{
    return mainDatabase.connectionName();
}

int querySize(QSqlQuery &query, const QSqlDatabase &connection)
{
    if (connection.driverName() != QLatin1String("QSQLITE"))
        return query.size();
    int count = 0;
    while (query.next())
        ++count;
    query.seek(-1, false);
    return count;
}

namespace {

// Password literals of a statement: "PASSWORD 'x'", "Password = 'x'" and "password=x"
// (connection texts). Group 2 holds the secret as written.
const QRegularExpression &passwordPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(\\bpassword\\s*=?\\s*)('(?:[^']|'')*'|(?<==)[^\\s;,)']+|(?<==\\s)[^\\s;,)']+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The statement's password literals, also removed from the error text that may quote
// the statement.
QString maskedErrorText(const QString &statement, const QString &errorText)
{
    QString masked = maskPasswords(errorText);
    auto it = passwordPattern().globalMatch(statement);
    while (it.hasNext()) {
        QString secret = it.next().captured(2);
        if (secret.startsWith(QLatin1Char('\'')))
            secret = secret.mid(1, secret.size() - 2);
        if (secret.isEmpty())
            continue;
        masked.replace(secret, QLatin1String("***"));
        masked.replace(QString(secret).replace(QLatin1String("''"), QLatin1String("'")), QLatin1String("***"));
    }
    return masked;
}

} // namespace

QString maskPasswords(const QString &text)
{
    QString masked;
    int last = 0;
    auto it = passwordPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const bool quoted = match.captured(2).startsWith(QLatin1Char('\''));
        masked += text.midRef(last, match.capturedStart(2) - last);
        masked += quoted ? QLatin1String("'***'") : QLatin1String("***");
        last = match.capturedEnd(2);
    }
    masked += text.midRef(last);
    return masked;
}

void debugSqlFailure(const QString &statement, const QString &errorText)
{
    qDebug() << maskPasswords(statement);
    qDebug() << maskedErrorText(statement, errorText);
    qDebug() << "";
}

QString concurrentSaveText(const QSqlError &error)
{
    // A statement of a transaction that an earlier refusal spoiled: told by that cause.
    if (error.nativeErrorCode() == QLatin1String("25P02") && firstFailureOfTransaction().isValid())
        return concurrentSaveText(firstFailureOfTransaction());
    const QString unwritable = unwritableDatabaseText(error);
    if (!unwritable.isEmpty())
        return unwritable;
    // Two users saving at the same moment may take the same new key, or their
    // transactions may wait for each other until the server breaks one off.
    if (isDuplicateKey(error))
        return QObject::tr("Запись не сохранена: другой пользователь в это же время сохранил запись с тем же "
                           "ключом. Повторите сохранение.");
    if (isWriteConflict(error))
        return QObject::tr("Запись не сохранена: другой пользователь в это же время сохранял связанные записи. "
                           "Повторите сохранение.");
    return QString();
}

QString failureWords(const QSqlError &error)
{
    // A read that was not run because the action had found the database busy (execRead).
    if (!error.isValid()) {
        const QSqlError busy = BusyDatabase::foundThisTurn(mainDatabase);
        if (busy.isValid())
            return failureWords(busy);
    }
    // A statement that failed without an error of its own did not reach the server: the
    // connection is gone (the driver runs nothing on a connection it found lost).
    if ((!error.isValid() && !DbDialect::isSqlite()) || isLostConnection(error))
        return lostConnectionText(LostConnection::NotRestored);
    // A statement of a transaction that an earlier refusal spoiled: told by that cause.
    if (error.nativeErrorCode() == QLatin1String("25P02") && firstFailureOfTransaction().isValid())
        return failureWords(firstFailureOfTransaction());
    const QString clash = concurrentSaveText(error);
    if (!clash.isEmpty())
        return clash;
    if (isNumericOverflow(error))
        return numericOverflowText();
    if (isDamagedDatabase(error) && DbDialect::isSqlite())
        return DamagedDatabase::textOfMain();
    return QString();
}

QString failureText(const QSqlError &error)
{
    const QString words = failureWords(error);
    if (!words.isEmpty())
        return words;
    // The server's own text is for support: it goes to the debug output.
    qDebug() << maskPasswords(error.text());
    return unknownFailureText();
}

QString unknownFailureText()
{
    return QObject::tr("Произошла ошибка при обращении к базе данных: действие не выполнено. Повторите его; если "
                       "ошибка повторится, обратитесь в службу поддержки.");
}

bool isPlainRead(const QString &statement)
{
    static const QRegularExpression lock(QStringLiteral("\\bFOR\\s+(UPDATE|SHARE|NO\\s+KEY\\s+UPDATE|KEY\\s+SHARE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = statement.trimmed();
    return (text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
           && !lock.match(text).hasMatch();
}

void errorMessage(QWidget *parent, const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    const QString statement = query.lastQuery();
    if ((error.isValid() || failedForLostConnection(query)) && lostConnectionTold(error)) {
        // The writer's rollback has told this loss already.
        debugSqlFailure(statement, error.text());
        return;
    }
    if (failedForLostConnection(query)) {
        debugSqlFailure(statement, error.text());
        reportLostConnection(parent, programConnectionOf(query),
                             error.isValid() ? maskedErrorText(statement, error.text()) : QString());
        return;
    }
    if (!error.isValid()) {
        // A read not run: the action had found the database busy, which is told (once).
        const QSqlDatabase db = programConnectionOf(query);
        const QSqlError busy = BusyDatabase::foundThisTurn(db);
        if (busy.isValid() && !query.isActive())
            showFailureDialog(parent, maskPasswords(busy.text()), busy, db);
        return;
    }
    debugSqlFailure(statement, error.text());
    // The dialog shows the driver's error text alone; the statement went to the debug output.
    if (isRefusedRight(error) && isPlainRead(statement)) {
        auto *dialog = new QErrDialog(parent, maskedErrorText(statement, error.text()));
        dialog->setMessage(refusedReadText());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return;
    }
    showFailureDialog(parent, maskedErrorText(statement, error.text()), error, programConnectionOf(query));
}

namespace {

// The table a "SELECT MAX(key) FROM table" statement reads, in lower case; the whole
// statement when it names none.
QString keyTableName(const QString &maxStatement)
{
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([^\\s;]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(maxStatement);
    return (match.hasMatch() ? match.captured(1) : maxStatement.simplified()).toLower();
}

} // namespace

QString nextKeyValue(const QString &maxStatement)
{
    // Inside a transaction the largest key and the row written under the next one belong
    // together until the COMMIT: another user's transaction that takes a new key of the
    // same table waits here and then reads the largest key with the row written
    // meanwhile. Outside a transaction the lock ends with its own statement.
    // A failure is told over the window whose writer takes the key, once: the writer sends
    // nothing after it (MainTransaction::newKeyFailure).
    QWidget *writer = MainTransaction::owner();
    if (!lockForTransaction(writer, QStringLiteral("new keys of ") + keyTableName(maxStatement))) {
        MainTransaction::newKeyFailure() = true;
        return QString();
    }
    QSqlQuery query(mainDatabase);
    if (!execRead(query, maxStatement)) {
        noteFailedStatement(query);
        errorMessage(writer, query);
        MainTransaction::newKeyFailure() = true;
        return QString();
    }
    if (!query.next())
        return QStringLiteral("1");
    // Keys beyond 2147483647 (BIGINT columns) go on counting instead of wrapping.
    return QString::number(query.value(0).toLongLong() + 1);
}

QVariant selectValue(const QString &statement)
{
    if (statement.isEmpty())
        return QVariant();
    QSqlQuery query(mainDatabase);
    QVariant result;
    if (execRead(query, statement) && query.next())
        result = query.value(0);
    errorMessage(nullptr, query);
    return result;
}

QString selectText(const QString &statement)
{
    return variantText(selectValue(statement));
}

bool readText(QWidget *parent, const QString &statement, QString *text)
{
    text->clear();
    QSqlQuery query(mainDatabase);
    if (!execRead(query, statement)) {
        errorMessage(parent, query);
        return false;
    }
    if (query.next())
        *text = variantText(query.value(0));
    return true;
}

bool execSql(const QString &statement)
{
    if (statement.isEmpty())
        return true;
    QSqlQuery query(mainDatabase);
    const bool ok = query.exec(statement);
    errorMessage(nullptr, query);
    return ok;
}

bool isSqlIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(name).hasMatch();
}

QString adjustmentValue(const QString &key, const QString &schema)
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    if (key.isEmpty())
        return QString();
    bool isInteger = false;
    key.trimmed().toLongLong(&isInteger);
    if (!isInteger || (!schema.isEmpty() && !isSqlIdentifier(schema)))
        return QString();

    QSqlQuery query(mainDatabase);
    QString result;
    if (execRead(query, QStringLiteral("SELECT Adjustment_Value, Adjustment_Reference FROM %1Adjustment WHERE Adjustment_Key = %2")
                            .arg(prefix, key.trimmed()))
        && query.next()) {
        result = variantText(query.value(0));
        const QString reference = query.value(1).toString();
        if (!result.isEmpty() && !reference.isEmpty()) {
            const QStringList parts = reference.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (parts.size() == 3) {
                const QString column = parts.at(0).trimmed();
                const QString keyColumn = parts.at(1).trimmed();
                const QString table = parts.at(2).trimmed();
                // A reference naming anything but plain identifiers is not run: like a
                // reference of another shape, it leaves the stored value.
                if (isSqlIdentifier(column) && isSqlIdentifier(keyColumn) && isSqlIdentifier(table)
                    && execRead(query, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                        .arg(column, table, keyColumn, sqlValue(result)))
                    && query.next())
                    result = query.value(0).toString();
            }
        }
    }
    errorMessage(nullptr, query);
    return result;
}

void dropWorkObjects(const QString &schema)
{
    if (!schema.isEmpty() && !isSqlIdentifier(schema))
        return;
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    QSqlQuery query(mainDatabase);
    QList<QPair<QString, QString>> objects;
    if (query.exec(QStringLiteral("SELECT Relname, Relkind FROM PG_Class WHERE Relkind IN ('v', 'r') AND "
                                  "(Relname LIKE 'view%' OR Relname LIKE 'table%') AND Relacl IS NULL"))) {
        while (query.next()) {
            const QString kind = query.value(1).toString() == QLatin1String("v") ? QStringLiteral("VIEW")
                                                                                : QStringLiteral("TABLE");
            objects.append(qMakePair(kind, query.value(0).toString()));
        }
    }
    for (const auto &object : objects) {
        if (isSqlIdentifier(object.second))
            query.exec(QStringLiteral("DROP %1 %2%3 CASCADE").arg(object.first, prefix, object.second));
    }
    errorMessage(nullptr, query);
}

void dropWorkObject(const QString &name, const QString &schema)
{
    if (!isSqlIdentifier(name) || (!schema.isEmpty() && !isSqlIdentifier(schema)))
        return;
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    QString statement;
    if (name.contains(QLatin1String("view")))
        statement = QStringLiteral("DROP VIEW %1%2 CASCADE").arg(prefix, name);
    else if (name.contains(QLatin1String("table")))
        statement = QStringLiteral("DROP TABLE %1%2 CASCADE").arg(prefix, name);
    else
        return;
    QSqlQuery query(mainDatabase);
    query.exec(statement);
    errorMessage(nullptr, query);
}
