#pragma once
// A panel of the record-editing framework that keeps no single record of its own: a dock
// that holds other panels, a table saved as a whole, a calculator. Its SQL texts are
// empty, loading and inserting do nothing, and Alt+D or "Удалить" deletes nothing; a
// derived panel gives the list it shows and its own saving where it has one.
#include "qabstractbasepanel.h"

class RecordlessPanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    RecordlessPanel(QWidget *parent, int flags);

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;

public slots:
    void operateDeletion() override;

protected:
    // Takes the base panel's "Ok" row away (a panel that only holds others).
    void hideOkRow();
};
