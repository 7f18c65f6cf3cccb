#pragma once
// The work panel of inspections (dock "Ведомости осмотров"): tab "Шапка" with the sheet
// head and tab "Состав" with the sheet's lines. It keeps both tabs on the sheet the head
// announces, enables "Состав" only while the head shows a sheet, and passes the requests
// for a sheet's work plan on to the main window.
#include "qabstractbasepanel.h"

class PanelZvInspectionSheetLines;
class PanelZvInspectionSheets;
class QGridLayout;
class QTabWidget;

class PanelIS : public QAbstractBasePanel
{
    Q_OBJECT
public:
    PanelIS(QWidget *parent, QString key);

    QString SheetKey;
    QGridLayout *gridLayout = nullptr;
    QTabWidget *tabWidget = nullptr;
    PanelZvInspectionSheets *pnlInspectionSheets = nullptr;
    PanelZvInspectionSheetLines *pnlInspectionSheetLines = nullptr;

    void fillFields(QSqlQuery query) override;
    void beforeInsert() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    // The sheet's head and lines in the head's words (PanelZvInspectionSheets::unsavedSheetWords).
    QString unsavedInputWords() override;
    // The questions of the window's roads name the sheet shown (unsavedSheetText).
    QString unsavedInputText() override;

signals:
    void GoToWorkPlan(QString SheetKey);
    void ISChanged(QString SheetKey);

public slots:
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    virtual void operateSelection();
    void GoWorkPlan_received(QString SheetKey);
    void ChangeSheetKey(QString SheetKey, bool ChangeFocus, QString PlanKey);
    void GoToLines();
    void InitPnlLines(QString SheetKey, QString PlanKey);
    // The head left its sheet for a new one (another house or period): the lines of none,
    // what was typed into them dropped as the user agreed; the focus stays where it is.
    void dropLines();
    void operateTabChanged();

private:
    void createWidgets();
    // Tab "Состав" is usable while the head shows a sheet.
    void enableLines();
    void focusHeadDate();
    // Whether the lines tab shows this sheet with changes not yet saved.
    bool keepsUnsavedLines(const QString &SheetKey) const;
};
