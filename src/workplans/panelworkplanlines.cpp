#include "panelworkplanlines.h"

#include "appglobals.h"
#include "columnfigures.h"
#include "database.h"
#include "decimalfields.h"
#include "displaylayout.h"
#include "dlgcontextsearch.h"
#include "dlgkoeff.h"
#include "guifunctions.h"
#include "jobtree.h"
#include "keyfilter.h"
#include "leadingnumberwidth.h"
#include "maintransaction.h"
#include "panelkeys.h"
#include "panelcontextsearch.h"
#include "panelhierarchy.h"
#include "panelkoeff.h"
#include "panelzvworkplanjoblines.h"
#include "planexpenses.h"
#include "planlinefigures.h"
#include "plantariffs.h"
#include "positivefigure.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"
#include "storedplanlines.h"
#include "textlimits.h"
#include "unlistedreference.h"
#include "unsavedresourceline.h"
#include "windowmessage.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlError>

#include <tuple>

using PlanExpenses::keyLiteral;

namespace {

QFont boldFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setWeight(75);
    return font;
}

// A caption over the inputs; it wraps rather than widen its column beyond the window.
QLabel *caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Computed values are written into the fields too: the length leaves room for the whole
// number with its sign and separator, and DecimalFields::putValue widens it for a longer
// one, so that the toolkit never cuts a shown value.
QDoubleEdit *numberEdit(QWidget *parent, const QString &name, int digits, int decimals, bool enabled = true)
{
    auto *edit = new QDoubleEdit(digits, decimals, parent);
    edit->setObjectName(name);
    edit->setMaxLength(qMax(10, digits + 2));
    edit->setEnabled(enabled);
    return edit;
}

QPopComboBoxWithRefDialog *koefCombo(QWidget *parent)
{
    auto *combo = new QPopComboBoxWithRefDialog(parent);
    combo->cmbComboBox->setMaxVisibleItems(10);
    // The value stands whole in the field (its name shows in the list).
    LeadingNumber::keepWhole(combo->cmbComboBox, QStringLiteral("0.000"));
    combo->setSizePolicy(QSizePolicy::Fixed, combo->sizePolicy().verticalPolicy());
    return combo;
}

} // namespace

PanelWorkPlanLines::PanelWorkPlanLines(QWidget *parent, QString code, bool notifySaved, QString PlanKey,
                                       QString TypePlanLine, QString PlanLineKey)
    : QReferencePanel(parent, notifySaved ? (EmitSignals | RowHeight) : RowHeight, code)
    , PlanKey(PlanKey)
    , TypePlanLine(TypePlanLine)
    , PlanLineKey(PlanLineKey)
    , record(QStringLiteral("ZV_Work_Plans_Lines"),
             {QStringLiteral("job_key"), QStringLiteral("volume"), QStringLiteral("norm"), QStringLiteral("norm_by"),
              QStringLiteral("price"), QStringLiteral("insurance"), QStringLiteral("other"),
              QStringLiteral("sum_by_volume"), QStringLiteral("cost_materials"), QStringLiteral("sum_full"),
              QStringLiteral("number_of_works"), QStringLiteral("temp_by"), QStringLiteral("koeff_norm"),
              QStringLiteral("koeff_insur"), QStringLiteral("koeff_other"), QStringLiteral("machines_typed"),
              QStringLiteral("materials_typed"), QStringLiteral("unit_machines"), QStringLiteral("unit_materials")})
{
    setObjectName(QStringLiteral("PanelWorkPlanLines"));
    createWidgets();
    installFilterRecursive(this, this);
    createActions();
}

// ---- form ---------------------------------------------------------------------------

void PanelWorkPlanLines::createWidgets()
{
    lblName->hide();
    edName->hide();
    gridLayout->removeWidget(lblList);
    gridLayout->removeWidget(cmbList);
    lblList->setText(tr("Список работ плана"));
    lblList->setMinimumWidth(110);
    // The caption stands over the first two columns: the volume's column is no wider than
    // its number needs.
    gridLayout->addWidget(lblList, 1, 0, 1, 2);
    gridLayout->addWidget(cmbList, 1, 2, 1, lastColumn - 1);

    createInputs();
    placeInputs();
    // Long job names must not widen the form beyond its window: the combos of the list and
    // of the job picker are as wide as the grid makes them and show the rest in their lists.
    QList<QComboBox *> longNames{cmbList};
    for (int level = 0; level < pnlJob->levels; ++level)
        longNames << pnlJob->cmbName[level];
    for (QComboBox *combo : longNames) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
    }
    // Every column of a figure takes its share of the width left; the number of works
    // keeps what its caption needs.
    for (int column = 0; column <= lastColumn; ++column)
        gridLayout->setColumnStretch(column, column == 0 ? 0 : 1);

    pnlJobLines = new PanelZvWorkPlanJobLines(this, QString(), false);
    pnlJobLines->PlanKey = PlanKey;
    // A click into the resources puts the user there: Alt+D then deletes the row clicked.
    pnlJobLines->tblReference->setFocusPolicy(Qt::ClickFocus);
    pnlJobLines->jobMayTakeDeletion = [this] { return resourceMayGo(); };
    pnlJobLines->storeJobFigures = [this](QString *refusalText) { return storeFiguresOfResources(refusalText); };
    connect(pnlJobLines, SIGNAL(resourcesStored()), this, SLOT(resourcesStored()));
    pnlJobLines->setEnabled(!pnlJob->currentKey().isEmpty());
    divJobLines = new QDivider(this, tr("Материалы; машины и механизмы; персонал"));
    gridLayout->addWidget(divJobLines, 8, 0, 1, lastColumn + 1);
    gridLayout->addWidget(pnlJobLines, 9, 0, 1, lastColumn + 1);

    setupList();
    populate();

    connect(cmbKoefNorm->cmbComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(koefNormChanged()));
    connect(cmbKoefInsurance->cmbComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(koefInsuranceChanged()));
    connect(cmbKoefOther->cmbComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(koefOtherChanged()));
    for (QPopComboBoxWithRefDialog *combo : {cmbKoefNorm, cmbKoefInsurance, cmbKoefOther})
        connect(combo, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
                SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));
    connect(pnlJob, SIGNAL(HierarchyChanges(bool, QString)), this, SLOT(jobPicked()));
    connect(pnlJobLines, SIGNAL(SumMaterialsChanged(QString)), this, SLOT(RecalcFromMaterials(QString)));
    connect(pbContextSearchJob, SIGNAL(clicked()), this, SLOT(pbContextSearchJob_clicked()));
    connectAll();
}

