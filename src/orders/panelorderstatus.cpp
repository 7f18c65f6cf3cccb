#include "panelorderstatus.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "displaylayout.h"
#include "dlgzvbrigades.h"
#include "dlgzvjobticketelements.h"
#include "durations.h"
#include "keyfilter.h"
#include "lineeditwidths.h"
#include "orderstatuses.h"
#include "orderstatusnotice.h"
#include "orderstatussql.h"
#include "orderstore.h"
#include "paneldocuments.h"
#include "panelkeys.h"
#include "panelzvbrigades.h"
#include "panelzvjobticketelements.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookdates.h"
#include "refbookform.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "statuslinechain.h"
#include "textfitwidths.h"
#include "unlistedreference.h"
#include "windowmessage.h"
#include "textlimits.h"


#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

const QString BrigadeKind = QStringLiteral("0");
const QString EmployeeKind = QStringLiteral("1");
const int PersonnelElementType = 1053;

QString dateValue(const QDateLineEditWithCalendar *edit)
{
    return sqlValue(edit->edDate->dbText(true));
}

void setCaptionWeight(QLabel *label, int weight)
{
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
}

QSelLineEdit *timeEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QSelLineEdit(parent, 0);
    edit->setObjectName(name);
    TextLimits::limit(edit, 5);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Narrow, yet wide enough for a whole time in the field's own font.
    edit->setFixedWidth(lineEditTextWidth(edit, FitText::time()));
    return edit;
}

// The moment of a date and a time input as shown ("dd.MM.yyyy", "HH:mm"), as a status
// line's moment.
QDateTime shownMoment(const QDateLineEditWithCalendar *date, const QSelLineEdit *time)
{
    return StatusLineChain::moment(QDate::fromString(date->edDate->text(), QStringLiteral("dd.MM.yyyy")),
                                   time->text());
}

// An employee as the executor inputs and the list name him: his profession, a colon and
// his name ("Слесарь: Иванов П. С."), or his name alone when he has no profession.
QString employeeNameSql(const QString &employee, const QString &profession)
{
    return QStringLiteral("case when %2.element_name IS NULL then %1.element_name else %2.element_name || ': ' || "
                          "%1.element_name end")
        .arg(employee, profession);
}

QDateLineEditWithCalendar *dateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateLineEditWithCalendar(parent);
    edit->edDate->setObjectName(name);
    edit->edDate->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Narrow, yet wide enough for a whole date (the date field sees to that).
    edit->setMaximumWidth(edit->sizeHint().width());
    return edit;
}

void setSheetWidth(QPopComboBox *combo, int width)
{
    combo->setProperty("sheetWidth", width);
    combo->setStyleSheet(QStringLiteral("QPopComboBox {  min-width: %1px;  max-width: %1px;}").arg(width));
}

// The combo as wide as its longest name needs ("выполнение приостановлено" stands whole),
// 200 pixels of text field at least. Its width is its style sheet's (a width set otherwise
// gives way to it whenever the style polishes the combo): the text field it lays out is as
// wide as the style sheet says, less what it keeps beside the text, as laid out now.
void keepNamesWhole(QPopComboBox *combo)
{
    const QLineEdit *edit = combo->lineEdit();
    const int sheetWidth = combo->property("sheetWidth").toInt();
    if (!edit || edit->width() <= 0 || sheetWidth <= 0)
        return;
    int widest = 0;
    for (int row = 0; row < combo->count(); ++row)
        widest = qMax(widest, lineEditWholeTextWidth(edit, combo->itemText(row)));
    const int beside = qMax(0, sheetWidth - edit->width());
    const int wanted = qMax(200, widest + beside);
    if (wanted != sheetWidth)
        setSheetWidth(combo, wanted);
}

QPopComboBox *statusCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QPopComboBox(parent, true);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setMaxVisibleItems(30);
    return combo;
}

} // namespace

PanelOrderStatus::PanelOrderStatus(QWidget *parent, QString orderKey, QString orderInfo, bool mode)
    : QReferencePanel(parent, mode ? RowHeight | EmitSignals : RowHeight)
    , orderKey(orderKey)
    , orderInfo(orderInfo)
    , loadedLine(QStringLiteral("ZV_Orders_log"), QStringLiteral("line_key"),
                 {QStringLiteral("status_key"), QStringLiteral("date_start"), QStringLiteral("date_end"),
                  QStringLiteral("time_start"), QStringLiteral("time_end"), QStringLiteral("worker_key"),
                  QStringLiteral("brigade_key"), QStringLiteral("comment")})
{
    setObjectName(QStringLiteral("PanelOrderStatus"));
    createWidgets();
    connectWidgets();
    installFilterRecursive(this, this);
    createActions();
    // A status period is no record to copy: a copy would rewrite no line and say that
    // another user had deleted it.
    delete actCopy;
    actCopy = nullptr;
    operateClearing(true);
}

