// Every road by which the estimates dock moves off the estimate shown or closes, tried with
// nothing typed, with input in the head, in the lines, and in both at once: one question, "Нет"
// preselected, naming what goes; "Нет" leaves the list, the head and the lines on the estimate
// shown with everything typed (a stored line still shown as stored); "Да" drops exactly that,
// nothing of it stored, and the next road asks nothing.
#include "smetadock.h"
#include "peerwrite.h"

#include "dlgcontextsearch.h"
#include "panelcontextsearch.h"
#include "paneljobmaterials.h"
#include "panelperiodedit.h"
#include "qdoubleedit.h"

#include <QDockWidget>
#include <QTabBar>

using SmetaTest::SmetaDock;
using SmetaTest::doubleClickCell;
using SmetaTest::openCalculator;
using SmetaTest::typeInTableCell;

namespace {

// Estimate №4 before №1 and №2 after it, each of house 1; №3 of house 2, in the same month.
const char *const estimatesSql =
    "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (4, '2026-12-04', '4', 1);\n"
    "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (2, '2026-12-06', '2', 1);\n"
    "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES (3, '2026-12-07', '3', 2);\n"
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, full_sum) VALUES (2, 2, 2, 1, 484.88);\n";

// What estimate №1 holds in the table and the database as the fixture stores it.
const QString storedVolume = QStringLiteral("2");
const QString storedDirect = QStringLiteral("140,00");

const QString headAndLines = QStringLiteral("Изменения сметы №1 от 05.12.2026 и её строк на вкладке «Состав» не "
                                            "сохранены.");
const QString headOnly = QStringLiteral("Изменения сметы №1 от 05.12.2026 не сохранены.");
const QString linesOnly = QStringLiteral("Изменения строк сметы №1 от 05.12.2026 на вкладке «Состав» не сохранены.");
const QString linesEsc = QStringLiteral("Изменения строк сметы «05.12.2026, №1 / ул. Заречная д. 1» не сохранены.");

QDockWidget *dockOf(QWidget *panel)
{
    for (QWidget *widget = panel; widget; widget = widget->parentWidget()) {
        if (auto *dock = qobject_cast<QDockWidget *>(widget))
            return dock;
    }
    return nullptr;
}

// The tab of the estimates' dock in the main window's tab bar of docks, and its bar.
QTabBar *dockTab(SmetaDock &dock, int *tab)
{
    QDockWidget *window = dockOf(dock.panel);
    for (QTabBar *each : dock.window->findChildren<QTabBar *>()) {
        for (int index = 0; index < each->count(); ++index) {
            if (dock.window->dockOfTab(each, index) == window) {
                *tab = index;
                return each;
            }
        }
    }
    return nullptr;
}

