// Every road by which a window or the program closes, with and without typed input: the
// program started on the demo with every menu entry opened (twice, closed by either ✕ of its
// tab, opened again, its periods moved) ends without a question, and with input in several
// windows asks once, naming each and what goes in it; each
// window of the menus closes without one when nothing was typed, and asks ("Нет"
// preselected and keeping the input) when something was; the regular works ask for their
// figures; the inspection sheets ask nothing for the date and number they propose, also
// after another month or Alt+R, and ask for a comment typed.
#include "demoprogram.h"
#include "messageboxowners.h"
#include "questionanswer.h"

#include "mainwindowform.h"
#include "panelis.h"
#include "panelorderhead.h"
#include "panelorders.h"
#include "panelperiodedit.h"
#include "panelregularwork.h"
#include "panelworkplan.h"
#include "panelwp.h"
#include "panelzvinspectionsheets.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "russianwords.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSqlQuery>
#include <QTableWidget>

using namespace FormDriving;

class TestWindowClosing : public QObject
{
    Q_OBJECT

private:
    DemoProgram program;
    std::unique_ptr<MainWindow> &window = program.window;

    // Every enabled entry of the menus triggered, each window settled; what a window tells as
    // it opens (the address register missing) is no question.
    void walkTheMenus()
    {
        for (QAction *entry : window->ui->actions()) {
            if (!entry->isEnabled() || !entry->isVisible())
                continue;
            DialogAnswerer told;
            entry->trigger();
            QApplication::processEvents();
            QVERIFY2(QTest::qWaitFor([] {
                         for (QWidget *top : QApplication::topLevelWidgets()) {
                             if (top->isVisible() && initialising(top))
                                 return false;
                         }
                         return true;
                     }, 5000),
                     qPrintable(entry->objectName()));
            QTest::qWait(100);
            for (const QString &text : told.texts)
                QVERIFY2(!text.contains(notSaved), qPrintable(entry->objectName() + QStringLiteral(": ") + text));
        }
    }

    // The ✕ button on the tab of the work tab `code` clicked; false where it has no tab.
    bool clickTabClose(const QString &code)
    {
        int tab = -1;
        QTabBar *bar = program.tabOf(program.dockOf(code), &tab);
        QWidget *button = bar ? bar->tabButton(tab, QTabBar::RightSide) : nullptr;
        if (!button || !button->isVisible())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return true;
    }

    // A figure typed over the first figure of `part`'s lines that takes one, and Enter; false
    // where its lines have none.
    bool typeIntoCell(QAbstractBasePanel *part)
    {
        for (QTableWidget *table : part->findChildren<QTableWidget *>()) {
            if (!table->isVisible() || !table->isEnabled() || panelOf(table) != part)
                continue;
            for (int row = 0; row < table->rowCount(); ++row) {
                for (int column = 0; column < table->columnCount(); ++column) {
                    QTableWidgetItem *item = table->item(row, column);
                    if (!item || !(item->flags() & Qt::ItemIsEditable) || table->isColumnHidden(column))
                        continue;
                    const QString before = item->text();
                    bool figure = false;
                    QString(before).remove(QChar(0x00A0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&figure);
                    if (!figure)
                        continue;
                    table->setFocus();
                    table->setCurrentCell(row, column);
                    QTest::keyClick(table, Qt::Key_F2);
                    QWidget *editor = QApplication::focusWidget();
                    if (!editor || editor == table)
                        continue;
                    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                    typeText(editor, QStringLiteral("7"));
                    QTest::keyClick(editor, Qt::Key_Return);
                    QApplication::processEvents();
                    if (table->item(row, column) && table->item(row, column)->text() != before)
                        return true;
                }
            }
        }
        return false;
    }

    // The ✕ of the work tab's title line clicked (the dock raised first); false where the dock
    // shows no such button and is closed as its title line's ✕ closes it.
    bool clickTitleClose(const QString &code)
    {
        QDockWidget *dock = program.dockOf(code);
        if (!dock)
            return false;
        dock->raise();
        QApplication::processEvents();
        auto *button = dock->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
        const bool shown = button && button->isVisible();
        if (shown)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            dock->close();
        QApplication::processEvents();
        return shown;
    }

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }

