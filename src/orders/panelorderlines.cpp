// The form of the order lines: the job picker with its search, the payment source, the
// captions and the plan and fact rows of values with their coefficient combos, the
// embedded job lines, the list's columns, the keyboard and the reference books.
#include "panelorderlines.h"

#include "appglobals.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "desktopwidth.h"
#include "dlgcontextsearch.h"
#include "dlgkoeff.h"
#include "dlgpaymentsources.h"
#include "displaylayout.h"
#include "keyfilter.h"
#include "leadingnumberwidth.h"
#include "orderlinefigures.h"
#include "panelcontextsearch.h"
#include "panelhierarchy.h"
#include "panelkeys.h"
#include "panelkoeff.h"
#include "panelpaymentsources.h"
#include "panelzvorderjoblines.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "shownnumbers.h"
#include "typedinput.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

// Columns of the grid: the captions and the values of a row (in one line of 13, or on a
// narrow desktop in two bands of at most 7).
const int gridColumns = 14;
const int narrowGridColumns = 8;

// A desktop at most this wide gets the short captions.
const int narrowDesktopWidth = 1199;

bool narrowDesktop()
{
    return availableDesktopWidth() <= narrowDesktopWidth;
}

QString byDesktop(const QString &narrow, const QString &wide)
{
    return narrowDesktop() ? narrow : wide;
}

} // namespace

PanelOrderLines::PanelOrderLines(QWidget *parent, QString infoKey, bool mode, QString orderKey, QString orderDate)
    : QReferencePanel(parent, mode ? RowHeight | EmitSignals : RowHeight, infoKey)
    , orderKey(orderKey)
    , orderDate(orderDate)
{
    setObjectName(QStringLiteral("PanelOrderLines"));
    createWidgets();
    operateColumnsInfo();

    connect(pbContextSearchJob, SIGNAL(clicked()), this, SLOT(pbContextSearchJob_clicked()));
    connect(jobHierarchy, SIGNAL(HierarchyChanges(bool,QString)), this, SLOT(JobKeyChanged()));
    connect(cmbSource, SIGNAL(selectFromList(QPopComboBoxWithRefDialog*,QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog*,QString)));
    const QList<QPair<QPopComboBoxWithRefDialog *, const char *>> koefSlots = {
        {cmbKoefNormPlan, SLOT(koefNormPlanChanged())},
        {cmbKoefNormFact, SLOT(koefNormFactChanged())},
        {cmbKoefInsurancePlan, SLOT(koefInsurancePlanChanged())},
        {cmbKoefInsuranceFact, SLOT(koefInsuranceFactChanged())},
        {cmbKoefOtherPlan, SLOT(koefOtherPlanChanged())},
        {cmbKoefOtherFact, SLOT(koefOtherFactChanged())}};
    for (const auto &koef : koefSlots) {
        connect(koef.first, SIGNAL(selectFromList(QPopComboBoxWithRefDialog*,QString)), this,
                SLOT(comboBox_select(QPopComboBoxWithRefDialog*,QString)));
        connect(koef.first->cmbComboBox, SIGNAL(currentIndexChanged(int)), this, koef.second);
    }
    connect(jobLines, SIGNAL(SumMaterialsChanged(QString,QString)), this, SLOT(RecalcFromMaterials(QString,QString)));
    connect(jobLines, &PanelZvOrderJobLines::materialsCostStored, this, &PanelOrderLines::jobMaterialsStored);
    connectAll();

    installFilterRecursive(this, this);
    createActions();
}

PanelOrderLines::RowFields PanelOrderLines::rowFields(int plan) const
{
    if (plan == 0)
        return {edVolumePlan,     edNormPlan,          edNormByPlan,     edTimePlan,           edPricePlan,
                edInsurancePlan,  edOtherPlan,         edSumByVolumePlan, edCostMaterialsPlan, edSumFullPlan,
                cmbKoefNormPlan,  cmbKoefInsurancePlan, cmbKoefOtherPlan};
    return {edVolumeFact,     edNormFact,          edNormByFact,      edTimeFact,           edPriceFact,
            edInsuranceFact,  edOtherFact,         edSumByVolumeFact, edCostMaterialsFact,  edSumFullFact,
            cmbKoefNormFact,  cmbKoefInsuranceFact, cmbKoefOtherFact};
}

// ---- the form ------------------------------------------------------------------------------

QLabel *PanelOrderLines::caption(const QString &text, bool bold)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    if (bold) {
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
    }
    return label;
}

