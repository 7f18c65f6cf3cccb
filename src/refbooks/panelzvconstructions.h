#pragma once
// Reference book of structural elements and engineering equipment (zv_constructions):
// elements of a type (common code list 73), at the top level or under a top-level
// element of their type, which the form calls their kind.
#include "qreferencepanel.h"

class QLabel;
class QPopComboBox;
class QSelLineEdit;

class PanelZvConstructions : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvConstructions(QWidget *parent, QString code, bool notifySaved);

    QLabel *lblType = nullptr;
    QPopComboBox *cmbType = nullptr;
    QLabel *lblParent = nullptr;
    QPopComboBox *cmbParent = nullptr;
    QLabel *lblConstructionName = nullptr;
    QSelLineEdit *edConstructionName = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    // The group (the parent) the record is stored under.
    QList<RecordReference> savedReferences() override;
    // An element is not its own kind (nor that of an element below it).
    bool beforeSave() override;
    bool okToDelete() override;

public slots:
    void ParentKeyChange();
    void TypeKeyChange();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void populate();

protected:

private:
    // The list's WHERE clause for the type and kind chosen in the combos.
    QString listFilter();
    // Width of the type column: at least 180, and wide enough for the longest type name
    // of the type combo in the table's font.
    int typeColumnWidth() const;
};
