// The keys of every list that has a form beside it, in the program started on the demo: each
// book's window and each part of the work tabs (heads, «Состав» lists, documents, members,
// resource lines). Up/Down with nothing typed show the row chosen as a click shows it, the
// whole window following, and ask nothing; Shift+Down stretches a selection and chooses
// nothing; with text typed into the form one question comes, «Нет» puts the list's highlight
// back on the record the form keeps with the text, «Да» shows the row as a click does and the
// next road asks nothing; a key held down (its presses queued) asks once and leaves list and
// form together.
#include "demoprogram.h"

#include "dlgorderstatus.h"
#include "mainwindowform.h"
#include "panelworkplan.h"
#include "panelzvinspectionsheets.h"
#include "panelperiodedit.h"
#include "russianwords.h"

#include <QPointer>

using namespace FormDriving;

namespace {

// The panels of `window` (itself included) whose list chooses the record of a form.
QList<QReferencePanel *> listedPanels(QWidget *window)
{
    QList<QReferencePanel *> panels;
    if (auto *panel = qobject_cast<QReferencePanel *>(window))
        panels << panel;
    panels += window->findChildren<QReferencePanel *>();
    return panels;
}

int rowsOf(QReferencePanel *panel)
{
    return panel->tblReference->model() ? panel->tblReference->model()->rowCount() : 0;
}

// What the window shows: every text of its fields and the rows of its tables, so that a form
// and the lines that follow it are compared whole.
QStringList picture(QWidget *window)
{
    QStringList shown;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        shown << edit->objectName() + QLatin1Char('=') + edit->text();
    for (QPlainTextEdit *edit : window->findChildren<QPlainTextEdit *>())
        shown << edit->objectName() + QLatin1Char('=') + edit->toPlainText();
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!qobject_cast<QComboBox *>(view->parentWidget() ? view->parentWidget()->parentWidget() : nullptr))
            shown << view->objectName() + QLatin1Char('#') + QString::number(view->model() ? view->model()->rowCount() : -1);
    }
    return shown;
}

// Whether the list's highlight is on `row` alone.
bool highlightOn(QPopTableView *table, int row)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return table->currentIndex().row() == row && rows.size() == 1 && rows.at(0).row() == row;
}

// Three presses of `key` queued for the table, as a key held down sends them, handled.
void holdKey(QWidget *table, Qt::Key key)
{
    for (int each = 0; each < 3; ++each)
        QCoreApplication::postEvent(table, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), true));
    QTest::qWait(300);
    QApplication::processEvents();
}

} // namespace

class TestListKeys : public QObject
{
    Q_OBJECT

private:
    DemoProgram program;
    std::unique_ptr<MainWindow> &window = program.window;

    // A record chosen in each other list of the window (a head) until `panel` lists at least
    // two rows; false where no choice gives it two.
    bool giveTwoRows(QWidget *whole, QReferencePanel *panel)
    {
        if (rowsOf(panel) >= 2)
            return true;
        for (QReferencePanel *head : listedPanels(whole)) {
            if (head == panel || panel->isAncestorOf(head))
                continue;
            bringIntoView(head);
            for (int row = 0; row < qMin(rowsOf(head), 30); ++row) {
                bringIntoView(head);
                if (!clickRow(head, head->cmbList->codeAt(row)))
                    break;
                (void)settled(whole);
                bringIntoView(panel);
                if (rowsOf(panel) >= 2)
                    return true;
            }
        }
        bringIntoView(panel);
        return rowsOf(panel) >= 2;
    }

    // The list's row chosen by a click; what the window then shows.
    QStringList clicked(QWidget *whole, QReferencePanel *panel, int row)
    {
        bringIntoView(panel);
        if (!clickRow(panel, panel->cmbList->codeAt(row)))
            return {QStringLiteral("row %1 not clicked").arg(row)};
        return picture(whole);
    }

