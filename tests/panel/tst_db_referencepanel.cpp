// The reference panel on a real table: a units-of-measure book with one extra input,
// hosted in its window and driven as a user does (typing, Enter, Esc, Alt+D, clicks,
// the context actions). The rows in the database are the proof.
#include "appglobals.h"
#include "database.h"
#include "errdialog.h"
#include "keyfilter.h"
#include "dialoganswerer.h"
#include "recordtesting.h"
#include "qmodmainwindow.h"
#include "qpopstandarditemmodel.h"
#include "qreferencepanel.h"
#include "testdb.h"
#include "usertyping.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>

namespace {

// The keys leave gaps and the largest is 9, so the next new record gets 10. Ordered by name the
// keys run 3, 8, 9, 5, which differs from the key order and keeps row numbers and keys from being
// mixed up. The CHECK gives the tests an UPDATE or INSERT that fails, the reference from t_norms a
// DELETE that fails. initialUnits repeats these records and has to change together with them.
const char *const schema =
    "CREATE TABLE t_units (unit_key INTEGER PRIMARY KEY, unit_name VARCHAR(250) NOT NULL, unit_short VARCHAR(20) CHECK (unit_short <> '-'));\n"
    "CREATE TABLE t_norms (norm_key INTEGER PRIMARY KEY, unit_key INTEGER REFERENCES t_units (unit_key));\n"
    "INSERT INTO t_units VALUES (3, 'Квадратный метр', 'м2');\n"
    "INSERT INTO t_units VALUES (5, 'Штука', 'шт');\n"
    "INSERT INTO t_units VALUES (8, 'Кубический метр', 'м3');\n"
    "INSERT INTO t_units VALUES (9, 'Метр', 'м');\n";

// The panel of t_units: the name and, below it, the short name.
class UnitsPanel : public QReferencePanel
{
    Q_OBJECT
public:
    UnitsPanel(QWidget *parent, int flags, const QString &initialCode = QString(),
               const QString &listCaption = QStringLiteral("Единица"))
        : QReferencePanel(parent, flags, initialCode)
    {
        lblList->setText(listCaption);
        edShort = new QSelLineEdit(this);
        edShort->setObjectName(QStringLiteral("edShort"));
        // rowCount() is read once the base constructor has built its grid, so the short name lands
        // in a new row below the inputs already there.
        gridLayout->addWidget(edShort, gridLayout->rowCount(), 1, 1, 2);
        // The three signals are noted in order of arrival, so one comparison covers what was
        // emitted and in which order. A save gives "rowSaved 5" and then "saved".
        connect(this, &QReferencePanel::rowSaved, this, [this](const QString &code) { events << "rowSaved " + code; });
        connect(this, &QAbstractBasePanel::saved, this, [this] { events << QStringLiteral("saved"); });
        connect(this, &QAbstractBasePanel::deleted, this, [this] { events << QStringLiteral("deleted"); });
    }

    QSelLineEdit *edShort;
    QStringList events;
    QString unreadable;  // the code of a record whose read fails