QDoubleEdit *PanelOrderLines::decimalField(const QString &name, int digits, int decimals)
{
    return DecimalFields::makeField(this, name, digits, decimals);
}

QPopComboBoxWithRefDialog *PanelOrderLines::refCombo(const QString &name)
{
    // The composite keeps its class name as object name: the input functions know it by
    // it. Its inner combo takes the name of the input.
    auto *combo = new QPopComboBoxWithRefDialog(this);
    combo->cmbComboBox->setObjectName(name);
    combo->cmbComboBox->setMaxVisibleItems(10);
    return combo;
}

QPopComboBoxWithRefDialog *PanelOrderLines::koefCombo(const QString &name)
{
    QPopComboBoxWithRefDialog *combo = refCombo(name);
    // A coefficient reads alike on both databases ("1,2 (норма)", where PostgreSQL writes
    // the scale of the column out: "1.200000 (норма)"), also after its book re-read it.
    QPopStandardItemModel *items = combo->cmbComboBox->itemModel();
    connect(items, &QPopStandardItemModel::rowPopulated, this, [this, items](int row, QSqlQuery) {
        QStandardItem *item = items->item(row, 0);
        if (!item)
            return;
        const QString text = item->text();
        const QString value = getKoefValue(text);
        item->setText(shownFigure(value, 0, 6, false) + text.mid(value.size()));
    });
    // The value stands whole in the field (its name shows in the list): the combo is as
    // wide as the values of its list need, as they read once written as above.
    LeadingNumber::keepWhole(combo->cmbComboBox, QStringLiteral("0.000"));
    combo->setSizePolicy(QSizePolicy::Fixed, combo->sizePolicy().verticalPolicy());
    return combo;
}