    // The keys of `panel`'s list; a text written to `walked` for each list walked, and why a
    // list was left.
    void walkList(QWidget *whole, QReferencePanel *panel, QStringList *walked)
    {
        const QString where = panel->metaObject()->className();
        qInfo("walking %s asked: %s", qPrintable(where), qPrintable(program.askedOnLeaving()));
        bringIntoView(panel);
        QPopTableView *table = panel->tblReference;
        if (!table->isVisible() || !giveTwoRows(whole, panel)) {
            walked->append(where + QStringLiteral(": not walked (shown %1, rows %2)").arg(table->isVisible()).arg(rowsOf(panel)));
            return;
        }
        const int listed = rowsOf(panel);
        const int rows = qMin(listed, 4);
        QList<QStringList> shown;
        {
            DialogAnswerer quiet({QMessageBox::No, QMessageBox::No, QMessageBox::No});
            for (int row = rows - 1; row >= 0; --row)
                shown.prepend(clicked(whole, panel, row));
            QVERIFY2(quiet.texts.isEmpty(), qPrintable(where + QStringLiteral(": a click asked ") + quiet.texts.join('|')));
            QCOMPARE(panel->cmbList->currentIndex(), 0);
            // A list that narrows to the record chosen (the dates of one coefficient) has
            // no other row to move to.
            if (rowsOf(panel) < rows) {
                walked->append(where + QStringLiteral(": narrows to the record chosen"));
                return;
            }
            QVERIFY2(shown.at(0) != shown.at(1), qPrintable(where + QStringLiteral(": two rows show the same")));

            // Nothing typed: the keys show each row as its click does.
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Down);
            QCOMPARE(panel->cmbList->currentIndex(), 1);
            QCOMPARE(table->currentIndex().row(), 1);
            QCOMPARE(picture(whole), shown.at(1));
            QTest::keyClick(table, Qt::Key_Up);
            QCOMPARE(panel->cmbList->currentIndex(), 0);
            QCOMPARE(picture(whole), shown.at(0));
            QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
            QCOMPARE(panel->cmbList->currentIndex(), 0);
            QCOMPARE(picture(whole), shown.at(0));
            QVERIFY2(quiet.texts.isEmpty(), qPrintable(where + QStringLiteral(": asked ") + quiet.texts.join('|')));
            (void)clicked(whole, panel, 0);
        }