void PanelWorkPlanLines::createInputs()
{
    lblJob = new QLabel(tr("Работа"), this);
    lblJob->setFont(boldFont(lblJob));
    lblJob->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlJob = new PanelHierarchy(this, 4, QStringLiteral("zv_jobs"), QStringLiteral("job_name"),
                                QStringLiteral("job_key"), QStringLiteral("hierarchy_key"));
    pbContextSearchJob = new QPushButton(tr("Поиск"), this);
    pbContextSearchJob->setObjectName(QStringLiteral("pbContextSearchJob"));
    pbContextSearchJob->setFont(boldFont(pbContextSearchJob));
    pbContextSearchJob->setAutoDefault(false);
    pbContextSearchJob->setProperty("buttonNoClickByEnter", true);
    setFocusProxy(pbContextSearchJob);

    edNumberOfWorks = new QSelLineEdit(this, 0);
    edNumberOfWorks->setObjectName(QStringLiteral("edNumberOfWorks"));
    edNumberOfWorks->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,5}$")), edNumberOfWorks));
    TextLimits::limit(edNumberOfWorks, 5);
    edNumberOfWorks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A new job is done once unless the user says otherwise.
    edNumberOfWorks->setText(QStringLiteral("1"));
    edVolume = numberEdit(this, QStringLiteral("edVolume"), 10, 4);
    lblMeasure = new QLabel(this);
    lblMeasure->setObjectName(QStringLiteral("lblMeasure"));
    lblMeasure->setWordWrap(true);
    cmbKoefNorm = koefCombo(this);
    edNorm = numberEdit(this, QStringLiteral("edNorm"), 15, 7, false);
    edNormBy = numberEdit(this, QStringLiteral("edNormBy"), 17, 7, false);
    edTime = numberEdit(this, QStringLiteral("edTime"), 17, 4);
    edPrice = numberEdit(this, QStringLiteral("edPrice"), 17, 4);
    cmbKoefInsurance = koefCombo(this);
    edInsurance = numberEdit(this, QStringLiteral("edInsurance"), 17, 4, false);
    cmbKoefOther = koefCombo(this);
    edOther = numberEdit(this, QStringLiteral("edOther"), 17, 4, false);
    edMachines = numberEdit(this, QStringLiteral("edMachines"), 17, 4);
    edMaterials = numberEdit(this, QStringLiteral("edMaterials"), 17, 4);
    edSumFull = numberEdit(this, QStringLiteral("edSumFull"), 17, 2, false);
}

