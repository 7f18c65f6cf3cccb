#pragma once
// A panel of the record-editing framework that keeps no single record of its own: the
// estimates dock that holds the head and the lines, the lines saved as a whole table,
// the materials calculator. Its record texts are empty and its record hooks do nothing;
// a derived panel gives the list text it shows and its own saving where it has one.
#include "qabstractbasepanel.h"

class RecordlessPanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    RecordlessPanel(QWidget *parent, int flags);

    void fillFields(QSqlQuery query) override;
    void beforeInsert() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
};
