#pragma once
// Management expenses of a work plan (table zv_work_plan_manage_exps): the costs of
// managing the house that the plan's tariff pays for, each an expenditure item with a
// percent kept for showing and printing only, its total, months and monthly tariff. Tab
// "Затраты на управление" of the tariff summary, which receives the sums through
// ChangeManageExps. It has no keyboard commands of its own: the summary's reach it.
#include "planexpensepanel.h"

class PanelZvWorkPlanManageExps : public PlanExpensePanel
{
    Q_OBJECT
public:
    PanelZvWorkPlanManageExps(QWidget *parent, QString PlanKey, bool notifySaved);

    QLabel *lblPercent = nullptr;
    QDoubleEdit *edPercent = nullptr;

    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString listQuery() override;
    // A percent, when given, of zero or more.
    bool checkInputExtra() override;

signals:
    void GoToOrder(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey);
    void ChangeManageExps(QString ExpType, QString SumManage, QString Tariff, bool need_tariff_change);

public slots:
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);

protected:
    QString sumCaption() const override;
    void sendSums(const QString &total, const QString &tariff, bool needTariffChange) override;
    void sendOrder(const QString &lineKey, const QString &orderKey) override;

private:
    QStringList values();
};