void PanelWorkPlanLines::placeInputs()
{
    gridLayout->addWidget(lblJob, 2, 0);
    gridLayout->addWidget(pnlJob, 2, 1, 1, lastColumn - 1);
    gridLayout->addWidget(pbContextSearchJob, 2, lastColumn);

    // A caption spans rows 3 to 5; the caption of a figure that has a coefficient stands
    // in row 3 with a rule under it and its unit in row 5. The coefficients stand in row 7
    // under their figures, so that the row of the figures fits a laptop's screen.
    const QList<QPair<int, QString>> single{
        {0, tr("Количество\nработ\nв расчетном\nпериоде")}, {1, tr("Объем")}, {2, tr("Ед. измер.")},
        {4, tr("Расход\nна объем,\nчел.-час")}, {5, tr("Время,\nчас")}, {6, tr("Оплата\nтруда,\nруб/час")},
        {9, tr("Эксплуатация\nмашин,\nруб")}, {10, tr("Затраты на\nматериалы,\nруб")},
        {11, tr("Сумма\nработы,\nруб")}};
    for (const auto &item : single)
        gridLayout->addWidget(caption(this, item.second), 3, item.first, 3, 1);
    const QList<QPair<int, QStringList>> withKoef{{3, {tr("Норма на ед. измер.,"), tr("чел.-час")}},
                                                  {7, {tr("Страховые взносы,"), tr("руб")}},
                                                  {8, {tr("Прочие,"), tr("руб")}}};
    for (const auto &item : withKoef) {
        gridLayout->addWidget(caption(this, item.second.at(0)), 3, item.first);
        gridLayout->addWidget(new QDivider(this, QString()), 4, item.first);
        gridLayout->addWidget(caption(this, item.second.at(1)), 5, item.first);
    }

    gridLayout->addWidget(edNumberOfWorks, 6, 0, Qt::AlignRight);
    const QList<QWidget *> inputs{edVolume, lblMeasure, edNorm,     edNormBy,    edTime,   edPrice,
                                  edInsurance, edOther, edMachines, edMaterials, edSumFull};
    for (int i = 0; i < inputs.size(); ++i)
        gridLayout->addWidget(inputs.at(i), 6, i + 1);

    auto *koefCaption = new QLabel(tr("коэф."), this);
    koefCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(koefCaption, 7, 2);
    gridLayout->addWidget(cmbKoefNorm, 7, 3);
    gridLayout->addWidget(cmbKoefInsurance, 7, 7);
    gridLayout->addWidget(cmbKoefOther, 7, 8);
}

void PanelWorkPlanLines::setupList()
{
    tblReference->columnTitles =
        QStringList{tr("Наименование"), QStringLiteral("line_key"), tr("Кол-во\nработ"), tr("Объем"), tr("Время"),
                    tr("Норма на ед.\nизмер., чел.-час"), tr("Расход на объем,\nчел.-час"), tr("Оплата\nтруда, руб/час"),
                    tr("Страховые\nвзносы, руб"), tr("Прочие,\nруб"), tr("Эксплуатация\nмашин, руб"),
                    tr("Затраты на\nматериалы, руб"), tr("Сумма\nработы, руб"), QString()};
    tblReference->columnWidths = distributeColumnWidths({220, 1, 60, 50, 50, 100, 120, 120, 90, 90, 90, 90, 90, 20},
                                                        {2}, {1, 13}, 1200, 25);
    tblReference->hiddenColumns = QList<int>{1, 13};
    tblReference->setCheckColumns(QList<int>{13});
    tblReference->fillColumn = 0;
    tblReference->widthMode = 2;
    // Each job's name stands whole, in two lines at the most, as the list wraps it: two
    // jobs of one table of norms never show the same beginning cut off. The rows are as
    // high as their names.
    tblReference->setWordWrap(true);
    tblReference->setColumnTextLines(0, 2);
    tblReference->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The figures in the Russian form of their columns: volumes, times and norms without
    // the zeros their scale writes out, the money a job's sum is made of with its four
    // places (as stored, summed and printed), the sum in kopecks; money grouped.
    tblReference->setColumnsDecimals({2}, 0, 0, false);
    tblReference->setColumnsDecimals({3, 4}, 0, 4, false);
    tblReference->setColumnsDecimals({5, 6}, 0, 7, false);
    tblReference->setColumnsDecimals({7, 8, 9, 10, 11}, 4, 4, true);
    tblReference->setColumnsDecimals({12}, 2, 2, true);
    tblReference->setupColumns();
}

// ---- list -------------------------------------------------------------------------

QString PanelWorkPlanLines::listQuery()
{
    const QString column = PlanExpenses::lineKeyColumn(TypePlanLine);
    // A job whose record in the jobs directory another user deleted is listed (and counted
    // in its line's cost), its name marked as a drop-down marks a code it does not hold.
    return QStringLiteral("SELECT %6, PL.line_key, PL.number_of_works, PL.volume, PL.temp_by, PL.norm, "
                          "PL.norm_by, PL.price, PL.insurance, PL.other, PL.sum_by_volume, PL.cost_materials, "
                          "PL.sum_full, PO.order_key FROM %1ZV_Work_Plans_Lines PL "
                          "LEFT JOIN %1zv_jobs ZVJ ON ZVJ.job_key = PL.job_key %2 "
                          "WHERE PL.Plan_key = %3 AND PL.%4 = %5 ORDER BY PL.line_key")
        .arg(tablePrefix, PlanExpenses::orderJoin(TypePlanLine, QStringLiteral("PL"), QStringLiteral("PO")),
             keyLiteral(PlanKey), column, keyLiteral(PlanLineKey),
             UnlistedReference::shownName(QStringLiteral("ZVJ.job_name_full"), QStringLiteral("PL.job_key"),
                                          QStringLiteral("ZVJ.job_key")));
}

void PanelWorkPlanLines::populate()
{
    const bool rowWasChosen = cmbList->currentIndex() >= 0;
    tblReference->clear();
    populateList();
    tblReference->clearSelection();
    cmbList->setCurrentIndex(-1);
    if (rowWasChosen)
        operateSelection(-1);
    populateComboBox();
}

// ---- record protocol ----------------------------------------------------------------

