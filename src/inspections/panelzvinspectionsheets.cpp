#include "panelzvinspectionsheets.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "busycursor.h"
#include "calendardays.h"
#include "checkedwrite.h"
#include "database.h"
#include "datedhead.h"
#include "guardedwrite.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "documentnumbers.h"
#include "guifunctions.h"
#include "housesearch.h"
#include "inspectionsheetprint.h"
#include "onelinecells.h"
#include "keyfilter.h"
#include "panelkeys.h"
#include "panelperiodedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "qpopcombobox.h"
#include "qpopnamelistcombobox.h"
#include "qpoptableview.h"
#include "qprndialog.h"
#include "refbookdates.h"
#include "refbookform.h"
#include "reportdispatcher.h"
#include "sheetplans.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "textlimits.h"
#include "unsavedwords.h"
#include "windowmessage.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

// The room of the comment and of the state of the house in zv_inspection_sheets.
const int textLength = 500;
const char *const dateFormat = "dd.MM.yyyy";

QFont boldFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    font.setWeight(75);
    return font;
}

} // namespace

PanelZvInspectionSheets::PanelZvInspectionSheets(QWidget *parent, QString code, bool notify)
    : QReferencePanel(parent, notify ? 6 : 2, code)
{
    setObjectName(QStringLiteral("PanelZvInspectionSheets"));
    createWidgets();
    createActions();
    installFilterRecursive(this, this);
    deleteQuestion = tr("Удалить ведомость осмотра?");
}

