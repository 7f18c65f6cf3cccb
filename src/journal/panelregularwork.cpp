// The form of the regular works: its inputs, their captions and arrangement, the
// connections, the keyboard and the search windows of a house and a job.
#include "panelregularwork.h"

#include "desktopwidth.h"
#include "dlgcontextsearch.h"
#include "housesearch.h"
#include "keyfilter.h"
#include "panelcontextsearch.h"
#include "panelhierarchy.h"
#include "panelkeys.h"
#include "panelperiodedit.h"
#include "periodeditwidths.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qsellineedit.h"
#include "windowmessage.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Desktops at least this wide get the one-line captions and the wide list.
const int wideDesktop = 1200;

// Equal minimum and maximum widths pin the search buttons at 70 pixels, so a longer translated
// caption does not widen them.
const char *const searchButtonStyle = "QPushButton {min-width: 70px; max-width: 70px; }";

// The font comes in by value, so the change of weight touches only the returned copy and never the
// caller's font.
QFont weighted(QFont font, int weight)
{
    font.setWeight(weight);
    return font;
}

} // namespace

// The steps build on each other: arrangeInputs and connectInputs use the widgets that createInputs
// makes, and the event filter is installed once they exist. The clearing comes last, when the
// inputs are in place and connected. A true mode adds EmitSignals to the RowHeight flag that the
// base gets in either case.
PanelRegularWork::PanelRegularWork(QWidget *parent, QString infoKey, bool mode)
    : QReferencePanel(parent, mode ? RowHeight | EmitSignals : RowHeight, infoKey)
{
    setObjectName(QStringLiteral("PanelRegularWork"));
    recordCode.clear();
    firstClearing = true;
    createInputs();
    arrangeInputs();
    connectInputs();
    installFilterRecursive(this, this);
    // The qualified name calls the base's version directly, without virtual dispatch.
    QReferencePanel::createActions();
    operateClearing(true);
}

