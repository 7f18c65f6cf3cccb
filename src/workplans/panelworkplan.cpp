#include "panelworkplan.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "calendardays.h"
#include "database.h"
#include "datedhead.h"
#include "decimalfields.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "documentnumbers.h"
#include "guardedwrite.h"
#include "guifunctions.h"
#include "keyfilter.h"
#include "onelinecells.h"
#include "panelkeys.h"
#include "panelperiodedit.h"
#include "qabstractpopcombobox.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "refbookdates.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "textlimits.h"
#include "unlistedreference.h"
#include "windowmessage.h"
#include "workplanrows.h"

#include <QEvent>
#include <QHeaderView>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>

namespace {

const int commentLength = 500;

} // namespace

PanelWorkPlan::PanelWorkPlan(QWidget *parent, QString initialCode, bool notifySaved, QString SheetKey)
    : QReferencePanel(parent, notifySaved ? (RowHeight | EmitSignals) : RowHeight, initialCode)
    , SheetKey(SheetKey)
{
    setObjectName(QStringLiteral("PanelWorkPlan"));
    createWidgets();
    installFilterRecursive(this, this);
    deleteQuestion = tr("Удалить план работ?");
    createActions();
}

PanelWorkPlan::~PanelWorkPlan() = default;

// ---- widgets ------------------------------------------------------------------------

QLabel *PanelWorkPlan::newLabel(const QString &name, const QString &text, bool bold)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (bold) {
        QFont boldFont = label->font();
        boldFont.setWeight(75);
        label->setFont(boldFont);
    }
    return label;
}

