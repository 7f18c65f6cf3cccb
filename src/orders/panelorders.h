#pragma once
// The work-order dock of the main window (panel code "3"): the tab "Шапка" with the order
// head and its list, and the tab "Состав" with the jobs of the chosen order, enabled only
// while an order is chosen. It carries the context it is opened with (a work plan and an
// order, from the info key "plan;plan-line kind;plan-line key;order"), keeps both tabs on
// the same order and hands focus and refreshes to the tab in front.
#include "qabstractbasepanel.h"

#include <QString>

class PanelOrderHead;
class PanelOrderLines;
class QGridLayout;
class QTabWidget;

class PanelOrders : public QAbstractBasePanel
{
    Q_OBJECT
public:
    PanelOrders(QWidget *parent, QString infoKey);

    QString planKey;
    QString orderKey;
    QGridLayout *gridLayout = nullptr;
    QTabWidget *tabs = nullptr;
    PanelOrderHead *head = nullptr;
    PanelOrderLines *lines = nullptr;  // "Состав": the jobs of the order

    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void fillFields(QSqlQuery query) override;
    void beforeInsert() override;
    // The head names the order shown and what of it (its head, its jobs) holds input.
    QString unsavedInputText() override;
    QString unsavedInputWords() override;

public slots:
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    virtual void operateSelection();
    void ChangePlanOrderKey(QString OrderKey, bool NeedFocusChange);
    void ChangeOrderKeyFromMain(QString InfoKey);
    void GoToLines();
    void operateTabChanged();
    void GetInfoFromInfoKey(QString InfoKey);
    void FromUpdateSum(QString SumFact, QString SumPlan);

private:
    void enableLinesForChosenOrder();
};