// Makes the inputs as children of the panel, which therefore owns them; arrangeInputs gives them
// their places later. The small lambdas keep the settings of one kind of input in one place. They
// capture the bold font by reference, which holds because they are used only within this method.
void PanelRegularWork::createInputs()
{
    // The base's list combo and name field have no use here.
    for (QWidget *unused : {static_cast<QWidget *>(lblList), static_cast<QWidget *>(cmbList),
                            static_cast<QWidget *>(lblName), static_cast<QWidget *>(edName)}) {
        // Leaving the layout frees the grid cells, but the widget remains a living child of the
        // panel, so the base's pointers to it stay valid. Without the hide() it would still be
        // drawn at its last position.
        gridLayout->removeWidget(unused);
        unused->hide();
    }

    const QFont bold = weighted(font(), 75);
    const auto caption = [this, &bold](const char *name, const QString &text, bool isBold) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (isBold)
            label->setFont(bold);
        return label;
    };
    // An empty prompt leaves the "necessary" property unset altogether, which sets the optional
    // combos (service firm, service, expenditure) apart from those that carry a prompt.
    const auto combo = [this](const char *name, const QString &necessary) {
        auto *box = new QPopComboBox(this, true);
        box->setObjectName(QLatin1String(name));
        box->setMaxVisibleItems(30);
        if (!necessary.isEmpty())
            box->setProperty("necessary", necessary);
        return box;
    };
    // The limit of ten characters counts the separator too: with four decimals "12345,6789" fills
    // the field, with two "1234567,89" does.
    const auto number = [this](const char *name, const QString &necessary, int decimals) {
        auto *edit = new QDoubleEdit(10, decimals, this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(10);
        if (!necessary.isEmpty())
            edit->setProperty("necessary", necessary);
        return edit;
    };
    const auto searchButton = [this, &bold](const char *name) {
        auto *button = new QPushButton(tr("Поиск"), this);
        button->setObjectName(QLatin1String(name));
        button->setFont(bold);
        button->setStyleSheet(QLatin1String(searchButtonStyle));
        // In a dialog an auto-default button would take the Enter key while it has the focus.
        button->setAutoDefault(false);
        button->setProperty("buttonNoClickByEnter", true);
        return button;
    };
    const auto period = [this](const char *name) {
        auto *picker = new PanelPeriodEdit(this);
        picker->setObjectName(QLatin1String(name));
        limitPeriodEditWidths(picker);
        return picker;
    };

    lblPeriodStart = caption("lblPeriodStart", tr("Период с "), false);
    pnlPeriodStart = period("pnlPeriodStart");
    lblPeriodEnd = caption("lblPeriodEnd", tr(" по "), false);
    pnlPeriodEnd = period("pnlPeriodEnd");
    // The periods choose the orders listed as well: a period chosen alone is no input.
    criteriaInputs = {pnlPeriodStart, pnlPeriodEnd};

    lblHouse = caption("lblHouse", tr("Дом"), true);
    cmbHouse = combo("cmbHouse", tr("Выберите дом"));
    pbContextSearchAddress = searchButton("pbContextSearchAddress");
    lblUK = caption("lblUK", tr("Управляющая\nкомпания"), true);
    cmbUK = combo("cmbUK", tr("Выберите управляющую компанию"));
    lblServiceFirm = caption("lblServiceFirm", tr("Обслуживающая\nорганизация"), false);
    cmbServiceFirm = combo("cmbServiceFirm", QString());

    lblCallReason = caption("lblCallReason", tr("Причина вызова"), true);
    cmbCallReason = combo("cmbCallReason", tr("Выберите причину вызова"));
    lblService = caption("lblService", tr("Тип услуги"), false);
    cmbService = combo("cmbService", QString());
    lblExpenditure = caption("lblExpenditure", tr("Статья затрат"), false);
    cmbExpenditure = combo("cmbExpenditure", QString());

    lblJob = caption("lblJob", tr("Работа"), true);
    lblJob->setStyleSheet(QStringLiteral("QLabel {  min-width: 50px; max-width:150px; }"));
    pnlJob = new PanelHierarchy(this, 4, QStringLiteral("zv_jobs"), QStringLiteral("job_name"),
                                QStringLiteral("job_key"), QStringLiteral("hierarchy_key"));
    pnlJob->setObjectName(QStringLiteral("pnlJob"));
    pbContextSearchJob = searchButton("pbContextSearchJob");

    lblVolume = caption("lblVolume", tr("Объем работ"), true);
    edVolume = number("edVolume", tr("Введите объем работ"), 4);
    lblSumPlan = caption("lblSumPlan", tr("Сумма по\nплану, руб"), true);
    // The sum is shared out over the months in kopecks.
    edSumPlan = number("edSumPlan", tr("Введите сумму"), 2);
    edSumPlan->setStyleSheet(QStringLiteral("QDoubleEdit {  min-width: 120px; }"));
    // The desktop's width is read once, while the form is built: at 1199 pixels the caption breaks
    // into two lines, at 1200 it stays in one.
    lblExecutionTime = caption("lblExecutionTime",
                               availableDesktopWidth() < wideDesktop ? tr("Время\nвыполнения, ч") : tr("Время выполнения, ч"),
                               false);
    // Hours as a decimal fraction: an hour and a half is 1,5 and twenty minutes are 0,3333. A
    // colon is turned away by refusesClockTime.
    edExecutionTime = number("edExecutionTime", QString(), 4);
    edExecutionTime->setStyleSheet(QStringLiteral("QDoubleEdit {  min-width: 60px; max-width: 100px; }"));
}