void PanelOrderLines::createWidgets()
{
    const bool narrow = narrowDesktop();
    gridLayout->removeWidget(lblName);
    gridLayout->removeWidget(edName);
    lblName->hide();
    edName->hide();
    const int columns = narrow ? narrowGridColumns : gridColumns;
    const QList<int> stretching =
        narrow ? QList<int>{1, 2, 3, 4, 5, 6, 7} : QList<int>{3, 4, 5, 6, 8, 10, 11, 12, 13};
    for (int column = 0; column < columns; ++column)
        gridLayout->setColumnStretch(column, stretching.contains(column) ? 1 : 0);

    // Row 0: the list of the order's jobs.
    lblList->setText(byDesktop(tr("Список\nработ\nнаряда"), tr("Список работ\nнаряд-заказа")));
    lblList->setStyleSheet(QStringLiteral("QLabel {  min-width: 50px; max-width:150px; }"));
    lblList->setMinimumWidth(145);
    gridLayout->removeWidget(cmbList);
    gridLayout->addWidget(cmbList, 0, 1, 1, columns - 1);

    // Row 1: the job.
    lblJob = caption(tr("Работа"), true);
    lblJob->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(lblJob, 1, 0);
    jobHierarchy = new PanelHierarchy(this, 4, QStringLiteral("zv_jobs"), QStringLiteral("job_name"),
                                      QStringLiteral("job_key"), QStringLiteral("hierarchy_key"));
    jobHierarchy->setObjectName(QStringLiteral("jobHierarchy"));
    // The job picker chooses the job the editor shows, as the list does: it is no input of
    // the form (the user's choice marks it all the same: jobPickedForGoneRows).
    criteriaInputs = {jobHierarchy};
    // The user's choice in a level marks the picker (another job for rows whose job is gone).
    for (QPopComboBox *level : jobHierarchy->cmbName)
        TypedInput::watch(level);
    gridLayout->addWidget(jobHierarchy, 1, 1, 1, columns - 2);
    pbContextSearchJob = new QPushButton(tr("Поиск"), this);
    pbContextSearchJob->setObjectName(QStringLiteral("pbContextSearchJob"));
    QFont bold = pbContextSearchJob->font();
    bold.setWeight(75);
    pbContextSearchJob->setFont(bold);
    pbContextSearchJob->setStyleSheet(QStringLiteral("QPushButton {min-width: 70px; max-width: 70px; }"));
    pbContextSearchJob->setAutoDefault(false);
    pbContextSearchJob->setDefault(false);
    pbContextSearchJob->setProperty("buttonNoClickByEnter", true);
    gridLayout->addWidget(pbContextSearchJob, 1, columns - 1, Qt::AlignRight);
    setFocusProxy(pbContextSearchJob);

    // Row 2: the payment source.
    lblSource = caption(byDesktop(tr("Источник\nсредств\nоплаты"), tr("Источник средств\nоплаты")));
    lblSource->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(lblSource, 2, 0);
    cmbSource = refCombo(QStringLiteral("cmbSource"));
    cmbSource->cmbComboBox->populate(
        QStringLiteral("SELECT source_Name, source_key FROM %1zv_payment_sources ORDER BY source_Name")
            .arg(tablePrefix));
    gridLayout->addWidget(cmbSource, 2, 1, 1, columns - 1);

    // The rows of values of the plan and the fact with their captions and units.
    RowFields rows[2];
    for (int plan : {0, 1}) {
        const QString suffix = plan == 0 ? QStringLiteral("Plan") : QStringLiteral("Fact");
        QDoubleEdit *volume = decimalField(QStringLiteral("edVolume") + suffix, 10, 4);
        if (narrow)
            volume->setStyleSheet(QStringLiteral("QDoubleEdit {  min-width: 60px; max-width: 60px;}"));
        QPopComboBoxWithRefDialog *koefNorm = koefCombo(QStringLiteral("cmbKoefNorm") + suffix);
        QDoubleEdit *norm = decimalField(QStringLiteral("edNorm") + suffix, 15, 7);
        QDoubleEdit *normBy = decimalField(QStringLiteral("edNormBy") + suffix, 15, 7);
        QDoubleEdit *time = decimalField(QStringLiteral("edTime") + suffix, 12, 6);
        QDoubleEdit *price = decimalField(QStringLiteral("edPrice") + suffix, 15, 2);
        QPopComboBoxWithRefDialog *koefInsurance = koefCombo(QStringLiteral("cmbKoefInsurance") + suffix);
        QDoubleEdit *insurance = decimalField(QStringLiteral("edInsurance") + suffix, 17, 4);
        QPopComboBoxWithRefDialog *koefOther = koefCombo(QStringLiteral("cmbKoefOther") + suffix);
        QDoubleEdit *other = decimalField(QStringLiteral("edOther") + suffix, 17, 4);
        QDoubleEdit *sumByVolume = decimalField(QStringLiteral("edSumByVolume") + suffix, 17, 4);
        QDoubleEdit *costMaterials = decimalField(QStringLiteral("edCostMaterials") + suffix, 17, 4);
        QDoubleEdit *sumFull = decimalField(QStringLiteral("edSumFull") + suffix, 17, 2);
        for (QDoubleEdit *computed : {norm, normBy, insurance, other, sumFull})
            computed->setEnabled(false);
        // What the program puts in shows its own decimals: a norm as the directory gives
        // it, hours and money with two at least (26,88 and 28,00; 455,70 руб.), never the
        // zeros of the field's scale (26,880000) nor a whole number's one (28,0).
        norm->setLeastShownDecimals(0);
        for (QDoubleEdit *figure : {normBy, time, price, insurance, other, sumByVolume, costMaterials, sumFull})
            figure->setLeastShownDecimals(2);
        // A stored figure is shown whole, with as many decimals as its column keeps: an
        // hour price or a sum of four places written by another program (the time's column
        // keeps any).
        for (QDoubleEdit *figure : {volume, price, sumByVolume, costMaterials, sumFull})
            figure->setStoredDecimals(OrderLineFigures::storedDecimals);
        time->setStoredDecimals(DecimalFields::anyScale());
        rows[plan] = {volume, norm,          normBy,  time,     price,         insurance, other,
                      sumByVolume, costMaterials, sumFull, koefNorm, koefInsurance, koefOther};
        if (plan == 0) {
            edVolumePlan = volume;
            cmbKoefNormPlan = koefNorm;
            edNormPlan = norm;
            edNormByPlan = normBy;
            edTimePlan = time;
            edPricePlan = price;
            cmbKoefInsurancePlan = koefInsurance;
            edInsurancePlan = insurance;
            cmbKoefOtherPlan = koefOther;
            edOtherPlan = other;
            edSumByVolumePlan = sumByVolume;
            edCostMaterialsPlan = costMaterials;
            edSumFullPlan = sumFull;
        } else {
            edVolumeFact = volume;
            cmbKoefNormFact = koefNorm;
            edNormFact = norm;
            edNormByFact = normBy;
            edTimeFact = time;
            edPriceFact = price;
            cmbKoefInsuranceFact = koefInsurance;
            edInsuranceFact = insurance;
            cmbKoefOtherFact = koefOther;
            edOtherFact = other;
            edSumByVolumeFact = sumByVolume;
            edCostMaterialsFact = costMaterials;
            edSumFullFact = sumFull;
        }
    }
    lblMeasure = caption(QString());
    lblMeasure->setObjectName(QStringLiteral("lblMeasure"));
    if (narrow)
        lblMeasure->setStyleSheet(QStringLiteral("QLabel {  min-width: 60px; max-width: 60px;}"));
    const int bands = arrangeValues(rows, narrow);

    // The materials, machines and personnel of the job.
    const int jobLinesRow = firstValueRow + bands * bandRows;
    dvdJobLines = new QDivider(this, tr("Материалы; машины и механизмы; персонал"));
    dvdJobLines->setObjectName(QStringLiteral("dvdJobLines"));
    gridLayout->addWidget(dvdJobLines, jobLinesRow, 0, 1, columns);
    jobLines = new PanelZvOrderJobLines(this, QString(), false);
    jobLines->setEnabled(false);
    // A click into its list puts the user there (Alt+D then deletes the line clicked).
    jobLines->tblReference->setFocusPolicy(Qt::ClickFocus);
    gridLayout->addWidget(jobLines, jobLinesRow + 1, 0, 1, columns);
    gridLayout->setRowStretch(jobLinesRow + 1, 1);
    setTabOrder(jobLines, pbOk);
    // Where the screen is too low for the form, the page scrolls rather than squeezing the
    // lists of the materials and of the order's jobs: each keeps a few rows in view.
    jobLines->tblReference->leastRows = 3;
    tblReference->leastRows = 3;
}

