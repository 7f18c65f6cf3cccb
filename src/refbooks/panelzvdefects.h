/*
 * Declares a QReferencePanel with one extra field, the defect's name, and overrides the queries,
 * the loading of the field, the choice of a new key and the check before a deletion.
 */
#pragma once
// Reference book of defects found by inspections (table zv_defects).
#include "qreferencepanel.h"

class QLabel;
class QSelLineEdit;

class PanelZvDefects : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvDefects(QWidget *parent, QString code, bool notifySaved);

    QLabel *lblDefectName = nullptr;
    QSelLineEdit *edDefectName = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool okToDelete() override;
};
