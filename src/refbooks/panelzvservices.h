#pragma once
// Directory of service types (zv_Services): a two-level tree in which a service without
// a parent is a group that other services may belong to. While no service is loaded,
// choosing a group narrows the list to its members, and a new service gets that group.
#include "listcriteria.h"
#include "qreferencepanel.h"
#include "rowreferences.h"

class QDoubleEdit;
class QLabel;
class QPopComboBox;
class QSelLineEdit;

class PanelZvServices : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvServices(QWidget *parent, QString code, bool notifySaved);

    QLabel *lblServiceId = nullptr;
    QSelLineEdit *edServiceId = nullptr;
    QLabel *lblParent = nullptr;
    QPopComboBox *cmbParent = nullptr;
    QLabel *lblServiceName = nullptr;
    QSelLineEdit *edServiceName = nullptr;
    QLabel *lblShortName = nullptr;
    QSelLineEdit *edShortName = nullptr;
    QLabel *lblTax = nullptr;
    QDoubleEdit *edTax = nullptr;

    void fillFields(QSqlQuery query) override;
    void clearForNew() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    // The group (the parent) the record is stored under.
    QList<RecordReference> savedReferences() override;
    // A service is not its own group (nor that of a group it belongs to).
    bool beforeSave() override;
    bool okToDelete() override;

protected:

public slots:
    void ParentKeyChange();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override { operateClearing(true); }
    void populateComboBox() override;

private:
    void setupTable();
    // The group to store: the chosen one, or the loaded service's own group when that
    // is no longer offered as a group and the user left it as it was shown.
    QString parentCode() const;
    // Drops the kept group; the group combo clears unmatched typed text again.
    void forgetKeptParent();
    // The four stored values after the key, as SQL literals joined by ", ".
    QString valueList() const;

    QString keptParentCode;
    QString keptParentName;
    // The group the list shows the members of, as the user chose it with no service loaded:
    // the group field holds the loaded service's own.
    ListCriteria listCriteria;
    RowReferences references;
};
