#pragma once
// The status log of one request (ZV_Orders_log): the list of its status periods with
// their starts, ends, durations and executors, the current status loaded from the line
// the order stands at (as the order list and the journal name it), and the statuses that
// may follow it. A line clicked in the list shows as that line, its start and its end,
// for a correction; a new status follows only the current one. Saving either corrects the
// loaded line, which keeps its place among the lines of its executor (never before the
// status it follows or before its end, never after the one that follows it, never ending
// before it starts), or appends a new status line (closing a loaded "в работе" line at the
// new status's start, and keeping a correction typed into the loaded line, checked with the
// new line as they will stand together), which follows the latest stored line of its
// executor's course and is refused when another user changed that course since the list was
// read (StatusLineChain); the accepted line moves the request's own date and time with it,
// under the rule of the order numbers, and cannot be deleted. A line is deleted only while
// the lines left keep their courses (StatusLineChain). Below the status inputs lie the
// request's scanned-document links, saved after the status.
//
// Ok and Alt+D act on the line the form shows, never on another: a line clicked whose read
// fails leaves the list on the line shown. A line clicked over input typed (a start, an
// end, a note, a new status, a document link) asks first; "Нет" keeps the input and the
// line. An executor the user did not change is saved as stored, also when its combo cannot
// show it.
#include "loadedorderrecord.h"
#include "qreferencepanel.h"
#include "statuslinechain.h"

class PanelDocuments;
class QDateLineEditWithCalendar;
class QDivider;
class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QPopComboBoxWithRefDialog;
class QSelLineEdit;

class PanelOrderStatus : public QReferencePanel
{
    Q_OBJECT
public:
    PanelOrderStatus(QWidget *parent, QString orderKey, QString orderInfo, bool mode);

    QString orderKey;
    QString orderInfo;

    QLabel *lblOrderInfo = nullptr;
    QLabel *lblCurrentStatus = nullptr;
    QPopComboBox *cmbCurrentStatus = nullptr;
    QLabel *lblCurrentDate = nullptr;
    QDateLineEditWithCalendar *edCurrentDate = nullptr;
    QLabel *lblCurrentTime = nullptr;
    QSelLineEdit *edCurrentTime = nullptr;
    QLabel *lblNewStatus = nullptr;   // "Новый статус", or "Окончание" of a line clicked
    QPopComboBox *cmbNewStatus = nullptr;
    QLabel *lblNewDate = nullptr;
    QDateLineEditWithCalendar *edNewDate = nullptr;
    QLabel *lblNewTime = nullptr;
    QSelLineEdit *edNewTime = nullptr;
    QLabel *lblWorker = nullptr;
    QPopComboBox *cmbWorkerType = nullptr;
    QPopComboBoxWithRefDialog *cmbWorker = nullptr;
    QLabel *lblStatusComment = nullptr;
    QPlainTextEdit *edStatusComment = nullptr;
    QDivider *dividerDocuments = nullptr;
    PanelDocuments *pnlDocuments = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool needUpdate() override;
    bool beforeSave() override;
    // The executor written: an employee or a brigade the user chose is refused when another
    // user deleted it; the one the line holds, left as it is, is kept.
    QList<RecordReference> savedReferences() override;
    bool postSave() override;
    // A status line saved or deleted and committed is told to every list of requests
    // (OrderStatusNotice), whichever window opened this one.
    bool saveRecord() override;
    bool removeRecord() override;
    void fillFields(QSqlQuery query) override;
    bool checkInputExtra() override;
    bool okToDelete() override;
    bool beforeDelete() override;
    bool afterDelete() override;
    void clearForNew() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    // The list and, read just before it, the request's lines and its number and date, as
    // the window shows them.
    void populateList() override;
    // A new status chosen is input like a correction of the loaded line: reading anew asks
    // before it drops it.
    bool editsUnsaved() override;
    // Read anew, the current status is the line the request stands at now (a line clicked
    // in the list stays chosen).
    QString showStoredAnew() override;

