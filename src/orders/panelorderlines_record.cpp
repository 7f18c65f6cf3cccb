// The order lines' records: the list of the order's jobs, loading a job's plan and fact
// rows, choosing a job, the coefficient lists, saving and deleting a job with the order's
// sums, and clearing the editor.
#include "panelorderlines.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "jobtree.h"
#include "maintransaction.h"
#include "ordersqltexts.h"
#include "orderstore.h"
#include "panelhierarchy.h"
#include "panelzvorderjoblines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "recordreferences.h"
#include "rowlocks.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "unsavedresourceline.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>

using namespace DecimalFields;

namespace {

const char *const orderLinesTable = "ZV_Order_Lines";

// Columns of a row after its key, order and job, in the order of rowValues().
const QStringList valueColumns = {QStringLiteral("volume"),        QStringLiteral("norm"),
                                  QStringLiteral("norm_by"),       QStringLiteral("price"),
                                  QStringLiteral("insurance"),     QStringLiteral("other"),
                                  QStringLiteral("sum_by_volume"), QStringLiteral("cost_materials"),
                                  QStringLiteral("sum_full"),      QStringLiteral("source_key"),
                                  QStringLiteral("temp_by")};

QString planLiteral(bool plan)
{
    return sqlValue(plan ? QStringLiteral("0") : QStringLiteral("1"));
}

QString kindNumber(int plan)
{
    return QString::number(plan);
}

// The refusal of a job whose row another user changed or deleted meanwhile.
QString rowRefusal(StoredRowState state)
{
    return state == StoredRowState::Deleted
               ? PanelOrderLines::tr("Работа не сохранена: её строку удалил другой пользователь. Обновите список.")
               : PanelOrderLines::tr("Работа не сохранена: её строку изменил другой пользователь. Обновите список.");
}

void showError(const QString &text)
{
    if (!text.isEmpty())
        QMessageBox::critical(nullptr, QObject::tr("Ошибка"), text, QMessageBox::Ok);
}

} // namespace

// ---- list -----------------------------------------------------------------------------------

QString PanelOrderLines::listQuery()
{
    const QString side = QStringLiteral(
        "SELECT job_name_full, line_key, OL.job_key, volume, sum_full, source_key, order_key FROM %2ZV_Order_Lines OL "
        "JOIN %2zv_jobs ZVJ ON ZVJ.job_key = OL.job_key WHERE plan = %3 AND OL.order_key = %1");
    return QStringLiteral("SELECT case when PlanTab.job_name_full IS NULL then FactTab.job_name_full else "
                          "PlanTab.job_name_full end, case when PlanTab.job_key IS NULL then FactTab.job_key else "
                          "PlanTab.job_key end, PlanTab.line_key, FactTab.line_key, PlanTab.volume, PlanTab.sum_full, "
                          "FactTab.volume, FactTab.sum_full, PS.source_name FROM (%1) AS PlanTab JOIN (%2) AS FactTab "
                          "ON PlanTab.order_key = FactTab.order_key AND PlanTab.job_key = FactTab.job_key LEFT JOIN "
                          "%3zv_payment_sources PS ON PS.source_key = PlanTab.source_key ORDER BY 1")
        .arg(side.arg(sqlValue(orderKey), tablePrefix, kindNumber(0)),
             side.arg(sqlValue(orderKey), tablePrefix, kindNumber(1)), tablePrefix);
}

void PanelOrderLines::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(line_key) FROM %1ZV_Order_Lines").arg(tablePrefix));
}

void PanelOrderLines::populate()
{
    const bool otherOrder = orderKey != listedOrderKey;
    listedOrderKey = orderKey;
    // Read before the list: a pair stored or changed in between is shown, and not written over.
    readHeldRows();
    populateList();
    tblReference->clearSelection();
    // A job shown for another order does not belong to this one.
    if (otherOrder)
        clearEditorFields(false);
    else
        populateComboBox();
}

void PanelOrderLines::readHeldRows()
{
    heldRows.clear();
    if (orderKey.isEmpty())
        return;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT line_key, job_key, plan, %3 FROM %2ZV_Order_Lines WHERE order_key = %1")
                        .arg(sqlValue(orderKey), tablePrefix, valueColumns.join(QLatin1String(", "))))) {
        ::errorMessage(this, query);
        return;
    }
    while (query.next()) {
        const HeldRow held = {variantText(query.value(1)), query.value(2).toInt(),
                              LoadedRow::fromQuery(query, valueColumns)};
        heldRows.insert(variantText(query.value(0)), held);
    }
}

