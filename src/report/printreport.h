#pragma once
// Draws a saved report (XML Spreadsheet 2003) itself, without a spreadsheet program:
// on the default printer, in the print preview dialog or into a PDF file. Each
// worksheet is cut into pages at the page breaks stored in the file and wherever its
// rows run past the printable height (a row is as high as its wrapped text), and every
// cell is painted with its fill, text (font and alignment of its style) and borders; cells
// starting with "#QR#" show a QR code of the rest of their text, cells starting with
// "#Image#" the image file they name. Geometry is worked out in screen pixels and
// multiplied by one scale factor per output (device pixels per screen pixel).
#include "printbook.h"
#include "reportdrawstyles.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class QPaintDevice;
class QPainter;
class QTextLayout;
class QPrinter;
class QWidget;

// One page of a sheet, by the positions of the sheet's expanded rows counted from 0: the
// page begins after the first afterRow rows (0: with the table's first row) and ends
// before the row at endRow (the row count for the sheet's last page). A page begun by a
// break of the renderer's own (the rows ran past the printable height) first repeats
// the sheet's page header rows, titleRows of them from titleFirst.
struct ReportPage {
    int number = 1;
    int afterRow = 0;
    int endRow = 0;
    int titleFirst = 0;
    int titleRows = 0;
};

class PrintReport : public QObject
{
    Q_OBJECT
public:
    explicit PrintReport(QObject *parent = nullptr);
    ~PrintReport() override;

    // Loads the report and sends it to its output: the PDF file when pdf is set (opened
    // with the desktop's viewer unless noOpen), else the preview dialog when preview is
    // set (every worksheet, modal, returns when it is closed), else the default printer
    // (copies and the page range fromPage..toPage, 0 and 0 for all pages). sheet names
    // the one worksheet to draw on the printer and PDF roads; empty draws them all.
    void printFile(const QString &fileName, bool preview, int copies, const QString &sheet,
                   int fromPage, int toPage, bool pdf, bool noOpen);

    // The PDF written for a report: a final ".xml" (any case) becomes ".pdf", any other
    // name gets ".pdf" appended, so the PDF never replaces the report itself.
    static QString pdfFileName(const QString &reportFileName);

    // Whether the last print run drew at least one page (a painter was opened and closed
    // without the printer failing).
    bool lastRunDrew() const { return drewPages; }

    // Steps of drawing; public so that the drawing can be driven on any printer.
    // Reads the report (false, drawing nothing, for a file XmlReport::load refuses).
    bool load(const QString &fileName);
    // Selects the first sheet of that name (empty: the first sheet), reads its margins
    // and column edges, measures its rows on the device (the report's printer when
    // none is given) and cuts it into pages.
    void prepareSheet(const QString &name, QPaintDevice *device = nullptr);
    // Pages end after every stored break and, as in a spreadsheet program, before a row
    // that would run past the printable height; such a page repeats the page header
    // that the report puts after its own breaks.
    void paginate();
    // The height a row is drawn with, screen pixels: its own (or the table's default),
    // or more when a wrapped text of one of its cells needs more lines.
    int drawnRowHeight(int row) const;
    // The printable height of the sheet's page in screen pixels, measured as the
    // report was measured when it was filled.
    int printableHeight() const;
    void drawPage(QPainter *painter, int pageNumber);
    void fillCell(QPainter *painter, int x1, int y1, int x2, int y2, quint32 color);
    void drawCellText(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text,
                      const CellFont &font, const CellAlignment &alignment);
    void drawBorder(QPainter *painter, int x1, int y1, int x2, int y2, int weight, quint32 color);
    void drawQrCode(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text);
    void drawImage(QPainter *painter, int x1, int y1, int x2, int y2, const QString &path);
    void setPaperSize();
    void readMargins();

    QPrinter *printer = nullptr;
    QWidget *parentWidget = nullptr;
    QList<ReportPage> pages;
    PrintBook report;  // the loaded file
    const PrintSheet *sheet = nullptr;  // the sheet prepared for drawing
    int leftMargin = 0;
    int topMargin = 0;
    double scale = 1.0;

public slots:
    // Draws the worksheets named sheet (all of them for an empty name) onto the printer,
    // honouring its copy count, collation and page range.
    void print(QPrinter *printer, QString sheet);
    void print(QPrinter *printer);

private:
    // A laid-out cell text, kept for the cells that show the same text in the same
    // style and width (column headers, units, repeated names and amounts).
    struct LaidOutText {
        std::shared_ptr<QTextLayout> layout;
        qreal height = 0;
    };
    // Where a cell is drawn, in device pixels.
    struct CellBox {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct TextKey {
        QString text;
        int style = 0;
        qreal width = 0;
        bool operator==(const TextKey &other) const
        {
            return style == other.style && width == other.width && text == other.text;
        }
    };
    friend uint qHash(const TextKey &key, uint seed);
    // What was last given to the painter, so that a cell sets only what changes.
    enum class PenUse { Unknown, Text, Border };

    void drawCell(QPainter *painter, const PrintCell &cell, int row, int left, int top, int rowHeight,
                        int defaultRowHeight);
    int drawRow(QPainter *painter, int row, int y);
    void drawStyledText(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text,
                        const DrawStyle &style);
    LaidOutText laidOutText(QPaintDevice *device, const QString &text, const DrawStyle &style, qreal width);
    void measureRows(QPaintDevice *device);
    int pageHeaderRows(int firstBreakRow, int *titleFirst) const;
    bool sameRow(int a, int b) const;
    int cellWidth(const PrintCell &cell, int *left) const;
    void drawCellBorders(QPainter *painter, int x1, int y1, int x2, int y2, const DrawStyle &style);
    void setTextState(QPainter *painter, const DrawStyle &style);
    void setBorderPen(QPainter *painter, int weight, quint32 color);
    void forgetPainterState();
    void readColumnEdges();
    void drawImageInto(QPainter *painter, int x1, int y1, int x2, int y2, const QImage &image);
    void showPreview(const QString &title);

    bool drewPages = false;
    float printerDotsPerCm = 0;     // of the page the margins are measured on
    float printerDotsPerPixel = 0;
    // Left edge of every column in screen pixels; the last entry is the right edge of
    // the last column.
    QVector<int> columnEdges;
    // Per row of the prepared sheet: the height its wrapped texts need (screen pixels, 0
    // when its own height serves).
    QVector<int> textHeights;
    QHash<TextKey, LaidOutText> textLayouts;
    QPaintDevice *layoutDevice = nullptr;  // the device the kept layouts were made for
    int layoutDpiX = 0;
    int layoutDpiY = 0;
    QHash<QString, QImage> loadedImages;
    QHash<QString, QImage> qrImages;
    PenUse penUse = PenUse::Unknown;
    int penWeight = 0;
    quint32 penColor = 0;
    int fontStyle = -1;        // the number of the painter's font among the styles' fonts
    QHash<int, QFont> deviceFonts;  // the painter's copy of each font given to it on this page
};
