// The recalculation of an estimate line after one of its cells changed: the step of the
// changed column, which runs the steps of the columns that depend on what it wrote.
//
//   2 job number  ->  the job found by its number (or the clearing rule for an empty one)
//   3 job         ->  the line priced from its job (SmetaLineCosts::priced, as the repricing
//                     of stored lines prices it): unit costs × price index (7-10), shares
//                     (11, 13), volume 1 for a new job, and the figures made of them
//                     (wages with the machine operators' wages, machines without them)
//   8 wages       ->  11, 13 and 9
//   9, 10         ->  7 := 8 + 9 + 10, then 12
//   11 / 13       ->  12 := 8 × 11 / 14 := 8 × 13, then 12 / 14
//   12, 14        ->  6 := 7 + 12 + 14, then 5
//   5 volume      ->  15 := 5 × 6, the total
// Products are rounded to four places and then to two. Every figure written shows in the
// Russian form of its column (SmetaAmounts): money with kopecks and thousands grouped, the
// volume and the shares with their decimals, all with a comma; a figure the user typed
// takes that form too when nothing of it is rounded away.
#include "panelsmetalines.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "decimaltext.h"
#include "jobtree.h"
#include "maintransaction.h"
#include "preparedstatement.h"
#include "qsumtablewidget.h"
#include "smetaamounts.h"
#include "smetajobs.h"
#include "smetalinecosts.h"
#include "smetalinesfit.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using SmetaAmounts::product;

namespace {

const char *const stepTitle = "Изменение работы в смете";

} // namespace

QString PanelSmetaLines::entryAt(const QStringList &list, const QString &position)
{
    bool ok = false;
    const int index = position.trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= list.size())
        return QString();
    return list.at(index);
}

QString PanelSmetaLines::sumOfCells(int row, int a, int b, int c) const
{
    return SmetaAmounts::shown(addNumbers(addNumbers(cellText(row, a), cellText(row, b)), cellText(row, c)),
                               SmetaAmounts::money);
}

QString PanelSmetaLines::shareOfWages(int row, int shareColumn) const
{
    return SmetaAmounts::shown(product(cellText(row, ColWage), cellText(row, shareColumn)), SmetaAmounts::money);
}

const SmetaAmounts::Form *PanelSmetaLines::formOf(int column)
{
    switch (column) {
    case ColVolume:
        return &SmetaAmounts::volume;
    case ColOverheadShare:
    case ColProfitShare:
        return &SmetaAmounts::share;
    default:
        return column >= ColUnitSum && column <= ColFull ? &SmetaAmounts::money : nullptr;
    }
}

void PanelSmetaLines::showTypedFigure(int row, int col)
{
    const SmetaAmounts::Form *form = formOf(col);
    if (!form || row < 0 || row >= tblReference->rowCount())
        return;
    const QString typed = cellText(row, col);
    const QString figure = SmetaAmounts::shownTyped(typed, *form);
    if (figure != typed)
        setCellValue(row, col, figure);
}

SmetaAmounts::Form PanelSmetaLines::wholeForm(const QString &figure, const SmetaAmounts::Form &form)
{
    QString number = SmetaAmounts::stored(figure);
    int places = fractionDigits(number);
    while (places > form.maxDecimals && number.endsWith(QLatin1Char('0'))) {
        number.chop(1);
        --places;
    }
    SmetaAmounts::Form whole = form;
    whole.maxDecimals = qMax(form.maxDecimals, places);
    return whole;
}

