/*
 * Supplies the parts of a plan expense form that differ for management costs: a percent input, the
 * SQL for its table, and signals that carry its own sums and order requests. The list, the
 * summing, the tariff and the order of saving run in PlanExpensePanel, which calls back into the
 * overrides here. Columns and values are matched by position throughout, so the queries, the value
 * list and the table titles have to change together.
 */
#include "panelzvworkplanmanageexps.h"

#include "appglobals.h"
#include "database.h"
#include "decimalfields.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "dlgexpenditures.h"
#include "keyfilter.h"
#include "panelexpenditures.h"
#include "planexpenses.h"
#include "positivefigure.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "wrappingcaption.h"

#include <QApplication>
#include <QLabel>

using PlanExpenses::keyLiteral;

PanelZvWorkPlanManageExps::PanelZvWorkPlanManageExps(QWidget *parent, QString PlanKey, bool notifySaved)
    : PlanExpensePanel(parent, PlanKey, notifySaved, QStringLiteral("manage"))
{
    setObjectName(QStringLiteral("PanelZvWorkPlanManageExps"));
    createExpenditureInput();
    lblPercent = new WrappingCaption(tr("Процент"), this);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edPercent = new QDoubleEdit(10, 2, this);
    edPercent->setObjectName(QStringLiteral("edPercent"));
    edPercent->setMaxLength(10);
    edPercent->setStyleSheet(QStringLiteral("QDoubleEdit {  max-width: 100px; }"));
    createTariffInput();
    createTotalInput();
    createMonthsInput();

    // The inputs must exist by now, because finishForm places them in the grid. It also fills the
    // list and sums it through sumCaption and sendSums, which reach this class only because its
    // own constructor is already running. The titles follow the column order of listQuery. The
    // percent is no reference combo, so it joins the row of six figure widgets: caption in column
    // 6, input in column 7.
    finishForm(lblPercent, edPercent,
               {tr("Наименование затраты"), QStringLiteral("plan_manage_line_key"), tr("Месяцев"), tr("Сумма затрат"),
                tr("Сумма тарифа"), QStringLiteral("%"), tr("Ордер")},
               distributeColumnWidths({920, 4, 60, 180, 180, 75, 5}, {MonthsColumn, 5}, {KeyColumn, OrderColumn},
                                      availableDesktopWidth(), 25));
    createActions();
    installFilterRecursive(this, this);
}

QString PanelZvWorkPlanManageExps::sumCaption() const
{
    // GetSum fills %1 with the tariff and %2 with the total, the reverse of the argument order in
    // sendSums.
    return tr("Сумма тарифа затрат  на управление = %1 руб. Сумма затрат  на управление = %2 руб.");
}

void PanelZvWorkPlanManageExps::sendSums(const QString &total, const QString &tariff, bool needTariffChange)
{
    // The sums come with a decimal comma, and both are empty strings when the list has no rows.
    // The flag is false when the list was merely read again.
    emit ChangeManageExps(kind, total, tariff, needTariffChange);
}

void PanelZvWorkPlanManageExps::sendOrder(const QString &lineKey, const QString &orderKey)
{
    // With no current row in the table both keys are empty.
    emit GoToOrder(PlanKey, kind, lineKey, orderKey);
}

// ---- SQL --------------------------------------------------------------------------------

QString PanelZvWorkPlanManageExps::listQuery()
{
    // A line whose expenditure item another user deleted is listed and summed, the name
    // marked as a drop-down marks a code it does not hold.
    return QStringLiteral("SELECT %6, WPME.plan_manage_line_key, WPME.calc_monthes, "
                          "%4, %5, WPME.percent, PO.order_key "
                          "FROM %1zv_work_plan_manage_exps WPME "
                          "LEFT JOIN %1expenditures E ON E.expenditure_code = WPME.expenditure_code %2 "
                          "WHERE WPME.plan_key = %3 ORDER BY 1")
        .arg(tablePrefix, PlanExpenses::orderJoin(kind, QStringLiteral("WPME"), QStringLiteral("PO")),
             sqlValue(PlanKey), sqlNumberCommaText(QStringLiteral("WPME.total_sum")),
             sqlNumberCommaText(QStringLiteral("WPME.tariff_sum")),
             UnlistedReference::shownName(QStringLiteral("E.expenditure_name"), QStringLiteral("WPME.expenditure_code"),
                                          QStringLiteral("E.expenditure_code")));
}

QString PanelZvWorkPlanManageExps::selectQuery()
{
    // fillFields reads this result by column number, so a new column may not shift positions 1 to
    // 5.
    return QStringLiteral("SELECT plan_manage_line_key, expenditure_code, percent, tariff_sum, total_sum, "
                          "calc_monthes, plan_key FROM %2zv_work_plan_manage_exps WHERE plan_manage_line_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvWorkPlanManageExps::fillFields(QSqlQuery query)
{
    cmbExpenditure->cmbComboBox->select(variantText(query.value(1)));
    DecimalFields::putValue(edPercent, variantText(query.value(2)));
    DecimalFields::putValue(edTariffSum, variantText(query.value(3)));
    DecimalFields::putValue(edTotalSum, variantText(query.value(4)));
    // Setting text from code does not emit editingFinished, so recalcTariff stays idle and the
    // stored tariff remains on screen.
    edMonths->setText(variantText(query.value(5)));
    // The loaded values are kept as what lineUpdate later expects to find in the row.
    record.load(query);
}

// %3 to %7: the item, the percent, the tariff, the total and the months.
QStringList PanelZvWorkPlanManageExps::values()
{
    return QStringList{sqlValue(cmbExpenditure->cmbComboBox->currentCode()), sqlValue(edPercent->dbText()),
                       sqlValue(edTariffSum->dbText()), sqlValue(edTotalSum->dbText()), sqlValue(edMonths->text())};
}

QString PanelZvWorkPlanManageExps::updateQuery()
{
    // The plan key goes first to match lineColumns: index 3 is then the tariff and index 4 the
    // total. Even values that lineUpdate skips must be passed, or later ones would land in the
    // wrong columns.
    return lineUpdate(QStringList{keyLiteral(PlanKey)} + values());
}

bool PanelZvWorkPlanManageExps::checkInputExtra()
{
    // The shared checks run first, and the percent is looked at only once they pass.
    return PlanExpensePanel::checkInputExtra()
           && (edPercent->dbText().isEmpty() || PositiveFigure::checkNotNegative(edPercent, tr("Процент")));
}

QString PanelZvWorkPlanManageExps::insertQuery()
{
    // recordCode must already hold the new key, which beforeInsert takes from the table's highest
    // one.
    return PlanExpenses::fillStatement(
        QStringLiteral("INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, "
                       "percent, tariff_sum, total_sum, calc_monthes) VALUES (%1, %2, %3, %4, %5, %6, %7)"),
        QStringList{keyLiteral(recordCode), keyLiteral(PlanKey)} + values());
}

// finishForm connects this slot by its text signature, so a rename here would still compile but
// break the connection at run time.
void PanelZvWorkPlanManageExps::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    if (comboBox != cmbExpenditure)
        return;
    auto *items = new DlgExpenditures(QApplication::activeWindow(), code, true);
    // show() returns before anything is chosen, so the saved row reaches the combo later, through
    // this signal.
    connect(items->panel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    items->show();
}