void PanelOrderStatus::createWidgets()
{
    for (QWidget *hidden : {static_cast<QWidget *>(lblList), static_cast<QWidget *>(cmbList),
                            static_cast<QWidget *>(lblName), static_cast<QWidget *>(edName)}) {
        gridLayout->removeWidget(hidden);
        hidden->hide();
    }

    lblOrderInfo = new QLabel(orderInfo, this);
    lblOrderInfo->setObjectName(QStringLiteral("lblOrderInfo"));
    lblOrderInfo->setAlignment(Qt::AlignCenter);
    setCaptionWeight(lblOrderInfo, 75);
    lblOrderInfo->setStyleSheet(QStringLiteral("QLabel { color : maroon; }"));

    lblCurrentStatus = RefBookForm::label(this, QStringLiteral("lblCurrentStatus"), tr("Текущий статус"), true);
    cmbCurrentStatus = statusCombo(this, QStringLiteral("cmbCurrentStatus"));
    cmbCurrentStatus->populate(QStringLiteral("SELECT internal_list_name, internal_list_key FROM %1internal_lists "
                                              "WHERE internal_list_type_key = %2")
                                   .arg(tablePrefix, QStringLiteral("3005")));
    cmbCurrentStatus->setEnabled(false);
    setSheetWidth(cmbCurrentStatus, 200);
    cmbCurrentStatus->setProperty("necessary", tr("Выберите текущий статус заявки"));
    lblCurrentDate = RefBookForm::label(this, QStringLiteral("lblCurrentDate"), tr("дата"), true);
    edCurrentDate = dateEdit(this, QStringLiteral("edCurrentDate"));
    edCurrentDate->setProperty("necessary", tr("Введите дату начала выполнения"));
    lblCurrentTime = RefBookForm::label(this, QStringLiteral("lblCurrentTime"), tr("время"), true);
    edCurrentTime = timeEdit(this, QStringLiteral("edCurrentTime"));
    edCurrentTime->setProperty("necessary", tr("Введите время начала выполнения"));

    lblNewStatus = RefBookForm::label(this, QStringLiteral("lblNewStatus"), tr("Новый статус"), false);
    cmbNewStatus = statusCombo(this, QStringLiteral("cmbNewStatus"));
    lblNewDate = RefBookForm::label(this, QStringLiteral("lblNewDate"), tr("дата"), false);
    edNewDate = dateEdit(this, QStringLiteral("edNewDate"));
    lblNewTime = RefBookForm::label(this, QStringLiteral("lblNewTime"), tr("время"), false);
    edNewTime = timeEdit(this, QStringLiteral("edNewTime"));

    lblWorker = RefBookForm::label(this, QStringLiteral("lblWorker"), tr("Исполнитель"), true);
    cmbWorkerType = statusCombo(this, QStringLiteral("cmbWorkerType"));
    cmbWorkerType->populate(QStringList{tr("бригада"), BrigadeKind, tr("сотрудник"), EmployeeKind}, 2);
    setSheetWidth(cmbWorkerType, 200);
    cmbWorker = new QPopComboBoxWithRefDialog(this);
    cmbWorker->cmbComboBox->setMaxVisibleItems(30);
    cmbWorker->cmbComboBox->setEditable(true);

    lblStatusComment = RefBookForm::label(this, QStringLiteral("lblStatusComment"), tr("Примечание"), false);
    lblStatusComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edStatusComment = new QPlainTextEdit(this);
    edStatusComment->setObjectName(QStringLiteral("edStatusComment"));
    edStatusComment->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 48px; }"));
    edStatusComment->setTabChangesFocus(true);

    dividerDocuments = new QDivider(this, tr("Сканированные документы"));
    pnlDocuments = new PanelDocuments(this);

    gridLayout->addWidget(lblOrderInfo, 0, 0, 1, 7);
    gridLayout->addWidget(lblCurrentStatus, 1, 0);
    gridLayout->addWidget(cmbCurrentStatus, 1, 1);
    gridLayout->addWidget(lblCurrentDate, 1, 2);
    gridLayout->addWidget(edCurrentDate, 1, 3);
    gridLayout->addWidget(lblCurrentTime, 1, 4);
    gridLayout->addWidget(edCurrentTime, 1, 5);
    gridLayout->addWidget(lblNewStatus, 2, 0);
    gridLayout->addWidget(cmbNewStatus, 2, 1);
    gridLayout->addWidget(lblNewDate, 2, 2);
    gridLayout->addWidget(edNewDate, 2, 3);
    gridLayout->addWidget(lblNewTime, 2, 4);
    gridLayout->addWidget(edNewTime, 2, 5);
    gridLayout->addWidget(lblWorker, 3, 0);
    gridLayout->addWidget(cmbWorkerType, 3, 1, Qt::AlignRight);
    gridLayout->addWidget(cmbWorker, 3, 2, 1, 5);
    gridLayout->addWidget(lblStatusComment, 4, 0, Qt::AlignTop);
    gridLayout->addWidget(edStatusComment, 4, 1, 1, 6);
    gridLayout->addWidget(dividerDocuments, 5, 0, 1, 6);
    gridLayout->addWidget(pnlDocuments, 6, 0, 3, 7);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 1, 0, 1, 2});

    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    RefBookForm::setupTable(tblReference,
                            {tr("Статус"), QStringLiteral("line_key"), tr("Начало"), tr("Окончание"),
                             tr("Длительность\n(г мес д ч:м)"), tr("Исполнитель")},
                            distributeColumnWidths({100, 7, 50, 50, 50, 100}, {1}, {1}, 750, 10), {1});
    tblReference->fillColumn = 0;
    tblReference->setColumnAlignments({left, left, left, left, left, left});
    // A status ("выполнение приостановлено") and an executor ("Маляр: Петрова Ольга
    // Николаевна") stand whole in two lines at the most, a duration ("1 мес 13 д 00:05")
    // in one; the rows are as high as their texts.
    tblReference->setWordWrap(true);
    tblReference->setColumnTextLines(0, 2);
    tblReference->setColumnTextLines(4, 1);
    tblReference->setColumnTextLines(5, 2);
    tblReference->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void PanelOrderStatus::connectWidgets()
{
    connect(cmbWorker, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));
    connect(cmbWorkerType, SIGNAL(currentIndexChanged(int)), this, SLOT(WorkerTypeChanged()));
    connect(edNewTime, SIGNAL(textEdited(QString)), this, SLOT(TimeChanged1()));
    connect(edCurrentTime, SIGNAL(textEdited(QString)), this, SLOT(TimeChanged2()));
    connect(cmbCurrentStatus, SIGNAL(currentIndexChanged(int)), this, SLOT(CurrentStatus_changed()));
    connect(cmbNewStatus, SIGNAL(currentIndexChanged(int)), this, SLOT(NewStatus_changed()));
    connect(pnlDocuments, SIGNAL(op_Clear()), this, SLOT(FocusChange()));
}

