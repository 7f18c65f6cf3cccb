#include "panelzvjobs.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "decimalfields.h"
#include "dependentrows.h"
#include "dlgcontextsearch.h"
#include "dlgzvmeasures.h"
#include "failurewords.h"
#include "jobtree.h"
#include "panelcontextsearch.h"
#include "panelhierarchy.h"
#include "panelzvjoblines.h"
#include "panelzvmeasures.h"
#include "parentchain.h"
#include "positivefigure.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "sqltextbuilders.h"
#include "storedlinks.h"
#include "unlistedreference.h"
#include "windowmessage.h"
#include "textlimits.h"
#include "typedinput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const int pickerLevels = 4;

} // namespace

PanelZvJobs::PanelZvJobs(QWidget *parent, QString key, bool selectMode)
    : QReferencePanel(parent, selectMode ? 7 : 3, key)
    , references(ReferencedBooks::job)
{
    recordUses = &references;
    buildForm();
    for (int level = 0; level < pickerLevels - 1; ++level)
        listCriteria.add(QStringLiteral("c%1").arg(level), [this, level]() { return levelCode(level); });
    listCriteria.take();
    createActions();
}

// ---- the picker ------------------------------------------------------------------------

QString PanelZvJobs::levelText(int level) const
{
    QPopComboBox *combo = cmbJobName->cmbName[level];
    return combo && !combo->isHidden() ? combo->currentText() : QString();
}

QString PanelZvJobs::levelCode(int level) const
{
    QPopComboBox *combo = cmbJobName->cmbName[level];
    return combo && !combo->isHidden() ? combo->currentCode() : QString();
}

int PanelZvJobs::deepestTypedLevel() const
{
    for (int level = pickerLevels - 1; level > 0; --level) {
        if (!levelText(level).isEmpty())
            return level;
    }
    return 0;
}

bool PanelZvJobs::nameTypedInPicker() const
{
    for (const QPopComboBox *level : cmbJobName->cmbName) {
        if (!level || level->isHidden() || !typedInto(level) || level->currentText().trimmed().isEmpty())
            continue;
        const int row = level->currentIndex();
        if (row < 0 || level->itemText(row) != level->currentText())
            return true;
    }
    return false;
}

bool PanelZvJobs::editsUnsaved()
{
    return QReferencePanel::editsUnsaved() || (needUpdate() && nameTypedInPicker());
}

bool PanelZvJobs::newRecordTyped()
{
    return QReferencePanel::newRecordTyped() || (!needUpdate() && nameTypedInPicker());
}

QString PanelZvJobs::typedNumber() const
{
    return edJobNumber->text().trimmed();
}

QString PanelZvJobs::nameAndParent() const
{
    const int level = deepestTypedLevel();
    const QString name = sqlQuoted(levelText(level).simplified());
    return level == 0 ? name + QStringLiteral(", NULL") : QStringLiteral("%1, %2").arg(name, levelCode(level - 1));
}

QString PanelZvJobs::hierarchyCode() const
{
    const int level = deepestTypedLevel();
    const QString parent = level == 0 ? QString() : levelCode(level - 1);
    const QString own = jobHierarchySegments(typedNumber(), level).join(QString());
    const QString code = jobHierarchyCode(parent, typedNumber(), level);
    // A section that is gone gives no code of its own: a row kept under it keeps the place
    // in the sort it was stored with, its section's part of its stored code (the picker shows
    // it nearer the top than the depth it was stored at).
    if (level > 0 && code == own && parent == variantText(loadedPlace.value(QStringLiteral("hierarchy_key")))) {
        const QString stored = variantText(loadedPlace.value(QStringLiteral("hierarchy_code")));
        for (int depth = pickerLevels - 1; depth >= level; --depth) {
            const QString storedOwn = jobHierarchySegments(loadedNumber, depth).join(QString());
            if (stored.endsWith(storedOwn))
                return sqlValue(stored.left(stored.size() - storedOwn.size())
                                + jobHierarchySegments(typedNumber(), depth).join(QString()));
        }
    }
    return sqlValue(code);
}