        QWidget *field = nullptr;
        QString typed;
        for (QWidget *each : typeableFields(panel)) {
            const QString before = shownText(each);
            typeOver(each, typedFor(each));
            // What the field shows once left (a figure in its form) is what "Нет" keeps.
            panel->tblReference->setFocus();
            QApplication::processEvents();
            typed = shownText(each);
            if (typed != before && QAbstractBasePanel::typedInto(each)) {
                field = each;
                break;
            }
        }
        if (!field) {
            walked->append(where + QStringLiteral(": keys, no field to type into"));
            return;
        }
        const auto keptOnForm = [&](const QString &step) {
            QVERIFY2(panel->cmbList->currentIndex() == 0, qPrintable(where + step));
            QVERIFY2(table->currentIndex().row() == 0, qPrintable(where + step));
            QVERIFY2(highlightOn(table, 0), qPrintable(where + step));
            QVERIFY2(shownText(field) == typed, qPrintable(where + step));
        };
        // «Нет»: the highlight back on the record the form keeps, with the text.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End}) {
            DialogAnswerer answerer({QMessageBox::No, QMessageBox::No, QMessageBox::No});
            table->setFocus();
            QTest::keyClick(table, key, key == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
            QVERIFY2(answerer.texts.size() == 1, qPrintable(where + QLatin1Char(' ') + answerer.texts.join('|')));
            QVERIFY2(answerer.texts.at(0).contains(notSaved), qPrintable(answerer.texts.at(0)));
            keptOnForm(QStringLiteral(": «Нет» to a key %1").arg(int(key), 0, 16));
        }
        // A key held down: one question, the list and the form together.
        {
            DialogAnswerer answerer({QMessageBox::No, QMessageBox::No, QMessageBox::No});
            holdKey(table, Qt::Key_Down);
            QVERIFY2(answerer.texts.size() == 1, qPrintable(where + QStringLiteral(" held: ") + answerer.texts.join('|')));
            keptOnForm(QStringLiteral(": «Нет» to a key held down"));
        }
        // «Да»: the row shown as its click shows it, and nothing asks any more.
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::No, QMessageBox::No});
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Down);
            QVERIFY2(answerer.texts.size() == 1, qPrintable(where + QLatin1Char(' ') + answerer.texts.join('|')));
            QCOMPARE(panel->cmbList->currentIndex(), 1);
            QCOMPARE(table->currentIndex().row(), 1);
            QCOMPARE(picture(whole), shown.at(1));
            QTest::keyClick(table, Qt::Key_Up);
            QCOMPARE(picture(whole), shown.at(0));
            QCOMPARE(answerer.texts.size(), 1);
        }
        VERIFY_NOTHING_ASKED(program, "after «Да» to a key");
        // Typed again, the key held down answered «Да»: the list and the form on one row.
        typeOver(field, typedFor(field));
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::No, QMessageBox::No});
            holdKey(table, Qt::Key_Down);
            QVERIFY2(answerer.texts.size() == 1, qPrintable(where + QStringLiteral(" held: ") + answerer.texts.join('|')));
            const int row = panel->cmbList->currentIndex();
            QVERIFY2(row >= 1 && table->currentIndex().row() == row, qPrintable(where + QString::number(row)));
            if (row < shown.size() && rowsOf(panel) == listed)
                QCOMPARE(picture(whole), shown.at(row));
        }
        VERIFY_NOTHING_ASKED(program, "after «Да» to a key held down");
        // «Да» to Ctrl+End (Ctrl held as the form follows): the last row alone chosen.
        (void)clicked(whole, panel, 0);
        typeOver(field, typedFor(field));
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
            table->setFocus();
            QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(answerer.texts.size(), 1);
            const int chosen = panel->cmbList->currentIndex();
            QVERIFY2(highlightOn(table, chosen), qPrintable(where));
            // A list of one group's records follows the group of the last one shown.
            if (rowsOf(panel) == listed) {
                QCOMPARE(chosen, listed - 1);
                if (chosen < shown.size())
                    QCOMPARE(picture(whole), shown.at(chosen));
            }
            QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
            QVERIFY2(panel->cmbList->currentIndex() == 0 && highlightOn(table, 0), qPrintable(where));
            QCOMPARE(answerer.texts.size(), 1);
        }
        walked->append(where + QStringLiteral(": keys and typed input"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(program.prepare());
    }

    void init() { START_DEMO_PROGRAM(program); }

    void cleanup() { program.stop(); }

    void keysChooseAsAClickDoes_data()
    {
        QTest::addColumn<QString>("entry");
        MainWindowForm form;
        QMainWindow scratch;
        form.setupUi(&scratch);
        for (QAction *entry : form.actions()) {
            const QString name = entry->objectName();
            if (ReferenceWindows::has(name) || !panelCodeOfAction(name).isEmpty())
                QTest::newRow(qPrintable(name)) << name;
        }
    }

    void keysChooseAsAClickDoes()
    {
        QFETCH(QString, entry);
        QPointer<QWidget> opened = program.open(entry);
        if (!opened)
            QSKIP("the entry opens no window here");
        QStringList walked;
        for (QReferencePanel *panel : listedPanels(opened)) {
            walkList(opened, panel, &walked);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%s", qPrintable(entry + QStringLiteral(": ") + walked.join(QStringLiteral("; "))));
    }

    // The status window of a request (its status lines, its documents) walked the same way.
    void statusWindowKeys_data()
    {
        QTest::addColumn<QString>("request");
        for (const char *request : {"3", "6"})
            QTest::newRow(request) << QString::fromLatin1(request);
    }

    void statusWindowKeys()
    {
        QFETCH(QString, request);
        QPointer<DlgOrderStatus> status = new DlgOrderStatus(window.get(), request, QString(), false);
        status->setAttribute(Qt::WA_DeleteOnClose);
        status->show();
        QVERIFY(settled(status));
        QStringList walked;
        for (QReferencePanel *panel : listedPanels(status)) {
            walkList(status, panel, &walked);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%s", qPrintable(request + QStringLiteral(": ") + walked.join(QStringLiteral("; "))));
    }

    void sheetAndPlanAskOnce_data()
    {
        QTest::addColumn<bool>("inSheet");
        QTest::addColumn<bool>("inPlan");
        QTest::newRow("the sheet typed into") << true << false;
        QTest::newRow("the plan beside it typed into") << false << true;
        QTest::newRow("both typed into") << true << true;
    }

    // The sheets' list moved by a key with the work plan beside it: one question for both
    // windows' input; «Нет» keeps the list on the sheet shown and every text typed; «Да» asks
    // nothing more.
    void sheetAndPlanAskOnce()
    {
        QFETCH(bool, inSheet);
        QFETCH(bool, inPlan);
        QWidget *plans = program.open(QStringLiteral("actWorkPlan"));
        QWidget *sheets = program.open(QStringLiteral("actInspection"));
        QVERIFY(plans && sheets);
        auto *sheet = sheets->findChild<PanelZvInspectionSheets *>();
        if (!sheet)
            sheet = qobject_cast<PanelZvInspectionSheets *>(sheets);
        auto *plan = plans->findChild<PanelWorkPlan *>();
        QVERIFY(sheet && plan);
        bringIntoView(sheet);
        QVERIFY(rowsOf(sheet) >= 2);
        QVERIFY(clickRow(sheet, sheet->cmbList->codeAt(0)));
        QVERIFY(settled(plans));
        QList<QWidget *> typed;
        for (QAbstractBasePanel *part : {static_cast<QAbstractBasePanel *>(sheet), static_cast<QAbstractBasePanel *>(plan)}) {
            if ((part == sheet && !inSheet) || (part == plan && !inPlan))
                continue;
            bringIntoView(part);
            const QList<QWidget *> fields = typeableFields(part);
            QVERIFY(!fields.isEmpty());
            typeOver(fields.first(), typedFor(fields.first()));
            typed << fields.first();
        }
        const QStringList texts = [&] {
            QStringList shown;
            for (QWidget *field : typed)
                shown << shownText(field);
            return shown;
        }();
        bringIntoView(sheet);
        QPopTableView *table = sheet->tblReference;
        {
            DialogAnswerer answerer({QMessageBox::No, QMessageBox::No, QMessageBox::No});
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Down);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.at(0).contains(notSaved, Qt::CaseInsensitive), qPrintable(answerer.texts.at(0)));
        }
        QCOMPARE(sheet->cmbList->currentIndex(), 0);
        QVERIFY(highlightOn(table, 0));
        for (int each = 0; each < typed.size(); ++each)
            QCOMPARE(shownText(typed.at(each)), texts.at(each));
        {
            DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::No, QMessageBox::No});
            QTest::keyClick(table, Qt::Key_Down);
            QVERIFY(settled(plans));
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(sheet->cmbList->currentIndex(), 1);
        VERIFY_NOTHING_ASKED(program, "after «Да»");
    }

    void questionsNameTheStoredRecord_data()
    {
        QTest::addColumn<QString>("entry");
        MainWindowForm form;
        QMainWindow scratch;
        form.setupUi(&scratch);
        for (QAction *entry : form.actions()) {
            if (ReferenceWindows::has(entry->objectName()))
                QTest::newRow(qPrintable(entry->objectName())) << entry->objectName();
        }
    }

    // A book's question names the record shown as the list names it, whatever is half typed
    // into its name (two texts typed ask the same words, naming neither); a new record typed
    // is «новой записи».
    void questionsNameTheStoredRecord()
    {
        QFETCH(QString, entry);
        QPointer<QWidget> book = program.open(entry);
        if (!book)
            QSKIP("the entry opens no window here");
        QReferencePanel *panel = nullptr;
        for (QReferencePanel *each : listedPanels(book)) {
            if (each->namesRecordInQuestions && !panel)
                panel = each;
        }
        if (!panel)
            QSKIP("the window asks in its own words");
        if (rowsOf(panel) < 2 || !clickRow(panel, panel->cmbList->codeAt(0)) || rowsOf(panel) < 2)
            QSKIP("the book lists no two records beside the one shown");
        QWidget *name = panel->edName->isVisible() && panel->edName->isEnabled() ? panel->edName : nullptr;
        const QList<QWidget *> fields = typeableFields(panel);
        if (!name)
            name = fields.isEmpty() ? nullptr : fields.first();
        if (!name)
            QSKIP("the book has no field to type a name into");
        const QString code = panel->cmbList->currentCode();
        const auto askedOver = [&](const QString &typed) {
            typeOver(name, typed);
            DialogAnswerer answerer({QMessageBox::No});
            (void)clickRow(panel, panel->cmbList->codeAt(1));
            return answerer.texts.join('|');
        };
        const bool figure = qobject_cast<QDoubleEdit *>(name);
        const QString half = figure ? QStringLiteral("7") : QStringLiteral("Полуимя");
        const QString other = figure ? QStringLiteral("8") : QStringLiteral("Иное");
        const QString first = askedOver(half);
        QVERIFY2(first.contains(QStringLiteral("«")) && first.contains(notSaved), qPrintable(first));
        QCOMPARE(askedOver(other), first);
        QVERIFY2(figure || (!first.contains(half) && !first.contains(other)), qPrintable(first));
        QCOMPARE(panel->cmbList->currentCode(), code);

        // «Да», then Esc: a new record; a name typed into it is asked about as a new record.
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            (void)clickRow(panel, panel->cmbList->codeAt(1));
            QCOMPARE(answerer.texts.size(), 1);
        }
        {
            DialogAnswerer answerer({QMessageBox::No});
            pressEsc(name);
            QCOMPARE(answerer.texts, QStringList());
        }
        // A book whose Esc keeps a record chosen (a group of the hierarchy) has no new record here.
        if (!panel->cmbList->currentCode().isEmpty())
            return;
        const QString asked = askedOver(figure ? QStringLiteral("9") : QStringLiteral("Новое"));
        QVERIFY2(asked.contains(QStringLiteral("новой записи")), qPrintable(asked));
    }
};

START_UP_ROAD_TEST_MAIN(TestListKeys)
#include "tst_db_listkeys.moc"
