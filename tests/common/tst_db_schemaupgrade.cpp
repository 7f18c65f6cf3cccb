// A database made by the previous release (which kept no level of its schema) brought up
// to date by the upgrade: afterwards it has the tables, columns and indexes of a new
// database and its level; the upgrade's files and C++ steps run once, in the order of
// their numbers, in one transaction; what stops it (twins a unique index would refuse,
// a database that may not be changed, a failed step) changes nothing and is told in
// Russian, each twin named where the user finds it; what it removes by itself is said.
#include "testdb.h"

#include "database.h"
#include "dbconnection.h"
#include "schemainstaller.h"
#include "schemalevel.h"
#include "schemaupgradetexts.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// The tables with their columns and the indexes with their columns and uniqueness.
QStringList schemaShape()
{
    if (!TestDb::isPostgres())
        return TestDb::rows("SELECT lower(m.name) || ': ' || lower(p.name) FROM sqlite_master m "
                            "JOIN pragma_table_info(m.name) p WHERE m.type = 'table' ORDER BY 1")
            + TestDb::rows("SELECT lower(m.name) || ' ON ' || lower(m.tbl_name) || CASE WHEN l.\"unique\" THEN ' UNIQUE' "
                           "ELSE '' END || ' (' || (SELECT group_concat(lower(i.name), ', ') FROM "
                           "pragma_index_info(m.name) i) || ')' FROM sqlite_master m "
                           "JOIN pragma_index_list(m.tbl_name) l ON l.name = m.name "
                           "WHERE m.type = 'index' AND m.sql IS NOT NULL ORDER BY 1");
    return TestDb::rows("SELECT table_name || ': ' || column_name FROM information_schema.columns "
                        "WHERE table_schema = current_schema() ORDER BY 1")
        + TestDb::rows("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() ORDER BY indexname");
}

// Every row of every table, for telling whether anything changed.
QStringList allRows()
{
    const QStringList tables = TestDb::rows(
        TestDb::isPostgres() ? "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY 1"
                             : "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY 1");
    QStringList rows;
    for (const QString &table : tables)
        rows << table + QLatin1Char(':') + TestDb::rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)).join(QLatin1Char(';'));
    return rows;
}

int storedLevel()
{
    int level = -1;
    QString error;
    if (!SchemaLevel::read(mainDatabase, &level, &error))
        qWarning() << error;
    return level;
}

int upgradeLevel()
{
    return SchemaInstaller(TestDb::schemaDir()).level();
}