QString PanelWorkPlanLines::selectQuery()
{
    return QStringLiteral("SELECT volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, "
                          "sum_full, number_of_works, job_key, temp_by, koeff_norm, koeff_insur, koeff_other, "
                          "machines_typed, materials_typed, unit_machines, unit_materials "
                          "FROM %2ZV_Work_Plans_Lines WHERE line_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelWorkPlanLines::operateSelection(int index)
{
    // Another job chosen in the list: what is typed and not saved, in the job or its
    // resources, goes only after a question.
    if (!listChoiceMayGo())
        return;
    disconnectAll();
    recordLoaded = true;
    if (index < 0) {
        operateClearing(false);
    } else {
        loadRecord();
        if (lastReadFailed()) {
            // Not read: the form, its resources and the list stay on the job shown.
            connectAll();
            return;
        }
        pnlJobLines->setEnabled(!loadedJobKey.isEmpty());
        if (!loadedJobKey.isEmpty()) {
            pnlJobLines->JobKey = loadedJobKey;
            pnlJobLines->LineKey = cmbList->currentCode();
            pnlJobLines->populate();
        }
        // A cost the job's resources of its kind give is theirs, not typed.
        edMachines->setEnabled(pnlJobLines->kindCost(PlanLineFigures::machineType).isEmpty());
        edMaterials->setEnabled(pnlJobLines->kindCost(PlanLineFigures::materialType).isEmpty());
    }
    connectAll();
    emit rowSelected(cmbList->currentCode());
}

QString PanelWorkPlanLines::showStoredAnew()
{
    const QString shown = cmbList->currentCode();
    populate();
    if (shown.isEmpty())
        return QString();
    cmbList->select(shown);
    // A job another user deleted is said to be gone, named; the form is a new job then.
    return cmbList->currentCode() == shown ? QString() : shownRecordGoneText();
}

void PanelWorkPlanLines::fillFields(QSqlQuery query)
{
    recordLoaded = true;
    record.load(query);
    ++quietDepth;
    const auto text = [&query](int column) { return variantText(query.value(column)); };
    const auto put = [&text](QDoubleEdit *edit, int column) { DecimalFields::putValue(edit, text(column)); };
    put(edVolume, 0);
    pnlJobLines->Volume = edVolume->dbText();
    pnlJobLines->forgetVolumeChange();
    put(edNorm, 1);
    put(edNormBy, 2);
    put(edPrice, 3);
    put(edInsurance, 4);
    put(edOther, 5);
    put(edMachines, 6);
    put(edMaterials, 7);
    put(edSumFull, 8);
    edNumberOfWorks->setText(text(9));
    pnlJob->setKey(text(10));
    put(edTime, 11);
    loadedJobKey = pnlJob->currentKey();
    loadedKoefs = QStringList{text(12), text(13), text(14)};
    // Whether the user typed the machines and the materials, and the unit costs the line
    // was priced at, as the line recorded them.
    machinesTyped = text(15) == QLatin1String("1");
    materialsTyped = text(16) == QLatin1String("1");
    unitMachines = numberColumnText(query.value(17));
    unitMaterials = numberColumnText(query.value(18));
    JobKeyChanged();
    loadedKoefs.clear();
    --quietDepth;
}

// What the save writes of the form, in the order of the eighteen value columns from volume
// to unit_materials.
QStringList PanelWorkPlanLines::valueLiterals()
{
    return QStringList{sqlValue(edVolume->dbText()),
                       sqlValue(edNorm->dbText()),
                       sqlValue(edNormBy->dbText()),
                       sqlValue(edPrice->dbText()),
                       sqlValue(edInsurance->dbText()),
                       sqlValue(edOther->dbText()),
                       sqlValue(edMachines->dbText()),
                       sqlValue(edMaterials->dbText()),
                       sqlValue(edSumFull->dbText()),
                       sqlValue(edNumberOfWorks->text()),
                       sqlValue(edTime->dbText()),
                       sqlValue(cmbKoefNorm->cmbComboBox->currentCode()),
                       sqlValue(cmbKoefInsurance->cmbComboBox->currentCode()),
                       sqlValue(cmbKoefOther->cmbComboBox->currentCode()),
                       machinesTyped ? QStringLiteral("1") : QStringLiteral("0"),
                       materialsTyped ? QStringLiteral("1") : QStringLiteral("0"),
                       sqlValue(unitMachines),
                       sqlValue(unitMaterials)};
}

QString PanelWorkPlanLines::insertQuery()
{
    return PlanExpenses::fillStatement(
        QStringLiteral("INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, %1, job_key, volume, norm, norm_by, "
                       "price, insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, "
                       "koeff_norm, koeff_insur, koeff_other, machines_typed, materials_typed, unit_machines, "
                       "unit_materials) VALUES (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, "
                       "%17, %18, %19, %20, %21, %22, %23)"),
        QStringList{PlanExpenses::lineKeyColumn(TypePlanLine), sqlValue(recordCode), sqlValue(PlanKey),
                    sqlValue(PlanLineKey), sqlValue(pnlJob->currentKey())}
            + valueLiterals());
}

QString PanelWorkPlanLines::updateQuery()
{
    // A stored line keeps its job.
    return record.updateStatement(QStringList{sqlValue(loadedJobKey)} + valueLiterals(), jobCondition());
}

QString PanelWorkPlanLines::jobCondition() const
{
    return QStringLiteral("line_key = %1 AND Plan_key = %2 AND %3 = %4")
        .arg(sqlValue(cmbList->currentCode()), sqlValue(PlanKey), PlanExpenses::lineKeyColumn(TypePlanLine),
             keyLiteral(PlanLineKey));
}

bool PanelWorkPlanLines::beforeSave()
{
    if (!QReferencePanel::beforeSave()
        || !GuardedWrite::keepHead(QStringLiteral("zv_work_plans"), QStringLiteral("plan_key = ") + keyLiteral(PlanKey),
                                   tr("Запись не сохранена: план работ удалил другой пользователь. Обновите список."),
                                   &refusal, this))
        return false;
    // A section of the directory (a collection, a norm table) is no job of a plan; asked
    // within the save, which also sees a job another user has just made a section. A stored
    // line keeps the job it holds as it stands (updateQuery): only a job chosen for a new
    // line must be one.
    if (needUpdate())
        return true;
    const QString notAJob = JobTree::jobRefusal(this, pnlJob->currentKey());
    if (notAJob.isEmpty())
        return true;
    refusal = notAJob;
    return false;
}

QList<RecordReference> PanelWorkPlanLines::savedReferences()
{
    const bool stored = needUpdate();
    QList<RecordReference> references;
    const QList<QPair<const StoredLink *, QPopComboBoxWithRefDialog *>> coefficients{
        {&StoredLinks::planJobNormCoefficient, cmbKoefNorm},
        {&StoredLinks::planJobInsuranceCoefficient, cmbKoefInsurance},
        {&StoredLinks::planJobOtherCoefficient, cmbKoefOther}};
    for (const auto &column : coefficients) {
        const QString key = column.second->cmbComboBox->currentCode();
        references << RecordReference{*column.first, key, column.second->cmbComboBox->currentText(),
                                      stored && record.holds(QLatin1String(column.first->column), key)};
    }
    return references;
}

bool PanelWorkPlanLines::writeRecord()
{
    const bool updating = needUpdate();
    const bool written = QReferencePanel::writeRecord();
    if (!record.afterWrite(written, updating, jobCondition(), selectQuery(), &refusal)) {
        // The job's figures moved with the resource another user deleted or changed: that is named.
        pnlJobLines->explainJobRefusal(&refusal);
        return false;
    }
    // The job's resources go with it, in its transaction.
    pnlJobLines->JobKey = updating ? loadedJobKey : pnlJob->currentKey();
    if (!pnlJobLines->writeWithJob(recordCode, &refusal))
        return false;
    // A copy takes the resources of the job it copies.
    if (!copiedLine.isEmpty() && !pnlJobLines->copyShownTo(copiedLine, recordCode, &refusal))
        return false;
    // So do the expense line's cost and tariff and the plan's tariff.
    return PlanTariffs::bringAlong(this, PlanKey, &refusal) == PlanTariffs::Outcome::Done;
}

QString PanelWorkPlanLines::deleteQuery()
{
    return QStringLiteral("DELETE FROM %4ZV_Work_Plans_Lines WHERE line_key = %1 AND Plan_key = %2 AND %3 = %5")
        .arg(sqlValue(cmbList->currentCode()), sqlValue(PlanKey), PlanExpenses::lineKeyColumn(TypePlanLine),
             tablePrefix, keyLiteral(PlanLineKey));
}

void PanelWorkPlanLines::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(line_key) FROM %1ZV_Work_Plans_Lines").arg(tablePrefix));
}

// A deleted job takes its resources, in the deletion's transaction.
bool PanelWorkPlanLines::beforeDelete()
{
    QSqlQueryWithLog query(mainDatabase);
    const bool deleted = PlanExpenses::deleteJobResources(query, cmbList->currentCode());
    errorMessage(query, 3);
    return deleted;
}

// The expense line's cost and tariff and the plan's tariff follow: a line whose last job
// went costs nothing until its cost is typed again.
bool PanelWorkPlanLines::afterDelete()
{
    if (!PlanExpenses::lineHasJobs(PlanKey, TypePlanLine, PlanLineKey)) {
        const QString table = QStringLiteral("zv_work_plan_%1_exps").arg(TypePlanLine);
        const QString sums = TypePlanLine == QLatin1String("defect") ? QStringLiteral("total_sum = 0, work_sum = 0")
                                                                     : QStringLiteral("total_sum = 0");
        QSqlQueryWithLog query(mainDatabase);
        if (!query.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
                            .arg(table, sums, PlanExpenses::lineKeyColumn(TypePlanLine), keyLiteral(PlanLineKey)))) {
            errorMessage(query, 3);
            return false;
        }
    }
    jobDeleted = PlanTariffs::bringAlong(this, PlanKey, &refusal) == PlanTariffs::Outcome::Done;
    return jobDeleted;
}

