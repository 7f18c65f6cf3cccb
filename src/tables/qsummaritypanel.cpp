/*
 * Builds the common frame of a report panel and wires its sum table back to the derived panel. A
 * click on pbOk runs operateLoading, which checks the fields and calls loadSummary; while the
 * table fills, its signals arrive here at virtual slots, so the overrides of the derived panel
 * supply keys, data and total captions. Refreshing takes the same road, but notes the current
 * record before the load and looks for it afterwards. A show event clears the panel first, so a
 * report has to be asked for again after it.
 */
#include "qsummaritypanel.h"

#include "busycursor.h"
#include "connectionrecovery.h"
#include "currentrecordcell.h"
#include "database.h"
#include "guifunctions.h"
#include "helpwindow.h"
#include "panelkeys.h"
#include "qabstractpopcombobox.h"
#include "qprogresspanel.h"
#include "qsumtablewidget.h"
#include "rowscrollarea.h"
#include "windowmessage.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

// The calls are qualified because an override of a derived class cannot be reached while its base
// is being constructed; a derived panel adds its own widgets after this constructor. QBasePanel
// must already have made mainVLayout, pbOkLayout and pbOk, which createWidgets uses.
QSummarityPanel::QSummarityPanel(QWidget *parent, int panelFlags) : QBasePanel(parent), flags(panelFlags)
{
    QSummarityPanel::createWidgets();
    QSummarityPanel::createActions();
}

QSummarityPanel::~QSummarityPanel() = default;

