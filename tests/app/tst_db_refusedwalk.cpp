// A refused field followed by another window, in every window of the menus and of the work
// panels: a date that does not exist or a figure out of its range typed, then another work
// tab clicked (every other one, showing each of its own tabs, from every work window) or
// chosen from the menu (opened anew too), another tab of the window's own
// tabs clicked, or the window it was opened from activated (a book's window or a panel's
// dialog); the refusal answered with Return, and keys pressed as the keyboard gives them
// (figures, Alt+D, Alt+R, Esc): every key lands in a window the user sees; a field out of
// view keeps what it showed, every message comes from a window shown, and no stored row is
// gone or added. A report's work tab opened from the menu over a refused date takes the
// keyboard only once it is shown, so that the refusal runs under no half-shown window.
#include "demoprogram.h"
#include "dialoganswerer.h"
#include "formdriving.h"
#include "messageboxowners.h"
#include "shelltesting.h"
#include "windowopeners.h"

#include "russianwords.h"

#include <QPointer>
#include <QSqlQuery>
#include <QTabBar>
#include <QWindow>

using namespace FormDriving;

namespace {

// What the user types into a field of the kind that it refuses on leaving.
QString refusedText(const QString &kind)
{
    return kind == QLatin1String("date") ? QStringLiteral("31.02.2026") : QStringLiteral("123456789012345678");
}

// The first field of the kind in the panel `part` of `area` the user can type into, brought
// into view.
QLineEdit *refusingField(QWidget *area, const QString &part, const QString &kind)
{
    const char *className = kind == QLatin1String("date") ? "QDateLineEdit" : "QDoubleEdit";
    for (QLineEdit *field : area->findChildren<QLineEdit *>()) {
        if (!field->inherits(className) || !field->isEnabled() || field->isReadOnly()
            || within(field, "QAbstractItemView") || !panelOf(field) || !panelOf(field)->inherits(qPrintable(part)))
            continue;
        bringIntoView(field);
        if (field->isVisible() && field->window() == area->window())
            return field;
    }
    return nullptr;
}

QDockWidget *dockHolding(QWidget *widget)
{
    for (QWidget *each = widget; each; each = each->parentWidget()) {
        if (auto *dock = qobject_cast<QDockWidget *>(each))
            return dock;
    }
    return nullptr;
}

// Whether the user sees `widget`: its window shown and active or not, every tab above it the
// current one, and its work tab the one its dock group shows.
bool seen(MainWindow *window, QWidget *widget)
{
    if (!widget->isVisible() || widget->window()->isMinimized())
        return false;
    for (QWidget *part = widget; !part->isWindow(); part = part->parentWidget()) {
        QWidget *holder = part->parentWidget();
        if (auto *stack = qobject_cast<QStackedWidget *>(holder)) {
            if (stack->currentWidget() != part)
                return false;
        }
    }
    if (QDockWidget *dock = dockHolding(widget)) {
        int tab = -1;
        if (QTabBar *bar = DemoProgram::tabOf(window, dock, &tab))
            return bar->currentIndex() == tab;
    }
    return true;
}

// What every line and text field of every window shows.
QList<QPair<QPointer<QWidget>, QString>> fieldTexts()
{
    QList<QPair<QPointer<QWidget>, QString>> texts;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QLineEdit *edit : top->findChildren<QLineEdit *>())
            texts.append({edit, edit->text()});
        for (QPlainTextEdit *edit : top->findChildren<QPlainTextEdit *>())
            texts.append({edit, edit->toPlainText()});
    }
    return texts;
}

// The menu entry that opens the work tab `code`.
QAction *menuEntryOf(MainWindow *window, const QString &code)
{
    for (QAction *each : window->ui->actions()) {
        if (panelCodeOfAction(each->objectName()) == code)
            return each;
    }
    return nullptr;
}

// A click on the tab of the work tab `code` in the main window's dock group, or (no code) on
// another tab of the nearest tabs above `field`; false where there is none.
bool clickAnotherTab(QWidget *field, const QString &code, MainWindow *window)
{
    QTabBar *bar = nullptr;
    int next = -1;
    if (!code.isEmpty()) {
        bar = DemoProgram::tabOf(window, window->dockWidgets.value(window->panelCodes.indexOf(code)), &next);
    } else {
        for (QWidget *each = field->parentWidget(); each && !bar; each = each->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(each)) {
                bar = tabs->count() > 1 ? tabs->tabBar() : nullptr;
                next = tabs->currentIndex() == 0 ? 1 : 0;
            }
        }
    }
    if (!bar)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(next).center());
    return true;
}