bool PanelOrderLines::holdsRowOf(const QString &job, int plan) const
{
    for (const HeldRow &held : heldRows) {
        if (held.jobKey == job && held.plan == plan)
            return true;
    }
    return false;
}

// ---- loading a job --------------------------------------------------------------------------

void PanelOrderLines::operateSelection(int index)
{
    // The list's choice of another job, or of none, leaves a line typed for the job shown
    // only when the user agrees to lose it.
    const QAbstractItemModel *model = tblReference->model();
    const bool listed = index >= 0 && model && index < model->rowCount();
    const QString chosenJob = listed ? model->index(index, JobKeyColumn).data().toString() : QString();
    if (!loading
        && (!typedLineMayGo(chosenJob, listed ? model->index(index, FactLineKeyColumn).data().toString() : QString())
            || !changedJobMayGo(chosenJob))) {
        showEditedJobInList();
        return;
    }
    loadJob(index);
}

QStringList PanelOrderLines::typedValues(int plan) const
{
    // The materials' cost and the job's sum follow the materials, whose typed line has its
    // own question.
    QStringList values = rowValues(plan == 0);
    for (const QString &column : {QStringLiteral("cost_materials"), QStringLiteral("sum_full")})
        values[valueColumns.indexOf(column)].clear();
    return values;
}

bool PanelOrderLines::holdsChangedJob()
{
    for (int plan = 0; plan <= 1; ++plan) {
        const LoadedJobRow &loaded = loadedJobRows[plan];
        // Only the rows of the job shown (a job chosen since keeps no rows of the one before).
        if (loaded.lineKey.isEmpty() || loaded.lineKey != (plan == 0 ? planLineKey : factLineKey)
            || loaded.shown.size() != valueColumns.size())
            continue;
        QStringList shown = loaded.shown;
        for (const QString &column : {QStringLiteral("cost_materials"), QStringLiteral("sum_full")})
            shown[valueColumns.indexOf(column)].clear();
        if (typedValues(plan) != shown)
            return true;
    }
    // A job not stored yet holds what was typed for it since it was chosen.
    return planLineKey.isEmpty() && factLineKey.isEmpty() && !lineKeysJob.isEmpty()
           && QStringList(typedValues(0) + typedValues(1)) != shownNewJob;
}