void PanelZvInspectionSheets::createWidgets()
{
    lblName->hide();
    edName->hide();
    gridLayout->removeWidget(lblName);
    gridLayout->removeWidget(edName);

    lblPeriod = RefBookForm::label(this, QStringLiteral("lblPeriod"), tr("Период"), false);
    periodEdit = new PanelPeriodEdit(this);
    periodEdit->edYear->setMaximumWidth(50);
    periodEdit->cmbMonth->setMaximumWidth(150);
    periodEdit->setPeriod(currentYear, currentMonth);
    divider = new QDivider(this, QString());

    lblList->setText(tr("Список ведомостей осмотра"));

    lblDate = RefBookForm::label(this, QStringLiteral("lblDate"), tr("Дата"), true);
    edDate = new QDateLineEditWithCalendar(this);
    edDate->setMaximumWidth(150);
    // The whole date stays readable in the field's font.
    edDate->edDate->setMinimumWidth(edDate->edDate->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 8);
    edDate->setProperty("necessary", tr("Введите дату ведомости"));

    lblNumber = RefBookForm::label(this, QStringLiteral("lblNumber"), tr("Номер"), true);
    edNumber = RefBookForm::lineEdit(this, QStringLiteral("edNumber"), tr("Введите номер ведомости"));
    TextLimits::limit(edNumber, 50);
    edNumber->setMaximumWidth(150);

    lblHouse = RefBookForm::label(this, QStringLiteral("lblHouse"), tr("Дом"), true);
    cmbHouse = new QPopComboBox(this, true);
    cmbHouse->setObjectName(QStringLiteral("cmbHouse"));
    // The list's period and the house of a new sheet choose the list: no input.
    criteriaInputs = {periodEdit};
    newRecordCriteria = {cmbHouse};
    cmbHouse->setMaxVisibleItems(30);
    cmbHouse->setProperty("necessary", tr("Выберите дом"));

    pbContextSearchAddress = new QPushButton(tr("Поиск"), this);
    pbContextSearchAddress->setObjectName(QStringLiteral("pbContextSearchAddress"));
    pbContextSearchAddress->setAutoDefault(false);
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    pbContextSearchAddress->setFont(boldFont(pbContextSearchAddress));

    lblComment = RefBookForm::label(this, QStringLiteral("lblComment"), tr("Примечание"), false);
    lblComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edComment = new QPlainTextEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 48px; }"));
    edComment->setTabChangesFocus(true);

    lblHouseState = RefBookForm::label(this, QStringLiteral("lblHouseState"), tr("Состояние дома"), false);
    lblHouseState->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edHouseState = new QPlainTextEdit(this);
    edHouseState->setObjectName(QStringLiteral("edHouseState"));
    edHouseState->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 48px; }"));
    edHouseState->setTabChangesFocus(true);

    pbGoWorkPlan = new QPushButton(tr("Сформировать план работ"), this);
    pbGoWorkPlan->setObjectName(QStringLiteral("pbGoWorkPlan"));
    pbGoWorkPlan->setAutoDefault(false);
    pbGoWorkPlan->setFont(boldFont(pbGoWorkPlan));
    pbPrint = new QPushButton(tr("Печать"), this);
    pbPrint->setObjectName(QStringLiteral("pbPrint"));
    pbPrint->setFont(boldFont(pbPrint));
    pbOkLayout->addWidget(pbGoWorkPlan);
    pbOkLayout->addWidget(pbPrint);

    gridLayout->addWidget(lblPeriod, 0, 0);
    gridLayout->addWidget(periodEdit, 0, 1, 1, 6, Qt::AlignLeft);
    gridLayout->addWidget(divider, 1, 0, 1, 7);
    gridLayout->addWidget(lblList, 2, 0);
    gridLayout->addWidget(cmbList, 2, 1, 1, 6);
    gridLayout->addWidget(lblDate, 3, 0);
    gridLayout->addWidget(edDate, 3, 1);
    gridLayout->addWidget(lblNumber, 3, 2);
    gridLayout->addWidget(edNumber, 3, 3);
    gridLayout->addWidget(lblHouse, 3, 4);
    gridLayout->addWidget(cmbHouse, 3, 5);
    gridLayout->addWidget(pbContextSearchAddress, 3, 6);
    gridLayout->addWidget(lblComment, 4, 0);
    gridLayout->addWidget(edComment, 4, 1, 1, 6);
    gridLayout->addWidget(lblHouseState, 5, 0);
    gridLayout->addWidget(edHouseState, 5, 1, 1, 6);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 1, 0, 5, 0});

    setFocusProxy(pbContextSearchAddress);
    setTabOrder(cmbList, edDate->edDate);
    setTabOrder(edDate->edDate, edNumber);
    setTabOrder(edNumber, cmbHouse);
    setTabOrder(cmbHouse, pbContextSearchAddress);
    setTabOrder(pbContextSearchAddress, edComment);
    setTabOrder(edComment, edHouseState);
    setTabOrder(edHouseState, pbOk);
    setTabOrder(pbOk, pbGoWorkPlan);

    connect(pbGoWorkPlan, SIGNAL(clicked()), this, SLOT(pbGoWorkPlan_clicked()));
    connect(pbContextSearchAddress, SIGNAL(clicked()), this, SLOT(pbContextSearchAddress_clicked()));
    connect(tblReference, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(TabDblClicked()));
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(NeedInfoFromReferences()));
    connectCriteria(true);
    connect(pbPrint, SIGNAL(clicked()), this, SLOT(pbPrint_clicked()));

    operateColumnInfo();
    tblReference->setupColumns();
    rememberCriteria();
    listCriteria.add(QStringLiteral("house"), [this]() { return cmbHouse->currentCode(); });
    listCriteria.add(QStringLiteral("year"), [this]() { return periodEdit->edYear->text(); });
    listCriteria.add(QStringLiteral("month"), [this]() { return periodEdit->cmbMonth->currentCode(); });
    listCriteria.take();
}

void PanelZvInspectionSheets::connectCriteria(bool on)
{
    if (on) {
        connect(periodEdit, SIGNAL(periodChanges(QString, QString)), this, SLOT(changeCriteria()),
                Qt::UniqueConnection);
        connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
    } else {
        disconnect(periodEdit, SIGNAL(periodChanges(QString, QString)), this, SLOT(changeCriteria()));
        disconnect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    }
}

