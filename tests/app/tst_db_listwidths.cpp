// The lists of every dock, reference window and book on the demo database, started as the
// program starts them (its style, style sheet and translation, the login from
// Velmora.ini, the maximised main window): no date, time, number, amount, code or phone
// number of a list and no line of a column title is painted cut, after the first fill
// and after the refills a user makes (a save, a period change, "Фильтр"), on a wide and
// on a narrow desktop. Cuts are judged by the pixels the views painted (cuttexts.h). The
// order list of a wide desktop ends within its window: the plan in its last column is in
// view whole.
//
// Offscreen, both desktop widths are given to one run (the main window is laid over the
// width, as the offscreen screen is small); under X (tests/support/with-x-server starts
// Xvfb and a window manager) the screen is the desktop and the window is maximised by
// the window manager; without an X server the X runs skip and say why.
#include "cuttexts.h"
#include "database.h"
#include "desktopwidth.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "orderlistlayout.h"
#include "orderlistquery.h"
#include "panelorderhead.h"
#include "panelperiodedit.h"
#include "programlocale.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsummaritypanel.h"
#include "shelltesting.h"
#include "sqlquerywithlog.h"
#include "startup.h"
#include "testdb.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

class TestListWidths : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
    int windowDesktop = 0;

    static QList<int> desktops()
    {
        if (underXServer())
            return {QGuiApplication::primaryScreen()->geometry().width()};
        return {1920, 1024};
    }

    QString writeSettings()
    {
        return writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(), fiasDatabase.databaseName(),
                                      QStringLiteral("AutoUnload=0\n"));
    }

    // The program started on the demo database for the desktop width, once for each width.
    bool startProgram(int desktop)
    {
        if (window && windowDesktop == desktop)
            return true;
        window.reset();
        if (!underXServer())
            setAvailableDesktopWidth(desktop);
        int exitCode = 0;
        window = startMainWindow(*qApp, writeSettings(), &exitCode);
        if (!window)
            return false;
        windowDesktop = desktop;
        if (underXServer()) {
            // The window manager maximises the window as the program asks; a window it
            // left at another size would not be the user's view.
            if (!QTest::qWaitFor([this]() { return window->isMaximized(); }))
                return false;
        } else {
            // The offscreen screen is smaller than the desktops: the window covers the
            // width as a maximised one would.
            window->setWindowState(Qt::WindowNoState);
            window->setGeometry(0, 0, desktop, desktop * 9 / 16);
        }
        return QTest::qWaitForWindowExposed(window.get()) && window->isVisible();
    }

    // Lets deferred initialisations, fills and the window manager's moves happen.
    static void settle()
    {
        QTest::qWait(150);
        QApplication::processEvents();
    }

    // The cuts shown in the area now, on every tab of it (tab by tab, inner tabs too).
    static void judge(QWidget *area, const QString &when, QStringList *cut)
    {
        settle();
        for (const QString &text : cutFigureTexts(area))
            cut->append(when + QStringLiteral(": ") + text);
        for (QTabWidget *tabs : area->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                if (tab == shown || !tabs->isTabEnabled(tab))
                    continue;
                tabs->setCurrentIndex(tab);
                settle();
                for (const QString &text : cutFigureTexts(tabs->widget(tab)))
                    cut->append(QStringLiteral("%1, tab \"%2\": %3").arg(when, tabs->tabText(tab), text));
            }
            tabs->setCurrentIndex(shown);
        }
    }

    // The user's first choice: the first record of the record list (the lines of a
    // document then open on its second tab).
    static void chooseFirstRecord(QWidget *area)
    {
        for (QPopComboBox *list : area->findChildren<QPopComboBox *>(QStringLiteral("cmbList"))) {
            if (list->isVisible() && list->isEnabled() && list->count() > 0) {
                list->setCurrentIndex(0);
                return;
            }
        }
    }

    static QList<QAbstractButton *> shownButtons(QWidget *area, const QString &text)
    {
        QList<QAbstractButton *> found;
        for (QAbstractButton *button : area->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->isEnabled() && button->text() == text)
                found << button;
        }
        return found;
    }

    // The refills a user makes: the period a month back and forth again, "Фильтр", and a
    // save of what the window shows.
    static void refill(QWidget *area)
    {
        for (PanelPeriodEdit *period : area->findChildren<PanelPeriodEdit *>()) {
            if (!period->isVisible())
                continue;
            for (const QString &step : {QStringLiteral("<"), QStringLiteral(">")}) {
                for (QAbstractButton *button : shownButtons(period, step))
                    button->click();
                settle();
            }
        }
        for (QAbstractButton *button : shownButtons(area, QStringLiteral("Фильтр")))
            button->click();
        settle();
        for (QPushButton *save : area->findChildren<QPushButton *>(QStringLiteral("pbOk"))) {
            if (save->isVisible() && save->isEnabled()) {
                save->click();
                break;
            }
        }
    }

    // The summaries fill when asked.
    static void loadSummaries(QWidget *area)
    {
        for (QSummarityPanel *summary : area->findChildren<QSummarityPanel *>())
            summary->operateLoading();
    }

    void judgeArea(QWidget *area, QStringList *cut)
    {
        QPointer<QWidget> guard(area);
        loadSummaries(area);
        judge(area, QStringLiteral("first fill"), cut);
        chooseFirstRecord(area);
        if (guard)
            judge(area, QStringLiteral("a record chosen"), cut);
        if (guard)
            refill(area);
        if (guard)
            judge(area, QStringLiteral("refilled"), cut);
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X();
        QVERIFY(dir.isValid());
        OPEN_DEMO_FOR_PROGRAM(dir.path());
        // A phone number with its extension, in a list with room beside it.
        TESTDB_EXEC(QStringLiteral("UPDATE Firms SET Phone = '+7 (999) 12-34-56 доб. 5' "
                                   "WHERE Firm_Code = (SELECT MIN(Firm_Code) FROM Firms)"));
    }

    void cleanupTestCase()
    {
        window.reset();
        setAvailableDesktopWidth(0);
        TestDb::closeFias();
        TestDb::closeMain();
    }

    void listsPaintNoFigureCut_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QString>("opens");
        QMainWindow scratch;
        MainWindowForm form;
        form.setupUi(&scratch);
        registerBuiltInWindows();
        for (const int desktop : desktops()) {
            for (const char *code : {"1", "2", "3", "4", "5", "6", "7"})
                QTest::addRow("dock %s at %d", code, desktop) << desktop << QString::fromLatin1(code);
            for (QAction *action : form.actions()) {
                if (ReferenceWindows::has(action->objectName()))
                    QTest::addRow("%s at %d", qPrintable(action->objectName()), desktop) << desktop
                                                                                        << action->objectName();
            }
        }
    }

    // One dock or one reference window at a time: opened from the main window as its
    // menu opens it, judged at its first fill, with its first record chosen and after
    // the refills.
    void listsPaintNoFigureCut()
    {
        QFETCH(int, desktop);
        QFETCH(QString, opens);
        QVERIFY(startProgram(desktop));
        DialogAnswerer answerer;
        QStringList cut;
        if (opens.size() == 1) {
            window->openPanel(opens, QString());
            settle();
            QDockWidget *dock = window->dockWidgets.value(window->panelCodes.indexOf(opens));
            QVERIFY(dock && dock->isVisible());
            judgeArea(dock, &cut);
        } else {
            QAction *action = nullptr;
            for (QAction *each : window->ui->actions()) {
                if (each->objectName() == opens)
                    action = each;
            }
            QVERIFY(action);
            const QWidgetList before = QApplication::topLevelWidgets();
            action->trigger();
            QPointer<QWidget> reference;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!before.contains(w) && w->isVisible() && w->parentWidget() == window.get())
                    reference = w;
            }
            QVERIFY(reference);
            QVERIFY(QTest::qWaitForWindowExposed(reference));
            judgeArea(reference, &cut);
            if (reference)
                reference->close();
            QTRY_VERIFY(reference.isNull());
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void orderListEndsInView_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QString>("orderType");
        QTest::addColumn<QString>("lastTitle");
        QTest::addColumn<QString>("plan");
        for (const int desktop : desktops()) {
            QTest::addRow("orders at %d", desktop) << desktop << "1" << "План" << "04.12.2026, №1";
            QTest::addRow("orders and requests at %d", desktop) << desktop << "" << "Статус / План"
                                                                << "/04.12.2026, №1";
        }
    }

    // The order list of the order dock on a wide desktop, of the orders ("План") or of
    // orders and requests ("Статус / План"), an order's plan among its rows: the plan in
    // its last column stands whole in view without scrolling sideways, what the list's
    // texts widened having come off the columns with the most room.
    void orderListEndsInView()
    {
        QFETCH(int, desktop);
        QFETCH(QString, orderType);
        QFETCH(QString, lastTitle);
        QFETCH(QString, plan);
        // Offscreen, the narrow desktop's window is only drawn at its size, not held to a
        // screen: the order dock keeps widths that X and the window manager take back.
        if (desktop < orderWideDesktop && !underXServer())
            QSKIP("the order list of a narrow desktop is judged under X (app.listwidths.x1024x768)");
        QVERIFY(startProgram(desktop));
        DialogAnswerer answerer;
        window->openPanel(QStringLiteral("3"), QString());
        settle();
        QDockWidget *dock = window->dockWidgets.value(window->panelCodes.indexOf(QStringLiteral("3")));
        QVERIFY(dock && dock->isVisible());
        auto *head = dock->findChild<PanelOrderHead *>();
        QVERIFY(head);
        if (orderType.isEmpty())
            head->cmbOrderType->setCurrentIndex(-1);
        else
            head->cmbOrderType->select(orderType);
        settle();
        QPopTableView *list = head->tblReference;
        QVERIFY(list->isVisible());
        const QAbstractItemModel *model = list->model();
        int last = -1;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (!list->isColumnHidden(column))
                last = column;
        }
        QCOMPARE(model->headerData(last, Qt::Horizontal).toString(), lastTitle);
        // Judged by what the list painted in its viewport, scrolled down to the plan but
        // not sideways: the plan in view as its cell draws it (a narrow column wraps it).
        QCOMPARE(list->horizontalScrollBar()->value(), 0);
        const QRect view = list->viewport()->rect();
        int judged = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, last);
            if (index.data().toString() != plan)
                continue;
            ++judged;
            list->scrollTo(index, QAbstractItemView::PositionAtTop);
            QApplication::processEvents();
            const QPixmap shot = list->viewport()->grab();
            const QRect cell = list->visualRect(index);
            const QRect shown = cell.intersected(view);
            QVERIFY2(!shown.isEmpty(), qPrintable(QStringLiteral("the column starts at %1 of %2").arg(cell.left()).arg(view.width())));
            const PaintedTexts::Ink painted = PaintedTexts::inkOf(PaintedTexts::painted(shot, shown));
            const PaintedTexts::Ink whole =
                PaintedTexts::inkOf(PaintedTexts::wholeCell(list, index, cell.size(), 0, shot.devicePixelRatio()));
            QVERIFY2(PaintedTexts::holds(painted, whole), qPrintable(QStringLiteral("the column ends at %1 of %2")
                                                                          .arg(cell.right() + 1)
                                                                          .arg(view.width())));
        }
        QVERIFY(judged > 0);
    }
};

START_UP_ROAD_TEST_MAIN(TestListWidths)
#include "tst_db_listwidths.moc"