// Lays the inputs out on the base's grid, in rows 1 to 5 and ten columns. Columns 0, 5 and 7 carry
// captions, except in row 4, where the job spans columns 1 to 8, and in row 1, which ends at
// column 4. A widget moved to another column needs its neighbours' spans adjusted, or the two
// overlap.
void PanelRegularWork::arrangeInputs()
{
    QGridLayout *grid = gridLayout;
    grid->addWidget(lblPeriodStart, 1, 0);
    grid->addWidget(pnlPeriodStart, 1, 1, Qt::AlignLeft);
    grid->addWidget(lblPeriodEnd, 1, 2);
    // The end period takes the room above the address search too: both periods show
    // their whole month names also on a narrow desktop.
    grid->addWidget(pnlPeriodEnd, 1, 3, 1, 2, Qt::AlignLeft);

    grid->addWidget(lblHouse, 2, 0);
    grid->addWidget(cmbHouse, 2, 1, 1, 3);
    grid->addWidget(pbContextSearchAddress, 2, 4, Qt::AlignRight);
    grid->addWidget(lblUK, 2, 5);
    grid->addWidget(cmbUK, 2, 6);
    grid->addWidget(lblServiceFirm, 2, 7);
    grid->addWidget(cmbServiceFirm, 2, 8, 1, 2);

    grid->addWidget(lblCallReason, 3, 0);
    grid->addWidget(cmbCallReason, 3, 1, 1, 4);
    grid->addWidget(lblService, 3, 5);
    grid->addWidget(cmbService, 3, 6);
    grid->addWidget(lblExpenditure, 3, 7);
    grid->addWidget(cmbExpenditure, 3, 8, 1, 2);

    grid->addWidget(lblJob, 4, 0);
    grid->addWidget(pnlJob, 4, 1, 1, 8);
    grid->addWidget(pbContextSearchJob, 4, 9, Qt::AlignRight);

    grid->addWidget(lblVolume, 5, 0);
    grid->addWidget(edVolume, 5, 1, 1, 4);
    grid->addWidget(lblSumPlan, 5, 5);
    grid->addWidget(edSumPlan, 5, 6);
    grid->addWidget(lblExecutionTime, 5, 7);
    grid->addWidget(edExecutionTime, 5, 8, 1, 2);

    // The stretches are first set to zero, so that none set earlier on the base's grid survives.
    // The weights given afterwards add up to 6: columns 6 and 8 aim at twice the width of columns
    // 1 and 3, while the others keep to what their contents need.
    for (int column = 0; column < 10; ++column)
        grid->setColumnStretch(column, 0);
    for (int column : {1, 3})
        grid->setColumnStretch(column, 1);
    for (int column : {6, 8})
        grid->setColumnStretch(column, 2);

    tblReference->setContentsMargins(1, 1, 1, 1);
    // Unlike NoContextMenu, this policy does not pass the request on to the parent, so a right
    // click on the table opens no menu of the panel either.
    tblReference->setContextMenuPolicy(Qt::PreventContextMenu);
    QHeaderView *header = tblReference->horizontalHeader();
    // The header emits sectionClicked only while its sections are clickable, and connectInputs
    // relies on that signal to call ChangeOrder.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);

    // A plain setFocus() on the panel lands on the job search button; setFocusFromMain goes to the
    // year field directly instead.
    setFocusProxy(pbContextSearchJob);
    // After the last input comes the Ok button, and after it the year of the start period, so
    // tabbing returns to the beginning of the form.
    setTabOrder(edExecutionTime, pbOk);
    setTabOrder(pbOk, pnlPeriodStart->edYear);
}

// The connections are made by signature text and checked only at run time: after renaming a slot
// or changing its parameters, the text here must follow, or the connection fails with no more than
// a warning.
void PanelRegularWork::connectInputs()
{
    connect(pbContextSearchJob, SIGNAL(clicked()), this, SLOT(pbContextSearchJob_clicked()));
    connect(pbContextSearchAddress, SIGNAL(clicked()), this, SLOT(pbContextSearchAddress_clicked()));
    connect(tblReference->horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(ChangeOrder(int)));
    // The connection belongs to the model object present now; a model put in its place later would
    // have to be connected again for setAmountTexts to run.
    connect(tblReference->popModel, SIGNAL(rowPopulated(int,QSqlQuery)), this, SLOT(setAmountTexts(int,QSqlQuery)));
    connectCriteria(true, true);
}

