// PDF of a saved report: PrintReport drawing it itself against LibreOffice headless
// converting the report's XLSX copy, each run in a fresh process, in the same run.
//
//   bench_pdf [rounds]            50 and 200 pages, best of `rounds` (3 by default)
//   bench_pdf --make FILE PAGES   writes a report of PAGES pages (its image, its XLSX copy)
//   bench_pdf --ours FILE         the PDF of FILE by PrintReport (one round's child)
//
// Both sides are timed from outside, from the start of their process to its end: the
// wall clock and the CPU time of the process and every process it waited for
// (getrusage of the children). LibreOffice converts with a profile of its own in a
// temporary folder, made by one conversion before the timed rounds. Both PDFs must have
// the pages of the report: LibreOffice reads the XLSX copy, which carries the report's
// row heights, page breaks and margins (its import of XML Spreadsheet 2003 puts a header
// and a footer on every page and grows wrapped rows to its own fonts, so that it cannot
// paginate as the report does).
#include "printreport.h"
#include "benchworkbook.h"
#include "xmlreport.h"

#include <QApplication>
#include <QDir>
#include <QDomElement>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/resource.h>

#include <cstdio>
#include <limits>

namespace {

// The eight is also written out in the template (column widths, the column count, the print area,
// and the title row's merges of 2 + 4 + 2 cells), in the detail styles and in cellText's switch,
// so a change here has to be made in all of them.
const int Columns = 8;

// Returns a workbook with two blocks, PAGE_HEADER and DETAIL, which makeReport appends over and
// over. The text from benchWorkbookOpening must leave the Styles element open, because the styles
// are added here and closed after them.
QString templateXml()
{
    QString header;
    QString detail;
    static const char *const titles[Columns] = {"№", "Дата", "Адрес", "Работа", "Ед.", "Кол-во", "Цена", "Сумма"};
    static const char *const detailStyles[Columns] = {"sNum", "sText", "sText", "sWrap", "sText", "sNum", "sNum", "sSum"};
    for (int c = 0; c < Columns; ++c) {
        header += QStringLiteral("<Cell ss:StyleID=\"sHead\"><Data ss:Type=\"String\">%1</Data></Cell>")
                      .arg(QString::fromUtf8(titles[c]));
        // The column number goes into the placeholder, so column 3 becomes "#c3#" in style sWrap.
        // makeReport builds the same names to fill the cells, and the two spellings must stay
        // alike.
        detail += QStringLiteral("<Cell ss:StyleID=\"%1\"><Data ss:Type=\"String\">#c%2#</Data></Cell>")
                      .arg(QLatin1String(detailStyles[c]))
                      .arg(c);
    }
    // The arg call at the end binds to this literal alone, so a percent sign in the opening text
    // is left as it is. Both rows are put in by one two-argument call, which does not search the
    // inserted header for further markers.
    return benchWorkbookOpening() + QStringLiteral(
               "<Style ss:ID=\"sTitle\"><Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\"/>"
               "<Font ss:FontName=\"Times New Roman\" ss:Size=\"12\" ss:Bold=\"1\"/></Style>"
               "<Style ss:ID=\"sHead\"><Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\" ss:WrapText=\"1\"/><Borders>"
               "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"2\"/>"
               "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/></Borders>"
               "<Font ss:FontName=\"Arial Cyr\" ss:Size=\"9\" ss:Bold=\"1\"/><Interior ss:Color=\"#C0C0C0\" ss:Pattern=\"Solid\"/></Style>"
               "<Style ss:ID=\"sText\"><Alignment ss:Vertical=\"Top\"/><Borders>"
               "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/></Borders>"
               "<Font ss:FontName=\"Arial Cyr\" ss:Size=\"8\"/></Style>"
               "<Style ss:ID=\"sWrap\"><Alignment ss:Vertical=\"Top\" ss:WrapText=\"1\"/><Borders>"
               "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/></Borders>"
               "<Font ss:FontName=\"Arial Cyr\" ss:Size=\"8\"/></Style>"
               "<Style ss:ID=\"sNum\"><Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Top\"/><Borders>"
               "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Dash\" ss:Weight=\"1\"/></Borders>"
               "<Font ss:FontName=\"Arial Cyr\" ss:Size=\"8\"/></Style>"
               "<Style ss:ID=\"sSum\"><Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Top\"/><Borders>"
               "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
               "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"2\"/>"
               "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/></Borders>"
               "<Font ss:FontName=\"Arial Cyr\" ss:Size=\"8\" ss:Bold=\"1\"/><Interior ss:Color=\"#F0F0F0\" ss:Pattern=\"Solid\"/></Style>"
               "</Styles>"
               "<Worksheet ss:Name=\"Журнал\"><Names><NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=Журнал!R1C1:R6C8\"/></Names>"
               "<Table ss:ExpandedColumnCount=\"8\" ss:ExpandedRowCount=\"6\" ss:DefaultRowHeight=\"12.75\">"
               "<Column ss:Width=\"24\"/><Column ss:Width=\"48\"/><Column ss:Width=\"110\"/><Column ss:Width=\"150\"/>"
               "<Column ss:Width=\"24\"/><Column ss:Width=\"36\"/><Column ss:Width=\"48\" ss:Span=\"1\"/>"
               "<Row><Cell><Data ss:Type=\"String\">#BLOCK#PAGE_HEADER#</Data></Cell></Row>"
               "<Row ss:Height=\"45\"><Cell ss:MergeAcross=\"1\"><Data ss:Type=\"String\">#QR##qr#</Data></Cell>"
               "<Cell ss:MergeAcross=\"3\" ss:StyleID=\"sTitle\"><Data ss:Type=\"String\">Журнал заявок, лист #page#</Data></Cell>"
               "<Cell ss:MergeAcross=\"1\"><Data ss:Type=\"String\">#Image#stamp.png</Data></Cell></Row>"
               "<Row ss:Height=\"24\">%1</Row>"
               "<Row><Cell><Data ss:Type=\"String\">#BLOCK#DETAIL#</Data></Cell></Row><Row>%2</Row>"
               "</Table><WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup>"
               "<PageMargins x:Bottom=\"0.393701\" x:Left=\"0.787402\" x:Right=\"0.393701\" x:Top=\"0.393701\"/>"
               "</PageSetup></WorksheetOptions></Worksheet></Workbook>\n")
        .arg(header, detail);
}

// The text depends on nothing but the row and the column, so a report of the same size gets the
// same content on each run and the timings stay comparable. Columns 5 to 7 must give plain numbers
// with a decimal point, since makeReport enters them with ReplaceNumber.
QString cellText(int row, int column)
{
    // The texts differ in length, and their column is filled with ReplaceFitHeight, so the detail
    // rows need not share one height and the rows per page can vary.
    static const char *const works[] = {"Замена смесителя", "Ремонт кровли над подъездом с заменой листов",
                                        "Прочистка канализации", "Окраска перил лестничной клетки и ограждений",
                                        "Замена лампы"};
    switch (column) {
    case 0: return QString::number(row + 1);
    // Days stop at 28, so each day and month pair is a real date: row 27 gives 27 % 28 + 1 = 28
    // and 27 % 12 + 1 = 4, which is 28.04.2024.
    case 1: return QStringLiteral("%1.%2.2024").arg(row % 28 + 1, 2, 10, QLatin1Char('0')).arg(row % 12 + 1, 2, 10, QLatin1Char('0'));
    case 2: return QStringLiteral("ул. Ленина, %1, кв. %2").arg(row % 90 + 1).arg(row % 140 + 1);
    case 3: return QString::fromUtf8(works[row % 5]);
    case 4: return QStringLiteral("шт");
    case 5: return QString::number(row % 7 + 1);
    case 6: return QStringLiteral("%1.50").arg(100 + row % 900);
    default: return QStringLiteral("%1.00").arg((row % 7 + 1) * (100 + row % 900));
    }
}

// Puts the copy beside the report and replaces just the last suffix: journal50.xml gives
// journal50.xlsx, and a.b.xml gives a.b.xlsx. makeReport writes to this name and benchmark reads
// from it.
QString xlsxCopy(const QString &file)
{
    return QFileInfo(file).dir().filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".xlsx"));
}