bool PanelOrderLines::changedJobMayGo(const QString &job)
{
    if (job == lineKeysJob || !holdsChangedJob())
        return true;
    const auto name = [this](const QString &key) {
        return selectText(QStringLiteral("SELECT job_name_full FROM %2zv_jobs WHERE job_key = %1")
                              .arg(sqlValue(key), tablePrefix));
    };
    const QString shown = name(lineKeysJob);
    const QString whereTo = job.isEmpty() ? tr("Очистить форму") : tr("Перейти к работе «%1»").arg(name(job));
    return QMessageBox::question(this, tr("Изменения не сохранены"),
                                 tr("Изменения работы «%1» не сохранены. %2 без них?").arg(shown, whereTo),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void PanelOrderLines::loadJob(int index)
{
    disconnectAll();
    loading = true;
    loadedJobRows[0] = LoadedJobRow();
    loadedJobRows[1] = LoadedJobRow();
    if (index < 0) {
        operateClearing(false);
    } else {
        tblReference->selectRow(index);
        const QAbstractItemModel *model = tblReference->model();
        jobKey = model->index(index, JobKeyColumn).data().toString();
        jobHierarchy->setKey(jobKey);
        planLineKey = model->index(index, PlanLineKeyColumn).data().toString();
        factLineKey = model->index(index, FactLineKeyColumn).data().toString();
        lineKeysJob = jobKey;
        for (currentPlan = 0; currentPlan <= 1; ++currentPlan)
            readRow(currentPlan, currentPlan == 0 ? planLineKey : factLineKey);
        currentPlan = 1;

        // One source for both rows: rows of different sources show none.
        QString source = planSourceKey.isEmpty() ? factSourceKey : planSourceKey;
        if (!planSourceKey.isEmpty() && !factSourceKey.isEmpty() && planSourceKey != factSourceKey)
            source.clear();
        cmbSource->cmbComboBox->select(source);

        jobLines->setEnabled(!jobKey.isEmpty());
        if (!jobKey.isEmpty()) {
            handOverToJobLines(factLineKey);
            jobLines->populate();
        }
    }
    connectAll();
    loading = false;
    for (LoadedJobRow &loaded : loadedJobRows) {
        if (!loaded.lineKey.isEmpty())
            loaded.shown = rowValues(&loaded == &loadedJobRows[0]);
    }
}

void PanelOrderLines::readRow(int plan, const QString &lineKey)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT volume, norm, norm_by, price, insurance, other, sum_by_volume, "
                                   "cost_materials, sum_full, source_key, temp_by FROM %5ZV_Order_Lines WHERE "
                                   "line_key = %1 AND order_key = %2 AND job_key = %3 AND plan = %4")
                        .arg(sqlValue(lineKey), sqlValue(orderKey), sqlValue(jobKey), kindNumber(plan), tablePrefix))) {
        // The fields keep what they held.
        ::errorMessage(this, query);
        return;
    }
    // What the editor shows of the row is what the window last read of it.
    if (query.next()) {
        loadedJobRows[plan].lineKey = lineKey;
        loadedJobRows[plan].stored = LoadedRow::fromQuery(query, valueColumns);
        heldRows.insert(lineKey, {jobKey, plan, loadedJobRows[plan].stored});
        GetLine(plan == 0, query);
    } else {
        heldRows.remove(lineKey);
        clearPlanFields(plan);
    }
}

void PanelOrderLines::GetLine(bool Plan, QSqlQuery qry)
{
    const RowFields row = rowFields(Plan ? 0 : 1);
    putValue(row.volume, variantText(qry.value(0)));
    putWithOwnDecimals(row.norm, storedNumber(qry.value(1)));
    putWithDecimalsAtLeastTwo(row.normBy, storedNumber(qry.value(2)));
    putValue(row.price, variantText(qry.value(3)));
    putWithDecimalsAtLeastTwo(row.insurance, storedNumber(qry.value(4)));
    putWithDecimalsAtLeastTwo(row.other, storedNumber(qry.value(5)));
    putValue(row.sumByVolume, variantText(qry.value(6)));
    putValue(row.costMaterials, variantText(qry.value(7)));
    putValue(row.sumFull, variantText(qry.value(8)));
    (Plan ? planSourceKey : factSourceKey) = variantText(qry.value(9));
    putValue(row.time, variantText(qry.value(10)));
    loading = true;
    JobKeyChanged();
}

void PanelOrderLines::handOverToJobLines(const QString &lineKey)
{
    jobLines->JobKey = jobKey;
    jobLines->LineKey = lineKey;
    jobLines->OrderKey = orderKey;
    jobLines->VolumePlan = edVolumePlan->dbText();
    jobLines->VolumeFact = edVolumeFact->dbText();
}

// ---- choosing a job -------------------------------------------------------------------------

