#pragma once
// A list of lines edited below the head record of another book (the resource lines of
// a job, the members of a brigade): no list combo, no name, no "Ok" of its own (the
// head's "Ok" saves the line with the head, in the head's transaction: both or neither). Its clearing either just empties the
// table (after a saved line; the head lists the lines again) or lists the lines of the
// head anew with none chosen. A line is written only while its head is there and, when it
// is updated, while it is as it was loaded (another user may have changed it meanwhile).
#include "guardedwrite.h"
#include "qreferencepanel.h"

class EmbeddedLinesPanel : public QReferencePanel
{
    Q_OBJECT
public:
    // `record`: the line's table and the columns its save writes.
    EmbeddedLinesPanel(QWidget *parent, int flags, const QString &initialCode, const LoadedRecord &record);

    // Key of the head record whose lines are listed; empty while there is none.
    virtual QString headKey() const = 0;
    // The head's table and key column, and the refusal when another user deleted it.
    virtual QString headTable() const = 0;
    virtual QString headKeyColumn() const = 0;
    virtual QString headGoneText() const = 0;
    // The chosen line: its key and head.
    virtual QString lineCondition() const = 0;

    bool beforeSave() override;
    bool writeRecord() override;
    using QReferencePanel::operateSelection;

    // The line typed below the head, written inside the head's save, in its transaction:
    // the head's "Ok" stores both or neither. The line's checks under the lock of its head,
    // then its write; false with the words that refuse it in `refusal`, naming the line
    // (empty after a failed statement, which is reported). The transaction is the head's
    // to commit or roll back.
    bool writeWithHead(QString *refusal);
    // After the head's save was rolled back: the line is again as it was loaded.
    void headSaveUndone();
    // After the head's save committed the line: what the editor shows is stored, no input
    // left unsaved (a window that closes on the save asks nothing of it).
    void headSaveDone();

    // The head may have been chosen before this panel's own deferred first clearing
    // emptied the table: its lines are listed again then.
    void afterInit() override;

public slots:
    void populate();
    void operateClearing(bool changeFocus) override;
    // A line chosen in the table; the focus stays with the lines (the line has no name
    // field to take it), so that Alt+D there deletes the line.
    void operateSelection(const QModelIndex &index) override;
    // Lists the lines anew: operateClearing(false).
    void operateClearing() override;
    // The chosen line deleted after the question, then the lines listed anew with none
    // chosen and the line's inputs empty; "Нет" keeps everything as it was.
    void operateDeletion() override;

protected:
    // Where the focus goes after the lines are listed anew; nowhere by default.
    virtual void focusAfterListing();
    // The line's table, as the database names it.
    virtual QString lineTable() const = 0;
    // Why the head's save is refused when another user deleted (`deleted`) or changed the
    // chosen line since it was loaded: the words name the line.
    virtual QString lineGoneText(bool deleted) const = 0;

    // The chosen line as loaded; fillFields loads it.
    LoadedRecord record;

private:
    // The line as loaded before the head's save wrote it.
    LoadedRecord recordBeforeHeadSave;
};