void PanelWorkPlan::createWidgets()
{
    // The list row and the name row of the reference panel move to the places of this
    // form; the name is not used.
    for (QWidget *widget : {static_cast<QWidget *>(lblList), static_cast<QWidget *>(cmbList),
                            static_cast<QWidget *>(lblName), static_cast<QWidget *>(edName)})
        gridLayout->removeWidget(widget);
    lblName->hide();
    edName->hide();
    // The house takes two shares of the width: its name stands whole beside the date and
    // the number.
    const QList<int> stretches{0, 1, 0, 1, 0, 1, 1, 0, 0};
    for (int column = 0; column < stretches.size(); ++column)
        gridLayout->setColumnStretch(column, stretches.at(column));

    lblPeriod = newLabel(QStringLiteral("lblPeriod"), tr("Период"), false);
    gridLayout->addWidget(lblPeriod, 0, 0);
    periodEdit = new PanelPeriodEdit(this);
    periodEdit->setObjectName(QStringLiteral("periodEdit"));
    periodEdit->edYear->setMaximumWidth(50);
    periodEdit->cmbMonth->setMaximumWidth(150);
    periodEdit->setPeriod(currentYear, currentMonth);
    notePeriod();
    gridLayout->addWidget(periodEdit, 0, 1, 1, 8, Qt::AlignLeft);

    divider = new QDivider(this, QString());
    gridLayout->addWidget(divider, 1, 0, 1, 9);

    lblList->setText(tr("Список планов работ"));
    gridLayout->addWidget(lblList, 2, 0);
    gridLayout->addWidget(cmbList, 2, 1, 1, 8);

    lblDate = newLabel(QStringLiteral("lblDate"), tr("Дата"), true);
    gridLayout->addWidget(lblDate, 3, 0);
    edDate = new QDateLineEditWithCalendar(this);
    edDate->setMaximumWidth(150);
    edDate->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.000000")) + 30);
    edDate->setProperty("necessary", tr("Введите дату"));
    gridLayout->addWidget(edDate, 3, 1);

    lblNumber = newLabel(QStringLiteral("lblNumber"), tr("Номер"), true);
    gridLayout->addWidget(lblNumber, 3, 2);
    edNumber = new QSelLineEdit(this, 0);
    edNumber->setObjectName(QStringLiteral("edNumber"));
    // The number's column holds 50 characters: a longer paste is refused whole, with a word.
    TextLimits::limit(edNumber, 50);
    edNumber->setMaximumWidth(150);
    edNumber->setProperty("necessary", tr("Введите  номер"));
    gridLayout->addWidget(edNumber, 3, 3);

    lblHouse = newLabel(QStringLiteral("lblHouse"), tr("Дом"), true);
    gridLayout->addWidget(lblHouse, 3, 4);
    cmbHouse = new QPopComboBox(this, true);
    cmbHouse->setObjectName(QStringLiteral("cmbHouse"));
    // The period, and the house of a new plan, choose the list: no input.
    criteriaInputs = {periodEdit};
    newRecordCriteria = {cmbHouse};
    cmbHouse->setMaxVisibleItems(30);
    cmbHouse->setProperty("necessary", tr("Выберите дом"));
    gridLayout->addWidget(cmbHouse, 3, 5, 1, 2);

    pbContextSearchAddress = new QPushButton(tr("Поиск"), this);
    pbContextSearchAddress->setObjectName(QStringLiteral("pbContextSearchAddress"));
    QFont boldFont = pbContextSearchAddress->font();
    boldFont.setWeight(75);
    pbContextSearchAddress->setFont(boldFont);
    pbContextSearchAddress->setMaximumWidth(100);
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    setFocusProxy(pbContextSearchAddress);
    gridLayout->addWidget(pbContextSearchAddress, 3, 7);

    lblFirm = newLabel(QStringLiteral("lblFirm"), tr("Управляющая компания"), true);
    gridLayout->addWidget(lblFirm, 4, 0);
    cmbFirm = new QPopComboBox(this, true);
    cmbFirm->setObjectName(QStringLiteral("cmbFirm"));
    cmbFirm->setMaxVisibleItems(30);
    cmbFirm->populate(QStringLiteral("SELECT firm_name, firm_code FROM %1firms ORDER BY 1").arg(tablePrefix));
    cmbFirm->setProperty("necessary", tr("Выберите управляющую компанию"));
    gridLayout->addWidget(cmbFirm, 4, 1, 1, 3);

    lblTariffSum = newLabel(QStringLiteral("lblTariffSum"), tr("Плановая сумма тарифа"), true);
    gridLayout->addWidget(lblTariffSum, 4, 4);
    edTariffSum = new QDoubleEdit(10, 4, this);
    edTariffSum->setObjectName(QStringLiteral("edTariffSum"));
    edTariffSum->setMaxLength(10);
    edTariffSum->setMaximumWidth(150);
    edTariffSum->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000,00000")));
    // The plan's tariff is the sum of its lines' tariffs (PlanTariffs), shown as stored and
    // never typed.
    edTariffSum->setEnabled(false);
    edTariffSum->setToolTip(tr("Тариф плана — сумма тарифов его строк затрат (вкладка «Состав»)"));
    gridLayout->addWidget(edTariffSum, 4, 5);

    lblSheet = newLabel(QStringLiteral("lblSheet"), tr("Ведомость осмотра"), false);
    gridLayout->addWidget(lblSheet, 5, 0);
    cmbSheet = new QPopComboBox(this, true);
    cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
    cmbSheet->setMaxVisibleItems(30);
    // Filled with the sheets of the house once a house is chosen.
    cmbSheet->populate(sheetListQuery(QStringList()));
    // The sheet has a row of its own: its date, number and house stand whole beside the
    // management company and the tariff on a laptop's screen too.
    gridLayout->addWidget(cmbSheet, 5, 1, 1, 5);

    lblComment = newLabel(QStringLiteral("lblComment"), tr("Примечание"), false);
    lblComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    gridLayout->addWidget(lblComment, 6, 0);
    edComment = new QPlainTextEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 48px; }"));
    gridLayout->addWidget(edComment, 6, 1, 1, 8);

    setupListTable();

    pbGoOrder = new QPushButton(tr("Сформировать наряд-заказ"), this);
    pbGoOrder->setObjectName(QStringLiteral("pbGoOrder"));
    pbGoOrder->setFont(boldFont);
    pbGoOrder->setAutoDefault(false);
    pbOkLayout->addWidget(pbGoOrder);
    pbPrint = new QPushButton(tr("Печать"), this);
    pbPrint->setObjectName(QStringLiteral("pbPrint"));
    pbPrint->setFont(boldFont);
    pbOkLayout->addWidget(pbPrint);

    connect(pbGoOrder, SIGNAL(clicked()), this, SLOT(pbGoOrder_clicked()));
    connect(pbPrint, SIGNAL(clicked()), this, SLOT(pbPrint_clicked()));
    connectCriteria();
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(houseChosen()));
    listCriteria.add(QStringLiteral("house"), [this]() { return cmbHouse->currentCode(); });
    listCriteria.add(QStringLiteral("year"), [this]() { return periodEdit->edYear->text(); });
    listCriteria.add(QStringLiteral("month"), [this]() { return periodEdit->cmbMonth->currentCode(); });
    listCriteria.take();
    // The combo shows the list's rows from the start, so that a binding made while the
    // panel is built can already select its plan.
    shareListModel();
    populate();
    initFromInspectionSheet();
    connect(tblReference, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(TabDblClicked()));
    connect(pbContextSearchAddress, SIGNAL(clicked()), this, SLOT(pbContextSearchAddress_clicked()));
    setTabOrder(edComment, pbOk);
}