// The work tab `dock` showing its own tab "Состав" (its first record chosen makes it usable).
bool showLines(QWidget *dock)
{
    auto *tabs = dock->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    if (!tabs)
        return false;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->tabText(tab) == QStringLiteral("Состав") && tabs->isTabEnabled(tab)) {
            tabs->setCurrentIndex(tab);
            ScreenFit::settle();
            return tabs->currentIndex() == tab;
        }
    }
    return false;
}

// The number of rows of every table of the main database, by table.
QMap<QString, int> storedRows()
{
    QMap<QString, int> rows;
    for (const QString &table : mainDatabase.tables()) {
        QSqlQuery query(mainDatabase);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && query.next())
            rows.insert(table, query.value(0).toInt());
    }
    return rows;
}

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString name;
};

} // namespace

class TestRefusedWalk : public QObject
{
    Q_OBJECT

private:
    ScreenFit::ProgramOnScreen program;
    ScreenFit::WindowOpeners openers{program};

    // The keys after the refusal, each given to the window the keyboard is in, as the
    // keyboard gives them; each one's receiver is seen by the user. The questions and
    // messages they bring are answered "Нет" or Ok, each owned by a window shown.
    void pressKeysWhereTheKeyboardIs()
    {
        const QList<Key> keys{{Qt::Key_7, Qt::NoModifier, QStringLiteral("7")},
                              {Qt::Key_7, Qt::NoModifier, QStringLiteral("7")},
                              {Qt::Key_D, Qt::AltModifier, QStringLiteral("Alt+D")},
                              {Qt::Key_R, Qt::AltModifier, QStringLiteral("Alt+R")},
                              {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("Esc")}};
        MessageBoxOwners boxes;
        DialogAnswerer answerer({QMessageBox::No, QMessageBox::No, QMessageBox::No, QMessageBox::No,
                                 QMessageBox::No, QMessageBox::No});
        // The refusal answered, the program brings the refused field's window to the front in
        // its own steps, which a loaded machine takes slowly: the keys come once it is done.
        (void)QTest::qWaitFor(
            [this] {
                QWidget *focused = QApplication::focusWidget();
                return !focused || seen(program.window.get(), focused);
            },
            5000);
        for (const Key &key : keys) {
            // A message box gone, the window manager gives the keyboard back to the window
            // below it; the offscreen platform gives it to none.
            if (!QGuiApplication::focusWindow()) {
                QWidget *below = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                   : program.window.get();
                below->activateWindow();
                (void)QTest::qWaitForWindowActive(below);
            }
            QWindow *keyboard = QGuiApplication::focusWindow();
            QVERIFY2(keyboard, qPrintable(key.name));
            QWidget *receiver = QApplication::focusWidget();
            if (receiver && receiver->window()->windowHandle() != keyboard)
                receiver = nullptr;
            const QWidget *receiverPanel = receiver ? panelOf(receiver) : nullptr;
            const QString where = receiver ? QStringLiteral("%1 %2 in %3")
                                                 .arg(QString::fromLatin1(receiver->metaObject()->className()),
                                                      receiver->objectName(),
                                                      receiverPanel ? receiverPanel->metaObject()->className() : "-")
                                           : QStringLiteral("<no widget>");
            QVERIFY2(!receiver || seen(program.window.get(), receiver),
                     qPrintable(key.name + QStringLiteral(" lands in a window not shown: ") + where));
            const int shownBefore = boxes.owners.size();
            QTest::keyClick(keyboard, key.key, key.modifiers);
            QTest::qWait(50);
            QApplication::processEvents();
            for (int box = shownBefore; box < boxes.owners.size(); ++box) {
                QWidget *owner = boxes.owners.at(box);
                QVERIFY2(!owner || seen(program.window.get(), owner),
                         qPrintable(key.name + QStringLiteral(" answered from a window not shown: ") + boxes.texts.at(box)));
            }
        }
    }

private slots:
    void initTestCase()
    {
        initMonthNames();
        registerBuiltInWindows();
        QVERIFY(program.dir.isValid());
    }

    void init()
    {
        OPEN_DEMO_FOR_PROGRAM(program.dir.path());
        QVERIFY(program.start());
    }

