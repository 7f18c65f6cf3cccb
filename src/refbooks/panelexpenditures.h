#pragma once
// Reference book of expenditure items (common table Expenditures): a name, a short
// name shown as the item's code, and a group that is a text shared by several items.
#include "qreferencepanel.h"

class QLabel;
class QPopComboBox;
class QSelLineEdit;

class PanelExpenditures : public QReferencePanel
{
    Q_OBJECT
public:
    PanelExpenditures(QWidget *parent, QString code, bool notifySaved);

    QLabel *lblShortName = nullptr;
    QSelLineEdit *edShortName = nullptr;
    QLabel *lblGroup = nullptr;
    QPopComboBox *cmbGroup = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool okToDelete() override;

public slots:
    void populateComboBox() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;

private:
    // Shows a stored group: the group of exactly that text, else the text itself.
    void showGroup(const QString &group);
};