// Switches on or off the calls of changeCriteria that follow a change of an input. The periods and
// the job are switched in either case, the six combos only when combos is true, so a call with
// false leaves the combos' connections as they were. UniqueConnection makes a repeated switching
// on harmless; without it one change would call changeCriteria twice. Switching off what is not
// connected does nothing.
void PanelRegularWork::connectCriteria(bool on, bool combos)
{
    QList<QObject *> periods = {pnlPeriodStart, pnlPeriodEnd};
    QList<QObject *> boxes;
    if (combos)
        boxes = {cmbHouse, cmbUK, cmbServiceFirm, cmbCallReason, cmbService, cmbExpenditure};
    for (QObject *picker : periods) {
        if (on)
            connect(picker, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
        else
            disconnect(picker, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()));
    }
    for (QObject *box : boxes) {
        if (on)
            connect(box, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
        else
            disconnect(box, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    }
    if (on)
        connect(pnlJob, SIGNAL(HierarchyChanges(bool,QString)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
    else
        disconnect(pnlJob, SIGNAL(HierarchyChanges(bool,QString)), this, SLOT(changeCriteria()));
}

// Returning true ends the handling of an event. The resizing of a firm combo only triggers
// keepFirmNamesWhole and then goes on its way. The colon is tested before takePanelKey, and the
// base sees only what neither of them has taken.
bool PanelRegularWork::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == cmbUK || watched == cmbServiceFirm))
        keepFirmNamesWhole();
    if (watched == edExecutionTime && refusesClockTime(event))
        return true;
    return takePanelKey(this, watched, event) || QReferencePanel::eventFilter(watched, event);
}

// Returns true only for a press of the colon, after the message was shown. The event type is
// tested first, and the cast to QKeyEvent depends on that order, since other events arrive here
// too.
bool PanelRegularWork::refusesClockTime(QEvent *event)
{
    // The execution time is a number of hours: "09:00" typed as a time of day would
    // otherwise lose its colon and read as 900 hours.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->text() != QLatin1String(":"))
        return false;
    WindowMessage::critical(this, tr("Ошибка ввода"),
                            tr("Время выполнения вводится числом часов (например, 1,5), а не временем суток."),
                            QMessageBox::Ok);
    // What was typed before the colon is selected: the next figure typed takes its place
    // instead of joining it ("09" and "00" would read as 900 hours).
    edExecutionTime->setFocus();
    edExecutionTime->selectAll();
    // Consumes the key press, so the colon never reaches the field.
    return true;
}

// The qualified call uses QWidget's own setFocus, passing by any function of that name in the
// field's class. Position 4 puts the cursor behind a four-character year.
void PanelRegularWork::setFocusFromMain()
{
    pnlPeriodStart->edYear->QWidget::setFocus(Qt::OtherFocusReason);
    pnlPeriodStart->edYear->setCursorPosition(4);
}

// Only opens the search; the key of the house arrives later through the ContextAddress slot named
// here.
void PanelRegularWork::pbContextSearchAddress_clicked()
{
    openHouseSearch(this, SLOT(ContextAddress(QString)));
}

void PanelRegularWork::ContextAddress(QString AddressKey)
{
    cmbHouse->chooseAsUser(AddressKey);
}

// show() does not wait for a choice: this method returns at once, and the key of the job comes
// through ContextSearchClose to ContextJob. The signal is therefore connected before the window
// appears.
void PanelRegularWork::pbContextSearchJob_clicked()
{
    auto *search = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("zv_jobs"),
                                        QStringLiteral("job_name"), QStringLiteral("job_key"), QString());
    connect(search->panel, SIGNAL(ContextSearchClose(QString)), this, SLOT(ContextJob(QString)));
    search->show();
}

void PanelRegularWork::ContextJob(QString JobKey)
{
    pnlJob->chooseKey(JobKey);
}

// ---- the record protocol: nothing of its own -------------------------------------

QString PanelRegularWork::updateQuery()
{
    // This and the three statements below are empty because the form stores, reads and deletes no
    // record through the base's protocol.
    return QString();
}

QString PanelRegularWork::insertQuery()
{
    return QString();
}

QString PanelRegularWork::selectQuery()
{
    return QString();
}

QString PanelRegularWork::deleteQuery()
{
    return QString();
}

// The row is ignored, so the inputs keep what the user entered.
void PanelRegularWork::fillFields(QSqlQuery)
{
}

void PanelRegularWork::loadRecord()
{
    // A listed order is only shown: choosing it changes no input.
}

// The answer does not depend on the inputs: this form never reports a record waiting to be stored.
bool PanelRegularWork::needUpdate()
{
    return false;
}

// The empty body replaces the base's handling, so a deletion request has no effect here;
// operateCopying does the same for copying.
void PanelRegularWork::operateDeletion()
{
}

void PanelRegularWork::operateCopying()
{
}