bool PanelZvJobs::figuresNotNegative()
{
    // A cost or a norm may be left empty (a section has none, a norm document leaves some
    // out); one typed is never below zero.
    const QList<QPair<QDoubleEdit *, QString>> figures{
        {edDirectExpSum, tr("Прямые затраты")},
        {edWorkerExpSum, tr("Оплата труда рабочих")},
        {edMaterialExpSum, tr("Стоимость материалов")},
        {edMechanismExpSum, tr("Эксплуатация машин")},
        {edMechanicExpSum, tr("Оплата труда машинистов")},
        {edLaborNorm, tr("Затраты труда рабочих, чел.-ч")},
        {edMechanicNorm, tr("Затраты труда машинистов, чел.-ч")},
        {edWorkerCategory, tr("Средний разряд работы")},
        {edServiceNorm, tr("Норма обслуживания")}};
    for (const auto &figure : figures) {
        if (!PositiveFigure::checkEmptyOrNotNegative(figure.first, figure.second))
            return false;
    }
    return true;
}

bool PanelZvJobs::checkInputExtra()
{
    if (!figuresNotNegative())
        return false;
    const int level = deepestTypedLevel();
    if (level == 0)
        return true;
    const QString parent = levelCode(level - 1);
    if (parent.isEmpty()) {
        // A typed section name is no section yet: the row needs a chosen one above it.
        WindowMessage::critical(this, tr("Ошибка"), tr("Выберите вышестоящий раздел из списка"));
        cmbJobName->cmbName[level - 1]->setFocus();
        return false;
    }
    // A row is put under a section, never under a job (which would become a section that
    // its documents no longer take); a row that stands under one already keeps its place.
    const bool samePlace = needUpdate() && variantText(loadedPlace.value(QStringLiteral("hierarchy_key"))) == parent;
    const QString notASection = samePlace ? QString() : JobTree::notASectionRefusal(parent);
    if (!notASection.isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка"), notASection);
        cmbJobName->cmbName[level - 1]->setFocus();
        return false;
    }
    return numberFreeInSection(parent);
}

bool PanelZvJobs::numberFreeInSection(const QString &parent)
{
    // A number names one row of its section (the database keeps it so): the number of
    // another row there is refused before the save, with that row's name. Spaces typed
    // around a number make no other number.
    const QString number = typedNumber();
    if (number.isEmpty())
        return true;
    const QString self = needUpdate() ? cmbList->currentCode() : QString();
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT job_key, job_name_full FROM %4zv_jobs WHERE hierarchy_key = %1 "
                                   "AND trim(job_number) = %2%3")
                        .arg(sqlValue(parent), sqlValue(number),
                             self.isEmpty() ? QString() : QStringLiteral(" AND job_key <> %1").arg(self), tablePrefix))
        || !query.next()) {
        ::errorMessage(this, query);
        return !query.lastError().isValid();
    }
    WindowMessage::critical(this, tr("Ошибка"),
                            tr("В этом разделе номер %1 уже есть у строки «%2»: номер называет одну работу раздела. "
                               "Введите другой номер.")
                                .arg(number, variantText(query.value(1))));
    edJobNumber->setFocus();
    return false;
}

void PanelZvJobs::beforeCopy()
{
    copiedJob = cmbList->currentCode();
    copyRunning = true;
}

void PanelZvJobs::afterCopyConnect()
{
    copyRunning = false;
    const QString copy = storedCopy;
    storedCopy.clear();
    if (copy.isEmpty())
        return;
    // The copy stored is shown as a row of the list, with its own lines below it.
    {
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(-1);
    }
    cmbList->select(copy);
}

void PanelZvJobs::afterCopy()
{
    // The copy stands beside the row it copies, whose number it may not share: it is
    // marked as the copy until the user gives it a number of its own.
    if (!typedNumber().isEmpty())
        edJobNumber->setText(tr("%1 (копия)").arg(typedNumber()));
}

// ---- SQL -------------------------------------------------------------------------------