void PanelWorkPlan::setupListTable()
{
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    const int centre = int(Qt::AlignHCenter | Qt::AlignVCenter);
    tblReference->columnTitles = QStringList{QStringLiteral("plan_name"), QStringLiteral("plan_key"), tr("Дата"),
                                             tr("Номер"), tr("Дом"), tr("УК"), tr("Плановая\nсумма тарифа"),
                                             tr("Примечание"), tr("Ведомость осмотра"), tr("ключ ведомости"),
                                             QStringLiteral("house_code")};
    tblReference->setColumnAlignments({left, centre, left, right, left, left, right, left, left, left, left});
    const QList<int> hidden{0, 1, 9, 10};
    // Each shown column is at least as wide as its title in the header's font, and the
    // fixed date column holds a whole date in the table's font.
    QList<int> widths{2, 2, 65, 70, 200, 220, 100, 450, 300, 2, 2};
    const QFontMetrics header = tblReference->horizontalHeader()->fontMetrics();
    for (int column = 0; column < widths.size(); ++column) {
        if (hidden.contains(column))
            continue;
        for (const QString &line : tblReference->columnTitles.at(column).split(QLatin1Char('\n')))
            widths[column] = qMax(widths.at(column), header.horizontalAdvance(line) + 16);
    }
    widths[2] = qMax(widths.at(2), tblReference->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")));
    tblReference->columnWidths = distributeColumnWidths(widths, {2, 3}, hidden, availableDesktopWidth(), 25);
    tblReference->hiddenColumns = hidden;
    // The tariff with its four decimals on either database.
    tblReference->setColumnsDecimals({6}, 4, 4, false);
    // The house, the company and the sheet stand whole, in two lines at the most, as the
    // list wraps them; the rows are as high as their texts.
    tblReference->setWordWrap(true);
    for (const int column : {4, 5, 8})
        tblReference->setColumnTextLines(column, 2);
    tblReference->setItemDelegateForColumn(7, new OneLineCellDelegate(tblReference));
    tblReference->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblReference->widthMode = 2;
    tblReference->setupColumns();
    tblReference->setSelectionMode(QAbstractItemView::SingleSelection);
    tblReference->setupColumns();
}

// ---- connections that the loading and the binding take down for a moment ---------------

void PanelWorkPlan::connectCriteria()
{
    connect(periodEdit, SIGNAL(periodChanges(QString,QString)), this, SLOT(periodChosen()), Qt::UniqueConnection);
    connectHouseCriteria();
}

void PanelWorkPlan::disconnectCriteria()
{
    disconnect(periodEdit, SIGNAL(periodChanges(QString,QString)), this, SLOT(periodChosen()));
    disconnectHouseCriteria();
}

void PanelWorkPlan::connectHouseCriteria()
{
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(houseFilterChosen()), Qt::UniqueConnection);
}

void PanelWorkPlan::disconnectHouseCriteria()
{
    disconnect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(houseFilterChosen()));
}

void PanelWorkPlan::houseFilterChosen()
{
    // The house of a plan shown (known by its key, also while the list, not read, holds no
    // row of it) is the plan's own: it is saved with the plan, and the list follows then.
    if (formRecordCode().isEmpty())
        changeCriteria();
}

void PanelWorkPlan::notePeriod()
{
    listedYear = periodEdit->edYear->text();
    listedMonth = periodEdit->cmbMonth->currentCode();
}

