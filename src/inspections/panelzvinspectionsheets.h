#pragma once
// The head of an inspection sheet (zv_inspection_sheets): date, number within the month,
// house, comment and the state of the house. The list shows the sheets of the chosen
// month (and house); every change of the sheet on the form is announced by
// SheetKeyChanged, so that the sheet's lines and an open work plan follow it.
#include "documentnumberguard.h"
#include "qreferencepanel.h"

#include <QDate>

class PanelPeriodEdit;
class QDateLineEditWithCalendar;
class QDivider;
class QPlainTextEdit;
class QPushButton;

class PanelZvInspectionSheets : public QReferencePanel
{
    Q_OBJECT
public:
    PanelZvInspectionSheets(QWidget *parent, QString code, bool notify);

    QLabel *lblPeriod = nullptr;
    PanelPeriodEdit *periodEdit = nullptr;
    QDivider *divider = nullptr;
    QLabel *lblDate = nullptr;
    QDateLineEditWithCalendar *edDate = nullptr;
    QLabel *lblNumber = nullptr;
    QSelLineEdit *edNumber = nullptr;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;
    QLabel *lblHouseState = nullptr;
    QPlainTextEdit *edHouseState = nullptr;
    QPushButton *pbGoWorkPlan = nullptr;
    QPushButton *pbPrint = nullptr;

    bool firstClearing = true;
    QString SheetKey; // the sheet on the form; empty for a new one
    QString PlanKey;  // the work plan made from it; empty when there is none

    bool eventFilter(QObject *watched, QEvent *event) override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void beforeInsert() override;
    bool beforeSave() override;
    bool deleteRecord() override;

signals:
    void SheetKeyChanged(QString SheetKey, bool FocusNeedChange, QString PlanKey);
    void GoToWorkPlan(QString SheetKey);

public slots:
    void TabDblClicked();
    void pbGoWorkPlan_clicked();
    void NeedInfoFromReferences();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    void operateDeletion() override;
    void operateSaving() override;
    void changeCriteria();
    void operateColumnInfo();
    void StartComboBox();
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void SetSheetDateAndNumber(QDate SetFromDate = QDate::currentDate());
    void pbPrint_clicked();

private:
    // The number proposed to a new sheet and its check inside the save.
    DocumentNumberGuard sheetNumbers{QStringLiteral("zv_inspection_sheets"), QStringLiteral("sheet_key"),
                                     QStringLiteral("sheet_date"), QStringLiteral("sheet_number")};
    void createWidgets();
    // The date on the form; invalid when the field is empty.
    QDate formDate() const;
    void connectCriteria(bool on);
};
