#pragma once
// The walk of a refused field followed by another window (tst_db_refusedwalk,
// tst_db_refuseddatetabs, tst_db_refusedfiguretabs): the program started afresh for each
// case, a date that does not exist or a figure out of its range typed into a field of a work
// tab, a book's window or a panel's dialog; then another work tab clicked or chosen from the
// menu (opened anew too), another tab of the window's own tabs clicked, or the window it was
// opened from activated; the refusal answered, and keys pressed as the keyboard gives them
// (figures, Alt+D, Alt+R, Esc): every key lands in a window the user sees; a field out of view
// keeps what it showed, every message comes from a window shown, and no stored row is gone or
// added.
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

namespace RefusedWalking {

using namespace FormDriving;


// What the user types into a field of the kind that it refuses on leaving.
inline QString refusedText(const QString &kind)
{
    return kind == QLatin1String("date") ? QStringLiteral("31.02.2026") : QStringLiteral("123456789012345678");
}

// The first field of the kind in the panel `part` of `area` the user can type into, brought
// into view.
inline QLineEdit *refusingField(QWidget *area, const QString &part, const QString &kind)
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

inline QDockWidget *dockHolding(QWidget *widget)
{
    for (QWidget *each = widget; each; each = each->parentWidget()) {
        if (auto *dock = qobject_cast<QDockWidget *>(each))
            return dock;
    }
    return nullptr;
}

// Whether the user sees `widget`: its window shown and active or not, every tab above it the
// current one, and its work tab the one its dock group shows.
inline bool seen(MainWindow *window, QWidget *widget)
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
inline QList<QPair<QPointer<QWidget>, QString>> fieldTexts()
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
inline QAction *menuEntryOf(MainWindow *window, const QString &code)
{
    for (QAction *each : window->ui->actions()) {
        if (panelCodeOfAction(each->objectName()) == code)
            return each;
    }
    return nullptr;
}

// A click on the tab of the work tab `code` in the main window's dock group, or (no code) on
// another tab of the nearest tabs above `field`; false where there is none.
inline bool clickAnotherTab(QWidget *field, const QString &code, MainWindow *window)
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
inline bool showLines(QWidget *dock)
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
inline QMap<QString, int> storedRows()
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

// The rows of a walk over every work tab: every work window's refused field of the kind
// `kind` ("date", "figure"), then every other work tab clicked, showing each of its own tabs.
inline void addWorkTabRows(const QString &kind)
{
    QTest::addColumn<QString>("opens"); // the work tab's code
    QTest::addColumn<QString>("part");  // the panel of the field
    QTest::addColumn<QString>("kind");  // what the field refuses
    QTest::addColumn<QString>("leave"); // "tab N", or "tab N Состав" showing its own tab "Состав"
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
    // The work tabs whose own tabs hold a head and its lines.
    const QStringList withLines{"1", "2", "3", "5"};
    for (const auto &field : refusing) {
        if (kind != QLatin1String(field.kind))
            continue;
        const QString opens = QString::fromLatin1(field.opens);
        for (int code = 1; code <= 7; ++code) {
            const QString other = QString::number(code);
            if (other == opens)
                continue;
            QStringList roads{QStringLiteral("tab ") + other};
            if (withLines.contains(other))
                roads << QStringLiteral("tab %1 Состав").arg(other);
            for (const QString &leave : roads) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3, %4").arg(opens, field.part, field.kind, leave)))
                    << opens << QString::fromLatin1(field.part) << QString::fromLatin1(field.kind) << leave;
            }
        }
    }
}

// The program of the walk and the user's hands on it.
class Walk
{
public:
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

    // The test case's set-up, each case's start and its end.
    void initCase()
    {
        initMonthNames();
        registerBuiltInWindows();
        QVERIFY(program.dir.isValid());
    }

    void start()
    {
        OPEN_DEMO_FOR_PROGRAM(program.dir.path());
        QVERIFY(program.start());
    }

    void finish()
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

    // A refused value typed into the field of kind `kind` ("date", "figure") of the panel
    // `part` in the work tab, book's window or panel's dialog `opens`; then the road `leave`
    // (the rows of tst_db_refusedwalk tell them), the refusal answered and the keys pressed.
    void refusedFieldThenElsewhere(const QString &opens, const QString &part, const QString &kind,
                                   const QString &leave)
    {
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
};

} // namespace RefusedWalking
