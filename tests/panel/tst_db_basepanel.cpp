// The record-editing protocol on a real table: a small brigade panel with a detail
// table of members, hosted in its window and driven from the keyboard and the mouse.
// The rows in the database are the proof.
#include "appglobals.h"
#include "database.h"
#include "errdialog.h"
#include "keyfilter.h"
#include "dialoganswerer.h"
#include "questionanswer.h"
#include "recordtesting.h"
#include "usertyping.h"
#include "qabstractbasepanel.h"
#include "qmodmainwindow.h"
#include "sqlquerywithlog.h"
#include "storedlinks.h"
#include "testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QtTest>

namespace {

// The save, load and delete sequences of the base panel run here against real tables. BrigadePanel
// supplies the SQL and logs each hook in `calls`, BrigadeWindow hosts it and passes on the
// clearing and deletion commands, and InitPanel logs only the start-up steps. The tests type and
// press keys, then compare the table rows, the order of the hooks and the messages shown.
// `loadedKey` decides between update and insert, while `key` is the record the statements name.
// The foreign keys are checked only at commit, so that a save or deletion can fail after all its
// statements succeeded.
const char *const schema =
    "CREATE TABLE t_houses (house_key INTEGER PRIMARY KEY, house_name VARCHAR(50));\n"
    "CREATE TABLE t_brigades (brigade_key INTEGER PRIMARY KEY, brigade_name VARCHAR(100) NOT NULL,\n"
    "  brigade_note VARCHAR(100),\n"
    "  house_key INTEGER REFERENCES t_houses (house_key) DEFERRABLE INITIALLY DEFERRED);\n"
    "CREATE TABLE t_members (brigade_key INTEGER NOT NULL, member_name VARCHAR(100) NOT NULL);\n"
    "CREATE TABLE t_orders (order_key INTEGER PRIMARY KEY,\n"
    "  brigade_key INTEGER REFERENCES t_brigades (brigade_key) DEFERRABLE INITIALLY DEFERRED);\n"
    "INSERT INTO t_houses VALUES (7, 'Ленина 1');\n"
    "INSERT INTO t_brigades VALUES (1, 'Сантехники', NULL, NULL);\n"
    "INSERT INTO t_brigades VALUES (41, 'Электрики', 'старая', 7);\n"
    "INSERT INTO t_members VALUES (41, 'Иванов');\n"
    // The site a brigade works on: a key no constraint checks, for the save's own check.
    "CREATE TABLE t_sites (site_key INTEGER PRIMARY KEY);\n"
    "INSERT INTO t_sites VALUES (1);\n"
    "ALTER TABLE t_brigades ADD COLUMN site_key INTEGER;\n";

// Names the table and key column in which a site must exist, and the word that the refusal message
// uses for it.
const ReferencedBook siteBook{"t_sites", "site_key", "участок"};
// Ties t_brigades.site_key to that book. It keeps the book's address, so the book must live as
// long as the link; here both last for the whole run.
const StoredLink brigadeSite{"t_brigades", "site_key", &siteBook, "участок", "бригады", StoredLink::Reference};

// A panel over t_brigades: name (required), note, house key, site key and the members as
// a ";"-separated list written to t_members after the head row; with `readsMembers` the
// members are shown too, read apart from the brigade's row.
class BrigadePanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    // Each input goes in just before the last item of the base's layout, so the inputs keep the
    // order of the list and that last item stays at the bottom.
    BrigadePanel(QWidget *parent, int flags)
        : QAbstractBasePanel(parent, flags)
    {
        edName = new QLineEdit(this);
        edName->setObjectName(QStringLiteral("edName"));
        // A field with this property must not be empty when the record is saved, and the
        // property's text is the message shown when it is.
        edName->setProperty("necessary", tr("Введите наименование"));
        edNote = new QLineEdit(this);
        edHouse = new QLineEdit(this);
        edMembers = new QLineEdit(this);
        edSite = new QLineEdit(this);
        for (QWidget *w : QList<QWidget *>{edName, edNote, edHouse, edMembers, edSite})
            mainVLayout->insertWidget(mainVLayout->count() - 1, w);
        // The signals are logged in the same list as the hooks, so a test can check that "saved"
        // comes after the commit and the clearing.
        connect(this, &QAbstractBasePanel::saved, this, [this] { calls << QStringLiteral("saved"); });
        connect(this, &QAbstractBasePanel::deleted, this, [this] { calls << QStringLiteral("deleted"); });
    }

    QLineEdit *edName, *edNote, *edHouse, *edMembers, *edSite;
    QString loadedKey;         // key of the loaded record, empty for a new one
    QString key;               // key of the record being saved or deleted
    QStringList calls;         // the hooks and signals in the order they ran
    bool failAfterDelete = false;
    bool readsMembers = false;
    QString proposedNote;      // put into the note at every clearing, as a default

    // Both keys are set before loadRecord, because selectQuery builds its condition from `key`. A
    // set `loadedKey` also makes the next save an update.
    void load(const QString &recordKey)
    {
        loadedKey = key = recordKey;
        loadRecord();
    }

