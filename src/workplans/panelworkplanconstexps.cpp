/*
 * Lists and edits the constant expenses of one work plan, adding a call reason to the form that
 * PlanExpensePanel supplies. selectQuery reads the line chosen in cmbList, and fillFields spreads
 * that row over the inputs by column position. For saving, values() turns the inputs into five SQL
 * literals that updateQuery and insertQuery share. The column order of the list query also binds
 * the titles and widths, so a changed query has to be followed through all of these places.
 */
#include "panelworkplanconstexps.h"

#include "appglobals.h"
#include "database.h"
#include "decimalfields.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "dlgcallreasons.h"
#include "dlgexpenditures.h"
#include "keyfilter.h"
#include "panelkeys.h"
#include "panelcallreasons.h"
#include "panelexpenditures.h"
#include "planexpenses.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "wrappingcaption.h"

#include <QApplication>
#include <QLabel>

using PlanExpenses::keyLiteral;

// The word "const" is the kind of expense: put into zv_work_plan_%1_exps, as
// PanelWorkPlanLines::afterDelete does with its TypePlanLine, it gives this panel's table,
// zv_work_plan_const_exps.
PanelWorkPlanConstExps::PanelWorkPlanConstExps(QWidget *parent, QString PlanKey, bool notifySaved)
    : PlanExpensePanel(parent, PlanKey, notifySaved, QStringLiteral("const"))
{
    setObjectName(QStringLiteral("PanelWorkPlanConstExps"));
    createExpenditureInput();
    createTariffInput();
    createTotalInput();
    lblCallReason = new WrappingCaption(tr("Причина вызова"), this);
    lblCallReason->setObjectName(QStringLiteral("lblCallReason"));
    lblCallReason->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbCallReason = new QPopComboBoxWithRefDialog(this);
    cmbCallReason->cmbComboBox->setMaxVisibleItems(30);
    // Groups of the directory are left out, so that only a single reason can be chosen for a line.
    cmbCallReason->cmbComboBox->populate(
        QStringLiteral("SELECT reason_name, reason_key FROM %1zv_call_reasons WHERE is_group = 0 ORDER BY 1")
            .arg(tablePrefix));
    createMonthsInput();

    // Must run before finishForm, which is handed the widths computed here.
    operateColumnsInfo();
    // The seven titles follow the columns of listQuery: name, line key, months, total, tariff,
    // call reason, order.
    finishForm(lblCallReason, cmbCallReason,
               {tr("Название"), QStringLiteral("plan_const_line_key"), tr("Месяцев"), tr("Сумма затрат"),
                tr("Сумма тарифа"), tr("Причина вызова"), tr("Ордер")},
               tblReference->columnWidths);
    connect(cmbCallReason, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));

    createActions();
    installFilterRecursive(this, this);
    deleteQuestion = tr("Удалить строку таблицы?");
}

void PanelWorkPlanConstExps::operateColumnsInfo()
{
    // One width for each column of listQuery, in its order: 480 for the name, 2 for the key, 70
    // for the months, 120 for each sum, 430 for the call reason, 5 for the order. A new column
    // needs its width here and its title in the constructor.
    tblReference->columnWidths =
        distributeColumnWidths({480, 2, 70, 120, 120, 430, 5}, {5}, {KeyColumn, OrderColumn}, availableDesktopWidth(), 25);
}

QString PanelWorkPlanConstExps::sumCaption() const
{
    // The tariff is %1 and the total %2, the reverse of sendSums, which takes the total first.
    return tr("Сумма тарифа постоянных затрат = %1 руб. Сумма постоянных затрат =  %2 руб.");
}

void PanelWorkPlanConstExps::sendSums(const QString &total, const QString &tariff, bool needTariffChange)
{
    // Total and tariff are both strings, so swapping them would still compile and send each sum as
    // the other.
    emit ChangeConstExps(kind, total, tariff, needTariffChange);
}

void PanelWorkPlanConstExps::sendOrder(const QString &lineKey, const QString &orderKey)
{
    emit GoToOrder(PlanKey, kind, lineKey, orderKey);
}

// ---- SQL --------------------------------------------------------------------------------

