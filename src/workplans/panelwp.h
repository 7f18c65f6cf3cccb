#pragma once
// The work area "Планы работ": tab "Шапка" with the plan head and tab "Состав" with the
// tariff summary of the same plan. It follows the plan of the head, refreshes the head's
// list when the summary writes a new tariff, and binds the head to the inspection sheet
// the main window gives it. "Состав" is enabled only while a plan is current.
//
// Both tabs show the figures as stored now: when the window is active again or shown,
// after a house's area was stored elsewhere in the program, and after a refused save,
// keeping what the user typed; Alt+R (or "Обновить") reads both tabs anew, after a
// question when something typed would be lost.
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


    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    bool event(QEvent *event) override;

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
    void operateRefreshing() override;
    // Both tabs show the figures as stored now, keeping what the user typed.
    void followStored();

private:
    bool followPending = false;
    // followStored once control is back in the event loop (a write of this window may be
    // in its transaction while a message it shows makes the window active again).
    void followStoredLater();

    void createWidgets();
    // "Состав" is enabled exactly while the head's list has a current plan.
    void enableLinesByList();

    QGridLayout *grid = nullptr;
};
