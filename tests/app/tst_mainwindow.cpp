// The main window built in-process: title, menus of an ordinary and of a request-desk
// user, entries enabled as their windows are wired, reference windows and help.
#include "aboutbox.h"
#include "fixturepanels.h"
#include "helpdocument.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "programfolder.h"
#include "startup.h"
#include "usersettings.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QWebView>
#include <QtTest>

#include <memory>

namespace {

// Texts of the visible entries of a menu, "-" for a separator; a greyed entry in brackets.
QStringList shownEntries(QMenu *menu)
{
    // The order of the menu is kept and hidden entries are skipped, so one comparison covers
    // order, visibility and greying. Separators are written as "-" whether they are enabled or
    // not.
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        entries << (action->isEnabled() || action->isSeparator() ? text : QStringLiteral("[%1]").arg(text));
    }
    return entries;
}

// A reference-book window as the reference subsystems make them.
class FixtureReferenceWindow : public QMainWindow
{
public:
    explicit FixtureReferenceWindow(QWidget *parent) : QMainWindow(parent)
    {
        // Closing the window also deletes it, which the test of the menu entries waits for. The
        // title set below is what that test finds it by.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowModality(Qt::WindowModal);
        setWindowTitle(QStringLiteral("Дефекты"));
    }
};

} // namespace

// Each test builds its own window with makeWindow(), because the menus depend on the user code and
// on what is registered when the window is built. init() empties both registries, so a test that
// wants enabled entries calls wireEverything() before makeWindow().
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // The constructor reads the global user code, so it must be set first. The caller owns the
    // window.
    std::unique_ptr<MainWindow> makeWindow(const QString &okCode)
    {
        userOkCode = okCode;
        return std::unique_ptr<MainWindow>(new MainWindow(nullptr));
    }

    // Registers the fixture panels and one kind of reference window under each of these action
    // names. All these windows carry the same title, so a test can tell them apart only by the
    // entry it triggered.
    static void wireEverything()
    {
        registerFixturePanels();
        for (const char *name : {"actDefects", "actCallReasons", "actExpenditures", "actServices", "actConstrElements",
                                 "actMaterials", "actHouseConstruction", "actJobMaterials", "actJobMechanism",
                                 "actJobProff", "actJobPersonal", "actBrigades", "actPaymentSources",
                                 "actMaterialPrice", "actMaterialRest", "actJobs", "actKoeff", "actSmetaIndex",
                                 "actSelf", "actPersons", "act_Unload_job_from_xml", "act_Unload_Direct_Exp_From_xml"})
            ReferenceWindows::registerWindow(QLatin1String(name),
                                             [](QWidget *parent) { return new FixtureReferenceWindow(parent); });
    }

