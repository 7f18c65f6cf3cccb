// The order lines' records: the list of the order's jobs, loading a job's plan and fact
// rows, choosing a job, the coefficient lists, saving and deleting a job with the order's
// sums, and clearing the editor.
#include "panelorderlines.h"

#include "appglobals.h"
#include "columnfigures.h"
#include "database.h"
#include "dbconnection.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "jobtree.h"
#include "loadedorderrecord.h"
#include "maintransaction.h"
#include "orderprintedjobs.h"
#include "ordersqltexts.h"
#include "orderstore.h"
#include "panelhierarchy.h"
#include "panelzvorderjoblines.h"
#include "positivefigure.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "recordreferences.h"
#include "rowlocks.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "unsavedresourceline.h"
#include "unlistedreference.h"
#include "windowmessage.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>

#include <tuple>

using namespace DecimalFields;

namespace {

const char *const orderLinesTable = "ZV_Order_Lines";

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

void showError(QWidget *over, const QString &text)
{
    if (!text.isEmpty())
        WindowMessage::critical(over, QObject::tr("Ошибка"), text, QMessageBox::Ok);
}

} // namespace

const QStringList &PanelOrderLines::valueColumns()
{
    static const QStringList columns = {QStringLiteral("volume"),        QStringLiteral("norm"),
                                        QStringLiteral("norm_by"),       QStringLiteral("price"),
                                        QStringLiteral("insurance"),     QStringLiteral("other"),
                                        QStringLiteral("sum_by_volume"), QStringLiteral("cost_materials"),
                                        QStringLiteral("sum_full"),      QStringLiteral("source_key"),
                                        QStringLiteral("temp_by")};
    return columns;
}

// ---- list -----------------------------------------------------------------------------------

QString PanelOrderLines::listQuery()
{
    // Every job the order has a row of: also one with only its plan row or only its fact
    // row (the other side empty), so that the list shows every row the order's sums count
    // and the job can be mended or deleted. A job or a payment source gone from its book is
    // listed all the same, marked as the drop-downs mark a code they do not hold.
    const QString side = QStringLiteral(
        "SELECT %4 AS job_name_full, line_key, OL.job_key, volume, sum_full, source_key FROM "
        "%2ZV_Order_Lines OL LEFT JOIN %2zv_jobs ZVJ ON ZVJ.job_key = OL.job_key WHERE plan = %3 AND "
        "OL.order_key = %1");
    const QString jobName = orderJobNameSql(QStringLiteral("job_name_full"), QStringLiteral("OL.job_key"),
                                            QStringLiteral("ZVJ.job_key"));
    const QString source = QStringLiteral("case when PlanTab.line_key IS NULL then FactTab.source_key else "
                                          "PlanTab.source_key end");
    return QStringLiteral("SELECT case when PlanTab.job_name_full IS NULL then FactTab.job_name_full else "
                          "PlanTab.job_name_full end, J.job_key, PlanTab.line_key, FactTab.line_key, PlanTab.volume, "
                          "PlanTab.sum_full, FactTab.volume, FactTab.sum_full, %4 FROM (SELECT DISTINCT job_key FROM "
                          "%3ZV_Order_Lines WHERE order_key = %6 AND job_key IS NOT NULL) J LEFT JOIN (%1) AS PlanTab "
                          "ON PlanTab.job_key = J.job_key LEFT JOIN (%2) AS FactTab ON FactTab.job_key = J.job_key "
                          "LEFT JOIN %3zv_payment_sources PS ON PS.source_key = %5 ORDER BY 1")
        .arg(side.arg(sqlValue(orderKey), tablePrefix, kindNumber(0), jobName),
             side.arg(sqlValue(orderKey), tablePrefix, kindNumber(1), jobName), tablePrefix,
             UnlistedReference::shownName(QStringLiteral("PS.source_name"), source, QStringLiteral("PS.source_key")),
             source, sqlValue(orderKey));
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
    // A job shown for another order does not belong to this one. The same order's editor
    // keeps what it shows, typed or loaded: only the coefficient lists follow the order
    // date.
    if (otherOrder)
        clearEditorFields(false);
    else
        readKoefListsKeepingChoice();
}

void PanelOrderLines::readKoefListsKeepingChoice()
{
    QString jobKoef;
    for (const auto &list : koefLists(&jobKoef)) {
        list.first->cmbComboBox->query = list.second;
        list.first->cmbComboBox->readAgainKeepingChoice();
    }
}