void PanelOrderLines::JobKeyChanged()
{
    const QString chosen = jobHierarchy->currentKey();
    // The rows of another job are not this job's. A job of the order's list is loaded as
    // its row of the list loads it, so that the user edits what is stored and Ok writes no
    // value the editor did not show; the rows of any other job are found again when it is
    // saved.
    const bool otherJob = !loading && chosen != lineKeysJob;
    if (otherJob) {
        const int row = listedRowOf(chosen);
        // A line typed for the job shown goes with it, or the picker shows that job again.
        if (!typedLineMayGo(chosen, row < 0 ? QString()
                                            : tblReference->model()->index(row, FactLineKeyColumn).data().toString())
            || !changedJobMayGo(chosen)) {
            jobKey = lineKeysJob;
            const QSignalBlocker blocker(jobHierarchy);
            jobHierarchy->setKey(jobKey);
            return;
        }
        if (row >= 0) {
            {
                // The list shows the job as chosen there; its load follows at once.
                const QSignalBlocker blocker(cmbList);
                cmbList->setCurrentIndex(row);
            }
            loadJob(row);
            return;
        }
        planLineKey.clear();
        factLineKey.clear();
        lineKeysJob = chosen;
        // The list's row is no longer the job shown: nothing acts on it any more.
        showEditedJobInList();
    }
    jobKey = chosen;
    populateComboBox();
    handOverToJobLines(factLineKey);
    jobLines->setEnabled(!jobKey.isEmpty());
    jobLines->populate();
    // The materials cost of a job the order does not hold is that of its own materials (none
    // stored yet; a line typed for it counts), never the cost of the job shown before.
    if (otherJob)
        jobLines->get_sum_full(true);
    if (jobKey.isEmpty()) {
        laborNorm.clear();
        lblMeasure->clear();
        lblMeasure->setToolTip(QString());
        if (otherJob)
            shownNewJob = typedValues(0) + typedValues(1);
        return;
    }
    const QString measure = selectText(QStringLiteral("SELECT measure_name FROM %2zv_jobs ZJ LEFT JOIN "
                                                      "%2zv_measures ZM ON ZM.measure_key = ZJ.measure_key WHERE "
                                                      "ZJ.job_key = %1")
                                           .arg(sqlValue(jobKey), tablePrefix));
    lblMeasure->setText(measure);
    lblMeasure->setToolTip(measure);
    laborNorm = storedNumber(
        selectValue(QStringLiteral("SELECT labor_norm FROM %2zv_jobs WHERE job_key = %1").arg(sqlValue(jobKey), tablePrefix)));
    if (!laborNorm.isEmpty()) {
        koefChanged(2);
        koefChanged(1);
    } else {
        edNormFact->clear();
        edNormPlan->clear();
    }
    // A job chosen that the order does not hold: what the form shows of it now is no input.
    if (otherJob)
        shownNewJob = typedValues(0) + typedValues(1);
}

int PanelOrderLines::listedRowOf(const QString &job) const
{
    const QAbstractItemModel *model = tblReference->model();
    for (int row = 0; !job.isEmpty() && model && row < model->rowCount(); ++row) {
        if (model->index(row, JobKeyColumn).data().toString() == job)
            return row;
    }
    return -1;
}

void PanelOrderLines::showEditedJobInList()
{
    // The row of the job in the editor, when it is a job of the list.
    const int row = factLineKey.isEmpty() ? -1 : listedRowOf(lineKeysJob);
    {
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(row);
    }
    if (row >= 0)
        tblReference->selectRow(row);
    else
        tblReference->clearSelection();
}

bool PanelOrderLines::typedLineMayGo(const QString &job, const QString &factKey)
{
    if (jobLines->lineTypedFor(job, factKey) || !jobLines->hasUnsavedLine())
        return true;
    return unsavedResourceLineMayGo(this, jobLines->cmbElementKey->currentText(), jobLines->listedJob());
}

void PanelOrderLines::jobMaterialsStored()
{
    const int costAt = valueColumns.indexOf(QStringLiteral("cost_materials"));
    const int sumAt = valueColumns.indexOf(QStringLiteral("sum_full"));
    for (const OrderStore::WrittenJobRow &written : jobLines->writtenJobRows) {
        for (int plan = 0; plan <= 1; ++plan) {
            LoadedJobRow &loaded = loadedJobRows[plan];
            if (loaded.lineKey != written.lineKey)
                continue;
            // A row the user left as shown but for its materials shows what is now stored:
            // the materials' totals have been handed over.
            const QStringList now = rowValues(plan == 0);
            QStringList shownElse = loaded.shown;
            if (shownElse.size() == now.size()) {
                shownElse[costAt] = now.at(costAt);
                shownElse[sumAt] = now.at(sumAt);
            }
            if (shownElse == now)
                loaded.shown = now;
            for (const QString &column : written.values.columns())
                loaded.stored.set(column, written.values.value(column));
        }
        const auto held = heldRows.find(written.lineKey);
        if (held != heldRows.end()) {
            for (const QString &column : written.values.columns())
                held->stored.set(column, written.values.value(column));
        }
    }
    emit updateSum(jobLines->writtenSumFact, jobLines->writtenSumPlan);
}