    // The column order matters: the name comes first as the text shown, the key second as the code
    // that currentCode() returns. Sorting by name fixes the row numbers used throughout the tests.
    QString listQuery() override
    {
        return QStringLiteral("SELECT unit_name, unit_key FROM %1t_units ORDER BY unit_name").arg(tablePrefix);
    }
    QString selectQuery() override
    {
        // For the code in unreadable the statement names a table the schema does not create, so
        // this one read fails in the database while the other records load normally.
        const QString table = cmbList->currentCode() == unreadable ? QStringLiteral("t_units_away")
                                                                   : QStringLiteral("t_units");
        return QStringLiteral("SELECT unit_name, unit_short FROM %1%2 WHERE unit_key = %3")
            .arg(tablePrefix, table, cmbList->currentCode());
    }
    QString updateQuery() override
    {
        // The record is named by recordCode and not by the combo's current code. All three texts
        // go into a single arg() call, which does not look for place markers inside the texts it
        // inserts; with chained calls a "%2" typed into the name would be replaced by the next
        // value.
        return QStringLiteral("UPDATE t_units SET (unit_name, unit_short) = (%1, %2) WHERE unit_key = %3")
            .arg(sqlValue(edName->text()), sqlValue(edShort->text()), recordCode);
    }
    QString insertQuery() override
    {
        // Writes recordCode as the new key, so beforeInsert() must have set it by the time this
        // text is built.
        return QStringLiteral("INSERT INTO t_units (unit_key, unit_name, unit_short) VALUES (%1, %2, %3)")
            .arg(recordCode, sqlValue(edName->text()), sqlValue(edShort->text()));
    }
    QString deleteQuery() override
    {
        return QStringLiteral("DELETE FROM %1t_units WHERE unit_key = %2").arg(tablePrefix, cmbList->currentCode());
    }
    void beforeInsert() override
    {
        // Takes the key after the largest one, 10 when the table ends at 9; the free numbers
        // between the existing keys are not used.
        recordCode = nextKeyValue(QStringLiteral("SELECT MAX(unit_key) FROM %1t_units").arg(tablePrefix));
    }
    void fillFields(QSqlQuery query) override
    {
        // The base class fills its own inputs from the same record. Value 1 is unit_short, so the
        // column order in selectQuery() must stay as it is.
        QReferencePanel::fillFields(query);
        edShort->setText(query.value(1).toString());
    }
};

// A reference window: Esc and Alt+D go to the panel; a saved record closes it.
class UnitsWindow : public QModMainWindow
{
    Q_OBJECT
public:
    UnitsWindow(int flags, const QString &initialCode = QString(), const QString &listCaption = QStringLiteral("Единица"))
        : QModMainWindow(nullptr, 500, 400)
    {
        setupWindow(QStringLiteral("Единицы измерения"));
        panel = new UnitsPanel(centralWidget, flags, initialCode, listCaption);
        mainHLayout->addWidget(panel);
        // By now the panel and its inputs are in the window, so the key filter is installed with
        // all of them in place.
        installFilterRecursive(this, this);
        centreWindow();
    }
    void operateClearing() override { panel->operateClearing(true); }
    void operateDeletion() override { panel->operateDeletion(); }
    UnitsPanel *panel;
};

// Gives the whole table as one text, a line per record in key order with the fields parted by "|".
// Comparing it whole also catches a change to a record that the test did not mean to touch.
QString units()
{
    return rows(QStringLiteral("SELECT unit_key, unit_name, unit_short FROM t_units ORDER BY unit_key"));
}

// Returns the names in the order the list shows them. A null model gives an empty list, because
// the loop condition tests the pointer before asking for rows.
QStringList listNames(QAbstractItemModel *model)
{
    QStringList names;
    for (int row = 0; model && row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// What units() returns for the untouched schema. Tests expecting a new record append "\n" and its
// line, which works because the new key is the largest.
const QString initialUnits = QStringLiteral("3|Квадратный метр|м2\n5|Штука|шт\n8|Кубический метр|м3\n9|Метр|м");

} // namespace

// Opens a UnitsWindow in each test and sends key and mouse events to its widgets. init() builds
// the tables, openWindow() shows the window over them, and cleanup() takes down error dialogs and
// the window. openWindow() returns null if the window does not become active or its initialisation
// does not finish in time, so callers check the pointer first. Row numbers are positions by name:
// 0 is key 3, 1 is key 8, 2 is key 9 and 3 is key 5.
class TestReferencePanel : public QObject
{
    Q_OBJECT

    QPointer<UnitsWindow> window;

    // Opens the window and waits for the deferred initialisation (the list filled).
    UnitsPanel *openWindow(int flags = 0x07, const QString &initialCode = QString(),
                           const QString &listCaption = QStringLiteral("Единица"))
    {
        window = new UnitsWindow(flags, initialCode, listCaption);
        window->show();
        // Focus is checked in many tests, and a widget has the focus only in an active window.
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        UnitsPanel *panel = window->panel;
        // A non-null actDelete is the sign that the deferred initialisation has run. qWaitFor()
        // keeps the event loop going meanwhile, without which deferred work would not start, and
        // gives up after its timeout.
        if (!QTest::qWaitFor([panel] { return panel->actDelete != nullptr; }))
            return nullptr;
        return panel;
    }

    // Replaces the text by key strokes and not by setText(), because QLineEdit emits textEdited()
    // only for changes made by the user. Where an input is known to be empty, tests call
    // typeText() directly.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    // The save runs within the key click, so callers can compare the table and the events on the
    // next line.
    static void pressOk(UnitsPanel *panel)
    {
        panel->pbOk->setFocus();
        QTest::keyClick(panel->pbOk, Qt::Key_Return);
    }

    static void clickRow(UnitsPanel *panel, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QPopTableView *table = panel->tblReference;
        // visualRect() gives viewport coordinates, so the click has to be sent to the viewport and
        // not to the table itself.
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    // Selects a run of rows with the mouse: press on the first, drag, release on the last.
    static void dragOverRows(UnitsPanel *panel, int first, int last)
    {
        QPopTableView *table = panel->tblReference;
        const QPoint from = table->visualRect(table->model()->index(first, 0)).center();
        const QPoint to = table->visualRect(table->model()->index(last, 0)).center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // QTest moves only the cursor; the drag needs a move with the button held.
        QMouseEvent move(QEvent::MouseMove, to, table->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // No button changes its state during a move, hence NoButton, while LeftButton among the
        // held ones makes it a drag. sendEvent() delivers at once, so the selection is stretched
        // before the release.
        QApplication::sendEvent(table->viewport(), &move);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }

    // Picks a record the way a user does: types the beginning of its name into the
    // list combo and presses Enter, which leaves the combo.
    static void pick(UnitsPanel *panel, const QString &typed)
    {
        // The typed beginning is matched without regard to case: "шт" finds "Штука". It has to be
        // long enough to tell names apart: "К" begins both "Квадратный метр" and "Кубический
        // метр", so a test wanting the first types "Кв".
        panel->cmbList->setFocus();
        panel->cmbList->lineEdit()->selectAll();
        typeText(panel->cmbList->lineEdit(), typed);
        QTest::keyClick(panel->cmbList, Qt::Key_Return);
    }

    // Picking a record in the list combo loads it once and selects its table row.
    static void verifyPickingLoads(UnitsPanel *panel)
    {
        // The spy starts here, so earlier signals do not count, and exactly one shows that the
        // connection exists and was not made twice. A failed QCOMPARE leaves only this helper and
        // not the calling test, which is why both callers put it last.
        QSignalSpy selected(panel, &QReferencePanel::rowSelected);
        panel->cmbList->select(QStringLiteral("8"));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(panel->edName->text(), QStringLiteral("Кубический метр"));
        QCOMPARE(panel->tblReference->selectedRows(0).value(0).row(), panel->cmbList->currentIndex());
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        if (!TestDb::isPostgres())
            TESTDB_EXEC("PRAGMA foreign_keys = ON");
        TESTDB_EXEC(schema);
    }

    void cleanup()
    {
        closeErrorDialogs();
        // The QPointer is already null when the window has destroyed itself, as in
        // savedRecordClosesAReferenceWindow(); deleting null does nothing.
        delete window;
    }

    void listsTheRecordsInOneModel()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("QReferencePanel"));
        // With one model behind both views, a row number means the same record in the combo and in
        // the table. Other tests compare the combo's index with table rows on this ground.
        QCOMPARE(panel->cmbList->model(), panel->tblReference->model());
        QCOMPARE(listNames(panel->tblReference->model()),
                 QStringList({"Квадратный метр", "Кубический метр", "Метр", "Штука"}));
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->tblReference->isColumnHidden(1));
        QCOMPARE(panel->tblReference->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Наименование"));
        QVERIFY(panel->cmbList->hasFocus());
    }

    void pickedRecordIsUpdated()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        QSignalSpy selected(panel, &QReferencePanel::rowSelected);
        pick(panel, QStringLiteral("шт"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Штука"));
        QCOMPARE(panel->edShort->text(), QStringLiteral("шт"));
        // "Штука" is the last by name and so stands in row 3, although its key 5 is the second
        // smallest.
        QCOMPARE(panel->tblReference->selectedRows(0).value(0).row(), 3);
        QCOMPARE(selected.last().at(0).toString(), QStringLiteral("5"));

        type(panel->edName, QStringLiteral("Штука (шт.)"));
        pressOk(panel);
        // The whole table is compared, so an UPDATE reaching more than record 5 would show here.
        QCOMPARE(units(), QStringLiteral("3|Квадратный метр|м2\n5|Штука (шт.)|шт\n8|Кубический метр|м3\n9|Метр|м"));
        QCOMPARE(panel->events, QStringList({"rowSaved 5", "saved"}));
        // Cleared with the list re-read.
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->edName->text().isEmpty());
        QVERIFY(listNames(panel->tblReference->model()).contains(QStringLiteral("Штука (шт.)")));
    }

    void newRecordIsInsertedWithTheNextKey()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        pick(panel, QStringLiteral("Метр"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
        // Esc empties the panel for a new record.
        QTest::keyClick(panel->cmbList, Qt::Key_Escape);
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->edShort->text().isEmpty());

        type(panel->edName, QStringLiteral("Погонный метр"));
        QTest::keyClick(panel->edName, Qt::Key_Return);
        // Enter in the name moves on to the short name; the check lets the event loop run until
        // the focus has arrived.
        QTRY_VERIFY(panel->edShort->hasFocus());
        typeText(panel->edShort, QStringLiteral("п.м"));
        pressOk(panel);
        QCOMPARE(units(), initialUnits + QStringLiteral("\n10|Погонный метр|п.м"));
        QCOMPARE(panel->events, QStringList({"rowSaved 10", "saved"}));
    }

    void copyMakesANewRecordWithTheSameInputs()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        clickRow(panel, 2);          // Метр
        QCOMPARE(panel->edName->text(), QStringLiteral("Метр"));
        // A click in the table hands the focus to the name for editing, whereas the arrow keys
        // leave it in the table, as keysChooseTheRowAsAClickDoes() checks.
        QVERIFY(panel->edName->hasFocus());
        panel->actCopy->trigger();
        // The copy gets "(копия)" after its name and keeps the short name; record 9 itself stays
        // unchanged beside the new record 10.
        QCOMPARE(units(), initialUnits + QStringLiteral("\n10|Метр (копия)|м"));
        QCOMPARE(panel->events, QStringList({"rowSaved 10", "saved"}));

        // The list connections are back, each once: picking loads and selects again.
        verifyPickingLoads(panel);
    }

    // A short name "-" breaks a check of the table: the statement fails.
    void failedSaveAndCopyKeepTheInput()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        pick(panel, QStringLiteral("Шт"));
        type(panel->edShort, QStringLiteral("-"));
        pressOk(panel);
        QCOMPARE(units(), initialUnits);
        QVERIFY(panel->events.isEmpty());
        QCOMPARE(visibleErrorDialogs(), 1);
        // After the failed UPDATE the record stays current, the typed text stays in the input and
        // the button is enabled, so the user can correct the text and press it again.
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Штука"));
        QCOMPARE(panel->edShort->text(), QStringLiteral("-"));
        QVERIFY(panel->pbOk->isEnabled());
        closeErrorDialogs();

        // The copy fails alike: its inputs stay, with no current record.
        panel->actCopy->trigger();
        QCOMPARE(units(), initialUnits);
        QVERIFY(panel->events.isEmpty());
        QCOMPARE(visibleErrorDialogs(), 1);
        // The form has let go of record 5 although nothing was inserted. Pressing the button now
        // concerns the copy and not the original record.
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QCOMPARE(panel->edName->text(), QStringLiteral("Штука (копия)"));
        QCOMPARE(panel->edShort->text(), QStringLiteral("-"));

        // The list connections were put back all the same.
        verifyPickingLoads(panel);
    }

