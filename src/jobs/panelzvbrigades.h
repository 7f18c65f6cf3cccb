#pragma once
// Reference book of brigades (ZV_Brigades): a name and a description, with the
// brigade's members edited below the head; the head's "Ok" stores the brigade and the
// member typed below it together, or neither. A brigade named by the status log of the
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
    // A member typed below the brigade is written in the brigade's transaction.
    bool postSave() override;
    // The brigade and the member typed below it committed, the member is no input left: then
    // told (rowSaved), so that a window that closes on it asks nothing.
    bool saveRecord() override;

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
    // The save in progress writes the member typed below the brigade.
    bool memberInSave = false;
};