void clickListRow(SmetaDock &dock, const QString &key)
{
    QAbstractItemView *list = dock.head->tblReference;
    const int row = dock.listedKeys().indexOf(key);
    QVERIFY(row >= 0);
    const QRect cell = list->visualRect(list->model()->index(row, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The head's tab, the keyboard in `field`.
void inHead(SmetaDock &dock, QWidget *field)
{
    QApplication::setActiveWindow(dock.window.get());
    dock.panel->tabWidget->setCurrentIndex(0);
    QApplication::processEvents();
    field->setFocus(Qt::OtherFocusReason);
}

// The lines' tab, the keyboard in their table.
void inLines(SmetaDock &dock)
{
    QApplication::setActiveWindow(dock.window.get());
    dock.panel->tabWidget->setCurrentIndex(1);
    QApplication::processEvents();
    dock.table()->setFocus(Qt::OtherFocusReason);
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
{
    pressInFocus(key, text, modifiers);
}

// Takes the road, as the user does, from whichever tab the road starts on.
void takeRoad(SmetaDock &dock, const QString &road)
{
    PanelSmetaHead *head = dock.head;
    if (road == QLatin1String("click")) {
        inHead(dock, head->tblReference);
        clickListRow(dock, QStringLiteral("2"));
    } else if (road == QLatin1String("Down") || road == QLatin1String("Up")) {
        inHead(dock, head->cmbList);
        key(road == QLatin1String("Down") ? Qt::Key_Down : Qt::Key_Up);
    } else if (road == QLatin1String("name+Esc")) {
        inHead(dock, head->cmbList->lineEdit());
        QTest::keyClick(head->cmbList->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        typeText(head->cmbList->lineEdit(), QStringLiteral("06.12"));
        key(Qt::Key_Escape);
    } else if (road == QStringLiteral("Поиск")) {
        inHead(dock, head->edSmetaNumber);
        QTest::mouseClick(head->pbContextSearchAddress, Qt::LeftButton);
        DlgContextSearch *search = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<DlgContextSearch *>(widget); found && found->isVisible())
                search = found;
        }
        QVERIFY(search);
        emit search->panel->ContextSearchClose(QStringLiteral("3"));
    } else if (road == QLatin1String("house")) {
        inHead(dock, head->cmbHouse);
        head->cmbHouse->setCurrentIndex(head->cmbHouse->findText(QStringLiteral("пр. Луговой д. 10")));
        emit head->cmbHouse->activated(head->cmbHouse->currentIndex());
    } else if (road == QStringLiteral("›") || road == QStringLiteral("‹")) {
        inHead(dock, head->edSmetaNumber);
        QTest::mouseClick(road == QStringLiteral("›") ? head->pnlPeriod->pbNext : head->pnlPeriod->pbPrev,
                          Qt::LeftButton);
    } else if (road == QLatin1String("Alt+R head")) {
        inHead(dock, head->edSmetaNumber);
        key(Qt::Key_R, Qt::AltModifier, QStringLiteral("r"));
    } else if (road == QStringLiteral("Alt+К lines")) {
        inLines(dock);
        key(Qt::Key(0x41A), Qt::AltModifier, QStringLiteral("к"));
    } else if (road == QLatin1String("Esc head")) {
        inHead(dock, head->edSmetaNumber);
        key(Qt::Key_Escape);
    } else if (road == QLatin1String("Esc lines")) {
        inLines(dock);
        key(Qt::Key_Escape);
    } else if (road == QLatin1String("name+Tab")) {
        inHead(dock, head->cmbList->lineEdit());
        QTest::keyClick(head->cmbList->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        typeText(head->cmbList->lineEdit(), QStringLiteral("06.12.2026, №2"));
        key(Qt::Key_Tab);
    } else if (road == QStringLiteral("tab ✕")) {
        // The orders beside the estimates: the docks share a tab bar.
        dock.window->ui->actOrders->trigger();
        QApplication::processEvents();
        dock.window->connectTabBar();
        int tab = -1;
        QTabBar *bar = dockTab(dock, &tab);
        QVERIFY(bar);
        emit bar->tabCloseRequested(tab);
    } else if (road == QStringLiteral("dock ✕")) {
        QDockWidget *window = dockOf(dock.panel);
        QVERIFY(window);
        window->close();
    } else if (road == QLatin1String("quit")) {
        dock.window->close();
    } else {
        QFAIL(qPrintable(QStringLiteral("no road %1").arg(road)));
    }
    QApplication::processEvents();
}

} // namespace

class TestSmetaRoads : public QObject
{
    Q_OBJECT

private:
    // Estimate №1 shown with its lines; `typed` says where the user typed: " X" into the
    // head's note, 3,5 into the volume of its line, or both; "1-А" over its number; or a new
    // line of job OK-2.
    static void showTyped(SmetaDock &dock, const QString &typed)
    {
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColDirect), storedDirect);
        if (typed.contains(QLatin1String("lines")))
            dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3,5"));
        if (typed == QLatin1String("new line")) {
            QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
            dock.typeInCell(1, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
            QCOMPARE(dock.cell(1, PanelSmetaLines::ColVolume), QStringLiteral("1"));
        }
        if (typed == QLatin1String("number")) {
            dock.panel->tabWidget->setCurrentIndex(0);
            SmetaDock::retype(dock.head->edSmetaNumber, QStringLiteral("1-А"));
        }
        if (typed.contains(QLatin1String("head"))) {
            dock.panel->tabWidget->setCurrentIndex(0);
            dock.head->edComment->setFocus();
            QTest::keyClick(dock.head->edComment, Qt::Key_End, Qt::ControlModifier);
            typeText(dock.head->edComment, QStringLiteral(" X"));
        }
        dock.panel->tabWidget->setCurrentIndex(0);
        QApplication::processEvents();
    }

    static QString storedOfOne()
    {
        return SmetaTest::rows(QStringLiteral("SELECT coalesce(S.comment, ''), L.volume FROM zv_Smeta S JOIN "
                                              "zv_Smeta_Lines L ON L.smeta_key = S.Smeta_key WHERE L.smeta_line_key = 1"))
            .value(0);
    }

    static QStringList roads()
    {
        return {"click", "Down", "Up", "name+Tab", "name+Esc", "house", "Поиск", "›", "‹", "Alt+R head",
                "Alt+К lines", "Esc head", "Esc lines", "tab ✕", "dock ✕", "quit"};
    }

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init()
    {
        SMETA_OPEN();
        TESTDB_EXEC(QString::fromUtf8(estimatesSql));
    }
    void cleanup() { TestDb::closeMain(); }

    // Nothing typed: no road asks. Those that show another estimate show it with its lines;
    // Alt+R keeps estimate №1 chosen, its line as stored.
    void nothingTypedAsksNothing_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("shown"); // the estimate the list, the head and the lines show after it
        const QStringList shown{"2", "2", "4", "2", "", "", "", "", "", "1", "1", "", "1", "-", "-", "-"};
        for (int each = 0; each < roads().size(); ++each)
            QTest::newRow(qPrintable(roads().at(each))) << roads().at(each) << shown.at(each);
    }

    void nothingTypedAsksNothing()
    {
        QFETCH(QString, road);
        QFETCH(QString, shown);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        showTyped(dock, QString());
        SmetaTest::QuestionWatch watch(QMessageBox::No);
        takeRoad(dock, road);
        QCOMPARE(watch.texts, QStringList());
        if (shown == QLatin1String("-"))
            return;
        QCOMPARE(dock.head->cmbList->currentCode(), shown);
        QCOMPARE(dock.lines->smetaKey, shown);
        if (shown == QLatin1String("1")) {
            QCOMPARE(dock.table()->rowCount(), 1);
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), storedVolume);
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColDirect), storedDirect);
        }
        // And once more: nothing asks.
        QVERIFY(QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion()));
        QCOMPARE(watch.texts, QStringList());
    }

    // Input in the head, in the lines, or in both, and each road: one question naming what
    // goes, "Нет" preselected. "Нет" leaves the list, the head and the lines on №1 with the
    // input (the stored figures of its line still as stored), and the window open.
    void typedInputAnsweredNo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("road");
        for (const QString typed : {"head", "number", "lines", "head+lines", "new line"}) {
            for (const QString &road : roads())
                QTest::newRow(qPrintable(typed + QLatin1String(", ") + road)) << typed << road;
        }
    }

    void typedInputAnsweredNo()
    {
        QFETCH(QString, typed);
        QFETCH(QString, road);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        showTyped(dock, typed);
        const bool headTyped = typed.contains(QLatin1String("head")) || typed == QLatin1String("number");
        const bool headAlone = typed == QLatin1String("head") || typed == QLatin1String("number");
        const QString number = typed == QLatin1String("number") ? QStringLiteral("1-А") : QStringLiteral("1");
        QStringList seen; // the estimate of the list, the head and the lines when asked
        auto watch = std::make_unique<SmetaTest::QuestionWatch>(QMessageBox::No, [&]() {
            seen << dock.head->cmbList->currentCode() << dock.head->edSmetaNumber->text() << dock.lines->smetaKey;
        });
        takeRoad(dock, road);
        const QStringList texts = watch->texts;
        const QList<bool> noPreselected = watch->noPreselected;
        watch.reset();
        // Esc on "Состав" drops nothing of the head.
        const bool nothingGoes = headAlone && road == QStringLiteral("Esc lines");
        QCOMPARE(texts.size(), nothingGoes ? 0 : 1);
        if (!nothingGoes) {
            QVERIFY(noPreselected.value(0));
            const QString named = headAlone ? headOnly : typed == QLatin1String("head+lines") ? headAndLines : linesOnly;
            // Esc on "Состав" names the lines alone: the head stays as typed.
            QString expected = road == QStringLiteral("Esc lines") ? linesEsc : named;
            // Closing the tab or quitting names the window as well.
            if (road == QStringLiteral("tab ✕") || road == QStringLiteral("dock ✕") || road == QStringLiteral("quit"))
                expected = QStringLiteral("В окне «Сметы» ") + expected.left(1).toLower() + expected.mid(1);
            QVERIFY2(texts.value(0).startsWith(expected), qPrintable(texts.value(0)));
            QCOMPARE(seen, (QStringList{"1", number, "1"}));
        }

        QVERIFY(dock.window->isVisible());
        QVERIFY(dock.panel->isVisible());
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(dock.head->tblReference->selectionModel()->selectedRows().value(0).row(),
                 dock.listedKeys().indexOf(QStringLiteral("1")));
        QCOMPARE(dock.head->edSmetaNumber->text(), number);
        QCOMPARE(dock.head->edComment->toPlainText(),
                 typed.contains(QLatin1String("head")) ? QStringLiteral(" X") : QString());
        QCOMPARE(dock.lines->smetaKey, QStringLiteral("1"));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume),
                 typed.contains(QLatin1String("lines")) ? QStringLiteral("3,5") : storedVolume);
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColDirect), storedDirect);
        QCOMPARE(dock.table()->rowCount(), typed == QLatin1String("new line") ? 2 : 1);
        if (typed == QLatin1String("new line"))
            QCOMPARE(dock.cell(1, PanelSmetaLines::ColJobNumber), QStringLiteral("OK-2"));
        QCOMPARE(storedOfOne(), QStringLiteral("|2"));
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta_Lines WHERE smeta_key = 1")),
                 QStringList{"1"});

        // Alt+D, where the road left the keyboard, names the estimate shown as stored in the
        // head, and deletes nothing in its lines.
        {
            QApplication::setActiveWindow(dock.window.get());
            if (road == QStringLiteral("tab ✕")) {
                // The orders stay shown, the keyboard in them once they are set up: the
                // estimates' tab is clicked to come back to them.
                QTRY_VERIFY([&dock]() {
                    for (QAbstractBasePanel *panel : dock.window->findChildren<QAbstractBasePanel *>()) {
                        if (panel->initPending())
                            return false;
                    }
                    return true;
                }());
                QTest::qWait(50);
                int tab = -1;
                QTabBar *bar = dockTab(dock, &tab);
                QVERIFY(bar);
                QVERIFY(bar->currentIndex() != tab);
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
                QApplication::processEvents();
            }
            SmetaTest::QuestionWatch deletion(QMessageBox::No);
            key(Qt::Key_D, Qt::AltModifier, QStringLiteral("d"));
            if (dock.panel->tabWidget->currentIndex() == 0) {
                QCOMPARE(deletion.texts.size(), 1);
                QVERIFY2(deletion.texts.at(0).startsWith(QStringLiteral("Удалить смету №1 от 05.12.2026")),
                         qPrintable(deletion.texts.at(0)));
            } else {
                QCOMPARE(deletion.texts, QStringList());
            }
        }

        // "Ok" of each part then stores the input into №1, asking nothing.
        SmetaTest::QuestionWatch none(QMessageBox::No);
        if (!headAlone) {
            dock.panel->tabWidget->setCurrentIndex(1);
            dock.saveLines();
        }
        if (headTyped) {
            dock.panel->tabWidget->setCurrentIndex(0);
            dock.saveHead();
        }
        QCOMPARE(none.texts, QStringList());
        QCOMPARE(storedOfOne(), QStringLiteral("%1|%2").arg(typed.contains(QLatin1String("head")) ? " X" : "",
                                                            typed.contains(QLatin1String("lines")) ? "3.5" : "2"));
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta_Lines WHERE smeta_key = 1")),
                 QStringList{typed == QLatin1String("new line") ? "2" : "1"});
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT Smeta_number FROM zv_Smeta WHERE Smeta_key = 1")),
                 QStringList{number});
    }

    // Input in the head and the lines, each road answered "Да": what the question named goes,
    // nothing of it stored; the road goes where it leads with nothing typed, and the next
    // road asks nothing. Esc on "Состав" drops the input of the lines alone (they show as
    // stored) and asks about nothing else: the head keeps its own, and that alone is asked
    // about next.
    void typedInputAnsweredYes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("shown");
        const QStringList shown{"2", "2", "4", "2", "", "", "", "", "", "1", "1", "", "1", "-", "-", "-"};
        for (const QString typed : {"head+lines", "new line"}) {
            for (int each = 0; each < roads().size(); ++each)
                QTest::newRow(qPrintable(typed + QLatin1String(", ") + roads().at(each)))
                    << typed << roads().at(each) << shown.at(each);
        }
    }

    void typedInputAnsweredYes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, road);
        QFETCH(QString, shown);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        showTyped(dock, typed);
        QPointer<PanelSmeta> panel = dock.panel;
        SmetaTest::QuestionWatch watch(QMessageBox::Yes);
        takeRoad(dock, road);
        QCOMPARE(watch.texts.size(), 1);
        QCOMPARE(storedOfOne(), QStringLiteral("|2"));
        if (shown == QLatin1String("-")) {
            // Closed and gone: nothing of it asks again.
            if (road == QLatin1String("quit")) {
                QVERIFY(!dock.window->isVisible());
                return;
            }
            QTRY_VERIFY(panel.isNull());
            QVERIFY(dock.window->inputMayGo());
            QCOMPARE(watch.texts.size(), 1);
            return;
        }
        QCOMPARE(dock.head->cmbList->currentCode(), shown);
        QCOMPARE(dock.lines->smetaKey, shown);
        const bool headKept = road == QStringLiteral("Esc lines") && typed.contains(QLatin1String("head"));
        QCOMPARE(dock.head->edComment->toPlainText(), headKept ? QStringLiteral(" X") : QString());
        if (shown == QLatin1String("1")) {
            QCOMPARE(dock.table()->rowCount(), 1);
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), storedVolume);
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColDirect), storedDirect);
        }
        QVERIFY(QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion()));
        QCOMPARE(watch.texts.size(), headKept ? 2 : 1);
        if (headKept)
            QVERIFY2(watch.texts.at(1).startsWith(headOnly), qPrintable(watch.texts.at(1)));
    }

    // The list could not be read (another connection had the estimates' table out of reach for
    // a moment) while estimate №1 is shown with a note typed: each road asks as with the list
    // read. "Нет" keeps the note on estimate №1; "Да" reads it anew as stored, or starts a new
    // estimate with nothing of №1 in it, nothing stored.
    void unreadListRoadsAsk_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("yes");
        for (const QString road : {"›", "Alt+R head", "Esc head"}) {
            QTest::newRow(qPrintable(road + QStringLiteral(", Нет"))) << road << false;
            QTest::newRow(qPrintable(road + QStringLiteral(", Да"))) << road << true;
        }
    }

    void unreadListRoadsAsk()
    {
        QFETCH(QString, road);
        QFETCH(bool, yes);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.panel->tabWidget->setCurrentIndex(0);
        const QString house = dock.head->cmbHouse->currentText();
        QVERIFY(!house.isEmpty());
        PEER_WRITE("ALTER TABLE zv_Smeta RENAME COLUMN Smeta_number TO Smeta_number_away");
        {
            DialogAnswerer answerer;
            inHead(dock, dock.head->edSmetaNumber);
            key(Qt::Key_R, Qt::AltModifier, QStringLiteral("r"));
            QTRY_VERIFY(!answerer.titles.isEmpty());
        }
        PEER_WRITE("ALTER TABLE zv_Smeta RENAME COLUMN Smeta_number_away TO Smeta_number");
        QCOMPARE(dock.listedKeys(), QStringList());
        // Still estimate №1, with its lines.
        QCOMPARE(dock.head->edSmetaNumber->text(), QStringLiteral("1"));
        QCOMPARE(dock.head->edSmetaDate->edDate->text(), QStringLiteral("05.12.2026"));
        QCOMPARE(dock.lines->smetaKey, QStringLiteral("1"));
        inHead(dock, dock.head->edComment);
        QTest::keyClick(dock.head->edComment, Qt::Key_End, Qt::ControlModifier);
        typeText(dock.head->edComment, QStringLiteral(" X"));
        QApplication::processEvents();
        QCOMPARE(dock.head->edComment->toPlainText(), QStringLiteral(" X"));

        SmetaTest::QuestionWatch watch(yes ? QMessageBox::Yes : QMessageBox::No);
        takeRoad(dock, road);
        QCOMPARE(watch.texts.size(), 1);
        QCOMPARE(storedOfOne(), QStringLiteral("|2"));
        if (!yes) {
            QCOMPARE(dock.head->edComment->toPlainText(), QStringLiteral(" X"));
            QCOMPARE(dock.head->cmbHouse->currentText(), house);
            QCOMPARE(dock.lines->smetaKey, QStringLiteral("1"));
            return;
        }
        const bool reread = road == QLatin1String("Alt+R head");
        QCOMPARE(dock.head->cmbList->currentCode(), reread ? QStringLiteral("1") : QString());
        QCOMPARE(dock.head->edComment->toPlainText(), QString());
        QCOMPARE(dock.head->cmbHouse->currentText(), reread ? house : QString());
        QCOMPARE(dock.lines->smetaKey, reread ? QStringLiteral("1") : QString());
        // Nothing typed is left: closing asks nothing more.
        QVERIFY(QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion()));
        QCOMPARE(watch.texts.size(), 1);
    }

    // A save or a deletion leaves nothing unsaved: closing the window, another estimate and
    // Alt+R ask nothing.
    void savedOrDeletedLeavesNothingUnsaved_data()
    {
        QTest::addColumn<QString>("act");
        for (const QString act : {"head Ok", "lines Ok", "both Ok", "Alt+D"})
            QTest::newRow(qPrintable(act)) << act;
    }

    void savedOrDeletedLeavesNothingUnsaved()
    {
        QFETCH(QString, act);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        showTyped(dock, act == QLatin1String("lines Ok") ? QStringLiteral("lines") : QStringLiteral("head+lines"));
        {
            SmetaTest::QuestionWatch yes(QMessageBox::Yes);
            if (act == QLatin1String("Alt+D")) {
                inHead(dock, dock.head->edComment);
                key(Qt::Key_D, Qt::AltModifier, QStringLiteral("d"));
                QCOMPARE(yes.texts.size(), 1);
                QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(*) FROM zv_Smeta_Lines WHERE smeta_key = 1")),
                         QStringList{"0"});
            } else {
                if (act != QLatin1String("head Ok")) {
                    dock.panel->tabWidget->setCurrentIndex(1);
                    dock.saveLines();
                }
                if (act != QLatin1String("lines Ok")) {
                    dock.panel->tabWidget->setCurrentIndex(0);
                    dock.saveHead();
                }
                QCOMPARE(yes.texts, QStringList());
            }
        }
        SmetaTest::QuestionWatch watch(QMessageBox::No);
        if (act == QLatin1String("head Ok")) {
            // The lines typed stay as typed, and are what is asked about.
            QVERIFY(!QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion()));
            QCOMPARE(watch.texts.size(), 1);
            QVERIFY2(watch.texts.at(0).startsWith(linesOnly), qPrintable(watch.texts.at(0)));
            return;
        }
        QVERIFY(QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion()));
        takeRoad(dock, QStringLiteral("Alt+R head"));
        takeRoad(dock, QStringLiteral("click"));
        QCOMPARE(watch.texts, QStringList());
        QCOMPARE(dock.lines->smetaKey, QStringLiteral("2"));
    }

    // The sum of the materials calculator handed to a line ("Вставить в смету") is input of
    // the lines: closing the window asks, naming them; "Нет" keeps it; Alt+R, "Да", shows the
    // line as stored.
    void calculatorSumIsInputOfTheLines()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        const QString materials = dock.cell(0, PanelSmetaLines::ColMaterials);
        QPointer<DlgJobMaterials> window = SmetaTest::openFirstLineCalculator(dock);
        QVERIFY(window);
        QTest::mouseClick(window->panel->pbOk, Qt::LeftButton);
        QTRY_VERIFY(!window || !window->isVisible());
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColMaterials), QStringLiteral("4 200,00"));
        {
            SmetaTest::QuestionWatch no(QMessageBox::No);
            takeRoad(dock, QStringLiteral("dock ✕"));
            QCOMPARE(no.texts, QStringList{"В окне «Сметы» изменения строк сметы №2 от 06.12.2026 на вкладке «Состав» "
                                           "не сохранены. Закрыть окно и отказаться от них?"});
        }
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColMaterials), QStringLiteral("4 200,00"));
        SmetaTest::QuestionWatch yes(QMessageBox::Yes);
        takeRoad(dock, QStringLiteral("Alt+К lines"));
        QCOMPARE(yes.texts.size(), 1);
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColMaterials), materials);
        QVERIFY(QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion()));
        QCOMPARE(yes.texts.size(), 1);
    }

    // Input in the head (a date of another price index) and in the lines, "Ok" of the head,
    // "Пересчитать": the question about the lines names them; "Да" stores them before they
    // are repriced, "Нет" drops them, and either leaves nothing unsaved; "Отмена" stores
    // nothing and leaves both as typed, which closing then names.
    void repricingOnOkSettlesTheLines_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedVolume");
        QTest::addColumn<QString>("storedDate");
        QTest::newRow("Да") << int(QMessageBox::Yes) << "3.5" << "2027-01-05";
        QTest::newRow("Нет") << int(QMessageBox::No) << "2" << "2027-01-05";
        QTest::newRow("Отмена") << int(QMessageBox::Cancel) << "2" << "2026-12-05";
    }

    void repricingOnOkSettlesTheLines()
    {
        QFETCH(int, answer);
        QFETCH(QString, storedVolume);
        QFETCH(QString, storedDate);
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES "
                                   "(3, 20001, '2027-01-01', 2.0);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        showTyped(dock, QStringLiteral("lines"));
        inHead(dock, dock.head->edSmetaDate->edDate);
        SmetaDock::retype(dock.head->edSmetaDate->edDate, QStringLiteral("05.01.2027"));
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::StandardButton(answer)});
            dock.saveHead();
            QCOMPARE(answerer.texts.size(), 2);
            QVERIFY2(answerer.texts.at(1).startsWith(QStringLiteral("Строки сметы «05.12.2026, №1 / ул. Заречная д. 1» "
                                                                    "изменены и не сохранены.")),
                     qPrintable(answerer.texts.at(1)));
        }
        const QStringList stored =
            SmetaTest::rows(QStringLiteral("SELECT L.volume, L.direct_exp_sum, cast(S.Smeta_date AS text) FROM zv_Smeta S JOIN "
                                           "zv_Smeta_Lines L ON L.smeta_key = S.Smeta_key WHERE L.smeta_line_key = 1"))
                .value(0)
                .split(QLatin1Char('|'));
        QCOMPARE(stored.size(), 3);
        QCOMPARE_NUMBER(stored.at(0), storedVolume);
        QCOMPARE_NUMBER(stored.at(1), answer == QMessageBox::Cancel ? QStringLiteral("140") : QStringLiteral("200"));
        QCOMPARE(stored.at(2).left(10), storedDate);
        SmetaTest::QuestionWatch watch(QMessageBox::No);
        const bool mayGo = QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion());
        if (answer != QMessageBox::Cancel) {
            QVERIFY(mayGo);
            QCOMPARE(watch.texts, QStringList());
            QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("1"));
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), answer == QMessageBox::Yes ? "3,5" : "2");
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColDirect), QStringLiteral("200,00"));
            return;
        }
        QVERIFY(!mayGo);
        QCOMPARE(watch.texts.size(), 1);
        QVERIFY2(watch.texts.at(0).startsWith(headAndLines), qPrintable(watch.texts.at(0)));
        QCOMPARE(dock.head->edSmetaDate->edDate->text(), QStringLiteral("05.01.2027"));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColVolume), QStringLiteral("3,5"));
    }

    // A new row: its volume (or its wages) typed, then its job number: the job's figures come
    // in around what was typed, which stays; the line costs what was typed makes of it.
    void typedBeforeTheJobStays_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected"); // volume, wages, full cost
        QTest::newRow("volume") << int(PanelSmetaLines::ColVolume) << "5"
                                << QStringList{"5", "127,50", "2 424,40"};
        QTest::newRow("wages") << int(PanelSmetaLines::ColWage) << "80"
                               << QStringList{"1", "80,00", "293,50"};
    }

    void typedBeforeTheJobStays()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(1, column, typed);
        dock.typeInCell(1, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
        QCOMPARE(dock.row(1, {PanelSmetaLines::ColVolume, PanelSmetaLines::ColWage, PanelSmetaLines::ColFull}),
                 expected);
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColOverheadShare), QStringLiteral("0,95"));
    }

    // A date that does not exist typed into the head, then the tab "Состав" clicked: told
    // once, and "Шапка" comes back with the keyboard in the date: no key lands in a tab not
    // shown, and Alt+D deletes nothing.
    void refusedDateKeepsTheHeadShown()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QLineEdit *date = dock.head->edSmetaDate->edDate;
        inHead(dock, date);
        SmetaDock::retype(date, QStringLiteral("31.02.2026"));
        SmetaTest::QuestionWatch watch(QMessageBox::Ok);
        QTabBar *bar = dock.panel->tabWidget->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
        QTRY_COMPARE(watch.texts.size(), 1);
        QVERIFY2(watch.texts.at(0).startsWith(QStringLiteral("Даты 31.02.2026 не существует")),
                 qPrintable(watch.texts.at(0)));
        QTRY_COMPARE(dock.panel->tabWidget->currentIndex(), 0);
        QApplication::setActiveWindow(dock.window.get());
        QTRY_COMPARE(dock.window->focusWidget(), static_cast<QWidget *>(date));
        QCOMPARE(date->text(), QStringLiteral("31.02.2026"));
        QCOMPARE(watch.texts.size(), 1);
    }

    // Nothing chosen, the house chosen: the date and number the program proposes are no
    // input, and no road asks about them.
    void proposalAsksNothing_data()
    {
        QTest::addColumn<QString>("road");
        for (const QString road : {"click", "›", "Alt+R head", "Esc head", "Alt+К lines", "dock ✕", "quit"})
            QTest::newRow(qPrintable(road)) << road;
    }

    void proposalAsksNothing()
    {
        QFETCH(QString, road);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        dock.head->cmbHouse->setFocus();
        dock.head->cmbHouse->setCurrentIndex(dock.head->cmbHouse->findText(QStringLiteral("ул. Заречная д. 1")));
        emit dock.head->cmbHouse->activated(dock.head->cmbHouse->currentIndex());
        QApplication::processEvents();
        QCOMPARE(dock.head->edSmetaNumber->text(), QStringLiteral("5"));
        SmetaTest::QuestionWatch watch(QMessageBox::No);
        takeRoad(dock, road);
        QCOMPARE(watch.texts, QStringList());
        if (road == QLatin1String("click"))
            QCOMPARE(dock.lines->smetaKey, QStringLiteral("2"));
    }

    // A stored line deleted ("Удалить строку", "Да"): it is gone from the database at once,
    // the line beside it stays as stored, and nothing is left unsaved: no road asks.
    void deletedLineLeavesNothingUnsaved_data()
    {
        QTest::addColumn<QString>("road");
        for (const QString road : {"click", "Alt+К lines", "Esc lines", "dock ✕"})
            QTest::newRow(qPrintable(road)) << road;
    }

    void deletedLineLeavesNothingUnsaved()
    {
        QFETCH(QString, road);
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, "
            "wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, "
            "full_sum) VALUES (3, 1, 2, 1, 484.88, 290.00, 127.50, 22.50, 75.00, 0.95, 121.13, 0.5, 63.75, "
            "484.88);\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.table()->rowCount(), 2);
        {
            SmetaTest::QuestionWatch yes(QMessageBox::Yes);
            dock.table()->setCurrentCell(0, PanelSmetaLines::ColVolume);
            QTest::mouseClick(dock.lines->pbDelRow, Qt::LeftButton);
            QCOMPARE(yes.texts.size(), 1);
        }
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key FROM zv_Smeta_Lines WHERE smeta_key = 1")),
                 QStringList{"3"});
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColDirect), QStringLiteral("290,00"));
        SmetaTest::QuestionWatch watch(QMessageBox::No);
        takeRoad(dock, road);
        QCOMPARE(watch.texts, QStringList());
    }

    // The materials calculator of a line: Esc and its closing (Alt+F4, its title line's ✕)
    // with nothing typed close it without a word; a price typed (committed, or still in its
    // cell's editor when the window is closed) asks once, "Нет" preselected and keeping the
    // window and the price; "Да" closes it, nothing goes into the line, and the lines hold
    // nothing unsaved. Esc in a cell's editor ends the edit, as in every table, dropping
    // what the cell's editor held: the next Esc closes the window without a word.
    void calculatorClosing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("road");
        for (const QString typed : {"", "price", "price in its editor"}) {
            for (const QString road : {"Esc", "close"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(typed.isEmpty() ? "nothing" : typed, road)))
                    << typed << road;
        }
    }

    void calculatorClosing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, road);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        QApplication::processEvents();
        const QString materials = dock.cell(0, PanelSmetaLines::ColMaterials);
        QPointer<DlgJobMaterials> window = SmetaTest::openFirstLineCalculator(dock);
        QVERIFY(window);
        QApplication::setActiveWindow(window);
        QTableWidget *table = window->panel->tblReference;
        if (!typed.isEmpty()) {
            table->setFocus();
            table->setCurrentCell(0, PanelJobMaterials::ColPrice);
            table->edit(table->currentIndex());
            auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(table->currentIndex()));
            QVERIFY(editor);
            editor->selectAll();
            typeText(editor, QStringLiteral("70"));
            if (typed == QLatin1String("price"))
                QTest::keyClick(editor, Qt::Key_Return);
        } else {
            table->setFocus();
        }
        QApplication::processEvents();
        const auto closeIt = [&]() {
            if (road == QLatin1String("Esc"))
                QTest::keyClick(window->focusWidget() ? window->focusWidget() : table, Qt::Key_Escape);
            else
                window->close();
            QApplication::processEvents();
        };
        if (typed == QLatin1String("price in its editor") && road == QLatin1String("Esc")) {
            SmetaTest::QuestionWatch none(QMessageBox::No);
            closeIt();
            QCOMPARE(none.texts, QStringList());
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->panel->cellText(0, PanelJobMaterials::ColPrice), QStringLiteral("180 000,00"));
            typed.clear();
        }
        if (!typed.isEmpty()) {
            SmetaTest::QuestionWatch no(QMessageBox::No);
            closeIt();
            QCOMPARE(no.texts, QStringList{"Изменения расчета стоимости материалов работы «Окраска стен» не "
                                           "сохранены. Закрыть окно и отказаться от них?"});
            QVERIFY(no.noPreselected.value(0));
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->panel->cellText(0, PanelJobMaterials::ColPrice), QStringLiteral("70,00"));
        }
        SmetaTest::QuestionWatch yes(QMessageBox::Yes);
        closeIt();
        QCOMPARE(yes.texts.size(), typed.isEmpty() ? 0 : 1);
        QTRY_VERIFY(!window || !window->isVisible());
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColMaterials), materials);
        QVERIFY(QAbstractBasePanel::windowInputMayGo(dock.panel, QAbstractBasePanel::closingQuestion()));
        QCOMPARE(yes.texts.size(), typed.isEmpty() ? 0 : 1);
    }

    void calculatorTypedBackAsksNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("road");
        for (const QString typed :
             {"price", "quantity", "volume", "volume as shown, in its field", "row added and taken away"}) {
            for (const QString road : {"Esc", "close"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(typed, road))) << typed << road;
        }
    }

    // The materials calculator of a line of estimate №2: a price or a quantity typed into its
    // table and typed back to what it showed, the volume typed and typed back (or typed as the
    // figure it shows, the field not left), an empty row added and taken away: the calculator
    // shows what it opened with, and Esc or its closing
    // closes it without a word, nothing going into the line nor left unsaved in the lines.
    // Then the volume typed (3): closing asks, "Нет" keeps the window and the volume.
    void calculatorTypedBackAsksNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, road);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QApplication::setActiveWindow(dock.window.get());
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        QApplication::processEvents();
        const QString materials = dock.cell(0, PanelSmetaLines::ColMaterials);
        const auto open = [&dock]() -> QPointer<DlgJobMaterials> {
            QPointer<DlgJobMaterials> window = SmetaTest::openFirstLineCalculator(dock);
            if (!window)
                return nullptr;
            QApplication::setActiveWindow(window);
            return window;
        };
        QPointer<DlgJobMaterials> window = open();
        QVERIFY(window);
        PanelJobMaterials *calculator = window->panel;
        QTableWidget *table = calculator->tblReference;
        const QString sum = calculator->lblSum->text();
        // A figure typed back as the user types it: its digits, without the blanks between
        // the groups of thousands.
        const auto digitsOf = [](QString text) {
            return text.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
        };
        if (typed == QLatin1String("price") || typed == QLatin1String("quantity")) {
            const int column = typed == QLatin1String("price") ? PanelJobMaterials::ColPrice
                                                               : PanelJobMaterials::ColQuantity;
            const QString shown = calculator->cellText(0, column);
            typeInTableCell(table, 0, column, QStringLiteral("7"));
            QVERIFY(calculator->lblSum->text() != sum);
            typeInTableCell(table, 0, column, digitsOf(shown));
            QCOMPARE(calculator->cellText(0, column), shown);
        } else if (typed == QLatin1String("volume")) {
            const QString shown = calculator->edVolume->text();
            SmetaDock::retype(calculator->edVolume, QStringLiteral("3"));
            QTest::keyClick(calculator->edVolume, Qt::Key_Tab);
            QVERIFY(calculator->lblSum->text() != sum);
            SmetaDock::retype(calculator->edVolume, digitsOf(shown));
            QTest::keyClick(calculator->edVolume, Qt::Key_Tab);
            QCOMPARE(calculator->edVolume->text(), shown);
        } else if (typed.startsWith(QLatin1String("volume as shown"))) {
            // "1" over "1,0000", the field not left: the same figure.
            const QString shown = calculator->edVolume->text();
            QString figure = calculator->edVolume->dbText();
            while (figure.contains(QLatin1Char('.')) && (figure.endsWith(QLatin1Char('0')) || figure.endsWith(QLatin1Char('.'))))
                figure.chop(1);
            SmetaDock::retype(calculator->edVolume, figure.replace(QLatin1Char('.'), QLatin1Char(',')));
            QVERIFY(calculator->edVolume->text() != shown);
        } else {
            const int rows = table->rowCount();
            QTest::mouseClick(calculator->pbAddRow, Qt::LeftButton);
            QCOMPARE(table->rowCount(), rows + 1);
            table->setCurrentCell(rows, PanelJobMaterials::ColQuantity);
            QTest::mouseClick(calculator->pbDelRow, Qt::LeftButton);
            QCOMPARE(table->rowCount(), rows);
        }
        QCOMPARE(calculator->lblSum->text(), sum);
        {
            SmetaTest::QuestionWatch none(QMessageBox::No);
            if (road == QLatin1String("Esc"))
                QTest::keyClick(window->focusWidget() ? window->focusWidget() : table, Qt::Key_Escape);
            else
                window->close();
            QApplication::processEvents();
            QCOMPARE(none.texts, QStringList());
        }
        QTRY_VERIFY(!window || !window->isVisible());
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColMaterials), materials);
        QVERIFY(!dock.lines->hasUnsavedInput());

        window = open();
        QVERIFY(window);
        SmetaDock::retype(window->panel->edVolume, QStringLiteral("3"));
        QTest::keyClick(window->panel->edVolume, Qt::Key_Tab);
        {
            SmetaTest::QuestionWatch no(QMessageBox::No);
            window->close();
            QApplication::processEvents();
            QCOMPARE(no.texts, QStringList{"Изменения расчета стоимости материалов работы «Окраска стен» не "
                                           "сохранены. Закрыть окно и отказаться от них?"});
        }
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->panel->edVolume->dbText(), QStringLiteral("3.0000"));
        SmetaTest::QuestionWatch yes(QMessageBox::Yes);
        window->close();
        QTRY_VERIFY(!window || !window->isVisible());
        QCOMPARE(yes.texts.size(), 1);
    }
};

VELMORA_TEST_MAIN(TestSmetaRoads)
#include "tst_db_smetaroads.moc"
