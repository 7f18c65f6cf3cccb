// Other users' work on the database beside a save. A long norm import, in a copy of this
// program, lets the saves of other users (copies with the price-index book open) in
// between its norm tables: each save waits a moment, not until the import ends. A save
// that cannot get the database within the connection's wait (another user holds it), or
// that finds the database open for reading only, is told in words on every window; the
// input stays and nothing is stored.
#include "environmentskips.h"
#include "importharness.h"
#include "parallelsessions.h"
#include "refbookharness.h"

#include "dlgsmetaindex.h"
#include "dlgunloaddirectexpfromxml.h"
#include "dlgunloadjobfromxml.h"
#include "dlgzvbrigades.h"
#include "panelunloaddirectexpfromxml.h"
#include "panelunloadjobfromxml.h"
#include "programlocale.h"
#include "qpopcombobox.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>

#include <memory>

#include <unistd.h>

using namespace ImportTest;
using namespace RefBookTest;

namespace {

const QString busyText =
    QStringLiteral("База данных занята работой другого пользователя: действие не выполнено. Повторите попытку позже.");
const QString readOnlyText = QStringLiteral("База данных открыта только для чтения: изменения не сохранены. Проверьте "
                                            "права на запись в файл базы данных и в его папку.");

// A job of the direct-expense fixture beside the section of the norm imports: three rows.
const char *const directExpenseJob =
    "INSERT INTO zv_jobs (job_key, job_number, job_name) VALUES (3, '58-01-001-01', 'Разборка рулонных кровель');\n";
const int seededJobs = 3;

// The long import: the norm table of the worked example repeated under new numbers, three
// jobs each.
const int importedTables = 400;
const int savesPerUser = 3;
const int savingUsers = 2;

QString longDocumentPath()
{
    return qEnvironmentVariable("VELMORA_LONG_IMPORT");
}

bool writeLongDocument(const QString &path)
{
    return writeRepeatedNormTables(path, importedTables, [](int i) {
        return QStringLiteral("51-%1-%2").arg(i / 100 + 10).arg(i % 100 + 100);
    });
}

int jobCount()
{
    return TestDb::rows(QStringLiteral("SELECT count(*) FROM zv_jobs")).value(0).toInt();
}

// What the user reads: the texts of the message boxes and the warnings of the
// database-error dialogs (their driver's text stays behind "Подробнее").
QStringList shownTexts(const QStringList &messageBoxes)
{
    QStringList texts = messageBoxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QErrDialog *>(widget)) {
            if (dialog->isVisible())
                texts << dialog->lblMessage->text();
            dialog->deleteLater();
        }
    }
    QApplication::processEvents();
    return texts;
}

// Session 0 runs the long import through its window. The others, once it has written a
// few tables, each save prices indexes of new start dates in the book, one after the
// other: "save <ms> <rows of zv_jobs after it>", and " shown: <texts>" when a message
// was shown.
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    const int session = ParallelSessions::sessionIndex();
    if (session == 0) {
        ImportFolder folder;
        ImportWindow<DlgUnloadJobFromXml> window(folder);
        window.panel()->cmbSection->select(QStringLiteral("2"));
        window.pickFile(longDocumentPath());
        ParallelSessions::waitForStart();
        const ImportRun run = window.run();
        ParallelSessions::report(QStringLiteral("imported")
                                 + (run.titles.isEmpty() ? QString() : QStringLiteral(" shown: ") + run.titles.join(';')));
        return 0;
    }
    RefBook book(makeWindow<DlgSmetaIndex>);
    MessageBoxAnswerer answerer;
    ParallelSessions::waitForStart();
    QElapsedTimer started;
    started.start();
    while (jobCount() < seededJobs + 3 * 20 && started.elapsed() < 120000)
        QTest::qWait(20);
    for (int i = 0; i < savesPerUser; ++i) {
        book.type("edStartDate", QStringLiteral("01.%1.2019").arg((session - 1) * savesPerUser + i + 1, 2, 10,
                                                                 QLatin1Char('0')));
        book.type("edValue0", QStringLiteral("8,1"));
        QElapsedTimer save;
        save.start();
        book.save();
        const qint64 waited = save.elapsed();
        QTest::qWait(50);
        const QStringList shown = shownTexts(answerer.texts);
        answerer.texts.clear();
        ParallelSessions::report(QStringLiteral("save %1 %2").arg(waited).arg(jobCount())
                                 + (shown.isEmpty() ? QString() : QStringLiteral(" shown: ") + shown.join(';').simplified()));
    }
    return 0;
}

