// The form of the jobs directory: the job picker, the row's fields, the costs and
// norms, the table columns and the embedded resource lines.
#include "panelzvjobs.h"

#include "appglobals.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "panelhierarchy.h"
#include "panelzvjoblines.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "textlimits.h"
#include "typedinput.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

// Below this desktop width the form and the table take their compact texts and widths.
const int wideDesktop = 1200;
// The window's width and what its frame and the panel's margins take of it.
const int wideWindow = 1400;
const int formMargin = 6;
// The window's height (at most, and 30 pixels less than a lower desktop's) and what its
// margins take of it around the panel.
const int highWindow = 800;
const int windowMargins = 4;
// The rows the list of jobs keeps in view on a low screen, and at the least.
const int listRows = 5;
const int leastListRows = 3;

bool compactDesktop()
{
    return availableDesktopWidth() < wideDesktop;
}

int roomWidth()
{
    return qMin(wideWindow, availableDesktopWidth()) - 2 * formMargin;
}

int roomHeight()
{
    return qMin(highWindow, availableDesktopHeight() - 30) - windowMargins;
}

QDoubleEdit *numberEdit(QWidget *parent, const QString &name, int digits, int decimals, int maxLength)
{
    auto *edit = new QDoubleEdit(digits, decimals, parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setStyleSheet(QStringLiteral("QDoubleEdit {  min-width: 120px; max-width: 120px;}"));
    return edit;
}

QDoubleEdit *moneyEdit(QWidget *parent, const QString &name)
{
    return numberEdit(parent, name, 15, 2, 15);
}

QDoubleEdit *normEdit(QWidget *parent, const QString &name)
{
    return numberEdit(parent, name, 15, 7, 10);
}

// A combo that asks no more width than a few characters: the long names of its items
// would otherwise widen the whole form past its window.
void fitToRoom(QComboBox *combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
}

QPopComboBox *coefficientCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QPopComboBox(parent, true);
    combo->setObjectName(name);
    fitToRoom(combo);
    combo->setMaxVisibleItems(10);
    return combo;
}

QPushButton *boldButton(QWidget *parent, const QString &name, const QString &text, int width)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    QFont font = button->font();
    font.setWeight(75);
    button->setFont(font);
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton {min-width: %1px; max-width: %1px; }").arg(width));
    return button;
}

// The form's layouts measure again what their widgets ask now: before the window is
// shown, a widget whose texts or style change does not tell the layouts itself.
void remeasure(QWidget *form)
{
    for (QLayout *layout : form->findChildren<QLayout *>())
        layout->invalidate();
    form->layout()->invalidate();
}

int formWidth(QReferencePanel *form)
{
    remeasure(form);
    return form->gridLayout->minimumSize().width();
}

int formHeight(QWidget *form)
{
    remeasure(form);
    return form->minimumSizeHint().height();
}

