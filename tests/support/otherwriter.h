#pragma once
// Another user's write in progress: a thread with a connection of its own to the current
// test database begins a transaction, runs its statements (writes: on SQLite it then
// holds the file's write lock), keeps the transaction open for a while and commits. A writer of the program that begins
// meanwhile must wait for it, not fail with "database is locked", and afterwards see
// what it wrote.
//
//   OtherWriter other("INSERT INTO ...");
//   QVERIFY2(other.startHolding(&error), qPrintable(error));   // its statements ran
//   ... this user's save ...
//   QVERIFY2(other.finish(&error), qPrintable(error));         // and were committed
#include "dbconnection.h"
#include "peerwrite.h"
#include "testdb.h"

#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <functional>

class OtherWriter : public QThread
{
public:
    // `statements` separated by ";\n"; the transaction stays open `holdMs` after them.
    explicit OtherWriter(const QString &statements, int holdMs = 1500)
        : statements(statements.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        , holdMs(holdMs)
        , settings(TestDb::currentSettings())
    {
    }

    ~OtherWriter() override { wait(); }

    // Starts the thread; true once its statements ran, false with the error otherwise.
    bool startHolding(QString *error)
    {
        start();
        written.acquire();
        *error = writeFailure;
        return writeFailure.isEmpty();
    }

    // Waits for the commit; false with the error when it failed.
    bool finish(QString *error)
    {
        wait();
        *error = writeFailure.isEmpty() ? commitFailure : writeFailure;
        return error->isEmpty();
    }

protected:
    void run() override
    {
        const QString name = QStringLiteral("other_writer");
        {
            QString failure;
            openConnection(name, settings, &failure);
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (failure.isEmpty() && !db.transaction())
                failure = QStringLiteral("BEGIN: ") + db.lastError().text();
            QSqlQuery query(db);
            for (const QString &statement : qAsConst(statements)) {
                if (failure.isEmpty() && !query.exec(statement))
                    failure = statement + QStringLiteral(": ") + query.lastError().text();
            }
            query.finish();
            writeFailure = failure;
            written.release();
            if (failure.isEmpty()) {
                msleep(holdMs);
                if (!db.commit())
                    commitFailure = QStringLiteral("COMMIT: ") + db.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    const QStringList statements;
    const int holdMs;
    const ConnectionSettings settings;
    QSemaphore written;
    QString writeFailure;   // set before `written` is released
    QString commitFailure;  // set before the thread ends
};

// This user's `act` while another user runs `statements` (a deletion of what the form
// names): committed before `act`, or at the same moment, the other user's transaction open
// while `act` runs and committed after it. False with `error` when the other user's write
// failed.
inline bool actWhileOtherWrites(const QString &statements, bool sameMoment, const std::function<void()> &act,
                                QString *error)
{
    OtherWriter other(statements, 700);
    if (sameMoment ? !other.startHolding(error) : !PeerWrite::run(statements, error))
        return false;
    act();
    return !sameMoment || other.finish(error);
}
