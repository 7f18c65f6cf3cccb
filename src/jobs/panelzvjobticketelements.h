#pragma once
// Reference book of the job-ticket elements (zv_job_ticket_elements) of one kind:
// materials with their nomenclature number and unit, machines with their unit,
// professions, and employees with their profession and qualification. A nomenclature
// number typed into an empty form opens the element that has it (after a question where
// something else was typed for the new element).
#include "qreferencepanel.h"
#include "rowreferences.h"

class QLabel;
class QPopComboBox;
class QSelLineEdit;

class PanelZvJobTicketElements : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvJobTicketElements(QWidget *parent, int elementType, QString key, bool selectMode);

    int elementType = 0;

    QLabel *lblElementType = nullptr;
    QPopComboBox *cmbElementType = nullptr;
    QLabel *lblElementName = nullptr;
    QSelLineEdit *edElementName = nullptr;
    QLabel *lblStuffNumber = nullptr;
    QSelLineEdit *edStuffNumber = nullptr;
    QLabel *lblProfession = nullptr;
    QPopComboBox *cmbProfession = nullptr;
    QLabel *lblMeasure = nullptr;
    QPopComboBox *cmbMeasure = nullptr;
    QLabel *lblQualification = nullptr;
    QSelLineEdit *edQualification = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    // A person's profession (itself an element of the directory).
    QList<RecordReference> savedReferences() override;
    bool okToDelete() override;

    void afterClear() override;

public slots:
    void FindFromNumber();

private slots:
    // A window of no single kind lays its inputs out for the kind chosen in it.
    void elementTypeChanged();

private:
    void buildForm();
    // Shows and places the inputs that belong to `kind`; hides the others.
    void placeInputs(int kind);
    QString valueList() const;
    // Whether the user typed a new element into the form, the nomenclature number set aside,
    // by the rule of every form: an input typed into that shows something else than the
    // blank form did.
    bool othersTyped();

    RowReferences references;
    // The number of a stored element kept for a new one at the user's answer (empty: none).
    QString keptNewNumber;
    bool askingNumber = false;
};
