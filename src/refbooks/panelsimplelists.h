#pragma once
// Generic editor of small reference lists ("Мелкие справочники"): the entries of many
// list types share Simple_Lists, the types (read only) live in Simple_List_Types. Both
// tables are named with the schema the opener gives; a type may require an external
// code, and the opener may fix the type or narrow the types to one task.
#include "qreferencepanel.h"

class QLabel;
class QLineEdit;
class QPopComboBox;

class PanelSimpleList : public QReferencePanel
{
    Q_OBJECT
public:
    PanelSimpleList(QWidget *parent, QString typeKey, QString code, bool notifySaved, QString schemaName,
                    QString taskKey);

    QLabel *lblType = nullptr;
    QPopComboBox *cmbType = nullptr;
    QLabel *lblCode = nullptr;
    QLineEdit *edCode = nullptr;
    bool needCode = false;
    QString typeKey;
    QString schemaName;
    QString taskFilter;

    // True when the chosen type requires its entries to carry a code; false when it
    // does not, is not chosen or is missing.
    bool typeNeedsCode();

    void afterInit() override;
    void clearForNew() override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    // The deletion's question names the record.
    bool okToDelete() override;
    bool fineFields() override;

public slots:
    void typeChanged();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override { operateClearing(true); }
    void operateColumnsInfo();

private:
    void buildForm();
    // The schema's name followed by "." (empty when the opener gave a name that is no
    // plain identifier, so that no statement runs on it).
    QString qualified(const QString &table) const;
    bool schemaUsable = false;
};
