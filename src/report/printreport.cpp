#include "printreport.h"

#include "continuedheaders.h"
#include "defaultprinter.h"
#include "filefaults.h"
#include "printerpage.h"
#include "printerproblem.h"
#include "privatefiles.h"
#include "qrcodeimage.h"
#include "reportpreviewdialog.h"
#include "reportmessages.h"
#include "reportfilename.h"
#include "sheetgeometry.h"
#include "writtenpdf.h"
#include "xmlreport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QUrl>

#include <cerrno>
#include <cmath>

using namespace ReportFormat;

namespace {

constexpr double ScreenDpi = 96.0;

constexpr int PreviewResolution = 96;
constexpr int PrinterResolution = 600;
constexpr int PdfResolution = 1200;
// Texts are measured at the resolution of the PDF, whatever the output.
constexpr int MeasuringResolution = PdfResolution;
constexpr double MeasuringScale = MeasuringResolution / ScreenDpi;

constexpr int PaperDlEnvelope = 27;

QColor opaque(quint32 color)
{
    return QColor(qRed(color), qGreen(color), qBlue(color));
}

// The most set texts kept for one loaded report.
constexpr int MaxKeptLayouts = 4096;

// Lays the text out for a box of that width without clipping or breaking its lines
// (a wrapped text comes already broken, see wrappedAtSpaces): lines end at line feeds
// only. `height` receives the height of the lines.
std::shared_ptr<QTextLayout> layOutText(QString text, const QFont &font, QPaintDevice *device, qreal width,
                                        int horizontal, qreal *height)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);

    Qt::Alignment align = Qt::AlignLeft;
    if (horizontal == AlignCenter)
        align = Qt::AlignHCenter;
    else if (horizontal == AlignRight)
        align = Qt::AlignRight;

    QTextOption option(align);
    option.setWrapMode(QTextOption::NoWrap);
    auto layout = std::make_shared<QTextLayout>(text, font, device);
    layout->setTextOption(option);
    // A kept layout is drawn again: it keeps its shaped glyphs instead of shaping its
    // text anew at every draw.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    *height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, *height));
        *height += line.height();
    }
    layout->endLayout();
    return layout;
}

// The width of a cell's text box on a device of that scale (device pixels per screen
// pixel), for a cell at that left edge and of that width in screen pixels: the cell,
// both edges truncated to whole device pixels, narrowed by one screen pixel at each side.
qreal textBoxWidth(int left, int width, double scale)
{
    const int x1 = int(left * scale);
    const int x2 = int(width * scale + x1);
    return (x2 - x1 + 1) - 2 * scale;
}

// The height of a cell's text box on a device of that scale, for a cell at that top and
// of that height in screen pixels.
qreal textBoxHeight(int top, int height, double scale)
{
    const int y1 = int(top * scale);
    const int y2 = int(height * scale + y1);
    return y2 - y1 + 1;
}

// The smallest font size a text is shrunk to, as a share of its own.
constexpr qreal SmallestShrink = 0.5;

// Texts that a spreadsheet program never breaks: numbers, amounts, dates and times.
bool isNumberLike(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[-+]?[0-9][0-9 .,:/%()\\-]*$"));
    return pattern.match(text.trimmed()).hasMatch();
}

// The words of a text (runs without white space), for the widest one.
qreal widestWord(const QString &text, const QFontMetricsF &metrics)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    qreal widest = 0;
    for (const QString &word : text.split(space, Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The text broken into lines of that width at its white space only, as a spreadsheet
// program breaks a cell's text: a word (a date, a number with its unit, "п/п") is never
// cut, and one wider than the line stands on a line of its own.
QString wrappedAtSpaces(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    static const QRegularExpression paragraphBreak(QStringLiteral("\r\n|\n|\r"));
    static const QRegularExpression token(QStringLiteral("\\S+\\s*|\\s+"));
    QStringList lines;
    for (const QString &paragraph : text.split(paragraphBreak)) {
        QString line;
        for (auto it = token.globalMatch(paragraph); it.hasNext();) {
            const QString chunk = it.next().captured(0);
            const QString candidate = line + chunk;
            if (line.trimmed().isEmpty() || metrics.horizontalAdvance(candidate.trimmed()) <= width) {
                line = candidate;
            } else {
                lines << line;
                line = chunk;
            }
        }
        lines << line;
    }
    for (QString &line : lines) {
        int end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    return lines.join(QChar::LineSeparator);
}

// Where the lines of that height begin in a box, by the vertical alignment.
qreal verticalOffset(const QRectF &box, qreal height, int vertical)
{
    if (vertical == AlignCenter)
        return (box.height() - height) / 2;
    if (vertical == AlignBottom)
        return box.height() - height;
    return 0;
}

} // namespace

uint qHash(const PrintReport::TextKey &key, uint seed)
{
    return qHash(key.text, seed) ^ uint(key.style) ^ qHash(key.width, seed);
}

PrintReport::PrintReport(QObject *parent) : QObject(parent)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // No default printer: an A4 page at a fixed resolution. Pages are then measured
        // on the whole sheet, so the margins count from the paper's edge.
        printer = new QPrinter(QPrinter::ScreenResolution);
        printer->setFullPage(true);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setResolution(PreviewResolution);
    } else {
        printer = new QPrinter(info, QPrinter::ScreenResolution);
    }
    parentWidget = qobject_cast<QWidget *>(parent);
}

