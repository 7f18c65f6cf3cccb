#pragma once
// The persons book (table Persons of the schema given by its creator): surname, first
// name, middle name, birth date, sex, the postal address chosen from the KLADR
// classifier (a row of Addresses) and the identity document (a row of Identity_Cards),
// the person row naming both by their keys; each of the two rows is written only while
// another user has not changed it since it was loaded. The list may be narrowed to the persons
// that another table of the schema names. Before a new person is saved, a person with
// the same names is looked for and the user asked whether to add another.
#include "columntexts.h"
#include "qreferencepanel.h"

class QAddressLineEdit;
class QDateLineEdit;
class QIdentityCardEdit;
class QLabel;
class QPopComboBox;
class QSelLineEdit;

class PanelPersons : public QReferencePanel
{
    Q_OBJECT
public:
    PanelPersons(QWidget *parent, QString filterTable, QString code, bool notifySaved, QString schemaName);

    bool beforeSave() override;
    void fillFields(QSqlQuery query) override;
    void loadRecord() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    // The deletion's question names the record.
    bool okToDelete() override;
    bool fineFields() override;
    // A save that is rolled back leaves the address and document keys, and their values
    // as loaded, as they were.
    bool saveRecord() override;
    // A copy gets address and document rows of its own.
    void afterCopy() override;

    // The match of the typed person among the stored ones: 0 none; 1 the surname and
    // first name alone; 2 to 8 those and every typed detail (middle name +4, birth date
    // +2, document +1); -1 after a failed look-up, told. `personKey` gets the matching
    // person's key.
    int findDuplicate(QString *personKey);

    QString schemaName;
    QString filterTable;
    QLabel *lblFirstName = nullptr;
    QSelLineEdit *edFirstName = nullptr;
    QLabel *lblMiddleName = nullptr;
    QSelLineEdit *edMiddleName = nullptr;
    QLabel *lblBirthDate = nullptr;
    QDateLineEdit *edBirthDate = nullptr;
    QLabel *lblSex = nullptr;
    QPopComboBox *cmbSex = nullptr;
    QLabel *lblAddress = nullptr;
    QAddressLineEdit *adrAddress = nullptr;
    QIdentityCardEdit *edIdentityCard = nullptr;

private:
    void setupForm();
    // The texts the save writes, each with its field and column.
    QList<ColumnTexts::Text> columnTexts() const;
    // The values of the stored columns after the key, as SQL literals, and the table.
    QStringList storedValues() const;
    QString table() const;
};
