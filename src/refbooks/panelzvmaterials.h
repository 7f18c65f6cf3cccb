#pragma once
// Reference book of the materials of structural elements (zv_materials): a material
// belongs to one element of the structural elements book or to none.
#include "qreferencepanel.h"

class QLabel;
class QPopComboBoxWithRefDialog;
class QSelLineEdit;

class PanelZvMaterials : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvMaterials(QWidget *parent, QString code, bool notifySaved);

    QLabel *lblMaterialName = nullptr;
    QSelLineEdit *edMaterialName = nullptr;
    QLabel *lblConstruction = nullptr;
    QPopComboBoxWithRefDialog *cmbConstruction = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    QList<RecordReference> savedReferences() override;
    bool okToDelete() override;

public slots:
    // Opens the structural elements book for the element combo; the element saved
    // there is chosen in the combo.
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    void ConstructionKeyChange();

private:
    // The material shown when the element was last chosen: the list narrowed to the
    // element keeps it, so that the material given another element stays the record that
    // Ok updates, not a new one it inserts.
    QString keptMaterial;
};