QString PanelZvJobs::listQuery()
{
    const QString c0 = listCriteria.value(QStringLiteral("c0"));
    const QString c1 = listCriteria.value(QStringLiteral("c1"));
    const QString c2 = listCriteria.value(QStringLiteral("c2"));
    QString hcode0 = QStringLiteral("NULL");
    QString hcode1 = QStringLiteral("NULL");
    QString hcode2 = QStringLiteral("NULL");
    if (!c0.isEmpty()) {
        hcode0 = QStringLiteral("case when ZJ3.job_key IS NULL then case when ZJ2.job_key IS NULL then ZJ1.job_key else "
                                "ZJ2.job_key end else ZJ3.job_key end as HCode0");
        hcode1 = QStringLiteral("case when ZJ3.job_key IS NULL then case when ZJ2.job_key IS NULL then NULL else "
                                "ZJ1.job_key end else ZJ2.job_key end as HCode1");
        hcode2 = QStringLiteral("case when ZJ3.job_key IS NOT NULL AND ZJ2.job_key IS NOT NULL then ZJ1.job_key else "
                                "NULL end as HCode2");
    }
    QString filter;
    if (!c0.isEmpty() && c1.isEmpty())
        filter = QStringLiteral("WHERE HCode0 = %1 AND HCode1 IS NULL OR job_key = %1 AND HCode0 IS NULL").arg(c0);
    else if (!c0.isEmpty() && c2.isEmpty())
        filter = QStringLiteral("WHERE HCode0 = %1 AND HCode1 = %2 AND HCode2 IS NULL ").arg(c0, c1);
    else if (!c0.isEmpty())
        filter = QStringLiteral("WHERE HCode0 = %1 AND HCode1 = %2 AND HCode2 = %3").arg(c0, c1, c2);
    QStringList numbers;
    for (const char *column : {"direct_exp_sum", "worker_exp_sum", "material_exp_sum", "mechanism_exp_sum",
                               "mechanic_exp_sum", "labor_norm", "mechanic_norm", "worker_category", "service_norm"})
        numbers << sqlNumberCommaText(QStringLiteral("ZJ.") + QLatin1String(column));
    const QString numberColumns = numbers.join(QStringLiteral(", "));
    // The rows come in the order of their sort code (rows of one code by key), which
    // the outer query keeps whatever the filter. A unit that is gone is marked, as the
    // job's form marks it.
    return QStringLiteral(
               "SELECT * FROM (SELECT ZJ.job_name_full, ZJ.job_key, ZJ.job_number, substr('          ', 1, 4*((case when "
               "ZJ.hierarchy_key IS NULL then 0 else 1 end)+(case when ZJ1.hierarchy_key IS NULL then 0 else 1 end)+(case "
               "when ZJ2.hierarchy_key IS NULL then 0 else 1 end))) || ZJ.job_name, %7, "
               "%6, ZJ.hierarchy_code AS code, %2, %3, %4  FROM "
               "%5zv_jobs ZJ LEFT JOIN %5ZV_measures ZvM ON ZvM.measure_key = ZJ.measure_key  LEFT JOIN %5zv_jobs ZJ1 ON "
               "ZJ1.job_key = ZJ.hierarchy_key LEFT JOIN %5zv_jobs ZJ2 ON ZJ2.job_key = ZJ1.hierarchy_key LEFT JOIN "
               "%5zv_jobs ZJ3 ON ZJ3.job_key = ZJ2.hierarchy_key) FullTab %1 ORDER BY 15, 2")
        .arg(filter, hcode0, hcode1, hcode2, tablePrefix, numberColumns,
             UnlistedReference::shownName(QStringLiteral("ZvM.measure_name"), QStringLiteral("ZJ.measure_key"),
                                          QStringLiteral("ZvM.measure_key")));
}

