// Two users of one database through the defects book: a record the other user deleted
// is neither updated nor deleted in silence, a new key the other user took a moment
// earlier is taken again, a name of blanks is no name; and a server connection that
// was cut is opened again with its session settings.
#include "refbookharness.h"

#include "cutsession.h"

#include "database.h"
#include "dbconnection.h"
#include "dlgzvdefects.h"

#include <QAtomicInt>
#include <QSemaphore>
#include <QThread>

using namespace RefBookTest;

namespace {

const char *const peerName = "other_user";

// What the other user does between this user's loading and saving.
enum class OtherUser { Nothing, DeletesRecord, TakesNextKey };
// What this user does at the end.
enum class Action { Save, Delete };

// The other user inserts a defect under the key this user's panel is about to take,
// in a transaction of its own in a thread of its own, and commits once the panel's
// INSERT waits for that transaction: the panel's key is then taken.
class KeyTaker : public QThread
{
public:
    explicit KeyTaker(const QString &panelBackend) : panelBackend(panelBackend) {}

    QSemaphore inserted;
    QAtomicInt panelWaited;

protected:
    void run() override
    {
        const QString name = QStringLiteral("key_taker");
        {
            openConnection(name, TestDb::currentSettings());
            QSqlQuery query(QSqlDatabase::database(name, false));
            query.exec(QStringLiteral("BEGIN"));
            query.exec(QStringLiteral("INSERT INTO zv_defects (defect_key, defect_name) VALUES (4, 'Чужой дефект')"));
            inserted.release();
            for (int tries = 0; tries < 3000 && !panelWaited.loadAcquire(); ++tries) {
                if (query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 "
                                              "AND wait_event_type = 'Lock'")
                                   .arg(panelBackend))
                    && query.next() && query.value(0).toInt() > 0)
                    panelWaited.storeRelease(1);
                else
                    msleep(10);
            }
            query.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString panelBackend;
};

QString mainBackend()
{
    return RefBook::value(QStringLiteral("SELECT pg_backend_pid()"));
}

} // namespace

Q_DECLARE_METATYPE(OtherUser)
Q_DECLARE_METATYPE(Action)

class TestSharedRecords : public QObject
{
    Q_OBJECT

    static QStringList defects() { return RefBook::rows("SELECT defect_key, defect_name FROM zv_defects ORDER BY 1"); }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("INSERT INTO zv_defects (defect_key, defect_name) VALUES (1, 'Трещины');\n"
                    "INSERT INTO zv_defects (defect_key, defect_name) VALUES (2, 'Протечки');\n"
                    "INSERT INTO zv_defects (defect_key, defect_name) VALUES (3, 'Коррозия металла');\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void otherUser_data()
    {
        QTest::addColumn<QString>("loadedKey");  // empty: a new record
        QTest::addColumn<OtherUser>("otherUser");
        QTest::addColumn<QString>("typed");      // the name typed before the action
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("nameAfter");  // the name field after the action

        const QString attention = QStringLiteral("Внимание!");
        QTest::newRow("update of a record the other user deleted")
            << "2" << OtherUser::DeletesRecord << "Протечки кровли" << Action::Save
            << QStringList{"1|Трещины", "3|Коррозия металла"} << QStringList{attention}
            << QStringList{"Запись не сохранена: её удалил другой пользователь. Обновите список."}
            << "Протечки кровли";
        QTest::newRow("deletion of a record the other user deleted")
            << "2" << OtherUser::DeletesRecord << "Протечки" << Action::Delete
            << QStringList{"1|Трещины", "3|Коррозия металла"} << QStringList{attention, attention}
            << QStringList{"Удалить запись «Протечки» из справочника?",
                           "Запись не удалена: её уже удалил другой пользователь. Обновите список."}
            << "Протечки";
        QTest::newRow("new record whose key the other user took")
            << "" << OtherUser::TakesNextKey << "Гниль" << Action::Save
            << QStringList{"1|Трещины", "2|Протечки", "3|Коррозия металла", "4|Чужой дефект", "5|Гниль"}
            << QStringList() << QStringList() << "";
        QTest::newRow("name of blanks")
            << "" << OtherUser::Nothing << "   " << Action::Save
            << QStringList{"1|Трещины", "2|Протечки", "3|Коррозия металла"}
            << QStringList{"Не введено обязательное поле"} << QStringList{"Введите наименование дефекта"} << "   ";
    }

    void otherUser()
    {
        QFETCH(QString, loadedKey);
        QFETCH(OtherUser, otherUser);
        QFETCH(QString, typed);
        QFETCH(Action, action);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, texts);
        QFETCH(QString, nameAfter);
        if (otherUser == OtherUser::TakesNextKey && !TestDb::isPostgres())
            QSKIP("SQLite lets one writer at a time into the file: two users cannot take the same key");

        RefBook book(makeWindow<DlgZvDefects>);
        if (!loadedKey.isEmpty())
            QVERIFY(book.clickKey(loadedKey));
        book.type("edDefectName", typed);

        QScopedPointer<KeyTaker> keyTaker;
        if (otherUser == OtherUser::DeletesRecord) {
            QString error;
            QSqlQuery other(TestDb::openPeer(QLatin1String(peerName), &error));
            QVERIFY2(other.exec(QStringLiteral("DELETE FROM zv_defects WHERE defect_key = %1").arg(loadedKey)),
                     qPrintable(error + other.lastError().text()));
        } else if (otherUser == OtherUser::TakesNextKey) {
            keyTaker.reset(new KeyTaker(mainBackend()));
            keyTaker->start();
            QVERIFY(keyTaker->inserted.tryAcquire(1, 30000));
        }

        DialogAnswerer answerer({QMessageBox::Yes});
        if (action == Action::Save)
            book.save();
        else
            book.press(Qt::Key_D, Qt::AltModifier);
        if (keyTaker) {
            QVERIFY(keyTaker->wait(60000));
            QVERIFY(keyTaker->panelWaited.loadAcquire());
        }

        QCOMPARE(answerer.titles, titles);
        QCOMPARE(answerer.texts, texts);
        QCOMPARE(defects(), stored);
        QCOMPARE(book.text("edDefectName"), nameAfter);
        // No transaction was left open: the next save goes through.
        book.press(Qt::Key_Escape);
        book.type("edDefectName", "Сырость");
        book.save();
        const int nextKey = stored.last().section(QLatin1Char('|'), 0, 0).toInt() + 1;
        QCOMPARE(defects(), stored + QStringList{QStringLiteral("%1|Сырость").arg(nextKey)});
    }