void PanelZvInspectionSheets::operateColumnInfo()
{
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    tblReference->columnTitles = QStringList{QString(),  QStringLiteral("Sheet_Key"), tr("Дата"),
                                             tr("Номер"), tr("Адрес"), QStringLiteral("House_Code"),
                                             tr("Примечание"), tr("Состояние дома")};
    QList<int> widths = distributeColumnWidths({10, 10, 65, 70, 285, 10, 370, 300}, {2, 3}, {0, 1, 5},
                                               availableDesktopWidth(), 25);
    // The date column holds a whole date in the table's font.
    widths[2] = qMax(widths.at(2), tblReference->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 12);
    tblReference->columnWidths = widths;
    tblReference->hiddenColumns = QList<int>{0, 1, 5};
    tblReference->setColumnAlignments({left, int(Qt::AlignHCenter | Qt::AlignVCenter), left,
                                       int(Qt::AlignRight | Qt::AlignVCenter), left, left, left, left});
    // The list stays within its width: the address stands whole in two lines at the most,
    // the comment takes the width left, and it and the state of the house show their
    // beginnings in one line.
    tblReference->fillColumn = 6;
    tblReference->setWordWrap(true);
    tblReference->setColumnTextLines(4, 2);
    for (const int column : {6, 7})
        tblReference->setItemDelegateForColumn(column, new OneLineCellDelegate(tblReference));
    tblReference->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

bool PanelZvInspectionSheets::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QReferencePanel::eventFilter(watched, event);
    // Esc clears the form after its question and, with a sheet shown, once the windows that
    // follow the sheet (a work plan) let go of their input: "Нет" in either keeps them all.
    KeyCommands commands = panelKeyCommands(this);
    commands.clear = [this] {
        if (mayClearWithFollowers())
            operateClearing(true);
    };
    return takeKeyCommand(watched, event, commands) || QReferencePanel::eventFilter(watched, event);
}

QDate PanelZvInspectionSheets::formDate() const
{
    return QDate::fromString(edDate->edDate->text(), QLatin1String(dateFormat));
}

// ---- SQL texts ---------------------------------------------------------------------------

QString PanelZvInspectionSheets::listQuery()
{
    QString filter;
    const QString house = listCriteria.value(QStringLiteral("house"));
    if (!house.isEmpty())
        filter += QStringLiteral("AND ZVIS.house_code = %1 ").arg(sqlValue(house));
    const QString year = listCriteria.value(QStringLiteral("year"));
    if (!year.isEmpty())
        filter += QStringLiteral("AND substr(cast(Sheet_Date as text), 1, 4) = %1 ").arg(sqlQuoted(year));
    const QString month = listCriteria.value(QStringLiteral("month"));
    if (!month.isEmpty())
        filter += QStringLiteral("AND substr(cast(Sheet_Date as text), 6, 2) = %1 ")
                      .arg(sqlQuoted(month.rightJustified(2, QLatin1Char('0'))));
    // A sheet whose house is gone (deleted by an earlier release or by another tool) is
    // listed all the same, its house marked as a drop-down marks a code it does not hold,
    // so that it can be shown, saved and deleted.
    const QString houseName = UnlistedReference::shownHouseName(QStringLiteral("ZVIS.house_code"));
    return QStringLiteral("SELECT %3 || ', №'|| Sheet_Number ||' / '|| (%6), Sheet_Key, Sheet_Date, "
                          "Sheet_Number, %6, ZVIS.House_Code, Comment, House_State "
                          "FROM %2zv_inspection_sheets ZVIS LEFT JOIN %2houses H ON H.house_code = ZVIS.house_code "
                          "WHERE 1=1 %1 ORDER BY %5, %4, 4 ")
        .arg(filter, tablePrefix, sqlDateText(QStringLiteral("Sheet_Date")),
             sqlDocumentNumberSortKey(QStringLiteral("ZVIS.Sheet_Number")), sqlDateSortKey(QStringLiteral("Sheet_Date")),
             houseName);
}

