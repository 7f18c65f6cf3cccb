/*
 * Shows the pages of a report in one scrolling column, with a toolbar for zoom, page turning,
 * printing and PDF export. It neither paints to the printer nor writes the PDF itself: it emits
 * paintRequested and pdfRequested for that. setPages fills the scene, after which changes of scale
 * end in applyZoom and jumps to a page in setCurrentPage. The scale is set before the jump,
 * because the jump measures the visible part of the scene. The scrolling flag tells the dialog's
 * own movements from the user's, which followScroll turns into the current page number.
 */
#include "reportpreviewdialog.h"

#include "previewpageitem.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The space round and between the pages, in the pages' pixels.
constexpr qreal PageGap = 20;
// The steps multiply: from 100% two steps in give 125% and then 156%, and a step out undoes a step
// in unless a limit cut it.
constexpr qreal ZoomStep = 1.25;
// applyZoom holds the fitted scales to these limits too, so a page may not fit whole in a very
// small window.
constexpr qreal SmallestZoom = 0.05;
constexpr qreal LargestZoom = 10;

// The icon of the desktop's theme, or the one Qt's own print preview shows.
QIcon previewIcon(const char *themeName, const char *qtImage)
{
    return QIcon::fromTheme(QLatin1String(themeName),
                            QIcon(QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-24.png")
                                      .arg(QLatin1String(qtImage))));
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(QPrinter *printer, const QString &pdfName, QWidget *parent)
    // A dialog, so that the window system keeps it above the window it was opened from;
    // with the buttons of a main window's title bar.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      printer(printer),
      pdfName(pdfName)
{
    scene = new QGraphicsScene(this);
    scene->setBackgroundBrush(palette().brush(QPalette::Dark));
    view = new QGraphicsView(scene, this);
    view->setObjectName(QStringLiteral("pages"));
    // The pages take no mouse events, so a drag that starts on a page scrolls the view as one
    // beside it does.
    view->setInteractive(false);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    view->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    // With a bar that comes and goes, a fit to the width could change the viewport's width, and so
    // call for another fit.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The viewport is watched rather than the dialog, because its size is the room that applyFit
    // measures.
    view->viewport()->installEventFilter(this);
    // This fires for the dialog's own scrolling as well; followScroll ignores that by the
    // scrolling flag.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followScroll(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // createActions adds the toolbar to the dialog's layout, so it runs after the layout is made
    // and before the view is added, which puts the bar on top.
    createActions();
    layout->addWidget(view);
}

ReportPreviewDialog::~ReportPreviewDialog()
{
    // The scene's pages go before the view: its scrolling follows them no more.
    view->verticalScrollBar()->disconnect(this);
    items.clear();
}

void ReportPreviewDialog::createActions()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("commands"));
    layout()->addWidget(toolbar);

    auto *fits = new QActionGroup(this);
    // Neither fit is checked after a zoom set by hand, so the group must allow that state. It also
    // lets a click uncheck the checked action, which is why the fit slots check their action
    // again.
    fits->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    fitWidthAction = toolbar->addAction(previewIcon("zoom-fit-width", "fit-width"), QStringLiteral("По ширине"),
                                        this, &ReportPreviewDialog::fitToWidth);
    fitPageAction = toolbar->addAction(previewIcon("zoom-fit-best", "fit-page"), QStringLiteral("Страница целиком"),
                                       this, &ReportPreviewDialog::fitInView);
    for (QAction *action : {fitWidthAction, fitPageAction}) {
        action->setCheckable(true);
        fits->addAction(action);
    }
    // Only the button's look changes here: setChecked does not emit triggered, so fitInView does
    // not run.
    fitPageAction->setChecked(true);

    zoomBox = new QComboBox(this);
    zoomBox->setEditable(true);
    // A typed scale such as 137% is applied without being added to the list.
    zoomBox->setInsertPolicy(QComboBox::NoInsert);
    zoomBox->setToolTip(QStringLiteral("Масштаб"));
    for (const int percent : {10, 25, 50, 75, 100, 125, 150, 200, 400, 800})
        zoomBox->addItem(QStringLiteral("%1%").arg(percent));
    zoomBox->setMinimumContentsLength(5);
    connect(zoomBox, QOverload<int>::of(&QComboBox::activated), this, [this] { zoomChosen(); });
    connect(zoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { zoomChosen(); });
    toolbar->addWidget(zoomBox);
    toolbar->addAction(previewIcon("zoom-out", "zoom-out"), QStringLiteral("Уменьшить"), this,
                       &ReportPreviewDialog::zoomOut);
    toolbar->addAction(previewIcon("zoom-in", "zoom-in"), QStringLiteral("Увеличить"), this,
                       &ReportPreviewDialog::zoomIn);
    toolbar->addSeparator();

    toolbar->addAction(previewIcon("go-first", "go-first"), QStringLiteral("Первая страница"), this,
                       [this] { setCurrentPage(1); });
    // On the first page this asks for page 0, and the next-page action can ask for one past the
    // last; setCurrentPage brings both back into range.
    toolbar->addAction(previewIcon("go-previous", "go-previous"), QStringLiteral("Предыдущая страница"), this,
                       [this] { setCurrentPage(current - 1); });
    pageEdit = new QLineEdit(this);
    pageEdit->setToolTip(QStringLiteral("Номер страницы"));
    pageEdit->setAlignment(Qt::AlignRight);
    pageEdit->setMaximumWidth(pageEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    connect(pageEdit, &QLineEdit::editingFinished, this, [this] { pageTyped(); });
    toolbar->addWidget(pageEdit);
    pageTotal = new QLabel(this);
    pageTotal->setContentsMargins(4, 0, 4, 0);
    toolbar->addWidget(pageTotal);
    toolbar->addAction(previewIcon("go-next", "go-next"), QStringLiteral("Следующая страница"), this,
                       [this] { setCurrentPage(current + 1); });
    toolbar->addAction(previewIcon("go-last", "go-last"), QStringLiteral("Последняя страница"), this,
                       [this] { setCurrentPage(pageCount()); });
    toolbar->addSeparator();

    toolbar->addAction(previewIcon("document-print", "print"), QStringLiteral("Печать"), this,
                       &ReportPreviewDialog::printWithDialog);
    toolbar->addAction(QIcon::fromTheme(QStringLiteral("document-save-as"),
                                        style()->standardIcon(QStyle::SP_DialogSaveButton)),
                       QStringLiteral("Экспорт в PDF"), this, &ReportPreviewDialog::exportPdf);
}