PrintReport::~PrintReport()
{
    delete printer;
}

QString PrintReport::pdfFileName(const QString &reportFileName)
{
    return reportCopyName(reportFileName, QStringLiteral(".pdf"));
}

// The PDF writer ends its file with "%%EOF"; a file whose writing failed on the way
// (a full disk) lacks it.
static bool completePdf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    file.seek(qMax<qint64>(0, file.size() - 64));
    return file.readAll().trimmed().endsWith("%%EOF");
}

bool PrintReport::printFile(const QString &fileName, bool preview, int copies, const QString &sheet,
                            int fromPage, int toPage, bool pdf, bool noOpen)
{
    if (!load(fileName)) {
        showReportNotLoaded(parentWidget, fileName, report.fileFault());
        return false;
    }
    setPaperSize();

    // Copies and the page range belong to the printer road only.
    printer->setCopyCount(1);
    printer->setFromTo(0, 0);

    if (preview && !pdf) {
        usePreviewOutput();
        showPreview(fileName);
        return true;
    }

    if (pdf) {
        const QString pdfName = pdfFileName(fileName);
        // Only a PDF that was written is shown.
        const bool written = writePdf(pdfName, sheet);
        if (written && !noOpen && QFileInfo(pdfName).isFile())
            showWrittenPdf(parentWidget, QFileInfo(pdfName).absoluteFilePath());
        return written;
    }

    // A reversed range holds no page: nothing is sent to the printer (the printer
    // itself would turn it into a one-page range).
    if ((fromPage != 0 || toPage != 0) && qMax(fromPage, 1) > qMax(toPage, 1))
        return false;
    drewPages = false;
    drawnPages.clear();
    if (!useDefaultPrinter())
        return tellPrintRun(parentWidget);
    printer->setResolution(PrinterResolution);
    scale = printer->resolution() / ScreenDpi;
    printer->setCopyCount(qMax(1, copies));
    printer->setFromTo(fromPage, toPage);
    return printDocument(printer, sheet);
}

bool PrintReport::useDefaultPrinter()
{
    // Without a default printer the print system takes the first one it has, and
    // without any printer a native printer writes nowhere: that is told, not tried.
    QString name = defaultPrinterName();
    if (name.isEmpty())
        name = QPrinterInfo::availablePrinterNames().value(0);
    if (name.isEmpty()) {
        runProblem = PrinterProblem::noneInstalled();
        return false;
    }
    if (QPrinterInfo::printerInfo(name).isNull()) {
        runProblem = PrinterProblem::notFound(name);
        return false;
    }
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setOutputFileName(QString());
    printer->setPrinterName(name);
    return true;
}

bool PrintReport::printDocument(QPrinter *target, const QString &sheet)
{
    return printDocumentOver(target, sheet, parentWidget);
}

bool PrintReport::printDocumentOver(QPrinter *target, const QString &sheet, QWidget *parent)
{
    print(target, sheet);
    return tellPrintRun(parent) && drewPages;
}

bool PrintReport::printPdfFile(QPrinter *target, const QString &sheet, QWidget *parent)
{
    const QString pdfName = target->outputFileName();
    {
        // The temporary file is gone before anything is told.
        PrivateFiles::Replacement output(pdfName);
        if (output.isReady()) {
            target->setOutputFileName(output.temporaryName());
            print(target, sheet);
            target->setOutputFileName(pdfName);
            // The messages name the file the user chose.
            runProblem.replace(QDir::toNativeSeparators(output.temporaryName()), QDir::toNativeSeparators(pdfName));
            // A file written only in part (a full disk) is no PDF: it is not kept.
            if (runProblem.isEmpty() && drewPages && !(completePdf(output.temporaryName()) && output.commit()))
                runProblem = PrinterProblem::jobLost(target);
        } else {
            drawnPages.clear();
            runProblem = PrinterProblem::refused(target);
        }
    }
    if (!runProblem.isEmpty()) {
        // Nothing of it is left: the document counts as not printed.
        drewPages = false;
        runEndFailed = true;
    }
    return tellPrintRun(parent) && drewPages;
}