QString PanelZvInspectionSheets::selectQuery()
{
    // The sheet's work plan is looked up apart (sheetplans.h).
    return QStringLiteral("SELECT ZVIS.sheet_key, sheet_date, sheet_number, ZVIS.house_code, ZVIS.comment, "
                          "house_state FROM %2zv_inspection_sheets ZVIS WHERE ZVIS.sheet_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelZvInspectionSheets::updateQuery()
{
    return QStringLiteral("UPDATE zv_inspection_sheets SET (sheet_date, sheet_number, house_code, comment, "
                          "house_state) = (%2, %3, %4, %5, %6) WHERE sheet_key = %1")
        .arg(cmbList->currentCode(), sqlValue(edDate->edDate->dbText(true)), sqlValue(edNumber->text()),
             sqlValue(cmbHouse->currentCode()), sqlValue(TextLimits::typedText(edComment)),
             sqlValue(TextLimits::typedText(edHouseState)));
}

QString PanelZvInspectionSheets::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_inspection_sheets (sheet_key, sheet_date, sheet_number, house_code, "
                          "comment, house_state) VALUES (%1, %2, %3, %4, %5, %6)")
        .arg(recordCode, sqlValue(edDate->edDate->dbText(true)), sqlValue(edNumber->text()),
             sqlValue(cmbHouse->currentCode()), sqlValue(TextLimits::typedText(edComment)),
             sqlValue(TextLimits::typedText(edHouseState)));
}

QString PanelZvInspectionSheets::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_inspection_sheets WHERE sheet_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvInspectionSheets::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(sheet_key) FROM %1zv_inspection_sheets").arg(tablePrefix));
    SheetKey = recordCode;
    PlanKey.clear();
}

bool PanelZvInspectionSheets::beforeSave()
{
    return sheetNumbers.claimInput(this, formDate(), edNumber, cmbList->currentCode());
}

QList<RecordReference> PanelZvInspectionSheets::savedReferences()
{
    return {{StoredLinks::sheetHouse, cmbHouse->currentCode(), cmbHouse->currentText()}};
}

bool PanelZvInspectionSheets::deleteRecord()
{
    // The lines go with their sheet, in the same transaction. The sheet is locked first,
    // so that lines another user saves meanwhile wait and are then refused, or are
    // deleted with the rest; so are its lines, so that a plan made from the sheet or
    // costing one of its lines meanwhile is waited for and then refuses the deletion, as
    // before its question.
    const QString sheet = QStringLiteral("sheet_key = ") + sqlValue(cmbList->currentCode());
    // A lock that could not be taken refuses the deletion (its failure is told).
    if (GuardedWrite::lockHead(QStringLiteral("zv_inspection_sheets"), sheet, this) == HeadRowState::Failed
        || GuardedWrite::lockHead(QStringLiteral("zv_inspection_sheet_lines"), sheet, this) == HeadRowState::Failed)
        return false;
    bool checked = false;
    const QList<SheetPlan> plans = plansUsingSheet(cmbList->currentCode(), &checked);
    if (!checked || !plans.isEmpty()) {
        refusal = checked ? planRefusalText(plans)
                          : tr("Запись не удалена: не удалось проверить, связаны ли с ведомостью планы работ.");
        return false;
    }
    return CheckedWrite::exec(this, QStringLiteral("DELETE FROM %2zv_inspection_sheet_lines WHERE sheet_key = %1")
                                        .arg(sqlValue(cmbList->currentCode()), tablePrefix))
           && QReferencePanel::deleteRecord();
}

void PanelZvInspectionSheets::fillFields(QSqlQuery query)
{
    disconnect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()));
    SheetKey = cmbList->currentCode();
    edDate->setText(RefBookDates::shownText(query.value(1)));
    edNumber->setText(query.value(2).toString());
    sheetNumbers.forget();
    cmbHouse->select(variantText(query.value(3)));
    edComment->setPlainText(query.value(4).toString());
    edHouseState->setPlainText(query.value(5).toString());
    const QList<SheetPlan> plans = plansOfSheet(SheetKey);
    PlanKey = plans.isEmpty() ? QString() : plans.first().key;
    showPlanButton();
    noteShownSheet();
    rememberCriteria();
    emit SheetKeyChanged(SheetKey, false, PlanKey);
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
}

// ---- input not yet saved ---------------------------------------------------------------------

void PanelZvInspectionSheets::noteShownSheet()
{
    // Known by its key, also while the list, not read, holds no row of it.
    shownKey = shownFormCode();
    shownSheetName = shownKey.isEmpty() ? QString() : currentListText(cmbList->modelColumn());
}

