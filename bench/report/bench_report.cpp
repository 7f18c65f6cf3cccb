// Fills a template with N detail rows of 10 placeholder cells (a page header after
// every page break) and saves it as XML and as XLSX, against libxlsxwriter writing the
// same cells with the same formats directly. Each side runs in a fresh process per
// round; its timer covers everything from making the report (or workbook) to its
// destruction (or workbook_close), and the report's figure is one fill followed by
// both saves.
//
//   bench_report [rows] [rounds]   best of `rounds` (5) rounds, 20000 rows by default
//   bench_report --memory          peak memory of single runs with 5000 to 40000 rows
//   bench_report --ours ROWS       one round of the report (a child)
//   bench_report --floor ROWS BREAKS  one round of the floor (a child)

#include "benchsupport.h"
#include "benchworkbook.h"
#include "xmlreport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace {
// The template text and the header list of writeDirectly spell this count out too
// (ExpandedColumnCount 10, Span 9, Print_Area to C10, ten header texts), so a change here has to
// be carried through to them.
const int Columns = 10;

// Both sides take their detail texts from here, so the two files hold the same content. The text
// depends on nothing but row and column: for row 12, column 3 gives "123", column 4 gives "Работа
// 12/4 по заявке" and column 2 gives "12.14" (2 * 7 = 14).
QString cellText(int row, int column)
{
    // fill repeats this split: columns with remainder 1 go in as text, the others as numbers. A
    // new kind of cell here needs the matching choice there.
    switch (column % 3) {
    case 0: return QString::number(row * Columns + column);
    case 1: return QStringLiteral("Работа %1/%2 по заявке").arg(row).arg(column);
    default: return QStringLiteral("%1.%2").arg(row % 1000).arg(column * 7 % 100, 2, 10, QLatin1Char('0'));
    }
}

// Builds a sheet of four rows: a marker row and a content row for the page header, then the same
// pair for the detail. fill selects the blocks by exactly these marker texts.
QString templateXml()
{
    QString detail;
    QString header;
    for (int c = 0; c < Columns; ++c) {
        // The closing # keeps placeholders distinct: #c1# could not match inside #c10# if there
        // were more columns.
        detail += QStringLiteral("<Cell ss:StyleID=\"sCell\"><Data ss:Type=\"String\">#c%1#</Data></Cell>").arg(c);
        header += QStringLiteral("<Cell ss:StyleID=\"sHead\"><Data ss:Type=\"String\">Графа %1</Data></Cell>").arg(c + 1);
    }
    // The opening has to end inside an open Styles element, because the literal adds two styles
    // and then closes it. The arg call binds to the literal alone, so a percent sign in the
    // opening would not be touched.
    return benchWorkbookOpening() + QStringLiteral(
               "<Style ss:ID=\"sHead\"><Alignment ss:Horizontal=\"Center\" ss:WrapText=\"1\"/><Borders>"
               "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"2\"/></Borders>"
               "<Font ss:FontName=\"Arial Cyr\" ss:Size=\"9\" ss:Bold=\"1\"/><Interior ss:Color=\"#C0C0C0\"/></Style>"
               "<Style ss:ID=\"sCell\"><Alignment ss:Vertical=\"Top\"/><Borders>"
               "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/></Borders>"
               "<Font ss:FontName=\"Arial Cyr\" ss:Size=\"8\"/></Style></Styles>"
               "<Worksheet ss:Name=\"Отчет\"><Names><NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=Отчет!R1C1:R4C10\"/></Names>"
               "<Table ss:ExpandedColumnCount=\"10\" ss:ExpandedRowCount=\"4\" ss:DefaultRowHeight=\"12.75\">"
               "<Column ss:Width=\"60\" ss:Span=\"9\"/>"
               "<Row><Cell><Data ss:Type=\"String\">#BLOCK#PAGE_HEADER#</Data></Cell></Row><Row ss:Height=\"24\">%1</Row>"
               "<Row><Cell><Data ss:Type=\"String\">#BLOCK#DETAIL#</Data></Cell></Row><Row>%2</Row>"
               "</Table><WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup>"
               "<PageMargins x:Bottom=\"0.393701\" x:Left=\"0.787402\" x:Right=\"0.393701\" x:Top=\"0.393701\"/>"
               "</PageSetup></WorksheetOptions></Worksheet></Workbook>\n")
        .arg(header, detail);
}

// Peak and current resident memory of this process in KiB.
long statusKb(const char *field)
{
    // Gives 0 when the file cannot be opened or the field is absent, since an empty capture
    // converts to 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The multiline option lets ^ match at the start of each line and not just at the start of the
    // text. A line "VmRSS:   5120 kB" yields 5120.
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+)").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLong();
}

