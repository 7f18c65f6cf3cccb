#include "printreport.h"

#include "qrcodeimage.h"
#include "reportfilename.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QUrl>

using namespace ReportFormat;

namespace {

constexpr double ScreenDpi = 96.0;

constexpr int PreviewResolution = 96;
constexpr int PrinterResolution = 600;
constexpr int PdfResolution = 1200;

constexpr int PaperDlEnvelope = 27;

QColor opaque(quint32 color)
{
    return QColor(qRed(color), qGreen(color), qBlue(color));
}

// The number of a page-break element: its first "Row" child as an integer; false when
// the element or its number is missing.
bool breakNumber(const QDomElement &rowBreak, int *number)
{
    const QString text = rowBreak.firstChildElement(QStringLiteral("Row")).text();
    if (rowBreak.isNull() || text.isEmpty())
        return false;
    *number = text.toInt();
    return true;
}

// Lays the text out in the box without clipping: lines break at line feeds and, when
// wrapping, at word boundaries or inside a word that does not fit the width.
void drawTextInBox(QPainter *painter, const QRectF &box, QString text, int horizontal,
                   int vertical, bool wrap)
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
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    QTextLayout layout(text, painter->font(), painter->device());
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    qreal dy = 0;
    if (vertical == AlignCenter)
        dy = (box.height() - height) / 2;
    else if (vertical == AlignBottom)
        dy = box.height() - height;
    layout.draw(painter, QPointF(box.left(), box.top() + dy));
}

} // namespace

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

void PrintReport::printFile(const QString &fileName, bool preview, int copies, const QString &sheet,
                            int fromPage, int toPage, bool pdf, bool noOpen)
{
    if (!report.load(fileName))
        return;
    setPaperSize();

    // Copies and the page range belong to the printer road only.
    printer->setCopyCount(1);
    printer->setFromTo(0, 0);

    if (preview && !pdf) {
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setResolution(PreviewResolution);
        scale = printer->resolution() / ScreenDpi;
        showPreview(fileName);
        return;
    }

    if (pdf) {
        const QString pdfName = pdfFileName(fileName);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(PdfResolution);
        printer->setOutputFileName(pdfName);
        scale = printer->resolution() / ScreenDpi;
        print(printer, sheet);
        // Only a PDF that was written is shown.
        if (!noOpen && drewPages && QFileInfo(pdfName).isFile())
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(pdfName).absoluteFilePath()));
        return;
    }

    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setOutputFileName(QString());
    printer->setResolution(PrinterResolution);
    scale = printer->resolution() / ScreenDpi;
    printer->setCopyCount(qMax(1, copies));
    // A reversed range holds no page: nothing is sent to the printer (the printer
    // itself would turn it into a one-page range).
    if ((fromPage != 0 || toPage != 0) && qMax(fromPage, 1) > qMax(toPage, 1))
        return;
    printer->setFromTo(fromPage, toPage);
    print(printer, sheet);
}

void PrintReport::showPreview(const QString &title)
{
    QPrintPreviewDialog *dialog = new QPrintPreviewDialog(
        printer, parentWidget,
        Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(title);
    connect(dialog, &QPrintPreviewDialog::paintRequested, this,
            QOverload<QPrinter *>::of(&PrintReport::print));
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    dialog->exec();
    delete dialog;
}

void PrintReport::print(QPrinter *printer)
{
    print(printer, QString());
}

void PrintReport::print(QPrinter *printer, QString sheet)
{
    drewPages = false;
    if (!printer)
        return;
    scale = printer->resolution() / ScreenDpi;

    // Copies the application draws itself (a printer that makes copies on its own
    // gets each page once).
    const int copies = printer->supportsMultipleCopies() ? 1 : qMax(1, printer->copyCount());
    const bool collate = printer->collateCopies();
    const int passes = collate ? 1 : copies;
    const int pageCopies = collate ? copies : 1;

    QStringList names;
    const QDomElement workbook = report.document.documentElement();
    for (QDomElement ws = workbook.firstChildElement(QStringLiteral("Worksheet")); !ws.isNull();
         ws = ws.nextSiblingElement(QStringLiteral("Worksheet"))) {
        const QString name = ws.attribute(QStringLiteral("ss:Name"));
        if (sheet.isEmpty() || name == sheet)
            names << name;
    }
    if (workbook.tagName() != QLatin1String("Workbook"))
        names.clear();

    // All drawn sheets go into one print job (one PDF), each sheet starting on a page of
    // its own with its own orientation. The painter opens with the first page drawn, so
    // an empty range starts no job.
    QPainter painter;
    bool pageHasContent = false;
    bool failed = false;
    for (int s = 0; s < names.size() && !failed; ++s) {
        prepareSheet(names.at(s));
        // Takes effect for the sheet's first page (the next page begun).
        printer->setPageOrientation(report.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);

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
                        failed = true;
                        break;
                    }
                    if (!painter.isActive()) {
                        if (!painter.begin(printer))
                            return;
                        painter.setRenderHint(QPainter::Antialiasing, false);
                        painter.setRenderHint(QPainter::TextAntialiasing, false);
                        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                    } else if (pageHasContent && !printer->newPage()) {
                        failed = true;
                        break;
                    }
                    drawPage(&painter, p);
                    pageHasContent = true;
                }
            }
        }
    }
    if (painter.isActive()) {
        const bool ended = painter.end();
        drewPages = ended && !failed && printer->printerState() != QPrinter::Error;
    }
}