bool PanelZvInspectionSheets::holdsTypedInput(bool houseCounts)
{
    // Weighed as the form shows its sheet (known by its key, wherever the list stands), the
    // house just chosen for the list, where it does not count, as the sheet's own.
    const bool houseBack = !houseCounts && !shownKey.isEmpty() && cmbHouse->currentCode() != criteriaHouse;
    return holdsInputAsShown(this, houseBack ? cmbHouse : nullptr, criteriaHouse);
}

QString PanelZvInspectionSheets::unsavedLines() const
{
    return unsavedLinesSheet ? unsavedLinesSheet() : QString();
}

QString PanelZvInspectionSheets::unsavedWords(bool form, const QString &linesSheet) const
{
    if (!form && linesSheet.isEmpty())
        return QString();
    if (form && shownKey.isEmpty())
        return linesSheet.isEmpty()
                   ? tr("новая ведомость осмотра")
                   : tr("новая ведомость осмотра и %1")
                         .arg(UnsavedWords::ofDocument(tr("ведомости осмотра «%1»").arg(linesSheet), tr("её"), false,
                                                       true));
    // The lines follow the sheet shown: they are its own.
    const QString sheet = tr("ведомости осмотра «%1»").arg(form ? shownSheetName : linesSheet);
    return UnsavedWords::ofDocument(sheet, tr("её"), form, !linesSheet.isEmpty());
}

QString PanelZvInspectionSheets::followersInputLost(const QString &next) const
{
    return followers.inputLost ? followers.inputLost(next) : QString();
}

QString PanelZvInspectionSheets::unsavedSheetWords()
{
    const QString own = unsavedWords(holdsTypedInput(true), unsavedLines());
    return own.isEmpty() ? tr("изменения") : own;
}

QString PanelZvInspectionSheets::unsavedSheetText()
{
    return shownKey.isEmpty() ? QString() : UnsavedWords::sentence(unsavedSheetWords());
}

bool PanelZvInspectionSheets::followersMayGo(const QString &next) const
{
    return !followers.mayGo || followers.mayGo(next);
}