QString PanelWorkPlanConstExps::listQuery()
{
    // A line whose expenditure item or call reason another user deleted is listed and
    // summed, the name marked as a drop-down marks a code it does not hold.
    return QStringLiteral("SELECT %6, WPCE.plan_const_line_key, WPCE.calc_monthes, "
                          "%4, %5, %7, PO.order_key "
                          "FROM %1zv_work_plan_const_exps WPCE "
                          "LEFT JOIN %1zv_call_reasons CR ON CR.reason_key = WPCE.call_reason "
                          "LEFT JOIN %1expenditures E ON E.expenditure_code = WPCE.expenditure_code %2 "
                          "WHERE WPCE.plan_key = %3 ORDER BY 1")
        .arg(tablePrefix, PlanExpenses::orderJoin(kind, QStringLiteral("WPCE"), QStringLiteral("PO")),
             sqlValue(PlanKey), sqlNumberCommaText(QStringLiteral("WPCE.total_sum")),
             sqlNumberCommaText(QStringLiteral("WPCE.tariff_sum")),
             UnlistedReference::shownName(QStringLiteral("E.expenditure_name"), QStringLiteral("WPCE.expenditure_code"),
                                          QStringLiteral("E.expenditure_code")),
             UnlistedReference::shownName(QStringLiteral("CR.reason_name"), QStringLiteral("WPCE.call_reason"),
                                          QStringLiteral("CR.reason_key")));
}

QString PanelWorkPlanConstExps::selectQuery()
{
    // Both marks are replaced in one pass by number, not by place in the text: the key goes to %1
    // and the prefix to %2, though %2 stands first.
    return QStringLiteral("SELECT plan_const_line_key, expenditure_code, tariff_sum, total_sum, call_reason, "
                          "calc_monthes, plan_key FROM %2zv_work_plan_const_exps WHERE plan_const_line_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelWorkPlanConstExps::fillFields(QSqlQuery query)
{
    // Indexes count from 0 in selectQuery: 0 is the line key and 6 the plan key, which have no
    // input here, so the fields take 1 to 5.
    cmbExpenditure->cmbComboBox->select(variantText(query.value(1)));
    DecimalFields::putValue(edTariffSum, variantText(query.value(2)));
    DecimalFields::putValue(edTotalSum, variantText(query.value(3)));
    cmbCallReason->cmbComboBox->select(variantText(query.value(4)));
    edMonths->setText(variantText(query.value(5)));
    // The record takes the same row as the fields, so the query must not be moved to another row
    // above.
    record.load(query);
}

// %3 to %7: the item, the tariff, the total, the call reason and the months.
QStringList PanelWorkPlanConstExps::values()
{
    // The tariff comes before the total, as in the column list of the insert; the list query has
    // them the other way round.
    return QStringList{sqlValue(cmbExpenditure->cmbComboBox->currentCode()), sqlValue(edTariffSum->dbText()),
                       sqlValue(edTotalSum->dbText()), sqlValue(cmbCallReason->cmbComboBox->currentCode()),
                       sqlValue(edMonths->text())};
}

QString PanelWorkPlanConstExps::updateQuery()
{
    // Six literals, in the insert's column order from plan_key on; the line key is not among them.
    return lineUpdate(QStringList{keyLiteral(PlanKey)} + values());
}

QString PanelWorkPlanConstExps::insertQuery()
{
    // Seven marks for seven literals: recordCode fills %1, PlanKey %2 and values() the rest, so
    // the months, fifth in values(), land in %7 for calc_monthes.
    return PlanExpenses::fillStatement(
        QStringLiteral("INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, "
                       "tariff_sum, total_sum, call_reason, calc_monthes) VALUES (%1, %2, %3, %4, %5, %6, %7)"),
        QStringList{keyLiteral(recordCode), keyLiteral(PlanKey)} + values());
}

// ---- reference books and keys ------------------------------------------------------------

void PanelWorkPlanConstExps::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    // Both are set together: book is the panel that reports a saved row, window the dialog around
    // it. Any other combo box returns early, so neither is null when used below.
    QReferencePanel *book = nullptr;
    QWidget *window = nullptr;
    if (comboBox == cmbCallReason) {
        auto *reasons = new DlgCallReasons(QApplication::activeWindow(), code, true);
        book = reasons->panel;
        window = reasons;
    } else if (comboBox == cmbExpenditure) {
        auto *items = new DlgExpenditures(QApplication::activeWindow(), code, true);
        book = items->panel;
        window = items;
    } else {
        return;
    }
    // show() does not wait for the user, so the choice comes back later through this signal, to
    // the combo box that asked for it.
    connect(book, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

bool PanelWorkPlanConstExps::eventFilter(QObject *watched, QEvent *event)
{
    // A key taken by takePanelKey ends here; the base filter sees only the events it leaves.
    return takePanelKey(this, watched, event) || PlanExpensePanel::eventFilter(watched, event);
}

QList<RecordReference> PanelWorkPlanConstExps::savedReferences()
{
    // Extends the base class's references rather than replacing them; returning the call reason
    // alone would lose those.
    return PlanExpensePanel::savedReferences()
           << RecordReference{StoredLinks::constExpenseCallReason,
                              cmbCallReason->cmbComboBox->currentCode(), cmbCallReason->cmbComboBox->currentText()};
}