bool PanelSmetaLines::storedFigure(int row, int column, QString *figure) const
{
    const QString key = cellText(row, ColLineKey);
    const QStringList columns = savedLineColumns();
    const int at = column == ColJobKey ? 0 : column - ColVolume + 1;
    if (key.isEmpty() || at < 0 || (column != ColJobKey && (column < ColVolume || column > ColFull)))
        return false;
    const auto written = writtenLines.constFind(key);
    if (written != writtenLines.constEnd()) {
        // The SQL literals written after the estimate's key.
        QString value = written->value(at + 1);
        if (value == QLatin1String("NULL"))
            value.clear();
        value.remove(QLatin1Char('\''));
        *figure = value;
        return true;
    }
    const auto loaded = loadedLines.constFind(key);
    if (loaded == loadedLines.constEnd())
        return false;
    *figure = variantText(loaded->value(columns.at(at)));
    return true;
}

bool PanelSmetaLines::showsStoredFigure(int row, int column) const
{
    QString figure;
    return storedFigure(row, column, &figure) && sameFigure(SmetaAmounts::stored(cellText(row, column)), figure);
}

void PanelSmetaLines::keepStoredFigures(int row)
{
    QString job;
    if (!storedFigure(row, ColJobKey, &job) || job != cellText(row, ColJobKey))
        return;
    // Each figure the line makes of others, by the inputs it comes from.
    const QList<int> costs{ColWage, ColMachines, ColMaterials};
    const QList<int> unit = costs + QList<int>{ColOverheadShare, ColProfitShare};
    const QList<QPair<int, QList<int>>> made{{ColDirect, costs},
                                             {ColOverhead, {ColWage, ColOverheadShare}},
                                             {ColProfit, {ColWage, ColProfitShare}},
                                             {ColUnitSum, unit},
                                             {ColFull, unit + QList<int>{ColVolume}}};
    bool kept = false;
    for (const auto &figure : made) {
        if (showsStoredFigure(row, figure.first)
            || !std::all_of(figure.second.begin(), figure.second.end(),
                            [&](int input) { return showsStoredFigure(row, input); }))
            continue;
        QString stored;
        storedFigure(row, figure.first, &stored);
        setCellValue(row, figure.first, SmetaAmounts::shown(stored, wholeForm(stored, *formOf(figure.first))));
        kept = true;
    }
    if (kept)
        ReSumTable();
}

void PanelSmetaLines::cellEdited(int row, int col)
{
    // A cell the user typed is recalculated once its editor has committed and closed: a
    // step asks questions and moves the cursor, which must not happen inside the
    // editor's own commit (the editor would be destroyed under it).
    pendingSteps.append(qMakePair(row, col));
    if (pendingSteps.size() == 1)
        QMetaObject::invokeMethod(this, "runPendingSteps", Qt::QueuedConnection);
}

void PanelSmetaLines::FromCellChange(int row, int col)
{
    // The cells a step writes start no steps of their own: the dependent steps are
    // called directly, and the table's signal comes back when the outermost step ends.
    if (recalculationDepth++ == 0) {
        disconnectRecalculation();
        // A cost the user typed stays as typed when the line is repriced.
        markTyped(row, col);
    }
    showTypedFigure(row, col);
    runStep(row, col);
    // A job number or a job the user gives prices the line anew from the directory.
    if (recalculationDepth == 1 && formOf(col))
        keepStoredFigures(row);
    if (--recalculationDepth == 0) {
        // What the step wrote is shown whole: a wider figure widens its column, a
        // name its row.
        linesFit->refit(row, row);
        connectRecalculation();
    }
}

void PanelSmetaLines::repriceRows(const QList<int> &rows, const QString &index)
{
    if (recalculationDepth++ == 0)
        disconnectRecalculation();
    for (int row : rows)
        fillFromJob(row, cellText(row, ColJobKey), JobFill::Reprice, index);
    if (--recalculationDepth == 0) {
        linesFit->refit(0, tblReference->rowCount() - 1);
        connectRecalculation();
    }
}

void PanelSmetaLines::runPendingSteps()
{
    while (!pendingSteps.isEmpty()) {
        const QPair<int, int> step = pendingSteps.takeFirst();
        FromCellChange(step.first, step.second);
    }
}