QLabel *leftLabel(QWidget *parent, const QString &name, const QString &text)
{
    QLabel *label = RefBookForm::label(parent, name, text, false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

void PanelZvJobs::buildForm()
{
    lblList->setText(tr("Список работ"));
    lblName->hide();
    edName->hide();

    lblJobName = RefBookForm::label(this, QStringLiteral("lblJobName"), tr("Наименование"), true);
    cmbJobName = new PanelHierarchy(this, 4, QStringLiteral("zv_jobs"), QStringLiteral("job_name"),
                                    QStringLiteral("job_key"), QStringLiteral("hierarchy_key"));
    cmbJobName->setObjectName(QStringLiteral("cmbJobName"));
    // The picker's levels choose the rows the list shows (a row loaded shows its own chain
    // there): a section picked is no input of the form.
    criteriaInputs = {cmbJobName};
    for (QPopComboBox *level : cmbJobName->cmbName) {
        if (level)
            fitToRoom(level);
    }
    pbContextSearchJob = boldButton(this, QStringLiteral("pbContextSearchJob"), tr("Поиск"), 70);
    pbContextSearchJob->setProperty("buttonNoClickByEnter", true);
    pbChangeParent = boldButton(this, QStringLiteral("pbChangeParent"), tr("В другой раздел"), 150);

    lblJobNumber = RefBookForm::label(this, QStringLiteral("lblJobNumber"), tr("Номер"), false);
    edJobNumber = RefBookForm::lineEdit(this, QStringLiteral("edJobNumber"));
    lblJobNameFull = RefBookForm::label(this, QStringLiteral("lblJobNameFull"), QString(), true);
    edJobNameFull = RefBookForm::lineEdit(this, QStringLiteral("edJobNameFull"), tr("Введите наименование"));
    lblMeasure = RefBookForm::label(this, QStringLiteral("lblMeasure"), tr("Измеритель"), false);
    cmbMeasure = new QPopComboBoxWithRefDialog(this);
    cmbMeasure->cmbComboBox->setMaxVisibleItems(30);
    fitToRoom(cmbMeasure->cmbComboBox);
    cmbMeasure->cmbComboBox->populate(
        QStringLiteral("SELECT measure_Name, measure_Key FROM %1Zv_measures ORDER BY 1").arg(tablePrefix));
    cmbMeasure->setMinimumWidth(200);
    cmbMeasure->setMaximumWidth(200);
    cmbMeasure->setStyleSheet(QStringLiteral("QPopComboBoxWithRefDialog {  min-width: 200px; }"));

    lblKoeff2 = RefBookForm::label(this, QStringLiteral("lblKoeff2"), QString(), false);
    cmbKoeff2 = coefficientCombo(this, QStringLiteral("cmbKoeff2"));
    lblKoeffVyp = RefBookForm::label(this, QStringLiteral("lblKoeffVyp"), tr(" выполнения"), false);
    cmbKoeffVyp = coefficientCombo(this, QStringLiteral("cmbKoeffVyp"));
    lblKoeffOverhead = RefBookForm::label(this, QStringLiteral("lblKoeffOverhead"), QString(), false);
    cmbKoeffOverhead = coefficientCombo(this, QStringLiteral("cmbKoeffOverhead"));
    lblKoeffProfit = RefBookForm::label(this, QStringLiteral("lblKoeffProfit"), QString(), false);
    cmbKoeffProfit = coefficientCombo(this, QStringLiteral("cmbKoeffProfit"));

    lblComment = RefBookForm::label(this, QStringLiteral("lblComment"), tr("Примечание"), false);
    lblComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edComment = new QPlainTextEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 36px; }"));
    TextLimits::limit(edComment, 1000);

    divCosts = new QDivider(this, tr("Затраты"));
    divNorms = new QDivider(this, tr("Нормы"));
    lblDirectExpSum = leftLabel(this, QStringLiteral("lblDirectExpSum"), tr("Прямые затраты"));
    edDirectExpSum = moneyEdit(this, QStringLiteral("edDirectExpSum"));
    lblLaborNorm = RefBookForm::label(this, QStringLiteral("lblLaborNorm"), tr("Затраты труда рабочих, чел.-ч"), false);
    edLaborNorm = normEdit(this, QStringLiteral("edLaborNorm"));
    lblWorkerExpSum = leftLabel(this, QStringLiteral("lblWorkerExpSum"), tr("в том числе: оплата труда рабочих"));
    edWorkerExpSum = moneyEdit(this, QStringLiteral("edWorkerExpSum"));
    lblMechanicNorm = RefBookForm::label(this, QStringLiteral("lblMechanicNorm"),
                                         tr("Затраты труда машинистов, чел.-ч"), false);
    edMechanicNorm = normEdit(this, QStringLiteral("edMechanicNorm"));
    lblMaterialExpSum = leftLabel(this, QStringLiteral("lblMaterialExpSum"), tr("                      стоимость материалов"));
    edMaterialExpSum = moneyEdit(this, QStringLiteral("edMaterialExpSum"));
    lblWorkerCategory = RefBookForm::label(this, QStringLiteral("lblWorkerCategory"), tr("Средний разряд работы"), false);
    edWorkerCategory = numberEdit(this, QStringLiteral("edWorkerCategory"), 5, 2, 10);
    lblMachines = leftLabel(this, QStringLiteral("lblMachines"), tr("                       эксплуатация машин:"));
    lblServiceNorm = RefBookForm::label(this, QStringLiteral("lblServiceNorm"), tr("Норма обслуживания"), false);
    edServiceNorm = normEdit(this, QStringLiteral("edServiceNorm"));
    lblMechanismExpSum = RefBookForm::label(this, QStringLiteral("lblMechanismExpSum"),
                                            tr("всего                      "), false);
    edMechanismExpSum = moneyEdit(this, QStringLiteral("edMechanismExpSum"));
    lblMechanicExpSum = RefBookForm::label(this, QStringLiteral("lblMechanicExpSum"),
                                           tr("в том числе оплата\nтруда машинистов"), false);
    edMechanicExpSum = moneyEdit(this, QStringLiteral("edMechanicExpSum"));
    divJobLines = new QDivider(this, tr("Материалы; машины и механизмы; профессии"));
    jobLines = new PanelZvJobLines(this, QString(), false);
    jobLines->setObjectName(QStringLiteral("jobLines"));
    jobLines->setEnabled(false);

    placeFields();
    tblReference->setStyleSheet(QStringLiteral("QPopTableView {  min-height: 200px; }"));
    RefBookForm::rowsAsFilled(tblReference);
    setFocusProxy(pbContextSearchJob);
    setFocusProxy(pbChangeParent);
    setTabOrder();

    connect(pbContextSearchJob, SIGNAL(clicked()), this, SLOT(pbContextSearchJob_clicked()));
    connect(pbChangeParent, SIGNAL(clicked()), this, SLOT(pbChangeParent_clicked()));
    connect(cmbJobName, SIGNAL(HierarchyChanges(bool, QString)), this, SLOT(cmbJobNameChange(bool, QString)));
    // The picker's levels choose rows, but a name typed there that no row has is the row's
    // own: what the user typed is known there too.
    for (QPopComboBox *level : cmbJobName->cmbName)
        TypedInput::watch(level);
    connect(edJobNumber, SIGNAL(editingFinished()), this, SLOT(FindFromJobNumber()));
    connect(cmbMeasure, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));

    populateComboBox();
    operateColumnsInfo();
    fitToWindow();
}