QString PanelZvJobs::selectQuery()
{
    return QStringLiteral("SELECT job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, "
                          "mechanism_exp_sum,  mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, koeff_2, "
                          "koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, worker_category, Comment, "
                          "hierarchy_key, hierarchy_code FROM %2zv_jobs WHERE job_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelZvJobs::valueList() const
{
    // Numbers are stored without the spaces typed around them, names without those and
    // without doubled spaces inside.
    QStringList values{sqlValue(edJobNameFull->text().simplified()), sqlValue(typedNumber()),
                       sqlValue(cmbMeasure->cmbComboBox->currentCode())};
    for (QDoubleEdit *edit : {edDirectExpSum, edWorkerExpSum, edMechanismExpSum, edMechanicExpSum, edMaterialExpSum,
                              edLaborNorm, edServiceNorm})
        values << sqlValue(edit->dbText());
    values << nameAndParent();
    for (QPopComboBox *combo : {cmbKoeff2, cmbKoeffVyp, cmbKoeffOverhead, cmbKoeffProfit})
        values << sqlValue(combo->currentCode());
    values << sqlValue(edMechanicNorm->dbText()) << sqlValue(edWorkerCategory->dbText())
           << sqlValue(TextLimits::typedText(edComment)) << hierarchyCode();
    return values.join(QStringLiteral(", "));
}

QList<RecordReference> PanelZvJobs::savedReferences()
{
    using namespace StoredLinks;
    QList<RecordReference> references{
        {jobUnit, cmbMeasure->cmbComboBox->currentCode(), cmbMeasure->cmbComboBox->currentText()}};
    const int level = deepestTypedLevel();
    if (level > 0)
        references << RecordReference{jobSectionOfJob, levelCode(level - 1), levelText(level - 1)};
    const QList<QPair<const StoredLink *, QPopComboBox *>> coefficients{{&jobCoefficient2, cmbKoeff2},
                                                                        {&jobExecutionCoefficient, cmbKoeffVyp},
                                                                        {&jobOverheadCoefficient, cmbKoeffOverhead},
                                                                        {&jobProfitCoefficient, cmbKoeffProfit}};
    for (const auto &column : coefficients)
        references << RecordReference{*column.first, column.second->currentCode(), column.second->currentText()};
    return references;
}

QString PanelZvJobs::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, "
                          "worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, "
                          "service_norm, job_name, hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, "
                          "mechanic_norm, worker_category, Comment, hierarchy_code) VALUES (%1, %2)")
        .arg(recordCode, valueList());
}

QString PanelZvJobs::updateQuery()
{
    return QStringLiteral("UPDATE zv_jobs SET (job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, "
                          "mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, labor_norm, service_norm, job_name, "
                          "hierarchy_key, koeff_2, koeff_vyp, koeff_overhead, koeff_profit, mechanic_norm, "
                          "worker_category, Comment, hierarchy_code) = (%2) WHERE job_key = %1")
        .arg(cmbList->currentCode(), valueList());
}

QString PanelZvJobs::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_jobs WHERE job_key = %1").arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvJobs::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(job_key) FROM %1zv_jobs").arg(tablePrefix));
}

bool PanelZvJobs::needUpdate()
{
    // Without a record shown (known by its key, also while the list could not be read) there
    // is nothing to update: the save inserts.
    if (shownFormCode().isEmpty())
        return false;
    const bool t1 = !levelText(1).isEmpty();
    const bool t2 = !levelText(2).isEmpty();
    const bool t3 = !levelText(3).isEmpty();
    switch (rowLevel) {
    case 3:
        return t3;
    case 2:
        return t2 && !t3;
    case 1:
        return t1 && !t2 && !t3;
    default:
        return !levelText(0).isEmpty() && !t1 && !t2 && !t3;
    }
}

bool PanelZvJobs::okToDelete()
{
    // Asked after this check: the question names the row by its number and its full name
    // as the list shows them (its short name where it has no full one), so that a job is
    // not taken for its copy or its neighbour of a like number.
    const QString fullName = currentListText(0).simplified();
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(2),
                                                   fullName.isEmpty() ? currentListText(3).simplified() : fullName);
    return references.allowDeletion(this, cmbList->currentCode());
}

