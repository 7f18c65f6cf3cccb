// Typed input known where it is typed, on the roads around the document windows, through
// the program started on the demo: a work tab closed by its title line's button is gone like
// one closed by its tab's; Esc in a book over a name and a text typed into its list asks once;
// a member deleted leaves nothing unsaved; the material books' "Поиск" keeps the record shown
// and asks before dropping a typed price; another full name picked in the coefficients asks
// (both questions name the record shown, though the list refilled no longer holds it); a
// person found a duplicate keeps the book and what was typed ("Нет" preselected); the
// materials calculator asks before a typed price goes; a date or a figure refused as another
// work tab is clicked keeps its own tab shown, so that no key lands in a window the user does
// not see. The program's own
// fills are no input, the user's key clicks are.
#include "demoprogram.h"
#include "questionanswer.h"

#include "dlgjobmaterials.h"
#include "mainwindowform.h"
#include "panelkoeff.h"
#include "paneljobmaterials.h"
#include "panelmaterialdated.h"
#include "panelorderhead.h"
#include "panelpersons.h"
#include "panelregularwork.h"
#include "panelsmetahead.h"
#include "panelzvbrigadelines.h"
#include "panelzvbrigades.h"
#include "panelzvdefects.h"
#include "panelhierarchy.h"
#include "panelzvjobs.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qmodmainwindow.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "russianwords.h"

#include <QPointer>
#include <QSqlQuery>

using namespace FormDriving;

