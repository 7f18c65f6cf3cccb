#pragma once
// The work area "Планы работ": tab "Шапка" with the plan head and tab "Состав" with the
// tariff summary of the same plan. It follows the plan of the head, refreshes the head's
// list when the summary writes a new tariff, and binds the head to the inspection sheet
// the main window gives it. "Состав" is enabled only while a plan is current.
#include "recordlesspanel.h"

#include <QString>

class PanelCalculTariffs;
class PanelWorkPlan;
class QGridLayout;
class QTabWidget;

class PanelWP : public RecordlessPanel
{
    Q_OBJECT
public:
    PanelWP(QWidget *parent, QString SheetKey);
    ~PanelWP() override;

    QString SheetKey;
    QTabWidget *tabWidget = nullptr;
    PanelWorkPlan *pnlWorkPlan = nullptr;
    PanelCalculTariffs *pnlCalculTariffs = nullptr;


public slots:
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    virtual void operateSelection();
    void ChangeSheetPlanKey(QString PlanKey, bool NeedFocusChange);
    void ChangeSheetPlanKeyFromMain(QString SheetKey);
    void ChangeSheetPlanKeyFromMain();
    void GoToLines();
    void operateTabChanged();
    void from_tariff_changed();

private:
    // The head shows its plan anew after a tariff was stored: the summary, which wrote it,
    // is not filled again, so that nothing typed in its tabs is lost.
    bool headShowsStoredTariff = false;

    void createWidgets();
    // "Состав" is enabled exactly while the head's list has a current plan.
    void enableLinesByList();

    QGridLayout *grid = nullptr;
};