int PanelOrderLines::arrangeValues(const RowFields rows[2], bool narrow)
{
    // The values of a row, left to right as the wide form shows them in one line; a
    // narrow desktop shows the surcharges and the sums (from the insurance coefficient on)
    // in a second band under the volume, the labour and the hour price.
    const auto inputs = [](const RowFields &fields) {
        return QList<QWidget *>{fields.volume,        fields.koefNorm,  fields.norm,         fields.normBy,
                                fields.time,          fields.price,     fields.koefInsurance, fields.insurance,
                                fields.koefOther,     fields.other,     fields.sumByVolume,  fields.costMaterials,
                                fields.sumFull};
    };
    const int secondBandStart = 6;
    // The band and the grid column of the value at a place of that line.
    const auto bandOf = [narrow](int value) { return narrow && value >= secondBandStart ? 1 : 0; };
    const auto columnOf = [&bandOf](int value) { return 1 + (bandOf(value) == 1 ? value - secondBandStart : value); };
    const auto topRow = [](int band) { return firstValueRow + band * bandRows; };

    // The captions over the values (a caption may stand over two of them, with a rule
    // under it), their units and the rows of the plan and the fact.
    struct Caption
    {
        QString text;
        int value;
        int span;
    };
    const QList<Caption> captions = {{tr("Норма на единицу измерения,"), 1, 2},
                                     {tr("Расход\nна объем,"), 3, 1},
                                     {tr("Время,"), 4, 1},
                                     {tr("Стоимость\nединицы"), 5, 1},
                                     {tr("Страховые взносы,"), 6, 2},
                                     {tr("Прочие,"), 8, 2},
                                     {tr("Сумма\nна объем,"), 10, 1},
                                     {tr("Затраты на\nматериалы,"), 11, 1},
                                     {byDesktop(tr("Сумма\nработы,"), tr("Сумма работы,")), 12, 1}};
    gridLayout->addWidget(caption(tr("Объем")), topRow(0), columnOf(0), 2, 1);
    for (const Caption &over : captions) {
        const int row = topRow(bandOf(over.value));
        // On a narrow desktop a caption of one value stands over both rows of captions,
        // beside a caption of two and the rule under it, as "Объем" does.
        const int height = narrow && over.span == 1 ? 2 : 1;
        gridLayout->addWidget(caption(over.text), row, columnOf(over.value), height, over.span);
        if (over.span > 1)
            gridLayout->addWidget(new QDivider(this), row + 1, columnOf(over.value), 1, over.span);
    }
    gridLayout->addWidget(caption(tr("Ед. измер.")), topRow(0) + 2, 0);
    gridLayout->addWidget(lblMeasure, topRow(0) + 2, columnOf(0));
    const QStringList units = {tr("коэф."), tr("чел.-час"), tr("чел.-час"), tr("час"), tr("руб/час"), tr("коэф."),
                               tr("руб"),   tr("коэф."),    tr("руб"),      tr("руб"), tr("руб"),     tr("руб")};
    for (int i = 0; i < units.size(); ++i)
        gridLayout->addWidget(caption(units.at(i)), topRow(bandOf(i + 1)) + 2, columnOf(i + 1));

    const int bands = narrow ? 2 : 1;
    for (int plan : {0, 1}) {
        const QList<QWidget *> values = inputs(rows[plan]);
        for (int band = 0; band < bands; ++band)
            gridLayout->addWidget(caption(plan == 0 ? tr("План") : tr("Факт")), topRow(band) + 3 + plan, 0);
        for (int i = 0; i < values.size(); ++i)
            gridLayout->addWidget(values.at(i), topRow(bandOf(i)) + 3 + plan, columnOf(i));
    }
    return bands;
}