bool PrintReport::tellPrintRun(QWidget *parent)
{
    if (runProblem.isEmpty())
        return true;
    // Pages the printer took before it stopped may come out; a job whose end failed
    // is lost whole.
    const bool partly = !drawnPages.isEmpty() && !runEndFailed;
    QString reason = runProblem;
    if (partly)
        reason += QStringLiteral(" Напечатано страниц: %1.").arg(drawnPages.size());
    showDocumentOutcome(parent, documentFile,
                        partly ? DocumentOutcome::PartlyPrinted : DocumentOutcome::NotPrinted, reason);
    return false;
}

bool PrintReport::writePdf(const QString &pdfName, const QString &sheet)
{
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(PdfResolution);
    scale = printer->resolution() / ScreenDpi;
    runProblem.clear();
    bool written = false;
    QString fault;
    {
        // Written beside its name, for its owner only; it replaces an earlier PDF of the
        // name only when complete. The temporary file is gone before anything is told.
        errno = 0;
        PrivateFiles::Replacement output(pdfName);
        const int made = errno;
        printer->setOutputFileName(output.temporaryName());
        if (output.isReady())
            print(printer, sheet);
        // No page drawn, no file: the temporary one goes and an earlier PDF stays.
        QString renaming;
        written = output.isReady() && runProblem.isEmpty()
                  && (!drewPages || (completePdf(output.temporaryName()) && output.commit(&renaming)));
        // The PDF writer keeps no reason of its own: a file that could not be made beside
        // the name, or not given the name, is told by the system's error, a file that broke
        // off as a failed write.
        if (!output.isReady())
            fault = made ? FileFaults::reason(pdfName, qt_error_string(made), FileFaults::Access::Write)
                         : FileFaults::writeFailedText();
        else if (!written)
            fault = renaming.isEmpty() ? FileFaults::writeFailedText()
                                       : FileFaults::reason(pdfName, renaming, FileFaults::Access::Write);
    }
    if (!written) {
        drewPages = false;
        showReportNotSaved(parentWidget, pdfName, fault);
        return false;
    }
    return drewPages;
}

void PrintReport::usePreviewOutput()
{
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setOutputFileName(QString());
    printer->setResolution(PreviewResolution);
    scale = printer->resolution() / ScreenDpi;
}

