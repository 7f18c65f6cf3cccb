#pragma once
// The organisations book (table Firms): full and short name, type and legal form, tax
// and bank requisites, three signatories, contacts, OKTMO and KBK, a comment, an
// archive mark and the postal address from the FIAS register; beside the row, the mark
// in zv_contractors whether the organisation is the customer (0) or the contractor (1)
// that plans, orders and acts preset. One organisation is the customer and one the
// contractor: a mark another organisation holds is refused with a message naming it
// (checked inside the save, under a lock of the marks). "Без отметки" takes a mark back.
// The mark is written in the save's transaction and removed with the organisation; an
// organisation still named by orders, work plans or houses is not deleted. Another
// user's change of the shown organisation's mark (set, changed or removed since it was
// loaded) refuses the save.
#include "columntexts.h"
#include "loadedrow.h"
#include "qreferencepanel.h"
#include "rowreferences.h"

class QButtonGroup;
class QCheckBox;
class QFIASAddressLineEdit;
class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QRadioButton;
class QSelLineEdit;

class PanelSelf : public QReferencePanel
{
    Q_OBJECT
public:
    PanelSelf(QWidget *parent, QString code, bool notifySaved);

    QPopComboBox *cmbType = nullptr;
    QPopComboBox *cmbOkopf = nullptr;
    QCheckBox *chkArchive = nullptr;
    QFIASAddressLineEdit *adrAddress = nullptr;
    QSelLineEdit *edShortName = nullptr;
    QSelLineEdit *edInn = nullptr;
    QSelLineEdit *edKpp = nullptr;
    QSelLineEdit *edPhone = nullptr;
    QSelLineEdit *edOgrn = nullptr;
    QSelLineEdit *edBank = nullptr;
    QSelLineEdit *edAccount = nullptr;
    QSelLineEdit *edCorrAccount = nullptr;
    QSelLineEdit *edBik = nullptr;
    QSelLineEdit *edPost1 = nullptr;
    QSelLineEdit *edPost2 = nullptr;
    QSelLineEdit *edPost3 = nullptr;
    QSelLineEdit *edPerson1 = nullptr;
    QSelLineEdit *edPerson2 = nullptr;
    QSelLineEdit *edPerson3 = nullptr;
    QSelLineEdit *edEmail = nullptr;
    QSelLineEdit *edSite = nullptr;
    QSelLineEdit *edFax = nullptr;
    QSelLineEdit *edOktmo = nullptr;
    QSelLineEdit *edKbk = nullptr;
    QPlainTextEdit *teComment = nullptr;
    QRadioButton *rbCustomer = nullptr;
    QRadioButton *rbContractor = nullptr;
    QRadioButton *rbNoMark = nullptr;
    QButtonGroup *markGroup = nullptr;

    void clearForNew() override;
    bool postSave() override;
    // A save that is rolled back leaves the mark as it was loaded.
    bool saveRecord() override;
    void fillFields(QSqlQuery query) override;
    void loadRecord() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool fineFields() override;
    bool okToDelete() override;
    bool afterDelete() override;

public slots:
    void operateClearing(bool changeFocus) override;
    // Tells once that the address register is not available (after the panel is whole: a
    // message box in the constructor would run the deferred start inside its loop).
    void afterInit() override;
    void operateClearing() override { operateClearing(true); }

private:
    void setupForm();
    void setupTable();
    // "Без отметки" chosen.
    void clearMark();
    // True when no other organisation holds the mark `type` ("0", "1"); else false with
    // `refusal` naming it (or the failed look-up reported). Takes the lock of the marks.
    bool markIsFree(const QString &type);
    static QString markRemovedText();
    // The texts the save writes into columns of limited length, each with its field.
    QList<ColumnTexts::Text> columnTexts() const;
    // The stored values of the form, in the order of the column list, as SQL literals.
    QStringList storedValues() const;
    // The organisation's row of zv_contractors.
    struct StoredMark
    {
        bool read = false;    // false after a failed query (reported)
        bool exists = false;
        QString type;         // "" for a NULL type
        LoadedRow row;        // contractor_type as read, for the guarded write
    };
    // `tell`: a failed read is reported here; else only to the debug output (the load tells
    // it with the record).
    StoredMark storedMark(const QString &firmCode, bool tell = true);
    // Whether the stored mark is still as loaded (expected) and, when `type` differs from
    // it, writes it; sets `refusal` when another user changed the mark meanwhile.
    bool writeMark(const StoredMark &expected, const QString &type);

    // The mark of the organisation shown, as it was loaded or last saved (markFirm its
    // code; empty for a new organisation).
    StoredMark loadedMark;
    QString markFirm;

    RowReferences references;
};