void PanelZvJobs::operateDeletion()
{
    const QString shown = cmbList->currentCode();
    QReferencePanel::operateDeletion();
    if (shown.isEmpty() || !cmbList->currentCode().isEmpty())
        return;
    // A read that failed (told) is no job gone: the picker keeps it.
    QString stored;
    if (!readText(this, QStringLiteral("SELECT job_key FROM %2zv_jobs WHERE job_key = %1").arg(sqlValue(shown), tablePrefix),
                  &stored)
        || !stored.isEmpty())
        return;
    // Gone: its name no longer stands in the picker, where the next "Ok" would take it.
    cmbJobName->setKey(QString());
    rowLevel = 0;
    currentJobKey.clear();
    jobLines->jobKey.clear();
    updateSearchButton();
}

bool PanelZvJobs::afterDelete()
{
    // The job's resource lines go with it, in the same transaction.
    return deleteDependentRows(
        this, QStringLiteral("DELETE FROM zv_job_lines WHERE job_key = %1").arg(sqlValue(cmbList->currentCode())));
}

// ---- loading, clearing, saving ------------------------------------------------------

void PanelZvJobs::fillFields(QSqlQuery query)
{
    cmbJobName->setKey(variantText(query.value(0)));
    edJobNameFull->setText(variantText(query.value(1)));
    edJobNumber->setText(variantText(query.value(2)));
    cmbMeasure->cmbComboBox->select(variantText(query.value(3)));
    const QList<QDoubleEdit *> numbers{edDirectExpSum,   edWorkerExpSum, edMechanismExpSum, edMechanicExpSum,
                                       edMaterialExpSum, edLaborNorm,    edServiceNorm};
    for (int i = 0; i < numbers.size(); ++i)
        DecimalFields::putValue(numbers.at(i), variantText(query.value(4 + i)));
    const QList<QPopComboBox *> coefficients{cmbKoeff2, cmbKoeffVyp, cmbKoeffOverhead, cmbKoeffProfit};
    for (int i = 0; i < coefficients.size(); ++i)
        coefficients.at(i)->select(variantText(query.value(11 + i)));
    DecimalFields::putValue(edMechanicNorm, variantText(query.value(15)));
    DecimalFields::putValue(edWorkerCategory, variantText(query.value(16)));
    edComment->setPlainText(variantText(query.value(17)));
    loadedPlace = LoadedRow::fromQuery(query, {QStringLiteral("hierarchy_key"), QStringLiteral("hierarchy_code")});
    loadedNumber = variantText(query.value(2)).trimmed();
    copiedJob.clear();

    currentJobKey = cmbList->currentCode();
    jobLines->jobKey = currentJobKey;
    jobLines->populateList();
    updateSearchButton();
    rowLevel = 0;
    for (int level = pickerLevels - 1; level > 0; --level) {
        if (!levelText(level).isEmpty()) {
            rowLevel = level;
            break;
        }
    }
}

void PanelZvJobs::populateComboBox()
{
    const QString koeffs =
        QStringLiteral("SELECT DISTINCT koef_name || ' ' || '('||koef_name_short||')' , koef_key FROM %1ZV_Koeff ORDER BY 1")
            .arg(tablePrefix);
    for (QPopComboBox *combo : {cmbKoeff2, cmbKoeffVyp, cmbKoeffOverhead, cmbKoeffProfit})
        combo->populate(koeffs);
}

void PanelZvJobs::operateSelection(int index)
{
    // Another job chosen: asked first when the form or its resource lines hold input; a job
    // not read leaves the form, its lines and the list on the job shown.
    if (!listChoiceMayGo())
        return;
    if (index < 0)
        copiedJob.clear();
    const bool shown = showListedRecord(index);
    emit rowSelected(cmbList->currentCode());
    if (!shown)
        return;
    jobLines->operateSelection(-1);
    jobLines->setEnabled(index >= 0);
}

void PanelZvJobs::operateClearing(bool)
{
    // The focus in the full name asks for an empty form; anywhere else the list is read
    // again and the current row shown again.
    const bool full = focusWidget() == edJobNameFull;
    cmbJobName->populateComboBox();
    // The list is read as the picker now stands.
    listCriteria.take();
    QReferencePanel::operateClearing(full);
    if (full) {
        tblReference->clearSelection();
        cmbJobName->setKey(QString());
        rowLevel = 0;
    } else {
        cmbList->select(currentJobKey);
        jobLines->jobKey = currentJobKey;
    }
    updateSearchButton();
    jobLines->operateClearing(full);
}