bool PanelZvInspectionSheets::mayDropWithFollowers(const QString &own, const QString &theirs, const QString &next,
                                                   const QString &action)
{
    const bool yes = WindowMessage::question(this, tr("Внимание!"),
                                             windowsQuestion({inWindowWords(tr("Ведомости осмотров"), own), theirs},
                                                             action),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                     == QMessageBox::Yes;
    if (yes && followers.agree)
        followers.agree(next);
    return yes;
}

bool PanelZvInspectionSheets::mayClearWithFollowers()
{
    // A new sheet cleared leaves the followers where they are (on no sheet).
    const QString theirs = shownKey.isEmpty() ? QString() : followersInputLost(QString());
    if (theirs.isEmpty())
        return clearingMayGo();
    if (!partsHoldInput(clearedWhole(), true))
        return followersMayGo(QString());
    return mayDropWithFollowers(unsavedSheetWords(), theirs, QString(), tr("Очистить форму и отказаться от них?"));
}

bool PanelZvInspectionSheets::mayCloseWindow(const QString &ownQuestion)
{
    QAbstractBasePanel *window = outermostPanel();
    const QString theirs = followersInputLost(QString());
    if (theirs.isEmpty())
        return windowInputMayGo(window, ownQuestion);
    const QString own = windowUnsavedWords(window);
    if (own.isEmpty())
        return followersMayGo(QString());
    return mayDropWithFollowers(own, theirs, QString(), tr("Закрыть окно и отказаться от них?"));
}

bool PanelZvInspectionSheets::mayDropUnsavedInput(bool houseCounts, bool linesCount, const QString *next)
{
    const bool form = holdsTypedInput(houseCounts);
    const QString linesSheet = linesCount ? unsavedLines() : QString();
    // The windows that follow the sheet are asked about with this one, in one question.
    const QString theirs = next ? followersInputLost(*next) : QString();
    if (!form && linesSheet.isEmpty())
        return theirs.isEmpty() || followersMayGo(*next);
    if (!theirs.isEmpty())
        return mayDropWithFollowers(unsavedWords(form, linesSheet), theirs, *next, tr("Отказаться от них?"));
    const QString text = form && shownKey.isEmpty() && linesSheet.isEmpty()
                             ? tr("Новая ведомость осмотра не сохранена. Отказаться от введённого?")
                             : tr("%1. Отказаться от них?").arg(UnsavedWords::sentence(unsavedWords(form, linesSheet)));
    return WindowMessage::question(this, tr("Внимание!"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool PanelZvInspectionSheets::mayPrintStored()
{
    const bool form = holdsTypedInput(true);
    const QString linesSheet = unsavedLinesSheet ? unsavedLinesSheet() : QString();
    if (!form && linesSheet.isEmpty())
        return true;
    const QString unsaved = UnsavedWords::sentence(unsavedWords(form, linesSheet));
    return WindowMessage::question(this, tr("Внимание!"),
                                   tr("%1, а печатается ведомость, как она сохранена. Напечатать её без них?")
                                       .arg(unsaved),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void PanelZvInspectionSheets::rememberCriteria()
{
    criteriaHouse = cmbHouse->currentCode();
    criteriaYear = periodEdit->edYear->text();
    criteriaMonth = periodEdit->cmbMonth->currentCode();
}

void PanelZvInspectionSheets::restoreCriteria()
{
    connectCriteria(false);
    disconnect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(NeedInfoFromReferences()));
    cmbHouse->select(criteriaHouse);
    if (periodEdit->edYear->text() != criteriaYear || periodEdit->cmbMonth->currentCode() != criteriaMonth)
        periodEdit->setPeriod(criteriaYear, criteriaMonth);
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(NeedInfoFromReferences()), Qt::UniqueConnection);
    connectCriteria(true);
}

void PanelZvInspectionSheets::keepListOnShownSheet()
{
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
    if (shownKey.isEmpty()) {
        cmbList->setCurrentIndex(-1);
        tblReference->clearSelection();
    } else {
        cmbList->select(shownKey);
        selectRowAlone(cmbList->currentIndex());
    }
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
}

void PanelZvInspectionSheets::operateSelection(int index)
{
    // The user chose another sheet in the list (or emptied the choice): input not yet
    // saved, in the form or in the lines that the choice reads again, is not dropped
    // without a word; "Нет" keeps the sheet shown as it is.
    // What the windows that follow the sheet (a work plan) would drop is asked about in the
    // same one question, before the form moves, so that "Нет" keeps them all.
    const QString next = cmbList->currentCode();
    if (sender() == cmbList && next != shownKey && !mayDropUnsavedInput(true, true, &next)) {
        keepListOnShownSheet();
        return;
    }
    // Asked above (the base's question would come a second time); a sheet not read leaves
    // the list on the sheet shown.
    showListedRecord(index);
    emit rowSelected(cmbList->currentCode());
}

void PanelZvInspectionSheets::clearForNew()
{
    // The program empties the form for a new sheet (the house too, which lists the sheets
    // of every house again): nothing the user typed is at stake any more.
    shownKey.clear();
    shownSheetName.clear();
    // The print and the way to a plan no longer stand for the sheet the form left.
    SheetKey.clear();
    PlanKey.clear();
    showPlanButton();
    QReferencePanel::clearForNew();
}

QString PanelZvInspectionSheets::showStoredAnew()
{
    const QString shown = SheetKey;
    const QString told = QReferencePanel::showStoredAnew();
    // The sheet shown is gone: its lines go with it (the form, its house emptied, is a new
    // sheet of the period with its proposed date and number).
    if (!shown.isEmpty() && SheetKey.isEmpty())
        emit SheetKeyChanged(QString(), false, QString());
    return told;
}

bool PanelZvInspectionSheets::checkTextLengths()
{
    const QList<QPair<QPlainTextEdit *, QString>> fields{{edComment, lblComment->text()},
                                                         {edHouseState, lblHouseState->text()}};
    for (const auto &field : fields) {
        if (!RefBookForm::textFits(field.first, textLength, field.second))
            return false;
    }
    return true;
}

// ---- save, delete, clear ------------------------------------------------------------------

void PanelZvInspectionSheets::operateSaving()
{
    if (!fineFields() || !checkTextLengths())
        return;
    const bool isNew = cmbList->currentCode().isEmpty();
    // A second sheet of the same date and number is refused inside the save's
    // transaction; so is a save whose check cannot be made.
    const bool saved = saveRecord();
    sheetNumbers.tellOutcome(
        this, saved, tr("Ведомость с таким номером и такой датой уже существует. Информация не сохранена! "),
        edDate->edDate);
    if (!saved)
        return;
    // A sheet whose date left the period shown stays in sight: the list turns to its month.
    if (DatedHead::followSavedMonth(periodEdit, QDate::fromString(edDate->edDate->text(), QLatin1String(dateFormat))))
        rememberCriteria();
    // The list stays as chosen and turns only as far as it must to hold the sheet saved.
    listCriteria.followSaved();
    populateList();
    // The sheet saved is shown again as stored (no question: nothing of it is lost).
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
    cmbList->select(SheetKey);
    if (cmbList->currentIndex() >= 0)
        QReferencePanel::operateSelection(cmbList->currentIndex());
    else
        noteShownSheet();
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
    emit SheetKeyChanged(SheetKey, isNew, PlanKey);
}

void PanelZvInspectionSheets::operateDeletion()
{
    if (cmbList->currentCode().isEmpty())
        return;
    bool checked = false;
    const QList<SheetPlan> plans = plansUsingSheet(cmbList->currentCode(), &checked);
    if (!checked)
        return;
    if (plans.isEmpty()) {
        // The question names the sheet as the list shows it and, one question for all, what
        // is typed in the windows that follow the sheet (a new plan of it) and goes with it.
        const QString theirs = followersInputLost(QString());
        deleteQuestion = tr("Удалить ведомость осмотра «%1»?").arg(currentListText(0));
        if (!theirs.isEmpty())
            deleteQuestion += tr(" Не сохранено и будет отброшено: %1.").arg(theirs);
        followersDropWithDeletion = !theirs.isEmpty();
        QAbstractBasePanel::operateDeletion();
        followersDropWithDeletion = false;
        return;
    }
    WindowMessage::critical(this, tr("Предупреждение"), planRefusalText(plans), QMessageBox::Ok);
}

void PanelZvInspectionSheets::operateClearing(bool changeFocus)
{
    if (firstClearing) {
        StartComboBox();
        firstClearing = false;
    }
    populateList();
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
    clearWidgets(this, cmbList, cmbList);
    operateSelection(-1);
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
    SheetKey.clear();
    PlanKey.clear();
    showPlanButton();
    tblReference->clearSelection();
    if (changeFocus) {
        periodEdit->setPeriod(currentYear, currentMonth);
        SetSheetDateAndNumber(QDate::currentDate());
    }
    noteShownSheet();
    rememberCriteria();
    // A cleared form has no house: the list filter drops it and keeps the period.
    listCriteria.take();
    populateList();
    tblReference->clearSelection();
    edDate->edDate->setFocus();
    if (followersDropWithDeletion && followers.agree)
        followers.agree(QString());
    followersDropWithDeletion = false;
    emit SheetKeyChanged(QString(), false, QString());
}

void PanelZvInspectionSheets::operateClearing()
{
    operateClearing(true);
}

void PanelZvInspectionSheets::changeCriteria()
{
    // Another house or period: the list shows its sheets and the form becomes a new sheet
    // of them. What was typed into a sheet shown is not dropped without a word; "Нет"
    // keeps the sheet and the list as they were.
    // The lines on "Состав" follow the sheet: they are weighed with it, in the same question.
    const bool sheetShown = !shownKey.isEmpty();
    if (sheetShown && !mayDropUnsavedInput(false, true)) {
        restoreCriteria();
        return;
    }
    const bool houseChosen = sender() == cmbHouse;
    const QString house = cmbHouse->currentCode();
    connectCriteria(false);
    if (sheetShown) {
        disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
        cmbList->setCurrentIndex(-1);
        QReferencePanel::operateSelection(-1);
        connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)), Qt::UniqueConnection);
        // The house the user chose stays: the new sheet is of that house.
        if (houseChosen) {
            disconnect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(NeedInfoFromReferences()));
            cmbHouse->select(house);
            connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(NeedInfoFromReferences()),
                    Qt::UniqueConnection);
        }
        // The print and the way to a plan no longer stand for the sheet the form left.
        SheetKey.clear();
        PlanKey.clear();
        showPlanButton();
    }
    listCriteria.take();
    populateList();
    tblReference->clearSelection();
    // A new sheet keeps what the user typed; each field not typed into follows the period.
    SetSheetDateAndNumber(defaultDocumentDate(periodEdit->edYear->text(), periodEdit->cmbMonth->currentCode()));
    if (sheetShown)
        noteShownSheet();
    rememberCriteria();
    connectCriteria(true);
    // The sheet shown gave way to a new one: its lines go with it, as the user agreed (the
    // windows that follow the sheet keep theirs).
    if (sheetShown)
        emit SheetLeft();
}