    void cleanup()
    {
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top != program.window.get() && top->isVisible())
                    top->close();
            }
            QApplication::closeAllWindows();
        }
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != program.window.get())
                top->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        program.close();
    }

    void refusedFieldThenElsewhere_data()
    {
        QTest::addColumn<QString>("opens");  // a work tab's code, a menu entry or a panels' window
        QTest::addColumn<QString>("part");   // the panel of the field
        QTest::addColumn<QString>("kind");   // what the field refuses
        // Where the user goes next: "tab N", the tab of the work tab N open beside ("tab N
        // Состав": showing its own tab "Состав"); "menu N", its menu entry; "new N", the menu
        // entry of the work tab N not open yet; "inner tab", another tab of the field's own
        // tabs; "window", the window it was opened from.
        QTest::addColumn<QString>("leave");
        const struct
        {
            const char *opens;
            const char *part;
            const char *kind;
            const char *leave;
        } rows[] = {
            {"1", "PanelZvInspectionSheets", "date", "tab 3"},
            {"2", "PanelWorkPlan", "date", "tab 3"},
            {"2", "PanelZvWorkPlanManageExps", "figure", "tab 3"},
            {"2", "PanelZvWorkPlanManageExps", "figure", "inner tab"},
            {"2", "PanelWorkPlanConstExps", "figure", "tab 3"},
            {"2", "PanelWorkPlanConstExps", "figure", "inner tab"},
            {"3", "PanelOrderHead", "date", "tab 5"},
            {"3", "PanelOrderHead", "date", "tab 4"},
            {"3", "PanelOrderHead", "date", "tab 7"},
            {"3", "PanelOrderHead", "date", "inner tab"},
            {"3", "PanelOrderHead", "date", "new 5"},
            {"3", "PanelOrderHead", "figure", "tab 5"},
            {"3", "PanelOrderLines", "figure", "tab 5"},
            {"3", "PanelOrderLines", "figure", "inner tab"},
            {"3", "PanelOrderLines", "figure", "new 4"},
            {"5", "PanelSmetaHead", "date", "tab 1"},
            {"5", "PanelSmetaHead", "date", "tab 2"},
            {"5", "PanelSmetaHead", "date", "tab 3"},
            {"5", "PanelSmetaHead", "date", "tab 4"},
            {"5", "PanelSmetaHead", "date", "tab 6"},
            {"5", "PanelSmetaHead", "date", "tab 7"},
            {"5", "PanelSmetaHead", "date", "inner tab"},
            {"5", "PanelSmetaHead", "date", "menu 3"},
            {"5", "PanelSmetaHead", "date", "new 3"},
            {"5", "PanelSmetaHead", "date", "new 7"},
            {"6", "PanelRegularWork", "figure", "tab 3"},
            {"6", "PanelRegularWork", "figure", "new 7"},
            {"actJobs", "PanelZvJobs", "figure", "window"},
            {"actKoeff", "PanelKoeff", "date", "window"},
            {"actKoeff", "PanelKoeff", "figure", "window"},
            {"actMaterialPrice", "PanelMaterialPrice", "date", "window"},
            {"actMaterialPrice", "PanelMaterialPrice", "figure", "window"},
            {"actMaterialRest", "PanelMaterialRest", "date", "window"},
            {"actMaterialRest", "PanelMaterialRest", "figure", "window"},
            {"actPersons", "PanelPersons", "date", "window"},
            {"actServices", "PanelZvServices", "figure", "window"},
            {"actSmetaIndex", "PanelSmetaIndex", "date", "window"},
            {"actSmetaIndex", "PanelSmetaIndex", "figure", "window"},
            {"order status", "PanelOrderStatus", "date", "window"},
            {"work-plan jobs", "PanelWorkPlanLines", "figure", "window"},
            {"materials calculator", "PanelJobMaterials", "figure", "window"},
        };
        QStringList named;
        const auto add = [&named](const QString &opens, const QString &part, const QString &kind,
                                  const QString &leave) {
            const QString name = QStringLiteral("%1 %2 %3, %4").arg(opens, part, kind, leave);
            if (named.contains(name))
                return;
            named << name;
            QTest::newRow(qPrintable(name)) << opens << part << kind << leave;
        };
        for (const auto &row : rows) {
            add(QString::fromLatin1(row.opens), QString::fromLatin1(row.part), QString::fromLatin1(row.kind),
                QString::fromLatin1(row.leave));
        }
        // Every work window's refused field of each kind, then every other work tab clicked,
        // showing each of its own tabs.
        const struct
        {
            const char *opens;
            const char *part;
            const char *kind;
        } refusing[] = {
            {"1", "PanelZvInspectionSheets", "date"}, {"2", "PanelWorkPlan", "date"},
            {"2", "PanelZvWorkPlanManageExps", "figure"}, {"3", "PanelOrderHead", "date"},
            {"3", "PanelOrderLines", "figure"}, {"5", "PanelSmetaHead", "date"},
            {"6", "PanelRegularWork", "figure"},
        };
        const QStringList withLines{"1", "2", "3", "5"};
        for (const auto &field : refusing) {
            for (int code = 1; code <= 7; ++code) {
                const QString other = QString::number(code);
                if (other == QLatin1String(field.opens))
                    continue;
                const QString tab = QStringLiteral("tab ") + other;
                add(QString::fromLatin1(field.opens), QString::fromLatin1(field.part), QString::fromLatin1(field.kind),
                    tab);
                if (withLines.contains(other))
                    add(QString::fromLatin1(field.opens), QString::fromLatin1(field.part),
                        QString::fromLatin1(field.kind), tab + QStringLiteral(" Состав"));
            }
        }
    }

    // A refused value typed into a field of a work tab, a book's window or a panel's dialog;
    // then another work tab clicked or chosen from the menu, another of the window's own tabs
    // clicked, or the window it was opened from activated; Return on what it tells, and keys
    // as the keyboard gives them: they act only where the user looks; a field out of view
    // shows what it showed, and nothing stored is gone or added.
    void refusedFieldThenElsewhere()
    {
        QFETCH(QString, opens);
        QFETCH(QString, part);
        QFETCH(QString, kind);
        QFETCH(QString, leave);
        program.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.window.get()));
        const QStringList road = leave.split(QLatin1Char(' '));
        const bool workTab = opens.size() == 1;
        const QString other = road.value(1).size() == 1 ? road.value(1) : QString();
        if (!other.isEmpty() && road.value(0) != QLatin1String("new")) {
            QWidget *beside = openers.openedDock(other);
            QVERIFY(beside);
            if (road.value(2) == QStringLiteral("Состав"))
                QVERIFY(showLines(beside));
        }
        QPointer<QWidget> area;
        {
            DialogAnswerer told;
            area = workTab ? openers.openedDock(opens) : openers.open(opens);
        }
        QVERIFY(area);
        QVERIFY(settled(area));
        QLineEdit *field = refusingField(area, part, kind);
        QVERIFY2(field, "no such field");
        const QMap<QString, int> rowsBefore = storedRows();
        typeOver(field, refusedText(kind));
        QCOMPARE(field->text(), refusedText(kind));
        {
            DialogAnswerer answerer;
            if (leave == QLatin1String("window")) {
                QVERIFY(openers.opener);
                openers.opener->activateWindow();
                QTest::qWait(200);
            } else {
                if (road.value(0) == QLatin1String("tab") || road.value(0) == QLatin1String("inner")) {
                    QVERIFY(clickAnotherTab(field, other, program.window.get()));
                } else {
                    QAction *entry = menuEntryOf(program.window.get(), other);
                    QVERIFY(entry && entry->isEnabled());
                    entry->trigger();
                }
                QTRY_VERIFY(!answerer.titles.isEmpty());
                QCOMPARE(answerer.titles.value(0), QStringLiteral("Ошибка ввода"));
                QTest::qWait(100);
            }
            QApplication::processEvents();
        }
        const QList<QPair<QPointer<QWidget>, QString>> shownBefore = fieldTexts();
        pressKeysWhereTheKeyboardIs();
        for (const auto &before : shownBefore) {
            QWidget *shown = before.first;
            if (shown && !seen(program.window.get(), shown))
                QVERIFY2(shownText(shown) == before.second,
                         qPrintable(QStringLiteral("a field out of view changed: %1 «%2» → «%3»")
                                        .arg(shown->objectName(), before.second, shownText(shown))));
        }
        QCOMPARE(storedRows(), rowsBefore);
    }

    // A work tab opened from the menu and left for another one before it has filled itself
    // (as a field refused on the way brings its own tab back at once): its filling takes no
    // keyboard from the field the user is in, whatever the machine's speed.
    void workTabLeftAtOnceTakesNoKeyboard()
    {
        program.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.window.get()));
        QWidget *estimates = openers.openedDock(QStringLiteral("5"));
        QVERIFY(estimates && settled(estimates));
        QLineEdit *date = refusingField(estimates, QStringLiteral("PanelSmetaHead"), QStringLiteral("date"));
        QVERIFY(date);
        QAction *entry = menuEntryOf(program.window.get(), QStringLiteral("3"));
        QVERIFY(entry);
        entry->trigger();
        QWidget *orders = program.window->dockWidgets.value(program.window->panelCodes.indexOf(QStringLiteral("3")));
        QVERIFY(orders && initialising(orders));
        // Back at once, before the orders' work tab has filled itself.
        dockHolding(date)->raise();
        date->setFocus(Qt::OtherFocusReason);
        QVERIFY(settled(orders));
        QVERIFY(seen(program.window.get(), date));
        QCOMPARE(program.window->focusWidget(), date);
    }
};

START_UP_ROAD_TEST_MAIN(TestRefusedWalk)
#include "tst_db_refusedwalk.moc"
