#include "panelcalcultariffs.h"

#include "appglobals.h"
#include "database.h"
#include "guardedwrite.h"
#include "keyfilter.h"
#include "panelkeys.h"
#include "planexpenses.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>

PanelCalculTariffs::PanelCalculTariffs(QWidget *parent, QString PlanKey)
    : RecordlessPanel(parent, DeferredInit)
    , PlanKey(PlanKey)
{
    hideOkRow();
    setObjectName(QStringLiteral("PanelCalculTariffs"));
    createWidgets();
    installFilterRecursive(this, this);
    createActions();
}

PanelCalculTariffs::~PanelCalculTariffs() = default;

QLabel *PanelCalculTariffs::newLabel(const QString &name, const QString &text, bool bold)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (bold) {
        QFont boldFont = label->font();
        boldFont.setWeight(75);
        label->setFont(boldFont);
    }
    return label;
}

void PanelCalculTariffs::createWidgets()
{
    grid = new QGridLayout();
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    mainVLayout->insertLayout(0, grid);

    lblHouse = newLabel(QStringLiteral("lblHouse"), tr("Дом:"), false);
    lblCosts = newLabel(QStringLiteral("lblCosts"), tr("Затраты:"), true);
    lblTariffs = newLabel(QStringLiteral("lblTariffs"), tr("Тарифы:"), true);
    lblFirm = newLabel(QStringLiteral("lblFirm"), tr("Управляющая компания:"), false);
    lblConstCost = newLabel(QStringLiteral("lblConstCost"), tr("- постоянные:    "), false);
    lblConstTariff = newLabel(QStringLiteral("lblConstTariff"), tr("- постоянные:    "), false);
    lblPlan = newLabel(QStringLiteral("lblPlan"), tr("План работ:"), false);
    lblDefectCost = newLabel(QStringLiteral("lblDefectCost"), tr("- по дефектам:  "), false);
    lblDefectTariff = newLabel(QStringLiteral("lblDefectTariff"), tr("- по дефектам:  "), false);
    lblSheet = newLabel(QStringLiteral("lblSheet"), tr("Ведомость осмотра:"), false);
    lblManageCost = newLabel(QStringLiteral("lblManageCost"), tr("- на управление:"), false);
    lblManageTariff = newLabel(QStringLiteral("lblManageTariff"), tr("- на управление:"), false);
    const QList<QList<QLabel *>> rows{{lblHouse, lblCosts, lblTariffs},
                                      {lblFirm, lblConstCost, lblConstTariff},
                                      {lblPlan, lblDefectCost, lblDefectTariff},
                                      {lblSheet, lblManageCost, lblManageTariff}};
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < 3; ++column)
            grid->addWidget(rows.at(row).at(column), row + 1, column);
    }

    tabExps = new QTabWidget(this);
    tabExps->setObjectName(QStringLiteral("tabExps"));
    tabExps->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(tabExps, 5, 0, 1, 3);
    createExpenseTabs();
    initInfo();
    connect(tabExps, SIGNAL(currentChanged(int)), this, SLOT(operateTabChanged()));
}

// ---- the plan's head --------------------------------------------------------------------

void PanelCalculTariffs::initInfo()
{
    QSqlQuery query(mainDatabase);
    const QString statement =
        QStringLiteral("SELECT '№' || WP.plan_number || ' от ' || %2, H.house_name, HA.area, F.firm_name, "
                       "case when WP.sheet_key IS NULL then '' else '№' || ZVIS.sheet_number || ' от ' || %3 end, "
                       "WP.tariff_sum FROM %4zv_work_plans WP JOIN %4houses H ON H.house_code = WP.house_code "
                       "LEFT JOIN %4house_additions HA ON HA.house_code = H.house_code "
                       "LEFT JOIN %4firms F ON F.firm_code = WP.firm_code "
                       "LEFT JOIN %4zv_inspection_sheets ZVIS ON ZVIS.sheet_key = WP.sheet_key "
                       "WHERE WP.plan_key = %1 "
                       // The newest year of the house first; a row without a year last.
                       "ORDER BY case when HA.current_year IS NULL then 1 else 0 end, HA.current_year DESC, "
                       "HA.addition_code DESC")
            .arg(sqlValue(PlanKey), sqlDateText(QStringLiteral("WP.plan_date")),
                 sqlDateText(QStringLiteral("ZVIS.sheet_date")), tablePrefix);
    houseArea.clear();
    loadedTariff.clear();
    if (query.exec(statement) && query.next()) {
        loadedTariff.set(QStringLiteral("tariff_sum"), query.value(5));
        houseArea = numberColumnText(query.value(2)).replace(QLatin1Char('.'), QLatin1Char(','));
        lblPlan->setText(tr("План работ %1").arg(variantText(query.value(0))));
        lblHouse->setText(tr("Дом: %1, общая площадь %2 кв.м").arg(variantText(query.value(1)), houseArea));
        lblFirm->setText(tr("Управляющая компания: %1").arg(variantText(query.value(3))));
        lblSheet->setText(tr("Ведомость осмотра %1").arg(variantText(query.value(4))));
    } else {
        lblPlan->setText(tr("План работ:"));
        lblHouse->setText(tr("Дом: "));
        lblFirm->setText(tr("Управляющая компания: "));
        lblSheet->setText(tr("Ведомость осмотра: "));
    }
    handOnPlan();
}