    QString updateQuery() override
    {
        // The form of arg() with several strings fills all places in one pass, so a "%1" typed by
        // the user is stored as it is. An empty field is written as NULL.
        return QStringLiteral("UPDATE t_brigades SET (brigade_name, brigade_note, house_key, site_key) = (%1, %2, %3, "
                              "%4) WHERE brigade_key = %5")
            .arg(sqlValue(edName->text()), sqlValue(edNote->text()), sqlValue(edHouse->text()),
                 sqlValue(edSite->text()), key);
    }
    QString insertQuery() override
    {
        // `key` must hold the new number by now; beforeInsert sets it.
        return QStringLiteral("INSERT INTO t_brigades (brigade_key, brigade_name, brigade_note, house_key, site_key) "
                              "VALUES (%1, %2, %3, %4, %5)")
            .arg(key, sqlValue(edName->text()), sqlValue(edNote->text()), sqlValue(edHouse->text()),
                 sqlValue(edSite->text()));
    }
    QString selectQuery() override
    {
        // fillFields reads the columns by position, so their order here and there must change
        // together. An empty key becomes NULL: the statement stays valid and, as nothing equals
        // NULL, finds no row.
        return QStringLiteral("SELECT brigade_name, brigade_note, house_key, site_key FROM %1t_brigades "
                              "WHERE brigade_key = %2")
            .arg(tablePrefix, key.isEmpty() ? QStringLiteral("NULL") : key);
    }
    QString deleteQuery() override
    {
        return QStringLiteral("DELETE FROM %1t_brigades WHERE brigade_key = %2").arg(tablePrefix, key);
    }
    QString listQuery() override { return QString(); }

    // A loaded record is updated; without a loaded key the save inserts. clearFields empties that
    // key, so a save after a clearing makes a new record.
    bool needUpdate() override { return !loadedKey.isEmpty(); }
    void beforeInsert() override
    {
        calls << QStringLiteral("beforeInsert");
        // The next number comes from the largest stored key: with 1 and 41 in the table it is 42.
        key = nextKeyValue(QStringLiteral("SELECT MAX(brigade_key) FROM %1t_brigades").arg(tablePrefix));
    }
    bool fineFields() override
    {
        calls << QStringLiteral("fineFields");
        return QAbstractBasePanel::fineFields();
    }
    bool beforeSave() override
    {
        calls << QStringLiteral("beforeSave");
        // Drops a number left by an earlier failed insert. For a loaded record this gives back its
        // own key; for a new one it gives an empty key, which beforeInsert then fills from the
        // table as it is now.
        key = loadedKey;
        return true;
    }
    // Runs after the brigade's row is written and before the commit. The members are replaced as a
    // whole: the old ones are deleted and the list in the field is inserted. Returning false
    // undoes the brigade's row too.
    bool postSave() override
    {
        calls << QStringLiteral("postSave");
        QSqlQueryWithLog query(mainDatabase);
        bool ok = query.exec(QStringLiteral("DELETE FROM t_members WHERE brigade_key = %1").arg(key));
        // Splitting an empty text gives one empty member, not none, and that would be an insert of
        // NULL into a required column.
        if (!edMembers->text().isEmpty()) {
            for (const QString &member : edMembers->text().split(QLatin1Char(';'))) {
                // After the first failure no further statement runs, so the query still holds the
                // error of the one that failed when errorMessage reads it.
                if (ok)
                    ok = query.exec(QStringLiteral("INSERT INTO t_members (brigade_key, member_name) VALUES (%1, %2)")
                                        .arg(key, sqlValue(member)));
            }
        }
        errorMessage(query, 1);
        // The result covers the delete and all inserts, because `ok` never becomes true again once
        // a statement has failed.
        return ok;
    }
    void afterCommit() override { calls << QStringLiteral("afterCommit"); }
    // The indexes follow the column order of selectQuery. The members come from a second statement
    // that can fail on its own while the brigade's row has been read.
    void fillFields(QSqlQuery query) override
    {
        calls << QStringLiteral("fillFields");
        edName->setText(variantText(query.value(0)));
        edNote->setText(variantText(query.value(1)));
        edHouse->setText(variantText(query.value(2)));
        edSite->setText(variantText(query.value(3)));
        if (!readsMembers)
            return;
        QSqlQuery members(mainDatabase);
        if (!members.exec(QStringLiteral("SELECT member_name FROM t_members WHERE brigade_key = %1 ORDER BY 1").arg(key))) {
            // Reports the part as unread instead of leaving the field empty: an empty list would
            // look like a brigade without members, and the next save would delete the real ones.
            partNotRead(QStringLiteral("состав бригады"));
            return;
        }
        QStringList names;
        while (members.next())
            names << members.value(0).toString();
        edMembers->setText(names.join(QLatin1Char(';')));
    }
    // Gives the save a key to look up in t_sites. The database has no constraint on this column,
    // so without this entry a site that does not exist would be stored.
    QList<RecordReference> savedReferences() override
    {
        return {{brigadeSite, edSite->text(), edSite->text()}};
    }
    void clearForNew() override
    {
        calls << QStringLiteral("clearForNew");
        QAbstractBasePanel::clearForNew();
    }
    void clearFields() override
    {
        calls << QStringLiteral("clearFields");
        // With both keys empty the panel stands for a new record, and the next save cannot
        // overwrite the one shown before.
        loadedKey.clear();
        key.clear();
        QAbstractBasePanel::clearFields();
        // The default is set after the base has emptied the inputs, otherwise it would be wiped at
        // once.
        if (!proposedNote.isEmpty())
            edNote->setText(proposedNote);
    }
    // The members go first, in the same transaction as the brigade. t_members has no foreign key,
    // so the database would neither remove them nor complain if they were left behind.
    bool beforeDelete() override
    {
        calls << QStringLiteral("beforeDelete");
        QSqlQueryWithLog query(mainDatabase);
        const bool ok = query.exec(QStringLiteral("DELETE FROM t_members WHERE brigade_key = %1").arg(key));
        errorMessage(query, 3);
        return ok;
    }
    bool afterDelete() override
    {
        calls << QStringLiteral("afterDelete");
        // Lets a test fail the deletion after both deletes have run, to see that they are undone.
        return !failAfterDelete;
    }
};


