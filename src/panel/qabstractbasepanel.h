#pragma once
// The record-editing protocol of a panel. A derived panel supplies the SQL texts of
// its table and the hooks it needs; the base saves and deletes inside one transaction
// on mainDatabase (every write through QSqlQueryWithLog), loads the current record,
// clears the inputs, offers the context actions "Удалить", "Скопировать", "Обновить"
// and shows help by the panel's object name.
//
// Several users share one database: an UPDATE or DELETE of the protocol that touches no
// row (another user deleted the record) is a failure, and an INSERT refused for its key
// (another user took the same largest-plus-one key a moment earlier) takes the key
// again through beforeInsert() and is retried once, so beforeInsert() may run twice.
// When loadRecord() has filled the fields, the stored values of the columns that
// updateQuery() writes are kept (read by its table and WHERE); the save's UPDATE then
// writes the record only while they are still so, in the same statement, so that no
// other user's write can come between the check and the write. Otherwise the whole save
// is rolled back, the user told that another user changed the record, and the fields
// keep what the user typed. In the same transaction a save makes sure that every record it
// names is still there (savedReferences), and a deletion, after its question, that no row
// uses its record (usedRecord).
//
// Every window shows what is stored now: Alt+R and "Обновить" read the whole panel that
// holds this one anew, with every panel within it (operateRefreshing). Where a part holds
// edits of a stored record that no save wrote (editsUnsaved), the user is asked first,
// "Нет" preselected, and "Нет" keeps everything as it is. Each part notes what it shows
// (noteShownRecord) before any of them reads anew (showStoredAnew), so that lines below a
// head keep their chosen line when the head is loaded again. A record that another user
// deleted meanwhile is said to be gone and the form starts clean: it is never saved anew
// as a new record.
//
// A record whose read failed (the server gone a moment, a table locked) is never saved or
// deleted in the place of the one the form shows: loadRecord() leaves the form as it was and
// tells how the read went (lastReadOutcome), so that the panel's list goes back to the record
// shown; and a save's UPDATE of a row other than the one loaded is refused, not run
// unguarded. Showing another record (mayShowAnother), closing a window (windowInputMayGo)
// and Esc, which clears the form (clearAtUsersCommand, windowClearingMayGo), ask first, as
// Alt+R does, wherever typed input would be lost; nothing typed asks nothing.
#include "forminputs.h"
#include "loadedrow.h"
#include "qbasepanel.h"
#include "recordreferences.h"
#include "rowreferences.h"
#include "updatestatement.h"

#include <QAction>
#include <QList>
#include <QPair>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QSqlQueryWithLog;

class QAbstractBasePanel : public QBasePanel
{
    Q_OBJECT
public:
    // Flag bits of the constructor.
    enum PanelFlag {
        DeferredInit = 0x01,       // initialise 100 ms after construction
        RowHeight = 0x02,          // table rows get the table's row height after a fill
        EmitSignals = 0x04,        // emit saved(), deleted() and rowSaved()
        NoFirstFocus = 0x08,       // the first clearing does not move the focus
        HideListRow = 0x10,        // the list row of a reference panel is hidden
        GroupDeletion = 0x20,      // several selected rows are deleted at once
        KeepCurrentRow = 0x40      // the table's current row survives a refill
    };

    QAbstractBasePanel(QWidget *parent, int flags);

    QString deleteQuestion;    // asked before a single deletion; empty: no question
    QString copyQuestion;      // asked before copying; empty: no question
    int flags = 0;
    QAction *actDelete = nullptr;
    QAction *actCopy = nullptr;
    QAction *actRefresh = nullptr;

    void formContextMenu(QMenu *menu) override;