void PanelZvJobs::placeFields()
{
    QGridLayout *grid = gridLayout;
    grid->addWidget(cmbList, 0, 1, 1, 9);
    grid->addWidget(lblJobName, 1, 0);
    grid->addWidget(cmbJobName, 1, 1, 1, 6);
    grid->addWidget(pbContextSearchJob, 1, 7);
    grid->addWidget(pbChangeParent, 1, 8);
    grid->addWidget(lblJobNumber, 2, 0);
    grid->addWidget(edJobNumber, 2, 1);
    grid->addWidget(lblJobNameFull, 2, 2);
    grid->addWidget(edJobNameFull, 2, 3, 1, 4);
    grid->addWidget(lblMeasure, 2, 7);
    grid->addWidget(cmbMeasure, 2, 8);
    grid->addWidget(lblKoeff2, 3, 0);
    grid->addWidget(cmbKoeff2, 3, 1);
    grid->addWidget(lblKoeffVyp, 3, 2);
    grid->addWidget(cmbKoeffVyp, 3, 3);
    grid->addWidget(lblKoeffOverhead, 3, 4);
    grid->addWidget(cmbKoeffOverhead, 3, 5, 1, 2);
    grid->addWidget(lblKoeffProfit, 3, 7);
    grid->addWidget(cmbKoeffProfit, 3, 8);
    grid->addWidget(lblComment, 4, 0, Qt::AlignTop);
    grid->addWidget(edComment, 4, 1, 1, 8);
    grid->addWidget(divCosts, 5, 0, 1, 4);
    grid->addWidget(divNorms, 5, 5, 1, 4);
    grid->addWidget(lblDirectExpSum, 6, 1, 1, 2);
    grid->addWidget(edDirectExpSum, 6, 3);
    grid->addWidget(lblLaborNorm, 6, 5, 1, 3);
    grid->addWidget(edLaborNorm, 6, 8);
    grid->addWidget(lblWorkerExpSum, 7, 1, 1, 2);
    grid->addWidget(edWorkerExpSum, 7, 3);
    grid->addWidget(lblMechanicNorm, 7, 5, 1, 3);
    grid->addWidget(edMechanicNorm, 7, 8);
    grid->addWidget(lblMaterialExpSum, 8, 1, 1, 2);
    grid->addWidget(edMaterialExpSum, 8, 3);
    grid->addWidget(lblWorkerCategory, 8, 5, 1, 3);
    grid->addWidget(edWorkerCategory, 8, 8);
    grid->addWidget(lblMachines, 9, 1, 1, 2);
    grid->addWidget(lblServiceNorm, 9, 5, 1, 3);
    grid->addWidget(edServiceNorm, 9, 8);
    grid->addWidget(lblMechanismExpSum, 10, 1, 1, 2);
    grid->addWidget(edMechanismExpSum, 10, 3);
    grid->addWidget(lblMechanicExpSum, 11, 1, 1, 2);
    grid->addWidget(edMechanicExpSum, 11, 3);
    grid->addWidget(divJobLines, 12, 0, 1, 9);
    grid->addWidget(jobLines, 13, 0, 1, 9);
    grid->setRowStretch(13, 1);
    RefBookForm::setColumnStretches(grid, {0, 1, 0, 0, 1, 0, 1, 0, 1});
}