// Records the steps of the deferred initialisation.
class InitPanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    // No parent and no database work: the panel lives on the test's stack, and its queries are
    // empty because it never loads or saves.
    InitPanel(int flags)
        : QAbstractBasePanel(nullptr, flags)
    {
    }
    QStringList calls;
    void createActions() override
    {
        calls << QStringLiteral("createActions");
        QAbstractBasePanel::createActions();
    }
    using QAbstractBasePanel::operateClearing;
    // An override hides the base's other functions of the same name; the using-declaration above
    // keeps them callable. The argument is logged because one flag changes it.
    void operateClearing(bool changeFocus) override
    {
        calls << QStringLiteral("operateClearing(%1)").arg(changeFocus ? "true" : "false");
        QAbstractBasePanel::operateClearing(changeFocus);
    }
    void afterInit() override { calls << QStringLiteral("afterInit"); }
    QString updateQuery() override { return QString(); }
    QString insertQuery() override { return QString(); }
    QString selectQuery() override { return QString(); }
    QString deleteQuery() override { return QString(); }
    QString listQuery() override { return QString(); }
};

// The host window as the business windows build it: Esc and Alt+D go to the panel.
class BrigadeWindow : public QModMainWindow
{
    Q_OBJECT
public:
    explicit BrigadeWindow(int flags)
        : QModMainWindow(nullptr, 500, 330)
    {
        setupWindow(QStringLiteral("Бригады"));
        panel = new BrigadePanel(centralWidget, flags);
        mainHLayout->addWidget(panel);
        // Comes after the panel is in the window, so that the filter reaches its fields too. Keys
        // pressed in a field then arrive at the window, which calls the two functions below.
        installFilterRecursive(this, this);
        centreWindow();
    }
    void operateClearing() override { panel->operateClearing(true); }
    void operateDeletion() override { panel->operateDeletion(); }
    BrigadePanel *panel;
};

// NULL reads as empty text, so a brigade without note and house ends in "||". The fixed order
// makes the whole text comparable.
QString brigades()
{
    return rows(QStringLiteral("SELECT brigade_key, brigade_name, brigade_note, house_key FROM t_brigades ORDER BY brigade_key"));
}

QString members()
{
    return rows(QStringLiteral("SELECT brigade_key, member_name FROM t_members ORDER BY brigade_key, member_name"));
}

} // namespace

// `window` is a guarded pointer because some tests close the window, which frees it. cleanup can
// then delete it in either case, as deleting null does nothing. Each test gets new tables and a
// new window, so the first new brigade always has the key 42.
class TestBasePanel : public QObject
{
    Q_OBJECT

    QPointer<BrigadeWindow> window;

    // `filledNote`: what the program puts into the note before the window is first shown.
    BrigadePanel *openWindow(int flags = QAbstractBasePanel::EmitSignals, const QString &filledNote = QString())
    {
        window = new BrigadeWindow(flags);
        if (!filledNote.isEmpty())
            window->panel->edNote->setText(filledNote);
        window->show();
        // The tests send keys and check the focus, which needs an active window. Null tells the
        // caller to stop.
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        return window->panel;
    }