void PanelOrderLines::populateComboBox()
{
    // The coefficients valid at the order date (the date in the database's own form), or
    // those without an end when the order has no date.
    const QDate date = QDate::fromString(orderDate, QStringLiteral("dd.MM.yyyy"));
    const QString items = QStringLiteral("SELECT %2 || ' (' || koef_name_short || ')', koef_key FROM %1zv_koeff ")
                              .arg(tablePrefix, sqlNumberText(QStringLiteral("koef_value")));
    QString base = items + QStringLiteral("WHERE (zv_koeff.end_date IS NULL)");
    if (date.isValid()) {
        const QString day = DbDialect::dateLiteral(date);
        base = items + QStringLiteral("WHERE (zv_koeff.start_date <= %1) AND (zv_koeff.end_date IS NULL OR "
                                      "zv_koeff.end_date > %1)")
                           .arg(day);
    }
    const QString order = QStringLiteral(" ORDER BY 1");

    // The job's own fact coefficient is offered also outside its validity.
    const QString jobKoef = selectText(QStringLiteral("SELECT koeff_vyp FROM %2zv_jobs WHERE job_key = %1")
                                           .arg(sqlValue(jobHierarchy->currentKey()), tablePrefix));
    QString normList = base;
    if (!jobKoef.isEmpty())
        normList += QStringLiteral(" AND NOT(koef_key = %1) UNION ALL %2WHERE koef_key = %1").arg(sqlValue(jobKoef), items);
    for (QPopComboBoxWithRefDialog *combo : {cmbKoefNormPlan, cmbKoefNormFact}) {
        combo->cmbComboBox->populate(normList + order);
        combo->cmbComboBox->select(jobKoef);
    }

    const QString other = QStringLiteral(" AND lower(koef_name_short) LIKE '%проч%'");
    const QString otherFact = QStringLiteral(" AND lower(koef_name_short) LIKE '%проч%вып%'");
    const QString insurance = QStringLiteral(" AND lower(koef_name_short) LIKE '%страх%'");
    const QString insuranceFact = QStringLiteral(" AND lower(koef_name_short) LIKE '%страх%вып%'");
    const QList<QPair<QPopComboBoxWithRefDialog *, QString>> lists = {
        {cmbKoefOtherPlan, other + QStringLiteral(" AND NOT (lower(koef_name_short) LIKE '%проч%вып%')")},
        {cmbKoefOtherFact, otherFact},
        {cmbKoefInsurancePlan, insurance + QStringLiteral(" AND NOT (lower(koef_name_short) LIKE '%страх%вып%')")},
        {cmbKoefInsuranceFact, insuranceFact}};
    for (const auto &list : lists) {
        list.first->cmbComboBox->populate(base + list.second + order);
        list.first->cmbComboBox->selectSingle();
    }
    koefChanged(7);
}

// ---- saving ---------------------------------------------------------------------------------

QStringList PanelOrderLines::rowValues(bool plan) const
{
    const RowFields row = rowFields(plan ? 0 : 1);
    // Insurance and other costs are shown as their columns keep them (OrderLineFigures).
    return OrderSqlTexts::literals({row.volume->dbText(), row.norm->dbText(), row.normBy->dbText(),
                                    row.price->dbText(), row.insurance->dbText(), row.other->dbText(),
                                    row.sumByVolume->dbText(), row.costMaterials->dbText(), row.sumFull->dbText(),
                                    cmbSource->cmbComboBox->currentCode(), row.time->dbText()});
}

QString PanelOrderLines::InsertLine(bool Plan)
{
    beforeInsert();
    (Plan ? planLineKey : factLineKey) = recordCode;
    return OrderSqlTexts::insertStatement(
        QLatin1String(orderLinesTable),
        QStringList{QStringLiteral("plan"), QStringLiteral("line_key"), QStringLiteral("order_key"),
                    QStringLiteral("job_key")}
            + valueColumns,
        QStringList{planLiteral(Plan), sqlValue(recordCode), sqlValue(orderKey), sqlValue(jobKey)} + rowValues(Plan));
}

QString PanelOrderLines::UpdateLine(bool Plan, QString LineKey)
{
    return OrderSqlTexts::updateStatement(
        QLatin1String(orderLinesTable), QStringList{QStringLiteral("plan")} + valueColumns,
        QStringList{planLiteral(Plan)} + rowValues(Plan),
        QStringLiteral("line_key = %1 AND order_key = %2 AND job_key = %3")
            .arg(sqlValue(LineKey), sqlValue(orderKey), sqlValue(jobKey)));
}