namespace {

// The row of the book's list whose column `column` shows `text`, chosen.
bool chooseRowShowing(QReferencePanel *panel, const QString &text, int column = 0)
{
    QAbstractItemModel *model = panel->tblReference->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, column).data().toString().contains(text)) {
            panel->operateSelection(model->index(row, 0));
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

int countOf(const QString &statement)
{
    QSqlQuery query(mainDatabase);
    return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class TestTypedRoads : public QObject
{
    Q_OBJECT

private:
    DemoProgram program;
    std::unique_ptr<MainWindow> &window = program.window;

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }

    void init() { START_DEMO_PROGRAM(program); }

    void cleanup() { program.stop(); }

    void titleCloseRemovesTheTab_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("beside another tab") << true;
        QTest::newRow("the only tab") << false;
    }

    // A work tab, alone or beside another, figures typed, closed by its title line's ✕: one
    // question, "Нет" keeps it; "Да" and it is gone, its panel deleted; quitting asks nothing
    // more, nor does another tab opened after it, and opened again from the menu it shows
    // nothing of what was typed.
    void titleCloseRemovesTheTab()
    {
        QFETCH(bool, beside);
        if (beside)
            QVERIFY(program.open(QStringLiteral("actSmeta")));
        QPointer<QWidget> dock = program.open(QStringLiteral("actRegularWork"));
        QVERIFY(dock);
        auto *works = panelIn<PanelRegularWork>(dock);
        QVERIFY(works);
        typeOver(works->edVolume, QStringLiteral("5"));
        const AskedQuestion kept = answerQuestion([&] { program.dockOf(QStringLiteral("6"))->close(); }, false);
        QVERIFY2(kept.text.contains(notSaved), qPrintable(kept.text));
        QVERIFY(window->panelCodes.contains(QStringLiteral("6")));
        const AskedQuestion gone = answerQuestion([&] { program.dockOf(QStringLiteral("6"))->close(); }, true);
        QVERIFY2(gone.text.contains(notSaved), qPrintable(gone.text));
        QVERIFY(!window->panelCodes.contains(QStringLiteral("6")));
        QTRY_VERIFY(!dock);
        VERIFY_NOTHING_ASKED(program, "after the tab closed by its title line");
        QVERIFY(program.open(QStringLiteral("actInspection")));
        VERIFY_NOTHING_ASKED(program, "another tab opened after it");
        QWidget *again = program.open(QStringLiteral("actRegularWork"));
        QVERIFY(again);
        QCOMPARE(panelIn<PanelRegularWork>(again)->edVolume->text(), QString());
        VERIFY_NOTHING_ASKED(program, "opened again");
    }

    // «Дефекты»: a name typed over the record shown and a text typed into the list's combo,
    // Esc: one question; "Да" clears the form and nothing asks any more.
    void defectsEscAsksOnce()
    {
        QPointer<QWidget> book = program.open(QStringLiteral("actDefects"));
        QVERIFY(book);
        auto *defects = panelIn<PanelZvDefects>(book);
        QVERIFY(defects);
        QVERIFY(chooseRowShowing(defects, QStringLiteral("Засор")));
        QVERIFY(!defects->edDefectName->text().isEmpty());
        defects->edDefectName->setFocus();
        QTest::keyClick(defects->edDefectName, Qt::Key_End);
        typeText(defects->edDefectName, QStringLiteral(" X"));
        typeOver(defects->cmbList, QStringLiteral("Трещ"));
        DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes});
        QTest::keyClick(defects->cmbList, Qt::Key_Escape);
        QTest::qWait(100);
        QApplication::processEvents();
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(defects->edDefectName->text(), QString());
        DialogAnswerer after({QMessageBox::No});
        QVERIFY(book->close());
        QCOMPARE(after.texts, QStringList());
    }

    // «Бригады»: a member clicked and deleted (Alt+D, "Да"): closing, Alt+R and Esc ask
    // nothing.
    void memberDeletionLeavesNothingUnsaved()
    {
        QPointer<QWidget> book = program.open(QStringLiteral("actBrigades"));
        QVERIFY(book);
        auto *brigades = panelIn<PanelZvBrigades>(book);
        QVERIFY(brigades);
        QVERIFY(chooseRowShowing(brigades, QStringLiteral("Кровельная")));
        auto *members = brigades->brigadeLines;
        QTRY_VERIFY(members->tblReference->model() && members->tblReference->model()->rowCount() == 2);
        members->operateSelection(members->tblReference->model()->index(0, 0));
        QApplication::processEvents();
        members->tblReference->setFocus();
        const AskedQuestion deletion = answerQuestion([&] { members->operateDeletion(); }, true);
        QVERIFY2(!deletion.text.isEmpty(), "Alt+D asked nothing");
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM zv_Brigade_lines WHERE Brigade_key = 1")), 1);
        DialogAnswerer answerer({QMessageBox::No, QMessageBox::No, QMessageBox::No});
        QTest::keyClick(members->tblReference, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        QTest::keyClick(members->tblReference, Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(book->close());
        QCOMPARE(answerer.texts, QStringList());
    }

    // The jobs directory: a job shown, its full name typed over, another job chosen by its
    // name in the picker: asked; "Нет" leaves the picker, the list and the form on the job
    // shown with what was typed; "Да" shows the job chosen.
    void jobChosenByNameAsks()
    {
        QPointer<QWidget> book = program.open(QStringLiteral("actJobs"));
        QVERIFY(book);
        auto *jobs = panelIn<PanelZvJobs>(book);
        QVERIFY(jobs);
        jobs->cmbList->select(QStringLiteral("7"));
        QApplication::processEvents();
        QCOMPARE(jobs->cmbList->currentCode(), QStringLiteral("7"));
        QCOMPARE(jobs->cmbJobName->currentKey(), QStringLiteral("7"));
        jobs->edJobNameFull->setFocus();
        QTest::keyClick(jobs->edJobNameFull, Qt::Key_End);
        typeText(jobs->edJobNameFull, QStringLiteral(" X"));
        const QString typed = jobs->edJobNameFull->text();
        QPopComboBox *level = nullptr;
        for (QPopComboBox *each : jobs->cmbJobName->cmbName) {
            if (each && each->currentCode() == QLatin1String("7"))
                level = each;
        }
        QVERIFY(level);
        const int other = level->findText(QStringLiteral("Разборка кровель из листовой стали"));
        QVERIFY(other >= 0);
        const auto choose = [&] {
            level->setFocus();
            QTest::keyClick(level, other < level->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
            QApplication::processEvents();
        };
        const AskedQuestion no = answerQuestion(choose, false);
        QVERIFY2(no.text.contains(notSaved), qPrintable(no.text));
        QVERIFY(no.noPreselected);
        QCOMPARE(jobs->cmbJobName->currentKey(), QStringLiteral("7"));
        QCOMPARE(jobs->cmbList->currentCode(), QStringLiteral("7"));
        QCOMPARE(jobs->edJobNameFull->text(), typed);
        for (QPopComboBox *each : jobs->cmbJobName->cmbName) {
            if (each && each->currentCode() == QLatin1String("7"))
                level = each;
        }
        const AskedQuestion yes = answerQuestion(choose, true);
        QVERIFY2(yes.text.contains(notSaved), qPrintable(yes.text));
        QTRY_COMPARE(jobs->cmbList->currentCode(), QStringLiteral("8"));
        QCOMPARE(jobs->edJobNameFull->text(), QStringLiteral("Разборка покрытий кровель из листовой стали"));
        VERIFY_NOTHING_ASKED(program, "after the job chosen");
    }

    // «Цены материалов» and «Остатки материалов»: a figure typed over a record, "Поиск" by a
    // number the record does not have: asked, naming the record; "Нет" keeps the list, the
    // record and the figure.
    // "Поиск" by the record's own number: no question, the record stays chosen, and Ok writes
    // it (no second row). Nothing typed: the record leaves without a question.
    void materialSearchKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("table");
        QTest::newRow("prices") << QStringLiteral("actMaterialPrice") << QStringLiteral("zv_element_prices");
        QTest::newRow("rests") << QStringLiteral("actMaterialRest") << QStringLiteral("zv_element_rests");
    }

    void materialSearchKeepsTheRecord()
    {
        QFETCH(QString, entry);
        QFETCH(QString, table);
        QPointer<QWidget> book = program.open(entry);
        QVERIFY(book);
        auto *dated = panelIn<PanelMaterialDated>(book);
        QVERIFY(dated);
        QAbstractItemModel *model = dated->tblReference->model();
        QVERIFY(model && model->rowCount() > 0);
        // The first row of a material with a stuff number: its number's start and another's.
        int chosen = -1;
        for (int row = 0; row < model->rowCount() && chosen < 0; ++row) {
            if (model->index(row, 3).data().toString().startsWith(QLatin1String("12.1.02")))
                chosen = row;
        }
        if (chosen < 0)
            QSKIP("the demo holds no row of roofing felt in this book");
        dated->operateSelection(model->index(chosen, 0));
        QApplication::processEvents();
        const QString code = dated->cmbList->currentCode();
        QVERIFY(!code.isEmpty());
        const int rows = countOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        const QString name = dated->cmbList->currentText();
        QVERIFY(!name.isEmpty());
        typeOver(dated->edValue, QStringLiteral("70"));

        {
            DialogAnswerer answerer({QMessageBox::No});
            answerer.queueText(QStringLiteral("08.3.06"));
            dated->pbSearch->click();
            QApplication::processEvents();
            QCOMPARE(answerer.texts.size(), 2);  // the search's question, then the one of the input
            QVERIFY2(answerer.texts.last().contains(notSaved), qPrintable(answerer.texts.last()));
            QVERIFY2(answerer.texts.last().contains(QStringLiteral("«%1»").arg(name)), qPrintable(answerer.texts.last()));
        }
        QCOMPARE(dated->cmbList->currentCode(), code);
        QCOMPARE(dated->edValue->dbText().toDouble(), 70.0);

        {
            DialogAnswerer answerer({QMessageBox::No});
            answerer.queueText(QStringLiteral("12.1.02"));
            dated->pbSearch->click();
            QApplication::processEvents();
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(dated->cmbList->currentCode(), code);
        QCOMPARE(dated->edValue->dbText().toDouble(), 70.0);
        {
            DialogAnswerer answerer;
            dated->pbOk->click();
            QApplication::processEvents();
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
        }
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), rows);

        // Nothing typed now: another number found, the record goes without a word and the
        // form is ready for a new one, not the record taken for new.
        dated->operateSelection(model->index(0, 0));
        QApplication::processEvents();
        {
            DialogAnswerer answerer({QMessageBox::No});
            answerer.queueText(QStringLiteral("zzz-none"));
            dated->pbSearch->click();
            QApplication::processEvents();
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(dated->edValue->text(), QString());
        VERIFY_NOTHING_ASKED(program, "after the search");
    }

    // «Коэффициенты»: «Накладные расходы» shown, 0,95 typed, another name picked in
    // «Наименование полное»: asked, naming the record shown; "Нет" keeps the name, the figure and the record; "Да"
    // clears the form for a new record of that name, which Ok stores with nothing of the
    // record left.
    void coefficientNameAsks()
    {
        QPointer<QWidget> book = program.open(QStringLiteral("actKoeff"));
        QVERIFY(book);
        auto *koeff = panelIn<PanelKoeff>(book);
        QVERIFY(koeff);
        QVERIFY(chooseRowShowing(koeff, QStringLiteral("Накладные расходы"), 2));
        const QString code = koeff->cmbList->currentCode();
        QCOMPARE(koeff->edShortName->text(), QStringLiteral("НР"));
        const QString name = koeff->cmbList->currentText();
        QVERIFY(name.startsWith(QStringLiteral("Накладные расходы")));
        typeOver(koeff->edValue, QStringLiteral("0,95"));
        const int shown = koeff->cmbKoefName->currentIndex();
        QVERIFY(shown >= 0 && shown + 1 < koeff->cmbKoefName->count());
        const QString other = koeff->cmbKoefName->itemText(shown + 1);
        // The next name of the list chosen by its key, as a user does.
        const auto pick = [&] {
            koeff->cmbKoefName->setFocus();
            QTest::keyClick(koeff->cmbKoefName, Qt::Key_Down);
            QApplication::processEvents();
        };
        const AskedQuestion no = answerQuestion(pick, false);
        QVERIFY2(no.text.contains(notSaved), qPrintable(no.text));
        QVERIFY2(no.text.contains(QStringLiteral("«%1»").arg(name)), qPrintable(no.text));
        QVERIFY(no.noPreselected);
        QCOMPARE(koeff->cmbKoefName->currentText(), QStringLiteral("Накладные расходы"));
        QCOMPARE(koeff->cmbList->currentCode(), code);
        QCOMPARE(koeff->edValue->dbText().toDouble(), 0.95);

        const AskedQuestion yes = answerQuestion(pick, true);
        QVERIFY2(yes.text.contains(notSaved), qPrintable(yes.text));
        QVERIFY2(yes.text.contains(QStringLiteral("«%1»").arg(name)), qPrintable(yes.text));
        QCOMPARE(koeff->cmbList->currentCode(), QString());
        QCOMPARE(koeff->edShortName->text(), QString());
        QCOMPARE(koeff->edValue->text(), QString());
        QCOMPARE(koeff->cmbKoefName->currentText(), other);
        // Ok then stores a new coefficient of that name, nothing of the one left behind.
        const QString ofName = QStringLiteral("SELECT COUNT(*) FROM ZV_Koeff WHERE koef_name = '%1'").arg(other);
        const int before = countOf(ofName);
        typeOver(koeff->edValue, QStringLiteral("0,6"));
        typeOver(koeff->edStartDate->edDate, QStringLiteral("01.01.2027"));
        {
            DialogAnswerer answerer;
            koeff->pbOk->click();
            QApplication::processEvents();
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('|'))));
        }
        QCOMPARE(countOf(ofName), before + 1);
        QCOMPARE(countOf(ofName + QStringLiteral(" AND koef_name_short = 'НР'")), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM ZV_Koeff WHERE koef_name = 'Накладные расходы'")), 1);
    }

    // «Физические лица»: a person the book holds typed anew, Ok, «Проверка дублей»: "Нет"
    // preselected (Enter adds nothing); the book stays open with what was typed, nothing
    // stored.
    void duplicatePersonKeepsTheBook()
    {
        QPointer<QWidget> book = program.open(QStringLiteral("actPersons"));
        QVERIFY(book);
        auto *persons = panelIn<PanelPersons>(book);
        QVERIFY(persons);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM Persons WHERE Second_Name = 'Сидорова'");
        const int before = countOf(count);
        typeOver(persons->edName, QStringLiteral("Сидорова"));
        typeOver(persons->edFirstName, QStringLiteral("Анна"));
        const AskedQuestion duplicate = answerQuestion([&] { persons->pbOk->click(); }, false);
        QVERIFY2(duplicate.text.contains(QStringLiteral("уже имеется")), qPrintable(duplicate.text));
        QVERIFY(duplicate.noPreselected);
        QApplication::processEvents();
        QVERIFY(book && book->isVisible());
        QCOMPARE(persons->edName->text(), QStringLiteral("Сидорова"));
        QCOMPARE(persons->edFirstName->text(), QStringLiteral("Анна"));
        QCOMPARE(countOf(count), before);
        const AskedQuestion closing = answerQuestion([&] { book->close(); }, true);
        QVERIFY2(closing.text.contains(notSaved), qPrintable(closing.text));
    }

    // The materials calculator of an estimate line: a price typed into its table, then
    // Alt+F4 (the window's close) and Esc: each asks, "Нет" keeps the price; nothing typed,
    // Esc closes it without a word.
    void calculatorAsksForATypedPrice()
    {
        const QString job = QString::number(countOf(QStringLiteral(
            "SELECT MIN(JL.job_key) FROM zv_job_lines JL JOIN zv_job_ticket_elements E ON E.element_key = "
            "JL.element_key WHERE E.element_type = 1050")));
        QPointer<DlgJobMaterials> calculator =
            new DlgJobMaterials(window.get(), job, QStringLiteral("2026-12-03"), QString(), QStringLiteral("2"));
        calculator->show();
        QVERIFY(settled(calculator));
        QSumTableWidget *table = calculator->panel->tblReference;
        QVERIFY(table->rowCount() > 0);
        {
            DialogAnswerer answerer({QMessageBox::No});
            QTest::keyClick(table, Qt::Key_Escape);
            QApplication::processEvents();
            QCOMPARE(answerer.texts, QStringList());
        }
        QTRY_VERIFY(!calculator || !calculator->isVisible());

        calculator = new DlgJobMaterials(window.get(), job, QStringLiteral("2026-12-03"), QString(), QStringLiteral("2"));
        calculator->show();
        QVERIFY(settled(calculator));
        table = calculator->panel->tblReference;
        table->setFocus();
        table->setCurrentCell(0, PanelJobMaterials::ColPrice);
        QTest::keyClick(table, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *each : table->viewport()->findChildren<QLineEdit *>()) {
            if (each->isVisible())
                editor = each;
        }
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, QStringLiteral("70"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const AskedQuestion closing = answerQuestion([&] { calculator->close(); }, false);
        QVERIFY2(closing.text.contains(notSaved), qPrintable(closing.text));
        QVERIFY(closing.noPreselected);
        QVERIFY(calculator && calculator->isVisible());
        QVERIFY(table->item(0, PanelJobMaterials::ColPrice)->text().startsWith(QLatin1String("70")));
        const AskedQuestion esc = answerQuestion(
            [&] { QTest::keyClick(table, Qt::Key_Escape); },
            false);
        QVERIFY2(esc.text.contains(notSaved), qPrintable(esc.text));
        QVERIFY(calculator && calculator->isVisible());
        answerQuestion([&] { calculator->close(); }, true);
        QTRY_VERIFY(!calculator || !calculator->isVisible());
    }

    void refusedFieldKeepsItsTabShown_data()
    {
        QTest::addColumn<QString>("fieldDock");  // the work tab of the refused field
        QTest::addColumn<QString>("otherDock");  // the work tab clicked to leave it
        QTest::addColumn<QString>("typed");
        QTest::newRow("an estimate's date, the orders' tab") << "5" << "3" << "31.02.2026";
        QTest::newRow("an order's date, the estimates' tab") << "3" << "5" << "31.02.2026";
        QTest::newRow("a regular work's volume out of range, the estimates' tab") << "6" << "5" << "123456789012345678";
    }

    // Two work tabs of one dock group; a date that does not exist or a figure out of range
    // typed into the one shown, the other's tab clicked: told, and the refused field's tab is
    // the one shown again, its field holding the keyboard as typed, so that no key (typing,
    // Alt+D, Alt+R) lands in a window the user does not see.
    void refusedFieldKeepsItsTabShown()
    {
        QFETCH(QString, fieldDock);
        QFETCH(QString, otherDock);
        QFETCH(QString, typed);
        const QMap<QString, QString> actions{{QStringLiteral("3"), QStringLiteral("actOrders")},
                                            {QStringLiteral("5"), QStringLiteral("actSmeta")},
                                            {QStringLiteral("6"), QStringLiteral("actRegularWork")}};
        QVERIFY(program.open(actions.value(otherDock)));
        QWidget *shown = program.open(actions.value(fieldDock));
        QVERIFY(shown);
        QLineEdit *field = nullptr;
        if (fieldDock == QLatin1String("5"))
            field = panelIn<PanelSmetaHead>(shown)->edSmetaDate->edDate;
        else if (fieldDock == QLatin1String("3"))
            field = panelIn<PanelOrderHead>(shown)->edOrderDate->edDate;
        else
            field = panelIn<PanelRegularWork>(shown)->edVolume;
        QTRY_VERIFY(field->isVisible());
        typeOver(field, typed);
        int fieldTab = -1;
        int otherTab = -1;
        QTabBar *bar = program.tabOf(program.dockOf(fieldDock), &fieldTab);
        QVERIFY(bar);
        QCOMPARE(program.tabOf(program.dockOf(otherDock), &otherTab), bar);
        QCOMPARE(bar->currentIndex(), fieldTab);
        {
            DialogAnswerer answerer;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(otherTab).center());
            QTRY_VERIFY(!answerer.titles.isEmpty());
            QCOMPARE(answerer.titles.value(0), QStringLiteral("Ошибка ввода"));
            QTest::qWait(100);
            QApplication::processEvents();
        }
        QTRY_COMPARE(bar->currentIndex(), fieldTab);
        QTRY_COMPARE(window->focusWidget(), static_cast<QWidget *>(field));
        // The dock of the field is in the window's view, the other one put aside.
        const QRect inView = window->rect();
        QVERIFY(inView.intersects(program.dockOf(fieldDock)->geometry()));
        QVERIFY(!inView.intersects(program.dockOf(otherDock)->geometry()));
        QCOMPARE(field->text(), typed);
    }
};

START_UP_ROAD_TEST_MAIN(TestTypedRoads)
#include "tst_db_typedroads.moc"