void PanelSmetaLines::runStep(int row, int col)
{
    if (row < 0 || row >= tblReference->rowCount())
        return;
    switch (col) {
    case ColJobNumber:
        jobNumberStep(row);
        break;
    case ColJob:
        jobStep(row);
        break;
    case ColMeasure:
        if (cellText(row, ColMeasureKey).isEmpty()) {
            const QString measureKey = entryAt(measureKeys, cellText(row, ColMeasure));
            if (!measureKey.isNull())
                setCellValue(row, ColMeasureKey, measureKey);
        }
        setCurrent(row, ColVolume);
        break;
    case ColVolume:
        setCellValue(row, ColFull,
                     SmetaAmounts::shown(product(cellText(row, ColVolume), cellText(row, ColUnitSum)),
                                         SmetaAmounts::money));
        ReSumTable();
        setCurrent(row, ColUnitSum);
        break;
    case ColUnitSum:
        runStep(row, ColOverhead);
        setCurrent(row, ColVolume);
        break;
    case ColDirect:
        runStep(row, ColMachines);
        setCurrent(row, ColWage);
        break;
    case ColWage:
        runStep(row, ColOverheadShare);
        runStep(row, ColProfitShare);
        runStep(row, ColMachines);
        setCurrent(row, ColMachines);
        break;
    case ColMachines:
    case ColMaterials:
        setCellValue(row, ColDirect, sumOfCells(row, ColWage, ColMachines, ColMaterials));
        runStep(row, ColOverhead);
        setCurrent(row, col + 1);
        break;
    case ColOverheadShare:
        setCellValue(row, ColOverhead, shareOfWages(row, ColOverheadShare));
        runStep(row, ColOverhead);
        setCurrent(row, ColOverhead);
        break;
    case ColOverhead:
    case ColProfit:
        setCellValue(row, ColUnitSum, sumOfCells(row, ColDirect, ColOverhead, ColProfit));
        runStep(row, ColVolume);
        setCurrent(row, col + 1);
        break;
    case ColProfitShare:
        setCellValue(row, ColProfit, shareOfWages(row, ColProfitShare));
        runStep(row, ColProfit);
        setCurrent(row, ColProfit);
        break;
    case ColFull:
        ReSumTable();
        setCurrent(row, ColFull);
        break;
    default:
        setCurrent(row, col + 1);
        break;
    }
}

// ---- the job number ---------------------------------------------------------------------

void PanelSmetaLines::jobNumberStep(int row)
{
    // A number typed with blanks around it is the number without them, as the jobs
    // directory keeps it.
    const QString number = cellText(row, ColJobNumber).trimmed();
    if (number.isEmpty()) {
        clearingRule(row);
        return;
    }
    QSqlQuery query(mainDatabase);
    if (!execPrepared(query,
                      QStringLiteral("SELECT job_key, job_name_full FROM %1zv_jobs WHERE lower(trim(job_number)) = ? "
                                     "ORDER BY job_name_full, job_key")
                          .arg(tablePrefix),
                      {number.toLower()})) {
        ::errorMessage(this, query);
        setCurrent(row, ColJobNumber);
        return;
    }
    QStringList keys;
    QStringList names;
    while (query.next()) {
        keys << variantText(query.value(0));
        names << variantText(query.value(1));
    }
    // A group of jobs is no job of a line: told as a number of no job is, the line keeps
    // what it had.
    if (keys.size() == 1 && !JobTree::jobRefusal(this, keys.first()).isEmpty()) {
        WindowMessage::critical(this, tr(stepTitle),
                                tr("Номером «%1» в справочнике названа группа работ «%2», а не работа. Введите номер "
                                   "работы этой группы.")
                                    .arg(number, names.first()),
                                QMessageBox::Ok);
        writeBackJobNumber(row, cellText(row, ColJobKey));
        setCurrent(row, ColJobNumber);
        return;
    }
    if (keys.size() == 1) {
        setCellValue(row, ColJob, QString::number(jobPosition(keys.first(), names.first())));
        jobStep(row);
        setCurrent(row, ColVolume);
        return;
    }
    // No job or several: the line keeps the job it had, with its number back. Of several,
    // the user picks one by its name.
    if (keys.isEmpty())
        WindowMessage::critical(this, tr(stepTitle), tr("Работа с таким номером не найдена"), QMessageBox::Ok);
    else
        WindowMessage::critical(this, tr(stepTitle), severalJobsText(number, names), QMessageBox::Ok);
    writeBackJobNumber(row, cellText(row, ColJobKey));
    for (int i = 0; i < keys.size(); ++i)
        jobPosition(keys.at(i), names.at(i));
    setCurrent(row, keys.isEmpty() ? ColVolume : ColJob);
}