// The file lives as long as the caller's folder object, so that object must outlast the load. The
// local QFile closes on return, which flushes the text before anyone reads the path.
QString writeTemplate(const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("template.xml"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(templateXml().toUtf8());
    return file;
}

// The report road: fill with page breaks; returns the page-break count.
int fill(XmlReport &report, int rows)
{
    // Built once ahead of the row loop, so that the loop doesn't format ten placeholder names for
    // every row.
    QStringList placeholders;
    for (int c = 0; c < Columns; ++c)
        placeholders << QStringLiteral("#c%1#").arg(c);
    int breaks = 0;
    // The first page gets its header here; later headers come from the overflow branch. The result
    // therefore counts breaks, not headers: 3 breaks mean 4 header rows.
    report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#"));
    report.appendBlock();
    for (int r = 0; r < rows; ++r) {
        // Selected anew for each row, because the overflow branch leaves the page header block
        // selected.
        report.selectBlock(QStringLiteral("#BLOCK#DETAIL#"));
        report.appendBlock();
        for (int c = 0; c < Columns; ++c)
            report.replaceInBlock(placeholders[c], cellText(r, c),
                                  c % 3 == 1 ? XmlReport::ReplaceText : XmlReport::ReplaceNumber);
        // Asked after the row has its texts, so a break always follows a complete detail row. If
        // the last row overflows, the report ends with a header and no details; writeDirectly does
        // the same.
        if (report.pageOverflow(true)) {
            report.insertPageBreak();
            report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#"));
            report.appendBlock();
            report.goToLastRow();
            ++breaks;
        }
    }
    return breaks;
}

// The 1-based sheet rows that end a page in the report of that many rows (what the
// floor needs to write the same rows: a header row begins every page).
QVector<int> pageBreakRows(int rows)
{
    // Performs a whole fill just to learn where the pages end. It runs in the parent process,
    // outside both timers.
    QTemporaryDir dir;
    XmlReport report;
    report.load(writeTemplate(dir));
    fill(report, rows);
    QVector<int> breaks;
    // A report without breaks has no such elements; the lookup on a null element gives another
    // null element, the loop is skipped and the list stays empty.
    const QDomElement rowBreaks = report.worksheetElement.firstChildElement(QStringLiteral("PageBreaks"))
                                      .firstChildElement(QStringLiteral("RowBreaks"));
    for (QDomElement b = rowBreaks.firstChildElement(QStringLiteral("RowBreak")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("RowBreak")))
        breaks.append(b.firstChildElement(QStringLiteral("Row")).text().toInt());
    return breaks;
}

// The floor: libxlsxwriter writing the same sheet as the report's XLSX copy: the same
// texts in the same rows, a header row (its own format and height) at the top of every
// page, the detail cells in theirs, the same columns, margins and page breaks.
bool writeDirectly(const QString &file, int rows, const QVector<int> &breaks)
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Отчет");
    lxw_format *headFormat = workbook_add_format(workbook);
    format_set_align(headFormat, LXW_ALIGN_CENTER);
    format_set_text_wrap(headFormat);
    // Medium stands for the template's weight 2, and thin below for its weight 1.
    format_set_bottom(headFormat, LXW_BORDER_MEDIUM);
    format_set_font_name(headFormat, "Arial Cyr");
    format_set_font_size(headFormat, 9);
    format_set_bold(headFormat);
    format_set_bg_color(headFormat, 0xC0C0C0);
    format_set_pattern(headFormat, LXW_PATTERN_SOLID);
    lxw_format *cellFormat = workbook_add_format(workbook);
    format_set_align(cellFormat, LXW_ALIGN_VERTICAL_TOP);
    format_set_left(cellFormat, LXW_BORDER_THIN);
    format_set_bottom(cellFormat, LXW_BORDER_THIN);
    format_set_font_name(cellFormat, "Arial Cyr");
    format_set_font_size(cellFormat, 8);
    // The template's width of 60 points is 80 pixels at 96 dpi (60 * 96 / 72).
    worksheet_set_column_pixels(sheet, 0, Columns - 1, 80, nullptr);
    // The argument order is left, right, top, bottom, so the wide margin is the left one, as in
    // the template.
    worksheet_set_margins(sheet, 0.787402, 0.393701, 0.393701, 0.393701);
    worksheet_set_paper(sheet, 9);
    worksheet_fit_to_pages(sheet, 1, 0);
    std::vector<lxw_row_t> pageBreaks;
    for (int b : breaks)
        pageBreaks.push_back(lxw_row_t(b));
    // The library reads the array up to a zero, so this terminator is required even when there are
    // no breaks.
    pageBreaks.push_back(0);
    worksheet_set_h_pagebreaks(sheet, pageBreaks.data());

    static const QString headers[Columns] = {
        QStringLiteral("Графа 1"), QStringLiteral("Графа 2"), QStringLiteral("Графа 3"), QStringLiteral("Графа 4"),
        QStringLiteral("Графа 5"), QStringLiteral("Графа 6"), QStringLiteral("Графа 7"), QStringLiteral("Графа 8"),
        QStringLiteral("Графа 9"), QStringLiteral("Графа 10")};
    // Zero-based index of the next row to write, shared with the lambda, which advances it too.
    lxw_row_t row = 0;
    auto headerRow = [&] {
        worksheet_set_row(sheet, row, 24, nullptr);
        for (int c = 0; c < Columns; ++c)
            worksheet_write_string(sheet, row, lxw_col_t(c), headers[c].toUtf8().constData(), headFormat);
        ++row;
    };
    headerRow();
    int nextBreak = 0;
    for (int r = 0; r < rows; ++r) {
        worksheet_set_row(sheet, row, 12.75, nullptr);
        for (int c = 0; c < Columns; ++c)
            worksheet_write_string(sheet, row, lxw_col_t(c), cellText(r, c).toUtf8().constData(), cellFormat);
        ++row;
        // After the increment, row equals the 1-based number of the row just written. With breaks
        // 50 and 99, the header and 49 details fill rows 1 to 50, the comparison holds at 50, and
        // the next header lands in row 51. Only the next break is compared, so the list must be
        // ascending: a value that was passed over would block all later ones.
        if (nextBreak < breaks.size() && int(row) == breaks[nextBreak]) {
            headerRow();
            ++nextBreak;
        }
    }
    // Closing is what writes the file and frees the workbook, so its result decides success and
    // its cost falls inside the timer.
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// One side of a round, in this (fresh) process: prints "cpu wall peak rss-before breaks".
int runSide(bool ours, int rows, const QVector<int> &breaks)
{
    QTemporaryDir dir;
    // Written before the clocks start and before the memory baseline is read, so making the
    // template counts for neither time nor growth.
    const QString templateFile = ours ? writeTemplate(dir) : QString();
    const long before = statusKb("VmRSS");
    const double cpuStart = cpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    bool ok;
    int pageBreaks = 0;
    if (ours) {
        auto report = std::make_unique<XmlReport>();
        ok = report->load(templateFile);
        pageBreaks = fill(*report, rows);
        // The step figures go to stderr, because the parent parses stdout as a single line of five
        // words. Reading them happens inside the timed span.
        const bool steps = qEnvironmentVariableIsSet("BENCH_STEPS");
        if (steps)
            std::fprintf(stderr, "after fill: rss %ld peak %ld KiB, %.0f ms\n", statusKb("VmRSS"), statusKb("VmHWM"), cpuMilliseconds() - cpuStart);
        // The save stands left of && so that it runs even after an earlier failure, and the
        // failure is still kept in ok.
        ok = report->save(dir.filePath(QStringLiteral("report.xml"))) && ok;
        if (steps)
            std::fprintf(stderr, "after XML: rss %ld peak %ld KiB, %.0f ms\n", statusKb("VmRSS"), statusKb("VmHWM"), cpuMilliseconds() - cpuStart);
        ok = report->save(dir.filePath(QStringLiteral("report.xlsx")), true) && ok;
        if (steps)
            std::fprintf(stderr, "after XLSX: rss %ld peak %ld KiB, %.0f ms\n", statusKb("VmRSS"), statusKb("VmHWM"), cpuMilliseconds() - cpuStart);
        // Destroyed explicitly, so that the cost is counted before the clocks are read below.
        report.reset();
    } else {
        ok = writeDirectly(dir.filePath(QStringLiteral("floor.xlsx")), rows, breaks);
        pageBreaks = breaks.size();
    }
    const double wall = timer.nsecsElapsed() / 1e6;
    const double cpu = cpuMilliseconds() - cpuStart;
    // runChild reads these words by position, so their order and number must change in both
    // places. VmHWM is the peak over the life of the process, not just of the timed part.
    std::printf("%.1f %.1f %ld %ld %d\n", cpu, wall, statusKb("VmHWM"), before, pageBreaks);
    return ok ? 0 : 1;
}

// The times start at the largest double so that the first run always replaces them.
struct Figures {
    double cpu = std::numeric_limits<double>::max();
    double wall = std::numeric_limits<double>::max();
    double peakMiB = 0;
    double growthMiB = 0;  // peak less the memory before the run
    int breaks = 0;
};

// Fewer than five words count as a failed run and leave best untouched.
bool runChild(const QStringList &arguments, Figures &best)
{
    const QStringList words = runBenchChild(arguments);
    if (words.size() < 5)
        return false;
    // CPU and wall minimums are kept separately and may come from different rounds, while the
    // memory figures and break count are those of the latest run. With a peak of 204800 and 51200
    // before, peakMiB is 200 and growthMiB 150.
    best.cpu = qMin(best.cpu, words[0].toDouble());
    best.wall = qMin(best.wall, words[1].toDouble());
    best.peakMiB = words[2].toDouble() / 1024;
    best.growthMiB = (words[2].toDouble() - words[3].toDouble()) / 1024;
    best.breaks = words[4].toInt();
    return true;
}

// Packs the breaks into one command-line argument, such as "50,99", which main splits again.
QString breakList(const QVector<int> &breaks)
{
    QStringList list;
    for (int b : breaks)
        list << QString::number(b);
    return list.join(QLatin1Char(','));
}

// The break rows are worked out once here and handed to each floor child, which has no report to
// derive them from.
int timedRuns(int rows, int rounds)
{
    const QString breaks = breakList(pageBreakRows(rows));
    Figures ours, floor;
    bool ok = true;
    const QStringList oursArgs{QStringLiteral("--ours"), QString::number(rows)};
    const QStringList floorArgs{QStringLiteral("--floor"), QString::number(rows), breaks};
    // Since ok is tested last, a failed round doesn't stop later ones. Within a round, though, a
    // failure of the first side skips the second.
    for (int i = 0; i < rounds; ++i) {
        // Each side first in every other round.
        if (i % 2 == 0)
            ok = runChild(oursArgs, ours) && runChild(floorArgs, floor) && ok;
        else
            ok = runChild(floorArgs, floor) && runChild(oursArgs, ours) && ok;
    }
    std::printf("%d rows x %d cells, %d page breaks; fresh process per round, best of %d rounds\n", rows, Columns,
                ours.breaks, rounds);
    std::printf("%-44s %9s %9s %11s %13s\n", "", "CPU ms", "wall ms", "peak MiB", "MiB/1000 rows");
    std::printf("%-44s %9.0f %9.0f %11.1f %13.2f\n", "report: fill, save XML, save XLSX, destroy", ours.cpu,
                ours.wall, ours.peakMiB, ours.growthMiB * 1000 / rows);
    std::printf("%-44s %9.0f %9.0f %11.1f %13.2f\n", "floor: libxlsxwriter, same cells and formats", floor.cpu,
                floor.wall, floor.peakMiB, floor.growthMiB * 1000 / rows);
    std::printf("%-44s %9.2f %9.2f\n", "report / floor", ours.cpu / floor.cpu, ours.wall / floor.wall);
    if (!ok)
        std::printf("  A RUN FAILED\n");
    return ok ? 0 : 1;
}

// Each size gets fresh Figures and a single run; the first failure ends the table.
int memoryRuns()
{
    std::printf("%8s %10s %14s %14s\n", "rows", "peak MiB", "growth MiB", "MiB/1000 rows");
    double previousGrowth = 0;
    int previousRows = 0;
    for (int rows : {5000, 10000, 20000, 40000}) {
        Figures figures;
        if (!runChild({QStringLiteral("--ours"), QString::number(rows)}, figures))
            return 1;
        std::printf("%8d %10.1f %14.1f %14.2f", rows, figures.peakMiB, figures.growthMiB,
                    figures.growthMiB * 1000 / rows);
        // The slope between two sizes cancels the fixed cost that the plain average includes.
        // Growth of 40 MiB at 5000 rows and 70 at 10000 gives 30 * 1000 / 5000 = 6.00, against an
        // average of 7.00.
        if (previousRows > 0)
            std::printf("   (%.2f MiB per 1000 rows since %d rows)", (figures.growthMiB - previousGrowth) * 1000
                                                                        / (rows - previousRows), previousRows);
        std::printf("\n");
        previousGrowth = figures.growthMiB;
        previousRows = rows;
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication, which picks its platform plugin on construction. Offscreen
    // lets the benchmark run without a display, and a platform already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--memory"))
        return memoryRuns();
    if (args.value(1) == QLatin1String("--ours"))
        return runSide(true, args.value(2).toInt(), {});
    if (args.value(1) == QLatin1String("--floor")) {
        QVector<int> breaks;
        // Skipping empty parts turns the empty argument of a report without breaks into an empty
        // list instead of a break at row 0.
        for (const QString &b : args.value(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
            breaks.append(b.toInt());
        return runSide(false, args.value(2).toInt(), breaks);
    }
    const int rows = args.size() > 1 ? args.value(1).toInt() : 20000;
    const int rounds = args.size() > 2 ? args.value(2).toInt() : 5;
    // Text that is not a number converts to 0, so it falls back to the defaults just as zero and
    // negative values do. This also keeps the per-row divisions in timedRuns away from zero.
    return timedRuns(rows > 0 ? rows : 20000, rounds > 0 ? rounds : 5);
}
