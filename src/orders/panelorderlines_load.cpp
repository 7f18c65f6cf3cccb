// The order lines' loading and choosing of a job: the list's row of a job loaded into the
// editor (both rows read before the form shows any of them), the question before typed
// values go, the job chosen in the picker, the coefficient lists.
#include "panelorderlines.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "failurewords.h"
#include "orderprintedjobs.h"
#include "panelhierarchy.h"
#include "panelzvorderjoblines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "sqltextbuilders.h"
#include "typedinput.h"
#include "unlistedreference.h"
#include "unsavedresourceline.h"
#include "windowmessage.h"

#include <QDate>
#include <QLabel>
#include <QScopedValueRollback>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSqlQuery>

using namespace DecimalFields;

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

bool PanelOrderLines::holdsStoredJob() const
{
    return !planLineKey.isEmpty() || !factLineKey.isEmpty();
}

bool PanelOrderLines::lacksRow(int plan) const
{
    const QString keys[2] = {planLineKey, factLineKey};
    const LoadedJobRow &other = loadedJobRows[1 - plan];
    return keys[plan].isEmpty() && !other.lineKey.isEmpty() && other.lineKey == keys[1 - plan];
}

bool PanelOrderLines::missingRowTyped(int plan) const
{
    // The source is the job's, one for both rows; the cost of materials and the sum follow
    // the materials, whose typed line has its own question.
    return lacksRow(plan) && inputsChanged(rowInputs(plan, false));
}

QList<const QWidget *> PanelOrderLines::rowInputs(int plan, bool whole) const
{
    const RowFields row = rowFields(plan);
    QList<const QWidget *> inputs{row.volume, row.norm,          row.normBy,   row.time,
                                  row.price,  row.insurance,     row.other,    row.sumByVolume,
                                  row.koefNorm, row.koefInsurance, row.koefOther};
    if (whole)
        inputs << row.costMaterials << row.sumFull << cmbSource;
    return inputs;
}

bool PanelOrderLines::rowChanged(int plan) const
{
    return inputsChanged(rowInputs(plan, true));
}

void PanelOrderLines::editorAsShown()
{
    takeInputsAsShown();
    // The picker chooses the job rather than holds an input, so that the picture leaves it
    // out: its mark goes with the editor's.
    TypedInput::forget(jobHierarchy);
}

void PanelOrderLines::jobProposalsAsShown()
{
    QList<const QWidget *> proposals;
    for (int plan = 0; plan <= 1; ++plan) {
        const RowFields row = rowFields(plan);
        for (QDoubleEdit *field : {row.volume, row.norm, row.normBy, row.time, row.price, row.insurance, row.other,
                                   row.sumByVolume, row.costMaterials, row.sumFull}) {
            if (!TypedInput::typedInto(field))
                proposals << field;
        }
        proposals << row.koefNorm << row.koefInsurance << row.koefOther;
    }
    takeProposalsAsShown(proposals);
}