    void init() { START_DEMO_PROGRAM(program); }

    void cleanup() { program.stop(); }

    // Every entry of the menus opened twice, one after another, nothing typed; the work tabs
    // closed, every other one by its tab's ✕ and the rest by their title line's ✕, the books
    // and other windows by their own; every entry opened again and every period of the work
    // tabs and reports moved a month forward and back: no road asks, and closing the main
    // window ends the program without a question.
    void menuWalkEndsWithoutQuestion()
    {
        walkTheMenus();
        walkTheMenus();
        QVERIFY(window->panelCodes.contains(QStringLiteral("6")));
        QVERIFY(window->panelCodes.contains(QStringLiteral("1")));
        {
            DialogAnswerer answerer({QMessageBox::No, QMessageBox::No, QMessageBox::No});
            const QStringList codes = window->panelCodes;
            int byTab = 0;
            int byTitle = 0;
            for (int each = 0; each < codes.size(); ++each) {
                if (each % 2 == 0 && clickTabClose(codes.at(each)))
                    ++byTab;
                else if (clickTitleClose(codes.at(each)))
                    ++byTitle;
                QVERIFY2(!window->panelCodes.contains(codes.at(each)), qPrintable(codes.at(each)));
            }
            QVERIFY(byTab >= 2);
            QVERIFY(byTitle >= 2);
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top != window.get() && top->isVisible() && top->isWindow())
                    QVERIFY2(top->close(), qPrintable(top->windowTitle()));
            }
            QApplication::processEvents();
            QCOMPARE(answerer.texts, QStringList());
        }
        walkTheMenus();
        QCOMPARE(window->panelCodes.size(), window->dockWidgets.size());
        int moved = 0;
        for (QDockWidget *dock : window->dockWidgets) {
            for (PanelPeriodEdit *period : dock->findChildren<PanelPeriodEdit *>()) {
                if (!period->isVisible() || !period->pbNext->isEnabled())
                    continue;
                const QString shown = period->periodText();
                DialogAnswerer answerer({QMessageBox::No});
                QTest::mouseClick(period->pbNext, Qt::LeftButton);
                QVERIFY(settled(dock));
                QVERIFY2(period->periodText() != shown, qPrintable(dock->windowTitle()));
                QTest::mouseClick(period->pbPrev, Qt::LeftButton);
                QVERIFY(settled(dock));
                QCOMPARE(period->periodText(), shown);
                QVERIFY2(answerer.texts.isEmpty(), qPrintable(dock->windowTitle() + QLatin1Char(' ') + answerer.texts.join('|')));
                ++moved;
            }
        }
        QVERIFY(moved >= 5);
        DialogAnswerer answerer({QMessageBox::No, QMessageBox::No, QMessageBox::No});
        const bool closed = window->close();
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(closed);
        QVERIFY(!window->isVisible());
    }

    // Input typed in three windows: the inspection sheets, the work plan that follows their
    // sheet (two work tabs) and a book. Quitting asks ONE question, "Нет" preselected, naming
    // each window and what goes in it; "Нет" keeps the program, each window on its record
    // with its input, and the book's Ok then stores what was typed. Quitting again names the
    // two tabs left; "Да" ends the program without another question.
    void quittingAsksOnceForEveryWindow()
    {
        auto *sheets = qobject_cast<PanelIS *>(program.open(QStringLiteral("actInspection")));
        QVERIFY(sheets);
        PanelZvInspectionSheets *head = sheets->pnlInspectionSheets;
        QVERIFY(clickRow(head, QStringLiteral("2")));
        QCOMPARE(head->SheetKey, QStringLiteral("2"));
        const QString sheetName = head->cmbList->currentText();
        QTest::mouseClick(head->pbGoWorkPlan, Qt::LeftButton);
        QDockWidget *plansDock = program.dockOf(QStringLiteral("2"));
        auto *plans = plansDock ? qobject_cast<PanelWP *>(plansDock->widget()) : nullptr;
        QVERIFY(plans && settled(plans));
        QCOMPARE(plans->pnlWorkPlan->PlanKey, QStringLiteral("1"));

        program.dockOf(QStringLiteral("1"))->raise();
        typeOver(head->edComment, QStringLiteral("Осмотр кровли и чердака"));
        plansDock->raise();
        typeOver(plans->pnlWorkPlan->edComment, QStringLiteral("Ремонт кровли в декабре"));
        QPointer<QWidget> book = program.open(QStringLiteral("actDefects"));
        QVERIFY(book);
        auto *defects = book->findChild<QReferencePanel *>();
        QVERIFY(defects && clickRow(defects, QStringLiteral("2")));
        auto *name = book->findChild<QLineEdit *>(QStringLiteral("edDefectName"));
        QVERIFY(name);
        typeOver(name, QStringLiteral("Протечки кровли"));

        const QString sheetsTitle = program.dockOf(QStringLiteral("1"))->windowTitle();
        const QString plansTitle = plansDock->windowTitle();
        const QString quitting = QStringLiteral("Выйти из программы и отказаться от них?");
        MessageBoxOwners shown;
        const AskedQuestion kept = answerQuestion([&] { QVERIFY(!window->close()); }, false, true);
        QCOMPARE(kept.text, QStringLiteral("Не сохранены: в окне «%1» — изменения ведомости осмотра «%2»; в окне «%3» — "
                                           "изменения плана работ №1 от 04.12.2026; в окне «%4» — изменения записи "
                                           "«Протечки». %5")
                                .arg(sheetsTitle, sheetName, plansTitle, book->windowTitle(), quitting));
        QVERIFY(kept.noPreselected);
        QCOMPARE(shown.texts.size(), 1);
        QVERIFY(window->isVisible() && book && book->isVisible());
        QVERIFY(window->panelCodes.contains(QStringLiteral("1")) && window->panelCodes.contains(QStringLiteral("2")));
        QCOMPARE(head->SheetKey, QStringLiteral("2"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edComment->toPlainText(), QStringLiteral("Осмотр кровли и чердака"));
        QCOMPARE(plans->SheetKey, QStringLiteral("2"));
        QCOMPARE(plans->pnlWorkPlan->PlanKey, QStringLiteral("1"));
        QCOMPARE(plans->pnlWorkPlan->edComment->toPlainText(), QStringLiteral("Ремонт кровли в декабре"));
        QCOMPARE(defects->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(name->text(), QStringLiteral("Протечки кровли"));

        // The book's input kept is stored by its Ok.
        QTest::mouseClick(defects->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QSqlQuery stored(mainDatabase);
        QVERIFY(stored.exec(QStringLiteral("SELECT defect_name FROM zv_defects WHERE defect_key = 2")) && stored.next());
        QCOMPARE(stored.value(0).toString(), QStringLiteral("Протечки кровли"));

        // The two tabs left in one question; "Да" ends the program, asking nothing more.
        MessageBoxOwners last;
        const AskedQuestion dropped = answerQuestion([&] { QVERIFY(window->close()); }, true, true);
        QCOMPARE(dropped.text, QStringLiteral("Не сохранены: в окне «%1» — изменения ведомости осмотра «%2»; в окне «%3» — "
                                              "изменения плана работ №1 от 04.12.2026. %4")
                                   .arg(sheetsTitle, sheetName, plansTitle, quitting));
        QCOMPARE(last.texts.size(), 1);
        QVERIFY(!window->isVisible());
    }

    // Input typed in one window alone: quitting asks in that window's words, naming it; a
    // book closed giving its input up, and so hidden, never asks again.
    void quittingNamesTheOneWindow()
    {
        auto *orders = qobject_cast<PanelOrders *>(program.open(QStringLiteral("actOrders")));
        QVERIFY(orders);
        const QString ordersTitle = program.dockOf(QStringLiteral("3"))->windowTitle();
        typeOver(orders->head->edComment, QStringLiteral("Срочно"));
        QPointer<QWidget> book = program.open(QStringLiteral("actDefects"));
        QVERIFY(book);
        QLineEdit *name = firstField(book);
        QVERIFY(name);
        typeOver(name, QStringLiteral("Протечка"));
        answerQuestion([&] { book->close(); }, true);
        QTRY_VERIFY(!book || !book->isVisible());

        MessageBoxOwners shown;
        const AskedQuestion kept = answerQuestion([&] { QVERIFY(!window->close()); }, false, true);
        QCOMPARE(kept.text, QStringLiteral("Изменения в окне «%1» не сохранены. Выйти из программы и отказаться от них?")
                                .arg(ordersTitle));
        QVERIFY(kept.noPreselected);
        QCOMPARE(shown.texts.size(), 1);
        QCOMPARE(orders->head->edComment->toPlainText(), QStringLiteral("Срочно"));
    }

    // Each window of the menus: opened and closed with nothing typed, no question; a text
    // typed into its form, closed: asked, "Нет" preselected; "Нет" keeps the window and the
    // text; then "Да" closes it.
    void eachWindowAsksOnlyForInput_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("fieldName");  // the field typed into; empty: the first of the form
        MainWindowForm form;
        QMainWindow scratch;
        form.setupUi(&scratch);
        for (QAction *entry : form.actions()) {
            // The house passport's area belongs to a house chosen; without one its note is typed.
            const QString field = entry->objectName() == QLatin1String("actHouseConstruction") ? QStringLiteral("edComment")
                                                                                                 : QString();
            if (ReferenceWindows::has(entry->objectName()))
                QTest::newRow(qPrintable(entry->objectName())) << entry->objectName() << field;
        }
    }

    void eachWindowAsksOnlyForInput()
    {
        QFETCH(QString, entry);
        QFETCH(QString, fieldName);
        QPointer<QWidget> book;
        book = program.open(entry);
        QVERIFY(book);
        {
            DialogAnswerer answerer({QMessageBox::No});
            book->close();
            QApplication::processEvents();
            QCOMPARE(answerer.texts, QStringList());
        }
        QTRY_VERIFY(!book || !book->isVisible());

        book = program.open(entry);
        QVERIFY(book);
        QWidget *field = fieldName.isEmpty() ? firstField(book) : book->findChild<QWidget *>(fieldName);
        if (!field)
            QSKIP("the window has no field to type into");
        auto *line = qobject_cast<QLineEdit *>(field);
        const QString typed =
            line ? (line->validator() ? QStringLiteral("7") : QStringLiteral("Введено")).left(line->maxLength())
                 : QStringLiteral("Введено");
        const auto shown = [field, line] {
            return line ? line->text() : qobject_cast<QPlainTextEdit *>(field)->toPlainText();
        };
        typeOver(field, typed);
        // The window behind the main window, and the main window closed: asked as well.
        const AskedQuestion asked = answerQuestion([&] { book->close(); }, false);
        QVERIFY2(asked.text.contains(notSaved), qPrintable(entry + QStringLiteral(": ") + field->objectName()));
        QVERIFY(asked.noPreselected);
        QVERIFY(book && book->isVisible());
        QCOMPARE(shown(), typed);
        const AskedQuestion quitting = answerQuestion([&] { window->close(); }, false);
        QVERIFY2(quitting.text.contains(book->windowTitle()), qPrintable(quitting.text));
        QVERIFY(window->isVisible() && book && book->isVisible());
        answerQuestion([&] { book->close(); }, true);
        QTRY_VERIFY(!book || !book->isVisible());
    }

    // Another period chosen in a work tab, nothing typed: neither the tab's ✕ nor quitting
    // asks.
    void periodChoiceIsNoInput_data()
    {
        QTest::addColumn<QString>("entry");
        for (const char *entry : {"actInspection", "actWorkPlan", "actOrders", "actSmeta", "actRegularWork"})
            QTest::newRow(entry) << QString::fromLatin1(entry);
    }

    void periodChoiceIsNoInput()
    {
        QFETCH(QString, entry);
        QWidget *dock = program.open(entry);
        QVERIFY(dock);
        auto *period = dock->findChild<PanelPeriodEdit *>();
        QVERIFY(period);
        const QString month = period->cmbMonth->currentCode();
        period->setPeriod(period->edYear->text(), month == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
        QApplication::processEvents();
        QVERIFY(settled(dock));
        QVERIFY(period->cmbMonth->currentCode() != month);
        DialogAnswerer answerer({QMessageBox::No});
        QVERIFY(window->inputMayGo());
        QCOMPARE(answerer.texts, QStringList());
    }

    void closingATabNamesIt_data()
    {
        QTest::addColumn<bool>("byTab");
        QTest::addColumn<bool>("floating");
        QTest::newRow("its tab's ✕, another tab shown") << true << false;
        QTest::newRow("its title line's ✕") << false << false;
        QTest::newRow("its title line's ✕, floating") << false << true;
    }

    // A work tab with figures typed, behind another tab or floating: its tab's ✕ (the tab not
    // shown) or its title line's ✕ asks naming it, "Нет" preselected, and "Нет" keeps it and its
    // figures; "Да" closes it alone.
    void closingATabNamesIt()
    {
        QFETCH(bool, byTab);
        QFETCH(bool, floating);
        QWidget *dock = program.open(QStringLiteral("actRegularWork"));
        QVERIFY(dock);
        auto *works = panelIn<PanelRegularWork>(dock);
        QVERIFY(works);
        typeOver(works->edVolume, QStringLiteral("5"));
        QVERIFY(program.open(QStringLiteral("actOrders")));
        if (floating) {
            program.dockOf(QStringLiteral("6"))->setFloating(true);
            QApplication::processEvents();
        }
        const QString title = program.dockOf(QStringLiteral("6"))->windowTitle();
        const auto close = [&] {
            // A floating dock's title line may be the window system's: its ✕ closes the dock.
            if (byTab)
                QVERIFY(clickTabClose(QStringLiteral("6")));
            else
                QVERIFY(clickTitleClose(QStringLiteral("6")) || floating);
        };
        const AskedQuestion kept = answerQuestion(close, false);
        QVERIFY2(kept.text.contains(notSaved) && kept.text.contains(QStringLiteral("«%1»").arg(title)),
                 qPrintable(kept.text));
        QVERIFY(kept.noPreselected);
        QVERIFY(window->panelCodes.contains(QStringLiteral("6")));
        QCOMPARE(works->edVolume->dbText().toDouble(), 5.0);
        answerQuestion(close, true);
        QVERIFY(!window->panelCodes.contains(QStringLiteral("6")));
        QVERIFY(window->panelCodes.contains(QStringLiteral("3")));
        VERIFY_NOTHING_ASKED(program, "the tab closed");
    }

    // The regular works: a volume and a sum typed, then the tab's ✕, Esc-free quitting of the
    // program: each asks, "Нет" keeps the figures. Nothing typed: neither asks.
    void regularWorksAskForTheirFigures()
    {
        QWidget *dock = program.open(QStringLiteral("actRegularWork"));
        QVERIFY(dock);
        auto *works = panelIn<PanelRegularWork>(dock);
        QVERIFY(works);
        {
            DialogAnswerer answerer({QMessageBox::No});
            QVERIFY(window->inputMayGo());
            QCOMPARE(answerer.texts, QStringList());
        }
        typeOver(works->edVolume, QStringLiteral("5"));
        typeOver(works->edSumPlan, QStringLiteral("12000"));
        const AskedQuestion tab = answerQuestion([&] { program.closeTab(QStringLiteral("6")); }, false);
        QVERIFY2(tab.text.contains(notSaved) && tab.text.contains(QStringLiteral("«Наряды для регулярных работ»")),
                 qPrintable(tab.text));
        QVERIFY(tab.noPreselected);
        QVERIFY(window->panelCodes.contains(QStringLiteral("6")));
        const AskedQuestion quit = answerQuestion([&] { window->close(); }, false);
        QVERIFY2(quit.text.contains(QStringLiteral("Наряды для регулярных работ")), qPrintable(quit.text));
        QVERIFY(window->isVisible());
        QCOMPARE(works->edVolume->dbText().toDouble(), 5.0);
        QCOMPARE(works->edSumPlan->dbText(), QStringLiteral("12000.00"));

        // Esc over the typed figures asks first; «Да» clears the form, and what it proposes
        // again is no input.
        works->edVolume->setFocus();
        const AskedQuestion esc = answerQuestion([&] { QTest::keyClick(works->edVolume, Qt::Key_Escape); }, true);
        QVERIFY2(!esc.text.isEmpty(), "Esc dropped the typed figures without a question");
        QVERIFY(esc.noPreselected);
        QApplication::processEvents();
        QCOMPARE(works->edVolume->text(), QString());
        DialogAnswerer answerer({QMessageBox::No});
        program.closeTab(QStringLiteral("6"));
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(!window->panelCodes.contains(QStringLiteral("6")));
    }

    // The inspection sheets propose a date and a number: opened, another month chosen, Alt+R
    // with no sheet shown, Esc: nothing asks at the tab's ✕ or at quitting. A comment typed
    // into the new sheet asks.
    void sheetProposalsAreNoInput()
    {
        QWidget *dock = program.open(QStringLiteral("actInspection"));
        QVERIFY(dock);
        auto *sheets = panelIn<PanelZvInspectionSheets>(dock);
        QVERIFY(sheets);
        QVERIFY(!sheets->edNumber->text().isEmpty());
        const auto nothingAsked = [this](const char *step) {
            DialogAnswerer answerer({QMessageBox::No});
            const bool may = window->inputMayGo();
            QVERIFY2(may && answerer.texts.isEmpty(), step);
        };
        nothingAsked("opened");
        const QString month = sheets->periodEdit->cmbMonth->currentCode();
        const QString other = month == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
        sheets->periodEdit->setPeriod(sheets->periodEdit->edYear->text(), other);
        QApplication::processEvents();
        QCOMPARE(sheets->periodEdit->cmbMonth->currentCode(), other);
        nothingAsked("another month");
        sheets->edComment->setFocus();
        QTest::keyClick(sheets->edComment, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        nothingAsked("Alt+R");
        QTest::keyClick(sheets->edComment, Qt::Key_Escape);
        QApplication::processEvents();
        nothingAsked("Esc");

        typeOver(sheets->edComment, QStringLiteral("Осмотр кровли"));
        const AskedQuestion tab = answerQuestion([&] { program.closeTab(QStringLiteral("1")); }, false);
        QVERIFY2(tab.text.contains(notSaved), qPrintable(tab.text));
        QVERIFY(window->panelCodes.contains(QStringLiteral("1")));
        QCOMPARE(sheets->edComment->toPlainText(), QStringLiteral("Осмотр кровли"));
        // The comment given up: the tab closes without another word.
        answerQuestion([&] { program.closeTab(QStringLiteral("1")); }, true);
        QTRY_VERIFY(!window->panelCodes.contains(QStringLiteral("1")));
        DialogAnswerer answerer({QMessageBox::No});
        QVERIFY(window->close());
        QCOMPARE(answerer.texts, QStringList());
    }

    void closedTabComesBackClean_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("byTab");
        for (const char *entry : {"actInspection", "actWorkPlan", "actOrders", "actSmeta", "actRegularWork"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, its tab's ✕").arg(entry))) << QString::fromLatin1(entry) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, its title line's ✕").arg(entry))) << QString::fromLatin1(entry)
                                                                                         << false;
        }
    }

    // A work tab with a record chosen in each list and text typed into every part it shows
    // (the head, «Состав», the tabs of its parts), closed by its tab's ✕ (another tab beside it)
    // or its title line's ✕ with «Да» to its one question: opened again from the menu it
    // shows none of what was typed, and neither its ✕ nor quitting asks.
    void closedTabComesBackClean()
    {
        QFETCH(QString, entry);
        QFETCH(bool, byTab);
        const QString code = panelCodeOfAction(entry);
        if (byTab)
            QVERIFY(program.open(entry == QLatin1String("actOrders") ? QStringLiteral("actSmeta") : QStringLiteral("actOrders")));
        QWidget *dock = program.open(entry);
        QVERIFY(dock);
        QList<QAbstractBasePanel *> parts;
        if (auto *panel = qobject_cast<QAbstractBasePanel *>(dock))
            parts << panel;
        parts += dock->findChildren<QAbstractBasePanel *>();
        QStringList typedInto;
        {
            DialogAnswerer unasked({QMessageBox::No, QMessageBox::No});
            for (QAbstractBasePanel *part : qAsConst(parts)) {
                auto *list = qobject_cast<QReferencePanel *>(part);
                bringIntoView(part);
                if (list && list->cmbList->currentIndex() < 0 && list->cmbList->count() > 0)
                    (void)clickRow(list, list->cmbList->codeAt(0));
            }
            for (QAbstractBasePanel *part : qAsConst(parts)) {
                bringIntoView(part);
                const QList<QWidget *> fields = typeableFields(part);
                if (!fields.isEmpty()) {
                    typeOver(fields.first(), typedFor(fields.first()));
                    typedInto << fields.first()->objectName();
                } else if (typeIntoCell(part)) {
                    typedInto << part->metaObject()->className();
                }
            }
            // A figure refused in a cell is told, not asked about.
            for (const QString &text : unasked.texts)
                QVERIFY2(!text.contains(notSaved), qPrintable(text));
        }
        QVERIFY2(typedInto.size() >= 2 || entry == QLatin1String("actRegularWork"), qPrintable(typedInto.join(',')));
        const QString title = program.dockOf(code)->windowTitle();
        const auto close = [&] {
            if (byTab)
                QVERIFY(clickTabClose(code));
            else
                (void)clickTitleClose(code);
        };
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
            close();
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.at(0).contains(QStringLiteral("«%1»").arg(title)), qPrintable(answerer.texts.at(0)));
        }
        QVERIFY(!window->panelCodes.contains(code));
        VERIFY_NOTHING_ASKED(program, "the tab closed");

        QWidget *again = program.open(entry);
        QVERIFY(again);
        for (QLineEdit *edit : again->findChildren<QLineEdit *>())
            QVERIFY2(!edit->text().contains(QStringLiteral("Проверка")), qPrintable(edit->objectName()));
        for (QPlainTextEdit *edit : again->findChildren<QPlainTextEdit *>())
            QVERIFY2(!edit->toPlainText().contains(QStringLiteral("Проверка")), qPrintable(edit->objectName()));
        VERIFY_NOTHING_ASKED(program, "opened again");
        {
            DialogAnswerer answerer({QMessageBox::No});
            close();
            QCOMPARE(answerer.texts, QStringList());
        }
        QVERIFY(!window->panelCodes.contains(code));
    }
};

START_UP_ROAD_TEST_MAIN(TestWindowClosing)
#include "tst_db_windowclosing.moc"
