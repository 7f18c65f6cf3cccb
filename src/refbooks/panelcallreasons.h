#pragma once
// Reference book of call reasons (zv_call_reasons): groups and reasons in one table;
// a reason may belong to one group, a group to none.
#include "qreferencepanel.h"

class QCheckBox;
class QLabel;
class QPopComboBox;

class PanelCallReasons : public QReferencePanel
{
    Q_OBJECT
public:
    PanelCallReasons(QWidget *parent, QString code, bool notifySaved);

    QLabel *lblGroup = nullptr;
    QPopComboBox *cmbGroup = nullptr;
    QCheckBox *cbIsGroup = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool okToDelete() override;

public slots:
    void cbIsGroup_clicked();
    void populateComboBox() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;

private:
    QString groupFlagText();
    QString groupKeyText();
};