// ---- costs and tariffs of the kinds ---------------------------------------------------------

void PanelCalculTariffs::EditInfo(QString ExpType, QString ExpSum, QString Tariff, bool needSignal)
{
    const QString cost = TariffKindValues::columnText(ExpSum);
    const QString tariff = TariffKindValues::columnText(Tariff);
    if (ExpType == QLatin1String("const")) {
        lblConstCost->setText(tr("- постоянные:    %1 руб.").arg(cost));
        lblConstTariff->setText(tr("- постоянных:    %1 руб.").arg(tariff));
    } else if (ExpType == QLatin1String("defect")) {
        lblDefectCost->setText(tr("- по дефектам:   %1 руб.").arg(cost));
        lblDefectTariff->setText(tr("- по дефектам:   %1 руб.").arg(tariff));
    } else if (ExpType == QLatin1String("manage")) {
        lblManageCost->setText(tr("- на управление: %1 руб.").arg(cost));
        lblManageTariff->setText(tr("- на управление: %1 руб.").arg(tariff));
    }
    values.set(ExpType, ExpSum, Tariff);

    const QString costTotal = values.costTotal();
    lblCosts->setText(tr("Затраты ") + QString(costTotal).replace(QLatin1Char('.'), QLatin1Char(','))
                      + tr(" руб., в том числе:"));
    const QString tariffTotal = values.tariffTotal();
    if (needSignal && writeTariff(tariffTotal))
        emit tariff_changed(tariffTotal);
    lblTariffs->setText(tr("Тариф ") + QString(tariffTotal).replace(QLatin1Char('.'), QLatin1Char(','))
                        + tr(" руб., в том числе из затрат:"));
}

bool PanelCalculTariffs::writeTariff(const QString &total)
{
    // The plan's tariff is replaced only while it is the one this window last read or
    // wrote: a tariff typed by another user in the plan's head, or written by another
    // user's summary after saving lines of another kind, is not overwritten with sums
    // this window holds from before.
    const QString table = tablePrefix + QStringLiteral("zv_work_plans");
    const QString planCondition = QStringLiteral("plan_key = ") + PlanExpenses::keyLiteral(PlanKey);
    GuardedWrite::Result result = GuardedWrite::Result::Deleted;
    QSqlQueryWithLog query(mainDatabase);
    if (!loadedTariff.isEmpty()) {
        result = GuardedWrite::exec(query,
                                    GuardedWrite::updateStatement(table, {QStringLiteral("tariff_sum")}, {total},
                                                                  planCondition, loadedTariff),
                                    table, planCondition);
    }
    switch (result) {
    case GuardedWrite::Result::Done:
        loadedTariff.set(QStringLiteral("tariff_sum"), total);
        return true;
    case GuardedWrite::Result::Failed:
        QMessageBox::critical(nullptr, tr("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
        return false;
    case GuardedWrite::Result::Changed:
        QMessageBox::critical(nullptr, tr("Ошибка"),
                              tr("Тариф плана не записан: план работ изменил другой пользователь. Строки затрат "
                                 "сохранены. Обновите план работ."),
                              QMessageBox::Ok);
        return false;
    case GuardedWrite::Result::Deleted:
        break;
    }
    // The plan is gone (deleted by another user) or none is chosen: nothing stored.
    QMessageBox::critical(nullptr, tr("Ошибка"),
                          tr("План работ не найден: тариф не записан. Возможно, план удалил другой пользователь."),
                          QMessageBox::Ok);
    return false;
}

void PanelCalculTariffs::operateClearing()
{
    operateClearing(true);
}

bool PanelCalculTariffs::eventFilter(QObject *watched, QEvent *event)
{
    return takePanelKey(this, watched, event) || RecordlessPanel::eventFilter(watched, event);
}