// ---- save, delete, clear --------------------------------------------------------------

void PanelWorkPlanLines::operateSaving()
{
    saveJob();
}

bool PanelWorkPlanLines::saveJob()
{
    if (!fineFields())
        return false;
    // A stored job keeps the job it holds, also one gone from the jobs directory (the list
    // marks it): its figures are saved as they stand. A stored row that names no job at all
    // has nothing to keep.
    if (needUpdate() && loadedJobKey.isEmpty()) {
        WindowMessage::warning(this, tr("Внимание!"),
                             tr("Работа не сохранена: в строке не указана работа. Удалите строку (Alt+D) и "
                                "выберите работу заново."),
                             QMessageBox::Ok);
        return false;
    }
    if (!needUpdate() && pnlJob->cmbName[0]->currentCode().isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка"), tr("Не выбрана работа!"));
        pnlJob->cmbName[0]->setFocus();
        return false;
    }
    // A resource typed in the edit row is saved with its job. Its figures come first: a
    // cost of materials below zero comes from them, and the one to correct is its own.
    const bool resourceTyped = !pnlJobLines->AllFieldsInLineIsEmpty();
    if (resourceTyped && !pnlJobLines->figuresNotNegative())
        return false;
    if (!figuresAcceptable())
        return false;
    // It must be complete too.
    if (resourceTyped && !pnlJobLines->fineFields())
        return false;
    const bool inserting = !needUpdate();
    if (!saveRecord()) {
        // Nothing is stored: the resources stay those of the line shown.
        pnlJobLines->LineKey = cmbList->currentCode();
        return false;
    }
    // The resource saved, the resources' panel empties its edit row and tells its total.
    if (resourceTyped)
        pnlJobLines->operateClearing(true);
    const QString code = cmbList->currentCode();
    populate();
    cmbList->select(code);
    if (inserting) {
        // The form stays a new job: its resources belong to no saved job yet, and a change
        // of its volume must not rewrite the resources of the job just saved.
        pnlJobLines->LineKey.clear();
        pnlJobLines->JobKey = pnlJob->currentKey();
    }
    emit JobSumChanged();
    return true;
}

