#pragma once
// Draws a saved report (XML Spreadsheet 2003) itself, without a spreadsheet program:
// on the default printer, in the print preview dialog or into a PDF file. Each
// worksheet is cut into pages at the page breaks stored in the file and wherever its
// rows run past the printable height (a row is as high as its wrapped text), and every
// cell is painted with its fill, text (font and alignment of its style) and borders; cells
// starting with "#QR#" show a QR code of the rest of their text, cells starting with
// "#Image#" the image file they name. Geometry is worked out in screen pixels and
// multiplied by one scale factor per output (device pixels per screen pixel).
//
// How each text is set (where a wrapped text breaks its lines, how far a word too wide
// for its cell is shrunk, how high its lines are) is worked out once, on a measuring
// device of a fixed high resolution, whatever the output: the rows' heights and so the
// pages are the same in the preview, in the PDF and on a printer of any resolution.
#include "previewpage.h"
#include "printbook.h"
#include "reportdrawstyles.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

class QPaintDevice;
class QPainter;
class QPointF;
class QTextLayout;
class QPrinter;
class QWidget;

// One page of a sheet, by the positions of the sheet's expanded rows counted from 0: the
// page begins after the first afterRow rows (0: with the table's first row) and ends
// before the row at endRow (the row count for the sheet's last page). A page begun by a
// break of the renderer's own (the rows ran past the printable height) first repeats
// titleRows rows from titleFirst: the header of the table it continues (ContinuedHeaders).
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
    // (defaultprinter.h; the system's first printer when it names none), with copies and
    // the page range fromPage..toPage, 0 and 0 for all pages. sheet names
    // the one worksheet to draw on the printer and PDF roads; empty draws them all.
    // A document that no printer takes, or that a printer stops taking on the way (on
    // the printer road and through the preview's print command), is told to the user,
    // naming its file, as is a PDF that cannot be written. False when the output was not
    // reached whole (the preview counts as reached when it was shown).
    bool printFile(const QString &fileName, bool preview, int copies, const QString &sheet,
                   int fromPage, int toPage, bool pdf, bool noOpen);

    // The PDF written for a report: a final ".xml" (any case) becomes ".pdf", any other
    // name gets ".pdf" appended, so the PDF never replaces the report itself.
    static QString pdfFileName(const QString &reportFileName);

    // Whether the last print run drew at least one page (a painter was opened and closed
    // without the printer failing).
    bool lastRunDrew() const { return drewPages; }
    // The pages the last print run drew, in their order, each with its sheet's name.
    const QList<QPair<QString, ReportPage>> &lastRunPages() const { return drawnPages; }

    // The pages of every worksheet drawn for the preview, each recorded on a page of its
    // own with the page layout the printer gives it (its paper in its sheet's orientation),
    // as the printer road draws them; they become the last run's pages.
    QVector<PreviewPage> previewPages();
    // Writes the named worksheets (all of them for an empty name) as the PDF file of that
    // name at the PDF's resolution: for its owner only, replacing an earlier file only
    // when complete; a file that cannot be written is told to the user. Whether a PDF of
    // at least one page was written.
    bool writePdf(const QString &pdfName, const QString &sheet);

    // Steps of drawing; public so that the drawing can be driven on any printer.
    // Reads the report (false, drawing nothing, for a file XmlReport::load refuses).
    bool load(const QString &fileName);
    // Selects the first sheet of that name (empty: the first sheet), reads its margins
    // and column edges, measures its rows and cuts it into pages; the scale becomes that
    // of the device (the report's printer when none is given).
    void prepareSheet(const QString &name, QPaintDevice *device = nullptr);
    // Pages end after every stored break and, as in a spreadsheet program, before a row
    // that would run past the printable height; such a page repeats the header of the
    // table it continues.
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
    // A cell text as it is set, worked out on the measuring device: laid out in its lines
    // (a wrapped text broken at its white space) in its font (smaller for a word or a
    // number wider than its cell), and the height of the lines in that device's pixels.
    // Kept for the cells that show the same text in the same style and width (column
    // headers, units, repeated names and amounts).
    struct TextFit {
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
    // measuredWidth and measuredHeight: the text box on the measuring device.
    void drawStyledText(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text,
                        const DrawStyle &style, qreal measuredWidth, qreal measuredHeight);
    // The text set for a box of that width on the measuring device.
    TextFit fittedText(const QString &text, const DrawStyle &style, qreal width);
    void drawFittedText(QPainter *painter, const TextFit &fit, const QPointF &at);
    QPaintDevice *measuringDevice();
    void measureRows();
    int cellWidth(const PrintCell &cell, int *left) const;
    void drawCellBorders(QPainter *painter, int x1, int y1, int x2, int y2, const DrawStyle &style);
    void setTextState(QPainter *painter, const DrawStyle &style);
    void setBorderPen(QPainter *painter, int weight, quint32 color);
    void forgetPainterState();
    void readColumnEdges();
    void drawImageInto(QPainter *painter, int x1, int y1, int x2, int y2, const QImage &image);
    void showPreview(const QString &title);
    // The printer set for the preview: the native printer at the preview's resolution.
    void usePreviewOutput();
    // The orientation of the prepared sheet's pages.
    QPageLayout::Orientation sheetOrientation() const;
    // The top-level worksheets drawn for that name (all of them for an empty name).
    QStringList drawnSheetNames(const QString &name) const;
    // Opens the painter on a device for drawing pages.
    bool beginDrawing(QPainter *painter, QPaintDevice *device);
    // Draws the worksheets named sheet (all for an empty name) on the printer as print
    // does, and tells the user, naming the loaded report's file, when nothing or not all
    // of it reached the printer. Whether every page did.
    bool printDocument(QPrinter *printer, const QString &sheet);
    // The same, told over that parent.
    bool printDocumentOver(QPrinter *printer, const QString &sheet, QWidget *parent);
    // Draws the worksheets into the PDF file the printer names (a print dialog's "print to
    // file"): under a temporary name beside it, for its owner only, taking the name only
    // when complete; a file that cannot be made or written whole is told over parent as a
    // document not printed and leaves nothing behind. Whether it was written.
    bool printPdfFile(QPrinter *printer, const QString &sheet, QWidget *parent);
    // The printer road's printer made ready for the default printer; false, with the
    // reason in runProblem, when there is no printer to print on.
    bool useDefaultPrinter();
    // Tells the user over parent what the last print run left unprinted (runProblem);
    // whether it printed all.
    bool tellPrintRun(QWidget *parent);

    bool drewPages = false;
    QString runProblem;         // why the last print run fell short, in words; empty: it did not
    bool runEndFailed = false;  // the run's problem came as its job was closed
    QString documentFile;       // the loaded report, as the messages name it
    QList<QPair<QString, ReportPage>> drawnPages;
    float printerDotsPerCm = 0;     // of the page the margins are measured on
    float printerDotsPerPixel = 0;
    // Left edge of every column in screen pixels; the last entry is the right edge of
    // the last column.
    QVector<int> columnEdges;
    // Per row of the prepared sheet: the height its wrapped texts need (screen pixels, 0
    // when its own height serves).
    QVector<int> textHeights;
    std::unique_ptr<QPrinter> measuring;  // the device every text is measured on
    QHash<TextKey, TextFit> textFits;
    QHash<QString, QImage> loadedImages;
    QHash<QString, QImage> qrImages;
    PenUse penUse = PenUse::Unknown;
    int penWeight = 0;
    quint32 penColor = 0;
    int fontStyle = -1;        // the number of the painter's font among the styles' fonts
    QHash<int, QFont> deviceFonts;  // the painter's copy of each font given to it on this page
};