void PanelOrderLines::operateSaving()
{
    pbOk->setEnabled(false);
    const bool checked = fineFields();
    if (checked && jobHierarchy->cmbName[0]->currentCode().isEmpty()) {
        QMessageBox::critical(nullptr, tr("Ошибка"), tr("Не выбрана работа!"), QMessageBox::Ok);
        jobHierarchy->cmbName[0]->setFocus();
    } else if (checked && orderKey.isEmpty()) {
        QMessageBox::critical(nullptr, tr("Ошибка"), tr("Не выбран наряд-заказ!"), QMessageBox::Ok);
    } else if (checked) {
        jobKey = jobHierarchy->currentKey();
        // A line typed for the job (also before the job was saved) is stored with its rows,
        // under its fact row, or none of them is: the line's own checks come first.
        const bool withLine = jobLines->hasUnsavedLine() && jobLines->lineTypedFor(jobKey, factLineKey);
        if ((!withLine || jobLines->fineFields()) && saveJobRows(withLine)) {
            lineKeysJob = jobKey;
            const QString savedJob = jobKey;
            if (withLine)
                jobLines->operateClearing(true);
            emit updateSum(writtenSumFact, writtenSumPlan);
            populate();
            cmbList->select(savedJob);
            if (flags & EmitSignals)
                emit saved();
        }
    }
    pbOk->setEnabled(true);
}

bool PanelOrderLines::saveJobRows(bool withLine)
{
    const QString formerPlanKey = planLineKey;
    const QString formerFactKey = factLineKey;
    if (!MainTransaction::begin(this))
        return false;
    QString failure;
    bool done = lockOrder();
    if (!done)
        failure = tr("Работа не сохранена: наряд-заказ удалил другой пользователь.");
    // Only a job of the directory is stored as a job of the order, never a section of it.
    if (done) {
        const QString refusal = JobTree::jobRefusal(this, jobKey);
        done = refusal.isEmpty();
        if (!done)
            failure = tr("Работа не сохранена: %1%2").arg(refusal.left(1).toLower(), refusal.mid(1));
    }
    // So does the payment source the rows name (one the loaded rows hold is kept as it is).
    if (done) {
        const QString source = cmbSource->cmbComboBox->currentCode();
        failure = RecordReferences::refusal({{StoredLinks::orderLineSource, source,
                                              cmbSource->cmbComboBox->currentText(),
                                              source == planSourceKey || source == factSourceKey}});
        done = failure.isEmpty();
    }
    for (int plan = 0; done && plan <= 1; ++plan) {
        currentPlan = plan;
        done = writeJobRow(plan, plan == 0 ? formerPlanKey : formerFactKey, &failure);
    }
    // The job's rows moved with the line another user deleted or changed: that is named.
    if (!done && withLine)
        jobLines->explainJobRefusal(&failure);
    if (done && withLine) {
        handOverToJobLines(factLineKey);
        done = jobLines->writeLine(&failure);
    }
    if (closeJobWrites(done, failure))
        return true;
    planLineKey = formerPlanKey;
    factLineKey = formerFactKey;
    if (withLine)
        handOverToJobLines(factLineKey);
    return false;
}

bool PanelOrderLines::lockOrder()
{
    return lockHeadRow(tablePrefix + QLatin1String("ZV_Orders"), QStringLiteral("order_key = ") + sqlValue(orderKey))
           != HeadRowState::Missing;
}