// What the program writes to its error output meanwhile (a PostgreSQL NOTICE line would
// reach it through the client library).
class ErrorOutput
{
public:
    ErrorOutput()
    {
        m_file.open();
        fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    QString text()
    {
        fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// The message without what it quotes («…»: names and logins): the words the user reads.
QString ownWords(QString message)
{
    return message.remove(QRegularExpression(QStringLiteral("«[^»]*»")));
}

// The test's own C++ steps: what each one saw, in the order they ran.
QStringList stepLog;

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { TestDb::closeMain(); }

    // The previous release's demo, with an employee written twice into a brigade: brought
    // to this release's schema and level, the repeated member removed and said; a second
    // upgrade changes nothing.
    void previousReleaseComesUpToThisSchemaOnce()
    {
        TESTDB_OPEN();
        const QStringList fresh = schemaShape();
        QCOMPARE(storedLevel(), upgradeLevel());

        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        QCOMPARE(storedLevel(), 0);
        TESTDB_EXEC("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (1001, 1, 11);\n");
        QString error;
        SchemaUpgradeReport report;
        ErrorOutput output;
        const bool upgraded = SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error, &report);
        QVERIFY2(!output.text().contains(QLatin1String("NOTICE")), "the server's notices are not printed");
        QVERIFY2(upgraded, qPrintable(error));
        QCOMPARE(report.fromLevel, 0);
        QCOMPARE(report.toLevel, upgradeLevel());
        QCOMPARE(report.notes, QStringList{"Из бригады «Кровельная бригада» убраны повторные записи работника «Иванов "
                                           "Пётр Сергеевич» (записей было: 2, осталась одна)."});
        QCOMPARE(TestDb::rows("SELECT count(*) FROM zv_Brigade_lines WHERE Brigade_key = 1 AND element_key = 11"),
                 QStringList{"1"});
        QCOMPARE(schemaShape(), fresh);
        QCOMPARE(storedLevel(), upgradeLevel());

        const QStringList upgradedRows = allRows();
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error, &report), qPrintable(error));
        QCOMPARE(report.fromLevel, upgradeLevel());
        QCOMPARE(report.notes, QStringList());
        QCOMPARE(allRows(), upgradedRows);
    }

    // Every login reads the level at its start, also one to which the owner of the tables
    // granted the rights on the tables the database had before its upgrade (a table the
    // upgrade makes has no grants of its own).
    void everyLoginReadsTheLevel()
    {
        if (!TestDb::isPostgres())
            QSKIP("SQLite has no logins");
        TESTDB_OPEN_PREVIOUS_RELEASE(false);
        QSqlQuery admin(mainDatabase);
        admin.exec(QStringLiteral("CREATE ROLE velmora_clerk LOGIN"));  // kept by the server between runs
        QVERIFY(admin.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "
                                          "velmora_clerk")));
        QString error;
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        ConnectionSettings settings = TestDb::currentSettings();
        settings.user = QStringLiteral("velmora_clerk");
        int level = -1;
        {
            QVERIFY2(openConnection(QStringLiteral("clerk"), settings, &error), qPrintable(error));
            const bool read = SchemaLevel::read(QSqlDatabase::database(QStringLiteral("clerk"), false), &level, &error);
            QSqlDatabase::database(QStringLiteral("clerk"), false).close();
            QVERIFY2(read, qPrintable(error));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("clerk"));
        QCOMPARE(level, upgradeLevel());
    }

    // Twins in the previous release's demo: each named under the book where the user finds
    // it, with what to do; nothing changes until they are mended, then it goes through.
    void twinsStopTheUpgrade_data()
    {
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QString>("mend");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("row");
        QTest::newRow("a work plan's date and number")
            << "DROP INDEX zv_work_plans_date;\nCREATE INDEX zv_work_plans_date ON zv_work_plans (plan_date, plan_number);\n"
               "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date) VALUES (901, '1', '2026-12-04');\n"
            << "DELETE FROM zv_work_plans WHERE plan_key = 901"
            << "Планы работ («Операции» → «Планы работ»): у планов одна дата и один номер. Дайте одному из них другой "
               "номер."
            << "  № 1 от 04.12.2026 — планов: 2";
        QTest::newRow("a price index's type and date")
            << "DROP INDEX zv_index_price_type;\nCREATE INDEX zv_index_price_type ON zv_index_price (koef_type, start_date);\n"
               "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (901, 20000, '2024-01-01', 1.1);\n"
            << "DELETE FROM zv_index_price WHERE koef_key = 901"
            << "Индексы изменения сметных цен («Справочники» → «Индексы изменения сметных цен»): у типа дома два индекса "
               "с одной даты. Удалите тот, что не действует."
            << "  «МКД, кирпичные» с 01.01.2024 — индексов: 2";
        QTest::newRow("a job number with a space after it")
            << "INSERT INTO zv_jobs (job_key, job_number, hierarchy_key, job_name_full) VALUES (901, '58-01-001-02 ', 4, "
               "'Копия');\n"
            << "DELETE FROM zv_jobs WHERE job_key = 901"
            << "Справочник работ («Справочники» → «Работы» → «Справочник работ»): в разделе две работы с одним номером "
               "(пробелы в начале и в конце номера не в счёт). Оставьте ту, у которой нормы и строки ресурсов, другой "
               "дайте другой номер или удалите её."
            << "  раздел «Таблица 58-01-001. Разборка покрытий кровель»: № 58-01-001-02 — работ: 2";
        QTest::newRow("a material's price of a day")
            << "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (901, 1, '2000-01-01', 9.5);\n"
            << "DELETE FROM zv_element_prices WHERE price_key = 901"
            << "Цены материалов («Справочники» → «Работы» → «Цены материалов»): у материала две цены на один день. "
               "Удалите ту, что не действует."
            << "  «Рубероид кровельный РКП-350» (номенклатурный номер 12.1.02.06-0001) на 01.01.2000 — цен: 2";
        QTest::newRow("a material's rest of a day")
            << "INSERT INTO ZV_Element_Rest (Rest_key, element_key, Rest_date, Rest) VALUES (901, 1, '2026-11-01', 400);\n"
            << "DELETE FROM ZV_Element_Rest WHERE Rest_key = 901"
            << "Остатки материалов («Справочники» → «Работы» → «Остатки материалов»): у материала два остатка на один "
               "день. Удалите тот, что не верен."
            << "  «Рубероид кровельный РКП-350» (номенклатурный номер 12.1.02.06-0001) на 01.11.2026 — остатков: 2";
    }

    void twinsStopTheUpgrade()
    {
        QFETCH(QString, twin);
        QFETCH(QString, mend);
        QFETCH(QString, heading);
        QFETCH(QString, row);
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        TESTDB_EXEC(twin);
        const QStringList before = allRows();

        QString error;
        QVERIFY(!SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error));
        QCOMPARE(error, SchemaUpgradeTexts::twins({heading + QLatin1Char('\n') + row}));
        QCOMPARE(allRows(), before);

        TESTDB_EXEC(mend);
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        QCOMPARE(storedLevel(), upgradeLevel());
    }

    // A step runs inside the upgrade right after the files of its number (the files of 5
    // have run, those above it not yet), a step above every file raises the level to its
    // number; neither runs again.
    void stepsRunOnceRightAfterTheirFiles()
    {
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        stepLog.clear();
        const auto sawAt = [](const QString &name) {
            return [name](QSqlDatabase &db, QStringList *notes, QString *) {
                bool hasLevel = false;
                SchemaLevel::hasTable(db, &hasLevel, nullptr);
                QSqlQuery query(db);
                query.exec(QStringLiteral("SELECT sum_by_volume FROM ZV_Work_Plans_Lines WHERE line_key = 1"));
                query.next();
                stepLog << QStringLiteral("%1: %2, %3").arg(name, numberColumnText(query.value(0)),
                                                            hasLevel ? QStringLiteral("level") : QStringLiteral("no level"));
                *notes << name;
                return true;
            };
        };
        const SchemaInstaller installer(TestDb::schemaDir(), {{5, sawAt("step 5")}, {upgradeLevel() + 3, sawAt("last")}});
        QCOMPARE(installer.level(), upgradeLevel() + 3);

        QString error;
        SchemaUpgradeReport report;
        QVERIFY2(installer.upgradeSchema(mainDatabase, &error, &report), qPrintable(error));
        // The machines of 1,2 a unit for 2,5 units: 494,825 for the volume.
        QCOMPARE(stepLog, (QStringList{"step 5: 494.825, no level", "last: 494.825, level"}));
        QCOMPARE(report.notes, (QStringList{"step 5", "last"}));
        QCOMPARE(storedLevel(), upgradeLevel() + 3);
        QVERIFY2(installer.upgradeSchema(mainDatabase, &error, &report), qPrintable(error));
        QCOMPARE(stepLog.size(), 2);
    }

    // A step that fails after it changed rows: the whole upgrade is rolled back, its files
    // included, and the step's reason told.
    void failedStepChangesNothing()
    {
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        const QStringList before = allRows();
        const SchemaInstaller installer(TestDb::schemaDir(),
                                        {{5, [](QSqlDatabase &db, QStringList *, QString *error) {
                                              QSqlQuery(db).exec(QStringLiteral("DELETE FROM ZV_Work_Plans_Lines"));
                                              *error = QStringLiteral("строку плана 1 не удалось пересчитать");
                                              return false;
                                          }}});
        QString error;
        QVERIFY(!installer.upgradeSchema(mainDatabase, &error));
        QCOMPARE(error, SchemaUpgradeTexts::notUpgraded(QStringLiteral("строку плана 1 не удалось пересчитать")));
        QCOMPARE(allRows(), before);
        QCOMPARE(storedLevel(), 0);
    }

    // A statement of an upgrade file that the database refuses for a reason of no kind the
    // upgrade knows (here a trigger of the administrator's): the file named and the
    // database's text kept for the support staff, never told as a lost server; nothing
    // changed.
    void refusedStatementNamesItsFile()
    {
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        if (TestDb::isPostgres())
            TESTDB_EXEC("CREATE FUNCTION refuse_update() RETURNS trigger AS $$\n"
                        "BEGIN RAISE EXCEPTION 'refused by the administrator'; END;\n"
                        "$$ LANGUAGE plpgsql;\n"
                        "CREATE TRIGGER refuse_update BEFORE UPDATE ON ZV_Work_Plans_Lines FOR EACH ROW "
                        "EXECUTE FUNCTION refuse_update();\n");
        else
            TESTDB_EXEC("CREATE TRIGGER refuse_update BEFORE UPDATE ON ZV_Work_Plans_Lines FOR EACH ROW "
                        "BEGIN SELECT RAISE(ABORT, 'refused by the administrator'); END;\n");
        const QStringList before = allRows();
        QString error;
        QVERIFY(!SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error));
        QVERIFY2(error.startsWith(QStringLiteral("База данных не обновлена, в ней ничего не изменено: обновление "
                                                 "остановила ошибка базы данных в «05_plan_job_costs.sql». Сообщите "
                                                 "о ней в службу поддержки: ")),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("refused by the administrator")), qPrintable(error));
        QCOMPARE(allRows(), before);
        QCOMPARE(storedLevel(), 0);
    }

    // Why an upgrade cannot run is told in words, without the driver's English, and
    // nothing changes.
    void refusalsAreToldInRussian_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("a database newer than the upgrade") << "newer" << "её уже обновила более новая версия программы";
        QTest::newRow("an SQLite file open for reading only") << "read-only" << "открыта только для чтения";
        QTest::newRow("a login that owns no table") << "not the owner" << "нет прав изменять таблицы базы данных: их "
                                                                          "владелец — «postgres»";
    }

    void refusalsAreToldInRussian()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        if (kind == QLatin1String("read-only") && TestDb::isPostgres())
            QSKIP("an SQLite file");
        if (kind == QLatin1String("not the owner") && !TestDb::isPostgres())
            QSKIP("SQLite has no logins");
        TESTDB_OPEN_PREVIOUS_RELEASE(false);
        QString user;
        QString options;
        if (kind == QLatin1String("newer")) {
            TESTDB_EXEC(QStringLiteral("CREATE TABLE zv_schema_level (schema_level INTEGER NOT NULL);\n"
                                       "INSERT INTO zv_schema_level (schema_level) VALUES (%1);\n")
                            .arg(upgradeLevel() + 1));
        } else if (kind == QLatin1String("read-only")) {
            options = QStringLiteral("QSQLITE_OPEN_READONLY");
        } else {
            QSqlQuery admin(mainDatabase);
            admin.exec(QStringLiteral("CREATE ROLE velmora_clerk LOGIN"));  // kept by the server between runs
            QVERIFY(admin.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "
                                              "velmora_clerk")));
            user = QStringLiteral("velmora_clerk");
        }
        const QStringList before = allRows();
        QString error;
        {
            // The user's own session.
            ConnectionSettings settings = TestDb::currentSettings();
            if (!user.isEmpty())
                settings.user = user;
            QString openError;
            QVERIFY2(openConnection(QStringLiteral("user"), settings, &openError), qPrintable(openError));
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("user"), false);
            if (!options.isEmpty()) {
                db.close();
                db.setConnectOptions(options);
                QVERIFY2(openConfigured(db, &openError), qPrintable(openError));
            }
            QVERIFY(!SchemaInstaller(TestDb::schemaDir()).upgradeSchema(db, &error));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("user"));
        QVERIFY2(error.contains(told), qPrintable(error));
        QVERIFY2(!ownWords(error).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(error));
        QCOMPARE(allRows(), before);
    }
};

VELMORA_TEST_MAIN(TestSchemaUpgrade)

#include "tst_db_schemaupgrade.moc"
