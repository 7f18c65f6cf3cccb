#pragma once
// The print preview of a report: its pages one below the other, each in its own paper
// size and orientation (a sheet printed in portrait beside one in landscape), with the
// commands of a print preview: fit to the width or the whole page, zoom, the first,
// previous, next and last page or one by its number, printing (the print dialog, then
// the printer) and the export to a PDF file. Its pages are given to it already drawn;
// printing and the PDF are asked of its owner through its signals.
#include "previewpage.h"

#include <QDialog>
#include <QVector>

class PreviewPageItem;
class QAction;
class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPrinter;

class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // printer: the one its print command prints on; pdfName: the file its export offers.
    ReportPreviewDialog(QPrinter *printer, const QString &pdfName, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    void setPages(const QVector<PreviewPage> &pages);
    int pageCount() const { return items.size(); }
    // The page in the middle of the view, from 1 (0 without pages).
    int currentPage() const { return current; }
    // Screen pixels per pixel of the pages' resolution: 1 shows a page in its real size.
    qreal zoomFactor() const { return zoom; }
    // Said by the owner while it answers paintRequested when the pages did not all reach
    // the printer (it has told the user why): the preview then stays open after its
    // print command, for another printer or the PDF.
    void markNotPrinted() { printed = false; }

public slots:
    // Prints every page on the printer as it is set, without asking.
    void print();
    void setCurrentPage(int page);
    void setZoomFactor(qreal factor);
    void fitToWidth();
    void fitInView();
    void zoomIn();
    void zoomOut();

signals:
    // The pages are to be drawn on that printer.
    void paintRequested(QPrinter *printer);
    // The pages are to be written as a PDF file of that name.
    void pdfRequested(const QString &fileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Fit { None, Width, Page };

    void createActions();
    void layOutPages();
    void applyFit();
    void applyZoom(qreal factor);
    void showZoom();
    void showCurrentPage();
    void followScroll();
    void zoomChosen();
    void pageTyped();
    void printWithDialog();
    void exportPdf();

    QPrinter *printer = nullptr;
    QString pdfName;
    QGraphicsScene *scene = nullptr;
    QGraphicsView *view = nullptr;
    QList<PreviewPageItem *> items;
    QAction *fitWidthAction = nullptr;
    QAction *fitPageAction = nullptr;
    QComboBox *zoomBox = nullptr;
    QLineEdit *pageEdit = nullptr;
    QLabel *pageTotal = nullptr;
    Fit fit = Fit::Page;
    qreal zoom = 1;
    int resolution = 96;  // of the pages' pixels
    int current = 0;
    bool scrolling = false;  // the view is moved to a page: its scroll names no page
    bool printed = true;     // the last print command got every page to the printer
};