void PanelZvJobs::operateClearing()
{
    operateClearing(false);
}

void PanelZvJobs::operateSaving()
{
    // A section that is gone, marked at the top of the picker, fills it as well.
    if (levelText(0).trimmed().isEmpty() && !cmbJobName->cmbName[0]->showsUnlistedCode()) {
        WindowMessage::critical(this, tr("Ошибка"), tr("Не заполнено обязательное значение!"));
        cmbJobName->cmbName[0]->setFocus();
        return;
    }
    // The job and a resource line typed below it are stored together or not at all: the
    // line's own checks come before anything is written, and a line refused in the save
    // (another user deleted or changed it) takes the job's changes back with it.
    const bool withLine = !jobLines->AllFieldEmpty();
    if (!fineFields() || (withLine && !jobLines->fineFields()))
        return;
    lineInSave = withLine;
    const bool saved = saveRecord();
    lineInSave = false;
    if (!saved) {
        if (withLine)
            jobLines->headSaveUndone();
        return;
    }
    // A copy stored is the row shown from now on.
    const bool copy = !copiedJob.isEmpty();
    const QString code = copy ? recordCode : cmbList->currentCode();
    copiedJob.clear();
    operateClearing(false);
    cmbList->select(code);
    if (copy && copyRunning)
        storedCopy = code;
}

bool PanelZvJobs::beforeSave()
{
    if (!QReferencePanel::beforeSave())
        return false;
    const int level = deepestTypedLevel();
    if (level == 0)
        return true;
    refusal = ParentChain::refusal({"zv_jobs", "job_key", "hierarchy_key"},
                                   needUpdate() ? cmbList->currentCode() : QString(), levelCode(level - 1),
                                   tr("Наименование"), levelText(level - 1));
    return refusal.isEmpty();
}

bool PanelZvJobs::saveRecord()
{
    if (!writeRecordUnannounced())
        return false;
    if (lineInSave)
        jobLines->headSaveDone();
    announceSaved();
    return true;
}

bool PanelZvJobs::postSave()
{
    if (!QReferencePanel::postSave())
        return false;
    // A row whose sort code changed (its number, its section) keeps the rows below it
    // under it in the list.
    if (needUpdate() && !loadedPlace.isEmpty()) {
        const QString row = cmbList->currentCode();
        const QString code = selectText(
            QStringLiteral("SELECT hierarchy_code FROM %2zv_jobs WHERE job_key = %1").arg(sqlValue(row), tablePrefix));
        if (code != variantText(loadedPlace.value(QStringLiteral("hierarchy_code")))
            && !JobTree::rewriteCodesBelow(row, deepestTypedLevel(), &refusal))
            return false;
    }
    // A copy carries the lines listed below it, the line typed there included, never
    // writing to the job they belong to.
    if (!copiedJob.isEmpty() && !needUpdate())
        return jobLines->copyWithHead(recordCode, lineInSave, &refusal);
    return !lineInSave || jobLines->writeWithHead(&refusal);
}

// ---- picking and finding --------------------------------------------------------------

void PanelZvJobs::cmbJobNameChange(bool levelFinal, QString JobKey)
{
    // A row chosen by its name (in the picker or the name search) shows that row: what was
    // typed goes only after the question; "Нет" leaves the picker, the list and the form
    // as they were.
    if (!JobKey.isEmpty() && JobKey != formRecordCode() && JobKey != currentJobKey && !mayShowAnother()) {
        // The picker goes back where it was moved (the name search leaves it untouched, with
        // a name typed there).
        if (cmbJobName->currentKey() != currentJobKey)
            cmbJobName->setKey(currentJobKey);
        return;
    }
    currentJobKey = JobKey;
    if (!JobKey.isEmpty()) {
        listCriteria.take();
        populateList();
    }
    cmbList->select(currentJobKey);
    if (levelFinal)
        operateSelection(cmbList->currentIndex());
    // A section whose own row the new list lacks leaves its fields on the form, but its
    // resource lines are no longer the shown job's to edit.
    jobLines->setEnabled(cmbList->currentIndex() >= 0);
    updateSearchButton();
}