void PrintReport::showPreview(const QString &title)
{
    ReportPreviewDialog dialog(printer, pdfFileName(title), parentWidget);
    dialog.setWindowTitle(title);
    // Its print command: what does not reach the printer is told over the preview,
    // which then stays open. A PDF file chosen in the print dialog is written as the PDF
    // road writes one: whole or not at all.
    connect(&dialog, &ReportPreviewDialog::paintRequested, this, [this, &dialog](QPrinter *target) {
        const bool printed = target && target->outputFormat() == QPrinter::PdfFormat
                                     && !target->outputFileName().isEmpty()
                                 ? printPdfFile(target, QString(), &dialog)
                                 : printDocumentOver(target, QString(), &dialog);
        if (!printed)
            dialog.markNotPrinted();
    });
    // The export writes the PDF of the pages shown, as the PDF road writes it; the
    // printer is then the preview's again.
    connect(&dialog, &ReportPreviewDialog::pdfRequested, this, [this](const QString &name) {
        writePdf(name, QString());
        usePreviewOutput();
    });
    dialog.setPages(previewPages());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

QVector<PreviewPage> PrintReport::previewPages()
{
    drewPages = false;
    drawnPages.clear();
    loadedImages.clear();
    qrImages.clear();
    QVector<PreviewPage> shown;
    for (const QString &name : drawnSheetNames(QString())) {
        prepareSheet(name, printer);
        // The page the printer begins for the sheet: the job's paper in the sheet's
        // orientation (see print).
        QPageLayout layout = printer->pageLayout();
        layout.setOrientation(sheetOrientation());
        for (int p = 1; p <= qMax(1, pages.size()); ++p) {
            PreviewPage page;
            page.layout = layout;
            page.resolution = printer->resolution();
            QPainter painter;
            if (!beginDrawing(&painter, &page.picture))
                return shown;
            drawPage(&painter, p);
            painter.end();
            shown << page;
            drawnPages << qMakePair(name, pages.value(p - 1));
        }
    }
    drewPages = !shown.isEmpty();
    return shown;
}

QPageLayout::Orientation PrintReport::sheetOrientation() const
{
    return sheet && sheet->landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QStringList PrintReport::drawnSheetNames(const QString &name) const
{
    QStringList names;
    for (const PrintSheet &s : report.sheets()) {
        if (s.topLevel && (name.isEmpty() || s.name == name))
            names << s.name;
    }
    return names;
}

bool PrintReport::beginDrawing(QPainter *painter, QPaintDevice *device)
{
    if (!painter->begin(device))
        return false;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    forgetPainterState();
    return true;
}

void PrintReport::print(QPrinter *printer)
{
    print(printer, QString());
}

void PrintReport::print(QPrinter *printer, QString sheet)
{
    drewPages = false;
    drawnPages.clear();
    runProblem.clear();
    runEndFailed = false;
    if (!printer)
        return;
    scale = printer->resolution() / ScreenDpi;
    // Image files are read anew.
    loadedImages.clear();
    qrImages.clear();

    // Copies the application draws itself (a printer that makes copies on its own
    // gets each page once).
    const int copies = printer->supportsMultipleCopies() ? 1 : qMax(1, printer->copyCount());
    const bool collate = printer->collateCopies();
    const int passes = collate ? 1 : copies;
    const int pageCopies = collate ? copies : 1;

    const QStringList names = drawnSheetNames(sheet);

    // All drawn sheets go into one print job (one PDF), each sheet starting on a page of
    // its own with its own orientation. The painter opens with the first page drawn, so
    // an empty range starts no job.
    QPainter painter;
    bool pageHasContent = false;
    bool failed = false;
    for (int s = 0; s < names.size() && !failed; ++s) {
        prepareSheet(names.at(s), printer);
        // Takes effect for the sheet's first page (the next page begun).
        printer->setPageOrientation(sheetOrientation());

        const int count = qMax(1, pages.size());
        int first = 1;
        int last = count;
        const int from = printer->fromPage();
        const int to = printer->toPage();
        if (from != 0 || to != 0) {
            first = qMin(qMax(from, 1), count);
            last = qMin(qMax(to, 1), count);
        }
        for (int pass = 0; pass < passes && !failed; ++pass) {
            for (int p = first; p <= last && !failed; ++p) {
                for (int c = 0; c < pageCopies; ++c) {
                    if (printer->printerState() == QPrinter::Aborted
                        || printer->printerState() == QPrinter::Error) {
                        runProblem = PrinterProblem::stopped(printer, drawnPages.size() + 1);
                        failed = true;
                        break;
                    }
                    if (!painter.isActive()) {
                        if (!beginDrawing(&painter, printer)) {
                            runProblem = PrinterProblem::refused(printer);
                            return;
                        }
                    } else if (pageHasContent && !printer->newPage()) {
                        runProblem = PrinterProblem::stopped(printer, drawnPages.size() + 1);
                        failed = true;
                        break;
                    }
                    drawPage(&painter, p);
                    drawnPages << qMakePair(names.at(s), pages.value(p - 1));
                    pageHasContent = true;
                }
            }
        }
    }
    if (painter.isActive()) {
        const bool ended = painter.end();
        drewPages = ended && !failed && printer->printerState() != QPrinter::Error;
        if (!drewPages && !failed) {
            runProblem = PrinterProblem::jobLost(printer);
            runEndFailed = true;
        }
    }
}

bool PrintReport::load(const QString &fileName)
{
    documentFile = fileName;
    sheet = nullptr;
    pages.clear();
    // Kept texts name their styles by number, which another report numbers otherwise.
    textFits.clear();
    if (!report.load(fileName))
        return false;
    // Margins are measured on the default printer's page, as the report was cut into
    // pages when it was made.
    const PrinterPage page = PrinterPage::defaultPrinter();
    printerDotsPerCm = page.dotsPerCm();
    printerDotsPerPixel = page.dotsPerPixel();
    return true;
}

void PrintReport::prepareSheet(const QString &name, QPaintDevice *device)
{
    sheet = report.sheet(name);
    readMargins();
    readColumnEdges();
    QPaintDevice *output = device ? device : static_cast<QPaintDevice *>(printer);
    if (output && output->logicalDpiX() > 0)
        scale = output->logicalDpiX() / ScreenDpi;
    measureRows();
    paginate();
}

void PrintReport::readMargins()
{
    const float none[4] = {0, 0, 0, 0};
    const float *margins = sheet ? sheet->margins : none;
    leftMargin = SheetGeometry::marginPixels(margins[0], printerDotsPerCm, printerDotsPerPixel);
    topMargin = SheetGeometry::marginPixels(margins[2], printerDotsPerCm, printerDotsPerPixel);
}

int PrintReport::printableHeight() const
{
    if (!sheet)
        return 0;
    const PrinterPage page = PrinterPage::defaultPrinter();
    const double height = sheet->landscape ? page.width : page.height;
    const double margins = double(sheet->margins[2]) + double(sheet->margins[3]);
    const double perPixel = double(page.dotsPerPixel());
    return perPixel > 0 ? int((height - double(page.dotsPerCm()) * margins) / perPixel) : 0;
}

int PrintReport::cellWidth(const PrintCell &cell, int *left) const
{
    // Left edge and width as XmlReport::columnLeft and spanWidth give them.
    const int column = cell.column;
    const int edges = columnEdges.size() - 1;
    int cellLeft = 0;
    int width = 0;
    if (column >= 1 && edges >= 0) {
        cellLeft = columnEdges.at(qMin(column - 1, edges));
        if (column <= XmlReport::MaxColumns && cell.lastColumn >= column)
            width = columnEdges.at(qMin(cell.lastColumn, edges)) - columnEdges.at(qMin(column - 1, edges));
    }
    if (left)
        *left = cellLeft;
    return width;
}

QPaintDevice *PrintReport::measuringDevice()
{
    if (!measuring) {
        measuring.reset(new QPrinter(QPrinter::HighResolution));
        measuring->setOutputFormat(QPrinter::PdfFormat);
        measuring->setResolution(MeasuringResolution);
    }
    return measuring.get();
}

void PrintReport::measureRows()
{
    // A row is as high as the wrapped text of its cells, set as it will be drawn (the
    // settings are kept for the drawing). Texts on one line, turned texts and cells
    // merged down keep the height the report gave them.
    const int rows = sheet ? sheet->rows.size() : 0;
    textHeights.fill(0, rows);
    if (rows == 0)
        return;
    const QString qrMarker = QStringLiteral("#QR#");
    const QString imageMarker = QStringLiteral("#Image#");
    for (int r = 0; r < rows; ++r) {
        const PrintRow &row = sheet->rows.at(r);
        for (int c = row.firstCell; c < row.firstCell + row.cellCount; ++c) {
            const PrintCell &cell = sheet->cells.at(c);
            const DrawStyle &style = report.styles().at(cell.style);
            if (!style.alignment.wrapText || style.alignment.rotate != 0 || cell.mergeDown != 0
                || cell.text.isEmpty() || cell.text.startsWith(qrMarker) || cell.text.startsWith(imageMarker))
                continue;
            int left = 0;
            const int width = cellWidth(cell, &left);
            const TextFit fit = fittedText(cell.text, style, textBoxWidth(left + leftMargin, width, MeasuringScale));
            if (fit.layout->lineCount() < 2)
                continue;
            // A pixel above and below, as a spreadsheet program leaves round its lines.
            const int needed = int(std::ceil(fit.height / MeasuringScale)) + 2;
            textHeights[r] = qMax(textHeights.at(r), needed);
        }
    }
}

int PrintReport::drawnRowHeight(int row) const
{
    if (!sheet || row < 0 || row >= sheet->rows.size())
        return 0;
    const int own = sheet->rows.at(row).height;
    return qMax(own != 0 ? own : sheet->defaultRowHeight, textHeights.value(row));
}

void PrintReport::paginate()
{
    // A page ends after each stored break's row, while the breaks go down the table (a
    // break that does not, 0 or a lower number, ends the series), and before a row that
    // would run past the printable height.
    pages.clear();
    ReportPage pending;
    const int rows = sheet ? sheet->rows.size() : 0;
    const int limit = printableHeight();
    const ContinuedHeaders headers(sheet, report.styles());
    int used = 0;
    int nextBreak = 0;
    for (int row = 0; row < rows; ++row) {
        const int height = drawnRowHeight(row);
        if (limit > 0 && row > pending.afterRow && used + height > limit) {
            pending.endRow = row;
            pages << pending;
            ReportPage next;
            next.number = pending.number + 1;
            next.afterRow = row;
            used = 0;
            // A header that would fill more than half the page is not repeated.
            const RepeatedRows header = headers.forPageAt(row);
            int headerHeight = 0;
            for (int t = header.first; t < header.first + header.count; ++t)
                headerHeight += drawnRowHeight(t);
            if (header.count > 0 && headerHeight * 2 <= limit) {
                next.titleFirst = header.first;
                next.titleRows = header.count;
                used = headerHeight;
            }
            pending = next;
        }
        used += height;
        if (nextBreak < sheet->rowBreaks.size() && row + 1 == sheet->rowBreaks.at(nextBreak)) {
            ++nextBreak;
            pending.endRow = row + 1;
            pages << pending;
            ReportPage next;
            next.number = pending.number + 1;
            next.afterRow = row + 1;
            pending = next;
            used = 0;
        }
    }
    pending.endRow = rows;
    pages << pending;
}

void PrintReport::readColumnEdges()
{
    const int count = sheet ? qMin(int(XmlReport::MaxColumns), sheet->columnWidths.size()) : 0;
    columnEdges.resize(count + 1);
    columnEdges[0] = 0;
    for (int c = 0; c < count; ++c)
        columnEdges[c + 1] = columnEdges[c] + sheet->columnWidths.at(c);
}

int PrintReport::drawRow(QPainter *painter, int r, int y)
{
    const PrintRow &row = sheet->rows.at(r);
    for (int c = row.firstCell; c < row.firstCell + row.cellCount; ++c)
        drawCell(painter, sheet->cells.at(c), r, leftMargin, y, row.height, sheet->defaultRowHeight);
    return drawnRowHeight(r);
}

void PrintReport::drawPage(QPainter *painter, int pageNumber)
{
    if (!sheet || pageNumber < 1 || pageNumber > pages.size())
        return;
    int y = topMargin;
    // The painter may have been used by others since the last page.
    forgetPainterState();
    const ReportPage &page = pages.at(pageNumber - 1);
    for (int t = 0; t < page.titleRows; ++t)
        y += drawRow(painter, page.titleFirst + t, y);
    for (int r = page.afterRow; r < page.endRow; ++r)
        y += drawRow(painter, r, y);
}

void PrintReport::drawCell(QPainter *painter, const PrintCell &cell, int row, int left, int top,
                                 int rowHeight, int defaultRowHeight)
{
    const DrawStyle &style = report.styles().at(cell.style);
    int cellLeft = 0;
    const int cellWidth = this->cellWidth(cell, &cellLeft);
    // A row without a height of its own, and every row a cell merges down over, counts
    // with the table's default (XmlReport::cellHeight); a row grown for its wrapped
    // texts with that height.
    const int fallback = SheetGeometry::usableDefaultRowHeight(defaultRowHeight, PrintBook::RowPointsPerPixel);
    int height = qMax(rowHeight != 0 ? rowHeight : fallback, textHeights.value(row));
    const int lastRow = qMin(row + cell.mergeDown, sheet->rows.size() - 1);
    for (int r = row + 1; r <= lastRow; ++r) {
        const int h = sheet->rows.at(r).height;
        height += qMax(h != 0 ? h : fallback, textHeights.value(r));
    }

    const int x1 = int((cellLeft + left) * scale);
    const int y1 = int(top * scale);
    const int x2 = int(cellWidth * scale + x1);
    const int y2 = int(height * scale + y1);
    // The text box as the text was measured.
    const qreal measuredWidth = textBoxWidth(cellLeft + left, cellWidth, MeasuringScale);
    const qreal measuredHeight = textBoxHeight(top, height, MeasuringScale);

    if (style.hasFill)
        fillCell(painter, x1, y1, x2, y2, style.fill);

    const QString &text = cell.text;
    if (!text.isEmpty()) {
        const QString qrMarker = QStringLiteral("#QR#");
        const QString imageMarker = QStringLiteral("#Image#");
        if (text.startsWith(qrMarker))
            drawQrCode(painter, x1, y1, x2, y2, text.mid(qrMarker.size()));
        else if (text.startsWith(imageMarker))
            drawImage(painter, x1, y1, x2, y2, QString(text).remove(imageMarker));
        else
            drawStyledText(painter, x1, y1, x2, y2, text, style, measuredWidth, measuredHeight);
    }
    drawCellBorders(painter, x1, y1, x2, y2, style);
}

void PrintReport::fillCell(QPainter *painter, int x1, int y1, int x2, int y2, quint32 color)
{
    // fillRect gives the painter its pen and brush back.
    painter->fillRect(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), opaque(color));
}

void PrintReport::drawCellText(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text,
                               const CellFont &font, const CellAlignment &alignment)
{
    DrawStyle style;
    style.index = -1;  // not one of the table's styles: its layout is not kept
    style.font = font;
    style.screenFont = XmlReport::screenFont(font);
    style.alignment = alignment;
    const double toMeasuring = scale > 0 ? MeasuringScale / scale : 1;
    drawStyledText(painter, x1, y1, x2, y2, text, style, ((x2 - x1 + 1) - 2 * scale) * toMeasuring,
                   (y2 - y1 + 1) * toMeasuring);
}

void PrintReport::forgetPainterState()
{
    penUse = PenUse::Unknown;
    fontStyle = -1;
    deviceFonts.clear();
}

void PrintReport::setTextState(QPainter *painter, const DrawStyle &style)
{
    // A font is given to the painter once per page in its screen form; after that the
    // painter's own copy, already made for the device, is handed back (a new screen font
    // would make the painter look its glyphs up again).
    if (style.index < 0) {
        painter->setFont(style.screenFont);
        fontStyle = -1;
    } else if (fontStyle != style.fontIndex) {
        const auto known = deviceFonts.constFind(style.fontIndex);
        if (known == deviceFonts.constEnd()) {
            painter->setFont(style.screenFont);
            deviceFonts.insert(style.fontIndex, painter->font());
        } else {
            painter->setFont(known.value());
        }
        fontStyle = style.fontIndex;
    }
    // Text takes only the colour of the pen: a border pen of that colour serves as well
    // (the lines under and through text are drawn with a pen of their own).
    if (penUse == PenUse::Unknown || penColor != style.font.color) {
        painter->setPen(opaque(style.font.color));
        penUse = PenUse::Text;
        penColor = style.font.color;
    }
    if (painter->brush().style() != Qt::NoBrush)
        painter->setBrush(Qt::NoBrush);
}

void PrintReport::setBorderPen(QPainter *painter, int weight, quint32 color)
{
    if (penUse == PenUse::Border && penWeight == weight && penColor == color)
        return;
    // The weight counts screen pixels, so a border is equally thick on every output;
    // weight 0 is the thinnest line the device draws.
    painter->setPen(QPen(opaque(color), weight * scale, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    penUse = PenUse::Border;
    penWeight = weight;
    penColor = color;
}

PrintReport::TextFit PrintReport::fittedText(const QString &text, const DrawStyle &style, qreal width)
{
    const TextKey key{text, style.index, width};
    if (style.index >= 0) {
        const auto found = textFits.constFind(key);
        if (found != textFits.constEnd())
            return found.value();
    }
    // A word wider than its cell is printed in a smaller font rather than broken (a
    // date, a number, a heading's word), and so is a number, date or time on one line
    // that would run into the next cell.
    QPaintDevice *device = measuringDevice();
    TextFit fit;
    QFont font = style.screenFont;
    const int horizontal = style.alignment.horizontal;
    if (style.alignment.wrapText) {
        QFontMetricsF metrics(font, device);
        QString lines = text;
        const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))
                             && metrics.horizontalAdvance(text) <= width;
        if (!oneLine) {
            const qreal widest = widestWord(text, metrics);
            if (width > 0 && widest > width) {
                font.setPointSizeF(font.pointSizeF() * qMax(SmallestShrink, width / widest * 0.98));
                metrics = QFontMetricsF(font, device);
            }
            lines = wrappedAtSpaces(text, metrics, width);
        }
        fit.layout = layOutText(lines, font, device, width, horizontal, &fit.height);
    } else {
        fit.layout = layOutText(text, font, device, width, horizontal, &fit.height);
        const qreal natural = fit.layout->lineCount() == 1 ? fit.layout->lineAt(0).naturalTextWidth() : 0;
        if (width > 0 && natural > width && isNumberLike(text)) {
            font.setPointSizeF(font.pointSizeF() * qMax(SmallestShrink, width / natural * 0.98));
            fit.layout = layOutText(text, font, device, width, horizontal, &fit.height);
        }
    }
    // Texts that repeat (headers, units, names) tend to appear early; once the store is
    // full, later texts are set for their cell alone.
    if (style.index >= 0 && textFits.size() < MaxKeptLayouts)
        textFits.insert(key, fit);
    return fit;
}

void PrintReport::drawFittedText(QPainter *painter, const TextFit &fit, const QPointF &at)
{
    // An output of another resolution than the measuring device's draws the text as it
    // was set there, scaled to its own pixels.
    const qreal ratio = scale / MeasuringScale;
    if (ratio == 1.0) {
        fit.layout->draw(painter, at);
        return;
    }
    painter->save();
    painter->translate(at);
    painter->scale(ratio, ratio);
    fit.layout->draw(painter, QPointF());
    painter->restore();
}

void PrintReport::drawStyledText(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text,
                                 const DrawStyle &style, qreal measuredWidth, qreal measuredHeight)
{
    if (text.isEmpty())
        return;
    setTextState(painter, style);
    const QRectF box(x1 + scale, y1, (x2 - x1 + 1) - 2 * scale, y2 - y1 + 1);
    const int r = style.alignment.rotate;
    const qreal ratio = scale / MeasuringScale;
    if (r == 0) {
        const TextFit fit = fittedText(text, style, measuredWidth);
        drawFittedText(painter, fit,
                       QPointF(box.left(), box.top() + verticalOffset(box, fit.height * ratio, style.alignment.vertical)));
        return;
    }
    const QRectF turned(0, 0, box.height(), box.width());
    const TextFit fit = fittedText(text, style, measuredHeight);
    painter->save();
    painter->translate(r > 0 ? box.bottomLeft() : box.topRight());
    painter->rotate(-r);
    drawFittedText(painter, fit, QPointF(0, verticalOffset(turned, fit.height * ratio, style.alignment.vertical)));
    painter->restore();
}

void PrintReport::drawCellBorders(QPainter *painter, int x1, int y1, int x2, int y2, const DrawStyle &style)
{
    // Left, top, right and bottom, as single lines; sides of one pen go in one call.
    const QLine sides[4] = {QLine(x1, y2, x1, y1), QLine(x1, y1, x2, y1), QLine(x2, y1, x2, y2),
                            QLine(x2, y2, x1, y2)};
    QLine run[4];
    int count = 0;
    const CellBorder *runBorder = nullptr;
    for (int i = 0; i < 4; ++i) {
        const CellBorder &border = style.borders[i];
        if (border.lineStyle == 0)
            continue;
        if (runBorder && (runBorder->weight != border.weight || runBorder->color != border.color)) {
            setBorderPen(painter, runBorder->weight, runBorder->color);
            painter->drawLines(run, count);
            count = 0;
        }
        runBorder = &border;
        run[count++] = sides[i];
    }
    if (count > 0) {
        setBorderPen(painter, runBorder->weight, runBorder->color);
        painter->drawLines(run, count);
    }
}

void PrintReport::drawBorder(QPainter *painter, int x1, int y1, int x2, int y2, int weight, quint32 color)
{
    painter->save();
    // The weight counts screen pixels, so a border is equally thick on every output;
    // weight 0 is the thinnest line the device draws.
    QPen pen(opaque(color), weight * scale, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->drawLine(x1, y1, x2, y2);
    painter->restore();
}

void PrintReport::drawQrCode(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text)
{
    // A code repeated on every page (the page header's) is encoded once per run, and
    // the PDF then holds its image once.
    auto known = qrImages.constFind(text);
    if (known == qrImages.constEnd())
        known = qrImages.insert(text, qrCodeImage(text));
    if (!known->isNull())
        drawImageInto(painter, x1, y1, x2, y2, *known);
}

void PrintReport::drawImage(QPainter *painter, int x1, int y1, int x2, int y2, const QString &path)
{
    // A picture shown on every page (a logo, a stamp) is read from its file once per run.
    auto known = loadedImages.constFind(path);
    if (known == loadedImages.constEnd())
        known = loadedImages.insert(path, QImage(path));
    if (!known->isNull())
        drawImageInto(painter, x1, y1, x2, y2, *known);
}

void PrintReport::drawImageInto(QPainter *painter, int x1, int y1, int x2, int y2, const QImage &image)
{
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), image);
    painter->restore();
}

void PrintReport::setPaperSize()
{
    // The paper of the first sheet serves the whole job.
    const PrintSheet *first = report.sheet(QString());
    const int paper = first ? first->paperSizeIndex : 9;
    printer->setPageSize(QPageSize(paper == PaperDlEnvelope ? QPageSize::DLE : QPageSize::A4));
}