// ---- keyboard ------------------------------------------------------------------------------

bool PanelOrderStatus::eventFilter(QObject *watched, QEvent *event)
{
    // The width a combo of names keeps is measured again as it is laid out.
    if (event->type() == QEvent::Resize && (watched == cmbCurrentStatus || watched == cmbWorkerType))
        keepNamesWhole(static_cast<QPopComboBox *>(watched));
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        KeyCommands commands = panelKeyCommands(this);
        commands.deletion = [this] { deleteWhereFocused(); };
        if (takeKeyCommand(watched, event, commands))
            return true;
    }
    return QReferencePanel::eventFilter(watched, event);
}

// ---- the inputs ----------------------------------------------------------------------------

void PanelOrderStatus::TimeChanged1()
{
    edNewTime->setText(checkTimeOfDay(edNewTime->text()));
}

void PanelOrderStatus::TimeChanged2()
{
    edCurrentTime->setText(checkTimeOfDay(edCurrentTime->text()));
}

void PanelOrderStatus::CurrentStatus_changed()
{
    const QString current = cmbCurrentStatus->currentCode();
    if (current == OrderStatus::Assigned)
        cmbWorker->setEnabled(false);
    // A new status follows the current one only, not a line clicked in the list; a status
    // another user deleted is not offered (also after a current status that is gone).
    cmbNewStatus->populate(loadedIsCurrent ? offeredStatusTransitions(current) : QStringList(), 2);
    // The executor inputs follow the new current status also when the new-status combo
    // had no row before the refill (no index change, so no NewStatus_changed of its own).
    NewStatus_changed();
    cmbNewStatus->setFocus();
}

void PanelOrderStatus::NewStatus_changed()
{
    const QString current = cmbCurrentStatus->currentCode();
    const QString next = cmbNewStatus->currentCode();
    const bool assigning = current == OrderStatus::Assigned || next == OrderStatus::Assigned;
    lblWorker->setEnabled(assigning);
    cmbWorker->setEnabled(assigning);
    cmbWorkerType->setEnabled(assigning);
    if (next.isEmpty()) {
        setCaptionWeight(lblNewDate, 65);
        setCaptionWeight(lblNewTime, 65);
        edNewDate->setProperty("necessary", QString());
        edNewTime->setProperty("necessary", QString());
        cmbWorker->setProperty("necessary", QString());
        return;
    }
    setCaptionWeight(lblNewDate, 75);
    setCaptionWeight(lblNewTime, 75);
    edNewDate->setProperty("necessary", tr("Введите дату нового статуса"));
    edNewTime->setProperty("necessary", tr("Введите время нового статуса"));
    if (next == OrderStatus::Assigned) {
        cmbWorker->setProperty("necessary", tr("Выберите исполнителя работы"));
        cmbWorker->setEnabled(true);
        cmbWorkerType->setEnabled(true);
    } else {
        // The executor shown (the loaded line's, or the one chosen last) goes into the
        // new line unchanged.
        cmbWorker->setEnabled(false);
        cmbWorkerType->setEnabled(false);
    }
}

void PanelOrderStatus::WorkerTypeChanged()
{
    const QString kind = cmbWorkerType->currentCode();
    QString statement;
    if (kind == BrigadeKind) {
        statement = QStringLiteral("SELECT brigade_name, brigade_key FROM %1ZV_Brigades ORDER BY 1").arg(tablePrefix);
    } else if (kind == EmployeeKind) {
        // Every employee, also one without a profession (the field is optional).
        statement = QStringLiteral("SELECT %3, JTE.element_key FROM %1zv_job_ticket_elements JTE LEFT JOIN "
                                   "%1zv_job_ticket_elements JTE2 ON JTE.profession_key = JTE2.element_key "
                                   "WHERE JTE.element_type = %2 ORDER BY 1")
                        .arg(tablePrefix, QString::number(PersonnelElementType),
                             employeeNameSql(QStringLiteral("JTE"), QStringLiteral("JTE2")));
    }
    cmbWorker->cmbComboBox->populate(statement);
}

