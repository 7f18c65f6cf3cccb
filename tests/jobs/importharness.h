#pragma once
// Shared harness of the import tests: an import window opened offscreen on the test
// database in a program folder of its own, a file picked through "Из файла", "Ok"
// clicked with its dialogs answered, and what the run left: the log file, the window's
// log and the rows of the jobs directory, in one form for both databases.
//
//   ImportFolder folder;                              // program folder with "Reports"
//   ImportWindow<DlgUnloadJobFromXml> window;         // opened, initialised
//   window.panel()->cmbSection->select("2");
//   window.pickFile(fixturePath("norms-worked-example.xml"));
//   ImportRun run = window.run({"1000"});            // typed answers of the questions
//   QCOMPARE(run.log, expectedLog("norms-worked-example"));
#include "dialoganswerer.h"
#include "filedialoganswer.h"
#include "testdb.h"

#include "database.h"
#include "programfolder.h"
#include "xmlimportpanel.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace ImportTest {

// A top row and the section under it (key 2) that the norm imports write below.
const char *const sectionRows =
    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key, hierarchy_code) "
    "VALUES (1, 'Ремонтно-строительные работы', 'ГЭСНр', 'Ремонтно-строительные работы', NULL, 'ГЭСНр');\n"
    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key, hierarchy_code) "
    "VALUES (2, 'Сборник 51. Кровли', '51', 'Кровли', 1, 'ГЭСНр51');\n";

inline QString fixturePath(const QString &name)
{
    return QStringLiteral(TEST_FIXTURE_DIR "/") + name;
}

inline QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The expected log of a fixture: the bytes of "<name>.log", "<время>" for each time.
inline QString expectedLog(const QString &name)
{
    return readUtf8(fixturePath(name + QStringLiteral(".log")));
}

// The expected rows of a fixture: the lines of "<name>.rows" (see importedRows).
inline QStringList expectedRows(const QString &name)
{
    return readUtf8(fixturePath(name + QStringLiteral(".rows"))).split(QLatin1Char('\n'));
}

// Every time stamp "yyyy-MM-dd-hh.mm.ss.zzz" of a log as "<время>".
inline QString maskedTimes(QString text)
{
    static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\d-\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}"));
    return text.replace(stamp, QStringLiteral("<время>"));
}

// A stored number alike from both databases: no trailing zeros of the fraction.
inline QString plainNumber(QString number)
{
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    return number;
}