void ReportPreviewDialog::setPages(const QVector<PreviewPage> &pages)
{
    // The scene owns the page items and deletes them here, so the list of pointers to them has to
    // be emptied as well.
    scene->clear();
    items.clear();
    // One resolution serves the whole scene, so the pages are expected to share that of the first
    // one.
    resolution = pages.isEmpty() ? PreviewPage().resolution : pages.first().resolution;
    for (const PreviewPage &page : pages) {
        auto *item = new PreviewPageItem(page);
        scene->addItem(item);
        items << item;
    }
    layOutPages();
    // Without pages the range is 1 to 1, not an inverted 1 to 0.
    pageEdit->setValidator(new QIntValidator(1, qMax(1, pageCount()), pageEdit));
    pageTotal->setText(QStringLiteral("/ %1").arg(pageCount()));
    // Pages count from 1, and 0 stands for no page; the index into items is current - 1.
    current = pageCount() > 0 ? 1 : 0;
    applyFit();
    setCurrentPage(current);
}

void ReportPreviewDialog::layOutPages()
{
    // One below the other, each centred on the middle line.
    qreal top = 0;
    // The paper's own left and top are subtracted because its rectangle need not start at the
    // item's origin. Two sheets 1000 high get their tops at 0 and 1020.
    for (PreviewPageItem *item : qAsConst(items)) {
        const QRectF paper = item->paperRect();
        item->setPos(-paper.width() / 2 - paper.left(), top - paper.top());
        top += paper.height() + PageGap;
    }
    scene->setSceneRect(scene->itemsBoundingRect().adjusted(-PageGap, -PageGap, PageGap, PageGap));
}

void ReportPreviewDialog::print()
{
    emit paintRequested(printer);
}

void ReportPreviewDialog::printWithDialog()
{
    // The dialog stores the user's choices in the same printer object that print() then hands on.
    QPrintDialog dialog(printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Set before the signal and tested after it: if the flag is cleared while print() runs, the
    // preview stays open; otherwise it closes as accepted.
    printed = true;
    print();
    if (printed)
        accept();
}

void ReportPreviewDialog::exportPdf()
{
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт в PDF"), pdfName,
                                                QStringLiteral("Файлы PDF (*.pdf)"));
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    emit pdfRequested(name);
}

void ReportPreviewDialog::setCurrentPage(int page)
{
    if (items.isEmpty())
        return;
    // Callers may pass a number out of range; with 5 pages, 0 becomes 1 and 9 becomes 5.
    current = qBound(1, page, pageCount());
    // The page's top at the top of the view, or the whole page in the middle when it fits.
    const QRectF shown = items.at(current - 1)->sceneBoundingRect();
    const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
    // For example, a page 1000 high with its top at 1020, in a view showing 600, gives the middle
    // 1020 - 10 + 300 = 1310. The view then starts at 1010, half a gap above the page.
    const qreal middle = shown.height() + PageGap <= visible.height() ? shown.center().y()
                                                                      : shown.top() - PageGap / 2 + visible.height() / 2;
    // Without the flag followScroll would replace the chosen page by the one under the middle.
    // When several pages are visible at once, that is often another one, and page turning could
    // get stuck.
    scrolling = true;
    view->centerOn(view->mapToScene(view->viewport()->rect().center()).x(), middle);
    scrolling = false;
    showCurrentPage();
}

