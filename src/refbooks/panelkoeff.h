#pragma once
// Reference book of coefficients (ZV_Koeff): named multipliers with a short name, a
// value and a period of validity; one name may have several periods. The list shows
// the rows valid today unless "отображать не действующие" is ticked, and the rows of
// the chosen name only when a name is chosen.
#include "qreferencepanel.h"
#include "rowreferences.h"

class QCheckBox;
class QDateLineEditWithCalendar;
class QDoubleEdit;
class QLabel;
class QLineEdit;
class QPopComboBox;

class PanelKoeff : public QReferencePanel
{
    Q_OBJECT
public:
    PanelKoeff(QWidget *parent, QString code, bool notifySaved);

    QLabel *lblKoefName = nullptr;
    QPopComboBox *cmbKoefName = nullptr;
    QLabel *lblShortName = nullptr;
    QLineEdit *edShortName = nullptr;
    QCheckBox *cbShowInvalid = nullptr;
    QLabel *lblValue = nullptr;
    QDoubleEdit *edValue = nullptr;
    QLabel *lblStartDate = nullptr;
    QDateLineEditWithCalendar *edStartDate = nullptr;
    QLabel *lblEndDate = nullptr;
    QDateLineEditWithCalendar *edEndDate = nullptr;

    void afterInit() override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool fineFields() override;
    bool okToDelete() override;

    // The condition of rows valid at `date` (start not after it, end empty or after it),
    // with a leading " AND ".
    static QString validityCondition(const QDate &date);

protected:

public slots:
    void populateComboBox() override;
    // Refills the list; the shown record stays current when the list still holds it.
    void populate();

private:
    void buildForm();
    QString valueList() const;
    // The name shown without refilling the list.
    void showName(const QString &name);
    // The record shown is not in the list refilled (another name picked, the rows no longer
    // valid hidden): it goes, with what was typed into the form, only after the question;
    // "Нет" puts the name and the list back on it. False either way: the list has settled.
    bool shownRecordMayLeave(const QString &shownKey);
    // The name of the record last shown.
    QString shownName;

    RowReferences references;
};
