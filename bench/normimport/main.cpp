// bench_normimport [tables] [rounds]
//
// Generates a "ГЭСНр" norm document (WordprocessingML 2003) of `tables` norm tables
// (default 1,000), each with 5 jobs and 10 resources (2 machines, 8 materials from pools
// of 20 and 180, always in the unit they are kept in, so that no question is asked):
// 50 norms per table, 50,000 by default. Then it times, each run in a fresh process:
//   ours      the norm import through its window (offscreen): the window opened on the
//             database, the section chosen, "Ok" clicked: the document loaded as a DOM,
//             walked and written in a transaction per norm table (what the table compares
//             read once, the rows it adds sent together when it ends), with its log file
//             and on-screen log;
//   baseline  one QXmlStreamReader pass over the file that gathers the same rows
//             (norm-table rows and jobs with their labour norms, new elements, resource
//             lines, the unit) and writes them by prepared INSERTs, one transaction per
//             norm table, keys counted in memory.
// Both do the same setup and teardown inside their timers: a fresh database from a
// template (a copy of an SQLite file, or CREATE DATABASE ... TEMPLATE on PostgreSQL),
// the connection opened and closed, the database removed. The two alternate, each
// first in every other round; best of `rounds` rounds (default 3). SQLite always;
// PostgreSQL too when VELMORA_PG_HOST and VELMORA_PG_PORT name a server.
#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "dlgunloadjobfromxml.h"
#include "panelunloadjobfromxml.h"
#include "programfolder.h"
#include "qpopcombobox.h"
#include "schemainstaller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <time.h>
#include <unistd.h>

namespace {

// Runs as parent and child from one executable: the parent writes the document and a template
// database per back end, then starts itself with --run for each measurement. A child copies the
// template, imports the document one way, counts the rows, drops its copy and prints one line on
// this stream, which the parent captures and parses into Figures. The generator, the section rows
// and the baseline parser share fixed positions, prefixes and keys, so a change in one has to be
// carried into the others.
QTextStream out(stdout);
// Errors of single baseline INSERTs go here; spawn forwards this channel to the parent's, so they
// stay out of the result line on stdout.
QTextStream err(stderr);

// Keep this between 2 and 9: BaselineImport::table takes a table of one row for a title, and job
// numbers get a literal 0 before a single digit.
const int jobsPerTable = 5;
const int machinesPerTable = 2;
const int materialsPerTable = 8;
// Key 2 is the section both runs import into: runOurs selects it, the baseline writes it as the
// parent of its norm tables and numbers its own jobs from 3.
const char *const sectionRows =
    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key, hierarchy_code) "
    "VALUES (1, 'Ремонтно-строительные работы', 'ГЭСНр', 'Ремонтно-строительные работы', NULL, 'ГЭСНр');\n"
    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key, hierarchy_code) "
    "VALUES (2, 'Сборник 51. Кровли', '51', 'Кровли', 1, 'ГЭСНр51');\n";

// ---- the document -----------------------------------------------------------------------

QString cell(const QString &text)
{
    // An empty text still gives a cell, so the columns after it keep their positions.
    return text.isEmpty() ? QStringLiteral("<w:tc><w:p/></w:tc>")
                          : QStringLiteral("<w:tc><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:tc>").arg(text);
}

// The text is inserted without XML escaping, as in cell, so callers must pass texts free of markup
// characters.
QString paragraph(const QString &text)
{
    return QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>\n").arg(text);
}

QString row(const QStringList &cells)
{
    QString result = QStringLiteral("<w:tr>");
    for (const QString &text : cells)
        result += cell(text);
    return result + QStringLiteral("</w:tr>\n");
}

// The remainder plus 1000 lies in 1000 to 9999, so there are four decimals every time. Table 1,
// resource 2, job 3 gives 7 + 26 + 9 = 42, hence "0,1042".
QString norm(int table, int resource, int job)
{
    return QStringLiteral("0,%1").arg((table * 7 + resource * 13 + job * 3) % 9000 + 1000);
}