void PanelZvInspectionSheets::SetSheetDateAndNumber(QDate SetFromDate)
{
    // Proposed for a new sheet, each only into a field the user has not typed into: nothing
    // the user typed.
    takeProposalsAsShown(DatedHead::proposeUntyped(edDate, edNumber, SetFromDate,
                                                   [this](const QDate &date) { return sheetNumbers.propose(date); }));
}

void PanelZvInspectionSheets::StartComboBox()
{
    cmbHouse->populate(houseNameQuery());
}

void PanelZvInspectionSheets::NeedInfoFromReferences()
{
    // A house that is gone (a sheet of it shown) has no passport to fill: nothing to point out.
    const QString house = cmbHouse->currentCode();
    if (house.isEmpty() || cmbHouse->showsUnlistedCode())
        return;
    QSqlQuery query(mainDatabase);
    if (query.exec(QStringLiteral("SELECT house_construction_key, construction_key, material_key "
                                  "FROM %2zv_house_constructions WHERE house_code =%1 ")
                       .arg(sqlValue(house), tablePrefix))
        && !query.next())
        WindowMessage::critical(this, tr("Предупреждение"),
                                tr("По выбранному дому нет информации о конструктивных элементах и инженерном "
                                   "оборудовании. Рекомендуется заполнить соответствующие справочники. "),
                                QMessageBox::Ok);
}