bool PanelOrderLines::changedJobMayGo(const QString &job)
{
    if (job == lineKeysJob || !(editsUnsaved() || newRecordTyped()))
        return true;
    // A name that could not be read has been told: no question follows, and the editor stays.
    bool read = true;
    const QString shown = jobName(rowsJob.isEmpty() || holdsStoredJob() ? lineKeysJob : rowsJob, &read);
    const QString chosen = read ? jobName(job, &read) : QString();
    if (!read)
        return false;
    const QString whereTo = job.isEmpty() ? tr("Очистить форму") : tr("Перейти к работе «%1»").arg(chosen);
    const QString unsaved = shown.isEmpty() ? tr("Значения, введённые в форму, не сохранены.")
                                            : tr("Изменения работы «%1» не сохранены.").arg(shown);
    return WindowMessage::question(this, tr("Изменения не сохранены"), tr("%1 %2 без них?").arg(unsaved, whereTo),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool PanelOrderLines::loadJob(int index)
{
    if (index < 0) {
        disconnectAll();
        loading = true;
        operateClearing(false);
        connectAll();
        loading = false;
        return true;
    }
    const QAbstractItemModel *model = tblReference->model();
    const QString job = model->index(index, JobKeyColumn).data().toString();
    const QString keys[2] = {model->index(index, PlanLineKeyColumn).data().toString(),
                             model->index(index, FactLineKeyColumn).data().toString()};
    // Both rows are read before the form shows anything of the job: a row whose read fails
    // leaves the form, its keys and the list on the job shown, told once.
    QSqlQuery rows[2] = {QSqlQuery(mainDatabase), QSqlQuery(mainDatabase)};
    bool found[2] = {false, false};
    for (int plan = 0; plan <= 1; ++plan) {
        if (!readRow(rows[plan], plan, keys[plan], job)) {
            ::errorMessage(this, rows[plan]);
            showEditedJobInList();
            showJobInPicker(lineKeysJob);
            return false;
        }
        found[plan] = rows[plan].next();
    }

    disconnectAll();
    loading = true;
    loadedJobRows[0] = LoadedJobRow();
    loadedJobRows[1] = LoadedJobRow();
    selectRowAlone(index);
    jobKey = job;
    showJobInPicker(jobKey);
    // A job gone from the directory stays the rows' job, marked in the picker: another job
    // chosen there is taken by the same rows.
    // (A job under a section that is gone is the directory's all the same: the picker marks
    // the section alone.)
    rowsJobUnlisted = jobHierarchy->currentKey() != jobKey
        || (jobHierarchy->cmbName[0]->showsUnlistedCode() && jobHierarchy->cmbName[0]->currentCode() == jobKey);
    planLineKey = keys[0];
    factLineKey = keys[1];
    lineKeysJob = jobKey;
    rowsJob = jobKey;
    for (currentPlan = 0; currentPlan <= 1; ++currentPlan)
        showRow(currentPlan, keys[currentPlan], found[currentPlan] ? &rows[currentPlan] : nullptr);
    currentPlan = 1;
    // Each row showed the job's norms anew as it was read: the stored ones are shown.
    for (int plan = 0; plan <= 1; ++plan) {
        if (found[plan])
            showStoredFigures(plan);
    }
    // The row the job lacks proposes the job's labour norm, as for a job chosen anew.
    for (int plan = 0; plan <= 1; ++plan) {
        if (!found[plan] && found[1 - plan] && !laborNorm.isEmpty())
            koefChanged(plan == 0 ? 1 : 2);
    }

    // One source for both rows: rows of different sources show none.
    QString source = planSourceKey.isEmpty() ? factSourceKey : planSourceKey;
    if (!planSourceKey.isEmpty() && !factSourceKey.isEmpty() && planSourceKey != factSourceKey)
        source.clear();
    cmbSource->cmbComboBox->select(source);

    // The job's materials, machines and personnel, read once.
    bool partsRead = true;
    jobLines->setEnabled(!jobKey.isEmpty());
    if (!jobKey.isEmpty()) {
        handOverToJobLines(factLineKey);
        jobLines->populate();
        const QAbstractItemModel *materials = jobLines->tblReference->model();
        partsRead = materials && materials->columnCount() > 0;
    }
    connectAll();
    loading = false;
    if (!partsRead) {
        // The job's materials could not be read (told by their list): the job is not shown
        // without them, so that neither Ok nor Alt+D acts on it.
        clearEditorFields(false);
        showEditedJobInList();
        return false;
    }
    // A line typed for the job that stays (the tab read anew) gives the job's figures its
    // sums, as while it is typed: they are what Ok stores with it.
    if (jobLines->hasUnsavedLine())
        jobLines->get_sum_full(true);
    // Also what the form shows for a row the job lacks: only values given to it store it.
    editorAsShown();
    return true;
}

bool PanelOrderLines::readRow(QSqlQuery &query, int plan, const QString &lineKey, const QString &job) const
{
    return query.exec(QStringLiteral("SELECT volume, norm, norm_by, price, insurance, other, sum_by_volume, "
                                     "cost_materials, sum_full, source_key, temp_by FROM %5ZV_Order_Lines WHERE "
                                     "line_key = %1 AND order_key = %2 AND job_key = %3 AND plan = %4")
                          .arg(sqlValue(lineKey), sqlValue(orderKey), sqlValue(job), QString::number(plan),
                               tablePrefix));
}

void PanelOrderLines::showRow(int plan, const QString &lineKey, QSqlQuery *row)
{
    // What the editor shows of the row is what the window last read of it.
    if (row) {
        loadedJobRows[plan].lineKey = lineKey;
        loadedJobRows[plan].stored = LoadedRow::fromQuery(*row, valueColumns());
        heldRows.insert(lineKey, {jobKey, plan, loadedJobRows[plan].stored});
        GetLine(plan == 0, *row);
    } else {
        heldRows.remove(lineKey);
        clearPlanFields(plan);
    }
}

void PanelOrderLines::showJobInPicker(const QString &job)
{
    const QSignalBlocker blocker(jobHierarchy);
    jobHierarchy->setKey(job);
    // A job the directory no longer holds is shown as the drop-downs show a code they lack.
    if (!job.isEmpty() && jobHierarchy->currentKey() != job) {
        const QSignalBlocker level(jobHierarchy->cmbName[0]);
        jobHierarchy->cmbName[0]->select(job);
    }
}

QString PanelOrderLines::jobName(const QString &key, bool *read)
{
    if (read)
        *read = true;
    if (key.isEmpty())
        return QString();
    QString name;
    if (!readText(this, QStringLiteral("SELECT job_name_full FROM %2zv_jobs WHERE job_key = %1")
                            .arg(sqlValue(key), tablePrefix),
                  &name)) {
        if (read)
            *read = false;
        return QString();
    }
    return name.isEmpty() ? unlistedOrderJobName(key) : name;
}

bool PanelOrderLines::mendsUnlistedJob() const
{
    return rowsJobUnlisted && holdsStoredJob() && !rowsJob.isEmpty();
}

void PanelOrderLines::GetLine(bool Plan, QSqlQuery qry)
{
    const RowFields row = rowFields(Plan ? 0 : 1);
    // Every figure as stored, whole: what the user leaves is written as it was read, and
    // what is computed from it uses it so.
    putStored(row.volume, variantText(qry.value(0)));
    putWithOwnDecimals(row.norm, storedNumber(qry.value(1)));
    putWithDecimalsAtLeastTwo(row.normBy, storedNumber(qry.value(2)));
    putStored(row.price, variantText(qry.value(3)));
    putWithDecimalsAtLeastTwo(row.insurance, storedNumber(qry.value(4)));
    putWithDecimalsAtLeastTwo(row.other, storedNumber(qry.value(5)));
    putStored(row.sumByVolume, variantText(qry.value(6)));
    putStored(row.costMaterials, variantText(qry.value(7)));
    putStored(row.sumFull, variantText(qry.value(8)));
    (Plan ? planSourceKey : factSourceKey) = variantText(qry.value(9));
    putStored(row.time, variantText(qry.value(10)));
    loading = true;
    JobKeyChanged();
}

void PanelOrderLines::showStoredFigures(int plan)
{
    const RowFields row = rowFields(plan);
    const LoadedRow &stored = loadedJobRows[plan].stored;
    const QString norm = storedNumber(stored.value(QStringLiteral("norm")));
    const QString insurance = storedNumber(stored.value(QStringLiteral("insurance")));
    const QString other = storedNumber(stored.value(QStringLiteral("other")));
    // A figure the row does not store (an earlier release's row, sums typed by hand) is
    // shown empty, and "Ok" keeps it so, until the user changes one of its inputs.
    if (norm.isEmpty())
        row.norm->clear();
    else
        putWithOwnDecimals(row.norm, norm);
    if (insurance.isEmpty())
        row.insurance->clear();
    else
        putWithDecimalsAtLeastTwo(row.insurance, insurance);
    if (other.isEmpty())
        row.other->clear();
    else
        putWithDecimalsAtLeastTwo(row.other, other);
    if (!laborNorm.isEmpty())
        chooseKoefGiving(row.koefNorm, laborNorm, norm, true);
    const QString price = row.price->dbText();
    if (price.isEmpty())
        return;
    if (!insurance.isEmpty())
        chooseKoefGiving(row.koefInsurance, price, insurance, false);
    if (!other.isEmpty())
        chooseKoefGiving(row.koefOther, price, other, false);
}

void PanelOrderLines::chooseKoefGiving(QPopComboBoxWithRefDialog *koef, const QString &base, const QString &figure,
                                       bool noneWhenNoneGives)
{
    QPopComboBox *combo = koef->cmbComboBox;
    // A norm is rounded to 6 places, a share of the hour price to 4 (or 6 as a coefficient
    // chosen gives it). No coefficient gives a figure the row does not store.
    const auto gives = [&](int index) {
        const QString text = combo->itemText(index);
        if (index < 0 || text.isEmpty() || figure.isEmpty())
            return false;
        const QString exact = multiplyNumbers(base, getKoefValue(text), 8);
        return compareNumbers(roundNumber(exact, 6), QStringLiteral("="), figure)
               || compareNumbers(roundNumber(exact, 4), QStringLiteral("="), figure);
    };
    if (gives(combo->currentIndex()))
        return;
    int giving = -1;
    for (int index = 0; index < combo->count() && giving < 0; ++index) {
        if (gives(index))
            giving = index;
    }
    if (giving < 0 && !noneWhenNoneGives)
        return;
    const QSignalBlocker quiet(combo);
    combo->select(giving);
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
        // Rows whose job is gone take the job chosen: nothing of them goes. Nor does what was
        // typed in the editor without a job: the job the order does not hold takes it.
        const bool staysOnRows = row < 0
                                 && (mendsUnlistedJob()
                                     || (lineKeysJob.isEmpty() && planLineKey.isEmpty() && factLineKey.isEmpty()));
        // A line typed for the job shown goes with it, or the picker shows that job again.
        if (!staysOnRows
            && (!typedLineMayGo(chosen, row < 0 ? QString()
                                                : tblReference->model()->index(row, FactLineKeyColumn).data().toString())
                || !changedJobMayGo(chosen))) {
            jobKey = lineKeysJob;
            showJobInPicker(jobKey);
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
        if (!mendsUnlistedJob()) {
            planLineKey.clear();
            factLineKey.clear();
            rowsJob.clear();
            rowsJobUnlisted = false;
        }
        lineKeysJob = chosen;
        // The list's row is no longer the job shown: nothing acts on it any more (but the
        // rows of a job gone from the directory, which take the job chosen).
        showEditedJobInList();
    }
    jobKey = chosen;
    // What follows proposes the job's figures: a time the user typed stays.
    const QScopedValueRollback<bool> proposing(proposingForJob, otherJob);
    populateComboBox();
    handOverToJobLines(factLineKey);
    jobLines->setEnabled(!jobKey.isEmpty());
    // A job being loaded has its materials read once, when its rows are shown.
    if (!loading)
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
            jobProposalsAsShown();
        return;
    }
    const QString measure = selectText(UnlistedReference::jobUnitQuery(sqlValue(jobKey)));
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
    // A job chosen that the order does not hold: what the program proposed for it is no
    // input; what the user typed before stays typed.
    if (otherJob)
        jobProposalsAsShown();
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
    // The row of the job in the editor, when it is a job of the list (the rows' own job,
    // also while another job is chosen for rows whose job is gone).
    const int row = holdsStoredJob() ? listedRowOf(rowsJob.isEmpty() ? lineKeysJob : rowsJob) : -1;
    {
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(row);
    }
    if (row >= 0)
        selectRowAlone(row);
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
    for (const OrderStore::WrittenJobRow &written : jobLines->writtenJobRows) {
        for (int plan = 0; plan <= 1; ++plan) {
            LoadedJobRow &loaded = loadedJobRows[plan];
            if (loaded.lineKey != written.lineKey)
                continue;
            // The materials' totals handed over (RecalcFromMaterials) are what is now stored.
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

QList<QPair<QPopComboBoxWithRefDialog *, QString>> PanelOrderLines::koefLists(QString *jobKoef) const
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
    *jobKoef = selectText(QStringLiteral("SELECT koeff_vyp FROM %2zv_jobs WHERE job_key = %1")
                              .arg(sqlValue(jobHierarchy->currentKey()), tablePrefix));
    QString normList = base;
    if (!jobKoef->isEmpty())
        normList += QStringLiteral(" AND NOT(koef_key = %1) UNION ALL %2WHERE koef_key = %1").arg(sqlValue(*jobKoef), items);

    const QString other = QStringLiteral(" AND lower(koef_name_short) LIKE '%проч%'");
    const QString otherFact = QStringLiteral(" AND lower(koef_name_short) LIKE '%проч%вып%'");
    const QString insurance = QStringLiteral(" AND lower(koef_name_short) LIKE '%страх%'");
    const QString insuranceFact = QStringLiteral(" AND lower(koef_name_short) LIKE '%страх%вып%'");
    return {{cmbKoefNormPlan, normList + order},
            {cmbKoefNormFact, normList + order},
            {cmbKoefOtherPlan,
             base + other + QStringLiteral(" AND NOT (lower(koef_name_short) LIKE '%проч%вып%')") + order},
            {cmbKoefOtherFact, base + otherFact + order},
            {cmbKoefInsurancePlan,
             base + insurance + QStringLiteral(" AND NOT (lower(koef_name_short) LIKE '%страх%вып%')") + order},
            {cmbKoefInsuranceFact, base + insuranceFact + order}};
}

void PanelOrderLines::populateComboBox()
{
    // Each list proposes its coefficient: the norm's the job's own, the others their only
    // entry.
    QString jobKoef;
    for (const auto &list : koefLists(&jobKoef)) {
        list.first->cmbComboBox->populate(list.second);
        if (list.first == cmbKoefNormPlan || list.first == cmbKoefNormFact)
            list.first->cmbComboBox->select(jobKoef);
        else
            list.first->cmbComboBox->selectSingle();
    }
    koefChanged(7);
}
