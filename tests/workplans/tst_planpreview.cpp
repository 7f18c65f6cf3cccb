// The print preview of the demo work plan on the program's start-up road (its style,
// translation and style sheet, the login from Velmora.ini, the maximised main window):
// the plan's sheet prints on portrait pages and its job sheets on landscape ones, and
// the preview shows each page in the size and orientation of the PDF's page of the same
// number, with all of its content: what the preview paints of a page (the paper on the
// grey background and the ink on it) is judged against the PDF's page rasterised by
// poppler. Under X (tests/support/with-x-server) on the desktops of the users' screens;
// offscreen on the offscreen screen.
#include "environmentskips.h"
#include "../app/shelltesting.h"
#include "dialoganswerer.h"
#include "printdialogdriver.h"
#include "printformtesting.h"

#include "database.h"
#include "mainwindow.h"
#include "panelcalcultariffs.h"
#include "panelworkplan.h"
#include "panelwp.h"
#include "printoptions.h"
#include "programlocale.h"
#include "qpopcombobox.h"
#include "sqlquerywithlog.h"
#include "startup.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A page as a user sees it: the paper's width and height in pixels, and where the ink
// lies on it, as shares of the paper's width and height.
struct SeenPage {
    QSizeF paper;
    QRectF ink;
};

QString describe(const SeenPage &page)
{
    return QStringLiteral("%1x%2, ink %3..%4 x %5..%6")
        .arg(page.paper.width(), 0, 'f', 1)
        .arg(page.paper.height(), 0, 'f', 1)
        .arg(page.ink.left(), 0, 'f', 3)
        .arg(page.ink.right(), 0, 'f', 3)
        .arg(page.ink.top(), 0, 'f', 3)
        .arg(page.ink.bottom(), 0, 'f', 3);
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// Where the ink lies inside `paper` of the image, as shares of the paper.
QRectF inkShares(const QImage &image, const QRect &paper)
{
    int left = paper.right(), right = paper.left(), top = paper.bottom(), bottom = paper.top();
    // The paper's own edge line is no ink of the page.
    const QRect inside = paper.adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!isInk(line[x]))
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (left > right)
        return QRectF();
    const qreal w = paper.width(), h = paper.height();
    return QRectF(QPointF((left - paper.left()) / w, (top - paper.top()) / h),
                  QPointF((right + 1 - paper.left()) / w, (bottom + 1 - paper.top()) / h));
}

// The page under the middle of a view's picture: the white paper found from the
// middle outwards along the middle row and column, past the ink on it, up to the
// background round the page (the colour left of the page).
SeenPage seenPage(const QImage &shot)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const QPoint middle(image.width() / 2, image.height() / 2);
    const QRgb background = image.pixel(0, middle.y());
    // The last white pixel from the middle in that direction before the background.
    const auto edge = [&](int dx, int dy) {
        QPoint last = middle;
        int backgroundRun = 0;
        for (QPoint at = middle; image.rect().contains(at) && backgroundRun < 3; at += QPoint(dx, dy)) {
            const QRgb pixel = image.pixel(at);
            backgroundRun = pixel == background ? backgroundRun + 1 : 0;
            if ((pixel & 0xffffff) == 0xffffff)
                last = at;
        }
        return last;
    };
    const QRect paper(QPoint(edge(-1, 0).x(), edge(0, -1).y()), QPoint(edge(1, 0).x(), edge(0, 1).y()));
    return SeenPage{paper.size(), inkShares(image, paper)};
}

