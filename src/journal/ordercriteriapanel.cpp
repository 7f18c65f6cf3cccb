/*
 * Builds the shared criteria inputs, turns the periods into a condition on the orders and fills
 * the table of a derived report. A derived panel calls createCriteriaWidgets, then
 * fillCriteriaLists, and places the inputs itself. operateLoading runs its loadSummary, which gets
 * its rows through populate. Changed criteria end in changeCriteria, which drops the rows and
 * disables the output buttons, so that what is shown or printed does not lag behind the inputs.
 * statementRan and shownPeriods keep what the last load did, for populate's result and for
 * eventFilter.
 */
#include "ordercriteriapanel.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "decimaltext.h"
#include "dlgcontextsearch.h"
#include "housesearch.h"
#include "ordercriteria.h"
#include "panelcontextsearch.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "periodeditwidths.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "reportcolumnlayout.h"
#include "visiblerowsfitter.h"
#include "windowmessage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

OrderCriteriaPanel::OrderCriteriaPanel(QWidget *parent) : QSummarityPanel(parent, ProgressOnPanel)
{
    // The rows follow their contents as they come into view: a summary of a year has
    // more rows than can be measured at each load.
    rowsFitter = new VisibleRowsFitter(table);
    // It has to exist once this constructor ends: the acts summary sets its columns through it
    // while it is still being constructed.
    columnLayout = new ReportColumnLayout(table);
}

QLabel *OrderCriteriaPanel::criteriaLabel(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPopComboBox *OrderCriteriaPanel::criteriaCombo(const QString &objectName)
{
    auto *combo = new QPopComboBox(this, true);
    combo->setObjectName(objectName);
    combo->setMaxVisibleItems(30);
    return combo;
}

QPushButton *OrderCriteriaPanel::searchButton(const QString &objectName)
{
    auto *button = new QPushButton(tr("Поиск"), this);
    button->setObjectName(objectName);
    QFont bold = button->font();
    bold.setWeight(75);
    button->setFont(bold);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setProperty("buttonNoClickByEnter", true);
    return button;
}

void OrderCriteriaPanel::createCriteriaWidgets()
{
    lblStartPeriod = criteriaLabel(tr("Период с "));
    pnlStartPeriod = new PanelPeriodEdit(this);
    pnlStartPeriod->setObjectName(QStringLiteral("pnlStartPeriod"));
    lblEndPeriod = criteriaLabel(tr(" по "));
    pnlEndPeriod = new PanelPeriodEdit(this);
    pnlEndPeriod->setObjectName(QStringLiteral("pnlEndPeriod"));
    for (PanelPeriodEdit *period : {pnlStartPeriod, pnlEndPeriod})
        limitPeriodEditWidths(period);
    lblHouse = criteriaLabel(tr("Дом"));
    cmbHouse = criteriaCombo(QStringLiteral("cmbHouse"));
    lblCallReason = criteriaLabel(tr("Причина вызова"));
    cmbCallReason = criteriaCombo(QStringLiteral("cmbCallReason"));
    lblJobs = criteriaLabel(tr("Наименование работ"));
    pnlJobs = new PanelHierarchy(this, 4, QStringLiteral("zv_jobs"), QStringLiteral("job_name"),
                                 QStringLiteral("job_key"), QStringLiteral("hierarchy_key"));
    pnlJobs->setObjectName(QStringLiteral("pnlJobs"));
    pbContextSearchJob = searchButton(QStringLiteral("pbContextSearchJob"));
    pbContextSearchAddress = searchButton(QStringLiteral("pbContextSearchAddress"));
    setFocusProxy(pbContextSearchJob);

    connect(pbContextSearchAddress, SIGNAL(clicked()), this, SLOT(pbContextSearchAddress_clicked()));
    connect(pbContextSearchJob, SIGNAL(clicked()), this, SLOT(pbContextSearchJob_clicked()));
    connect(pnlJobs, SIGNAL(HierarchyChanges(bool,QString)), this, SLOT(changeCriteria()));
    // The year fields are watched by eventFilter in addition to the periodChanges signals, which
    // do not report an emptied year.
    for (PanelPeriodEdit *period : {pnlStartPeriod, pnlEndPeriod})
        period->edYear->installEventFilter(this);
    connect(pnlStartPeriod, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()));
    connect(pnlEndPeriod, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()));
    connect(cmbCallReason, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
}

void OrderCriteriaPanel::fillCriteriaLists()
{
    cmbHouse->populate(houseNameQuery());
    cmbCallReason->populate(
        QStringLiteral("SELECT reason_name, reason_key FROM %1zv_call_reasons WHERE is_group = 0 ORDER BY 1")
            .arg(tablePrefix));
}

QList<QPushButton *> OrderCriteriaPanel::outputButtons() const
{
    return {pbPrint};
}

bool OrderCriteriaPanel::periodsInOrder()
{
    // A period without a year sets no bound, and an end year without a month reaches to
    // its December, as the conditions of the statement read them.
    const QString endYear = pnlEndPeriod->edYear->text();
    const QString endMonth = pnlEndPeriod->cmbMonth->currentCode();
    // An end of 2024 without a month is compared as "202412", so a start of "202405" passes; the
    // plain period text of such an end would sort before the start.
    const QString end = endMonth.isEmpty() ? endYear + QStringLiteral("12") : pnlEndPeriod->periodText();
    if (pnlStartPeriod->edYear->text().isEmpty() || endYear.isEmpty()
        || compareNumbers(pnlStartPeriod->periodText(), QStringLiteral("<="), end))
        return true;
    // Through outputButtons a derived panel's further buttons are disabled here too, not just
    // pbPrint.
    for (QPushButton *button : outputButtons())
        button->setEnabled(false);
    WindowMessage::critical(this, tr("Предупреждение"),
                            tr("Начальный период должен быть раньше конечного! Отчет не сформирован."),
                            QMessageBox::Ok);
    return false;
}