    // Whether the deferred initialisation (DeferredInit) is still to run.
    bool initPending() const { return initTimerId != 0; }

public slots:
    virtual void operateSaving();
    virtual void operateClearing(bool changeFocus);
    // operateClearing(true).
    virtual void operateClearing();
    virtual void operateDeletion();
    virtual void operateCopying();
    // Reads anew the outermost panel of the window or dock that holds this one (this panel
    // when no other holds it), with every panel within it, after the question when a part
    // holds edits not saved.
    void operateRefreshing() override;
    virtual void operateHelp();

public:
    virtual void createActions();
    virtual void afterInit();
    virtual void clearFields();
    virtual void clearForNew();
    virtual void afterClear();
    virtual bool saveRecord();
    virtual bool needUpdate();
    virtual bool beforeSave();
    virtual bool writeRecord();
    virtual bool postSave();
    virtual void loadRecord();
    virtual void fillFields(QSqlQuery query);
    virtual bool removeRecord();
    virtual bool beforeDelete();
    virtual bool deleteRecord();
    virtual bool afterDelete();
    virtual QString updateQuery() = 0;
    virtual QString insertQuery() = 0;
    virtual QString selectQuery() = 0;
    virtual QString deleteQuery() = 0;
    virtual QString listQuery() = 0;
    virtual void beforeInsert();
    virtual void afterCommit();
    virtual bool needAfterCommit();
    virtual bool fineFields();
    virtual bool checkInputExtra();
    virtual bool okToDelete();

    // Whether the user typed into `input` (or an input within it) since the form was last
    // loaded, saved, cleared or its record deleted (typedinput.h): the program proposes a
    // value (a date, a number, a figure of a directory) only into an input not typed into.
    static bool typedInto(const QWidget *input);

    // Whether a new record is being typed: the panel inserts (needUpdate() false) and the user
    // typed into an input of the form that shows something else than when it was cleared for
    // the new record. Reading
    // anew keeps it; choosing another record or closing the window would drop it.
    virtual bool newRecordTyped();
    // Whether an input of the form the user typed into shows something else than in the
    // picture last taken (takeInputsAsShown), whatever record the form shows.
    bool inputsChangedSincePicture() const { return shownInputs.changedIn(this); }

    // Whether the panel holds edits that no save wrote, which reading it anew would drop:
    // here, when a record is loaded (needUpdate) and an input of the form the user typed into
    // shows something else than when the record was shown as stored (its address, its
    // document, a mark, a field: FormInputs), or, the user having typed into the form, what
    // its save would write (updateQuery) is no longer what it would have written as loaded. A new record being typed is no edit of anything stored:
    // reading anew keeps it, except below a head whose record is read anew (the head's form
    // takes its lines' editor with it).
    virtual bool editsUnsaved();
    // Before any part of the window is read anew: what this panel shows (nothing here).
    virtual void noteShownRecord();
    // Alt+R answered «Нет»: what the user typed stays as it is, and a list of records that
    // could not be read is read again beside it (nothing here; readUnreadListKeepingInput of
    // each part), so that the record shown can be saved.
    void keepInputReadingListsAgain();
    virtual void readUnreadListKeepingInput();
    // Shows what is stored now of what noteShownRecord noted (nothing here; a panel of
    // lines or of its own records reads them anew). Gives the text that tells the user
    // that what the panel showed is gone, or an empty text.
    virtual QString showStoredAnew();

    // Before `window` closes (a book's window, a work tab, the main window with the program):
    // true when none of its panels holds typed input that no save wrote (an edit of a record
    // shown, a new record typed, in any part of a form), or when the user, asked with
    // `question` ("Нет" preselected), agrees to drop it.
    static bool windowInputMayGo(QWidget *window, const QString &question);
    // The words of that question for a window that closes, and for the program that ends.
    static QString closingQuestion();
    static QString quittingQuestion();
    // Before several windows close at once (the program ends), each given with its name:
    // true when none holds typed input not saved, or when the user, asked once ("Нет"
    // preselected), agrees to drop all of it. One window holding input is asked about as
    // windowInputMayGo asks, with `question` naming it (%1); several, in one question that
    // names each window and what goes in it, then what `question` asks after its first
    // sentence. A long list names its first windows and how many more hold input, every
    // one of them in the box's details.
    static bool windowsInputMayGo(QWidget *asker, const QList<QPair<QWidget *, QString>> &windows,
                                  const QString &question);
    // What of `window` goes when a road drops its typed input, in words that follow the
    // window's name in a question naming several windows ("изменения сметы №1 от
    // 05.12.2026", "новая ведомость осмотра"; "изменения" where its panels have no words of
    // their own); empty when nothing typed and not saved would go. Asks nothing.
    static QString windowUnsavedWords(QWidget *window);
    // One window's part of such a question: "в окне «Сметы» — изменения сметы №1 …".
    static QString inWindowWords(const QString &title, const QString &words);
    // Such a question: "Не сохранены: в окне «…» — …; в окне «…» — …. <action>".
    static QString windowsQuestion(const QStringList &inWindows, const QString &action);