// Each norm becomes three Word tables: a title of one row, the jobs after four paragraphs, and the
// resources with one column per job. BaselineImport tells them apart by exactly this shape. Each
// norm table is written out before the next is built, so memory holds the text of one only.
void writeDocument(const QString &path, int tables)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<?mso-application progid=\"Word.Document\"?>\n"
               "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
               "xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\"><w:body><wx:sect>\n");
    static const char *const materialUnits[] = {"м2", "т", "кг"};
    for (int t = 0; t < tables; ++t) {
        // A hundred tables share a middle number: t = 0 gives 51-01-001 and t = 123 gives
        // 51-02-024.
        const QString number = QStringLiteral("51-%1-%2").arg(t / 100 + 1, 2, 10, QLatin1Char('0')).arg(t % 100 + 1, 3, 10, QLatin1Char('0'));
        QString text = QStringLiteral("<w:tbl>") + row({QStringLiteral("Таблица ГЭСНр ") + number,
                                                        QStringLiteral("Ремонт покрытий, вид %1").arg(t)})
                       + QStringLiteral("</w:tbl>\n");
        // The order counts: the baseline gathers the composition up to the paragraph with the unit
        // and takes the paragraph at index 3 as the beginning of every job name.
        text += paragraph(QStringLiteral("Состав работ:")) + paragraph(QStringLiteral("01. Разборка покрытий."))
                + paragraph(QStringLiteral("Измеритель: 100 м2 покрытия"))
                + paragraph(QStringLiteral("Ремонт покрытий %1:").arg(t));
        text += QStringLiteral("<w:tbl>");
        // Three fixed columns come first, so job j (from 1) stands in column j + 2 of this row and
        // of all rows below it. The baseline starts reading jobs at index 3.
        QStringList header{QStringLiteral("Шифр ресурса"), QStringLiteral("Наименование"), QStringLiteral("Ед. изм.")};
        QStringList labour{QStringLiteral("1"), QStringLiteral("Затраты труда рабочих"), QStringLiteral("чел.-ч")};
        QStringList grade{QStringLiteral("1.1"), QStringLiteral("Средний разряд работы"), QString()};
        QStringList machinists{QStringLiteral("2"), QStringLiteral("Затраты труда машинистов"), QStringLiteral("чел.-ч")};
        for (int j = 1; j <= jobsPerTable; ++j) {
            const QString job = number + QStringLiteral("-0%1").arg(j);
            text += row({job, QStringLiteral("вариант %1").arg(j)});
            header << job;
            // The decimal comma is part of the test data: table 7, job 2 gives "12,7", which an
            // importer has to turn into a number.
            labour << QStringLiteral("%1,%2").arg(10 + j).arg(t % 10);
            grade << QStringLiteral("3,%1").arg(j);
            machinists << QStringLiteral("0,%1").arg(j);
        }
        text += QStringLiteral("</w:tbl>\n<w:p/>\n<w:tbl>") + row(header) + row(labour) + row(grade) + row(machinists);
        // A bare "3" or "4" in the first cell heads the machines or the materials; the rows below
        // it belong to that kind until the next heading.
        text += row({QStringLiteral("3"), QStringLiteral("МАШИНЫ И МЕХАНИЗМЫ"), QString()});
        for (int m = 0; m < machinesPerTable; ++m) {
            // Consecutive tables walk through the pool and wrap: table 9 uses machines 18 and 19,
            // table 10 starts again at 0. From then on machines are looked up, not added.
            const int k = (t * machinesPerTable + m) % 20;
            QStringList cells{QStringLiteral("91.05.%1-001").arg(k, 2, 10, QLatin1Char('0')),
                              QStringLiteral("Машина %1").arg(k), QStringLiteral("маш.-ч")};
            for (int j = 0; j < jobsPerTable; ++j)
                cells << norm(t, m, j);
            text += row(cells);
        }
        text += row({QStringLiteral("4"), QStringLiteral("МАТЕРИАЛЫ"), QString()});
        for (int m = 0; m < materialsPerTable; ++m) {
            // The same walk over 180 materials: table 22 takes 176 to 179 and then 0 to 3. The
            // eight of one table are always different.
            const int k = (t * materialsPerTable + m) % 180;
            // Code, name and unit all follow from k alone, so a material that comes round again is
            // identical to its first appearance.
            QStringList cells{QStringLiteral("12.1.%1-0001").arg(k, 3, 10, QLatin1Char('0')),
                              QStringLiteral("Материал %1").arg(k), QString::fromUtf8(materialUnits[k % 3])};
            // The materials continue the resource numbering after the machines, so their norms do
            // not simply repeat the machine rows.
            for (int j = 0; j < jobsPerTable; ++j)
                cells << norm(t, m + machinesPerTable, j);
            text += row(cells);
        }
        text += QStringLiteral("</w:tbl>\n<w:p/>\n");
        file.write(text.toUtf8());
    }
    file.write("<w:sectPr/></wx:sect></w:body></w:wordDocument>\n");
}