void ReportPreviewDialog::followScroll()
{
    if (scrolling || items.isEmpty())
        return;
    // The page under the middle of the view, or the nearest one.
    const QPointF middle = view->mapToScene(view->viewport()->rect().center());
    int nearest = 1;
    // A negative distance means that no page has been measured yet. The comparison below is
    // strict, so of two equally near pages the upper one wins.
    qreal distance = -1;
    for (int i = 0; i < items.size(); ++i) {
        const QRectF page = items.at(i)->sceneBoundingRect();
        const qreal away = middle.y() < page.top() ? page.top() - middle.y()
                           : middle.y() > page.bottom() ? middle.y() - page.bottom()
                                                        : 0;
        if (distance < 0 || away < distance) {
            distance = away;
            nearest = i + 1;
        }
    }
    current = nearest;
    showCurrentPage();
}

void ReportPreviewDialog::showCurrentPage()
{
    pageEdit->setText(current > 0 ? QString::number(current) : QString());
}

// A number goes through setCurrentPage, which limits it and writes the page really shown back into
// the field; other text is replaced by the current number.
void ReportPreviewDialog::pageTyped()
{
    bool ok = false;
    const int page = pageEdit->text().toInt(&ok);
    if (ok)
        setCurrentPage(page);
    else
        showCurrentPage();
}

void ReportPreviewDialog::fitToWidth()
{
    fit = Fit::Width;
    fitWidthAction->setChecked(true);
    applyFit();
    setCurrentPage(current);
}

void ReportPreviewDialog::fitInView()
{
    fit = Fit::Page;
    fitPageAction->setChecked(true);
    applyFit();
    setCurrentPage(current);
}

void ReportPreviewDialog::applyFit()
{
    if (fit == Fit::None || items.isEmpty())
        return;
    // The widest page fits the width; for the whole page, every page fits whole.
    const QSizeF room = view->viewport()->size();
    // The smallest scale over the pages wins, so the largest sheet decides. The gap is counted on
    // both sides: a sheet 800 wide in a viewport of 840 gets the scale 1.
    qreal scale = -1;
    for (PreviewPageItem *item : qAsConst(items)) {
        const QSizeF paper = item->paperRect().size() + QSizeF(2 * PageGap, 2 * PageGap);
        qreal fits = room.width() / paper.width();
        if (fit == Fit::Page)
            fits = qMin(fits, room.height() / paper.height());
        scale = scale < 0 ? fits : qMin(scale, fits);
    }
    // Turns the view's scale into a zoom, the reverse of the sum in applyZoom: at a resolution of
    // 192 and a screen of 96 dpi, the scale 0.5 is zoom 1.
    applyZoom(scale * resolution / view->logicalDpiX());
}

void ReportPreviewDialog::setZoomFactor(qreal factor)
{
    // Dropping the fit keeps the next resize from overriding the scale chosen by hand.
    fit = Fit::None;
    fitWidthAction->setChecked(false);
    fitPageAction->setChecked(false);
    applyZoom(factor);
    setCurrentPage(current);
}

void ReportPreviewDialog::applyZoom(qreal factor)
{
    zoom = qBound(SmallestZoom, factor, LargestZoom);
    // A page of the preview's resolution shows in its real size on the screen at zoom 1.
    const qreal scale = zoom * view->logicalDpiX() / resolution;
    // A new transform moves the scroll bars; the flag keeps current unchanged, so that the caller
    // can return to the same page afterwards.
    scrolling = true;
    view->setTransform(QTransform::fromScale(scale, scale));
    scrolling = false;
    showZoom();
}

void ReportPreviewDialog::showZoom()
{
    // Only the shown figure is rounded; zoom keeps its exact value for the next step.
    zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
}

void ReportPreviewDialog::zoomChosen()
{
    // The per cent sign and a decimal comma are accepted: "62,5%" gives the factor 0.625. Text
    // that is no number, zero or a negative figure brings back the present zoom.
    QString text = zoomBox->currentText();
    text.remove(QLatin1Char('%'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    if (ok && percent > 0)
        setZoomFactor(percent / 100);
    else
        showZoom();
}

void ReportPreviewDialog::zoomIn()
{
    setZoomFactor(zoom * ZoomStep);
}

void ReportPreviewDialog::zoomOut()
{
    setZoomFactor(zoom / ZoomStep);
}

bool ReportPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A scale set by hand survives a resize. The event is passed on below in either case, so the
    // view still handles it.
    if (watched == view->viewport() && event->type() == QEvent::Resize && fit != Fit::None) {
        applyFit();
        setCurrentPage(current);
    }
    return QDialog::eventFilter(watched, event);
}
