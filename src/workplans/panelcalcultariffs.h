#pragma once
// The tab "Состав" of the work-plan panel: the head of one plan (the plan, its house with
// the house's total area, the management company, the inspection sheet), the cost and
// the tariff of each kind of expense with their totals, and the three expense panels
// as tabs. The expense panels send their sums here; asked to, the summary writes the
// total tariff into the plan and reports it.
#include "loadedrow.h"
#include "recordlesspanel.h"
#include "tariffkindvalues.h"

#include <QString>

class PanelWorkPlanConstExps;
class PanelZvWorkPlanDefectExps;
class PanelZvWorkPlanManageExps;
class QGridLayout;
class QLabel;
class QTabWidget;

class PanelCalculTariffs : public RecordlessPanel
{
    Q_OBJECT
public:
    PanelCalculTariffs(QWidget *parent, QString PlanKey);
    ~PanelCalculTariffs() override;

    QString PlanKey;
    PanelWorkPlanConstExps *pnlConstExps = nullptr;
    PanelZvWorkPlanDefectExps *pnlDefectExps = nullptr;
    PanelZvWorkPlanManageExps *pnlManageExps = nullptr;

    QTabWidget *tabExps = nullptr;
    QLabel *lblPlan = nullptr;
    QLabel *lblHouse = nullptr;
    QLabel *lblFirm = nullptr;
    QLabel *lblSheet = nullptr;
    QLabel *lblCosts = nullptr;
    QLabel *lblConstCost = nullptr;
    QLabel *lblDefectCost = nullptr;
    QLabel *lblManageCost = nullptr;
    QLabel *lblTariffs = nullptr;
    QLabel *lblConstTariff = nullptr;
    QLabel *lblDefectTariff = nullptr;
    QLabel *lblManageTariff = nullptr;

    // The house's area last read by initInfo, with "," as decimal point; empty when the
    // house has no area.
    QString area() const { return houseArea; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void tariff_changed(QString TariffNew);

public slots:
    void initInfo();
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    // Alt+D in an expense tab: the deletion of that tab's panel, as its "Удалить" does.
    void operateDeletion() override;
    virtual void operateSelection();
    void EditInfo(QString ExpType, QString ExpSum, QString Tariff, bool needSignal);
    void operateTabChanged();

private:
    void createWidgets();
    QLabel *newLabel(const QString &name, const QString &text, bool bold);
    void createExpenseTabs();
    void handOnPlan();
    // Writes the total tariff into the plan while its tariff is still as last read or
    // written here; false after the message "Ошибка".
    bool writeTariff(const QString &total);
    // Puts the focus into the current expense tab.
    void focusCurrentTab();

    QGridLayout *grid = nullptr;
    TariffKindValues values;
    QString houseArea;
    // The plan's tariff_sum as initInfo read it or writeTariff wrote it; empty while no
    // plan was found.
    LoadedRow loadedTariff;
};