// ---- databases ----------------------------------------------------------------------------

struct Target
{
    // Any value other than "sqlite" is treated as PostgreSQL by the functions below.
    QString backend;  // "sqlite" or "postgres"
    QString templateName;  // SQLite file or PostgreSQL database
    // Holds the run's SQLite copy and is handed to setProgramFolder, for PostgreSQL runs too.
    QString folder;
};

ConnectionSettings postgresSettings(const QString &database)
{
    ConnectionSettings settings;
    settings.driver = QStringLiteral("QPSQL");
    settings.host = qEnvironmentVariable("VELMORA_PG_HOST");
    settings.port = qEnvironmentVariableIntValue("VELMORA_PG_PORT");
    settings.user = qEnvironmentVariable("VELMORA_PG_USER", QStringLiteral("postgres"));
    settings.database = database;
    return settings;
}

// Runs one statement while connected to the "postgres" database, because a database cannot be
// created or dropped from a connection to itself. No transaction is begun, as PostgreSQL refuses
// CREATE and DROP DATABASE inside one.
bool postgresAdmin(const QString &statement)
{
    bool ok = false;
    {
        if (!openConnection(QStringLiteral("admin"), postgresSettings(QStringLiteral("postgres"))))
            return false;
        // The query and the temporary database handles must be gone before removeDatabase, hence
        // the inner block.
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("admin")));
        ok = query.exec(statement);
        if (!ok)
            out << "postgres: " << query.lastError().text() << "\n";
        QSqlDatabase::database(QStringLiteral("admin")).close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    return ok;
}

bool makeTemplate(const Target &target, const QString &schemaDir)
{
    ConnectionSettings settings;
    if (target.backend == QLatin1String("sqlite")) {
        settings.driver = QStringLiteral("QSQLITE");
        settings.database = target.templateName;
    } else {
        // Clears a template left by an interrupted run. Its result is ignored because the CREATE
        // that follows decides.
        postgresAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(target.templateName));
        if (!postgresAdmin(QStringLiteral("CREATE DATABASE %1").arg(target.templateName)))
            return false;
        settings = postgresSettings(target.templateName);
    }
    bool ok = false;
    {
        QString error;
        if (!openConnection(QStringLiteral("template"), settings, &error)) {
            out << error << "\n";
            return false;
        }
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("template"));
        ok = SchemaInstaller(schemaDir).installSchema(db, &error);
        // After the first failure the short circuit skips the remaining statements, and the
        // template is reported as failed.
        for (const QString &statement : SchemaInstaller::splitStatements(QString::fromUtf8(sectionRows)))
            ok = ok && QSqlQuery(db).exec(statement);
        if (!ok)
            out << "schema: " << error << "\n";
        // Closing matters for the copies: PostgreSQL will not use a database as a template while
        // another session is connected to it, and the SQLite file is copied as it lies on disk.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("template"));
    return ok;
}

// The run's own database from the template, opened as mainDatabase.
bool openRunDatabase(const Target &target)
{
    ConnectionSettings settings;
    if (target.backend == QLatin1String("sqlite")) {
        const QString file = QDir(target.folder).filePath(QStringLiteral("run.db"));
        // QFile::copy does not overwrite, so a file left by an earlier run would make the copy
        // fail.
        QFile::remove(file);
        if (!QFile::copy(target.templateName, file))
            return false;
        settings.driver = QStringLiteral("QSQLITE");
        settings.database = file;
    } else {
        postgresAdmin(QStringLiteral("DROP DATABASE IF EXISTS bench_normimport_run"));
        if (!postgresAdmin(QStringLiteral("CREATE DATABASE bench_normimport_run TEMPLATE %1").arg(target.templateName)))
            return false;
        settings = postgresSettings(QStringLiteral("bench_normimport_run"));
    }
    QString error;
    if (!openConnection(QStringLiteral("ZV_BASE"), settings, &error)) {
        out << error << "\n";
        return false;
    }
    // The baseline's queries, rowCounts and the window all work on this default connection, so it
    // must be set before any of them.
    setDefaultConnection(QStringLiteral("ZV_BASE"));
    return true;
}