void PrintReport::prepareSheet(const QString &name)
{
    report.setCurrentSheet(name);
    readMargins();
    paginate();
}

void PrintReport::readMargins()
{
    int right = 0;
    int bottom = 0;
    report.pageMarginsPixels(&leftMargin, &right, &topMargin, &bottom);
}

void PrintReport::paginate()
{
    pages.clear();
    QDomElement rowBreak = report.firstRowBreak();
    int breakRow = 0;
    breakNumber(rowBreak, &breakRow);

    report.resetCursor();
    ReportPage pending;
    int count = 1;
    while (report.nextRow()) {
        if (!rowBreak.isNull() && count == breakRow) {
            rowBreak = rowBreak.nextSiblingElement(QStringLiteral("RowBreak"));
            breakNumber(rowBreak, &breakRow);
            report.markPageStart();
            pending.endRow = report.currentRow.nextSiblingElement(QStringLiteral("Row"));
            pages << pending;
            ReportPage next;
            next.number = pending.number + 1;
            next.afterRow = report.currentRow;
            pending = next;
        }
        ++count;
    }
    pages << pending;
}

void PrintReport::drawPage(QPainter *painter, int pageNumber)
{
    const int defaultHeight = report.tableDefaultRowHeight(true);
    int y = topMargin;
    if (pageNumber < 1 || pageNumber > pages.size())
        return;
    const ReportPage &page = pages.at(pageNumber - 1);
    report.setCurrentRow(page.afterRow);
    while (report.nextRow() && report.currentRow != page.endRow) {
        const QDomElement row = report.currentRow;
        for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
             cell = cell.nextSiblingElement(QStringLiteral("Cell")))
            drawCell(painter, cell, leftMargin, y, defaultHeight);
        const int h = report.currentRowHeight(true);
        y += h != 0 ? h : defaultHeight;
    }
}

void PrintReport::drawCell(QPainter *painter, const QDomElement &cell, int left, int top,
                           int defaultRowHeight)
{
    if (cell.isNull())
        return;
    const QDomElement style = report.cellStyle(cell);

    const int x1 = int((report.cellLeft(cell) + left) * scale);
    const int y1 = int(top * scale);
    const int x2 = int(report.cellWidth(cell) * scale + x1);
    const int y2 = int(report.cellHeight(cell, true, defaultRowHeight) * scale + y1);

    quint32 fill = 0;
    if (report.readInterior(style, &fill))
        fillCell(painter, x1, y1, x2, y2, fill);

    const QString text = XmlReport::cellData(cell);
    if (!text.isEmpty()) {
        const QString qrMarker = QStringLiteral("#QR#");
        const QString imageMarker = QStringLiteral("#Image#");
        if (text.startsWith(qrMarker)) {
            drawQrCode(painter, x1, y1, x2, y2, text.mid(qrMarker.size()));
        } else if (text.startsWith(imageMarker)) {
            drawImage(painter, x1, y1, x2, y2, QString(text).remove(imageMarker));
        } else {
            CellAlignment alignment;
            CellFont font;
            report.readAlignment(style, &alignment);
            report.readFont(style, &font);
            drawCellText(painter, x1, y1, x2, y2, text, font, alignment);
        }
    }

    for (int side : {int(BorderLeft), int(BorderTop), int(BorderRight), int(BorderBottom)}) {
        CellBorder border;
        border.position = side;
        report.readBorder(style, side, &border);
        if (border.lineStyle == 0)
            continue;
        switch (side) {
        case BorderLeft: drawBorder(painter, x1, y2, x1, y1, border.weight, border.color); break;
        case BorderTop: drawBorder(painter, x1, y1, x2, y1, border.weight, border.color); break;
        case BorderRight: drawBorder(painter, x2, y1, x2, y2, border.weight, border.color); break;
        case BorderBottom: drawBorder(painter, x2, y2, x1, y2, border.weight, border.color); break;
        }
    }
}

void PrintReport::fillCell(QPainter *painter, int x1, int y1, int x2, int y2, quint32 color)
{
    painter->save();
    painter->fillRect(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), opaque(color));
    painter->restore();
}

void PrintReport::drawCellText(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text,
                               const CellFont &font, const CellAlignment &alignment)
{
    if (text.isEmpty())
        return;
    painter->save();
    painter->setFont(XmlReport::screenFont(font));
    painter->setPen(opaque(font.color));
    painter->setBrush(Qt::NoBrush);

    const QRectF box(x1 + scale, y1, (x2 - x1 + 1) - 2 * scale, y2 - y1 + 1);
    const int r = alignment.rotate;
    if (r == 0) {
        drawTextInBox(painter, box, text, alignment.horizontal, alignment.vertical, alignment.wrapText);
    } else {
        painter->translate(r > 0 ? box.bottomLeft() : box.topRight());
        painter->rotate(-r);
        drawTextInBox(painter, QRectF(0, 0, box.height(), box.width()), text, alignment.horizontal,
                      alignment.vertical, alignment.wrapText);
    }
    painter->restore();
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
    const QImage image = qrCodeImage(text);
    if (!image.isNull())
        drawImageInto(painter, x1, y1, x2, y2, image);
}

void PrintReport::drawImage(QPainter *painter, int x1, int y1, int x2, int y2, const QString &path)
{
    const QImage image(path);
    if (!image.isNull())
        drawImageInto(painter, x1, y1, x2, y2, image);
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
    printer->setPageSize(QPageSize(report.paperSizeIndex() == PaperDlEnvelope ? QPageSize::DLE
                                                                               : QPageSize::A4));
}