QString toolOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages of a PDF as poppler reads them: each page's size in points.
QList<QSizeF> pdfPageSizes(const QString &pdf)
{
    const QString info = toolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                 QStringLiteral("-l"), QStringLiteral("9999"), pdf});
    static const QRegularExpression size(QStringLiteral("^Page +\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                         QRegularExpression::MultilineOption);
    QList<QSizeF> sizes;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

// The PDF's page rasterised by poppler at about the height of the preview's page,
// without smoothing, as the preview paints it.
SeenPage pdfPage(const QString &pdf, int page, const QSizeF &points, qreal shownHeight, const QString &folder)
{
    const int dpi = qMax(10, qRound(72.0 * shownHeight / points.height()));
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    toolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                                             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-singlefile"),
                                             QStringLiteral("-png"), pdf, prefix});
    const QImage image = QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    return SeenPage{image.size(), inkShares(image, image.rect())};
}

// What differs between a page of the preview and the PDF's page of the same number: the
// paper's shape (and so its orientation) and where its ink lies, to a pixel or two of
// the preview.
QString pageFault(const SeenPage &shown, const SeenPage &printed)
{
    const qreal shownRatio = shown.paper.width() / shown.paper.height();
    const qreal printedRatio = printed.paper.width() / printed.paper.height();
    const bool sameShape = qAbs(shownRatio - printedRatio) < 0.02
                           && (shown.paper.width() > shown.paper.height())
                                  == (printed.paper.width() > printed.paper.height());
    const qreal slack = 0.015;
    const bool sameInk = !shown.ink.isNull() && qAbs(shown.ink.left() - printed.ink.left()) < slack
                         && qAbs(shown.ink.right() - printed.ink.right()) < slack
                         && qAbs(shown.ink.top() - printed.ink.top()) < slack
                         && qAbs(shown.ink.bottom() - printed.ink.bottom()) < slack;
    if (sameShape && sameInk)
        return QString();
    return QStringLiteral("shown %1, printed %2").arg(describe(shown), describe(printed));
}

} // namespace

class TestPlanPreview : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &) {}