void PanelZvJobs::updateSearchButton()
{
    // The name search is for a form without a row of the list; it follows the list, not
    // the last key picked, which no clearing forgets and which would keep the button
    // disabled for good after the first row shown.
    pbContextSearchJob->setEnabled(cmbList->currentCode().isEmpty());
}

void PanelZvJobs::FindFromJobNumber()
{
    const QString number = typedNumber().toLower();
    if (number.isEmpty() || !cmbList->currentCode().isEmpty())
        return;
    const QString key = selectText(QStringLiteral("SELECT job_key FROM %2zv_jobs WHERE lower(trim(job_number)) = %1")
                                       .arg(sqlQuoted(number), tablePrefix));
    if (key.isEmpty())
        return;
    // The row found takes the place of the new row being typed: what was typed besides the
    // number goes only after the question ("Нет" keeps it, the number with it).
    const bool numberTyped = typedInto(edJobNumber);
    TypedInput::forget(edJobNumber);
    const bool typedBesides = partsHoldInput(this, true);
    if (numberTyped)
        TypedInput::mark(edJobNumber);
    if (typedBesides && !confirmed(anotherRecordQuestion()))
        return;
    cmbList->select(key);
}

void PanelZvJobs::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    auto *window = new DlgMeasures(QApplication::activeWindow(), code, true);
    connect(window->panel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

void PanelZvJobs::openSearch(const QString &title, const char *slot)
{
    auto *search = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("zv_jobs"),
                                        QStringLiteral("job_name"), QStringLiteral("job_key"), QString());
    search->setWindowTitle(title);
    connect(search->panel, SIGNAL(ContextSearchClose(QString)), this, slot);
    search->show();
}

void PanelZvJobs::pbContextSearchJob_clicked()
{
    openSearch(tr("Контекстный поиск"), SLOT(ContextJob(QString)));
}

void PanelZvJobs::ContextJob(QString JobKey)
{
    // A search cancelled (Esc, "Отмена") calls nothing: what the form holds stays.
    cmbJobNameChange(true, JobKey);
}

void PanelZvJobs::pbChangeParent_clicked()
{
    openSearch(tr("Выберите раздел"), SLOT(ChangeParent(QString)));
}

LoadedRow PanelZvJobs::shownPlace(const QString &row) const
{
    // The loaded row: its parent and code as they were read with the form's values.
    if (!row.isEmpty() && row == cmbList->currentCode())
        return loadedPlace;
    // A section picked without its own row in the list: the parent the picker shows it under.
    LoadedRow place;
    QString parent;
    for (int level = 0; level < pickerLevels; ++level) {
        const QString code = cmbJobName->cmbName[level] ? cmbJobName->cmbName[level]->currentCode() : QString();
        if (code == row) {
            place.set(QStringLiteral("hierarchy_key"), parent.isEmpty() ? QVariant() : QVariant(parent.toLongLong()));
            return place;
        }
        if (!code.isEmpty())
            parent = code;
    }
    return place;
}

void PanelZvJobs::ChangeParent(QString JobKey)
{
    const QString row = cmbJobName->currentKey();
    // The row is shown anew where it now stands: input typed into the form or its lines goes
    // only after the question ("Нет" moves nothing and keeps it).
    if (partsHoldInput(this, true)
        && !confirmed(tr("Изменения в окне не сохранены. Перенести строку в другой раздел и отказаться от них?")))
        return;
    QString refusal;
    // The message waits until the move's transaction has ended.
    if (!JobTree::moveUnder(this, row, shownPlace(row), JobKey, &refusal)) {
        if (!refusal.isEmpty())
            WindowMessage::critical(this, tr("Ошибка"), refusal);
        return;
    }
    operateClearing(true);
    populateList();
    cmbList->select(row);
}