// Fills the template until the report has `pages` pages and saves it with its XLSX
// copy; `rows` receives the number of detail rows.
bool makeReport(const QString &file, int pages, int *rows = nullptr)
{
    // The template is needed only until it is loaded; its folder goes away when the function
    // returns, while the report, its image and its copy are written to the folder of the requested
    // file.
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("template.xml"));
    QFile out(templateFile);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(templateXml().toUtf8());
    // Closing flushes the buffered text to disk, so the load below reads the whole template.
    out.close();

    XmlReport report;
    if (!report.load(templateFile))
        return false;
    QStringList placeholders;
    for (int c = 0; c < Columns; ++c)
        placeholders << QStringLiteral("#c%1#").arg(c);
    int page = 1;
    // Holds the page counter by reference, so the counter must be raised before the call that
    // starts a new page. The replacement touches "#qr#" and leaves the "#QR#" mark before it: page
    // 3 ends up with "#QR#ЖУРНАЛ;3".
    auto pageHeader = [&report, &page] {
        report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#"));
        report.appendBlock();
        report.replaceInBlock(QStringList{QStringLiteral("#qr#"), QStringLiteral("#page#")},
                              QStringList{QStringLiteral("ЖУРНАЛ;%1").arg(page), QString::number(page)},
                              XmlReport::ReplaceText);
    };
    pageHeader();
    // The loop has no condition of its own and ends only when a row overflows while page equals
    // pages. As page starts at 1 and only grows, pages must be at least 1.
    for (int r = 0;; ++r) {
        report.selectBlock(QStringLiteral("#BLOCK#DETAIL#"));
        report.appendBlock();
        // All cells are filled before the overflow check, because fitting the wrapped text can
        // change the row's height and with it whether the row still fits.
        for (int c = 0; c < Columns; ++c)
            report.replaceInBlock(placeholders[c], cellText(r, c),
                                  c == 3 ? XmlReport::ReplaceText | XmlReport::ReplaceFitHeight
                                  : c >= 5 ? XmlReport::ReplaceNumber : XmlReport::ReplaceText);
        if (report.pageOverflow(true)) {
            if (page == pages) {
                // The row that did not fit the last page is taken out again: the report
                // ends with a full page.
                for (QDomElement row = report.currentRow.nextSiblingElement(QStringLiteral("Row")); !row.isNull();) {
                    // The next row is fetched first, since a node taken out of the tree no longer
                    // has siblings to go on from.
                    const QDomElement next = row.nextSiblingElement(QStringLiteral("Row"));
                    report.tableElement.removeChild(row);
                    row = next;
                }
                report.resetCursor();
                // The row with index r was just removed, so rows 0 to r - 1 remain: if row 100
                // overflowed, the count is 100.
                if (rows)
                    *rows = r;
                break;
            }
            // The order matters: the break ends the old page, the counter goes up, and the header
            // then prints the new number. The overflowing row is kept and not filled again, as r
            // moves on; the cursor then goes to the last row so that the next one follows it.
            report.insertPageBreak();
            ++page;
            pageHeader();
            report.goToLastRow();
        }
    }
    QImage stamp(120, 60, QImage::Format_RGB32);
    stamp.fill(Qt::white);
    QPainter painter(&stamp);
    painter.setPen(QPen(Qt::blue, 3));
    painter.drawEllipse(QRect(4, 4, 112, 52));
    // The painter has to let go of the image before the image is saved.
    painter.end();
    if (!stamp.save(QFileInfo(file).dir().filePath(QStringLiteral("stamp.png"))) || !report.save(file))
        return false;
    // The XLSX copy as the print dialog makes it: the saved report read back.
    XmlReport saved;
    return saved.load(file) && saved.save(xlsxCopy(file), true);
}