private:
    PrintFormFolder program;
    QTemporaryDir pictures;
    std::unique_ptr<MainWindow> window;

    // The plan's print button pressed as a user presses it, the print dialog answered
    // with that button and those options.
    static void printPlan(PanelWorkPlan *head, int action, const QList<int> &options)
    {
        PrintDialogDriver driver(options, false, action);
        QTest::mouseClick(head->pbPrint, Qt::LeftButton);
    }

    PanelWorkPlan *planHead()
    {
        window->openPanel(QStringLiteral("2"), QString());
        QDockWidget *dock = window->dockWidgets.value(window->panelCodes.indexOf(QStringLiteral("2")));
        auto *area = dock ? dock->findChild<PanelWP *>() : nullptr;
        if (!area)
            return nullptr;
        // The panels clear themselves once, a moment after they are built: a plan chosen
        // before would be cleared again.
        for (QAbstractBasePanel *panel : QList<QAbstractBasePanel *>{area, area->pnlWorkPlan, area->pnlCalculTariffs}) {
            if (!QTest::qWaitFor([panel] { return !panel->initPending(); }))
                return nullptr;
        }
        return area->pnlWorkPlan;
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X();
        SKIP_WITHOUT_PROGRAM("pdftoppm", "poppler-utils");
        SKIP_WITHOUT_PROGRAM("pdfinfo", "poppler-utils");
        QVERIFY(program.attach());
        QVERIFY(pictures.isValid());
        QDir::setCurrent(program.folder.path());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        QVERIFY(program.writeDeliveredTemplates());
        TESTDB_OPEN_DEMO();
        QString error;
        QVERIFY2(TestDb::openFias(&error, true), qPrintable(error));
        TESTDB_EXEC(QStringLiteral("UPDATE Ones SET First_Name = '%1' WHERE One_Key = 1;\n"
                                   "UPDATE User_Settings SET User_Name = '%1' WHERE User_Settings_Key = 1;\n")
                        .arg(demoLoginUser()));
        window = startShownProgram(writeAutoLoginSettings(program.folder.path(), mainDatabase.databaseName(),
                                                          fiasDatabase.databaseName(), QStringLiteral("AutoUnload=0\n")));
        QVERIFY(window);
    }

    void cleanupTestCase()
    {
        window.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        TestDb::closeFias();
        TestDb::closeMain();
        program.detach();
    }

    void previewPagesAreThePdfPages_data()
    {
        QTest::addColumn<int>("constantLines");
        QTest::newRow("demo plan") << 0;
        // Its plan's sheet runs over two portrait pages.
        QTest::newRow("demo plan with 50 constant-expense lines") << 50;
    }

    // Page by page, the preview shows the paper of the PDF's page of the same number,
    // with its content where the PDF has it; the preview's buttons are on the screen.
    void previewPagesAreThePdfPages()
    {
        QFETCH(int, constantLines);
        if (constantLines > 0) {
            for (int line = 100; line < 100 + constantLines; ++line)
                TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, "
                                           "expenditure_code, tariff_sum, total_sum, call_reason, calc_monthes) "
                                           "VALUES (%1, 1, 5, 1.2500, 29704.50, NULL, 12);\n")
                                .arg(line));
        }
        PanelWorkPlan *head = planHead();
        QVERIFY(head);
        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->PlanKey, QStringLiteral("1"));

        QDir(program.reports()).removeRecursively();
        DialogAnswerer answerer;
        printPlan(head, ActionPrint, {OptionSavePdf, OptionNoOpenPdf});
        const QStringList pdfs = QDir(program.reports()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = QDir(program.reports()).filePath(pdfs.first());
        const QList<QSizeF> sizes = pdfPageSizes(pdf);
        QVERIFY(!sizes.isEmpty());
        const bool mixed = std::any_of(sizes.begin(), sizes.end(), [](const QSizeF &s) { return s.width() < s.height(); })
                           && std::any_of(sizes.begin(), sizes.end(), [](const QSizeF &s) { return s.width() > s.height(); });
        QVERIFY2(mixed, "the plan prints on portrait and landscape pages");

        QStringList faults;
        int shownPages = -1;
        QStringList offScreen;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&]() {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QGraphicsView *view = dialog ? dialog->findChild<QGraphicsView *>() : nullptr;
            if (!view || !view->isVisible() || !view->scene() || view->scene()->items().isEmpty())
                return;
            look.stop();
            QTest::qWait(200);
            const QRect screen = dialog->screen()->availableGeometry();
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                if (!button->isVisible())
                    continue;
                // The toolbar's button for the actions it has no room for.
                if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                    offScreen << QStringLiteral("commands without room on the toolbar");
                const QRect placed(button->mapToGlobal(QPoint(0, 0)), button->size());
                if (!screen.contains(placed))
                    offScreen << QStringLiteral("%1 at %2,%3").arg(button->toolTip()).arg(placed.x()).arg(placed.y());
            }
            QList<QGraphicsItem *> pages = view->scene()->items();
            std::sort(pages.begin(), pages.end(), [](QGraphicsItem *a, QGraphicsItem *b) {
                return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
            });
            shownPages = pages.size();
            for (int p = 0; p < pages.size() && p < sizes.size(); ++p) {
                // The user looks at the whole page.
                view->fitInView(pages.at(p), Qt::KeepAspectRatio);
                QTest::qWait(50);
                const SeenPage shown = seenPage(view->viewport()->grab().toImage());
                const SeenPage printed = pdfPage(pdf, p + 1, sizes.at(p), shown.paper.height(), pictures.path());
                const QString fault = pageFault(shown, printed);
                if (!fault.isEmpty())
                    faults << QStringLiteral("page %1: %2").arg(p + 1).arg(fault);
            }
            dialog->reject();
        });
        look.start(50);
        printPlan(head, ActionPreview, {});
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(shownPages, sizes.size());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(offScreen.isEmpty(), qPrintable(offScreen.join(QLatin1Char('\n'))));
    }
};

START_UP_ROAD_TEST_MAIN(TestPlanPreview)
#include "tst_planpreview.moc"