// A window with the user's input in it: the click that saves or runs it (giving the
// texts shown) and the input as the window shows it.
struct Form
{
    std::shared_ptr<void> window;
    std::function<QStringList()> submit;
    std::function<QString()> input;
};

Form bookForm(const WindowFactory &open, const QStringList &typed)
{
    auto book = std::make_shared<RefBook>(open);
    for (int i = 0; i + 1 < typed.size(); i += 2)
        book->type(typed.at(i), typed.at(i + 1));
    const QString last = typed.at(typed.size() - 2);
    return {book,
            [book] {
                MessageBoxAnswerer answerer;
                book->save();
                QTest::qWait(50);
                return shownTexts(answerer.texts);
            },
            [book, last] { return book->text(last); }};
}

template <class Window> Form importForm(const ImportFolder &folder, const QString &fixture)
{
    auto window = std::make_shared<ImportWindow<Window>>(folder);
    if constexpr (std::is_same<Window, DlgUnloadJobFromXml>::value)
        window->panel()->cmbSection->select(QStringLiteral("2"));
    window->pickFile(fixturePath(fixture));
    return {window,
            [window] {
                const ImportRun run = window->run();
                return shownTexts(run.texts);
            },
            [window] { return window->panel()->lblFile->text(); }};
}

// The window named in a data row, with its input typed or its file picked.
Form windowForm(const QString &window, const ImportFolder &folder)
{
    if (window == QLatin1String("brigades"))
        return bookForm(makeWindow<DlgZvBrigades>, {"edBrigadeName", "Сварочная"});
    if (window == QLatin1String("price indexes"))
        return bookForm(makeWindow<DlgSmetaIndex>, {"edStartDate", "01.01.2019", "edValue0", "8,1000"});
    if (window == QLatin1String("norm import"))
        return importForm<DlgUnloadJobFromXml>(folder, QStringLiteral("norms-worked-example.xml"));
    return importForm<DlgUnloadDirectExpFromXml>(folder, QStringLiteral("direct-expenses-three-rows.xml"));
}

} // namespace

class TestBusyDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(sectionRows);
        TESTDB_EXEC(directExpenseJob);
    }

    void cleanup() { TestDb::closeMain(); }

    // Two users save price indexes, three times each, while a third imports a long norm
    // document: every save is done while the import still runs, waits at most a generous
    // 10 s and shows nothing; the import ends whole.
    void longImportLetsSavesIn()
    {
        if (TestDb::isPostgres())
            QSKIP("PostgreSQL locks rows, not the database: the saves never wait for the import");
        QTemporaryDir dir;
        const QString document = dir.filePath(QStringLiteral("long.xml"));
        QVERIFY(writeLongDocument(document));
        qputenv("VELMORA_LONG_IMPORT", QFile::encodeName(document));
        const QList<ParallelSessions::Session> sessions =
            ParallelSessions::run(QStringLiteral("long import"), 1 + savingUsers);
        const int imported = seededJobs + 3 * importedTables;
        QCOMPARE(jobCount(), imported);
        const ParallelSessions::Session &importer = sessions.first();
        QVERIFY2(importer.exitCode == 0, qPrintable(importer.lines.join('\n') + importer.errors));
        QCOMPARE(importer.lines, QStringList{"imported"});
        qint64 longest = 0;
        for (int i = 1; i < sessions.size(); ++i) {
            const ParallelSessions::Session &saver = sessions.at(i);
            QVERIFY2(saver.exitCode == 0, qPrintable(saver.lines.join('\n') + saver.errors));
            QVERIFY2(saver.lines.size() == savesPerUser, qPrintable(saver.lines.join('\n')));
            for (const QString &line : saver.lines) {
                const QStringList parts = line.split(' ');
                QVERIFY2(parts.size() == 3, qPrintable(line));
                QVERIFY2(parts.at(2).toInt() < imported, qPrintable("done after the import: " + line));
                longest = qMax(longest, parts.at(1).toLongLong());
            }
        }
        QVERIFY2(longest < 10000, qPrintable(QStringLiteral("a save waited %1 ms").arg(longest)));
        QCOMPARE(TestDb::rows("SELECT count(*) FROM zv_index_price WHERE koef_type = 20000"),
                 QStringList{QString::number(savingUsers * savesPerUser)});
    }

    // Another user holds the database (writing, or reading while the save commits) past
    // the short wait set for the test: each window tells the busy database in words,
    // keeps the input and stores nothing.
    void busyDatabaseToldInWords_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("stored");  // what the save would change
        const QString brigades = QStringLiteral("SELECT brigade_key, brigade_name FROM zv_brigades");
        QTest::newRow("brigades, another user writing") << "brigades" << "BEGIN IMMEDIATE" << brigades;
        QTest::newRow("brigades, another user reading at the commit")
            << "brigades" << "BEGIN;\nSELECT count(*) FROM zv_jobs" << brigades;
        QTest::newRow("price indexes, another user writing")
            << "price indexes" << "BEGIN IMMEDIATE" << "SELECT koef_type, koef_value FROM zv_index_price";
        const QString jobs = QStringLiteral("SELECT job_key, job_number, labor_norm, direct_exp_sum FROM zv_jobs");
        QTest::newRow("norm import, another user writing") << "norm import" << "BEGIN IMMEDIATE" << jobs;
        QTest::newRow("norm import, another user reading at the commit")
            << "norm import" << "BEGIN;\nSELECT count(*) FROM zv_jobs" << jobs;
        QTest::newRow("direct-expense import, another user writing")
            << "direct expenses" << "BEGIN IMMEDIATE" << jobs;
    }

    void busyDatabaseToldInWords()
    {
        QFETCH(QString, window);
        QFETCH(QString, hold);
        QFETCH(QString, stored);
        if (TestDb::isPostgres())
            QSKIP("PostgreSQL waits for another user's locks without a time limit");
        ImportFolder folder;
        Form form = windowForm(window, folder);
        const QString input = form.input();
        QVERIFY(!input.isEmpty());
        const QStringList before = TestDb::rows(stored);

        QString error;
        QSqlDatabase other = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QSqlQuery holding(other);
        for (const QString &statement : hold.split(QStringLiteral(";\n")))
            QVERIFY2(holding.exec(statement), qPrintable(holding.lastError().text()));
        TESTDB_EXEC("PRAGMA busy_timeout = 300");
        const QStringList shown = form.submit();
        holding.finish();
        QVERIFY(holding.exec("ROLLBACK"));

        QVERIFY2(!shown.isEmpty(), "nothing was shown");
        for (const QString &text : shown)
            QCOMPARE(text, busyText);
        QCOMPARE(form.input(), input);
        QCOMPARE(TestDb::rows(stored), before);
    }

    // The database file may only be read: each window says so in words (SQLite's text
    // stays behind "Подробнее"), keeps the input and stores nothing.
    void readOnlyDatabaseToldInWords_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("stored");
        const QString jobs = QStringLiteral("SELECT job_key, job_number, labor_norm, direct_exp_sum FROM zv_jobs");
        QTest::newRow("brigades") << "brigades" << "SELECT brigade_key, brigade_name FROM zv_brigades";
        QTest::newRow("price indexes") << "price indexes" << "SELECT koef_type, koef_value FROM zv_index_price";
        QTest::newRow("norm import") << "norm import" << jobs;
        QTest::newRow("direct-expense import") << "direct expenses" << jobs;
    }

    void readOnlyDatabaseToldInWords()
    {
        QFETCH(QString, window);
        QFETCH(QString, stored);
        if (TestDb::isPostgres())
            QSKIP("a read-only file is a matter of SQLite");
        const QString file = TestDb::currentSettings().database;
        const QFile::Permissions writable = QFile::permissions(file);
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
        auto restore = qScopeGuard([&] { QFile::setPermissions(file, writable); });
        // SQLite opens a file its user may not write for reading only. The superuser may
        // write any file whatever its mode, so there the connection is opened for reading
        // only as SQLite would open it for anyone else.
        mainDatabase.close();
        if (::geteuid() == 0)
            mainDatabase.setConnectOptions(mainDatabase.connectOptions() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        QString error;
        QVERIFY2(openConfigured(mainDatabase, &error), qPrintable(error));

        ImportFolder folder;
        Form form = windowForm(window, folder);
        const QString input = form.input();
        QVERIFY(!input.isEmpty());
        const QStringList before = TestDb::rows(stored);
        const QStringList shown = form.submit();
        QVERIFY2(!shown.isEmpty(), "nothing was shown");
        for (const QString &text : shown)
            QCOMPARE(text, readOnlyText);
        QCOMPARE(form.input(), input);
        QCOMPARE(TestDb::rows(stored), before);
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestBusyDatabase, runSession, useProgramLocale())
#include "tst_db_busydatabase.moc"
