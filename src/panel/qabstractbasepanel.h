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
// keep what the user typed.
#include "loadedrow.h"
#include "qbasepanel.h"
#include "updatestatement.h"

#include <QAction>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>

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

    int mode = 1;              // 1 update or insert; 2 delete, then insert anew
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
    virtual void operateRefreshing();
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
    virtual bool writeAfterDelete();

signals:
    void saved();
    void deleted();

protected:
    void timerEvent(QTimerEvent *event) override;

    // Puts a question titled "Внимание!" with the buttons Yes and No (No the default);
    // true when the user answered Yes.
    bool confirmed(const QString &question);

    // Begins a transaction on mainDatabase; reports the database's error when it
    // cannot be begun.
    bool beginTransaction();
    // Commits; when the commit fails the transaction is rolled back and the error
    // reported, so that nothing half-written stays and nothing looks saved.
    bool commitTransaction();
    void rollbackTransaction();
    void reportDatabaseError(const QSqlError &error, const QString &statement);

    // Runs an UPDATE of the record: when it writes the loaded record, only while the
    // columns it sets still hold the loaded values. Touching no row, it sets `refusal`
    // (deleted or changed meanwhile) and gives false. Written inside saveRecord(), the
    // record's values stored when the save commits become the loaded ones.
    bool updateLoadedRecord(QSqlQueryWithLog &query, const QString &statement);

    // Told the user once the failed transaction has been rolled back (a message box
    // must not keep the transaction and its locks open while it waits).
    QString refusal;

private:
    // beforeInsert() and insertQuery(), once more with a new key when another user took
    // the key meanwhile.
    bool insertRecord(QSqlQueryWithLog &query);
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
    // True when the select statement still gives the record's values as they were shown.
    bool stillShown(const QString &statement, const QSqlRecord &shown);
    ProtocolRecord loaded;
    bool loadedRecordWritten = false;  // the save in progress has written the loaded record

    int initTimerId = 0;
};
