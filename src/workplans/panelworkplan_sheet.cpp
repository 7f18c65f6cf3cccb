// The work-plan head bound to an inspection sheet: the sheet's plan shown, or a new
// plan prepared from the sheet, with the fields taken from the sheet locked. The sheets a
// plan may be made from, and the check of the chosen one when the plan is saved.
#include "panelworkplan.h"

#include "appglobals.h"
#include "database.h"
#include "documentnumbers.h"
#include "panelperiodedit.h"
#include "planexpenses.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookdates.h"
#include "rowlocks.h"
#include "sheetplans.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>

void PanelWorkPlan::SetEnabledFromSheet(int DisabledAll)
{
    const bool sheetFieldsEnabled = DisabledAll == 0;
    for (QWidget *widget : {static_cast<QWidget *>(cmbSheet), static_cast<QWidget *>(cmbHouse),
                            static_cast<QWidget *>(pbContextSearchAddress), static_cast<QWidget *>(cmbList),
                            static_cast<QWidget *>(tblReference)})
        widget->setEnabled(sheetFieldsEnabled);
    const bool planFieldsEnabled = DisabledAll <= 1;
    for (QWidget *widget : {static_cast<QWidget *>(cmbFirm), static_cast<QWidget *>(edDate),
                            static_cast<QWidget *>(edNumber), static_cast<QWidget *>(periodEdit)})
        widget->setEnabled(planFieldsEnabled);
}

void PanelWorkPlan::initFromInspectionSheet()
{
    // The house changes below belong to the binding; they do not refilter the list.
    disconnectHouseCriteria();
    QSqlQuery plan(mainDatabase);
    if (plan.exec(QStringLiteral("SELECT plan_key, plan_date, house_code FROM %2zv_work_plans WHERE sheet_key = %1")
                      .arg(sqlValue(SheetKey), tablePrefix))
        && plan.next()) {
        PlanKey = variantText(plan.value(0));
        const QDate date = RefBookDates::storedDate(plan.value(1));
        periodEdit->setPeriod(date.toString(QStringLiteral("yyyy")), QString::number(date.month()));
        notePeriod();
        cmbHouse->select(variantText(plan.value(2)));
        // The list shows the plans of the sheet's house and month.
        listCriteria.take();
        populateList();
        disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
        cmbList->select(PlanKey);
        loadRecord();
        SetEnabledFromSheet(2);
        connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
    } else {
        prepareFromSheet();
    }
    connectHouseCriteria();
}

void PanelWorkPlan::prepareFromSheet()
{
    announceNewPlan();
    tblReference->clearSelection();
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
    cmbList->setCurrentIndex(-1);
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
    edNumber->clear();

    QSqlQuery sheet(mainDatabase);
    // The house's firms that are there: a firm deleted is never proposed.
    if (!sheet.exec(QStringLiteral("SELECT ZVIS.house_code, HF.firm_code, sheet_date FROM %2zv_inspection_sheets ZVIS "
                                   "LEFT JOIN (SELECT HFF.house_code, HFF.firm_code FROM %2house_firms HFF JOIN %2firms F "
                                   "ON F.firm_code = HFF.firm_code) HF ON ZVIS.house_code = HF.house_code "
                                   "WHERE ZVIS.sheet_key = %1")
                        .arg(sqlValue(SheetKey), tablePrefix)))
        return;
    const int firms = querySize(sheet, mainDatabase);
    if (sheet.next()) {
        cmbHouse->select(variantText(sheet.value(0)));
        const QDate date = RefBookDates::storedDate(sheet.value(2));
        edDate->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
        edNumber->setText(planNumbers.propose(date));
        storedSheet.clear();
        showSheet(SheetKey);
        SetEnabledFromSheet(1);
        // The house's only management company is taken and locked; with none or
        // several the user chooses one (the company of a plan shown before is no choice).
        const bool firmFromHouse = firms == 1 && !variantText(sheet.value(1)).isEmpty();
        if (firms == 1)
            cmbFirm->select(variantText(sheet.value(1)));
        else
            cmbFirm->setCurrentIndex(-1);
        cmbFirm->setEnabled(!firmFromHouse);
    } else {
        cmbHouse->setCurrentIndex(-1);
        storedSheet.clear();
        showSheet(QString());
        cmbFirm->setCurrentIndex(-1);
        edDate->edDate->clear();
        SetEnabledFromSheet(0);
        cmbFirm->setEnabled(true);
    }
    // Nothing of a plan shown before is carried into the new one.
    edComment->clear();
    takeInputsAsShown();
}

// ---- the sheets a plan may be made from ------------------------------------------------------