void PanelZvJobs::applyFormTexts(bool compact)
{
    compactForm = compact;
    edJobNumber->setMaximumWidth(compact ? 100 : QWIDGETSIZE_MAX);
    lblJobNameFull->setText(compact ? tr("Полное\nнаименование") : tr("Полное наименование"));
    lblKoeff2->setText(compact ? tr("Коэффициенты:\nплановый") : tr("Коэффициенты: плановый"));
    lblKoeffOverhead->setText(compact ? tr(" накладных\nрасходов") : tr(" накладных расходов"));
    lblKoeffProfit->setText(compact ? tr(" сметной\nприбыли") : tr(" сметной прибыли"));
    for (QPopComboBox *combo : {cmbKoeff2, cmbKoeffVyp, cmbKoeffOverhead, cmbKoeffProfit})
        combo->setStyleSheet(compact ? QStringLiteral("QPopComboBox {  min-width: 150px;}")
                                     : QStringLiteral("QPopComboBox {  min-width: 200px;  max-width: 220px;}"));
}

void PanelZvJobs::fitToWindow()
{
    // The tables' titles stand in their headers before the first fill, so that the form
    // is measured with the headers' height.
    for (QPopTableView *table : {tblReference, jobLines->tblReference}) {
        table->popModel->setColumnCount(table->columnTitles.size());
        table->setupColumns();
    }
    ensurePolished();
    fitToWidth();
    fitToHeight();
}

void PanelZvJobs::fitToWidth()
{
    // The one-line captions are for a wide desktop; they are also given up when the
    // fonts of this desktop make them wider than the window, which would clip them.
    applyFormTexts(compactDesktop());
    if (!compactForm && formWidth(this) > roomWidth())
        applyFormTexts(true);

    // Where even the compact form is wider, the combos give up their least widths: down
    // to the first few letters of a name, their lists open whole. The coefficients' take
    // what their columns leave, so that a column is not held to the width of the job's
    // number beside them while the captions that span it need more.
    if (formWidth(this) > roomWidth()) {
        for (QPopComboBox *combo : {cmbKoeff2, cmbKoeffVyp, cmbKoeffOverhead, cmbKoeffProfit}) {
            combo->setStyleSheet(QString());
            combo->setSizePolicy(QSizePolicy::Expanding, combo->sizePolicy().verticalPolicy());
        }
        cmbMeasure->setStyleSheet(QString());
        cmbMeasure->setMinimumWidth(0);
    }
}

void PanelZvJobs::fitToHeight()
{
    // Each saving only where those before it leave the form higher than its window: the
    // list keeps five rows rather than 200 pixels, "Ok" stands beside the machines'
    // costs (where the norms leave room) rather than below the list, the rows close up,
    // and at last the list keeps three rows.
    const QList<std::function<void()>> savings{
        [this]() { keepListRows(listRows); },
        [this]() { placeOkBesideCosts(); },
        [this]() { closeUpRows(); },
        [this]() { keepListRows(leastListRows); }};
    for (const auto &save : savings) {
        if (formHeight(this) <= roomHeight())
            return;
        save();
    }
}