void PanelWorkPlanLines::operateCopying()
{
    const int row = cmbList->currentIndex();
    if (row < 0) {
        WindowMessage::information(this, tr("Копирование работы"),
                                   tr("Выберите в списке сохранённую работу, которую нужно скопировать."),
                                   QMessageBox::Ok);
        return;
    }
    // The edit row of the resources belongs to the job shown: a stored resource shown there
    // as stored leaves it, one typed and not saved only when the user agrees.
    if (!pnlJobLines->AllFieldsInLineIsEmpty()) {
        const bool storedAsShown = pnlJobLines->cmbList->currentIndex() >= 0 && !pnlJobLines->editsUnsaved();
        if (!storedAsShown
            && !unsavedResourceLineMayGo(this, pnlJobLines->cmbElementKey->currentText(), shownJobKey))
            return;
        pnlJobLines->clearEditRow();
    }
    const QString original = cmbList->currentCode();
    const LoadedRecord loaded = record;
    // The form is saved as a new job of the line: the list lets go of the stored one.
    copiedLine = original;
    {
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(-1);
    }
    const bool copied = saveJob();
    copiedLine.clear();
    if (!copied) {
        // The form shows the stored job with what was typed in it, as before.
        record = loaded;
        {
            const QSignalBlocker blocker(cmbList);
            cmbList->select(original);
        }
        tblReference->selectRow(cmbList->currentIndex());
        pnlJobLines->LineKey = original;
        return;
    }
    // The copy is shown, as stored.
    cmbList->select(recordCode);
}

bool PanelWorkPlanLines::figuresAcceptable()
{
    if (!PositiveFigure::checkCount(edNumberOfWorks, tr("Количество работ"), 5)
        || !PositiveFigure::check(edVolume, tr("Объем")))
        return false;
    // The figures the user may type are hours and costs: none below zero (a job may have
    // none of them).
    const QList<QPair<QDoubleEdit *, QString>> typed{{edTime, tr("Время")},
                                                     {edPrice, tr("Оплата труда")},
                                                     {edMachines, tr("Эксплуатация машин")},
                                                     {edMaterials, tr("Затраты на материалы")}};
    for (const auto &figure : typed) {
        if (!figure.first->dbText().isEmpty() && !PositiveFigure::checkNotNegative(figure.first, figure.second))
            return false;
    }
    // Every figure the job's row is written with, typed or computed, as its column keeps it
    // (NUMERIC(17,2) of the sum, (17,7) of the norms, (17,4) of the others).
    const ColumnFigures::Column sum = ColumnFigures::numeric(17, 2);
    const ColumnFigures::Column norm = ColumnFigures::numeric(17, 7);
    const ColumnFigures::Column other = ColumnFigures::numeric(17, 4);
    const QList<std::tuple<QString, QString, ColumnFigures::Column, QDoubleEdit *>> figures{
        {tr("Объем"), edVolume->dbText(), other, edVolume},
        {tr("Норма на ед. измер."), edNorm->dbText(), norm, edVolume},
        {tr("Расход на объем"), edNormBy->dbText(), norm, edVolume},
        {tr("Время"), edTime->dbText(), other, edTime},
        {tr("Оплата труда"), edPrice->dbText(), other, edPrice},
        {tr("Страховые взносы"), edInsurance->dbText(), other, edPrice},
        {tr("Прочие"), edOther->dbText(), other, edPrice},
        {tr("Эксплуатация машин"), edMachines->dbText(), other, machinesTyped ? edMachines : edVolume},
        {tr("Затраты на материалы"), edMaterials->dbText(), other, materialsTyped ? edMaterials : edVolume},
        {tr("Сумма работы"), edSumFull->dbText(), sum, edVolume},
        {tr("Цена машин за единицу"), unitMachines, other, edVolume},
        {tr("Цена материалов за единицу"), unitMaterials, other, edVolume}};
    for (const auto &figure : figures) {
        const QString beyond = ColumnFigures::refusal(QStringLiteral("«%1»").arg(std::get<0>(figure)),
                                                      std::get<1>(figure), std::get<2>(figure));
        if (beyond.isEmpty())
            continue;
        WindowMessage::critical(this, tr("Неверное значение"), beyond + tr(" Уменьшите объем или цены работы."),
                              QMessageBox::Ok);
        std::get<3>(figure)->setFocus();
        return false;
    }
    return true;
}