void PanelOrderLines::operateColumnsInfo()
{
    tblReference->columnTitles = QStringList{tr("Наименование"),
                                             tr(" Ключ работы"),
                                             QStringLiteral("line_key (план)"),
                                             QStringLiteral("line_key (факт)"),
                                             tr(" Объем (план)"),
                                             tr(" Сумма работы, руб (план)"),
                                             tr(" Объем (факт)"),
                                             tr(" Сумма работы, руб  (факт)"),
                                             tr("Источник")};
    tblReference->hiddenColumns = QList<int>{JobKeyColumn, PlanLineKeyColumn, FactLineKeyColumn};
    tblReference->columnWidths = distributeColumnWidths({200, 20, 20, 20, 100, 100, 100, 100, 200}, {},
                                                        {JobKeyColumn, PlanLineKeyColumn, FactLineKeyColumn},
                                                        availableDesktopWidth(), 25);
    tblReference->fillColumn = -1;
    // Each job's name stands whole, in two lines at the most, as the list wraps it: two
    // jobs of one table of norms never show the same beginning cut off. The rows are as
    // high as their names.
    tblReference->setWordWrap(true);
    tblReference->setColumnTextLines(NameColumn, 2);
    tblReference->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Stored numbers are shown alike on both databases: volumes without the trailing zeros
    // of their scale, the sums of the jobs in kopecks.
    tblReference->setColumnsDecimals({VolumePlanColumn, VolumeFactColumn}, 0, 4, false);
    tblReference->setColumnsDecimals({SumPlanColumn, SumFactColumn}, 2, 2, true);
}

// ---- keyboard, reference books, search ---------------------------------------------------

bool PanelOrderLines::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        KeyCommands commands = panelKeyCommands(this);
        // Alt+D deletes what the part the user is in shows: in the materials, machines and
        // personnel their line, elsewhere the job.
        commands.deletion = [this] {
            QWidget *focused = focusWidget();
            if (focused && jobLines->isAncestorOf(focused))
                jobLines->operateDeletion();
            else
                operateDeletion();
        };
        if (takeKeyCommand(watched, event, commands))
            return true;
    }
    return QReferencePanel::eventFilter(watched, event);
}

void PanelOrderLines::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    QWidget *parent = QApplication::activeWindow();
    QReferencePanel *bookPanel = nullptr;
    QWidget *window = nullptr;
    if (comboBox == cmbSource) {
        auto *book = new DlgPaymentSources(parent, code, true);
        bookPanel = book->panel;
        window = book;
    } else {
        auto *book = new DlgKoeff(parent, code, true);
        bookPanel = book->panel;
        window = book;
    }
    connect(bookPanel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

void PanelOrderLines::pbContextSearchJob_clicked()
{
    auto *search = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("zv_jobs"),
                                        QStringLiteral("job_name"), QStringLiteral("job_key"), QString());
    connect(search->panel, SIGNAL(ContextSearchClose(QString)), this, SLOT(ContextJob(QString)));
    search->show();
}

void PanelOrderLines::ContextJob(QString JobKey)
{
    // The job the user found is the user's choice in the picker.
    jobHierarchy->chooseKey(JobKey);
    jobKey = jobHierarchy->currentKey();
    JobKeyChanged();
}

// ---- the record protocol of the framework: the panel writes its rows itself -------------

QString PanelOrderLines::updateQuery()
{
    return QString();
}

QString PanelOrderLines::insertQuery()
{
    return QString();
}

QString PanelOrderLines::selectQuery()
{
    return QString();
}

QString PanelOrderLines::deleteQuery()
{
    return QString();
}

void PanelOrderLines::fillFields(QSqlQuery)
{
}