    // The server ends the program's session (a restart, a cut network) while the window
    // waits, or inside the save: the save is refused with the advice to repeat it, told
    // once, naming the server; the connection is opened again with its session settings,
    // and the repeated save goes through.
    void cutConnectionIsReopened_data()
    {
        QTest::addColumn<bool>("insideTheSave");
        QTest::newRow("while the window waits") << false;
        QTest::newRow("inside the save") << true;
    }

    void cutConnectionIsReopened()
    {
        QFETCH(bool, insideTheSave);
        if (!TestDb::isPostgres())
            QSKIP("a SQLite file has no server connection to lose");
        RefBook book(makeWindow<DlgZvDefects>);
        QVERIFY(book.clickKey("2"));
        book.type("edDefectName", "Протечки кровли");
        const QString backend = mainBackend();
        if (insideTheSave) {
            TESTDB_EXEC(CutSession::triggerSql(QStringLiteral("zv_defects"), QStringLiteral("BEFORE UPDATE")));
        } else {
            QString error;
            QSqlQuery other(TestDb::openPeer(QLatin1String(peerName), &error));
            QVERIFY2(other.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend)), qPrintable(error));
            QTRY_VERIFY(other.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(backend))
                        && other.next() && other.value(0).toInt() == 0);
        }

        {
            DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
            book.save();
            QApplication::processEvents();
            const QString server = qEnvironmentVariable("VELMORA_PG_HOST") + QLatin1Char(':')
                                   + qEnvironmentVariable("VELMORA_PG_PORT");
            QCOMPARE(takeErrorDialogWarnings() + answerer.texts,
                     QStringList{QStringLiteral("Связь с сервером базы данных «%1» была прервана и восстановлена. "
                                                "Действие не выполнено: повторите его.")
                                     .arg(server)});
            QCOMPARE(book.text("edDefectName"), QStringLiteral("Протечки кровли"));
            QCOMPARE(book.currentKey(), QStringLiteral("2"));
            QCOMPARE(defects(), (QStringList{"1|Трещины", "2|Протечки", "3|Коррозия металла"}));
        }
        QVERIFY(mainBackend() != backend);
        QCOMPARE(RefBook::value("SHOW DateStyle"), QStringLiteral("ISO, DMY"));
        QSqlQuery exact(mainDatabase);
        QVERIFY(exact.exec("SELECT CAST('12345678901234.5678901' AS NUMERIC(30,7))") && exact.next());
        QCOMPARE(exact.value(0).toString(), QStringLiteral("12345678901234.5678901"));

        DialogAnswerer answerer;
        book.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(defects(), (QStringList{"1|Трещины", "2|Протечки кровли", "3|Коррозия металла"}));
    }
};

VELMORA_TEST_MAIN(TestSharedRecords)
#include "tst_db_sharedrecords.moc"