    // Types into a field as a user does: focus, select all, type.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Selecting everything first makes the new text replace the old one instead of adding to
        // it.
        edit->selectAll();
        // An empty text has no keys to type, so Delete removes the selection instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            typeText(edit, text);
    }

    // Enter on the focused "Ok" button clicks it.
    static void pressOk(BrigadePanel *panel)
    {
        panel->pbOk->setFocus();
        QTest::keyClick(panel->pbOk, Qt::Key_Return);
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        // SQLite checks foreign keys only when this is switched on for the connection. Without it
        // the tests that expect a failing commit would see it succeed. PostgreSQL checks them
        // without a switch.
        if (!TestDb::isPostgres())
            TESTDB_EXEC("PRAGMA foreign_keys = ON");
        TESTDB_EXEC(schema);
    }

    void cleanup()
    {
        // Error dialogs left by a test would be counted by the next one, so they are closed here.
        closeErrorDialogs();
        delete window;
    }

    void newRecordGetsLargestKeyPlusOne()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        type(panel->edName, QStringLiteral("Кровельщики"));
        QTest::keyClick(panel->edName, Qt::Key_Return);          // Enter moves on
        QTRY_VERIFY(panel->edNote->hasFocus());
        typeText(panel->edNote, QStringLiteral("о'брайен"));
        type(panel->edMembers, QStringLiteral("Петров;Сидоров"));
        // Opening the window may already have run hooks; clearing the log here leaves only those
        // of the save.
        panel->calls.clear();
        pressOk(panel);

        // The new key is 41 + 1 = 42, and the apostrophe in the note is stored as typed, which
        // shows that the text is quoted for the statement.
        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики|старая|7\n42|Кровельщики|о'брайен|"));
        QCOMPARE(members(), QStringLiteral("41|Иванов\n42|Петров\n42|Сидоров"));
        // The order matters: the checks come before the number is drawn, the members are written
        // before the commit, and the form is cleared only when the record is certain. "saved"
        // comes last, so a receiver finds the form ready for a new record.
        QCOMPARE(panel->calls, QStringList({"fineFields", "beforeSave", "beforeInsert", "postSave", "afterCommit",
                                            "clearFields", "saved"}));
        QVERIFY(panel->edName->text().isEmpty());
        QVERIFY(panel->edMembers->text().isEmpty());
        QVERIFY(panel->pbOk->isEnabled());
        QCOMPARE(visibleErrorDialogs(), 0);
    }

    void loadedRecordIsUpdated()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        panel->load(QStringLiteral("41"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Электрики"));
        QCOMPARE(panel->edHouse->text(), QStringLiteral("7"));
        type(panel->edName, QStringLiteral("Электрики, 2 смена"));
        // Deletes the old note; an emptied field must overwrite the stored value, not leave it.
        type(panel->edNote, QString());
        panel->calls.clear();
        pressOk(panel);

        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики, 2 смена||7"));
        // This panel does not read the members, so their field was empty and the save replaced the
        // stored member with none. That is why a part that could not be read must block a save.
        QCOMPARE(members(), QString());
        QVERIFY(!panel->calls.contains(QStringLiteral("beforeInsert")));
        QCOMPARE(panel->calls.last(), QStringLiteral("saved"));
    }

    void loadOfAMissingRecordClearsForNew()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        panel->calls.clear();
        panel->load(QStringLiteral("99"));
        // No row found is not an error: fillFields does not run, the panel is prepared for a new
        // record, and no dialog opens.
        QCOMPARE(panel->calls, QStringList{QStringLiteral("clearForNew")});
        QCOMPARE(visibleErrorDialogs(), 0);
    }

    void failureInTheMiddleOfASaveLeavesNothing()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        type(panel->edName, QStringLiteral("Маляры"));
        // The empty second member is NULL in a NOT NULL column: the head row and the
        // first member are written before the failure.
        type(panel->edMembers, QStringLiteral("Петров;;Сидоров"));
        panel->calls.clear();
        pressOk(panel);

        // The brigade and the first member had been written, so their absence proves that the
        // whole save was undone.
        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики|старая|7"));
        QCOMPARE(members(), QStringLiteral("41|Иванов"));
        QVERIFY(!panel->calls.contains(QStringLiteral("saved")));
        QVERIFY(!panel->calls.contains(QStringLiteral("afterCommit")));
        QVERIFY(!panel->calls.contains(QStringLiteral("clearFields")));
        QCOMPARE(panel->edName->text(), QStringLiteral("Маляры"));
        QVERIFY(panel->pbOk->isEnabled());
        // One failure gives one dialog, since the loop in postSave stops at the first failed
        // member.
        QCOMPARE(visibleErrorDialogs(), 1);

        // The input was kept: after the user corrects it, the save goes through.
        type(panel->edMembers, QStringLiteral("Петров"));
        pressOk(panel);
        // The number is 42 again: the undone insert left 41 as the largest key.
        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики|старая|7\n42|Маляры||"));
        QCOMPARE(members(), QStringLiteral("41|Иванов\n42|Петров"));
    }

    void failedCommitIsNoSave()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        type(panel->edName, QStringLiteral("Плотники"));
        type(panel->edHouse, QStringLiteral("999"));     // no such house: the deferred check fails at commit
        type(panel->edMembers, QStringLiteral("Петров"));
        panel->calls.clear();
        pressOk(panel);

        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики|старая|7"));
        QCOMPARE(members(), QStringLiteral("41|Иванов"));
        // All hooks up to postSave ran and succeeded. afterCommit, the clearing and "saved" are
        // missing because they depend on the commit itself.
        QCOMPARE(panel->calls, QStringList({"fineFields", "beforeSave", "beforeInsert", "postSave"}));
        QCOMPARE(panel->edName->text(), QStringLiteral("Плотники"));
        QVERIFY(panel->pbOk->isEnabled());
        QCOMPARE(visibleErrorDialogs(), 1);
        // The report names the failed step, and closing it frees it.
        QPointer<QErrDialog> report = errorDialogs().value(0);
        QVERIFY(report->detailText.startsWith(QStringLiteral("COMMIT")));
        report->close();
        // The dialog deletes itself after closing, and only once the event loop runs, so the test
        // waits for the pointer to become null.
        QTRY_VERIFY(report.isNull());

        // No transaction is left open: the next save commits on its own.
        type(panel->edHouse, QStringLiteral("7"));
        // If the failed commit had left its transaction open, this save would not stand on its
        // own. The stored row shows that it does.
        pressOk(panel);
        QCOMPARE(rows(QStringLiteral("SELECT brigade_name, house_key FROM t_brigades WHERE brigade_key = 42")),
                 QStringLiteral("Плотники|7"));
    }

    void emptyRequiredFieldIsRefused()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        type(panel->edNote, QStringLiteral("без имени"));
        panel->calls.clear();
        // Has to exist before Ok is pressed, because the message box holds up the key press until
        // it is answered.
        MessageBoxAnswerer answerer;
        pressOk(panel);

        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Не введено обязательное поле")});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Введите наименование")});
        // Only the field check ran, so the refusal came before a number was drawn or a statement
        // sent.
        QCOMPARE(panel->calls, QStringList{QStringLiteral("fineFields")});
        // The focus goes to the field that needs input; the note typed before is kept.
        QCOMPARE(window->focusWidget(), panel->edName);
        QCOMPARE(panel->edNote->text(), QStringLiteral("без имени"));
        QVERIFY(panel->pbOk->isEnabled());
        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики|старая|7"));
    }

    // A text holding NUL, which no column can store, or half a character (half a surrogate
    // pair, which would end its literal early or be stored as «?»), is refused before any
    // statement, for a new record as for a loaded one; the form keeps what was typed.
    void textWithNulIsRefused_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("field");
        QTest::addColumn<QChar>("character");
        QTest::addColumn<QString>("message");
        const QString nul = "Текст содержит недопустимый символ NUL (код 0). Уберите его: информация не сохранена.";
        const QString half = "В поле есть половина знака (часть символа, которую нельзя сохранить). Уберите её или "
                             "введите знак заново: информация не сохранена.";
        QTest::newRow("new, required name") << QString() << 0 << QChar(0) << nul;
        QTest::newRow("new, note") << QString() << 1 << QChar(0) << nul;
        QTest::newRow("loaded, note") << QStringLiteral("41") << 1 << QChar(0) << nul;
        // D83D is the first half of a surrogate pair and DE00 a second half. Alone, neither is a
        // character, so each is tried in one of the rows.
        QTest::newRow("half a character, new, name") << QString() << 0 << QChar(0xD83D) << half;
        QTest::newRow("half a character, loaded, note") << QStringLiteral("41") << 1 << QChar(0xDE00) << half;
    }

    void textWithNulIsRefused()
    {
        QFETCH(QString, loaded);
        QFETCH(int, field);
        QFETCH(QChar, character);
        QFETCH(QString, message);
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        // A new record gets a name first. Without it the empty required field would be refused,
        // and the character in the note would never be looked at.
        if (!loaded.isEmpty())
            panel->load(loaded);
        else
            type(panel->edName, QStringLiteral("Маляры"));
        QLineEdit *edit = field == 0 ? panel->edName : panel->edNote;
        // The bad character stands in the middle, with an apostrophe behind it, so a text cut
        // short or quoted wrongly would differ from the one compared below.
        const QString text = QStringLiteral("до") + character + QStringLiteral("'после");
        edit->setText(text);
        panel->calls.clear();
        MessageBoxAnswerer answerer;
        pressOk(panel);

        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Недопустимый символ")});
        QCOMPARE(answerer.texts, QStringList{message});
        // The log ends with fineFields for a new record as for a loaded one: nothing has reached
        // the database.
        QCOMPARE(panel->calls, QStringList{QStringLiteral("fineFields")});
        QCOMPARE(window->focusWidget(), edit);
        QCOMPARE(edit->text(), text);
        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики|старая|7"));
        QCOMPARE(visibleErrorDialogs(), 0);
    }

    void escClearsTheInputs()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        panel->load(QStringLiteral("41"));
        panel->edNote->setFocus();
        // The key is pressed in a field, passes the window's filter and ends in operateClearing.
        // No question comes up because nothing was typed since the record was shown.
        QTest::keyClick(panel->edNote, Qt::Key_Escape);
        QVERIFY(panel->edName->text().isEmpty());
        QVERIFY(panel->edNote->text().isEmpty());
        // The empty key shows that the record was let go, and not only that the inputs were
        // emptied.
        QVERIFY(panel->key.isEmpty());
        QVERIFY(window->isVisible());
    }

    void altDDeletesAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("failAfterDelete");
        QTest::addColumn<bool>("ordered");      // an order still names the brigade: the commit fails
        QTest::addColumn<QString>("expectedBrigades");
        QTest::addColumn<QString>("expectedMembers");
        const QString untouched = QStringLiteral("1|Сантехники||\n41|Электрики|старая|7");
        QTest::newRow("yes") << true << false << false << "1|Сантехники||" << "";
        QTest::newRow("no") << false << false << false << untouched << "41|Иванов";
        // Both deletes have run when this hook refuses, so the untouched rows show that they were
        // undone.
        QTest::newRow("hook fails") << true << true << false << untouched << "41|Иванов";
        // The order refers to brigade 41 and the check is deferred, so both deletes succeed and
        // only the commit is refused.
        QTest::newRow("commit fails") << true << false << true << untouched << "41|Иванов";
    }

    void altDDeletesAfterTheQuestion()
    {
        QFETCH(bool, answerYes);
        QFETCH(bool, failAfterDelete);
        QFETCH(bool, ordered);
        QFETCH(QString, expectedBrigades);
        QFETCH(QString, expectedMembers);
        if (ordered)
            TESTDB_EXEC("INSERT INTO t_orders VALUES (1, 41)");
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        panel->deleteQuestion = QStringLiteral("Удалить бригаду?");
        panel->failAfterDelete = failAfterDelete;
        panel->load(QStringLiteral("41"));
        panel->calls.clear();
        MessageBoxAnswerer answerer({answerYes ? QMessageBox::Yes : QMessageBox::No});
        panel->edName->setFocus();
        QTest::keyClick(panel->edName, Qt::Key_D, Qt::AltModifier);

        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Внимание!")});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Удалить бригаду?")});
        QCOMPARE(brigades(), expectedBrigades);
        QCOMPARE(members(), expectedMembers);
        // Only a confirmed deletion that was also committed clears the form and sends "deleted".
        // In the other three cases the record stays on the screen.
        if (answerYes && !failAfterDelete && !ordered) {
            QCOMPARE(panel->calls, QStringList({"beforeDelete", "afterDelete", "clearFields", "deleted"}));
            QVERIFY(panel->edName->text().isEmpty());
        } else {
            QVERIFY(!panel->calls.contains(QStringLiteral("deleted")));
            QVERIFY(!panel->calls.contains(QStringLiteral("clearFields")));
            QCOMPARE(panel->edName->text(), QStringLiteral("Электрики"));
        }
        // The failing hook only returns false and has no database error to show; just the refused
        // commit opens a dialog.
        QCOMPARE(visibleErrorDialogs(), ordered ? 1 : 0);
    }

    void signalsOnlyWithTheirFlag()
    {
        BrigadePanel *panel = openWindow(0);
        QVERIFY(panel);
        QSignalSpy saved(panel, &QAbstractBasePanel::saved);
        QSignalSpy deleted(panel, &QAbstractBasePanel::deleted);
        type(panel->edName, QStringLiteral("Без сигнала"));
        pressOk(panel);
        QCOMPARE(rows(QStringLiteral("SELECT brigade_name FROM t_brigades WHERE brigade_key = 42")),
                 QStringLiteral("Без сигнала"));
        // The save cleared the form, so the new record is loaded by its key before it can be
        // deleted.
        panel->load(QStringLiteral("42"));
        panel->operateDeletion();               // no question set: deleted without asking
        // Two brigades at the start, one added and one deleted leave 2. The work was done although
        // no signal was sent.
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM t_brigades")), QStringLiteral("2"));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(deleted.count(), 0);
    }

    void failedLoadIsReported()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        panel->calls.clear();
        // Put into the condition without quotes, this is an unknown column, so the statement
        // itself fails. That differs from key 99, which is valid and finds nothing.
        panel->load(QStringLiteral("no_such_column"));
        // Neither fillFields nor clearForNew ran: a failed read must not be taken for a missing
        // record.
        QVERIFY(panel->calls.isEmpty());
        QCOMPARE(visibleErrorDialogs(), 1);
    }

    void deferredInitialisationRunsTheOverridesOnce_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("expected");
        // Value 0x01 defers the start-up. The next row adds 0x08, which changes only the argument
        // of operateClearing to false.
        QTest::newRow("deferred") << 0x01 << QStringList({"createActions", "operateClearing(true)", "afterInit"});
        QTest::newRow("deferred, focus kept") << 0x09
                                              << QStringList({"createActions", "operateClearing(false)", "afterInit"});
        // Nothing is expected here because virtual calls made in the base's constructor do not
        // reach the overrides that keep the log.
        QTest::newRow("immediate") << 0x00 << QStringList();
    }

    void deferredInitialisationRunsTheOverridesOnce()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, expected);
        InitPanel panel(flags);
        QCOMPARE(panel.objectName(), QStringLiteral("QAbstractBasePanel"));
        // Holds in all three rows: the deferred steps wait for the event loop, which has not run
        // since the panel was made.
        QVERIFY(panel.calls.isEmpty());
        if (expected.isEmpty()) {
            // Without the flag the base made its own actions in the constructor.
            QVERIFY(panel.actDelete && panel.actCopy && panel.actRefresh);
            // Gives the event loop time to start a deferred run that should not exist in this
            // mode.
            QTest::qWait(300);
        } else {
            QTRY_COMPARE(panel.calls, expected);
            QTest::qWait(300);          // no second run
        }
        QCOMPARE(panel.calls, expected);
    }

    void contextMenuOffersTheThreeActions()
    {
        InitPanel panel(0);
        QMenu menu;
        panel.formContextMenu(&menu);
        QStringList texts;
        for (QAction *action : menu.actions())
            texts << action->text();
        QCOMPARE(texts, QStringList({"Удалить", "Скопировать", "Обновить"}));
        // A null menu has to be accepted without effect; the test passes if the call returns.
        panel.formContextMenu(nullptr);

        // A panel without actions shows no menu: the event returns at once.
        QBasePanel plain;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
        // A guard against hanging: if a menu did open, it would hold up the event below, and this
        // closes it after two seconds.
        QTimer::singleShot(2000, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        QApplication::sendEvent(&plain, &event);
        QVERIFY(!QApplication::activePopupWidget());
    }

    void contextActionDeletes()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        panel->load(QStringLiteral("41"));
        // No question is set for this panel, so the action deletes at once, by the same path as
        // Alt+D.
        panel->actDelete->trigger();
        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||"));
        QCOMPARE(panel->calls.last(), QStringLiteral("deleted"));
    }

    // What the program puts into the form (before the window is first shown, at a clearing,
    // in the deferred initialisation, a record shown or saved) is no input: the window
    // closes without a question. What the user typed asks, "Нет" preselected, and "Нет"
    // keeps the window and the input.
    void closingAsksOnlyForTypedInput_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("steps");  // after opening, in order: load, type, propose, esc, ok, delete
        QTest::addColumn<bool>("asks");
        // Each case is tried with and without the deferred start-up where that matters, because
        // the deferred clearing runs after the window is shown and must not count as input either.
        const int plain = QAbstractBasePanel::EmitSignals;
        const int deferred = plain | QAbstractBasePanel::DeferredInit;
        QTest::newRow("opened") << plain << "" << false;
        QTest::newRow("opened, deferred") << deferred << "" << false;
        QTest::newRow("a default at Esc") << plain << "propose esc" << false;
        QTest::newRow("a default, deferred") << deferred << "propose esc" << false;
        QTest::newRow("record shown") << plain << "load" << false;
        QTest::newRow("typed") << plain << "type" << true;
        QTest::newRow("typed, deferred") << deferred << "type" << true;
        // "propose" only sets the default for later clearings and does not touch the form, so the
        // typed name still counts.
        QTest::newRow("typed, a default after") << plain << "type propose" << true;
        QTest::newRow("record shown, typed") << plain << "load type" << true;
        // A successful save clears the form, and with it the typed input that would have led to a
        // question.
        QTest::newRow("typed, saved") << plain << "type ok" << false;
        QTest::newRow("record deleted") << plain << "load delete" << false;
        // Esc over typed input asks first: "Да" clears, "Нет" keeps the input.
        QTest::newRow("typed, Esc") << plain << "type esc" << false;
        // The answer "Нет" keeps the input, so closing has to ask a second time.
        QTest::newRow("typed, Esc answered Нет") << plain << "type escno" << true;
        QTest::newRow("record shown, typed, Esc answered Нет") << plain << "load type escno" << true;
    }

    void closingAsksOnlyForTypedInput()
    {
        QFETCH(int, flags);
        QFETCH(QString, steps);
        QFETCH(bool, asks);
        BrigadePanel *panel = openWindow(flags, QStringLiteral("до показа"));
        QVERIFY(panel);
        // The deferred clearing must be over before the steps begin; otherwise it could run after
        // the typing and remove the input under test.
        QTRY_VERIFY(!panel->initPending());
        for (const QString &step : steps.split(QLatin1Char(' '), QString::SkipEmptyParts)) {
            if (step == QLatin1String("load")) {
                panel->load(QStringLiteral("41"));
            } else if (step == QLatin1String("type")) {
                type(panel->edName, QStringLiteral("Кровельщики"));
            } else if (step == QLatin1String("propose")) {
                // A default the program proposes to every new record from now on.
                panel->proposedNote = QStringLiteral("по умолчанию");
            } else if (step == QLatin1String("esc") || step == QLatin1String("escno")) {
                // Asked only over typed input, which the answer keeps ("Нет") or drops ("Да").
                const bool typed = steps.contains(QLatin1String("type"));
                const QString name = panel->edName->text();
                DialogAnswerer answerer({step == QLatin1String("esc") ? QMessageBox::Yes : QMessageBox::No});
                panel->edNote->setFocus();
                QTest::keyClick(panel->edNote, Qt::Key_Escape);
                QApplication::processEvents();
                // With no typed input the answerer must stay unused; with input, one question and
                // no more.
                QCOMPARE(answerer.texts.size(), typed ? 1 : 0);
                if (typed) {
                    QCOMPARE(answerer.texts.first(), QAbstractBasePanel::clearingQuestion());
                    // After "Да" the name is empty; after "Нет" it is what stood there before the
                    // key.
                    QCOMPARE(panel->edName->text(), step == QLatin1String("esc") ? QString() : name);
                }
            } else if (step == QLatin1String("ok")) {
                pressOk(panel);
            } else if (step == QLatin1String("delete")) {
                panel->operateDeletion();
            }
        }
        const QString name = panel->edName->text();
        if (!asks) {
            // Prepared with "Нет" so that an unexpected question would keep the window open and
            // fail the checks below instead of blocking the test.
            DialogAnswerer answerer({QMessageBox::No});
            window->close();
            QApplication::processEvents();
            QCOMPARE(answerer.texts, QStringList());
            QTRY_VERIFY(window.isNull());
            return;
        }
        // The close is passed in as a function because the question holds it up; false chooses
        // "Нет" while it is open.
        const AskedQuestion asked = answerQuestion([&] { window->close(); }, false);
        QCOMPARE(asked.text, QAbstractBasePanel::closingQuestion());
        // The cautious answer is the preset one, so a hasty Enter does not throw the input away.
        QVERIFY(asked.noPreselected);
        QVERIFY(window && window->isVisible());
        QCOMPARE(panel->edName->text(), name);
    }

    // A key that the loaded row holds already is not refused for naming no record (an
    // earlier release left it so): the rest of the record is saved. A key that the save
    // brings in, or a new record's, must name a record.
    void referencesHeldByTheRowStand_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("stored");  // brigades after the save; empty: refused, nothing changed
        // Only site 1 exists, while row 41 already holds 5. Saving it with 5 again passes, because
        // the save brings in nothing new.
        QTest::newRow("held key kept") << "41" << "5" << "1|Сантехники|\n41|Электрики-2|5";
        QTest::newRow("held key changed to a record") << "41" << "1" << "1|Сантехники|\n41|Электрики-2|1";
        QTest::newRow("held key changed to none") << "41" << "" << "1|Сантехники|\n41|Электрики-2|";
        // 6 is as unknown as 5, but the row does not hold it, so the save is refused.
        QTest::newRow("another missing key") << "41" << "6" << "";
        // The same 5 that row 41 may keep is refused here: a new record has no earlier value to
        // stand on.
        QTest::newRow("new record, missing key") << "" << "5" << "";
        QTest::newRow("new record, a record") << "" << "1" << "1|Сантехники|\n41|Электрики|5\n42|Электрики-2|1";
    }

    void referencesHeldByTheRowStand()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, site);
        QFETCH(QString, stored);
        // Written straight into the table, because the panel would refuse to bring in this key.
        TESTDB_EXEC("UPDATE t_brigades SET site_key = 5 WHERE brigade_key = 41");
        const QString sql = QStringLiteral("SELECT brigade_key, brigade_name, site_key FROM t_brigades ORDER BY 1");
        const QString before = rows(sql);
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        if (!loaded.isEmpty())
            panel->load(loaded);
        type(panel->edName, QStringLiteral("Электрики-2"));
        type(panel->edSite, site);
        MessageBoxAnswerer answerer;
        pressOk(panel);
        if (stored.isEmpty()) {
            // The whole table is compared, so the changed name must be missing too: a refused key
            // stops the complete save.
            QCOMPARE(rows(sql), before);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.value(0).contains(QStringLiteral("участок «%1»").arg(site)),
                     qPrintable(answerer.texts.value(0)));
            QCOMPARE(panel->edName->text(), QStringLiteral("Электрики-2"));
            return;
        }
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(rows(sql), stored);
    }

    // A part of the record read apart (its members) that cannot be read: the record is not
    // shown, the failure told once in words, and neither Ok nor Alt+D writes anything (the
    // members would be stored as none); Esc, then the record read again, and all works.
    void partNotReadIsNeverWritten()
    {
        BrigadePanel *panel = openWindow();
        QVERIFY(panel);
        // From here on the members are read as well, so the record has a part that can fail apart
        // from its row.
        panel->readsMembers = true;
        panel->deleteQuestion = QStringLiteral("Удалить бригаду?");
        panel->load(QStringLiteral("41"));
        QCOMPARE(panel->edMembers->text(), QStringLiteral("Иванов"));
        // Another brigade is shown in between, so the next load of 41 cannot pass by leaving its
        // old content on the screen.
        panel->load(QStringLiteral("1"));
        // With the table renamed the members' statement fails while the brigade's row can still be
        // read, which is the case wanted here.
        TESTDB_EXEC("ALTER TABLE t_members RENAME TO t_members_away");
        {
            MessageBoxAnswerer answerer;
            panel->load(QStringLiteral("41"));
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.value(0).contains(QStringLiteral("состав бригады")), qPrintable(answerer.texts.value(0)));
        }
        // The failure is told in a message box in plain words, not in the dialog for database
        // errors.
        QCOMPARE(visibleErrorDialogs(), 0);
        QCOMPARE(panel->edName->text(), QString());
        QCOMPARE(panel->edMembers->text(), QString());
        // The table is back before Ok is pressed, so a write would succeed now. The refusal below
        // must come from what the panel remembers, not from a failing statement.
        TESTDB_EXEC("ALTER TABLE t_members_away RENAME TO t_members");
        // A name is typed so that the check of required fields cannot be what stops the save.
        type(panel->edName, QStringLiteral("Электрики"));
        {
            MessageBoxAnswerer answerer({QMessageBox::Yes});
            pressOk(panel);
            panel->edName->setFocus();
            QTest::keyClick(panel->edName, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts.size(), 2);
            QVERIFY(answerer.texts.at(0).contains(QStringLiteral("ничего не сохранено")));
            // Both texts are the same refusal, so Alt+D was stopped before its own question, to
            // which the prepared "Да" would have agreed.
            QCOMPARE(answerer.texts.at(1), answerer.texts.at(0));
        }
        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики|старая|7"));
        QCOMPARE(members(), QStringLiteral("41|Иванов"));

        panel->edName->setFocus();
        QTest::keyClick(panel->edName, Qt::Key_Escape);
        panel->load(QStringLiteral("41"));
        QCOMPARE(panel->edMembers->text(), QStringLiteral("Иванов"));
        type(panel->edNote, QStringLiteral("новая"));
        pressOk(panel);
        QCOMPARE(brigades(), QStringLiteral("1|Сантехники||\n41|Электрики|новая|7"));
        // This time the members had been read into the field, so replacing them on save wrote the
        // same one back.
        QCOMPARE(members(), QStringLiteral("41|Иванов"));
    }
};

VELMORA_TEST_MAIN(TestBasePanel)
#include "tst_db_basepanel.moc"