void PanelOrderStatus::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    const QString kind = cmbWorkerType->currentCode();
    QModMainWindow *window = nullptr;
    QReferencePanel *book = nullptr;
    if (kind == BrigadeKind) {
        auto *brigades = new DlgZvBrigades(QApplication::activeWindow(), code, true);
        window = brigades;
        book = brigades->panel;
    } else if (kind == EmployeeKind) {
        auto *personnel = new DlgZvJobTicketElements(QApplication::activeWindow(), PersonnelElementType, code, true);
        window = personnel;
        book = personnel->panel;
    } else {
        return;
    }
    connect(book, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

void PanelOrderStatus::FocusChange()
{
    cmbNewStatus->setFocus();
}

// ---- loading and clearing ------------------------------------------------------------------

QString PanelOrderStatus::selectQuery()
{
    // The executor's kind and key are named: PostgreSQL names a case after the column of
    // its else, which would hide the stored worker_key that the save compares.
    return QStringLiteral("SELECT status_key, date_start, date_end, time_start, time_end, comment, case when "
                          "brigade_key IS NOT NULL then 0 else 1 end AS executor_kind, case when brigade_key IS NOT "
                          "NULL then brigade_key else worker_key end AS executor_key, worker_key, brigade_key FROM "
                          "%2ZV_Orders_log WHERE order_key =%1 AND line_key = %3")
        .arg(sqlValue(orderKey), tablePrefix, sqlValue(cmbList->currentCode()));
}

void PanelOrderStatus::fillFields(QSqlQuery query)
{
    shownKey = cmbList->currentCode();
    loadedLine.load(shownKey, query);
    shownLine = StatusLineChain::Line();
    shownLine.key = shownKey;
    shownLine.status = variantText(query.value(0));
    shownLine.start = StatusLineChain::moment(RefBookDates::storedDate(query.value(1)), variantText(query.value(3)));
    shownLine.end = StatusLineChain::moment(RefBookDates::storedDate(query.value(2)), variantText(query.value(4)));
    shownLine.comment = variantText(query.value(5));
    shownWorker = variantText(query.value(8));
    shownBrigade = variantText(query.value(9));
    shownLine.executor = StatusLineChain::executor(shownWorker, shownBrigade);
    // The line the request stands at offers the statuses that may follow it; any other
    // line shows as itself, with its end, for a correction.
    loadedIsCurrent = shownKey == currentLineKey();
    showLoadedLineRole();
    // Loading the status offers what may follow it, also when the line before had the same.
    const int shownStatus = cmbCurrentStatus->currentIndex();
    cmbCurrentStatus->select(variantText(query.value(0)));
    if (cmbCurrentStatus->currentIndex() == shownStatus)
        CurrentStatus_changed();
    edCurrentDate->setText(RefBookDates::shownText(query.value(1)));
    // The new status of the current line starts where the user puts it, never at an end
    // the line may have had.
    edNewDate->setText(loadedIsCurrent ? QString() : RefBookDates::shownText(query.value(2)));
    edCurrentTime->setText(variantText(query.value(3)).left(5));
    edNewTime->setText(loadedIsCurrent ? QString() : variantText(query.value(4)).left(5));
    edStatusComment->setPlainText(variantText(query.value(5)));
    cmbWorkerType->select(variantText(query.value(6)));
    cmbWorker->cmbComboBox->select(variantText(query.value(7)));
    loadedInput = lineInput();
}

PanelOrderStatus::LineInput PanelOrderStatus::lineInput() const
{
    return {edCurrentDate->edDate->text(), edCurrentTime->text(), TextLimits::typedText(edStatusComment),
            cmbWorkerType->currentCode(), cmbWorker->cmbComboBox->currentCode()};
}

bool PanelOrderStatus::loadedLineCorrected() const
{
    const LineInput now = lineInput();
    if (now.date != loadedInput.date || now.time != loadedInput.time || now.comment != loadedInput.comment)
        return true;
    // The executor inputs of a new "назначен исполнитель" name its executor, not the
    // loaded line's.
    if (cmbNewStatus->currentCode() == OrderStatus::Assigned)
        return false;
    return executorChanged();
}

bool PanelOrderStatus::executorChanged() const
{
    const LineInput now = lineInput();
    return now.workerKind != loadedInput.workerKind || now.worker != loadedInput.worker;
}

bool PanelOrderStatus::writesLoadedLineWithNewStatus() const
{
    if (cmbNewStatus->currentCode().isEmpty() || cmbCurrentStatus->currentCode().isEmpty())
        return false;
    return cmbCurrentStatus->currentCode() == OrderStatus::InWork || loadedLineCorrected();
}

void PanelOrderStatus::showLoadedLineRole()
{
    lblCurrentStatus->setText(loadedIsCurrent ? tr("Текущий статус") : tr("Выбранный статус"));
    lblNewStatus->setText(loadedIsCurrent ? tr("Новый статус") : tr("Окончание"));
    cmbNewStatus->setVisible(loadedIsCurrent);
}

void PanelOrderStatus::operateSelection(int index)
{
    // Another line chosen (clicked, or in the list's combo): asked first when the form or the
    // line's documents hold input (anotherRecordQuestion).
    if (!listChoiceMayGo())
        return;
    const bool shown = showListedRecord(index);
    emit rowSelected(cmbList->currentCode());
    // A line whose read failed is not shown: the list returns to the line the form still
    // shows (none when it was cleared), so that Ok and Alt+D never name another.
    if (!shown || (index >= 0 && cmbList->currentCode() != shownKey)) {
        reselectWithoutLoading(shownKey);
        return;
    }
    if (!keepTypedLink)
        pnlDocuments->operateSelection(-1);
    pnlDocuments->setEnabled(index >= 0);
    cmbNewStatus->setFocus();
}

QString PanelOrderStatus::anotherRecordQuestion() const
{
    return tr("Изменения в окне не сохранены. Показать другую строку и отказаться от них?");
}

QString PanelOrderStatus::currentLineKey() const
{
    return selectText(QStringLiteral("SELECT line_key FROM %1 CUR").arg(currentStatusLines(sqlValue(orderKey))));
}

void PanelOrderStatus::operateClearing(bool changeFocus)
{
    QReferencePanel::operateClearing(changeFocus);
    if (!keepTypedLink) {
        pnlDocuments->orderKey = orderKey;
        pnlDocuments->operateClearing(changeFocus);
    }
    // The line the request stands at, as the order list and the journal name its status;
    // loading it offers what may follow it.
    const QString current = currentLineKey();
    if (!current.isEmpty())
        cmbList->select(current);
}

void PanelOrderStatus::operateClearing()
{
    operateClearing(false);
}

void PanelOrderStatus::populateList()
{
    // Read before the list: a line another user stores in between makes a save refused
    // (and the list read anew), never missed.
    shownLines.read(this, orderKey);
    requestNow();
    QReferencePanel::populateList();
}

bool PanelOrderStatus::editsUnsaved()
{
    return !cmbNewStatus->currentCode().isEmpty() || QReferencePanel::editsUnsaved();
}

QString PanelOrderStatus::showStoredAnew()
{
    const bool currentShown = loadedIsCurrent && !cmbList->currentCode().isEmpty();
    const QString told = QReferencePanel::showStoredAnew();
    if (currentShown) {
        const QString current = currentLineKey();
        if (!current.isEmpty() && current != cmbList->currentCode())
            cmbList->select(current);
    }
    return told;
}

QString PanelOrderStatus::requestNow() const
{
    // A read the busy database stops keeps the name known before.
    QSqlQuery request(mainDatabase);
    if (execRead(request, QStringLiteral("SELECT order_number, order_date FROM %2ZV_Orders WHERE order_key = %1")
                              .arg(sqlValue(orderKey), tablePrefix))
        && request.next())
        requestName = tr("№ %1 от %2").arg(variantText(request.value(0)), RefBookDates::shownText(request.value(1)));
    return requestName;
}

QString PanelOrderStatus::shownRecordFateText(bool deleted) const
{
    // The lines go with their request: a request deleted is told as such, not as its line.
    QSqlQuery request(mainDatabase);
    if (execRead(request, QStringLiteral("SELECT order_key FROM %2ZV_Orders WHERE order_key = %1")
                              .arg(sqlValue(orderKey), tablePrefix))
        && !request.next())
        return tr("Заявку %1 удалил другой пользователь.").arg(requestName);
    return QReferencePanel::shownRecordFateText(deleted);
}

QString PanelOrderStatus::listQuery()
{
    // An executor or a status gone from its book is marked as the drop-downs mark a code they
    // do not hold, so that its line is seen, mended or deleted.
    const QString executor =
        QStringLiteral("case when OL.brigade_key IS NOT NULL then %1 else %2 end")
            .arg(UnlistedReference::shownName(QStringLiteral("brigade_name"), QStringLiteral("OL.brigade_key"),
                                              QStringLiteral("ZB.brigade_key")),
                 UnlistedReference::shownName(employeeNameSql(QStringLiteral("JTE"), QStringLiteral("JTE2")),
                                              QStringLiteral("OL.worker_key"), QStringLiteral("JTE.element_key")));
    const QString minutes = orderLineMinutesSql(QStringLiteral("OL"));
    // A start or end stored without a time shows its date alone, as the journal and the
    // order list show it.
    return QStringLiteral("SELECT %7, line_key, %3, %4, %5, %6 FROM "
                          "%2ZV_Orders_log OL LEFT JOIN %2internal_lists IL ON IL.internal_list_key = OL.status_key "
                          "LEFT JOIN %2zv_job_ticket_elements JTE ON OL.worker_key  =  JTE.element_key "
                          "LEFT JOIN %2zv_job_ticket_elements JTE2 ON JTE.profession_key = JTE2.element_key "
                          "LEFT JOIN %2ZV_Brigades ZB ON ZB.brigade_key = OL.brigade_key WHERE order_key = %1 "
                          // Lines without an executor come first on both databases; within an
                          // executor the latest start comes first.
                          "ORDER BY case when %6 IS NULL then 0 else 1 end, 6, case when OL.date_start IS NULL "
                          "then 1 else 0 end, OL.date_start desc, case when OL.time_start IS NULL then 1 else 0 "
                          "end, OL.time_start desc, 2 desc")
        .arg(sqlValue(orderKey), tablePrefix,
             sqlDateTimeText(QStringLiteral("OL.date_start"), QStringLiteral("OL.time_start")),
             sqlDateTimeText(QStringLiteral("OL.date_end"), QStringLiteral("OL.time_end")),
             orderDurationSql(minutes), executor,
             UnlistedReference::shownName(QStringLiteral("IL.internal_list_name"), QStringLiteral("OL.status_key"),
                                          QStringLiteral("IL.internal_list_key")));
}

// ---- saving --------------------------------------------------------------------------------

void PanelOrderStatus::operateSaving()
{
    pbOk->setEnabled(false);
    if (fineFields() && saveRecord()) {
        // The link being edited is saved only after the status has been committed, and
        // only when it has a type.
        if (!pnlDocuments->cmbDocumentType->currentText().isEmpty()) {
            pnlDocuments->orderKey = orderKey;
            pnlDocuments->operateSaving();
            // A saved link clears its inputs; a refused one keeps what was typed while
            // the status inputs are cleared.
            keepTypedLink = !pnlDocuments->cmbDocumentType->currentText().isEmpty();
        }
        operateClearing(false);
        keepTypedLink = false;
    }
    pbOk->setEnabled(true);
}

bool PanelOrderStatus::checkInputExtra()
{
    if (cmbCurrentStatus->currentCode().isEmpty()) {
        WindowMessage::critical(this, tr("Ошибка"), tr("У заявки нет статуса, который можно изменить"));
        return false;
    }
    // A time is stored whole or not at all: a part of one reads as no moment.
    static const QRegularExpression wholeTime(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    for (QSelLineEdit *edit : {edCurrentTime, edNewTime}) {
        if (!edit->text().isEmpty() && !wholeTime.match(edit->text()).hasMatch()) {
            edit->setFocus();
            WindowMessage::critical(this, tr("Ошибка"), tr("Введите время в виде ЧЧ:ММ"));
            return false;
        }
    }
    // The end of a line clicked in the list is a moment: its date and its time together.
    if (!loadedIsCurrent && edNewDate->edDate->text().isEmpty() != edNewTime->text().isEmpty()) {
        if (edNewTime->text().isEmpty())
            edNewTime->setFocus();
        else
            edNewDate->edDate->setFocus();
        WindowMessage::critical(this, tr("Ошибка"), tr("Введите и дату, и время окончания статуса"));
        return false;
    }
    return true;
}

bool PanelOrderStatus::needUpdate()
{
    return !cmbCurrentStatus->currentCode().isEmpty() && cmbNewStatus->currentCode().isEmpty();
}

QString PanelOrderStatus::workerValue() const
{
    if (!executorChanged())
        return sqlValue(shownWorker);
    return cmbWorkerType->currentCode() == BrigadeKind ? QStringLiteral("NULL")
                                                       : sqlValue(cmbWorker->cmbComboBox->currentCode());
}

QString PanelOrderStatus::brigadeValue() const
{
    if (!executorChanged())
        return sqlValue(shownBrigade);
    return cmbWorkerType->currentCode() == BrigadeKind ? sqlValue(cmbWorker->cmbComboBox->currentCode())
                                                       : QStringLiteral("NULL");
}

QList<RecordReference> PanelOrderStatus::savedReferences()
{
    const bool held = !executorChanged();
    const bool brigade = cmbWorkerType->currentCode() == BrigadeKind;
    const QString chosen = cmbWorker->cmbComboBox->currentCode();
    const QString shown = cmbWorker->cmbComboBox->currentText();
    QList<RecordReference> references = {
        {StoredLinks::statusWorker, held ? shownWorker : (brigade ? QString() : chosen), shown, held},
        {StoredLinks::statusBrigade, held ? shownBrigade : (brigade ? chosen : QString()), shown, held}};
    // The loaded line keeps its status (the field is never the user's), also when it is gone;
    // a new status is written only while its status is there.
    references << RecordReference{StoredLinks::statusKind, cmbCurrentStatus->currentCode(),
                                  cmbCurrentStatus->shownText(), cmbCurrentStatus->currentCode() == shownLine.status}
               << RecordReference{StoredLinks::statusKind, cmbNewStatus->currentCode(), cmbNewStatus->currentText()};
    return references;
}

QString PanelOrderStatus::lineUpdate(bool withEnd, bool withExecutor) const
{
    QStringList columns = {QStringLiteral("status_key"), QStringLiteral("date_start"), QStringLiteral("time_start"),
                           QStringLiteral("comment")};
    QStringList values = {sqlValue(cmbCurrentStatus->currentCode()), dateValue(edCurrentDate),
                          sqlValue(edCurrentTime->text()), sqlValue(TextLimits::typedText(edStatusComment))};
    if (withExecutor) {
        columns << QStringLiteral("worker_key") << QStringLiteral("brigade_key");
        values << workerValue() << brigadeValue();
    }
    if (withEnd) {
        columns << QStringLiteral("date_end") << QStringLiteral("time_end");
        values << dateValue(edNewDate) << sqlValue(edNewTime->text());
    }
    return QStringLiteral("UPDATE ZV_Orders_log SET (%3) = (%4) WHERE order_key = %1 AND line_key = %2")
               .arg(sqlValue(orderKey), sqlValue(shownKey), columns.join(QStringLiteral(", ")),
                    values.join(QStringLiteral(", ")))
        + loadedLine.unchangedClause(shownKey);
}

QString PanelOrderStatus::updateQuery()
{
    // The current line keeps the end it has: its second row is the next status's start.
    return lineUpdate(!loadedIsCurrent);
}

QString PanelOrderStatus::insertQuery()
{
    if (cmbNewStatus->currentCode().isEmpty())
        return QString();
    return QStringLiteral("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start, "
                          "date_end, time_end, worker_key, brigade_key) VALUES (%1, %2, %3, %4, %5, NULL, NULL, %6, "
                          "%7)")
        .arg(sqlValue(orderKey), sqlValue(recordCode), sqlValue(cmbNewStatus->currentCode()), dateValue(edNewDate),
             sqlValue(edNewTime->text()), workerValue(), brigadeValue());
}

void PanelOrderStatus::beforeInsert()
{
    recordCode = OrderStore::newStatusLineKey();
}

QString PanelOrderStatus::requestGoneRefusal() const
{
    return tr("Статус не сохранен: заявку %1 удалил другой пользователь.").arg(requestNow());
}

QString PanelOrderStatus::shownLineRefusal(StoredRowState state, bool deletion)
{
    // The line could not be looked up: the failure is told as it is, not as another user's
    // change (the lines are not read again after it).
    if (state == StoredRowState::Failed)
        return loadedLine.failureRefusal(deletion);
    StatusLineChain chain;
    if (!chain.read(this, orderKey))
        return QString();
    StatusLineChain::Fault fault = chain.shownLineFate(shownLine);
    // Changed in what the lines do not hold: told as changed all the same.
    if (!fault.refused()) {
        fault.kind = StatusLineChain::Fault::LineChanged;
        fault.status = shownLine.status;
        fault.start = shownLine.start;
    }
    return deletion ? fault.deletionText() : fault.statusText();
}

bool PanelOrderStatus::execTouchingRow(const QString &statement)
{
    QSqlQueryWithLog query(mainDatabase);
    bool result = query.exec(statement);
    if (result && query.numRowsAffected() == 0) {
        refusal = requestGoneRefusal();
        result = false;
    }
    errorMessage(query, 1);
    return result;
}

bool PanelOrderStatus::requestNumberFree()
{
    QSqlQuery stored(mainDatabase);
    if (!execRead(stored, QStringLiteral("SELECT order_number FROM %2ZV_Orders WHERE order_key = %1")
                              .arg(sqlValue(orderKey), tablePrefix))) {
        ::errorMessage(this, stored);
        return false;
    }
    QString number = stored.next() ? variantText(stored.value(0)) : QString();
    const QDate date = QDate::fromString(edCurrentDate->edDate->text(), QStringLiteral("dd.MM.yyyy"));
    // The request keeps its own number: the guard proposes none, so it is free or taken.
    DocumentNumberGuard numbers = OrderStore::numberGuard();
    const DocumentNumberGuard::Outcome outcome = numbers.claim(this, date, &number, orderKey);
    if (outcome == DocumentNumberGuard::Taken)
        refusal = OrderStore::duplicateText().trimmed();
    return outcome == DocumentNumberGuard::Free;
}

bool PanelOrderStatus::beforeSave()
{
    const QString current = cmbCurrentStatus->currentCode();
    const bool newChosen = !cmbNewStatus->currentCode().isEmpty();
    // A status is written only to a request that is still there (locked on PostgreSQL
    // until the commit: every writer of its lines locks it first), and the loaded line
    // (corrected, or closed by the new status) only while it is as it was loaded.
    QString lockFailure;
    if (!headRowThere(QStringLiteral("ZV_Orders"), QStringLiteral("order_key = ") + sqlValue(orderKey), &lockFailure)) {
        refusal = lockFailure.isEmpty() ? requestGoneRefusal() : lockFailure;
        return false;
    }
    requestNow();
    // A new status is checked first with the course as the list showed it: what another
    // user stored meanwhile is named.
    if (newChosen && !linesWillFollow())
        return false;
    const bool withNewStatus = writesLoadedLineWithNewStatus();
    if (needUpdate() || withNewStatus) {
        const StoredRowState state = loadedLine.lockState(shownKey);
        if (state != StoredRowState::Unchanged) {
            refusal = shownLineRefusal(state, false);
            return false;
        }
    }
    if (!newChosen && !linesWillFollow())
        return false;
    if (current == OrderStatus::Accepted && (!newChosen || withNewStatus)) {
        // The accepted line is the request's own receipt: the request moves with it, and
        // its number stays its own on the new date.
        if (!requestNumberFree())
            return false;
        if (!execTouchingRow(QStringLiteral("UPDATE ZV_Orders SET (order_date, order_time) = (%2, %3) "
                                            "WHERE order_key = %1")
                                 .arg(sqlValue(orderKey), dateValue(edCurrentDate), sqlValue(edCurrentTime->text()))))
            return false;
    }
    if (withNewStatus) {
        // The work ends where the next status begins; a correction typed into the loaded
        // line is kept with the new status. The line is written only while it is as it
        // was loaded.
        const bool closing = current == OrderStatus::InWork;
        QSqlQueryWithLog query(mainDatabase);
        const bool written = updateLoadedRecord(
            query, lineUpdate(closing, cmbNewStatus->currentCode() != OrderStatus::Assigned));
        if (!written && !refusal.isEmpty())
            refusal = shownLineRefusal(StoredRowState::Changed, false);
        errorMessage(query, 1);
        return written;
    }
    return true;
}

QString PanelOrderStatus::inputExecutor() const
{
    if (!executorChanged())
        return shownLine.executor;
    const QString key = cmbWorker->cmbComboBox->currentCode();
    return cmbWorkerType->currentCode() == BrigadeKind ? StatusLineChain::executor(QString(), key)
                                                       : StatusLineChain::executor(key, QString());
}

bool PanelOrderStatus::linesWillFollow()
{
    const QString key = shownKey;
    const QString newStatus = cmbNewStatus->currentCode();
    const bool closing = !newStatus.isEmpty() && cmbCurrentStatus->currentCode() == OrderStatus::InWork;
    // The lines as they are stored now (the request is locked on PostgreSQL): also those
    // another user has moved or added since the list was read.
    StatusLineChain chain;
    if (!chain.read(this, orderKey))
        return false;
    StatusLineChain::Save save;
    // The loaded line as it will stand: as stored, or as written with this save (corrected,
    // alone or with the new status, or closed by the new status).
    StatusLineChain::Line loaded;
    if (const StatusLineChain::Line *stored = chain.line(key))
        loaded = *stored;
    loaded.key = key;
    if (needUpdate() || writesLoadedLineWithNewStatus()) {
        loaded.status = cmbCurrentStatus->currentCode();
        loaded.start = shownMoment(edCurrentDate, edCurrentTime);
        // Its end: the one typed for a line clicked; a line closed ends where the new
        // status begins, which is checked with the new status.
        if (!loadedIsCurrent)
            loaded.end = edNewDate->edDate->text().isEmpty() ? QDateTime() : shownMoment(edNewDate, edNewTime);
        else if (closing)
            loaded.end = QDateTime();
        // The executor inputs name the loaded line's executor unless they name the one of
        // a new "назначен исполнитель".
        if (newStatus != OrderStatus::Assigned)
            loaded.executor = inputExecutor();
        save.corrected = &loaded;
    }
    StatusLineChain::Line added;
    if (!newStatus.isEmpty()) {
        added.status = newStatus;
        added.start = shownMoment(edNewDate, edNewTime);
        added.executor = inputExecutor();
        save.added = &added;
        save.follows = &loaded;
        save.closesFollowed = closing;
        save.read = &shownLines;
    }
    const StatusLineChain::Fault fault = chain.refusal(save);
    if (fault.refused())
        refusal = fault.statusText();
    return !fault.refused();
}

bool PanelOrderStatus::postSave()
{
    emit Status_changed();
    return true;
}

bool PanelOrderStatus::saveRecord()
{
    if (!QReferencePanel::saveRecord())
        return false;
    OrderStatusNotice::tell(orderKey);
    return true;
}

bool PanelOrderStatus::removeRecord()
{
    if (!QReferencePanel::removeRecord())
        return false;
    OrderStatusNotice::tell(orderKey);
    return true;
}

// ---- deleting ------------------------------------------------------------------------------

QString PanelOrderStatus::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2ZV_Orders_log WHERE line_key = %1").arg(sqlValue(shownKey), tablePrefix)
        + loadedLine.unchangedClause(shownKey);
}

bool PanelOrderStatus::beforeDelete()
{
    // The request first, as every writer of its lines locks it.
    QString lockFailure;
    if (!headRowThere(QStringLiteral("ZV_Orders"), QStringLiteral("order_key = ") + sqlValue(orderKey), &lockFailure)) {
        refusal = lockFailure.isEmpty() ? tr("Статус не удален: заявку %1 удалил другой пользователь.").arg(requestNow())
                                        : lockFailure;
        return false;
    }
    requestNow();
    const StoredRowState state = loadedLine.lockState(shownKey);
    if (state != StoredRowState::Unchanged) {
        refusal = shownLineRefusal(state, true);
        return false;
    }
    // The lines as they are stored now, the request locked: the ones left keep their
    // courses, and none of them was changed by another user since the list was read.
    StatusLineChain chain;
    if (!chain.read(this, orderKey))
        return false;
    const StatusLineChain::Fault fault = chain.deletionRefusal(shownKey, &shownLines);
    if (fault.refused()) {
        refusal = fault.deletionText();
        return false;
    }
    return QReferencePanel::beforeDelete();
}

void PanelOrderStatus::clearForNew()
{
    shownKey.clear();
    shownLine = StatusLineChain::Line();
    shownWorker.clear();
    shownBrigade.clear();
    loadedLine.clear();
    loadedInput = LineInput();
    loadedIsCurrent = true;
    showLoadedLineRole();
    QReferencePanel::clearForNew();
}

void PanelOrderStatus::deleteWhereFocused()
{
    QWidget *focused = focusWidget();
    if (focused && pnlDocuments->isAncestorOf(focused))
        pnlDocuments->operateDeletion();
    else
        operateDeletion();
}

void PanelOrderStatus::operateDeletion()
{
    // Only the line the form shows; the question names it as the list shows it: its status
    // and its start.
    if (shownKey.isEmpty() || cmbList->currentCode() != shownKey)
        return;
    if (cmbList->currentIndex() >= 0)
        deleteQuestion = tr("Удалить статус «%1» от %2?").arg(currentListText(0), currentListText(2));
    QReferencePanel::operateDeletion();
}

bool PanelOrderStatus::okToDelete()
{
    if (cmbCurrentStatus->currentCode() == OrderStatus::Accepted) {
        WindowMessage::critical(this, tr("Ошибка"), tr("Статус 'принята' удалить нельзя!"));
        return false;
    }
    return true;
}

bool PanelOrderStatus::afterDelete()
{
    emit Status_changed();
    return true;
}