// Both times start at the largest double, so the first run replaces them through qMin without a
// special case.
struct Timing {
    double wall = std::numeric_limits<double>::max();
    double cpu = std::numeric_limits<double>::max();
};

// Returns user plus system time in milliseconds: 1 s 250000 µs of user and 50000 µs of system time
// give 1300. The system's counter covers children that have ended and been waited for and grows
// over the whole life of this process, so only the difference around a single run means anything,
// and timed runs must not overlap.
double childrenCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Runs a program to its end in the folder; keeps the best wall and CPU time.
bool timedRun(const QString &program, const QStringList &arguments, const QString &folder, Timing &best)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Errors of the child go straight to this program's error stream, while its standard output is
    // held back and shown only if the run fails.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = childrenCpuMs();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // Waits up to ten minutes; the wait also fails when the program could not be started. The exit
    // status is checked before the exit code, which means something only after a normal exit.
    const bool ok = process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    const double wall = timer.nsecsElapsed() / 1e6;
    // Read after the wait, because the child's time is added to the counter only once it has been
    // reaped.
    const double cpu = childrenCpuMs() - cpuBefore;
    best.wall = qMin(best.wall, wall);
    best.cpu = qMin(best.cpu, cpu);
    if (!ok)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardOutput().constData());
    return ok;
}