void PanelZvJobs::keepListRows(int rows)
{
    tblReference->setStyleSheet(QString());
    tblReference->leastRows = rows;
    tblReference->updateGeometry();
    // The lines below the job keep the rows they keep in view at the least, so that the
    // list gets what the form leaves.
    QPopTableView *lines = jobLines->tblReference;
    lines->setStyleSheet(QString());
    lines->setMaximumHeight(lines->minimumSizeHint().height());
}

void PanelZvJobs::placeOkBesideCosts()
{
    pbOkLayout->removeWidget(pbOk);
    mainVLayout->removeItem(pbOkLayout);
    gridLayout->addWidget(pbOk, 11, 8, Qt::AlignRight | Qt::AlignBottom);
}

void PanelZvJobs::closeUpRows()
{
    for (QGridLayout *grid : {gridLayout, jobLines->gridLayout})
        grid->setVerticalSpacing(1);
    for (QBoxLayout *rows : {mainVLayout, jobLines->mainVLayout})
        rows->setSpacing(1);
}

void PanelZvJobs::setTabOrder()
{
    const QList<QWidget *> chain{edJobNameFull,    edJobNumber,      cmbMeasure,     edDirectExpSum, edWorkerExpSum,
                                 edMaterialExpSum, edMechanismExpSum, edMechanicExpSum, edLaborNorm,   edMechanicNorm,
                                 edWorkerCategory, edServiceNorm,    pbOk};
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i), chain.at(i + 1));
    QWidget::setTabOrder(jobLines->cmbNormBy, pbOk);
}

void PanelZvJobs::operateColumnsInfo()
{
    // The titles are those of three lines on every desktop: the figures' columns take no
    // more than their titles and texts need, and even the window's whole width, with the
    // titles of two lines, left a job's name too little room to stand in one line.
    const QStringList titles{
        QStringLiteral("job_name"),
        QStringLiteral("job_key"),
        tr("Номер"),
        tr("Наименование"),
        tr("Единица\nизмер."),
        tr("Прямые\nзатраты"),
        tr("Оплата\nтруда\nрабочих"),
        tr("Стоимость\nматериалов"),
        tr("Экспл-ция\nмашин"),
        tr("Оплата\nтруда\nмашинистов"),
        tr("Затраты\nтруда\nрабочих"),
        tr("Затраты\nтруда\nмашинистов"),
        tr("Средний\nразряд"),
        tr("Норма\nобслуж-я"),
        tr("Код иерархии"),
        QStringLiteral("parent0"),
        QStringLiteral("parent1"),
        QStringLiteral("parent2")};
    const QList<int> hidden{0, 1, 14, 15, 16, 17};
    QList<int> widths = distributeColumnWidths({1, 1, 90, 35, 7, 10, 10, 10, 10, 10, 10, 10, 7, 10, 10, 10, 10, 10},
                                               {0, 2}, hidden, qMin(availableDesktopWidth(), wideWindow), 25);
    // The unit and the figures take what their titles and texts need, and the name what
    // they leave of the list's width: a name stands in one line where the list has room.
    for (int column = 4; column <= 13; ++column)
        widths[column] = 0;
    RefBookForm::setupTable(tblReference, titles, widths, hidden);
    tblReference->fillColumn = 3;
    tblReference->reapplyOnResize = true;
    // Stored numbers are shown alike on both databases, in Russian form: the unit costs
    // in kopecks with their thousands grouped, the norms and the grade without the zeros
    // that end their scale.
    tblReference->setColumnsDecimals({5, 6, 7, 8, 9}, 2, 2, true);
    tblReference->setColumnsDecimals({10, 11, 13}, 0, 7, false);
    tblReference->setColumnsDecimals({12}, 0, 2, false);
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    tblReference->setColumnAlignments({left, left, left, left, left, right, right, right, right, right, right, right,
                                       right, right, left, left, left, left});
    // A name and a unit stand whole, in two lines at the most, as the list wraps them: two
    // jobs of one table of norms never show the same beginning cut off. The rows are as
    // high as their names.
    tblReference->setWordWrap(true);
    tblReference->setColumnTextLines(3, 2);
    tblReference->setColumnTextLines(4, 2);
    tblReference->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}