QString PanelSmetaLines::severalJobsText(const QString &number, const QStringList &names)
{
    const int count = names.size();
    QString jobs;
    if (count <= 4) {
        const char *const words[] = {"", "", "две работы", "три работы", "четыре работы"};
        jobs = tr(words[count]);
    } else {
        const bool few = count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 12 || count % 100 > 14);
        const bool one = count % 10 == 1 && count % 100 != 11;
        jobs = (one ? tr("%1 работа") : few ? tr("%1 работы") : tr("%1 работ")).arg(count);
    }
    const int listed = 5;
    QStringList quoted;
    for (int i = 0; i < count && i < listed; ++i)
        quoted << QStringLiteral("«%1»").arg(names.at(i));
    if (count > listed)
        quoted << QStringLiteral("…");
    return tr("Номером «%1» в справочнике названы %2: %3. Выберите нужную работу в графе «Наименование работы».")
        .arg(number, jobs, quoted.join(QLatin1String(", ")));
}

void PanelSmetaLines::writeBackJobNumber(int row, const QString &jobKey)
{
    // A line kept on a job gone from the directory has no number to show.
    if (jobKey.isEmpty() || (jobKey == cellText(row, ColJobKey) && jobUnlisted(row))) {
        setCellValue(row, ColJobNumber, QString());
        return;
    }
    const QString number = selectText(
        QStringLiteral("SELECT job_number FROM %2zv_jobs WHERE job_key = %1").arg(sqlValue(jobKey), tablePrefix));
    if (!number.isEmpty())
        setCellValue(row, ColJobNumber, number);
}

void PanelSmetaLines::clearingRule(int row)
{
    if (cellText(row, ColJob).isEmpty()) {
        setCurrent(row, ColJobNumber);
        return;
    }
    const QString lineKey = cellText(row, ColLineKey);
    if (lineKey.isEmpty()) {
        blankRow(row);
        return;
    }
    if (!deletionConfirmed(row)) {
        jobStep(row);
        return;
    }
    if (!deleteStoredLine(lineKey)) {
        // The stored line stays, and so does its row.
        writeBackJobNumber(row, cellText(row, ColJobKey));
        setCurrent(row, ColJobNumber);
        return;
    }
    blankRow(row);
}

void PanelSmetaLines::blankRow(int row)
{
    for (int column = 0; column < ColumnCount; ++column)
        setCellValue(row, column, QString());
    forgetLineMarks(row);
    ReSumTable();
    setCurrent(row, ColJobNumber);
}

// ---- the job ----------------------------------------------------------------------------