void PanelWorkPlan::periodChosen()
{
    if (!SheetKey.isEmpty())
        return;
    // Known by its key, also while the list, not read, holds no row of it.
    const QString shown = shownFormCode();
    // The year field left as it was (Tab through it): the period is the one listed.
    if (!shown.isEmpty() && periodEdit->edYear->text() == listedYear
        && periodEdit->cmbMonth->currentCode() == listedMonth)
        return;
    if (!shown.isEmpty()) {
        // The plan's tabs of "Состав" follow the head: their input goes with it.
        if (partsHoldInput(outermostPanel(), true)
            && !confirmed(tr("Изменения плана работ №%1 от %2 не сохранены. Показать планы другого периода без "
                             "них?")
                              .arg(currentListText(3), currentListText(2)))) {
            disconnectCriteria();
            periodEdit->setPeriod(listedYear, listedMonth);
            connectCriteria();
            return;
        }
        // Nothing of the plan shown is carried into the new one.
        disconnectCriteria();
        clearWidgets(this, nullptr, nullptr);
        cmbList->setCurrentIndex(-1);
        storedSheet.clear();
        refillSheets();
        tblReference->clearSelection();
        SetUK();
        announceNewPlan();
        connectCriteria();
    }
    changeCriteria();
}

void PanelWorkPlan::followDate(const QDate &date)
{
    if (DatedHead::followSavedMonth(periodEdit, date))
        notePeriod();
}

// ---- SQL texts ----------------------------------------------------------------------------

QString PanelWorkPlan::listQuery()
{
    QString filter;
    const QString house = listCriteria.value(QStringLiteral("house"));
    if (!house.isEmpty())
        filter += QStringLiteral("AND WP.house_code = %1 ").arg(sqlValue(house));
    const QString year = listCriteria.value(QStringLiteral("year"));
    if (!year.isEmpty())
        filter += QStringLiteral("AND substr(cast(plan_date as text), 1, 4) = %1 ").arg(sqlQuoted(year));
    const QString month = listCriteria.value(QStringLiteral("month"));
    if (!month.isEmpty())
        filter += QStringLiteral("AND substr(cast(plan_date as text), 6, 2) = %1 ")
                      .arg(sqlQuoted(month.rightJustified(2, QLatin1Char('0'))));
    // A plan whose house, firm or sheet is gone (an earlier release or another user deleted
    // it) is listed, what is gone marked, so that it can be given another one or deleted.
    const QString houseName = UnlistedReference::shownHouseName(QStringLiteral("WP.house_code"));
    const QString firmName = UnlistedReference::shownName(QStringLiteral("F.firm_name"), QStringLiteral("WP.firm_code"),
                                                          QStringLiteral("F.firm_code"));
    const QString sheetName = UnlistedReference::shownName(
        QStringLiteral("case when WP.sheet_key IS NULL then '' else %1 || ', №'|| ZVIS.sheet_number ||' / '|| %2 end")
            .arg(sqlDateText(QStringLiteral("ZVIS.sheet_date")), houseName),
        QStringLiteral("WP.sheet_key"), QStringLiteral("ZVIS.sheet_key"));
    return QStringLiteral("SELECT %3 || ', №'|| plan_number ||' / '|| %7, plan_key, plan_date, plan_number, "
                          "%7, %8, tariff_sum, WP.comment, %4, WP.sheet_key, "
                          "WP.house_code FROM %2zv_work_plans WP LEFT JOIN %2houses H ON H.house_code = WP.house_code "
                          "LEFT JOIN %2firms F ON F.firm_code = WP.firm_code LEFT JOIN %2zv_inspection_sheets ZVIS ON "
                          "ZVIS.sheet_key = WP.sheet_key WHERE 1=1 %1 ORDER BY %6, %5, 4 ")
        .arg(filter, tablePrefix, sqlDateText(QStringLiteral("plan_date")), sheetName,
             sqlDocumentNumberSortKey(QStringLiteral("WP.plan_number")), sqlDateSortKey(QStringLiteral("plan_date")),
             houseName, firmName);
}