// The connected slots are virtual, so an override in a derived panel is what runs. Deletion has an
// empty body here: actDelete does nothing until operateDeletion is overridden.
void QSummarityPanel::createActions()
{
    actDelete = new QAction(tr("Удалить"), this);
    actDelete->setObjectName(QStringLiteral("actDelete"));
    connect(actDelete, SIGNAL(triggered()), this, SLOT(operateDeletion()));
    actRefresh = new QAction(tr("Обновить"), this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    connect(actRefresh, SIGNAL(triggered()), this, SLOT(operateRefreshing()));
}

void QSummarityPanel::createWidgets()
{
    filterArea = new RowScrollArea(this);
    filterArea->setObjectName(QStringLiteral("filterArea"));
    filterLayout = new QGridLayout(filterArea->contents());
    filterLayout->setObjectName(QStringLiteral("filterLayout"));
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setHorizontalSpacing(3);
    filterLayout->setVerticalSpacing(3);
    mainVLayout->insertWidget(0, filterArea);

    pbPrint = new QPushButton(tr("Печать"), this);
    pbPrint->setObjectName(QStringLiteral("pbPrint"));
    QFont bold = pbPrint->font();
    bold.setWeight(75);
    pbPrint->setFont(bold);
    pbPrint->setAutoDefault(false);
    pbOkLayout->addWidget(pbPrint);

    progressPanel = new QProgressPanel(this);
    // The height is capped at that of pbOk, so showing the progress panel does not make the button
    // row taller.
    progressPanel->setMaximumHeight(pbOk->sizeHint().height());
    pbOkLayout->insertWidget(0, progressPanel);
    progressPanel->hide();

    table = new QSumTableWidget(this);
    table->setObjectName(QStringLiteral("table"));
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->setFocusPolicy(Qt::StrongFocus);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->levelColumn = 0;
    // Without the flag the table's pointer is left null, and its startProgress opens a modal
    // dialog instead of using this panel.
    if (flags & ProgressOnPanel)
        table->progressPanel = progressPanel;
    mainVLayout->addWidget(table, 2);

    connect(pbOk, SIGNAL(clicked()), this, SLOT(operateLoading()));
    connect(pbPrint, SIGNAL(clicked()), this, SLOT(pbPrint_clicked()));
    // These connections are matched by their signature text at run time: a renamed or retyped
    // signal or slot still compiles and only gives a warning, and the fill then lacks that step.
    // The signals come in a query form and a matrix form; insertCurrentRow and finishTotal serve
    // both kinds of fill.
    connect(table, SIGNAL(needCheckTotalData(QSqlQuery)), this, SLOT(needCheckTotalData(QSqlQuery)));
    connect(table, SIGNAL(getData(QSqlQuery)), this, SLOT(getData(QSqlQuery)));
    connect(table, SIGNAL(insertCurrentRow()), this, SLOT(insertCurrentRow()));
    connect(table, SIGNAL(finishTotal(int, QString)), this, SLOT(finishTotal(int, QString)));
    connect(table, SIGNAL(startTotal(int, QSqlQuery)), this, SLOT(startTotal(int, QSqlQuery)));
    connect(table, SIGNAL(needCheckTotalData(QMap<QList<QVariant>, QStringList>::iterator)), this,
            SLOT(needCheckTotalData(QMap<QList<QVariant>, QStringList>::iterator)));
    connect(table, SIGNAL(getData(QMap<QList<QVariant>, QStringList>::iterator)), this,
            SLOT(getData(QMap<QList<QVariant>, QStringList>::iterator)));
    connect(table, SIGNAL(startTotal(int, QMap<QList<QVariant>, QStringList>::iterator)), this,
            SLOT(startTotal(int, QMap<QList<QVariant>, QStringList>::iterator)));
    connect(table, SIGNAL(contextMenuFormed(QMenu*)), this, SLOT(formContextMenu(QMenu*)));
    connect(table, SIGNAL(beforeStartPopulateCycle(QSqlQuery)), this, SLOT(beforeStartPopulateCycle(QSqlQuery)));
    connect(table, SIGNAL(beforeStartPopulateCycle(QMap<QList<QVariant>, QStringList>*)), this,
            SLOT(beforeStartPopulateCycle(QMap<QList<QVariant>, QStringList>*)));
    setTabOrder(pbOk, pbPrint);
}

void QSummarityPanel::clearFields()
{
    clearWidgets(this);
    // The filter inputs are children of the scroll area's contents, so they get a call of their
    // own, as in fineFields.
    clearWidgets(filterArea->contents());
    table->setRowCount(0);
    table->totalTable->setRowCount(0);  // the grand total of the cleared report goes too
    table->applyColumnsInfo();
}

bool QSummarityPanel::fineFields()
{
    return checkNecessaryFields(this) && checkNecessaryFields(filterArea->contents());
}

// The inner scope ends the BusyCursor before errorMessage runs. An empty sql or a failed read
// skips the progress together with the rows. A cancel ends the loop before another row is fetched,
// and finishProgress is still reached.
void QSummarityPanel::loadFromQuery(QString sql)
{
    QSqlQuery query(mainDatabase);
    {
        const BusyCursor busy;
        if (!sql.isEmpty() && execRead(query, sql)) {
            table->startProgress(querySize(query, mainDatabase));
            while (!table->progressCanceled() && query.next()) {
                rowLoaded(query);
                table->stepProgress();
            }
            table->finishProgress();
        }
    }
    errorMessage(query, 0);
}

void QSummarityPanel::rowLoaded(QSqlQuery)
{
}

void QSummarityPanel::operateLoading()
{
    if (!fineFields())
        return;
    // The button is off during the load because the table's modal progress dialog handles pending
    // events, and a second click could otherwise start a load inside the first.
    pbOk->setEnabled(false);
    loadSummary();
    pbOk->setEnabled(true);
}

void QSummarityPanel::operateClearing(bool)
{
    clearFields();
}

void QSummarityPanel::operateDeletion()
{
}

void QSummarityPanel::operateRefreshing()
{
    // A report shown is loaded anew with the filters as they stand (another user may have
    // written meanwhile), its current row kept on its record; a report not asked for yet
    // is not loaded by Alt+R. The lists of the filters are read anew either way.
    QAbstractPopComboBox::readListsAgainWithin(this);
    // The total row counts too, so a report that consists of a total alone is still loaded anew.
    if (table->rowCount() == 0 && table->totalTable->rowCount() == 0)
        return;
    // The record has to be noted before the load replaces the rows. With no current row
    // currentRow() is -1, and an empty name is noted.
    CurrentRecordCell current;
    const int row = table->currentRow();
    current.note(table, recordKeyColumns(), row >= 0 ? recordName(row) : QString());
    operateLoading();
    if (!current.restore(table))
        WindowMessage::information(this, tr("Внимание!"), current.goneText(), QMessageBox::Ok);
}

QList<int> QSummarityPanel::recordKeyColumns() const
{
    return {};
}

QString QSummarityPanel::recordName(int) const
{
    return QString();
}

void QSummarityPanel::beforeStartPopulateCycle(QSqlQuery)
{
}

void QSummarityPanel::beforeStartPopulateCycle(QMap<QList<QVariant>, QStringList> *)
{
}

void QSummarityPanel::operateSelection(QModelIndex index)
{
    if (index.row() >= 0 && index.column() >= 0 && index.model())
        table->selectRow(index.row());
}

// The object name of the panel is the key of its help, so a derived panel has to set one.
void QSummarityPanel::operateHelp()
{
    showHelp(objectName());
}

bool QSummarityPanel::okToDelete()
{
    return true;
}

void QSummarityPanel::formContextMenu(QMenu *menu)
{
    if (!menu)
        return;
    // QMenu does not take ownership of actions added this way; they stay children of the panel and
    // can go into the next menu as well.
    menu->addAction(actDelete);
    menu->addAction(actRefresh);
}

// Focus events are reported and then passed on, not consumed. Key presses and releases both go to
// takeKeyCommand, and a true answer stops the event here. The commands call virtual methods, so
// the overrides of a derived panel answer the keys.
bool QSummarityPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        emit focusIn(this);
    else if (event->type() == QEvent::FocusOut)
        emit focusOut(this);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        KeyCommands commands;
        commands.clear = [this] { operateClearing(true); };
        commands.deletion = [this] { operateDeletion(); };
        commands.refresh = [this] { operateRefreshing(); };
        commands.help = [this] { operateHelp(); };
        if (takeKeyCommand(watched, event, commands))
            return true;
    }
    return QBasePanel::eventFilter(watched, event);
}

// The clearing goes through the virtual operateClearing, so a derived panel's own clearing runs on
// a show event too, before the base handles it.
void QSummarityPanel::showEvent(QShowEvent *event)
{
    operateClearing(true);
    QBasePanel::showEvent(event);
}