// ---- house search, list double click, work plan, print --------------------------------------

void PanelZvInspectionSheets::pbContextSearchAddress_clicked()
{
    openHouseSearch(this, SLOT(ContextAddress(QString)));
}

void PanelZvInspectionSheets::ContextAddress(QString AddressKey)
{
    cmbHouse->chooseAsUser(AddressKey);
}

void PanelZvInspectionSheets::TabDblClicked()
{
    QAbstractItemModel *model = tblReference->model();
    const int row = tblReference->currentIndex().row();
    if (!model || row < 0)
        return;
    const QString key = model->index(row, 1).data().toString();
    if (!key.isEmpty())
        emit SheetKeyChanged(key, true, PlanKey);
}

void PanelZvInspectionSheets::showPlanButton()
{
    // The button names what it does for the sheet shown: a form without a sheet has no
    // plan to go to.
    pbGoWorkPlan->setText(PlanKey.isEmpty() ? tr("Сформировать план работ") : tr("Перейти к плану работ"));
}

void PanelZvInspectionSheets::pbGoWorkPlan_clicked()
{
    emit GoToWorkPlan(SheetKey);
}

void PanelZvInspectionSheets::pbPrint_clicked()
{
    // The sheet the form shows is printed; a new sheet has nothing to print yet.
    if (SheetKey.isEmpty()) {
        WindowMessage::information(this, tr("Ведомость осмотра"),
                                   tr("Выберите ведомость осмотра в списке ведомостей: печатается сохранённая "
                                      "ведомость."),
                                   QMessageBox::Ok);
        cmbList->setFocus();
        return;
    }
    // What the form or the lines show unsaved is not on the paper: the user is asked first.
    if (!mayPrintStored())
        return;
    PrintOptions options;
    if (getPrintOptions(this, tr("Ведомость осмотра"), ShowCopies | ShowOptions, QStringList(), QStringList(), 0,
                        &options)
        != 1)
        return;
    const QString file =
        whileBusy([&] { return printInspectionSheet(SheetKey, !(options.options & OptionNoPageBreaks)); });
    if (!file.isEmpty())
        printReportFile(file, &options);
}
