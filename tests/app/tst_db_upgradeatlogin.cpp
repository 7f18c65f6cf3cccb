// The program started on its own start-up road on a database of the previous release
// (whose schema is of an older level): no main window opens on it before it is brought up
// to date. The user agrees: a backup first, then the upgrade, told with the backup's
// name, and the main window on the upgraded database. The user declines, twins stop the
// upgrade, no backup can be written (a folder that is a file, a full disk), the database
// is newer than the program: the program ends with the database as it was, and says why.
// A database that may only be read is told so before the question and before any backup.
// While it works, the upgrade shows how far it has come; a server lost in the middle of it
// is told as every step tells it.
#include "database.h"
#include "databasebackup.h"
#include "decimaltext.h"
#include "dialoganswerer.h"
#include "hostilefiles.h"
#include "schemainstaller.h"
#include "schemalevel.h"
#include "schemaupgradetexts.h"
#include "shelltesting.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

int storedLevel(const QSqlDatabase &db)
{
    int level = -1;
    SchemaLevel::read(db, &level, nullptr);
    return level;
}

int programLevel()
{
    return SchemaInstaller(TestDb::schemaDir()).level();
}

QStringList levelAndPrices()
{
    return QStringList{QString::number(storedLevel(mainDatabase))}
        + TestDb::rows("SELECT * FROM zv_element_prices ORDER BY 1");
}

// The words of a message the user reads: without what it quotes («…»: names, files) and
// the names of the settings it points to.
QString ownWords(QString message)
{
    return message.remove(QRegularExpression(QStringLiteral("«[^»]*»|Velmora\\.ini|UnloadPath|DumpPath|pg_dump")));
}

// While it lives, and when asked to, the process acts as a user whom the permissions of
// files bind: the unprivileged "nobody" when it runs as root (which may write any file
// whatever its mode), else itself.
class ActingAsAUser
{
public:
    explicit ActingAsAUser(bool asked)
    {
        if (!asked || ::geteuid() != 0)
            return;
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            return;
        switched = ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
    }
    ~ActingAsAUser()
    {
        if (switched) {
            ::seteuid(0);
            ::setegid(0);
        }
    }
    ActingAsAUser(const ActingAsAUser &) = delete;
    ActingAsAUser &operator=(const ActingAsAUser &) = delete;

    // True when the permissions of files bind the process now.
    bool bound() const { return switched || ::geteuid() != 0; }

private:
    bool switched = false;
};

// What the program paints of its upgrade's progress: the texts of the labels of its window
// titled "Обновление базы данных" (no message box), each new one once, in order;
// `onText` runs at each.
class PaintedProgress : public QObject
{
public:
    PaintedProgress() { qApp->installEventFilter(this); }
    ~PaintedProgress() override { qApp->removeEventFilter(this); }

    static QWidget *window()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && !qobject_cast<QMessageBox *>(widget)
                && widget->windowTitle() == QStringLiteral("Обновление базы данных"))
                return widget;
        }
        return nullptr;
    }

    QStringList texts;
    std::function<void(const QString &)> onText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = qobject_cast<QLabel *>(watched);
        if (event->type() != QEvent::Paint || !label || label->window() != window())
            return false;
        if (!texts.contains(label->text())) {
            texts << label->text();
            if (onText)
                onText(label->text());
        }
        return false;
    }
};

// The plan jobs of the previous release's demo copied until the plans hold `count` more
// jobs (keys from 1001).
QString morePlanJobs(int count)
{
    return QStringLiteral(
               "WITH RECURSIVE n(k) AS (SELECT 1001 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
               "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, "
               "norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, "
               "koeff_norm, koeff_insur, koeff_other) "
               "SELECT k, L.Plan_key, L.plan_const_line_key, L.job_key, L.volume, L.norm, L.norm_by, L.price, "
               "L.insurance, L.other, L.sum_by_volume, L.cost_materials, L.sum_full, L.number_of_works, L.temp_by, "
               "L.koeff_norm, L.koeff_insur, L.koeff_other FROM n, ZV_Work_Plans_Lines L WHERE L.line_key = 1;\n")
        .arg(1000 + count);
}

} // namespace