QString PanelWorkPlan::selectQuery()
{
    return QStringLiteral("SELECT plan_key, plan_date, plan_number, house_code, firm_code, tariff_sum, comment, "
                          "sheet_key FROM %2zv_work_plans WHERE plan_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

// The tariff is not the user's: its lines' saves store it (PlanTariffs), and a head's save
// neither writes it nor expects it as loaded, so that another user's expense line saved
// meanwhile does not refuse it.
QString PanelWorkPlan::updateQuery()
{
    return QStringLiteral("UPDATE zv_work_plans SET (plan_date, plan_number, house_code, firm_code, comment, "
                          "sheet_key) = (%2, %3, %4, %5, %6, %7) WHERE plan_key = %1")
        .arg(sqlValue(cmbList->currentCode()), sqlValue(edDate->edDate->dbText(true)), sqlValue(edNumber->text()),
             sqlValue(cmbHouse->currentCode()), sqlValue(cmbFirm->currentCode()), sqlValue(TextLimits::typedText(edComment)),
             sqlValue(cmbSheet->currentCode()));
}

// A new plan has no lines yet: its tariff is 0.
QString PanelWorkPlan::insertQuery()
{
    // Without a key (its statement failed and was reported) nothing is inserted.
    if (recordCode.isEmpty())
        return QString();
    return QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_date, plan_number, house_code, firm_code, "
                          "tariff_sum, comment, sheet_key) VALUES (%1, %2, %3, %4, %5, 0, %6, %7)")
        .arg(sqlValue(recordCode), sqlValue(edDate->edDate->dbText(true)), sqlValue(edNumber->text()),
             sqlValue(cmbHouse->currentCode()), sqlValue(cmbFirm->currentCode()), sqlValue(TextLimits::typedText(edComment)),
             sqlValue(cmbSheet->currentCode()));
}

QString PanelWorkPlan::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_work_plans WHERE plan_key = %1").arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelWorkPlan::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(plan_key) FROM %1zv_work_plans").arg(tablePrefix));
    PlanKey = recordCode;
}

// ---- loading, refilling, selection ----------------------------------------------------------

void PanelWorkPlan::fillFields(QSqlQuery query)
{
    disconnectHouseCriteria();
    edDate->setText(RefBookDates::shownText(query.value(1)));
    edNumber->setText(variantText(query.value(2)));
    planNumbers.forget();
    cmbHouse->select(variantText(query.value(3)));
    cmbFirm->select(variantText(query.value(4)));
    DecimalFields::putValue(edTariffSum, variantText(query.value(5)));
    edComment->setPlainText(variantText(query.value(6)));
    storedSheet = variantText(query.value(7));
    showSheet(storedSheet);
    PlanKey = cmbList->currentCode();
    emit PlanKeyChanged(PlanKey, false);
    connectHouseCriteria();
}

void PanelWorkPlan::operateSelection(int index)
{
    if (!SheetKey.isEmpty()) {
        initFromInspectionSheet();
        return;
    }
    // Another plan chosen in the list: what is typed and not saved in the head or in the
    // tabs of "Состав", which follow the head, goes only after a question.
    if (!listChoiceMayGo(outermostPanel()))
        return;
    if (index < 0) {
        tblReference->clearSelection();
        clearForNew();
        storedSheet.clear();
        refillSheets();
        announceNewPlan();
    } else {
        loadRecord();
    }
    emit rowSelected(cmbList->currentCode());
}

void PanelWorkPlan::populate()
{
    populateList();
    if (!SheetKey.isEmpty()) {
        cmbList->select(PlanKey);
        recordCode = cmbList->currentCode();
        tblReference->selectRow(cmbList->currentIndex());
    } else {
        cmbList->setCurrentIndex(-1);
        recordCode.clear();
        tblReference->clearSelection();
    }
}

void PanelWorkPlan::changeCriteria()
{
    if (!SheetKey.isEmpty())
        return;
    disconnectCriteria();
    listCriteria.take();
    populateList();
    tblReference->clearSelection();
    proposeUntypedDateAndNumber(defaultDocumentDate(periodEdit->edYear->text(), periodEdit->cmbMonth->currentCode()));
    notePeriod();
    connectCriteria();
}