void PanelOrderLines::readHeldRows()
{
    heldRows.clear();
    if (orderKey.isEmpty())
        return;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT line_key, job_key, plan, %3 FROM %2ZV_Order_Lines WHERE order_key = %1")
                        .arg(sqlValue(orderKey), tablePrefix, valueColumns().join(QLatin1String(", "))))) {
        ::errorMessage(this, query);
        return;
    }
    while (query.next()) {
        const HeldRow held = {variantText(query.value(1)), query.value(2).toInt(),
                              LoadedRow::fromQuery(query, valueColumns())};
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

// ---- saving ---------------------------------------------------------------------------------

QStringList PanelOrderLines::rowValues(bool plan) const
{
    const RowFields row = rowFields(plan ? 0 : 1);
    // Insurance and other costs are shown as their columns keep them (OrderLineFigures).
    return OrderSqlTexts::literals({row.volume->dbText(), row.norm->dbText(), row.normBy->dbText(),
                                    row.price->dbText(), row.insurance->dbText(), row.other->dbText(),
                                    row.sumByVolume->dbText(), row.costMaterials->dbText(), row.sumFull->dbText(),
                                    rowSource(plan ? 0 : 1), row.time->dbText()});
}

QString PanelOrderLines::rowSource(int plan) const
{
    // The combo shows the job's one source (none for rows of different sources): a row the
    // window loaded keeps its own until the user picks one; a row written anew takes the
    // combo's.
    const LoadedJobRow &loaded = loadedJobRows[plan];
    const QString key = plan == 0 ? planLineKey : factLineKey;
    if (inputsChanged({cmbSource}) || loaded.lineKey.isEmpty() || loaded.lineKey != key)
        return cmbSource->cmbComboBox->currentCode();
    return variantText(loaded.stored.value(QStringLiteral("source_key")));
}

QString PanelOrderLines::InsertLine(bool Plan)
{
    beforeInsert();
    (Plan ? planLineKey : factLineKey) = recordCode;
    return OrderSqlTexts::insertStatement(
        QLatin1String(orderLinesTable),
        QStringList{QStringLiteral("plan"), QStringLiteral("line_key"), QStringLiteral("order_key"),
                    QStringLiteral("job_key")}
            + valueColumns(),
        QStringList{planLiteral(Plan), sqlValue(recordCode), sqlValue(orderKey), sqlValue(jobKey)} + rowValues(Plan));
}

QString PanelOrderLines::UpdateLine(bool Plan, QString LineKey)
{
    // The rows shown name the job they were read with; rows whose job is gone take the job
    // chosen for them.
    const bool shownRow = !LineKey.isEmpty() && (LineKey == planLineKey || LineKey == factLineKey);
    const QString storedJob = shownRow && !rowsJob.isEmpty() ? rowsJob : jobKey;
    QStringList columns{QStringLiteral("plan")};
    QStringList values{planLiteral(Plan)};
    if (storedJob != jobKey) {
        columns << QStringLiteral("job_key");
        values << sqlValue(jobKey);
    }
    return OrderSqlTexts::updateStatement(
        QLatin1String(orderLinesTable), columns + valueColumns(), values + rowValues(Plan),
        QStringLiteral("line_key = %1 AND order_key = %2 AND job_key = %3")
            .arg(sqlValue(LineKey), sqlValue(orderKey), sqlValue(storedJob)));
}

void PanelOrderLines::operateSaving()
{
    pbOk->setEnabled(false);
    const bool checked = fineFields() && figuresFit();
    if (checked && jobHierarchy->cmbName[0]->currentCode().isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка"), tr("Не выбрана работа!"), QMessageBox::Ok);
        jobHierarchy->cmbName[0]->setFocus();
    } else if (checked && orderKey.isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка"), tr("Не выбран наряд-заказ!"), QMessageBox::Ok);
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

bool PanelOrderLines::figuresFit()
{
    // A volume and an hour price are counted above zero, the hours and the money of a row
    // from zero on, typed or computed (a norm, a cost of materials the materials give). Any
    // may be left empty: the fact of a job not done yet, the price of a job whose sums were
    // typed.
    // A line of materials stored with the job comes first: a cost of materials below zero
    // comes from its figures, and the one to correct is its own.
    if (jobLines->hasUnsavedLine() && jobLines->lineTypedFor(jobHierarchy->currentKey(), factLineKey)
        && !jobLines->figuresNotNegative())
        return false;
    for (int plan = 0; plan <= 1; ++plan) {
        const RowFields row = rowFields(plan);
        const QString side = plan == 0 ? tr("план") : tr("факт");
        for (const auto &figure : {qMakePair(row.volume, tr("Объем")), qMakePair(row.price, tr("Стоимость единицы"))}) {
            if (!figure.first->dbText().isEmpty()
                && !PositiveFigure::check(figure.first, tr("%1 (%2)").arg(figure.second, side)))
                return false;
        }
        // The field the user corrects: the one typed, or the one a computed figure comes from.
        const QList<std::tuple<QString, QDoubleEdit *, QDoubleEdit *>> fromZero{
            {tr("Норма на единицу измерения"), row.norm, row.volume},
            {tr("Расход на объем"), row.normBy, row.volume},
            {tr("Время"), row.time, row.time},
            {tr("Страховые взносы"), row.insurance, row.price},
            {tr("Прочие"), row.other, row.price},
            {tr("Сумма на объем"), row.sumByVolume, row.sumByVolume},
            {tr("Затраты на материалы"), row.costMaterials, row.costMaterials},
            {tr("Сумма работы"), row.sumFull, row.costMaterials}};
        for (const auto &figure : fromZero) {
            QDoubleEdit *field = std::get<1>(figure);
            const QString value = field->dbText();
            if (value.isEmpty() || compareNumbers(value, QStringLiteral(">="), QStringLiteral("0")))
                continue;
            WindowMessage::critical(
                this, tr("Неверное значение"),
                PositiveFigure::refusalText(tr("%1 (%2)").arg(std::get<0>(figure), side),
                                            PositiveFigure::nonNegativeRangeText(field->digits(), field->decimals())),
                QMessageBox::Ok);
            QDoubleEdit *corrected = std::get<2>(figure);
            corrected->setFocus();
            corrected->selectAll();
            return false;
        }
    }
    // The columns of the row's figures: NUMERIC(17,4) but for the norms and the time,
    // which keep any figure.
    const ColumnFigures::Column column = ColumnFigures::numeric(17, 4);
    for (int plan = 0; plan <= 1; ++plan) {
        const RowFields row = rowFields(plan);
        const QString side = plan == 0 ? tr("план") : tr("факт");
        // The field the user corrects: the one typed, or the price a computed one comes from.
        const QList<std::tuple<QString, QDoubleEdit *, QDoubleEdit *>> figures{
            {tr("Объем"), row.volume, row.volume},
            {tr("Стоимость единицы"), row.price, row.price},
            {tr("Страховые взносы"), row.insurance, row.price},
            {tr("Прочие"), row.other, row.price},
            {tr("Сумма на объем"), row.sumByVolume, row.price->text().isEmpty() ? row.sumByVolume : row.price},
            {tr("Затраты на материалы"), row.costMaterials, row.costMaterials},
            {tr("Сумма работы"), row.sumFull, row.price}};
        for (const auto &figure : figures) {
            const QString beyond = ColumnFigures::refusal(tr("«%1» (%2)").arg(std::get<0>(figure), side),
                                                          std::get<1>(figure)->dbText(), column);
            if (beyond.isEmpty())
                continue;
            WindowMessage::critical(this, tr("Работа не сохранена"), beyond + tr(" Уменьшите объем или цену."),
                                    QMessageBox::Ok);
            std::get<2>(figure)->setFocus();
            return false;
        }
    }
    return true;
}

bool PanelOrderLines::saveJobRows(bool withLine)
{
    const QString formerPlanKey = planLineKey;
    const QString formerFactKey = factLineKey;
    if (!MainTransaction::begin(this))
        return false;
    QString failure;
    bool done = lockOrder(&failure);
    if (!done && failure.isEmpty())
        failure = tr("Работа не сохранена: наряд-заказ удалил другой пользователь.");
    // Only a job of the directory is stored as a job of the order, never a section of it;
    // rows whose job is gone keep it while the user gives them no other.
    const bool heldUnlisted = rowsJobUnlisted && jobKey == rowsJob && holdsStoredJob();
    if (done && !heldUnlisted) {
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
        // The row a listed job lacks stays missing unless the user gave it values, or a line
        // typed for the job needs its fact row.
        if (lacksRow(plan) && !missingRowTyped(plan) && !(plan == 1 && withLine))
            continue;
        done = writeJobRow(plan, plan == 0 ? formerPlanKey : formerFactKey, &failure);
    }
    // The job's rows moved with the line another user deleted or changed: that is named.
    if (!done && withLine)
        jobLines->explainJobRefusal(&failure);
    if (done && withLine) {
        handOverToJobLines(factLineKey);
        // The job's rows take the totals of its lines as stored with the line, whatever the
        // editor showed of them (a row the user left as loaded is not written above).
        QVector<OrderStore::WrittenJobRow> written;
        done = jobLines->writeLine(&failure)
               && OrderStore::writeJobMaterialsCost(orderKey, jobKey, factLineKey, &written, &failure);
    }
    if (closeJobWrites(done, failure))
        return true;
    planLineKey = formerPlanKey;
    factLineKey = formerFactKey;
    if (withLine)
        handOverToJobLines(factLineKey);
    return false;
}

bool PanelOrderLines::lockOrder(QString *failure)
{
    return headRowThere(QStringLiteral("ZV_Orders"), QStringLiteral("order_key = ") + sqlValue(orderKey), failure);
}

bool PanelOrderLines::writeJobRow(int plan, const QString &editorKey, QString *failure)
{
    const LoadedJobRow &loaded = loadedJobRows[plan];
    if (!editorKey.isEmpty() && loaded.lineKey == editorKey) {
        // The row the user loaded: written only when changed, and only while it is as
        // it was loaded.
        if (!rowChanged(plan) && rowsJob == jobKey)
            return true;
        // Rows whose job is gone take the job chosen only while the order holds none of it.
        if (rowsJob != jobKey && !jobFreeInOrder(plan, failure))
            return false;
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

bool PanelOrderLines::jobFreeInOrder(int plan, QString *failure)
{
    QSqlQuery lookup(mainDatabase);
    if (!lookup.exec(QStringLiteral("SELECT line_key FROM %4ZV_Order_Lines WHERE order_key = %1 AND job_key = %2 "
                                    "AND plan = %3")
                         .arg(sqlValue(orderKey), sqlValue(jobKey), kindNumber(plan), tablePrefix))) {
        *failure = failureText(lookup.lastError());
        return false;
    }
    if (!lookup.next())
        return true;
    bool read = true;
    const QString name = jobName(jobKey, &read);
    // A name that could not be read has been told.
    *failure = read ? tr("Работа не сохранена: в наряд-заказе уже есть работа «%1». Выберите другую работу или "
                         "удалите эту строку.")
                          .arg(name)
                    : QString();
    return false;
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
            showError(this, failure);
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
    // from the order's list; a job not stored yet is only cleared from the form. Rows whose
    // job is gone are what the form shows also while another job is chosen for them: their
    // own job names them.
    const QString shownJob = jobHierarchy->currentKey();
    const bool storedJob = shownJob == lineKeysJob && holdsStoredJob() && !rowsJob.isEmpty()
                           && (!shownJob.isEmpty() || mendsUnlistedJob());
    // A name that could not be read has been told: no question follows it.
    bool read = true;
    const QString name = jobName(storedJob ? rowsJob : shownJob, &read);
    if (!read)
        return;
    QString question;
    if (storedJob)
        question = tr("Удалить работу «%1» из наряд-заказа?").arg(name);
    else if (!shownJob.isEmpty())
        question = tr("Работа «%1» в наряд-заказе не сохранена, удалять нечего. Очистить форму?").arg(name);
    else
        question = tr("Работа не выбрана, удалять нечего. Очистить форму?");
    // "Нет" writes nothing.
    if (WindowMessage::question(this, tr("Удаление работы из наряд-заказа"), question,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (storedJob) {
        jobKey = rowsJob;
        // A failed deletion keeps the editor as it was (the job chosen for the rows too).
        const QString chosenJob = shownJob;
        if (!deleteJobRows()) {
            jobKey = chosenJob;
            return;
        }
    }
    clearEditorFields(true);
    populate();
    // Only a deletion changes the order's sums; a form cleared of a job not stored writes
    // nothing.
    if (!storedJob)
        return;
    emit updateSum(writtenSumFact, writtenSumPlan);
    if (flags & EmitSignals)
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
    // of the order's lines locks them; the materials of the job hang on its fact row. A
    // lock that could not be taken refuses the deletion; an order or a row gone is told
    // by the deletion of the rows below. A job listed without one of its rows has only the
    // other deleted.
    QString lockFailure;
    if (!lockOrder(&lockFailure) && !lockFailure.isEmpty()) {
        failure = lockFailure;
        done = false;
    }
    if (done && !factLineKey.isEmpty()
        && !headRowThere(QLatin1String(orderLinesTable), QStringLiteral("line_key = ") + sqlValue(factLineKey),
                         &lockFailure)
        && !lockFailure.isEmpty()) {
        failure = lockFailure;
        done = false;
    }
    if (done && !factLineKey.isEmpty()
        && !statement.exec(QStringLiteral("DELETE FROM %2ZV_Order_Job_Lines WHERE line_key = %1")
                            .arg(sqlValue(factLineKey), tablePrefix))) {
        failure = failureText(statement.lastError());
        done = false;
    }
    for (int plan = 0; done && plan <= 1; ++plan) {
        currentPlan = plan;
        const QString key = plan == 0 ? planLineKey : factLineKey;
        if (key.isEmpty())
            continue;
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
    rowsJob.clear();
    rowsJobUnlisted = false;
    loadedJobRows[0] = LoadedJobRow();
    loadedJobRows[1] = LoadedJobRow();
    jobLines->operateClearing(true);
    jobLines->setEnabled(false);
    editorAsShown();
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