// "jobs/elements/lines" written, the same for both runs.
QString rowCounts()
{
    // The result has no spaces and so stays one word in the child's output line. For 1,000 tables
    // the baseline adds 6,000 jobs (a table row and five jobs each), 200 elements and 50,000
    // lines; the two section rows are counted as well.
    return selectText(QStringLiteral("SELECT (SELECT count(*) FROM zv_jobs) || '/' || "
                                     "(SELECT count(*) FROM zv_job_ticket_elements) || '/' || "
                                     "(SELECT count(*) FROM zv_job_lines)"));
}

void closeRunDatabase(const Target &target)
{
    mainDatabase.close();
    // Lets go of the global handle first, since Qt reports a connection as still in use if a copy
    // of it exists when it is removed. Only then can the file or the server database go.
    mainDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("ZV_BASE"));
    if (target.backend == QLatin1String("sqlite"))
        QFile::remove(QDir(target.folder).filePath(QStringLiteral("run.db")));
    else
        postgresAdmin(QStringLiteral("DROP DATABASE bench_normimport_run"));
}

// ---- the two runs ------------------------------------------------------------------------

QString runOurs(const Target &target, const QString &document)
{
    if (!openRunDatabase(target))
        return QString();
    setProgramFolder(target.folder);
    auto *window = new DlgUnloadJobFromXml(nullptr);
    window->show();
    // The window finishes its setup through the event loop. Waiting for events lets the process
    // sleep between them, so the wait does not add CPU time by spinning.
    while (!window->panel->initialised)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->panel->cmbSection->select(QStringLiteral("2"));
    window->panel->lblFile->setText(document);
    // The section and the file must be set by now. The rows are counted right after this call, so
    // the import has to be complete when click returns.
    window->panel->pbOk->click();
    const QString lines = rowCounts();
    // The window goes before the connection is closed, so that nothing it owns can still refer to
    // the database.
    delete window;
    closeRunDatabase(target);
    return lines;
}

// The rows of the document as one stream pass finds them, written by prepared INSERTs.
class BaselineImport
{
public:
    // Keeps only the current table's rows and the paragraphs since the last table, and hands both
    // to table() at each closing w:tbl. False means the file did not open or the XML was
    // malformed; runBaseline then returns an empty text and the child fails.
    bool run(const QString &document)
    {
        QFile file(document);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        prepare();
        QXmlStreamReader xml(&file);
        QVector<QStringList> rows;
        QString text;
        bool inTable = false;
        QStringList paragraphs;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                // Names are compared with their prefix, so this reads only documents that bind the
                // Word namespace to "w", as writeDocument does.
                const QStringRef name = xml.qualifiedName();
                if (name == QLatin1String("w:tbl")) {
                    inTable = true;
                    rows.clear();
                } else if (name == QLatin1String("w:tr")) {
                    rows.append(QStringList());
                } else if (name == QLatin1String("w:tc") || name == QLatin1String("w:p")) {
                    // A cell or a paragraph outside tables starts a new text. A paragraph inside a
                    // cell does not, so several paragraphs of one cell end up joined by spaces.
                    if (!(inTable && name == QLatin1String("w:p")))
                        text.clear();
                } else if (name == QLatin1String("w:t")) {
                    if (!text.isEmpty())
                        text += QLatin1Char(' ');
                    // This consumes the closing w:t too, so the loop never sees that end element.
                    text += xml.readElementText();
                }
            } else if (xml.isEndElement()) {
                const QStringRef name = xml.qualifiedName();
                if (name == QLatin1String("w:tc")) {
                    rows.last().append(text);
                } else if (name == QLatin1String("w:p") && !inTable) {
                    paragraphs.append(text);
                } else if (name == QLatin1String("w:tbl")) {
                    inTable = false;
                    table(rows, paragraphs);
                    // The empty paragraph between norms is passed along with the next title table
                    // and dropped here, so the jobs table gets exactly its own four paragraphs.
                    paragraphs.clear();
                }
            }
        }
        // A title table commits the norm before it, so the last norm's transaction is still open
        // here.
        commit();
        return !xml.hasError();
    }