QString PanelWorkPlan::sheetListQuery(const QStringList &kept) const
{
    // Another plan is any plan but the one loaded (none for a new plan).
    const QString ownPlan = cmbList->currentCode();
    const QString otherPlan = ownPlan.isEmpty() ? QString()
                                                : QStringLiteral(" AND WP.plan_key <> ") + PlanExpenses::keyLiteral(ownPlan);
    QStringList keptKeys;
    for (const QString &key : kept) {
        if (!key.isEmpty() && !keptKeys.contains(PlanExpenses::keyLiteral(key)))
            keptKeys << PlanExpenses::keyLiteral(key);
    }
    const QString keptCondition =
        keptKeys.isEmpty() ? QString() : QStringLiteral(" OR ZVIS.sheet_key IN (%1)").arg(keptKeys.join(QLatin1String(", ")));
    // The sheet of a plan whose house is gone is offered all the same, its house marked.
    return QStringLiteral("SELECT %2 || ', №'|| ZVIS.sheet_number ||' / '|| %8, ZVIS.sheet_key "
                          "FROM %1zv_inspection_sheets ZVIS LEFT JOIN %1houses H ON H.house_code = ZVIS.house_code "
                          "WHERE (ZVIS.house_code = %3 AND NOT EXISTS (SELECT 1 FROM %1zv_work_plans WP "
                          "WHERE WP.sheet_key = ZVIS.sheet_key%4))%5 ORDER BY %7, %6, ZVIS.sheet_number")
        .arg(tablePrefix, sqlDateText(QStringLiteral("ZVIS.sheet_date")), sqlValue(cmbHouse->currentCode()), otherPlan,
             keptCondition, sqlDocumentNumberSortKey(QStringLiteral("ZVIS.sheet_number")),
             sqlDateSortKey(QStringLiteral("ZVIS.sheet_date")),
             UnlistedReference::shownHouseName(QStringLiteral("ZVIS.house_code")));
}

void PanelWorkPlan::refillSheets(const QString &extra)
{
    const QString shown = cmbSheet->currentCode();
    cmbSheet->populate(sheetListQuery({storedSheet, shown, extra}));
    cmbSheet->select(shown);
}

void PanelWorkPlan::showSheet(const QString &code)
{
    refillSheets(code);
    cmbSheet->select(code);
}

void PanelWorkPlan::houseChosen()
{
    refillSheets();
}

QString PanelWorkPlan::sheetRefusalText(const QString &sheetNumber, const QString &sheetDate, const QString &otherHouse,
                                        const QList<QPair<QString, QString>> &otherPlans)
{
    QStringList reasons;
    if (!otherHouse.isEmpty())
        reasons << tr("она составлена по другому дому (%1)").arg(otherHouse);
    if (!otherPlans.isEmpty()) {
        QStringList plans;
        for (const auto &plan : otherPlans)
            plans << QStringLiteral("№%1 от %2").arg(plan.first, plan.second);
        reasons << (otherPlans.size() == 1 ? tr("по ней уже составлен план работ %1")
                                           : tr("по ней уже составлены планы работ %1"))
                       .arg(plans.join(QLatin1String(", ")));
    }
    if (reasons.isEmpty())
        return QString();
    return tr("Ведомость осмотра №%1 от %2 не может быть выбрана для этого плана работ: %3. План работ "
              "составляется только по ведомости осмотра своего дома, по которой нет другого плана. "
              "Информация не сохранена!")
        .arg(sheetNumber, sheetDate, reasons.join(QLatin1String("; ")));
}

bool PanelWorkPlan::keepsStoredSheet() const
{
    return !cmbList->currentCode().isEmpty() && !storedSheet.isEmpty() && cmbSheet->currentCode() == storedSheet;
}

bool PanelWorkPlan::checkSheet()
{
    const QString sheet = cmbSheet->currentCode();
    if (sheet.isEmpty())
        return true;
    // The sheet stays as it is until the save ends: another user's plan taking it waits
    // for this one and then sees it, and its house cannot change meanwhile.
    const QString sheetCondition = QStringLiteral("sheet_key = ") + PlanExpenses::keyLiteral(sheet);
    QSqlError error;
    switch (lockHeadRow(tablePrefix + QStringLiteral("zv_inspection_sheets"), sheetCondition, &error)) {
    case HeadRowState::Present:
        break;
    case HeadRowState::Missing:
        // The sheet a stored plan holds, left as it is, stays its sheet also when it is gone:
        // only a sheet chosen anew must be there.
        if (keepsStoredSheet())
            return true;
        refusal = tr("Ведомость осмотра не найдена: её удалил другой пользователь. Информация не сохранена!");
        return false;
    case HeadRowState::Failed:
        reportDatabaseError(error, QStringLiteral("SELECT zv_inspection_sheets"));
        return false;
    }
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT ZVIS.sheet_number, ZVIS.sheet_date, ZVIS.house_code, H.house_name "
                                   "FROM %1zv_inspection_sheets ZVIS LEFT JOIN %1houses H "
                                   "ON H.house_code = ZVIS.house_code WHERE ZVIS.%2")
                        .arg(tablePrefix, sheetCondition))) {
        errorMessage(query, 1);
        return false;
    }
    if (!query.next()) {
        if (keepsStoredSheet())
            return true;
        refusal = tr("Ведомость осмотра не найдена: её удалил другой пользователь. Информация не сохранена!");
        return false;
    }
    const QString number = variantText(query.value(0));
    const QString date = RefBookDates::shownText(query.value(1));
    QString otherHouse;
    if (variantText(query.value(2)) != cmbHouse->currentCode()) {
        otherHouse = variantText(query.value(3));
        if (otherHouse.isEmpty())
            otherHouse = tr("дом с кодом %1").arg(variantText(query.value(2)));
    }
    bool read = false;
    const QList<SheetPlan> plans = plansOfSheet(sheet, &read);
    if (!read) {
        refusal = tr("Не удалось проверить, по каким планам работ составлена ведомость осмотра. "
                     "Информация не сохранена!");
        return false;
    }
    QList<QPair<QString, QString>> otherPlans;
    const QString ownPlan = cmbList->currentCode();
    for (const SheetPlan &plan : plans) {
        if (ownPlan.isEmpty() || plan.key != ownPlan)
            otherPlans.append({plan.number, plan.date});
    }
    refusal = sheetRefusalText(number, date, otherHouse, otherPlans);
    return refusal.isEmpty();
}
