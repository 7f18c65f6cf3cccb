#pragma once
// Constant expenses of a work plan (table zv_work_plan_const_exps): the recurring costs of
// the house that the plan's tariff pays for, each an expenditure item with an optional
// call reason, its total cost, the months over which it is spread and the monthly tariff
// per square metre. Tab "Постоянные затраты" of the tariff summary, which sets PlanKey and
// Area before each populate and receives the sums through ChangeConstExps.
#include "planexpensepanel.h"

class PanelWorkPlanConstExps : public PlanExpensePanel
{
    Q_OBJECT
public:
    PanelWorkPlanConstExps(QWidget *parent, QString PlanKey, bool notifySaved);

    QLabel *lblCallReason = nullptr;
    QPopComboBoxWithRefDialog *cmbCallReason = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void fillFields(QSqlQuery query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString listQuery() override;
    QList<RecordReference> savedReferences() override;

signals:
    void GoToOrder(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey);
    void ChangeConstExps(QString ExpType, QString SumConst, QString Tariff, bool need_tariff_change);

public slots:
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code);
    void operateColumnsInfo();

protected:
    QString sumCaption() const override;
    void sendSums(const QString &total, const QString &tariff, bool needTariffChange) override;
    void sendOrder(const QString &lineKey, const QString &orderKey) override;

private:
    QStringList values();
};