void PanelWorkPlan::proposeUntypedDateAndNumber(const QDate &date)
{
    const QList<const QWidget *> proposed = DatedHead::proposeUntyped(
        edDate, edNumber, date, [this](const QDate &shown) { return planNumbers.propose(shown); });
    // Proposals of a new plan, not the user's input; what the user typed stays typed.
    if (formRecordCode().isEmpty())
        takeProposalsAsShown(proposed);
}

void PanelWorkPlan::SetPlanDateAndNumber(QDate SetFromDate)
{
    edDate->setText(SetFromDate.toString(QStringLiteral("dd.MM.yyyy")));
    edNumber->setText(planNumbers.propose(SetFromDate));
    // Proposals of a new plan, not the user's input.
    if (formRecordCode().isEmpty())
        takeProposalsAsShown({edDate, edNumber});
}

void PanelWorkPlan::SetPlanDateAndNumber()
{
    SetPlanDateAndNumber(QDate::currentDate());
}

void PanelWorkPlan::SetUK()
{
    // The management company of the role, while it is there (a firm deleted is never proposed).
    const QString firm = singleContractor(0);
    if (firm.isEmpty())
        return;
    cmbFirm->select(firm);
    if (formRecordCode().isEmpty())
        takeProposalsAsShown({cmbFirm});
}

void PanelWorkPlan::StartComboBox()
{
    cmbHouse->populate(houseNameQuery());
}

// ---- clearing -----------------------------------------------------------------------------------

void PanelWorkPlan::operateClearing(bool changeFocus)
{
    if (firstClearing) {
        StartComboBox();
        firstClearing = false;
    }
    if (!SheetKey.isEmpty()) {
        initFromInspectionSheet();
        focusFirstField();
        return;
    }
    if (!changeFocus)
        return;
    clearWidgets(this, nullptr, nullptr);
    storedSheet.clear();
    refillSheets();
    tblReference->clearSelection();
    cmbList->setCurrentIndex(-1);
    periodEdit->setPeriod(currentYear, currentMonth);
    notePeriod();
    // The list shows the plans of the form as cleared: of every house, of the period.
    listCriteria.take();
    populateList();
    tblReference->clearSelection();
    SetPlanDateAndNumber();
    SetUK();
    edDate->setFocus();
    announceNewPlan();
}

void PanelWorkPlan::announceNewPlan()
{
    PlanKey.clear();
    formShowsNewRecord();
    DecimalFields::putValue(edTariffSum, QStringLiteral("0"));
    emit PlanKeyChanged(PlanKey, false);
    // The date and number the program puts in next are proposals again, until typed over.
    edDate->edDate->setModified(false);
    edNumber->setModified(false);
    takeInputsAsShown();
}

void PanelWorkPlan::operateClearing()
{
    operateClearing(true);
}

void PanelWorkPlan::focusFirstField()
{
    // A plan bound to its sheet has its date locked: the comment is what is left to edit.
    if (edDate->isEnabled())
        edDate->setFocus();
    else
        edComment->setFocus();
}

// ---- saving -------------------------------------------------------------------------------------

bool PanelWorkPlan::beforeSave()
{
    // The sheet first: a save refused for its sheet takes no other number.
    return checkSheet()
           && planNumbers.claimInput(this, QDate::fromString(edDate->edDate->text(), QStringLiteral("dd.MM.yyyy")),
                                             edNumber, cmbList->currentCode());
}

void PanelWorkPlan::operateSaving()
{
    if (!fineFields() || !RefBookForm::textFits(edComment, commentLength, lblComment->text()))
        return;
    const bool isNew = cmbList->currentCode().isEmpty();
    // A second plan of the same date and number is refused inside the save's
    // transaction; so is a save whose check cannot be made.
    const bool written = saveRecord();
    planNumbers.tellOutcome(
        this, written, tr("План работ с таким номером и такой датой уже существует. Информация не сохранена! "),
        edDate);
    if (!written) {
        // The form keeps what was typed; the figures show what another user stored.
        showStoredFigures();
        emit saveRefused();
        return;
    }
    const QString saved = recordCode;
    // A plan whose date left the period shown stays in sight: the list turns to its month.
    if (SheetKey.isEmpty())
        followDate(QDate::fromString(edDate->edDate->text(), QStringLiteral("dd.MM.yyyy")));
    // The list stays as chosen (every house, or the house chosen) and turns only as far as
    // it must to hold the plan saved (its month, its house when it was moved to another).
    listCriteria.followSaved();
    populate();
    cmbList->select(saved);
    // A plan prepared from a sheet is shown from now on as the sheet's plan, with its
    // month and house, also when the list did not show that month before.
    if (!SheetKey.isEmpty() && cmbList->currentCode() != saved)
        initFromInspectionSheet();
    emit PlanKeyChanged(PlanKey, isNew);
}