    void copyQuestionCanRefuse()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        // With this text set, copying asks first. The other copy tests leave it alone and expect
        // no question.
        panel->copyQuestion = QStringLiteral("Скопировать запись?");
        clickRow(panel, 2);
        // The question comes up inside operateCopying(), so the answerer has to be in place before
        // the call.
        MessageBoxAnswerer answerer({QMessageBox::No});
        panel->operateCopying();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Скопировать запись?")});
        QCOMPARE(units(), initialUnits);
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
    }

    void altDDeletesTheCurrentRecord()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        // No current record: nothing is asked, nothing happens.
        MessageBoxAnswerer answerer({QMessageBox::Yes});
        QTest::keyClick(panel->cmbList, Qt::Key_D, Qt::AltModifier);
        QVERIFY(answerer.texts.isEmpty());

        pick(panel, QStringLiteral("Кв"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("3"));
        // This time the key goes to the name input and not to the combo: the shortcut has to work
        // from either.
        QTest::keyClick(panel->edName, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Удалять запись из справочника?")});
        QCOMPARE(units(), QStringLiteral("5|Штука|шт\n8|Кубический метр|м3\n9|Метр|м"));
        QCOMPARE(panel->events, QStringList{QStringLiteral("deleted")});
        QCOMPARE(listNames(panel->tblReference->model()), QStringList({"Кубический метр", "Метр", "Штука"}));
    }

    // The keys that move the table's row choose that record as a click does: shown at once
    // (the focus stays in the table to go on), after the one question when the form holds
    // input; «Нет» keeps form and list on the record shown, so Alt+D names that one. A letter
    // typed finds its row as well. Shift stretches a selection for a group action and chooses
    // nothing.
    void keysChooseTheRowAsAClickDoes()
    {
        UnitsPanel *panel = openWindow(0x27);
        QVERIFY(panel);
        clickRow(panel, 0);                          // Квадратный метр
        QPopTableView *table = panel->tblReference;
        // The click left the focus in the name. The table takes it back, so the check after Down
        // shows that choosing by key does not move it away again.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("8"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Кубический метр"));
        QVERIFY(table->hasFocus());
        // Ctrl+End goes from row 1 to the last row, 3, "Штука"; Up then leads to row 2, "Метр",
        // which is the starting point for the edit below.
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(panel->edName->text(), QStringLiteral("Штука"));
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(panel->edName->text(), QStringLiteral("Метр"));

        type(panel->edName, QStringLiteral("Метр погонный"));
        table->setFocus();
        {
            // Each answerer lives in a block of its own, so it is gone before the next one is made
            // and its texts count the questions of one key press only.
            MessageBoxAnswerer answerer({QMessageBox::No});
            QTest::keyClick(table, Qt::Key_Up);
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
        // Up was heading for row 1, so after the refusal the table's current row must be back on
        // 2, in step with the combo and the text still being edited.
        QCOMPARE(table->currentIndex().row(), 2);
        QCOMPARE(panel->edName->text(), QStringLiteral("Метр погонный"));
        {
            MessageBoxAnswerer answerer({QMessageBox::No});
            QTest::keyClick(table, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(units(), initialUnits);

        {
            MessageBoxAnswerer answerer({QMessageBox::Yes});
            // Yes gives up the typed "Метр погонный" and goes on to row 3. Nothing is saved on the
            // way: units() still equals initialUnits at the end.
            QTest::keyClick(table, Qt::Key_Down);
            QCOMPARE(answerer.texts.size(), 1);
        }
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Штука"));

        // Rows 0 and 1 both begin with this letter. The search starts from row 3 and wraps round
        // to the top, so row 0 is found first.
        typeText(table, QStringLiteral("К"));    // the first row its name begins
        QCOMPARE(panel->edName->text(), QStringLiteral("Квадратный метр"));
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(panel->edName->text(), QStringLiteral("Штука"));

        // The selection grows from row 3 to row 2, yet the combo stays on code 5: a stretched
        // selection does not change the record in the form.
        QTest::keyClick(table, Qt::Key_Up, Qt::ShiftModifier);
        QVERIFY(table->selectedRows(0).size() > 1);
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(units(), initialUnits);
    }

    // Shift with a click selects the rows between for a group action, the record clicked
    // shown; Ctrl+End with nothing typed chooses the last row alone.
    void clickWithShiftSelectsAGroup()
    {
        UnitsPanel *panel = openWindow(0x27);
        QVERIFY(panel);
        clickRow(panel, 0);
        // The first click sets the anchor at row 0, so this one selects rows 0, 1 and 2, and the
        // combo follows to row 2, the one clicked.
        clickRow(panel, 2, Qt::ShiftModifier);
        QCOMPARE(panel->tblReference->selectedRows(0).size(), 3);
        QCOMPARE(panel->cmbList->currentIndex(), 2);
        QTest::keyClick(panel->tblReference, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(panel->cmbList->currentIndex(), 3);
        QCOMPARE(panel->tblReference->selectedRows(0).size(), 1);
        QCOMPARE(panel->tblReference->selectedRows(0).at(0).row(), 3);
    }

    void groupDeletion_data()
    {
        QTest::addColumn<bool>("referenced");     // the second picked unit is used by a norm
        QTest::addColumn<QString>("answers");     // Y or N to each question, in turn
        QTest::addColumn<QString>("expected");
        QTest::newRow("all removed") << false << "YY" << "3|Квадратный метр|м2\n5|Штука|шт";
        // Records go one at a time, and what is already deleted stays deleted: key 8 is gone,
        // while key 9, held by the norm, remains.
        QTest::newRow("stops at the failure") << true << "YY" << "3|Квадратный метр|м2\n5|Штука|шт\n9|Метр|м";
        // A refusal at the first question ends the matter, so the second one must not come up; the
        // next data row refuses at the second.
        QTest::newRow("refused at once") << false << "N" << initialUnits;
        QTest::newRow("refused when asked again") << false << "YN" << initialUnits;
    }

    void groupDeletion()
    {
        QFETCH(bool, referenced);
        QFETCH(QString, answers);
        QFETCH(QString, expected);
        if (referenced)
            TESTDB_EXEC("INSERT INTO t_norms VALUES (1, 9)");
        // 0x27 is the default 0x07 with 0x20 added. Under the default alone two selected rows
        // start no group deletion, as groupDeletionNeedsTheFlag() shows.
        UnitsPanel *panel = openWindow(0x27);
        QVERIFY(panel);
        dragOverRows(panel, 1, 2);                   // Кубический метр, Метр
        QCOMPARE(panel->tblReference->selectedRows(0).size(), 2);
        QList<QMessageBox::StandardButton> buttons;
        for (const QChar answer : answers)
            buttons << (answer == QLatin1Char('Y') ? QMessageBox::Yes : QMessageBox::No);
        MessageBoxAnswerer answerer(buttons);
        QTest::keyClick(panel->edName, Qt::Key_D, Qt::AltModifier);

        const QStringList questions{"Будет произведено групповое удаление из справочника. Продолжать?", "Уверены?"};
        // mid() keeps as many questions as there are answers. For "N" only the first is expected,
        // so going on asking after a refusal would fail here.
        QCOMPARE(answerer.texts, questions.mid(0, answers.size()));
        QCOMPARE(answerer.titles, QStringList({"Внимание!", "Внимание!"}).mid(0, answers.size()));
        QCOMPARE(units(), expected);
        // The signal stands for the whole group: it must not come when the second record could not
        // be deleted, even though the first one was.
        QCOMPARE(panel->events.contains(QStringLiteral("deleted")), !referenced && answers == QLatin1String("YY"));
        QCOMPARE(visibleErrorDialogs(), referenced ? 1 : 0);
    }

    // A selected row whose record cannot be read: the group deletion stops there, and the
    // record the form showed (the list went back to it) is not deleted in its place.
    void groupDeletionStopsAtARecordNotRead()
    {
        UnitsPanel *panel = openWindow(0x27);
        QVERIFY(panel);
        clickRow(panel, 0);                          // Квадратный метр shown
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("3"));
        dragOverRows(panel, 1, 2);                   // Кубический метр, Метр
        // Column 1 holds the keys, which selectQuery() compares with unreadable. It is hidden in
        // the table, but its cells can still be read through the model.
        const QModelIndexList selected = panel->tblReference->selectedRows(1);
        QCOMPARE(selected.size(), 2);
        panel->unreadable = selected.first().data().toString();  // the first one worked on
        MessageBoxAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes});
        QTest::keyClick(panel->edName, Qt::Key_D, Qt::AltModifier);

        // Both questions are answered before the failing read stops the work, so the record is
        // first read after the user has agreed.
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(units(), initialUnits);
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("3"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Квадратный метр"));
        QVERIFY(!panel->events.contains(QStringLiteral("deleted")));
        QCOMPARE(visibleErrorDialogs(), 1);
    }

    void groupDeletionNeedsTheFlag()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        clickRow(panel, 2);
        // The drag selects two other rows, but "Метр" stays the current record. Alt+D therefore
        // removes key 9 and leaves both selected ones.
        dragOverRows(panel, 0, 1);
        QCOMPARE(panel->tblReference->selectedRows(0).size(), 2);
        MessageBoxAnswerer answerer({QMessageBox::Yes});
        QTest::keyClick(panel->edName, Qt::Key_D, Qt::AltModifier);
        // The ordinary deletion of the current record, with its own question.
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Удалять запись из справочника?")});
        QCOMPARE(units(), QStringLiteral("3|Квадратный метр|м2\n5|Штука|шт\n8|Кубический метр|м3"));
    }

    void clearingRereadsTheList_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("expectedRow");   // -1: not looked at
        QTest::newRow("plain") << 0x07 << -1;
        // The row number is kept, not the record. "Штука" is clicked in row 3; after "Килограмм"
        // comes in at row 1 it stands in row 4, and row 3 now holds "Метр".
        QTest::newRow("current row kept") << 0x47 << 3;
        // 0x05 is 0x07 without 0x02, so the rows keep the header's default height.
        QTest::newRow("rows of their own height") << 0x05 << -1;
    }

    void clearingRereadsTheList()
    {
        QFETCH(int, flags);
        QFETCH(int, expectedRow);
        UnitsPanel *panel = openWindow(flags);
        QVERIFY(panel);
        clickRow(panel, 3);
        // The record is added past the panel, so it can appear in the list only if clearing really
        // reads the table again.
        TESTDB_EXEC("INSERT INTO t_units VALUES (20, 'Килограмм', 'кг')");
        QSignalSpy selected(panel, &QReferencePanel::rowSelected);
        QHeaderView *rowHeader = panel->tblReference->verticalHeader();
        // Nine more than the default height, so the loop below can tell rows that were given this
        // height from rows that were not.
        panel->tblReference->rowHeight = rowHeader->defaultSectionSize() + 9;
        QTest::keyClick(panel->edName, Qt::Key_Escape);
        // Flag 0x02: every row of the new fill gets the table's row height.
        for (int row = 0; row < 5; ++row)
            QCOMPARE(rowHeader->sectionSize(row), (flags & 0x02) ? panel->tblReference->rowHeight
                                                                 : rowHeader->defaultSectionSize());
        QCOMPARE(listNames(panel->tblReference->model()),
                 QStringList({"Квадратный метр", "Килограмм", "Кубический метр", "Метр", "Штука"}));
        QCOMPARE(selected.count(), 1);
        // An empty code announces that no record is chosen any more.
        QCOMPARE(selected.last().at(0).toString(), QString());
        if (expectedRow >= 0)
            QCOMPARE(panel->tblReference->currentIndex().row(), expectedRow);
        // The current row and the selected rows are separate things in Qt: under 0x47 the table
        // keeps its current row, but no row is marked.
        QVERIFY(panel->tblReference->selectedRows(0).isEmpty());
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->edName->text().isEmpty());
    }

    void tableClickOnAnotherRowSignalsTwice()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        QSignalSpy selected(panel, &QReferencePanel::rowSelected);
        clickRow(panel, 0);
        QCOMPARE(selected.count(), 2);
        clickRow(panel, 0);
        // The click that changed the row gave two signals; the second click on the same row adds
        // one, making 2 + 1 = 3.
        QCOMPARE(selected.count(), 3);
        QCOMPARE(selected.last().at(0).toString(), QStringLiteral("3"));
    }

    void rightClickLoadsAndTableRowFollowsTheCode()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        QPopTableView *table = panel->tblReference;
        QTest::mouseClick(table->viewport(), Qt::RightButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(1, 0)).center());
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("8"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Кубический метр"));

        // Only the mark in the table goes; the combo still holds row 1, and
        // operateSelectionTableRow() has to mark that row again.
        table->clearSelection();
        panel->operateSelectionTableRow(panel->cmbList->currentIndex());
        QCOMPARE(table->selectedRows(0).value(0).row(), 1);
    }

    void initialCodeIsSelected()
    {
        UnitsPanel *panel = openWindow(0x07, QStringLiteral("8"));
        QVERIFY(panel);
        // openWindow() waits for actDelete and not for the initial code, so the check allows the
        // selection to arrive later.
        QTRY_COMPARE(panel->cmbList->currentCode(), QStringLiteral("8"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Кубический метр"));
        QCOMPARE(panel->edShort->text(), QStringLiteral("м3"));
    }

    void hiddenListRowPutsTheNameFirst()
    {
        // Adding 0x10 to the default flags hides the list combo; the name then takes grid row 0
        // and the first focus.
        UnitsPanel *panel = openWindow(0x17);
        QVERIFY(panel);
        QVERIFY(!panel->cmbList->isVisible());
        int row = -1, column, rowSpan, columnSpan;
        panel->gridLayout->getItemPosition(panel->gridLayout->indexOf(panel->edName), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, 0);
        QTRY_VERIFY(panel->edName->hasFocus());
        // A record picked in the table is updated as usual.
        clickRow(panel, 3);
        type(panel->edShort, QStringLiteral("ед."));
        pressOk(panel);
        QCOMPARE(rows(QStringLiteral("SELECT unit_short FROM t_units WHERE unit_key = 5")), QStringLiteral("ед."));
    }

    void emptyNameIsRefused()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        typeText(panel->edShort, QStringLiteral("кг"));
        MessageBoxAnswerer answerer;
        pressOk(panel);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Введите наименование")});
        // The window's own focusWidget() is asked, because hasFocus() would also need the window
        // to be active again after the message box has closed.
        QCOMPARE(window->focusWidget(), panel->edName);
        // The check of the name comes before any statement: the table is unchanged and no signal
        // was sent, though a short name had been typed.
        QCOMPARE(units(), initialUnits);
        QVERIFY(panel->events.isEmpty());
        QVERIFY(panel->pbOk->isEnabled());
    }

    // Filling the list again (a group combo of a book does it) marks no row that the
    // list combo does not hold.
    void refilledListMarksNoRow()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        panel->populateList();
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->tblReference->selectionModel()->selectedRows().isEmpty());
        // A chosen record stays chosen and marked after the refill.
        panel->cmbList->select(QStringLiteral("8"));
        // The combo and the table share one model, so the combo's index can be compared directly
        // with the marked row.
        const int chosenRow = panel->cmbList->currentIndex();
        QCOMPARE(panel->tblReference->selectionModel()->selectedRows().value(0).row(), chosenRow);
    }

    // A long two-line caption beside stretching columns keeps its whole text in view.
    void longCaptionIsNotSqueezed()
    {
        UnitsPanel *panel = openWindow(0x07, QString(),
                                       QStringLiteral("Список единиц\nизмерения, применяемых в нормах работ и материалов"));
        QVERIFY(panel);
        // Equal stretch makes the three columns compete for the width, so the caption keeps its
        // text only if its column refuses to go below what the label needs.
        for (int column = 0; column < 3; ++column)
            panel->gridLayout->setColumnStretch(column, 1);
        // Applies the new stretch at once instead of waiting for the next layout request; the
        // check after it still allows for a late resize.
        panel->gridLayout->activate();
        QTRY_VERIFY(panel->lblList->width() >= panel->lblList->sizeHint().width());
        QVERIFY(panel->lblName->width() >= panel->lblName->sizeHint().width());
    }

    void savedRecordClosesAReferenceWindow()
    {
        UnitsPanel *panel = openWindow();
        QVERIFY(panel);
        // close() is called directly while the panel is still emitting rowSaved, so saving has to
        // cope with its window being closed in the middle.
        connect(panel, SIGNAL(rowSaved(QString)), window, SLOT(close()));
        type(panel->edName, QStringLiteral("Тонна"));
        pressOk(panel);
        // The QPointer turns null once the window is destroyed, and the panel goes with it as its
        // child. From here on panel points to nothing usable, so the result is read from the
        // database alone.
        QTRY_VERIFY(window.isNull());
        QCOMPARE(rows(QStringLiteral("SELECT unit_name FROM t_units WHERE unit_key = 10")), QStringLiteral("Тонна"));
    }
};

VELMORA_TEST_MAIN(TestReferencePanel)
#include "tst_db_referencepanel.moc"