private slots:
    void initTestCase()
    {
        registerShellResources();
    }

    // The registries and the log are shared by the whole program; without this, entries wired by
    // one test would be enabled in the next.
    void init()
    {
        WorkPanels::clear();
        ReferenceWindows::clear();
        FixturePanel::log().clear();
    }

    void cleanup()
    {
        // The user code and the connection are global too. The connection is removed here in case
        // a failed check ended the title test before its own removal.
        userOkCode.clear();
        if (QSqlDatabase::contains(QStringLiteral("ZV_BASE")))
            QSqlDatabase::removeDatabase(QStringLiteral("ZV_BASE"));
    }

    void titleNamesTheDatabaseAndVersion()
    {
        {
            // The handle lives in a block of its own because QSqlDatabase must have no open
            // handles on a connection when removeDatabase() is called. The database is not opened;
            // its name is enough for the title.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ZV_BASE"));
            db.setDatabaseName(QStringLiteral("house"));
        }
        auto window = makeWindow(QString());
        QCOMPARE(window->windowTitle(), QStringLiteral("house - Велмора [Версия от 09.04.2019]"));
        QSqlDatabase::removeDatabase(QStringLiteral("ZV_BASE"));
        // The title is made anew by this call. Without the connection the database name is empty,
        // but the " - " after it stays.
        window->setTitle();
        QCOMPARE(window->windowTitle(), QStringLiteral(" - Велмора [Версия от 09.04.2019]"));
        QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
        QVERIFY(!window->centralWidget());
        QVERIFY(!window->windowIcon().pixmap(32, 32).isNull());
        QCOMPARE(window->tabPosition(Qt::LeftDockWidgetArea), QTabWidget::North);
    }

    // Code "1" stands for an ordinary user. With everything wired no entry is in brackets, and the
    // window starts without a dock.
    void ordinaryUserSeesEveryEntry()
    {
        wireEverything();
        auto window = makeWindow(QStringLiteral("1"));
        MainWindowForm *ui = window->ui;
        QStringList bar;
        for (QAction *action : window->menuBar()->actions())
            bar << action->text();
        QCOMPARE(bar, QStringList({"Справочники", "Операции", "Отчеты", "Сервис"}));
        QCOMPARE(shownEntries(ui->menu),
                 QStringList({"Дефекты", "Причины вызова", "Статьи затрат", "Типы услуг", "-", "Дома", "-", "Работы",
                              "-", "Коэффициенты", "Индексы изменения сметных цен", "-", "Организации",
                              "Физические лица"}));
        QCOMPARE(shownEntries(ui->menu_6),
                 QStringList({"Конструктивные элементы и инженерное оборудование", "Материалы конструктивных элементов",
                              "-", "Дома: конструктивные элементы и инженерное оборудование"}));
        QCOMPARE(shownEntries(ui->menu_3),
                 QStringList({"Материалы", "Механизмы", "Профессии", "Персонал", "-", "Бригады", "-",
                              "Источники средств оплаты работ", "-", "Цены материалов", "Oстатки материалов", "-",
                              "Справочник работ"}));
        QCOMPARE(shownEntries(ui->menu_2),
                 QStringList({"Ведомости осмотров", "Планы работ", "Наряд-заказы", "Сметы", "-",
                              "Наряды для регулярных работ"}));
        QCOMPARE(shownEntries(ui->menu_5), QStringList({"Акты выполненных работ", "Журнал заявок"}));
        QCOMPARE(shownEntries(ui->menu_4), QStringList({"Загрузка работ из xml", "Загрузка прямых затрат из xml", "-",
                                                        "Справка", "О программе"}));
        // Tool tips are set apart from the menu texts: the plan's entry reads «Планы работ» but
        // its tip reads «Планирование работ».
        QCOMPARE(ui->actInspection->toolTip(), QStringLiteral("Ведомости осмотров"));
        QCOMPARE(ui->actWorkPlan->toolTip(), QStringLiteral("Планирование работ"));
        QVERIFY(window->panelCodes.isEmpty());
    }

    // For code "7" some entries are hidden and «Дома» is greyed, although everything is wired. The
    // separators remain, so the first menu ends with "-" after its last two entries are gone.
    void requestDeskUserSeesTheRequestEntries()
    {
        wireEverything();
        auto window = makeWindow(QStringLiteral("7"));
        MainWindowForm *ui = window->ui;
        QCOMPARE(shownEntries(ui->menu),
                 QStringList({"Причины вызова", "Статьи затрат", "Типы услуг", "-", "[Дома]", "-", "Работы", "-",
                              "Коэффициенты", "Индексы изменения сметных цен", "-"}));
        // 13 lines, separators included, is the full length of this menu for an ordinary user, so
        // nothing is hidden in it. The same goes for the 5 lines of the service menu below.
        QCOMPARE(shownEntries(ui->menu_3).size(), 13);
        QCOMPARE(shownEntries(ui->menu_2), QStringList({"Заявки", "-"}));
        QCOMPARE(shownEntries(ui->menu_5), QStringList({"Журнал заявок"}));
        QCOMPARE(shownEntries(ui->menu_4).size(), 5);
        // The journal of requests opens in the constructor, without a menu entry being triggered.
        QCOMPARE(window->panelCodes, QStringList({"7"}));
        QCOMPARE(window->dockWidgets.first()->windowTitle(), QStringLiteral("Журнал заявок"));
    }

    // With nothing registered, help and the about box are the two entries left enabled, as they
    // need no registered window. The others are greyed but not hidden, as actDefects shows.
    void entriesWithoutTheirWindowsStayDisabled()
    {
        auto window = makeWindow(QString());
        MainWindowForm *ui = window->ui;
        QStringList enabled;
        for (QAction *action : ui->actions()) {
            if (action->isEnabled())
                enabled << action->objectName();
        }
        QCOMPARE(enabled, QStringList({"actAbout", "actHelp"}));
        QVERIFY(ui->actDefects->isVisible());
        ui->actInspection->trigger();  // nothing to open: no dock, no failure
        QVERIFY(window->dockWidgets.isEmpty());
    }

    // The constructor would open panel 7 for this user, but nothing is registered for it. The
    // window must then start without docks instead of failing.
    void requestDeskUserWithoutTheJournalStartsEmpty()
    {
        auto window = makeWindow(QStringLiteral("7"));
        QVERIFY(window->panelCodes.isEmpty());
    }

    void menuEntriesOpenDocksAndWindows()
    {
        wireEverything();
        auto window = makeWindow(QString());
        window->show();
        window->ui->actWorkPlan->trigger();
        window->ui->actOrderLog->trigger();
        QCOMPARE(window->panelCodes, QStringList({"2", "7"}));

        window->ui->actDefects->trigger();
        QWidget *reference = nullptr;
        // The entry hands back no pointer, so the new window is looked up among the top-level
        // widgets by title and visibility. A hidden window of the same title does not count.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == QStringLiteral("Дефекты") && w->isVisible())
                reference = w;
        }
        QVERIFY(reference);
        QCOMPARE(reference->parentWidget(), window.get());
        QCOMPARE(reference->windowModality(), Qt::WindowModal);
        QPointer<QWidget> guard(reference);
        reference->close();
        // The window deletes itself on closing, but after the event has been handled, so the
        // guarded pointer is awaited.
        QTRY_VERIFY(guard.isNull());
    }

    // The box is closed once by its button and once as a window, and both ways must delete it. The
    // first is gone before the entry is triggered again, so the second one found is a new object.
    void aboutBoxIsModalAndNewEachTime()
    {
        auto window = makeWindow(QString());
        window->show();
        window->ui->actAbout->trigger();
        QPointer<DlgAbout> about = window->findChild<DlgAbout *>();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about->windowModality(), Qt::WindowModal);
        QCOMPARE(about->size(), QSize(500, 300));
        QCOMPARE(about->panel->lblText->text(), QStringLiteral("Велмора\nВерсия от 09.04.2019"));
        QVERIFY(about->panel->lblText->font().bold());
        QVERIFY(!about->panel->lblLogo->pixmap()->isNull());
        QTest::mouseClick(about->panel->pbOk, Qt::LeftButton);
        QTRY_VERIFY(about.isNull());

        window->ui->actAbout->trigger();
        QPointer<DlgAbout> second = window->findChild<DlgAbout *>();
        QVERIFY(second);
        second->close();
        QTRY_VERIFY(second.isNull());
    }

    // «Справка» over a program folder without the manual: each choice opens a window of its
    // own that says in words which file is missing (a window left empty says nothing).
    void helpWithoutTheDocumentSaysWhatIsMissing()
    {
        // Gathers what would be passed to the desktop's viewer; it must stay empty, since there is
        // no file to show.
        QStringList opened;
        const DocumentOpener previous = setHelpDocumentOpener([&opened](const QString &path) {
            opened << path;
            return true;
        });
        auto window = makeWindow(QString());
        QTemporaryDir program;
        // The folder is empty, so the manual is missing under it. The setting is global: the path
        // is read while it holds, and it is undone before the checks, any of which may end the
        // test early.
        setProgramFolder(program.path());
        const QString path = helpDocumentPath();
        QCOMPARE(path, program.path() + QStringLiteral("/Help/Velmora_help.docx"));
        const int before = QApplication::topLevelWidgets().size();
        window->ui->actHelp->trigger();
        window->ui->actHelp->trigger();
        setProgramFolder(QString());
        QList<QWebView *> views;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *view = qobject_cast<QWebView *>(w))
                views << view;
        }
        // Two triggers must give two separate windows, and the count of top-level widgets shows
        // that nothing else, such as a message box, was opened beside them.
        QCOMPARE(views.size(), 2);
        QCOMPARE(QApplication::topLevelWidgets().size(), before + 2);
        for (QWebView *view : views) {
            QCOMPARE(view->windowTitle(), QStringLiteral("Справка по работе с программой"));
            // 1,200 × 600 where the screen has room; within a smaller screen, kept on it.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // The limits leave 100 pixels to spare around the wanted 1,200 × 600.
            if (screen.width() >= 1300 && screen.height() >= 700)
                QCOMPARE(view->geometry().size(), QSize(1200, 600));
            else
                QVERIFY2(view->width() <= screen.width() && view->height() <= screen.height(),
                         qPrintable(QStringLiteral("%1×%2").arg(view->width()).arg(view->height())));
            QVERIFY(view->isVisible());
            // Line breaks and runs of spaces are folded to single spaces, so the comparison does
            // not depend on how the page is laid out.
            const QString shown = view->page()->mainFrame()->toPlainText().simplified();
            QVERIFY2(shown.startsWith(QStringLiteral("Справка не найдена: нет файла «%1».").arg(path)),
                     qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral("Help/Velmora_help.docx")) && shown.contains(QStringLiteral("папку программы")),
                     qPrintable(shown));
        }
        QVERIFY(opened.isEmpty());
        views.first()->close();
        QVERIFY(views.last()->isVisible());
        // Closing a help window hides it without deleting it, so both are deleted here before the
        // opener is put back.
        qDeleteAll(views);
        setHelpDocumentOpener(previous);
    }

    // A program folder prepared as the README's roads prepare one (scripts/program-folder,
    // also run by scripts/run): the manual «Справка» reads is there, the delivered one, and
    // so are the templates and the reports' folder; prepared again, what the folder holds
    // stays.
    void preparedProgramFolderHoldsTheManual()
    {
        QTemporaryDir parent;
        // The space in the name checks that the script copes with such a path.
        const QString folder = parent.filePath(QStringLiteral("program folder"));
        // The first round makes the folder, the second runs over the existing one. The settings
        // file is written between them, so the second round is the one that could overwrite it.
        for (int round = 0; round < 2; ++round) {
            QProcess script;
            script.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/program-folder"), {folder});
            QVERIFY(script.waitForFinished(30000));
            QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
                     script.readAllStandardError().constData());
            if (round == 0) {
                QFile ini(folder + QStringLiteral("/Velmora.ini"));
                QVERIFY(ini.open(QIODevice::WriteOnly));
                ini.write("[Login]\n");
            }
        }
        setProgramFolder(folder);
        const QString help = helpDocumentPath();
        const QString templates = templatesFolder();
        // Undone before the checks, since a failing check would leave the folder set for the tests
        // that follow.
        setProgramFolder(QString());
        QFile shown(help);
        QFile delivered(QStringLiteral(VELMORA_SOURCE_DIR "/resources/help/Velmora_help.docx"));
        QVERIFY2(shown.open(QIODevice::ReadOnly), qPrintable(help));
        QVERIFY(delivered.open(QIODevice::ReadOnly));
        // Compares the bytes, so an outdated or cut copy of the manual fails as well as a missing
        // one.
        QCOMPARE(shown.readAll(), delivered.readAll());
        QVERIFY(QFileInfo(templates + QStringLiteral("/README.md")).isFile());
        QVERIFY(QFileInfo(folder + QStringLiteral("/Reports")).isDir());
        // "[Login]" and its line break make 8 bytes; the size is unchanged when the second round
        // left the file alone.
        QCOMPARE(QFileInfo(folder + QStringLiteral("/Velmora.ini")).size(), qint64(8));
        // A folder name is required.
        QProcess bare;
        bare.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/program-folder"), QStringList());
        QVERIFY(bare.waitForFinished(30000));
        // Called without a folder name the script must end by itself with code 2, which sets a
        // wrong call apart from the 0 of a successful one.
        QCOMPARE(bare.exitCode(), 2);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
#include "moc_fixturepanels.cpp"