private:
    // Needs mainDatabase open already, as the queries are bound to it here.
    void prepare()
    {
        insertJob = QSqlQuery(mainDatabase);
        insertJob.prepare(QStringLiteral("INSERT INTO zv_jobs (job_key, job_number, job_name_full, job_name, hierarchy_key, "
                                         "measure_key, comment, hierarchy_code, labor_norm, mechanic_norm, worker_category) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        insertElement = QSqlQuery(mainDatabase);
        insertElement.prepare(QStringLiteral("INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, "
                                             "stuff_number, measure_key) VALUES (?, ?, ?, ?, ?)"));
        insertLine = QSqlQuery(mainDatabase);
        insertLine.prepare(QStringLiteral("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, "
                                          "measure_key) VALUES (?, ?, ?, ?, ?, ?)"));
        insertMeasure = QSqlQuery(mainDatabase);
        insertMeasure.prepare(QStringLiteral("INSERT INTO zv_measures (measure_key, measure_name) VALUES (?, ?)"));
        // Covers the units of the machine and material rows, which are the only ones looked up
        // here. An unlisted unit would be written as key 0.
        units = {{QStringLiteral("маш.-ч"), 5010}, {QStringLiteral("м2"), 5003}, {QStringLiteral("т"), 5006},
                 {QStringLiteral("кг"), 5005}};
    }

    // Makes a document number readable for SQL: "0,1042" becomes "0.1042" and "1 234,5" becomes
    // "1234.5".
    static QString number(const QString &text)
    {
        QString result = text;
        result.remove(QLatin1Char(' '));
        result.replace(QLatin1Char(','), QLatin1Char('.'));
        return result;
    }

    // Does nothing without an open transaction, so the first title table can call it too.
    void commit()
    {
        if (open)
            mainDatabase.commit();
        open = false;
    }

    // Dispatches by shape: one row is a title, a first cell with the resource heading is the
    // resources, the rest are jobs. The three must come in that order, since each leaves fields
    // the next one reads.
    void table(const QVector<QStringList> &rows, const QStringList &paragraphs)
    {
        if (rows.size() == 1) {
            commit();
            mainDatabase.transaction();
            open = true;
            // Skips the 14 characters of the title prefix, so "Таблица ГЭСНр 51-01-001" leaves
            // "51-01-001".
            tableNumber = rows.at(0).value(0).mid(14).remove(QLatin1Char(' '));
            tableName = rows.at(0).value(1);
            return;
        }
        if (rows.value(0).value(0).contains(QStringLiteral("Шифр ресурса"))) {
            resources(rows);
            return;
        }
        // The jobs table: the paragraphs before it hold the composition, unit and beginning.
        QString unit;
        QString composition;
        // Texts count as composition until the unit is found; the name beginning after it is left
        // out. The unit follows a prefix of 12 characters, which leaves "100 м2 покрытия".
        for (const QString &text : paragraphs) {
            if (text.startsWith(QStringLiteral("Измеритель")))
                unit = text.mid(12);
            else if (unit.isEmpty())
                composition += QLatin1Char(' ') + text;
        }
        // A unit gets a key and a row at its first appearance only. All generated tables share one
        // unit, so this happens once per run.
        if (!measures.contains(unit)) {
            measures.insert(unit, ++lastMeasure);
            insertMeasure.addBindValue(lastMeasure);
            insertMeasure.addBindValue(unit);
            insertMeasure.exec();
        }
        measureKey = measures.value(unit);
        // The table row takes its key before its jobs do: the first norm gets 3 and its jobs 4 to
        // 8, the second norm gets 9. Its labour columns stay NULL.
        tableKey = ++lastJob;
        exec(insertJob, {tableKey, tableNumber, tableName, tableName, 2, measureKey, composition, tableNumber,
                         QVariant(), QVariant(), QVariant()});
        // The jobs are only remembered here, because their labour norms arrive with the resources
        // table. Their order must match its job columns.
        jobs.clear();
        for (const QStringList &cells : rows)
            jobs.append({cells.value(0), tableName + QLatin1String(". ") + paragraphs.value(3) + QLatin1Char(' ') + cells.value(1)});
    }

    void resources(const QVector<QStringList> &rows)
    {
        QVector<int> jobKeys;
        for (int j = 3; j < rows.at(0).size(); ++j) {
            const QStringList &job = jobs.at(j - 3);
            jobKeys.append(++lastJob);
            // Rows 1, 3 and 2 are the workers' labour, the machinists' labour and the grade, in
            // the order of the INSERT's last three columns.
            exec(insertJob, {lastJob, job.at(0), job.at(1), job.at(1), tableKey, measureKey, QString(), job.at(0),
                             number(rows.at(1).value(j)), number(rows.at(3).value(j)), number(rows.at(2).value(j))});
        }
        QString marker;
        for (int r = 4; r < rows.size(); ++r) {
            const QStringList &cells = rows.at(r);
            if (cells.value(0) == QLatin1String("3") || cells.value(0) == QLatin1String("4")) {
                marker = cells.value(0);
                continue;
            }
            // Keys start at 1, so 0 can stand for a code not met before.
            int element = elements.value(cells.value(0));
            if (element == 0) {
                element = ++lastElement;
                elements.insert(cells.value(0), element);
                exec(insertElement, {element, cells.value(1), marker == QLatin1String("3") ? 1051 : 1050, cells.value(0),
                                     units.value(cells.value(2))});
            }
            // One line per job column, so 10 resources by 5 jobs make the 50 lines of a norm
            // table.
            for (int j = 3; j < cells.size(); ++j)
                exec(insertLine, {++lastLine, jobKeys.value(j - 3), element, number(cells.at(j)), measureKey,
                                  units.value(cells.value(2))});
        }
    }

    // Values bind by position and must follow the column order of the prepared INSERT. A failure
    // is printed and the run goes on, so it shows up as a lower row count.
    static void exec(QSqlQuery &query, const QVariantList &values)
    {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            err << query.lastError().text() << "\n";
    }

    QSqlQuery insertJob;
    QSqlQuery insertElement;
    QSqlQuery insertLine;
    QSqlQuery insertMeasure;
    QHash<QString, int> units;
    QHash<QString, int> measures;
    // Lives for the whole document, which is how a resource used by many tables is inserted once.
    QHash<QString, int> elements;
    QVector<QStringList> jobs;
    QString tableNumber;
    QString tableName;
    int tableKey = 0;
    int measureKey = 0;
    // Starts after the two keys taken by sectionRows.
    int lastJob = 2;
    int lastElement = 0;
    int lastLine = 0;
    int lastMeasure = 0;
    bool open = false;
};

QString runBaseline(const Target &target, const QString &document)
{
    if (!openRunDatabase(target))
        return QString();
    QString lines;
    {
        // The inner block destroys the prepared queries before the connection is closed and
        // removed.
        BaselineImport baseline;
        if (baseline.run(document))
            lines = rowCounts();
    }
    closeRunDatabase(target);
    return lines;
}

// Counts user and kernel time of all threads of this process. Work done by a PostgreSQL server is
// not in it, only in the wall time.
double cpuMilliseconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One timed run in this process; prints "wall-ms cpu-ms lines".
int runChild(const QString &mode, const Target &target, const QString &document)
{
    // Started after main has built the QApplication, so application startup is not measured.
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuMilliseconds();
    const QString lines = mode == QLatin1String("ours") ? runOurs(target, document) : runBaseline(target, document);
    out << wall.elapsed() << " " << qRound(cpuMilliseconds() - cpu) << " " << lines << "\n";
    // An empty count marks a failed run; the exit code makes spawn discard its times.
    return lines.isEmpty() ? 1 : 0;
}

struct Figures
{
    // Negative means no successful run yet, which a real time of 0 ms cannot be confused with.
    qint64 wall = -1;
    qint64 cpu = -1;
    QString lines;
};

Figures spawn(const QString &mode, const Target &target, const QString &document)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The argument order is a contract with main, which expects seven arguments including the
    // program name.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--run"), mode, target.backend, target.templateName, target.folder, document});
    // Without -1 the wait would end after 30 seconds, and long imports would be lost.
    child.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    Figures figures;
    if (child.exitCode() == 0 && parts.size() >= 3) {
        figures.wall = parts.at(parts.size() - 3).toLongLong();
        figures.cpu = parts.at(parts.size() - 2).toLongLong();
        figures.lines = parts.last();
    }
    return figures;
}

