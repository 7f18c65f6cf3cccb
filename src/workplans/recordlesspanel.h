#pragma once
// A work panel that edits no record of its own but holds other panels: its SQL texts are
// empty, loading and inserting do nothing, and the base panel's "Ok" row is taken away.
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
    // Nothing of its own to delete: Alt+D and "Удалить" do nothing.
    void operateDeletion() override;
};
