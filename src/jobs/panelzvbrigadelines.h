#pragma once
// The members of one brigade (zv_Brigade_lines), embedded in the brigades book below
// the brigade's head: the list of its employees and the employee of the member row
// being edited. The head's "Ok" saves the member row after the brigade.
#include "embeddedlinespanel.h"

class QLabel;
class QPopComboBoxWithRefDialog;

class PanelZvBrigadeLines : public EmbeddedLinesPanel
{
    Q_OBJECT
public:
    PanelZvBrigadeLines(QWidget *parent, QString code, bool notifySaved);

    QString brigadeKey;
    QLabel *lblWorker = nullptr;
    QPopComboBoxWithRefDialog *cmbWorker = nullptr;

    // True when an employee is chosen for a member row.
    bool hasWorker() const;

    QString headKey() const override { return brigadeKey; }
    QString headTable() const override { return QStringLiteral("zv_Brigades"); }
    QString headKeyColumn() const override { return QStringLiteral("Brigade_key"); }
    QString headGoneText() const override;
    QString lineCondition() const override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;

public slots:
    void operateColumnsInfo();
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
};