// The two minima are taken separately and may come from different rounds: 120 ms wall with 100
// CPU, then 110 with 105, leaves 110 and 100. The row counts are those of the last successful run.
void keepBest(Figures &best, const Figures &run)
{
    if (run.wall < 0)
        return;
    if (best.wall < 0 || run.wall < best.wall)
        best.wall = run.wall;
    if (best.cpu < 0 || run.cpu < best.cpu)
        best.cpu = run.cpu;
    best.lines = run.lines;
}

void compare(const Target &target, const QString &document, int rounds, int norms)
{
    Figures ours;
    Figures baseline;
    for (int round = 0; round < rounds; ++round) {
        // Swapping the order each round spreads the effects of going first, such as a cold file
        // cache, over both.
        if (round % 2 == 0) {
            keepBest(ours, spawn(QStringLiteral("ours"), target, document));
            keepBest(baseline, spawn(QStringLiteral("baseline"), target, document));
        } else {
            keepBest(baseline, spawn(QStringLiteral("baseline"), target, document));
            keepBest(ours, spawn(QStringLiteral("ours"), target, document));
        }
    }
    out << target.backend << ": " << norms << " norms\n";
    for (const auto &entry : {qMakePair(QStringLiteral("ours    "), ours), qMakePair(QStringLiteral("baseline"), baseline)}) {
        const Figures &f = entry.second;
        out << "  " << entry.first << "  wall " << f.wall << " ms  cpu " << f.cpu << " ms  "
            << (f.wall > 0 ? qRound64(norms * 1000.0 / f.wall) : 0) << " norms/s  rows (jobs/elements/lines) " << f.lines << "\n";
    }
    // Printed only when both sides have a wall time above zero; the CPU divisor is raised to at
    // least 1 for a run too short to register.
    if (ours.wall > 0 && baseline.wall > 0)
        out << "  ratio ours/baseline: wall " << QString::number(double(ours.wall) / baseline.wall, 'f', 2) << "  cpu "
            << QString::number(double(ours.cpu) / qMax<qint64>(1, baseline.cpu), 'f', 2)
            << (target.backend == QLatin1String("sqlite") ? "  (goal: at most 5)\n" : "  (goal: at most 3 in wall time)\n");
    // Empties the buffer so that these lines appear before anything later children write to the
    // forwarded error channel.
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A child leaves here and works in the parent's folder, without making a document or template
    // of its own.
    if (args.value(1) == QLatin1String("--run") && args.size() == 7)
        return runChild(args.at(2), Target{args.at(3), args.at(4), args.at(5)}, args.at(6));

    const int tables = args.size() > 1 ? args.at(1).toInt() : 1000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 3;
    // Also catches arguments that are not numbers, as toInt turns them into 0.
    if (tables < 1 || rounds < 1) {
        out << "usage: bench_normimport [tables] [rounds]\n";
        return 2;
    }
    // Removed with everything in it when main returns, so the document and the SQLite template
    // need no cleanup.
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("norms.xml"));
    writeDocument(document, tables);
    // One norm is one resource line of one job: 1,000 tables by 5 jobs by 10 resources give
    // 50,000.
    const int norms = tables * jobsPerTable * (machinesPerTable + materialsPerTable);
    out << "document: " << tables << " norm tables, " << QFileInfo(document).size() / 1024 << " KiB\n";
    out.flush();
    const QString schemaDir = QStringLiteral(VELMORA_SOURCE_DIR "/db");

    Target sqlite{QStringLiteral("sqlite"), folder.filePath(QStringLiteral("template.db")), folder.path()};
    if (!makeTemplate(sqlite, schemaDir))
        return 1;
    compare(sqlite, document, rounds, norms);

    if (!qEnvironmentVariableIsEmpty("VELMORA_PG_HOST") && !qEnvironmentVariableIsEmpty("VELMORA_PG_PORT")) {
        Target postgres{QStringLiteral("postgres"), QStringLiteral("bench_normimport_template"), folder.path()};
        if (!makeTemplate(postgres, schemaDir))
            return 1;
        compare(postgres, document, rounds, norms);
        // This template lives on the server, outside the temporary folder, so it has to be dropped
        // explicitly.
        postgresAdmin(QStringLiteral("DROP DATABASE IF EXISTS bench_normimport_template"));
    }
    return 0;
}
