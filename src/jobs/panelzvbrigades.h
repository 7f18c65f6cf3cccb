#pragma once
// Reference book of brigades (ZV_Brigades): a name and a description, with the
// brigade's members edited below the head. A brigade named by the status log of the
// work orders stays; deleting a brigade deletes its members with it.
#include "qreferencepanel.h"
#include "rowreferences.h"

class QDivider;
class QLabel;
class QPlainTextEdit;
class QSelLineEdit;
class PanelZvBrigadeLines;

class PanelZvBrigades : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvBrigades(QWidget *parent, QString code, bool notifySaved);

    QString brigadeKey;
    QLabel *lblBrigadeName = nullptr;
    QSelLineEdit *edBrigadeName = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;
    QDivider *divMembers = nullptr;
    PanelZvBrigadeLines *brigadeLines = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool okToDelete() override;
    bool afterDelete() override;

public slots:
    void operateColumnsInfo();
    void operateSelection(int index) override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateSaving() override;
    void cmbBrigadeNameChange(QString BrigadeKey);

private:
    void buildForm();
    QString valueList() const;

    RowReferences references;
};