void PanelSmetaLines::jobStep(int row)
{
    const QString oldJob = cellText(row, ColJobKey);
    const QString chosen = entryAt(jobKeys, cellText(row, ColJob));
    QString jobKey = chosen;
    bool newJob = true;
    if (!oldJob.isEmpty()) {
        if (chosen == oldJob) {
            newJob = false;
        } else if (chosen.isNull()) {
            // A position outside the job list names no job: the line keeps its own.
            return;
        } else if (WindowMessage::question(this, tr(stepTitle), tr("Изменить работу в смете?"),
                                           QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes) {
            jobKey = oldJob;
            newJob = false;
            setCellValue(row, ColJob, QString::number(positionOf(jobPositions, oldJob)));
        }
    }
    if (jobKey.isNull())
        return;
    setCellValue(row, ColJobKey, jobKey);
    if (jobKey.isEmpty()) {
        setCurrent(row, ColJobNumber);
        return;
    }
    // A line is priced at the index of the estimate's other lines.
    const JobFill fill = !newJob ? JobFill::SameJob : oldJob.isEmpty() ? JobFill::FirstJob : JobFill::NewJob;
    if (fillFromJob(row, jobKey, fill, pricingIndex()))
        setCurrent(row, ColProfitShare);
    else if (jobUnlisted(row))
        // Kept on its job gone from the directory: as it was, without the number typed.
        writeBackJobNumber(row, jobKey);
}

bool PanelSmetaLines::fillFromJob(int row, const QString &jobKey, JobFill fill, const QString &index)
{
    QHash<QString, SmetaJobs::Job> jobs;
    QSqlError error;
    if (!SmetaJobs::read(mainDatabase, QStringLiteral("ZJ.job_key = %1").arg(sqlValue(jobKey)), &jobs, &error)) {
        reportStatementFailure(this, QStringLiteral("SELECT zv_jobs"), error);
        return false;
    }
    const auto found = jobs.constFind(jobKey);
    if (found == jobs.constEnd())
        return false;
    const SmetaJobs::Job &job = *found;

    setCellValue(row, ColNumber, row + 1);
    setCellValue(row, ColJobNumber, job.number);
    setCellValue(row, ColMeasureKey, job.measureKey);
    setCellValue(row, ColMeasure, QString::number(measurePosition(job.measureKey)));
    markUnlistedMeasure(row);
    // A line repriced keeps its volume, its shares and the costs its user typed; a line
    // that takes its job anew takes the job's shares (and a new job the volume 1), but for
    // what the user typed into a row before its first job.
    const bool typedKept = fill == JobFill::Reprice || fill == JobFill::FirstJob;
    if (fill != JobFill::Reprice) {
        const QPair<int, QString> shares[] = {{ColOverheadShare, job.overheadShare}, {ColProfitShare, job.profitShare}};
        for (const auto &share : shares) {
            if (fill != JobFill::FirstJob || cellText(row, share.first).isEmpty())
                setCellValue(row, share.first, SmetaAmounts::shown(share.second, SmetaAmounts::share));
        }
    }
    if (fill == JobFill::NewJob || (fill == JobFill::FirstJob && cellText(row, ColVolume).isEmpty()))
        setCellValue(row, ColVolume, QStringLiteral("1"));
    // The line priced as the repricing of stored lines prices it, from the figures the
    // row shows and will store.
    const SmetaLineCosts::Line line = SmetaLineCosts::priced(
        job.costs, index, typedKept ? unitCosts(row) : SmetaLineCosts::UnitCosts(),
        SmetaAmounts::stored(cellText(row, ColVolume)), SmetaAmounts::stored(cellText(row, ColOverheadShare)),
        SmetaAmounts::stored(cellText(row, ColProfitShare)));
    const QPair<int, QString> figures[] = {{ColDirect, line.costs.direct},       {ColWage, line.costs.wages},
                                           {ColMachines, line.costs.machines},   {ColMaterials, line.costs.materials},
                                           {ColOverhead, line.sums.overhead},    {ColProfit, line.sums.profit},
                                           {ColUnitSum, line.sums.unit},         {ColFull, line.sums.full}};
    for (const auto &figure : figures)
        setCellValue(row, figure.first, SmetaAmounts::shown(figure.second, SmetaAmounts::money));
    setTyped(row, line.costs);
    setPricedIndex(row, index);
    ReSumTable();
    return true;
}