bool PanelOrderLines::writeJobRow(int plan, const QString &editorKey, QString *failure)
{
    const LoadedJobRow &loaded = loadedJobRows[plan];
    if (!editorKey.isEmpty() && loaded.lineKey == editorKey) {
        // The row the user loaded: written only when changed, and only while it is as
        // it was loaded.
        if (rowValues(plan == 0) == loaded.shown)
            return true;
        return updateUnchangedRow(plan, editorKey, loaded.stored, failure);
    }
    // A job not in the order's list when it was chosen, or a row its load did not find: its
    // row of the order, when the order has one now.
    QSqlQuery lookup(mainDatabase);
    if (!lookup.exec(QStringLiteral("SELECT line_key FROM %4ZV_Order_Lines WHERE order_key = %1 AND job_key = %2 "
                                    "AND plan = %3")
                         .arg(sqlValue(orderKey), sqlValue(jobKey), kindNumber(plan), tablePrefix))) {
        *failure = failureText(lookup.lastError());
        return false;
    }
    if (lookup.next()) {
        const QString key = variantText(lookup.value(0));
        // The order did not hold the job when its jobs were read: another user has
        // stored it since, and this user has not seen what.
        const auto held = heldRows.constFind(key);
        if (held == heldRows.constEnd()) {
            *failure = rowRefusal(StoredRowState::Changed);
            return false;
        }
        (plan == 0 ? planLineKey : factLineKey) = key;
        // The row takes the fields shown only while it is as the window last listed or
        // read it.
        return updateUnchangedRow(plan, key, held->stored, failure);
    }
    // The order held the job's row when the window last listed or read it, and another
    // user has deleted it since.
    if (holdsRowOf(jobKey, plan)) {
        *failure = rowRefusal(StoredRowState::Deleted);
        return false;
    }
    QSqlQueryWithLog write(mainDatabase);
    const QString statement = InsertLine(plan == 0);
    // A key that could not be made has been reported already.
    if (recordCode.isEmpty())
        return false;
    if (!write.exec(statement)) {
        *failure = failureText(write.lastError());
        return false;
    }
    return true;
}

bool PanelOrderLines::updateUnchangedRow(int plan, const QString &lineKey, const LoadedRow &stored,
                                         QString *failure)
{
    QSqlQueryWithLog write(mainDatabase);
    if (!write.exec(UpdateLine(plan == 0, lineKey) + QLatin1String(" AND ") + stored.unchangedCondition())) {
        *failure = failureText(write.lastError());
        return false;
    }
    if (write.numRowsAffected() != 0)
        return true;
    *failure = rowRefusal(
        missingRowState(QLatin1String(orderLinesTable), QStringLiteral("line_key = ") + sqlValue(lineKey)));
    return false;
}

bool PanelOrderLines::closeJobWrites(bool done, QString failure)
{
    QString sumPlan;
    QString sumFact;
    if (done)
        done = OrderStore::writeOrderSums(orderKey, &sumPlan, &sumFact, &failure);
    if (!done) {
        // A lost server connection has been told by the rollback.
        if (!MainTransaction::rollback(this))
            showError(failure);
        return false;
    }
    if (!MainTransaction::commit(this))
        return false;
    writtenSumPlan = sumPlan;
    writtenSumFact = sumFact;
    return true;
}

void PanelOrderLines::updateOrderSum()
{
    writtenSumPlan.clear();
    writtenSumFact.clear();
    // The sums are announced also when they could not be written.
    if (MainTransaction::begin(this))
        closeJobWrites(true, QString());
    emit updateSum(writtenSumFact, writtenSumPlan);
}

// ---- deleting -------------------------------------------------------------------------------