// A copy of a fixture with texts replaced, in a temporary folder that lives as long as the
// test program.
inline QString variantOf(const QString &fixture, const QList<QPair<QString, QString>> &replacements)
{
    static QTemporaryDir dir;
    static int made = 0;
    QString text = readUtf8(fixturePath(fixture));
    for (const auto &replacement : replacements) {
        if (!text.contains(replacement.first))
            qWarning("%s not in %s", qPrintable(replacement.first), qPrintable(fixture));
        text.replace(replacement.first, replacement.second);
    }
    const QString path = dir.filePath(QStringLiteral("variant-%1-%2").arg(++made).arg(fixture));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

// The rows of a test of the dashes that norm documents write for "no value": a column
// "dash" with the hyphen-minus, the en dash, the em dash and the minus sign.
inline void addDashRows()
{
    QTest::addColumn<QString>("dash");
    QTest::newRow("hyphen-minus") << "-";
    QTest::newRow("en dash") << "\u2013";
    QTest::newRow("em dash") << "\u2014";
    QTest::newRow("minus sign") << "\u2212";
}

// A document of the worked example's norm table `count` times, the i-th with the table
// number `number(i)` in place of 51-01-001 (its jobs numbered after it), written to
// `path`.
inline bool writeRepeatedNormTables(const QString &path, int count, const std::function<QString(int)> &number)
{
    const QString example = readUtf8(fixturePath(QStringLiteral("norms-worked-example.xml")));
    const int begin = example.indexOf(QStringLiteral("<w:tbl>"));
    const int end = example.indexOf(QStringLiteral("<w:sectPr>"));
    if (begin < 0 || end < begin)
        return false;
    const QString table = example.mid(begin, end - begin);
    QString document = example.left(begin);
    for (int i = 0; i < count; ++i)
        document += QString(table).replace(QStringLiteral("51-01-001"), number(i));
    document += example.mid(end);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(document.toUtf8()) > 0;
}

// The rows of one query, their columns joined by "|"; numbers from `numberColumn` on.
inline QStringList queryRows(const QString &statement, int numberColumn = 1000)
{
    QStringList rows;
    QSqlQuery query(mainDatabase);
    if (!query.exec(statement)) {
        qWarning("%s", qPrintable(statement));
        return rows;
    }
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i) {
            const QString text = variantText(query.value(i));
            columns << (i >= numberColumn ? plainNumber(text) : text);
        }
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

// What the norm import wrote: the jobs after the two seeded rows (without their long
// hierarchy codes), the elements, the resource lines and the units, each table's rows
// after a line with its name.
inline QStringList importedRows()
{
    QStringList rows;
    rows << QStringLiteral("zv_jobs")
         << queryRows(QStringLiteral("SELECT job_key, job_number, job_name_full, job_name, hierarchy_key, measure_key, "
                                     "comment, labor_norm, mechanic_norm, worker_category FROM zv_jobs "
                                     "WHERE job_key > 2 ORDER BY job_key"),
                      7);
    rows << QStringLiteral("zv_job_ticket_elements")
         << queryRows(QStringLiteral("SELECT element_key, element_name, element_type, measure_key, stuff_number "
                                     "FROM zv_job_ticket_elements ORDER BY element_key"));
    rows << QStringLiteral("zv_job_lines")
         << queryRows(QStringLiteral("SELECT job_line_key, job_key, element_key, norm, norm_by, measure_key "
                                     "FROM zv_job_lines ORDER BY job_line_key"),
                      3);
    rows << QStringLiteral("zv_measures")
         << queryRows(QStringLiteral("SELECT measure_key, measure_name FROM zv_measures ORDER BY measure_key"));
    return rows;
}

// The jobs directory's table as the schema makes it, with a further table constraint
// ("CHECK (...)") that lets a test make the database refuse a write.
inline QString jobsTable(const QString &check)
{
    return QStringLiteral("CREATE TABLE zv_jobs (job_key INTEGER PRIMARY KEY, job_name_full TEXT, job_number TEXT, "
                          "measure_key INTEGER, direct_exp_sum NUMERIC(15,2), worker_exp_sum NUMERIC(15,2), "
                          "mechanism_exp_sum NUMERIC(15,2), mechanic_exp_sum NUMERIC(15,2), "
                          "material_exp_sum NUMERIC(15,2), labor_norm NUMERIC(15,7), service_norm NUMERIC(15,7), "
                          "job_name TEXT, hierarchy_key INTEGER, koeff_2 INTEGER, koeff_vyp INTEGER, "
                          "koeff_overhead INTEGER, koeff_profit INTEGER, mechanic_norm NUMERIC(15,7), "
                          "worker_category NUMERIC(5,2), Comment TEXT, hierarchy_code TEXT, %1);\n")
        .arg(check);
}

// What every window says of a database whose disk is full.
const char *const fullDiskText = "На диске базы данных не хватает места: изменения не сохранены. Освободите место на "
                                 "диске (для сервера базы данных — попросите администратора) и повторите.";

// From the write of a zv_jobs row meeting `condition` (an INSERT or an UPDATE, as `event`
// says) the database's disk is full: on SQLite that row makes the database grow past the
// pages it may have, on PostgreSQL the server says so (disk_full). roomAgain ends it.
inline bool fillDiskAt(const QString &event, const QString &condition)
{
    if (TestDb::isPostgres())
        return TestDb::exec(QStringLiteral("CREATE FUNCTION fill_disk() RETURNS trigger AS $$\n"
                                           "BEGIN\n"
                                           "  RAISE EXCEPTION USING ERRCODE = 'disk_full', MESSAGE = 'could not "
                                           "extend file \"base/16384/16385\": No space left on device';\n"
                                           "END;\n"
                                           "$$ LANGUAGE plpgsql;\n"
                                           "CREATE TRIGGER fill_disk BEFORE %1 ON zv_jobs FOR EACH ROW WHEN (%2) "
                                           "EXECUTE FUNCTION fill_disk();\n")
                                .arg(event, condition));
    if (!TestDb::exec(QStringLiteral("CREATE TABLE filler (b BLOB);\n"
                                     "CREATE TRIGGER fill_disk AFTER %1 ON zv_jobs WHEN %2 "
                                     "BEGIN INSERT INTO filler VALUES (randomblob(200000)); END;\n")
                          .arg(event, condition)))
        return false;
    QSqlQuery pages(mainDatabase);
    return pages.exec(QStringLiteral("PRAGMA page_count")) && pages.next()
           && pages.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages.value(0).toInt() + 8));
}