    // The line loaded as the current status: the line of the status the order list and
    // the journal show (currentStatusLines); "" when the order has none.
    QString currentLineKey() const;
    // Whether the line loaded is the current status (or none is loaded): the new-status
    // row then offers what may follow it, else it holds the loaded line's end.
    bool loadsCurrentLine() const { return loadedIsCurrent; }

signals:
    // A status line was written or deleted: emitted inside the transaction, before the
    // commit, so that listeners reading through the same connection see the change.
    void Status_changed();

public slots:
    void TimeChanged1();
    void TimeChanged2();
    void CurrentStatus_changed();
    void NewStatus_changed();
    void WorkerTypeChanged();
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    void FocusChange();
    void operateSaving() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateSelection(int index) override;
    // The loaded status line, after a question that names it.
    void operateDeletion() override;
    // Alt+D: what the part of the window the user is in shows. In the documents, the
    // link loaded there (nothing when none is); elsewhere the loaded status line.
    void deleteWhereFocused();

public:
    using QReferencePanel::operateSelection;

private:
    void createWidgets();
    void connectWidgets();
    // The executor columns (worker, brigade) of the executor inputs, as SQL values: those
    // stored in the line shown while the user has not changed the inputs.
    QString workerValue() const;
    QString brigadeValue() const;
    // Whether the user changed the executor inputs since the line was shown.
    bool executorChanged() const;
    // The loaded line rewritten from the inputs; with `withEnd` also its end, from the
    // inputs of the second row (the new status's start, or the clicked line's own end);
    // without `withExecutor` it keeps its executor (the inputs name the new status's).
    QString lineUpdate(bool withEnd, bool withExecutor = true) const;
    // The inputs of the loaded line as they were filled, and whether the user has changed
    // them since: its start, its note and, unless they name the executor of a new
    // "назначен исполнитель", its executor.
    struct LineInput
    {
        QString date, time, comment, workerKind, worker;
    };
    LineInput lineInput() const;
    bool loadedLineCorrected() const;
    // A new status is chosen and the loaded line is written with it: closed, or corrected
    // by the user (the correction is kept, checked with the new line as they will stand).
    bool writesLoadedLineWithNewStatus() const;
    // The captions and the second row for the line loaded: the current status with the
    // statuses that may follow it, or a line clicked with its end.
    void showLoadedLineRole();
    // Runs a statement of the save transaction that must touch one row.
    bool execTouchingRow(const QString &statement);
    // Inside the save's transaction: the lines as they will stand after the save (the loaded
    // line corrected or closed, the new status added) pass the check of the request's status
    // lines (StatusLineChain: each executor's lines in their order), counting what other
    // users stored meanwhile; else the refusal.
    bool linesWillFollow();
    // The executor the executor inputs name, as the status lines' check tells executors apart.
    QString inputExecutor() const;
    // The refusals when the request is gone, and when the line shown was not found as loaded
    // (`state`): changed or deleted by another user (read inside the transaction, naming
    // what the other user did), or the failure of its look-up in words.
    QString requestGoneRefusal() const;
    QString shownLineRefusal(StoredRowState state, bool deletion);
    // The request as the window names it ("№ 1 от 01.03.2019"), read as stored now; as it
    // was last read when it is gone.
    QString requestNow() const;
    // Inside the save's transaction: the request's date moved with its accepted line keeps
    // a number no other order holds on that date (the order numbers' own guard and words).
    bool requestNumberFree();

protected:
    // A line whose request another user deleted is told as the request's deletion.
    QString shownRecordFateText(bool deleted) const override;
    // The question before another line is chosen over input typed in the status inputs or
    // the documents' link.
    QString anotherRecordQuestion() const override;

private:

    // The status line as it was loaded: it is corrected, closed or deleted only while it
    // still holds these values. `shownKey` is the line the form shows ("" none), which every
    // write names; `shownLine` the line as read, its executor's stored keys beside it.
    LoadedOrderRecord loadedLine;
    QString shownKey;
    StatusLineChain::Line shownLine;
    QString shownWorker;
    QString shownBrigade;
    // The request's lines as the list was read, and the request as the window last read it
    // ("№ 1 от 01.03.2019"; kept when it is gone).
    StatusLineChain shownLines;
    mutable QString requestName;
    LineInput loadedInput;
    bool loadedIsCurrent = true;
    // The document link was refused after the status had been saved: clearing the status
    // inputs leaves the link's inputs as typed.
    bool keepTypedLink = false;
};