void PanelOrderLines::operateDeletion()
{
    // What the form shows: the job of the picker, stored when its rows are the ones loaded
    // from the order's list; a job not stored yet is only cleared from the form.
    const QString shownJob = jobHierarchy->currentKey();
    const bool storedJob = !shownJob.isEmpty() && shownJob == lineKeysJob && !planLineKey.isEmpty()
                           && !factLineKey.isEmpty();
    const QString name = shownJob.isEmpty()
                             ? QString()
                             : selectText(QStringLiteral("SELECT job_name_full FROM %2zv_jobs WHERE job_key = %1")
                                              .arg(sqlValue(shownJob), tablePrefix));
    QString question;
    if (storedJob)
        question = tr("Удалить работу «%1» из наряд-заказа?").arg(name);
    else if (!shownJob.isEmpty())
        question = tr("Работа «%1» в наряд-заказе не сохранена, удалять нечего. Очистить форму?").arg(name);
    else
        question = tr("Работа не выбрана, удалять нечего. Очистить форму?");
    if (QMessageBox::question(this, tr("Удаление работы из наряд-заказа"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        updateOrderSum();
        return;
    }
    if (storedJob) {
        jobKey = shownJob;
        // A failed deletion keeps the editor as it was.
        if (!deleteJobRows())
            return;
    }
    clearEditorFields(true);
    populate();
    if (storedJob)
        emit updateSum(writtenSumFact, writtenSumPlan);
    else
        updateOrderSum();
    if (storedJob && (flags & EmitSignals))
        emit deleted();
}

bool PanelOrderLines::deleteJobRows()
{
    if (!MainTransaction::begin(this))
        return false;
    QString failure;
    bool done = true;
    QSqlQueryWithLog statement(mainDatabase);
    // The order and then the job's fact row are locked first, in the order every saving
    // of the order's lines locks them; the materials of the job hang on its fact row.
    lockOrder();
    lockHeadRow(tablePrefix + QLatin1String(orderLinesTable), QStringLiteral("line_key = ") + sqlValue(factLineKey));
    if (!statement.exec(QStringLiteral("DELETE FROM %2ZV_Order_Job_Lines WHERE line_key = %1")
                            .arg(sqlValue(factLineKey), tablePrefix))) {
        failure = failureText(statement.lastError());
        done = false;
    }
    for (int plan = 0; done && plan <= 1; ++plan) {
        currentPlan = plan;
        const QString key = plan == 0 ? planLineKey : factLineKey;
        // A row loaded in the editor is deleted only while it is as it was loaded.
        const LoadedJobRow &loaded = loadedJobRows[plan];
        const QString stillLoaded = !key.isEmpty() && loaded.lineKey == key
                                        ? QLatin1String(" AND ") + loaded.stored.unchangedCondition()
                                        : QString();
        if (!statement.exec(QStringLiteral("DELETE FROM %5ZV_Order_Lines WHERE line_key = %1 AND order_key = %2 AND "
                                           "job_key = %3 AND plan = %4")
                                .arg(sqlValue(key), sqlValue(orderKey), sqlValue(jobKey), kindNumber(plan),
                                     tablePrefix)
                            + stillLoaded)) {
            failure = failureText(statement.lastError());
            done = false;
        } else if (statement.numRowsAffected() == 0) {
            failure = missingRowState(QLatin1String(orderLinesTable), QStringLiteral("line_key = ") + sqlValue(key))
                              == StoredRowState::Changed
                          ? tr("Работа не удалена: её строку изменил другой пользователь. Обновите список.")
                          : tr("Работа не удалена: её уже удалил другой пользователь. Обновите список.");
            done = false;
        }
    }
    return closeJobWrites(done, failure);
}

// ---- clearing -------------------------------------------------------------------------------

void PanelOrderLines::operateClearing(bool)
{
    // A first Esc leaves the materials line only.
    if (!jobLines->cmbElementKey->currentCode().isEmpty()) {
        jobLines->operateClearing(false);
        return;
    }
    clearEditorFields(true);
}

void PanelOrderLines::operateClearing()
{
    operateClearing(false);
}

void PanelOrderLines::clearEditorFields(bool focus)
{
    tblReference->clearSelection();
    {
        // No row: nothing to load.
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(-1);
    }
    clearPlanFields(0);
    clearPlanFields(1);
    jobHierarchy->setKey(QString());
    jobKey.clear();
    lblMeasure->clear();
    lblMeasure->setToolTip(QString());
    laborNorm.clear();
    loading = false;
    if (!orderKey.isEmpty())
        populateComboBox();
    factLineKey.clear();
    planLineKey.clear();
    lineKeysJob.clear();
    loadedJobRows[0] = LoadedJobRow();
    loadedJobRows[1] = LoadedJobRow();
    jobLines->operateClearing(true);
    jobLines->setEnabled(false);
    if (focus)
        jobHierarchy->cmbName[0]->setFocus();
}

void PanelOrderLines::clearPlanFields(int plan)
{
    cmbSource->cmbComboBox->setCurrentIndex(-1);
    const RowFields row = rowFields(plan);
    for (QDoubleEdit *field : {row.volume, row.time, row.norm, row.normBy, row.price, row.insurance, row.other,
                               row.sumByVolume, row.costMaterials, row.sumFull})
        field->clear();
    (plan == 0 ? planSourceKey : factSourceKey).clear();
}