    // Esc, the user's command to clear the form for a new record: operateClearing(true), once
    // nothing typed and not saved goes with it (clearingMayGo).
    void clearAtUsersCommand();
    // Whether Esc may clear the form: true when neither this panel nor a panel that its clearing
    // empties (clearedWhole) holds typed input that no save wrote (an edit of a record shown, a
    // new record typed; what the program proposed is no input), or when the user, asked, agrees
    // to drop it. "Нет", preselected, gives false: the form keeps its input and its record.
    bool clearingMayGo();
    // The same for a window whose Esc clears what it holds (a book's window, a dialog of one
    // panel): its outermost panels, each with the panels within it.
    static bool windowClearingMayGo(QWidget *window);
    // The words of that question.
    static QString clearingQuestion();
    // What of the window goes when a road drops its typed input (Alt+R, Esc, closing,
    // quitting), in the panel's own words ("Изменения сметы №1 от 05.12.2026 не сохранены"),
    // asked of the panel whose parts hold it (the outermost, or what Esc clears); a question
    // that names the window keeps it ("В окне «Сметы» изменения сметы №1 … не сохранены");
    // empty here: the questions then speak of the window's changes.
    virtual QString unsavedInputText();
    // The same in words that follow a window's name (windowUnsavedWords), asked of the
    // outermost panel whose parts hold input: "изменения сметы №1 от 05.12.2026"; empty
    // here: the window's changes.
    virtual QString unsavedInputWords();

signals:
    void saved();
    void deleted();

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Alt+R that no filter of a field took (a table, a field of lines whose panel keeps no
    // keys of its own) reaches the panel that holds the field: operateRefreshing.
    void keyPressEvent(QKeyEvent *event) override;

    // The outermost panel of the window or dock that holds this one (this one when none).
    QAbstractBasePanel *outermostPanel();
    // The refreshing of operateRefreshing, on this panel and every panel within it.
    void refreshWithParts();

    // Before this panel shows another record (chosen in its list or its combo, by another
    // window, another sheet or period): true when nothing typed and not saved would go with
    // what it shows, here or in the panels within `whole` (this panel when none is given; a
    // head whose lines lie in another tab of its dock gives the dock), or when the user agrees
    // to drop it. "Нет", preselected, gives false: the caller keeps the record shown, its
    // list on it, and the input.
    bool mayShowAnother(QAbstractBasePanel *whole = nullptr);
    // The words of that question: "another record" here, a panel's own word where it has one.
    virtual QString anotherRecordQuestion() const;

    // Whether the panel may read by itself, at no action of the user's, what it shows (its
    // window made active or shown again, a figure stored in another window): not while a list
    // of its window stands unread after its read failed, nor once such a read of its window
    // failed (noteUnaskedRead), until the user reads the window again (Alt+R). A database
    // busy with another user's work or a server gone is so told once, at the user's action,
    // and the window answers and takes what is typed while it lasts.
    bool mayReadUnasked();
    // How such a read went: false when a statement of it failed.
    void noteUnaskedRead(bool read);
    // What a clearing of this panel empties: this panel with the panels within it; for the
    // head of a document on the first tab of its dock's panel (a panel of no record of its
    // own whose other tabs hold the head's lines), that panel with every tab.
    virtual QAbstractBasePanel *clearedWhole();
    // Whether `whole` or a panel within it holds input no save wrote: an edit of a record
    // shown (editsUnsaved) and, with `newRecords`, a new record typed (newRecordTyped). An
    // open cell editor first puts its text into its cell.
    // Weighed by what the form shows, never by where a list stands: while it weighs, a panel
    // of a list knows the record its form shows by the key it was loaded or saved with
    // (weighingInput), so that a row just chosen, a list refilled for other criteria or one
    // that could not be read changes nothing of the answer.
    static bool partsHoldInput(QAbstractBasePanel *whole, bool newRecords);
    // Whether partsHoldInput is weighing the parts of a window now.
    static bool weighingInput() { return weighing > 0; }

    // How the last loadRecord() went: the record chosen shown; not stored (the form cleared
    // for a new record); or not read, the form left showing what it showed, or emptied when
    // a part of it read apart could not be read (partNotRead).
    enum class ReadOutcome { Shown, NotStored, Failed };
    ReadOutcome lastReadOutcome() const { return lastRead; }
    bool lastReadFailed() const { return lastRead == ReadOutcome::Failed; }
    // The form no longer shows the record loaded (it was cleared for a new one): a save's
    // UPDATE compares with nothing of it.
    void forgetLoadedRecord();

    // Called by fillFields when a part of the record read apart (an address, a document, a
    // mark) could not be read, `part` naming it ("адрес"). The record is then not shown:
    // the form is emptied (clearForNew), the failure told once, and Ok and Alt+D refuse until
    // a record is shown again or the form is cleared, so that nothing of a record half read
    // is written over the stored one (its part's key dropped) or deleted.
    void partNotRead(const QString &part);
    // Whether the form was emptied for a record that could not be read whole.
    bool formUnread() const { return unreadRecord; }
    // Why the form may not be saved or deleted as it stands, though it shows the record it
    // read (its list could not be read, so that nothing names the record): empty here. A save
    // asks it after the form's own checks (fineFields), which may tell the same in their words.
    virtual QString formRefusal();
    // The form may be saved or deleted: false, the user told why, while it was emptied for a
    // record not read whole (partNotRead) or formRefusal() holds a text.
    bool formReadWhole();

    // What updateQuery() gave right after the record was loaded: what the save of the
    // record as shown writes (editsUnsaved). Empty while no record was loaded.
    QString shownStatement;

    // The picture of the form: what its inputs show when the program has filled them, their
    // marks of typed input dropped, so that an input typed into that differs from it later is
    // exactly what the user typed (editsUnsaved, newRecordTyped): what the program puts into
    // an input not typed into never counts. Taken here when a record is loaded, the form cleared for a new one
    // (operateClearing of this class, a record not stored, a deletion), after a save and at
    // the panel's first showing (nothing can be typed before); a panel that clears or shows
    // a record through a road of its own calls it once it has done so, with every value it
    // proposes (a date, a number, a default) in place.
    void takeInputsAsShown();
    // What the program itself put into `inputs` after the picture was taken (a new
    // document's date and number proposed again for another period) is taken into it; what
    // the user typed elsewhere stays typed input.
    void takeProposalsAsShown(const QList<const QWidget *> &inputs);
    // Whether an input among `inputs` (or within them) holds the user's change as the picture
    // tells it: typed into and showing something else than when the picture was taken (a
    // part of the form, such as one row of figures, that a save writes only when changed).
    bool inputsChanged(const QList<const QWidget *> &inputs) const;
    // Whether a panel that holds this one shows a stored record.
    bool belowShownRecord() const;
    // The inputs of the panel that choose what the form shows rather than hold what it
    // stores (the list of records, a filter): none here.
    virtual QList<const QWidget *> choosingInputs() const;

    // Puts a question titled "Внимание!" with the buttons Yes and No (No the default);
    // true when the user answered Yes.
    bool confirmed(const QString &question);

    // Begins a transaction on mainDatabase; reports the database's error when it
    // cannot be begun.
    bool beginTransaction();
    // Commits; when the commit fails the transaction is rolled back and the error
    // reported, so that nothing half-written stays and nothing looks saved.
    bool commitTransaction();
    // True when the failure was a lost server connection, told and opened again
    // (MainTransaction::rollback): the panel then tells nothing of its own about it.
    bool rollbackTransaction();
    void reportDatabaseError(const QSqlError &error, const QString &statement);

    // Runs an UPDATE of the record: when it writes the loaded record, only while the
    // columns it sets still hold the loaded values. Touching no row, it sets `refusal`
    // (deleted or changed meanwhile) and gives false. Written inside saveRecord(), the
    // record's values stored when the save commits become the loaded ones.
    bool updateLoadedRecord(QSqlQueryWithLog &query, const QString &statement);

    // Told the user once the failed transaction has been rolled back (a message box
    // must not keep the transaction and its locks open while it waits).
    QString refusal;
    // Why the deletion of the loaded record is refused when another user deleted
    // (`deleted`) or changed it since it was loaded; a panel of lines names the line.
    virtual QString deletionRefusalText(bool deleted) const;

    // The records that the save names (a house, a reason …: the column written, its book,
    // the key and the record as the form shows it): each must still be there, checked
    // and locked inside the save's transaction before it writes (recordreferences.h); a
    // key that the loaded record holds already in that column is not refused. None here.
    virtual QList<RecordReference> savedReferences();
    // The uses of the record that a deletion removes and its key: looked up inside the
    // deletion's transaction, after its question, the record locked first, so that a use
    // saved while the question was open is seen (rowreferences.h). None here.
    virtual UsedRecord usedRecord();
    // In the save's transaction, between beforeSave and writeRecord: false, with `refusal`
    // set, when a record the save names (savedReferences) is gone.
    bool referencesStand();

private:
    static int weighing;
    // A read of the window at no action of the user's failed (kept by the outermost panel).
    bool unaskedReadFailed = false;
    // Whether what the save of the form writes is what it wrote when the record was shown as
    // stored (shownStatement): the values it sets, whichever row a list names meanwhile.
    bool writesAsShown();
    // The outermost panels of `window`: each holds the panels within it.
    static QList<QAbstractBasePanel *> outermostPanelsOf(QWidget *window);
    // beforeInsert() and insertQuery(), once more with a new key when another user took
    // the key meanwhile.
    bool insertRecord(QSqlQueryWithLog &query);
    // In the deletion's transaction: false, with `refusal` set, when a row uses the record
    // (usedRecord).
    bool usesAllowDeletion();
    // Before a deletion of the loaded record: false, with `refusal` set, when another user
    // changed it since it was loaded; its row is locked until the transaction ends
    // (PostgreSQL) when it is still as loaded.
    bool loadedRecordUnchanged();
    void showRefusal();

    // The record as it was loaded or last saved: the UPDATE that writes it (its table,
    // columns and WHERE) and the stored values of those columns.
    struct ProtocolRecord {
        UpdateStatement statement;
        LoadedRow values;
    };
    // Reads the stored values of the columns updateQuery() writes, of the row its WHERE
    // names; nothing is kept when the statement is not a record's UPDATE or no row is read.
    void rememberLoadedRecord(UpdateStatement statement);
    ReadOutcome lastRead = ReadOutcome::Shown;
    bool insertedRecord = false;  // the save in progress inserted the record
    // True when the select statement still gives the record's values as they were shown.
    bool stillShown(const QString &statement, const QSqlRecord &shown);
    ProtocolRecord loaded;
    bool loadedRecordWritten = false;  // the save in progress has written the loaded record

    // What the inputs showed when the record was last shown as stored, and whether one was.
    FormInputs shownInputs;
    bool recordShown = false;
    bool shownOnce = false;       // the panel has been on the screen
    // The parts of the record being loaded that could not be read (partNotRead), and whether
    // the form stands emptied for such a record.
    QStringList unreadParts;
    bool unreadRecord = false;
    // The record whose parts could not be read: the form emptied and the user told.
    void showUnreadParts();

    int initTimerId = 0;
};