// ---- deletion -------------------------------------------------------------------------------------

QString PanelWorkPlan::ordersRefusalText(const QList<QPair<QString, QString>> &orders)
{
    const bool one = orders.size() == 1;
    QStringList listed;
    for (const auto &order : orders)
        listed << QStringLiteral("№%1 от %2").arg(order.first, order.second);
    return QStringLiteral("Име%1тся ордер%2 работ, связанны%3 с удаляемым планом работ: ")
               .arg(one ? QStringLiteral("е") : QStringLiteral("ю"), one ? QString() : QStringLiteral("а"),
                    one ? QStringLiteral("й") : QStringLiteral("е"))
           + listed.join(QStringLiteral(", "))
           + QStringLiteral(". Удалите сначала указанны%1 документ%2.")
                 .arg(one ? QStringLiteral("й") : QStringLiteral("е"), one ? QString() : QStringLiteral("ы"));
}

bool PanelWorkPlan::readOrders(const QString &code, QList<QPair<QString, QString>> *orders)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT order_number, order_date FROM %2zv_orders WHERE plan_key = %1")
                        .arg(sqlValue(code), tablePrefix))) {
        errorMessage(query, 3);
        return false;
    }
    while (query.next())
        orders->append({variantText(query.value(0)), RefBookDates::shownText(query.value(1))});
    return true;
}

void PanelWorkPlan::operateDeletion()
{
    const QString code = cmbList->currentCode();
    if (code.isEmpty())
        return;
    QList<QPair<QString, QString>> orders;
    if (!readOrders(code, &orders))
        return;
    if (orders.isEmpty()) {
        // The question names the plan the form shows, as the list shows it.
        deleteQuestion = tr("Удалить план работ %1 вместе с его строками затрат и работами?")
                             .arg(tblReference->model()->index(cmbList->currentIndex(), 0).data().toString());
        QAbstractBasePanel::operateDeletion();
        return;
    }
    WindowMessage::critical(this, tr("Предупреждение"), ordersRefusalText(orders), QMessageBox::Ok);
}

bool PanelWorkPlan::deleteRecord()
{
    // The plan goes with everything that belongs to it: the resources of its jobs, the
    // jobs of its expense lines and the expense lines themselves. The plan is locked
    // first, so that lines another user saves meanwhile wait and are then refused, or
    // are deleted with the rest; so does an order made from the plan meanwhile, which the
    // deletion then finds and is refused by, as before its question.
    const QString code = cmbList->currentCode();
    // A lock that could not be taken refuses the deletion (its failure is told).
    if (GuardedWrite::lockHead(QStringLiteral("zv_work_plans"), QStringLiteral("plan_key = ") + sqlValue(code), this)
        == HeadRowState::Failed)
        return false;
    QList<QPair<QString, QString>> orders;
    if (!readOrders(code, &orders))
        return false;
    if (!orders.isEmpty()) {
        refusal = ordersRefusalText(orders);
        return false;
    }
    QSqlQueryWithLog query(mainDatabase);
    for (const QString &statement : WorkPlanRows::childDeletions(code)) {
        if (!query.exec(statement)) {
            errorMessage(query, 3);
            return false;
        }
    }
    return QReferencePanel::deleteRecord();
}

// ---- keyboard ---------------------------------------------------------------------------------------

bool PanelWorkPlan::eventFilter(QObject *watched, QEvent *event)
{
    return takePanelKey(this, watched, event) || QReferencePanel::eventFilter(watched, event);
}

QList<RecordReference> PanelWorkPlan::savedReferences()
{
    return {{StoredLinks::planHouse, cmbHouse->currentCode(), cmbHouse->currentText()},
            {StoredLinks::planFirm, cmbFirm->currentCode(), cmbFirm->currentText()},
            {StoredLinks::planSheet, cmbSheet->currentCode(), cmbSheet->currentText()}};
}