QString OrderCriteriaPanel::periodCondition() const
{
    // Both parts begin with their own "AND" and are empty without a year, so they can be joined as
    // they are; with no year at either end the orders are not limited by date.
    return orderPeriodCondition(pnlStartPeriod->edYear->text(), pnlStartPeriod->cmbMonth->currentCode(), true)
           + orderPeriodCondition(pnlEndPeriod->edYear->text(), pnlEndPeriod->cmbMonth->currentCode(), false);
}

void OrderCriteriaPanel::resetPeriodsAndJob()
{
    pnlStartPeriod->setPeriod(currentYear, currentMonth);
    pnlEndPeriod->setPeriod(currentYear, currentMonth);
    // The house and the call reason are not touched here; a derived panel's clearing has to see to
    // them.
    pnlJobs->setKey(QString());
}

void OrderCriteriaPanel::operateLoading()
{
    // When fineFields refuses, loadSummary does not run and the rows of the previous load stay.
    if (fineFields())
        loadSummary();
}

void OrderCriteriaPanel::SetFocusFromMain()
{
    static_cast<QWidget *>(pnlStartPeriod->edYear)->setFocus(Qt::OtherFocusReason);
}

void OrderCriteriaPanel::pbContextSearchAddress_clicked()
{
    // The chosen key comes back through the slot named here. SLOT turns the name and its QString
    // parameter into text, so renaming ContextAddress still compiles and fails at run time, when
    // the connection is made.
    openHouseSearch(this, SLOT(ContextAddress(QString)));
}

void OrderCriteriaPanel::ContextAddress(QString AddressKey)
{
    cmbHouse->chooseAsUser(AddressKey);
}

void OrderCriteriaPanel::pbContextSearchJob_clicked()
{
    auto *window = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("zv_jobs"),
                                        QStringLiteral("job_name"), QStringLiteral("job_key"));
    connect(window->panel, SIGNAL(ContextSearchClose(QString)), this, SLOT(ContextJob(QString)));
    // show() returns at once, so nothing is chosen yet at this point; the job arrives later in
    // ContextJob through ContextSearchClose. The connection has to be made before the user can
    // close the search.
    window->show();
}

void OrderCriteriaPanel::ContextJob(QString JobKey)
{
    // Setting the key does not signal a change of the picker; the criterion changed all
    // the same.
    const QString before = pnlJobs->currentKey();
    pnlJobs->setKey(JobKey);
    // Choosing the job already set leaves the loaded rows in place. The key is read back from the
    // picker rather than taken from JobKey, so it is the picker's real state that counts.
    if (pnlJobs->currentKey() != before)
        changeCriteria();
}

void OrderCriteriaPanel::emptyTable()
{
    table->setRowCount(0);
    // The totals live in a table of their own and would otherwise go on showing the sums of the
    // removed rows.
    table->totalTable->setRowCount(0);
}

void OrderCriteriaPanel::changeCriteria()
{
    emptyTable();
    for (QPushButton *button : outputButtons())
        button->setEnabled(false);
}

QString OrderCriteriaPanel::periodsText() const
{
    return pnlStartPeriod->periodText() + QLatin1Char('-') + pnlEndPeriod->periodText();
}

bool OrderCriteriaPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The test of pnlStartPeriod guards against an event that arrives before createCriteriaWidgets
    // has made the edits.
    const bool year = pnlStartPeriod && (watched == pnlStartPeriod->edYear || watched == pnlEndPeriod->edYear);
    // The rows are dropped only if they were read for other periods: after a load with the year
    // already empty, leaving the field again changes nothing and the table stays.
    if (year && static_cast<QLineEdit *>(watched)->text().isEmpty() && PanelPeriodEdit::finishesYear(event)
        && table->rowCount() > 0 && periodsText() != shownPeriods)
        changeCriteria();
    // The event is passed on in either case, so the check above does not keep the field from
    // handling it.
    return QSummarityPanel::eventFilter(watched, event);
}

bool OrderCriteriaPanel::populate(const QString &statement)
{
    // beforeStartPopulateCycle sets this to true while populateFromQuery runs. Resetting it first
    // keeps the success of an earlier load from being returned for a statement that failed.
    statementRan = false;
    shownPeriods = periodsText();
    // The rows in view follow their contents once the table is filled; during the fill
    // every layout of the growing table would measure them again.
    delete rowsFitter;
    // Cleared at once, because the fill below can run other code of the panel, which must not find
    // a pointer to the deleted fitter.
    rowsFitter = nullptr;
    table->populateFromQuery(statement, true);
    // The columns come before the rows: the height of a wrapped text depends on the width of its
    // column, so heights measured first would be wrong.
    columnLayout->fitColumns();
    rowsFitter = new VisibleRowsFitter(table);
    rowsFitter->fit();
    table->totalTable->resizeRowsToContents();
    return statementRan;
}

void OrderCriteriaPanel::beforeStartPopulateCycle(QSqlQuery)
{
    statementRan = true;
}

void OrderCriteriaPanel::finishTotal(int, QString)
{
}

void OrderCriteriaPanel::needCheckTotalData(QMap<QList<QVariant>, QStringList>::iterator)
{
}

void OrderCriteriaPanel::getData(QMap<QList<QVariant>, QStringList>::iterator)
{
}

void OrderCriteriaPanel::startTotal(int, QMap<QList<QVariant>, QStringList>::iterator)
{
}
