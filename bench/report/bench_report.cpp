// Fills a template with N detail rows of 10 placeholder cells (a page header after
// every page break), saves it as XML and as XLSX, and compares the rows per second
// with libxlsxwriter writing the same cells directly.
//
//   bench_report [rows]      best of three rounds (20000 rows by default)
//   bench_report --memory    peak memory of single runs with 5000 to 40000 rows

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

namespace {
const int Columns = 10;

QString cellText(int row, int column)
{
    switch (column % 3) {
    case 0: return QString::number(row * Columns + column);
    case 1: return QStringLiteral("Работа %1/%2 по заявке").arg(row).arg(column);
    default: return QStringLiteral("%1.%2").arg(row % 1000).arg(column * 7 % 100, 2, 10, QLatin1Char('0'));
    }
}

QString templateXml()
{
    QString detail;
    QString header;
    for (int c = 0; c < Columns; ++c) {
        detail += QStringLiteral("<Cell ss:StyleID=\"sCell\"><Data ss:Type=\"String\">#c%1#</Data></Cell>").arg(c);
        header += QStringLiteral("<Cell ss:StyleID=\"sHead\"><Data ss:Type=\"String\">Графа %1</Data></Cell>").arg(c + 1);
    }
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
               "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
               "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
               "<Styles><Style ss:ID=\"Default\"><Font ss:FontName=\"Arial Cyr\" ss:Size=\"10\"/></Style>"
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

long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression peak(QStringLiteral("^VmHWM:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    return peak.match(QString::fromLatin1(status.readAll())).captured(1).toLong();
}

// The report road: fill with page breaks; returns the page-break count.
int fill(XmlReport &report, int rows)
{
    QStringList placeholders;
    for (int c = 0; c < Columns; ++c)
        placeholders << QStringLiteral("#c%1#").arg(c);
    int breaks = 0;
    report.selectBlock(QStringLiteral("#BLOCK#PAGE_HEADER#"));
    report.appendBlock();
    for (int r = 0; r < rows; ++r) {
        report.selectBlock(QStringLiteral("#BLOCK#DETAIL#"));
        report.appendBlock();
        for (int c = 0; c < Columns; ++c)
            report.replaceInBlock(placeholders[c], cellText(r, c),
                                  c % 3 == 1 ? XmlReport::ReplaceText : XmlReport::ReplaceNumber);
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

// The floor: libxlsxwriter writing the same texts with one format per column kind.
bool writeDirectly(const QString &file, int rows)
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Отчет");
    lxw_format *cellFormat = workbook_add_format(workbook);
    format_set_font_name(cellFormat, "Arial Cyr");
    format_set_font_size(cellFormat, 8);
    format_set_left(cellFormat, LXW_BORDER_THIN);
    format_set_bottom(cellFormat, LXW_BORDER_THIN);
    worksheet_set_column_pixels(sheet, 0, Columns - 1, 80, nullptr);
    for (int r = 0; r < rows; ++r) {
        worksheet_set_row(sheet, lxw_row_t(r), 12.75, nullptr);
        for (int c = 0; c < Columns; ++c)
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cellText(r, c).toUtf8().constData(), cellFormat);
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

double perSecond(int rows, qint64 ms)
{
    return ms > 0 ? rows * 1000.0 / ms : 0;
}

struct Timings {
    qint64 fill = 0;
    qint64 xml = 0;
    qint64 xlsx = 0;
    qint64 floor = 0;
    int breaks = 0;
    bool ok = true;
};

QString writeTemplate(const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("template.xml"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(templateXml().toUtf8());
    return file;
}

// One round: the floor first, then the report filled and saved both ways.
Timings round(int rows)
{
    QTemporaryDir dir;
    Timings t;
    QElapsedTimer timer;
    timer.start();
    t.ok = writeDirectly(dir.filePath(QStringLiteral("floor.xlsx")), rows);
    t.floor = timer.restart();

    XmlReport report;
    report.load(writeTemplate(dir));
    t.breaks = fill(report, rows);
    t.fill = timer.restart();
    t.ok = report.save(dir.filePath(QStringLiteral("report.xml"))) && t.ok;
    t.xml = timer.restart();
    t.ok = report.save(dir.filePath(QStringLiteral("report.xlsx")), true) && t.ok;
    t.xlsx = timer.restart();
    return t;
}

int memoryRun(int rows)
{
    QTemporaryDir dir;
    XmlReport report;
    report.load(writeTemplate(dir));
    fill(report, rows);
    const bool ok = report.save(dir.filePath(QStringLiteral("report.xml")))
                    && report.save(dir.filePath(QStringLiteral("report.xlsx")), true);
    std::printf("%6d rows: peak memory %4ld MiB\n", rows, peakMemoryKb() / 1024);
    return ok ? 0 : 1;
}

int timedRuns(int rows, int rounds)
{
    Timings best;
    best.fill = best.xml = best.xlsx = best.floor = std::numeric_limits<qint64>::max();
    bool ok = true;
    for (int i = 0; i < rounds; ++i) {
        const Timings t = round(rows);
        ok = ok && t.ok;
        best.breaks = t.breaks;
        best.fill = qMin(best.fill, t.fill);
        best.xml = qMin(best.xml, t.xml);
        best.xlsx = qMin(best.xlsx, t.xlsx);
        best.floor = qMin(best.floor, t.floor);
    }
    const qint64 xmlRoad = best.fill + best.xml;
    const qint64 xlsxRoad = best.fill + best.xlsx;
    auto ratio = [&](qint64 ms) { return best.floor > 0 ? double(ms) / best.floor : 0.0; };
    std::printf("%d rows x %d cells, %d page breaks, best of %d rounds\n", rows, Columns, best.breaks, rounds);
    std::printf("  fill                    %6lld ms  %9.0f rows/s\n", best.fill, perSecond(rows, best.fill));
    std::printf("  save XML                %6lld ms  %9.0f rows/s\n", best.xml, perSecond(rows, best.xml));
    std::printf("  save XLSX               %6lld ms  %9.0f rows/s\n", best.xlsx, perSecond(rows, best.xlsx));
    std::printf("  fill + save XML         %6lld ms  %9.0f rows/s  %.2fx the floor\n", xmlRoad,
                perSecond(rows, xmlRoad), ratio(xmlRoad));
    std::printf("  fill + save XLSX        %6lld ms  %9.0f rows/s  %.2fx the floor\n", xlsxRoad,
                perSecond(rows, xlsxRoad), ratio(xlsxRoad));
    std::printf("  floor: libxlsxwriter    %6lld ms  %9.0f rows/s\n", best.floor, perSecond(rows, best.floor));
    if (!ok)
        std::printf("  A SAVE FAILED\n");
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--memory")) {
        for (int rows : {5000, 10000, 20000, 40000}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(app.applicationFilePath(), {QStringLiteral("--memory-run"), QString::number(rows)});
            child.waitForFinished(-1);
        }
        return 0;
    }
    if (args.value(1) == QLatin1String("--memory-run"))
        return memoryRun(args.value(2).toInt());
    const int rows = args.size() > 1 ? args.value(1).toInt() : 20000;
    return timedRuns(rows > 0 ? rows : 20000, 3);
}