class TestUpgradeAtLogin : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString backupFolder() const { return dir.filePath(QStringLiteral("backup")); }

    QStringList backups() const
    {
        return QDir(backupFolder()).entryList({QStringLiteral("*_upgrade.backup")}, QDir::Files);
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        enterProgramFolder(dir.path());
        QDir(backupFolder()).removeRecursively();
        QFile::remove(backupFolder());
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        QString fiasError;
        QVERIFY2(TestDb::openFias(&fiasError, true), qPrintable(fiasError));
        TESTDB_EXEC(demoLoginSql());
    }

    void cleanup() { TestDb::closeMain(); }

    void startOnAnOlderDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("told");
        QTest::newRow("the user declines") << "declined" << false << QString();
        QTest::newRow("the user agrees") << "upgraded" << true << QString();
        QTest::newRow("a material's twin prices")
            << "twins" << true
            << "«Рубероид кровельный РКП-350» (номенклатурный номер 12.1.02.06-0001) на 01.01.2000 — цен: 2";
        QTest::newRow("no backup can be written")
            << "no backup" << true << "Копию базы данных не удалось сохранить в файл";
        QTest::newRow("a database newer than the program")
            << "newer" << true << "её обновила более новая версия программы";
        QTest::newRow("a full disk for the backup") << "full disk" << true << "на диске не хватает места";
        QTest::newRow("a database file the user may only read")
            << "read-only file" << true << "база данных открыта только для чтения";
        QTest::newRow("a database folder the user may not write")
            << "read-only folder" << true << "база данных открыта только для чтения";
        QTest::newRow("a server database for reading only")
            << "read-only server" << true << "база данных открыта только для чтения";
    }

    void startOnAnOlderDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(bool, agree);
        QFETCH(QString, told);
        const bool readOnlyFile = kind == QLatin1String("read-only file") || kind == QLatin1String("read-only folder");
        const bool readOnly = readOnlyFile || kind == QLatin1String("read-only server");
        if (readOnlyFile && TestDb::isPostgres())
            QSKIP("a file of SQLite");
        if (kind == QLatin1String("read-only server") && !TestDb::isPostgres())
            QSKIP("a database of the server");
        QString unloadPath = backupFolder() + QLatin1Char('/');
        if (kind == QLatin1String("twins"))
            TESTDB_EXEC("INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES "
                        "(901, 1, '2000-01-01', 9.5);\n");
        if (kind == QLatin1String("no backup")) {
            // The folder of the backups is a file.
            QVERIFY(writeTextFile(backupFolder(), QStringLiteral("x")));
            unloadPath = backupFolder() + QStringLiteral("/copies/");
        }
        if (kind == QLatin1String("newer"))
            TESTDB_EXEC(QStringLiteral("CREATE TABLE zv_schema_level (schema_level INTEGER NOT NULL);\n"
                                       "INSERT INTO zv_schema_level (schema_level) VALUES (%1);\n")
                            .arg(programLevel() + 1));
        const QStringList before = levelAndPrices();
        QString base = mainDatabase.databaseName();
        const QString readOnlyFolder = dir.filePath(QStringLiteral("read-only"));
        const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadUser
                                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QFileDevice::Permissions listable = readable | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                                  | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        const QFileDevice::Permissions all = listable | QFileDevice::WriteOwner | QFileDevice::WriteUser
                                             | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (readOnlyFile) {
            // A copy of the database in a folder of its own, which the user may only read
            // (or whose file the user may only read); the program's folder open to the user.
            QVERIFY(QDir().mkpath(readOnlyFolder));
            QVERIFY(QFile::setPermissions(readOnlyFolder, all));
            base = readOnlyFolder + QStringLiteral("/previous.db");
            QFile::remove(base);
            QString error;
            QVERIFY2(copySqliteDatabase(mainDatabase, base, &error), qPrintable(error));
            const bool fileOnly = kind == QLatin1String("read-only file");
            QVERIFY(QFile::setPermissions(base, fileOnly ? readable : (readable | QFileDevice::WriteOwner
                                                                      | QFileDevice::WriteUser | QFileDevice::WriteGroup
                                                                      | QFileDevice::WriteOther)));
            QVERIFY(QFile::setPermissions(readOnlyFolder, fileOnly ? all : listable));
            QVERIFY(QFile::setPermissions(dir.path(), listable | QFileDevice::WriteOwner));
        }
        if (kind == QLatin1String("read-only server"))
            TESTDB_EXEC(QStringLiteral("ALTER DATABASE \"%1\" SET default_transaction_read_only = on;\n").arg(base));
        const QString settings = writeAutoLoginSettings(dir.path(), base, fiasDatabase.databaseName(),
                                                        QStringLiteral("AutoUnload=0\nUnloadPath=%1\n").arg(unloadPath));

        MessageRecorder recorder;
        DialogAnswerer answerer({agree ? QMessageBox::Yes : QMessageBox::No});
        mainDatabase = QSqlDatabase();
        int exitCode = -1;
        std::unique_ptr<MainWindow> window;
        {
            // A full disk: no file grows beyond the first few pages of a backup.
            HostileFiles::FileSizeLimit limit(kind == QLatin1String("full disk") ? 10000 : RLIM_INFINITY);
            QVERIFY(limit.active);
            const ActingAsAUser user(readOnlyFile);
            if (readOnlyFile && !user.bound())
                QSKIP("no unprivileged user to act as");
            window = startMainWindow(*qApp, settings, &exitCode);
        }
        if (readOnlyFile)
            QFile::setPermissions(readOnlyFolder, all);

        const bool upgraded = kind == QLatin1String("upgraded");
        QCOMPARE(bool(window), upgraded);
        QCOMPARE(exitCode, upgraded ? 0 : 1);
        const QStringList asked = answerer.texts;
        if (kind == QLatin1String("newer") || readOnly) {
            QCOMPARE(asked, QStringList());
        } else {
            QCOMPARE(asked.size(), 1);
            QVERIFY2(asked.first().contains(QStringLiteral("(уровень её схемы 0, а этой версии нужен уровень %1)")
                                                .arg(programLevel())),
                     qPrintable(asked.first()));
        }
        QCOMPARE(recorder.messages.size(), kind == QLatin1String("declined") ? 0 : 1);
        if (upgraded) {
            QCOMPARE(recorder.messages.first().icon, QMessageBox::Information);
            QCOMPARE(backups().size(), 1);
            const QString backup = QDir(backupFolder()).filePath(backups().first());
            // What it did, and the demo plan's figures it changed among its notes.
            const QString text = recorder.messages.first().text;
            QVERIFY2(text.startsWith(QStringLiteral("База данных «%1» обновлена до уровня %2. Копия базы до обновления "
                                                    "сохранена в файле «%3».\n\n")
                                         .arg(mainDatabase.databaseName())
                                         .arg(programLevel())
                                         .arg(backup)),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("\nПлан работ № 1 от 04.12.2026: тариф 21,1829 → 20,1533.")),
                     qPrintable(text));
            QCOMPARE(storedLevel(mainDatabase), programLevel());
            // The program's own steps ran with the files: the demo's painting job holds what
            // this release stores for it, and its plan's tariff follows.
            const QStringList figures = TestDb::rows(
                "SELECT L.sum_full, P.tariff_sum FROM ZV_Work_Plans_Lines L JOIN zv_work_plans P ON P.plan_key = "
                "L.Plan_key WHERE L.line_key = 1");
            QCOMPARE(figures.size(), 1);
            QVERIFY2(compareNumbers(figures.first().section(QLatin1Char('|'), 0, 0), "=", "100774.33"),
                     qPrintable(figures.first()));
            QVERIFY2(compareNumbers(figures.first().section(QLatin1Char('|'), 1, 1), "=", "20.1533"),
                     qPrintable(figures.first()));
            // Every demo estimate records the index 8,55 its lines are priced at.
            const QStringList indexes = TestDb::rows("SELECT price_index FROM zv_Smeta ORDER BY Smeta_key");
            QCOMPARE(indexes.size(), 3);
            for (const QString &index : indexes)
                QVERIFY2(compareNumbers(index, "=", "8.55"), qPrintable(indexes.join(QLatin1Char(' '))));
            // The backup holds the database as it was.
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (TestDb::isPostgres()) {
                QVERIFY(file.read(5) == "PGDMP");
            } else {
                QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
                copy.setDatabaseName(backup);
                QVERIFY(copy.open());
                QCOMPARE(storedLevel(copy), 0);
                copy.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("backup"));
        } else {
            if (!told.isEmpty()) {
                const QString text = recorder.messages.first().text;
                QCOMPARE(recorder.messages.first().icon, QMessageBox::Critical);
                QVERIFY2(text.contains(told), qPrintable(text));
                // In words: neither the driver's English nor a system's message.
                QVERIFY2(!ownWords(text).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
            }
            QCOMPARE(backups().size(), kind == QLatin1String("twins") ? 1 : 0);
            if (kind == QLatin1String("full disk"))
                QCOMPARE(QDir(backupFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
            if (readOnly)
                QVERIFY2(!QFileInfo::exists(backupFolder()), "nothing is written before the refusal");
            QCOMPARE(levelAndPrices(), before);
        }
        window.reset();
    }

    // From «Обновить» on the program shows how far it has come: the backup being written,
    // each step, and within the long figuring of the plans' jobs how many are done; the
    // window has gone when the upgrade says what it did.
    void upgradeShowsHowFarItHasCome()
    {
        TESTDB_EXEC(morePlanJobs(600));
        const QString settings = writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                        fiasDatabase.databaseName(),
                                                        QStringLiteral("AutoUnload=0\nUnloadPath=%1/\n").arg(backupFolder()));
        PaintedProgress painted;
        QStringList told;
        bool progressAtMessage = true;
        const ShellMessageHandler previous =
            setShellMessageHandler([&](QMessageBox::Icon, QWidget *, const QString &, const QString &text) {
                told << text;
                progressAtMessage = PaintedProgress::window() != nullptr;
            });
        DialogAnswerer answerer({QMessageBox::Yes});
        mainDatabase = QSqlDatabase();
        int exitCode = -1;
        std::unique_ptr<MainWindow> window = startMainWindow(*qApp, settings, &exitCode);
        setShellMessageHandler(previous);
        QVERIFY(window);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("База данных «%1» обновлена").arg(mainDatabase.databaseName())),
                 qPrintable(told.first()));
        QVERIFY2(!progressAtMessage, "the progress window stays over the message");

        const QString shown = painted.texts.join(QLatin1Char('\n'));
        QVERIFY2(shown.contains(QStringLiteral("Идёт обновление базы данных «%1» до уровня %2")
                                    .arg(mainDatabase.databaseName())
                                    .arg(programLevel())),
                 qPrintable(shown));
        const int backup = shown.indexOf(QStringLiteral("Сохраняется копия базы данных в файл «%1")
                                             .arg(QDir::toNativeSeparators(backupFolder())));
        const int firstStep = shown.indexOf(QRegularExpression(QStringLiteral("^Шаг 1 из \\d+"),
                                                                QRegularExpression::MultilineOption));
        QVERIFY2(backup >= 0 && firstStep > backup, qPrintable(shown));
        // Inside the step: a count between its first and its last job.
        const QRegularExpression jobs(QStringLiteral("пересчёт работ планов работ — ([\\d\\s]+) из ([\\d\\s]+)$"));
        bool between = false;
        for (const QString &text : qAsConst(painted.texts)) {
            const QRegularExpressionMatch match = jobs.match(text);
            const auto number = [&match](int part) { return match.captured(part).remove(QRegularExpression("\\s")).toInt(); };
            if (match.hasMatch() && number(1) > 0 && number(1) < number(2)) {
                QCOMPARE(number(2), 602);
                between = true;
            }
        }
        QVERIFY2(between, qPrintable(shown));
        window.reset();
    }

    // On PostgreSQL another program holds the upgrade when this one's backup is written: the
    // window says that the copy is saved and what the upgrade waits for, and once the other
    // program is done it goes on with its steps.
    void upgradeSaysWhatItWaitsFor()
    {
        if (!TestDb::isPostgres())
            QSKIP("an SQLite file has no other program's upgrade to wait for");
        QString error;
        QSqlDatabase other = TestDb::openPeer(QStringLiteral("other program"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QVERIFY(other.transaction());
        QSqlQuery holding(other);
        QVERIFY(holding.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(SchemaInstaller::upgradeLockKey())));
        const QString settings = writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                        fiasDatabase.databaseName(),
                                                        QStringLiteral("AutoUnload=0\nUnloadPath=%1/\n").arg(backupFolder()));
        const QString waiting = QStringLiteral("Эту базу данных сейчас обновляет программа другого пользователя.");
        PaintedProgress painted;
        bool released = false;
        painted.onText = [&](const QString &text) {
            // The other program ends its upgrade once the user can read what this one waits for.
            if (!released && text.contains(waiting))
                released = other.rollback();
        };
        MessageRecorder recorder;
        DialogAnswerer answerer({QMessageBox::Yes});
        mainDatabase = QSqlDatabase();
        int exitCode = -1;
        std::unique_ptr<MainWindow> window = startMainWindow(*qApp, settings, &exitCode);
        if (!released)
            other.rollback();
        QVERIFY2(released, qPrintable(painted.texts.join(QLatin1Char('\n'))));
        QVERIFY(window);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(backups().size(), 1);
        const QString backup = QDir(backupFolder()).filePath(backups().first());
        const QString shown = painted.texts.join(QLatin1Char('\n'));
        const int writing = shown.indexOf(QStringLiteral("Сохраняется копия базы данных в файл «%1»").arg(backup));
        const int waits = shown.indexOf(QStringLiteral("Копия базы данных сохранена в файл «%1».\n%2").arg(backup, waiting));
        const int firstStep = shown.indexOf(QRegularExpression(QStringLiteral("^Шаг 1 из \\d+"),
                                                                QRegularExpression::MultilineOption));
        QVERIFY2(writing >= 0 && waits > writing && firstStep > waits, qPrintable(shown));
        QCOMPARE(storedLevel(mainDatabase), programLevel());
        window.reset();
    }

    // Notes too many for a message: it shows the first of them and how many there are, and
    // all of them are kept beside the backup, for its owner only.
    void manyNotesAreKeptBesideTheBackup()
    {
        // Twenty jobs whose machines and materials for their 4 units, 593,79 and 37 554,18,
        // are the directory's costs of 3 units: kept, each named in a note.
        TESTDB_EXEC("WITH RECURSIVE n(k) AS (SELECT 2001 UNION ALL SELECT k + 1 FROM n WHERE k < 2020) "
                    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, "
                    "norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, "
                    "temp_by, koeff_norm, koeff_insur, koeff_other) SELECT k, 1, 3, 11, 4, 33.6, 134.4, 350, 455.7, "
                    "402.5, 148.4475, 9388.545, 200000, 1, 134.4, 8, 2, 4 FROM n;\n");
        const QString settings = writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                        fiasDatabase.databaseName(),
                                                        QStringLiteral("AutoUnload=0\nUnloadPath=%1/\n").arg(backupFolder()));
        MessageRecorder recorder;
        DialogAnswerer answerer({QMessageBox::Yes});
        mainDatabase = QSqlDatabase();
        int exitCode = -1;
        std::unique_ptr<MainWindow> window = startMainWindow(*qApp, settings, &exitCode);
        QVERIFY(window);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(backups().size(), 1);
        const QString notesFile =
            QDir(backupFolder()).filePath(backups().first()).replace(QStringLiteral(".backup"), QStringLiteral(".txt"));
        const QStringList kept = QString::fromUtf8(HostileFiles::readBytes(notesFile)).split(QLatin1Char('\n'),
                                                                                             Qt::SkipEmptyParts);
        // The heading of the kept figures and the twenty jobs; the heading of the figures
        // changed, the twenty jobs' sums and those of the demo's painting and roof, the
        // painting's constant line and the roof's defect line, and plan 1's tariff.
        QCOMPARE(kept.size(), 47);
        QVERIFY2(kept.first().startsWith(QStringLiteral("Суммы работ планов ниже не следуют из норм работ")),
                 qPrintable(kept.first()));
        for (const QString &note : kept.mid(1, 20))
            QVERIFY2(note.contains(QStringLiteral("объём 4: «Эксплуатация машин» 593,79 руб. (по нормам — 791,72 руб.)")),
                     qPrintable(note));
        QVERIFY2(kept.at(21).startsWith(QStringLiteral("Суммы планов работ ниже обновление посчитало")),
                 qPrintable(kept.at(21)));
        // (1 208,2 × 134,4 + 593,79 + 37 554,18) × 1 for each of them.
        QCOMPARE(kept.filter(QStringLiteral("объём 4: сумма 200 000,00 руб. → 200 530,05 руб.")).size(), 20);
        QVERIFY2(kept.last().startsWith(QStringLiteral("План работ № 1 от 04.12.2026: тариф 21,1829 → ")),
                 qPrintable(kept.last()));
        QCOMPARE(HostileFiles::permissionBits(notesFile), 0600);

        const QString text = recorder.messages.first().text;
        QVERIFY2(text.contains(QLatin1String("\n\n") + kept.first() + QLatin1Char('\n') + kept.at(1)), qPrintable(text));
        const int shown = text.count(QStringLiteral("объём 4:"));
        QVERIFY2(shown > 0 && shown < 20, qPrintable(text));
        // The remarks are counted, not the two paragraphs that explain them.
        QVERIFY2(text.endsWith(QStringLiteral("\n…\nЗамечаний всего: 45.\n\nВсе замечания обновления сохранены в файле "
                                              "«%1».")
                                   .arg(notesFile)),
                 qPrintable(text));
        window.reset();
    }

    // The server lost in the middle of the figuring of the plans' jobs: told in the words
    // every step of the upgrade uses, without the driver's text, and nothing changed.
    void lostServerIsToldAsEverywhere()
    {
        if (!TestDb::isPostgres())
            QSKIP("an SQLite file has no server to lose");
        QString error;
        QSqlDatabase administrator = TestDb::openPeer(QStringLiteral("administrator"), &error);
        QVERIFY2(administrator.isOpen(), qPrintable(error));
        const auto rowsOf = [&administrator](const QString &statement) {
            QStringList rows;
            QSqlQuery query(administrator);
            if (!query.exec(statement))
                return QStringList{query.lastError().text()};
            while (query.next())
                rows << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString();
            return rows;
        };
        const QString jobs = QStringLiteral("SELECT line_key, sum_by_volume FROM ZV_Work_Plans_Lines ORDER BY 1");
        const QStringList before = rowsOf(jobs);
        const QString settings = writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                        fiasDatabase.databaseName(),
                                                        QStringLiteral("AutoUnload=0\nUnloadPath=%1/\n").arg(backupFolder()));
        PaintedProgress painted;
        bool stopped = false;
        painted.onText = [&](const QString &text) {
            if (stopped || !text.contains(QStringLiteral("пересчёт работ планов работ")))
                return;
            // The server ends the program's session (and waits until it has gone).
            QSqlQuery session(mainDatabase);
            session.exec(QStringLiteral("SELECT pg_backend_pid()"));
            session.next();
            QSqlQuery stop(administrator);
            stopped = stop.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 60000)").arg(session.value(0).toInt()));
        };
        MessageRecorder recorder;
        DialogAnswerer answerer({QMessageBox::Yes});
        mainDatabase = QSqlDatabase();
        int exitCode = -1;
        std::unique_ptr<MainWindow> window = startMainWindow(*qApp, settings, &exitCode);
        QVERIFY(stopped);
        QVERIFY(!window);
        QCOMPARE(exitCode, 1);
        QCOMPARE(recorder.messages.size(), 1);
        const QString text = recorder.messages.first().text;
        // As a file's statement cut off by the server's end of the session is told.
        const QSqlError cutOff(QStringLiteral("terminating connection due to administrator command"), QString(),
                               QSqlError::StatementError, QStringLiteral("57P01"));
        const QString lostServer =
            SchemaUpgradeTexts::notUpgraded(SchemaUpgradeTexts::failure(cutOff, QStringLiteral("05_plan_job_costs.sql")));
        QVERIFY2(lostServer.contains(QStringLiteral("связь с сервером базы данных прервалась")), qPrintable(lostServer));
        QVERIFY2(text.startsWith(lostServer), qPrintable(text));
        QVERIFY2(!ownWords(text).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
        QVERIFY2(!answerer.titles.contains(QStringLiteral("database error")), qPrintable(answerer.texts.join('|')));
        QCOMPARE(rowsOf(QStringLiteral("SELECT count(*), 0 FROM pg_tables WHERE tablename = 'zv_schema_level'")),
                 QStringList{"0|0"});
        QCOMPARE(rowsOf(jobs), before);
    }
};

START_UP_ROAD_TEST_MAIN(TestUpgradeAtLogin)
#include "tst_db_upgradeatlogin.moc"