// Asks the pdfinfo tool, which must be on the path. When it cannot run or prints no page line the
// result is -1, which matches no report size, so benchmark counts it as a page difference.
int pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000))
        return -1;
    for (const QByteArray &line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

int benchmark(int rounds)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("LibreOffice (soffice) is not installed\n");
        return 1;
    }
    QTemporaryDir dir;
    QTemporaryDir profile;
    // With a profile of its own, the conversion is not handed over to a LibreOffice the user
    // already has open, whose work would be missing from the child's CPU time. The option takes a
    // file URL, not a plain path.
    const QString profileUrl = QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString();
    const QString self = QCoreApplication::applicationFilePath();
    // A separate folder keeps LibreOffice's journal50.pdf from landing on a PDF of the same name
    // written beside the report.
    const QString officeOut = dir.filePath(QStringLiteral("office"));
    QDir().mkpath(officeOut);
    auto officeArguments = [&](const QString &file) {
        return QStringList{profileUrl, QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                           officeOut, file};
    };

    std::printf("PDF of a report, each run a fresh process; best of %d rounds (wall clock and CPU of the\n"
                "process and its children); LibreOffice converts the report's XLSX copy\n",
                rounds);
    // The widths follow the lines below: 16 spans a wall and a CPU column (7 + 1 + 8), and 13
    // spans the two ratios (6 + 1 + 6).
    std::printf("%6s %7s | %16s | %16s | %13s | %s\n", "pages", "rows", "PrintReport ms", "LibreOffice ms",
                "speed-up", "pages ours/office");
    std::printf("%6s %7s | %7s %8s | %7s %8s | %6s %6s |\n", "", "", "wall", "CPU", "wall", "CPU", "wall", "CPU");
    bool ok = true;
    bool warmed = false;
    const int sizes[2] = {50, 200};
    Timing ours[2], office[2];
    for (int s = 0; s < 2; ++s) {
        const int pages = sizes[s];
        const QString file = dir.filePath(QStringLiteral("journal%1.xml").arg(pages));
        int rows = 0;
        if (!makeReport(file, pages, &rows)) {
            std::printf("the report of %d pages could not be made\n", pages);
            return 1;
        }
        const QString copy = xlsxCopy(file);
        if (!warmed) {  // the profile is made by the first conversion
            Timing ignored;
            // The call stands before "&& ok" here and in the rounds, so a run still takes place
            // after an earlier one failed, and a failure stays recorded until the end.
            ok = timedRun(soffice, officeArguments(copy), dir.path(), ignored) && ok;
            warmed = true;
        }
        for (int round = 0; round < rounds; ++round) {
            // The sides swap order each round, so that neither one gets the first place every
            // time: with three rounds PrintReport starts the first and third, LibreOffice the
            // second.
            if (round % 2 == 0) {
                ok = timedRun(self, {QStringLiteral("--ours"), file}, dir.path(), ours[s]) && ok;
                ok = timedRun(soffice, officeArguments(copy), dir.path(), office[s]) && ok;
            } else {
                ok = timedRun(soffice, officeArguments(copy), dir.path(), office[s]) && ok;
                ok = timedRun(self, {QStringLiteral("--ours"), file}, dir.path(), ours[s]) && ok;
            }
        }
        // Counts the pages of the files the last round left behind, outside the timed runs.
        // LibreOffice names its output after the input, so journal50.xlsx is looked up as
        // journal50.pdf.
        const int ourPages = pdfPages(PrintReport::pdfFileName(file));
        const int officePages = pdfPages(officeOut + QStringLiteral("/journal%1.pdf").arg(pages));
        // The speed-up is LibreOffice's time divided by PrintReport's, so 3000 ms against 1000 ms
        // prints 3.00x and a value above 1 means PrintReport was faster.
        std::printf("%6d %7d | %7.0f %8.0f | %7.0f %8.0f | %5.2fx %5.2fx | %d/%d\n", pages, rows, ours[s].wall,
                    ours[s].cpu, office[s].wall, office[s].cpu, office[s].wall / ours[s].wall,
                    office[s].cpu / ours[s].cpu, ourPages, officePages);
        // Both sides must have printed the report's pages, or the times compare different work.
        if (ourPages != pages || officePages != pages) {
            std::printf("PAGES DIFFER: the report has %d pages\n", pages);
            ok = false;
        }
    }
    // What each further page costs, from the difference between the two reports.
    const int added = sizes[1] - sizes[0];
    // The subtraction cancels the start-up cost that both sizes share. With 1000 ms for 50 pages
    // and 2500 ms for 200, each of the 150 added pages costs 10 ms.
    auto perPage = [added](const Timing &small, const Timing &large, bool cpu) {
        return ((cpu ? large.cpu : large.wall) - (cpu ? small.cpu : small.wall)) / added;
    };
    const double oursWall = perPage(ours[0], ours[1], false), oursCpu = perPage(ours[0], ours[1], true);
    const double officeWall = perPage(office[0], office[1], false), officeCpu = perPage(office[0], office[1], true);
    std::printf("per added page (ms) | PrintReport %.1f wall %.1f CPU | LibreOffice %.1f wall %.1f CPU | %.2fx %.2fx\n",
                oursWall, oursCpu, officeWall, officeCpu, officeWall / oursWall, officeCpu / oursCpu);
    if (!ok)
        std::printf("A RUN FAILED\n");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform already
    // set by the caller is kept, and the child processes inherit the setting.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--ours")) {
        PrintReport printing;
        printing.printFile(args.value(2), false, 1, QString(), 0, 0, true, true);
        // The exit code is how the timing parent learns of the result: timedRun takes anything but
        // 0 as a failed run.
        return printing.lastRunDrew() ? 0 : 1;
    }
    if (args.value(1) == QLatin1String("--make"))
        return makeReport(args.value(2), args.value(3).toInt()) ? 0 : 1;
    // A missing argument or one that is not a number converts to 0, so these fall back to 3 rounds
    // just as zero and negative values do.
    const int rounds = args.value(1).toInt();
    return benchmark(rounds > 0 ? rounds : 3);
}