QString PanelWorkPlanLines::jobMeasure(const QString &jobKey)
{
    return jobKey.isEmpty() ? QString()
                            : selectText(QStringLiteral("SELECT measure_key FROM %1zv_jobs WHERE job_key = %2")
                                             .arg(tablePrefix, keyLiteral(jobKey)));
}

void PanelWorkPlanLines::operateDeletion()
{
    // Alt+D deletes what the part the user is in shows: in the materials, machines and
    // personnel their row, elsewhere the job.
    const QWidget *focused = QApplication::focusWidget();
    if (focused && pnlJobLines->isAncestorOf(focused)) {
        pnlJobLines->operateDeletion();
        return;
    }
    // Only a stored job is deleted; the question names it as the list shows it.
    const int row = cmbList->currentIndex();
    if (row < 0)
        return;
    const QAbstractItemModel *list = tblReference->model();
    deleteQuestion = tr("Удалить работу «%1» (объем %2, сумма %3 руб.) вместе с её материалами, машинами и "
                        "персоналом?")
                         .arg(list->index(row, 0).data().toString(),
                              shownFigure(list->index(row, 3).data().toString(), 0, 4, false),
                              shownMoney(list->index(row, 12).data().toString()));
    jobDeleted = false;
    QReferencePanel::operateDeletion();
    // "Нет", or a deletion refused: the job stays in the form as it was.
    if (jobDeleted)
        populate();
    emit JobSumChanged();
}

bool PanelWorkPlanLines::resourceMayGo()
{
    // What the program computed in the job's fields from the resource being edited (its
    // materials, its sum) is no input of the job's: only what the user typed into the job.
    if (cmbList->currentIndex() < 0 || !editsUnsaved())
        return true;
    WindowMessage::information(this, tr("Работа не сохранена"),
                               tr("В работе «%1» есть изменения, которые не сохранены. Сохраните их («Ok») или "
                                  "отмените (Esc), затем удалите строку материалов, машин или персонала.")
                                   .arg(currentListText(0)),
                               QMessageBox::Ok);
    return false;
}

bool PanelWorkPlanLines::storeFiguresOfResources(QString *refusalText)
{
    const QString key = cmbList->currentCode();
    QList<StoredPlanLines::Line> lines;
    QSqlError error;
    if (!StoredPlanLines::read(mainDatabase, QStringLiteral("PL.line_key = ") + keyLiteral(key), &lines, &error)) {
        reportStatementFailure(this, QStringLiteral("SELECT ... FROM ZV_Work_Plans_Lines"), error);
        return false;
    }
    if (lines.isEmpty()) {
        *refusalText = tr("Строка не удалена: работу плана удалил другой пользователь. Обновите список.");
        return false;
    }
    // The resources whose element is gone count as the kind the job was shown with: its
    // stored figures still hold the resource deleted now.
    StoredPlanLines::Line &line = lines.first();
    if (!pnlJobLines->goneResourcesKind().isEmpty())
        line.goneKind = pnlJobLines->goneResourcesKind();
    const StoredPlanLines::Figures figures = StoredPlanLines::figure(line);
    if (StoredPlanLines::differ(line, figures)) {
        // The job is written only while it is as it was loaded.
        const QString table = QStringLiteral("ZV_Work_Plans_Lines");
        QSqlQueryWithLog write(mainDatabase);
        const GuardedWrite::Result result = GuardedWrite::exec(
            write,
            GuardedWrite::updateStatement(table, StoredPlanLines::figureColumns(),
                                          StoredPlanLines::figureValues(figures), jobCondition(), record.loaded()),
            table, jobCondition());
        if (result == GuardedWrite::Result::Failed) {
            errorMessage(write, 3);
            return false;
        }
        if (result != GuardedWrite::Result::Done) {
            *refusalText = GuardedWrite::refusal(
                result, tr("Строка не удалена: работу изменил другой пользователь. Обновите список."),
                tr("Строка не удалена: работу плана удалил другой пользователь. Обновите список."));
            return false;
        }
    }
    return PlanTariffs::bringAlong(this, PlanKey, refusalText) == PlanTariffs::Outcome::Done;
}