inline bool roomAgain()
{
    if (TestDb::isPostgres())
        return TestDb::exec(QStringLiteral("DROP TRIGGER fill_disk ON zv_jobs;\n"));
    return TestDb::exec(QStringLiteral("DROP TRIGGER fill_disk;\nPRAGMA max_page_count = 1073741823;\n"));
}

// A program folder of its own for the test, with "Reports" in it.
class ImportFolder
{
public:
    ImportFolder()
    {
        setProgramFolder(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("Reports"));
    }
    ~ImportFolder() { setProgramFolder(QString()); }

    QString reports() const { return dir.filePath(QStringLiteral("Reports")); }
    QStringList logFiles() const
    {
        return QDir(reports()).entryList({QStringLiteral("log_*.txt")}, QDir::Files, QDir::Name);
    }
    // The bytes of the newest log file, empty when there is none.
    QByteArray newestLog() const
    {
        const QStringList files = logFiles();
        if (files.isEmpty())
            return QByteArray();
        QFile file(QDir(reports()).filePath(files.last()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // "Reports" gone, or made impossible by a plain file of that name.
    void removeReports(bool blockWithFile)
    {
        QDir(reports()).removeRecursively();
        if (blockWithFile) {
            QFile blocker(reports());
            blocker.open(QIODevice::WriteOnly);
        }
    }

    QTemporaryDir dir;
};

// Ends the test program when a run has not ended after `seconds`: a walk that never
// ends must fail the test instead of hanging it.
class Watchdog
{
public:
    explicit Watchdog(int seconds = 120)
        : thread([this, seconds] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!stopped.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; })) {
                std::fprintf(stderr, "FAIL: the import run did not end within %d s\n", seconds);
                std::_Exit(3);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        stopped.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    std::thread thread;
};

// What one click of "Ok" left.
struct ImportRun
{
    QStringList titles;   // message boxes and questions, in order
    QStringList texts;    // their texts
    QString log;          // the newest log file (UTF-8), times masked
    QString screen;       // the window's log, times masked
    bool logHasBom = false;
};

// A log compared line by line, so that a failure names the line; the lists are equal
// exactly when the texts are (a final line end would be one more, empty line).
#define COMPARE_LOG(actual, expected) QCOMPARE((actual).split('\n'), (expected).split('\n'))

// Calls back when a question (or, when asked, also a message box) is shown, before
// anyone answers it.
class QuestionWatcher : public QObject
{
public:
    explicit QuestionWatcher(std::function<void()> shown, bool messageBoxes = false)
        : shown(std::move(shown))
        , messageBoxes(messageBoxes)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show
            && (qobject_cast<QInputDialog *>(watched) || (messageBoxes && qobject_cast<QMessageBox *>(watched))))
            shown();
        return false;
    }

private:
    std::function<void()> shown;
    bool messageBoxes;
};

// An import window as the menu opens it, shown offscreen and initialised.
template <class Window> class ImportWindow
{
public:
    explicit ImportWindow(const ImportFolder &folder)
        : folder(folder)
    {
        window = new Window(nullptr);
        window->show();
        QApplication::setActiveWindow(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->panel->initialised, 5000);
    }
    ~ImportWindow()
    {
        if (window)
            window->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    auto *panel() const { return window->panel; }

    // "Из файла", the path picked in the file dialog (cancelled for an empty path).
    void pickFile(const QString &path)
    {
        FileDialogAnswer answer(path);
        QTest::mouseClick(panel()->pbFromFile, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(answer.answered);
    }

    // Clicks "Ok"; message boxes get Ok, questions the typed answers in turn (cancelled
    // when none is left).
    ImportRun run(const QStringList &typed = QStringList())
    {
        DialogAnswerer answerer;
        for (const QString &text : typed)
            answerer.queueText(text);
        {
            Watchdog watchdog;
            QTest::mouseClick(panel()->pbOk, Qt::LeftButton);
        }
        QApplication::processEvents();
        ImportRun result;
        result.titles = answerer.titles;
        result.texts = answerer.texts;
        const QByteArray bytes = folder.newestLog();
        result.logHasBom = bytes.startsWith("\xEF\xBB\xBF");
        result.log = maskedTimes(QString::fromUtf8(bytes));
        result.screen = maskedTimes(panel()->edLog->toPlainText());
        return result;
    }

    QPointer<Window> window;
    const ImportFolder &folder;
};

} // namespace ImportTest
