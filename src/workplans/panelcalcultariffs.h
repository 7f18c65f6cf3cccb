#pragma once
// The tab "Состав" of the work-plan panel: the head of one plan (the plan, its house with
// the house's total area, the management company, the inspection sheet), the cost and
// the tariff of each kind of expense with their totals, and the three expense panels
// as tabs. The expense panels send their sums here. The plan's tariff is stored by the
// writes of its parts (PlanTariffs); after a tab has written (or was refused), the summary
// reads the house's area again, shows the other tabs as now stored and announces the
// plan's stored tariff. When the stored figures are not what their parts make them (the
// house's area changed by another program, figures stored before), the summary says so
// and offers to bring them along.
#include "plantariffs.h"
#include "recordlesspanel.h"
#include "tariffkindvalues.h"

#include <QString>

class PanelWorkPlanConstExps;
class PanelZvWorkPlanDefectExps;
class PanelZvWorkPlanManageExps;
class QGridLayout;
class QLabel;
class QPushButton;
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
    // Shown while the stored figures are not what their parts make them.
    QLabel *lblOutOfDate = nullptr;
    QPushButton *pbBringAlong = nullptr;

    // The house's area last read by initInfo, with "," as decimal point; empty when the
    // house has no area.
    QString area() const { return houseArea; }

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // Back in its window (after the house's area was changed in the passport, or by
    // another user): the figures shown follow what is stored when it changed meanwhile,
    // while the window's reads do not fail (mayReadUnasked).
    bool event(QEvent *event) override;

signals:
    void tariff_changed(QString TariffNew);

public slots:
    void initInfo();
    // Esc in an expense tab, after the question that weighed every tab: the tab's form
    // cleared for a new line (the defect table shows its lines as stored, what was typed
    // taken back), and so is every other tab that holds typed input.
    void operateClearing(bool changeFocus) override;
    void operateClearing() override;
    // Alt+D in an expense tab: the deletion of that tab's panel, as its "Удалить" does.
    void operateDeletion() override;
    virtual void operateSelection();
    void EditInfo(QString ExpType, QString ExpSum, QString Tariff, bool needSignal);
    void operateTabChanged();
    // What is typed in any tab goes (the plan left for another): each tab that holds input
    // is cleared as its Esc clears it.
    void dropTypedInput();
    // Writes the plan's figures as their parts make them (the button of the notice).
    void bringAlong();
    // The figures shown follow what is stored when it changed since they were shown,
    // keeping what the user typed in the tabs. False when the stored figures could not be
    // read (nothing else is read then).
    bool followStoredFigures();
    // The plan's head saved (its number, date, house and so its area may be others now): the
    // head read anew and every tab as stored now, keeping what the user typed in the tabs.
    void followSavedHead();
    // Alt+R, "Обновить" (QAbstractBasePanel, which reads the tabs' panels as parts of the
    // window after this one): the head and the area, handed to the tabs, and whether the
    // stored figures are up to date.
    QString showStoredAnew() override;

private slots:
    // followStoredFigures once control is back in the event loop.
    void followStoredFiguresNow();

private:
    void createWidgets();
    QLabel *newLabel(const QString &name, const QString &text, bool bold);
    void createExpenseTabs();
    // Reads the plan's head and the house's area: false when the read failed.
    bool readHead();
    // The plan and the area to the tabs, which fill themselves again.
    void handOnPlan();
    // The tabs other than the one of `kind` (none: every tab) show what is stored now,
    // keeping the record in their forms and the defect table's edits.
    void showStored(const QString &kind = QString());
    // After the tab of `kind` wrote: the other tabs show what is stored now, the notice
    // follows, and the plan's stored tariff is announced.
    void afterTabWrite(const QString &kind);
    // Shows or hides the notice of figures out of date; the plan's stored tariff.
    QString showWhetherUpToDate();
    // The plan's figures as stored and as their parts make them, read without telling a
    // failure (found false then, and `failed` true).
    PlanTariffs::Figures figuresAsStored(bool *failed = nullptr) const;
    // Puts the focus into the current expense tab.
    void focusCurrentTab();
    // Clears the tabs that hold typed input, and the tab `shown` (-1: none) whatever it holds.
    void clearTabs(int shown);

    QGridLayout *grid = nullptr;
    TariffKindValues values;
    QString houseArea;
    // The stored figures as the tabs last showed them (PlanTariffs::Figures::stored()).
    QString shownFigures;
    bool storedLookPending = false;
};