void PanelWorkPlanLines::resourcesStored()
{
    // The job as stored with the deletion: its figures in the form, the list and the label.
    const QString code = cmbList->currentCode();
    populate();
    cmbList->select(code);
    pnlJobLines->tblReference->setFocus();
    emit JobSumChanged();
}

void PanelWorkPlanLines::operateClearing(bool changeFocus)
{
    Q_UNUSED(changeFocus)
    const QWidget *focused = QApplication::focusWidget();
    const bool onList = focused && (focused == cmbList || focused == cmbList->lineEdit());
    // Esc in a loaded row takes back what was typed: the row shows as stored again, its
    // coefficients and figures with it, and the resources' edit row is emptied.
    if (!onList && cmbList->currentIndex() >= 0) {
        operateSelection(cmbList->currentIndex());
        return;
    }
    fullClear();
}

void PanelWorkPlanLines::operateClearing()
{
    operateClearing(false);
}

void PanelWorkPlanLines::fullClear()
{
    recordLoaded = false;
    ++quietDepth;
    // The resources panel lets go of the job first: nothing computed while the form is
    // emptied may reach the resources of the job shown before.
    pnlJobLines->LineKey.clear();
    pnlJobLines->JobKey.clear();
    {
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(-1);
    }
    clearWidgets(this);
    edNumberOfWorks->setText(QStringLiteral("1"));
    pnlJob->setKey(QString());
    loadedJobKey.clear();
    recordCode.clear();
    --quietDepth;
    JobKeyChanged();
    tblReference->clearSelection();
    populateComboBox();
    pnlJobLines->operateClearing(true);
    // A new job of the line, as the program prepared it.
    formShowsNewRecord();
    takeInputsAsShown();
    if (pnlJob->cmbName[0])
        pnlJob->cmbName[0]->setFocus();
}

bool PanelWorkPlanLines::eventFilter(QObject *watched, QEvent *event)
{
    return takePanelKey(this, watched, event) || QReferencePanel::eventFilter(watched, event);
}

// ---- job search and the coefficients' book ---------------------------------------------

void PanelWorkPlanLines::pbContextSearchJob_clicked()
{
    // A job is found by its code ("СС-01", "58-01-001-01") as by its name: both are
    // searched and listed, the code first.
    auto *search = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("zv_jobs"),
                                        QStringLiteral("COALESCE(job_number || ' ', '') || job_name"),
                                        QStringLiteral("job_key"));
    connect(search->panel, SIGNAL(ContextSearchClose(QString)), this, SLOT(ContextJob(QString)));
    search->show();
}

void PanelWorkPlanLines::ContextJob(QString JobKey)
{
    // A search cancelled calls nothing: the line stays as it is.
    pnlJob->chooseKey(JobKey);
    jobPicked();
}

// ---- a job picked -------------------------------------------------------------------------

void PanelWorkPlanLines::jobPicked()
{
    const QString chosen = pnlJob->currentKey();
    if (chosen == shownJobKey)
        return;
    if (!jobMayChange()) {
        // The picker shows the job the form keeps.
        const QSignalBlocker blocker(pnlJob);
        pnlJob->setKey(shownJobKey);
        return;
    }
    if (cmbList->currentIndex() >= 0)
        startNewLine();
    // A volume typed for a job of another unit of measure is none of the new job's; one typed
    // before any job is (the sections of the directory passed on the way have no unit).
    const QString measure = jobMeasure(chosen);
    if (!volumeUnit.isEmpty() && !measure.isEmpty() && volumeUnit != measure)
        edVolume->clear();
    JobKeyChanged();
}

bool PanelWorkPlanLines::jobMayChange()
{
    const int row = cmbList->currentIndex();
    if (row >= 0) {
        const QString stored = tblReference->model()->index(row, 0).data().toString();
        if (WindowMessage::question(this, tr("Работа сохранённой строки"),
                                    tr("Работа «%1» сохранена в строке плана и в ней не меняется. Выбранная работа "
                                       "будет сохранена новой строкой со своими нормой, ценами и суммой, а строка «%1» "
                                       "останется в списке как есть. Продолжить?")
                                        .arg(stored),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
            return false;
    }
    if (pnlJobLines->AllFieldsInLineIsEmpty())
        return true;
    return unsavedResourceLineMayGo(this, pnlJobLines->cmbElementKey->currentText(), shownJobKey);
}

void PanelWorkPlanLines::startNewLine()
{
    {
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(-1);
    }
    tblReference->clearSelection();
    recordLoaded = false;
    loadedJobKey.clear();
    recordCode.clear();
    record.clear();
    pnlJobLines->LineKey.clear();
    // The job chosen is the user's input for a new line: the form shows no stored one.
    formShowsNewRecord();
}

void PanelWorkPlanLines::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    auto *book = new DlgKoeff(QApplication::activeWindow(), code, true);
    connect(book->panel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    book->show();
}
