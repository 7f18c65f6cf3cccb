// The form of the order head: its inputs, their captions and arrangement, the buttons
// beside the save button, the totals row under the list and the connections.
#include "panelorderhead.h"

#include "appglobals.h"
#include "desktopwidth.h"
#include "keyfilter.h"
#include "lineeditwidths.h"
#include "orderlistlayout.h"
#include "orderstatusnotice.h"
#include "panelkeys.h"
#include "panelperiodedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qsumtablewidget.h"
#include "textfitwidths.h"
#include "textlimits.h"
#include "textsharingrow.h"
#include "typedinput.h"
#include "visiblerowsfitter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

bool narrowDesktop()
{
    return availableDesktopWidth() < orderWideDesktop;
}

QSelLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QSelLineEdit(parent, 0);
    edit->setObjectName(QLatin1String(name));
    // A longer paste is refused whole with a word, never cut.
    TextLimits::limit(edit, maxLength);
    return edit;
}

// A text field of the order's row: it takes what its column holds, a longer paste refused
// whole with a note naming the limit (nothing cut).
QSelLineEdit *columnEdit(QWidget *parent, const char *name, const char *column)
{
    QSelLineEdit *edit = lineEdit(parent, name, 0);
    TextLimits::limitToColumn(edit, QStringLiteral("ZV_Orders"), QLatin1String(column));
    return edit;
}

QPopComboBox *comboBox(QWidget *parent, const char *name, int visibleItems)
{
    auto *combo = new QPopComboBox(parent, true);
    combo->setObjectName(QLatin1String(name));
    combo->setMaxVisibleItems(visibleItems);
    return combo;
}

QPopComboBoxWithRefDialog *refComboBox(QWidget *parent)
{
    // The composite keeps its class name as object name: the input functions know it by it.
    auto *combo = new QPopComboBoxWithRefDialog(parent);
    combo->cmbComboBox->setMaxVisibleItems(30);
    return combo;
}

QPushButton *boldButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    QFont bold = button->font();
    bold.setWeight(75);
    button->setFont(bold);
    button->setAutoDefault(false);
    return button;
}

} // namespace

PanelOrderHead::PanelOrderHead(QWidget *parent, QString initialCode, bool notify, QString PlanKey, QString OrderKey)
    : QReferencePanel(parent, notify ? RowHeight | EmitSignals : RowHeight, initialCode)
    , orderKey(OrderKey)
    , planKey(PlanKey)
{
    setObjectName(QStringLiteral("PanelOrderHead"));
    recordCode.clear();
    priorityNames = orderPriorityNames();
    createInputs();
    arrangeInputs();
    connectInputs();
    // The period and the type choose what is listed: no input of an order.
    criteriaInputs = {pnlPeriod, cmbOrderType};
    pnlPeriod->setPeriod(currentYear, currentMonth);
    operateColumnsInfo();
    installFilterRecursive(this, this);
    deleteQuestion = tr("Удалить наряд-заказ?");
    QReferencePanel::createActions();
    cmbList->select(orderKey);
}

QLabel *PanelOrderHead::caption(const QString &name, const QString &narrowText, const QString &wideText, bool bold)
{
    auto *label = new QLabel(narrowDesktop() ? narrowText : wideText, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setBold(label, bold);
    return label;
}

void PanelOrderHead::setBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setWeight(bold ? 75 : 50);
    label->setFont(font);
}

void PanelOrderHead::createInputs()
{
    // The list caption and list stay; the base's name field has no use here.
    lblName->hide();
    edName->hide();

    lblPeriod = caption(QStringLiteral("lblPeriod"), tr("Период"), tr("Период"));
    pnlPeriod = new PanelPeriodEdit(this);
    lblOrderType = caption(QStringLiteral("lblOrderType"), tr("Тип наряд-заказа"), tr("Тип наряд-заказа"));
    cmbOrderType = comboBox(this, "cmbOrderType", 30);
    cmbOrderType->populate(QStringList{tr("Наряд-заказы без заявки"), QStringLiteral("1"), tr("Заявки"),
                                       QStringLiteral("2")},
                           2);
    // The type chooses the list: a name it lacks chooses none and is no input of the order.
    cmbOrderType->setRemembersUnmatchedText(false);
    divider = new QDivider(this, QString());

    // The record's inputs start here (clearForNew clears from the order date on).
    lblOrderDate = caption(QStringLiteral("lblOrderDate"), tr("Дата"), tr("Дата"), true);
    edOrderDate = new QDateLineEditWithCalendar(this);
    edOrderDate->setMaximumWidth(150);
    edOrderDate->setProperty("necessary", tr("Введите дату"));
    lblOrderTime = caption(QStringLiteral("lblOrderTime"), tr("время"), tr("время"));
    edOrderTime = lineEdit(this, "edOrderTime", 5);
    lblOrderNumber = caption(QStringLiteral("lblOrderNumber"), tr("Номер"), tr("Номер"), true);
    edOrderNumber = columnEdit(this, "edOrderNumber", "order_number");
    edOrderNumber->setMaximumWidth(150);
    edOrderNumber->setProperty("necessary", tr("Введите номер"));
    lblHouse = caption(QStringLiteral("lblHouse"), tr("Дом"), tr("Дом"), true);
    cmbHouse = comboBox(this, "cmbHouse", 30);
    cmbHouse->setProperty("necessary", tr("Выберите дом"));
    pbContextSearchAddress = boldButton(this, "pbContextSearchAddress", tr("Поиск"));
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    lblFlat = caption(QStringLiteral("lblFlat"), tr("Квартира"), tr("Квартира"));
    edFlat = columnEdit(this, "edFlat", "object_info");
    lblEntrance = caption(QStringLiteral("lblEntrance"), tr("Подъ-\nезд"), tr("Подъезд"));
    edEntrance = columnEdit(this, "edEntrance", "entrance");
    lblLevel = caption(QStringLiteral("lblLevel"), tr("Этаж"), tr("Этаж"));
    edLevel = columnEdit(this, "edLevel", "level_num");
    lblEnterCode = caption(QStringLiteral("lblEnterCode"), tr("Код,\nдомо-\nфон"), tr("Код,\nдомофон"));
    edEnterCode = columnEdit(this, "edEnterCode", "enter_code");

    lblUK = caption(QStringLiteral("lblUK"), tr("Управл.\nкомпания"), tr("Управляющая\nкомпания"), true);
    cmbUK = comboBox(this, "cmbUK", 30);
    cmbUK->setProperty("necessary", tr("Выберите управляющую компанию"));
    lblClient = caption(QStringLiteral("lblClient"), tr("Оставил\nзаявку"), tr("Оставил заявку"));
    edClient = columnEdit(this, "edClient", "client");
    lblPhone = caption(QStringLiteral("lblPhone"), tr("Телефон"), tr("Телефон"));
    edPhone = columnEdit(this, "edPhone", "telefon");
    lblEmail = caption(QStringLiteral("lblEmail"), tr("E-mail"), tr("E-mail"));
    edEmail = columnEdit(this, "edEmail", "email");
    lblPriority = caption(QStringLiteral("lblPriority"), tr("Прио-\nритет"), tr("Приоритет"));
    cmbPriority = comboBox(this, "cmbPriority", 3);
    cmbPriority->populate(priorityNames, 2);

    lblServiceFirm =
        caption(QStringLiteral("lblServiceFirm"), tr("Обслуж.\nорганизация"), tr("Обслуживающая\nорганизация"));
    cmbServiceFirm = comboBox(this, "cmbServiceFirm", 30);
    lblAccepter = caption(QStringLiteral("lblAccepter"), tr("Принял /\nредакт.\nзаявку"),
                          tr("Принял / редак-\nтировал заявку"));
    edAccepter = columnEdit(this, "edAccepter", "accepter_name");
    lblCallReason = caption(QStringLiteral("lblCallReason"), tr("Причина\nвызова"), tr("Причина вызова"));
    cmbCallReason = refComboBox(this);
    lblService = caption(QStringLiteral("lblService"), tr("Тип\nуслуги"), tr("Тип услуги"));
    cmbService = refComboBox(this);

    // The sums take the edit's own 17 digits: a text cut to 10 characters would lose the
    // kopecks of a sum of ten million and more at the next save.
    lblSumPlan = caption(QStringLiteral("lblSumPlan"), tr("Сумма\nплан,\nруб"), tr("Сумма по\nплану, руб"));
    edSumPlan = new QDoubleEdit(17, 4, this);
    edSumPlan->setObjectName(QStringLiteral("edSumPlan"));
    lblSumFact = caption(QStringLiteral("lblSumFact"), tr("Сумма\nфакт,\nруб"), tr("Сумма по\nфакту, руб"));
    edSumFact = new QDoubleEdit(17, 4, this);
    edSumFact->setObjectName(QStringLiteral("edSumFact"));
    // A stored sum reads in kopecks (58381,22), not in the scale of its column.
    edSumPlan->setLeastShownDecimals(2);
    edSumFact->setLeastShownDecimals(2);
    lblExpenditure = caption(QStringLiteral("lblExpenditure"), tr("Статья\nзатрат"), tr("Статья затрат"));
    cmbExpenditure = refComboBox(this);
    lblPlan = caption(QStringLiteral("lblPlan"), tr("План\nработ"), tr("План работ"));
    cmbPlan = comboBox(this, "cmbPlan", 30);

    lblComment = caption(QStringLiteral("lblComment"), tr("Примечание"), tr("Примечание"));
    lblComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edComment = new QPlainTextEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setMaximumHeight(48);
    edComment->setTabChangesFocus(true);
    TextLimits::limitToColumn(edComment, QStringLiteral("ZV_Orders"), QStringLiteral("comment"));
    lblDesired = caption(QStringLiteral("lblDesired"), tr("Желаемое время выполнения"), tr("Желаемое время выполнения"));
    lblDesired->setAlignment(Qt::AlignCenter);
    lblStart = caption(QStringLiteral("lblStart"), tr("начало:"), tr("начало:"));
    lblEnd = caption(QStringLiteral("lblEnd"), tr("окон-\nчание:"), tr("окончание:"));
    lblDateStart = caption(QStringLiteral("lblDateStart"), tr("дата"), tr("дата"));
    edDateStart = new QDateLineEditWithCalendar(this);
    lblTimeStart = caption(QStringLiteral("lblTimeStart"), tr("время"), tr("время"));
    edTimeStart = lineEdit(this, "edTimeStart", 5);
    lblDateEnd = caption(QStringLiteral("lblDateEnd"), tr("дата"), tr("дата"));
    edDateEnd = new QDateLineEditWithCalendar(this);
    lblTimeEnd = caption(QStringLiteral("lblTimeEnd"), tr("время"), tr("время"));
    edTimeEnd = lineEdit(this, "edTimeEnd", 5);

    pbFilter = boldButton(this, "pbFilter", tr("Фильтр"));
    pbPrint = boldButton(this, "pbPrint", tr("Печать"));
    pbStatus = boldButton(this, "pbStatus", tr("Изменить статус"));
    pbStatus->hide();

    tblSumAdd = new QSumTableWidget(this);
    tblSumAdd->setObjectName(QStringLiteral("tblSumAdd"));
    tblSumAdd->setColumnCount(4);
    tblSumAdd->setRowCount(1);
    tblSumAdd->horizontalHeader()->hide();
    tblSumAdd->verticalHeader()->hide();
    tblSumAdd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tblSumAdd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tblSumAdd->setFocusPolicy(Qt::NoFocus);
    tblSumAdd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One row, fully visible under the list.
    tblSumAdd->setFixedHeight(tblSumAdd->rowHeight(0) + 2 * tblSumAdd->frameWidth());

    // New rows are born with the stored row height, so that giving it to them after a
    // fill changes no row; the rows in view then follow their contents.
    tblReference->verticalHeader()->setDefaultSectionSize(tblReference->rowHeight);
    rowsFitter = new VisibleRowsFitter(tblReference);

    if (isRequestDeskUser()) {
        lblOrderType->hide();
        cmbOrderType->hide();
    }
}

void PanelOrderHead::arrangeInputs()
{
    QGridLayout *grid = gridLayout;
    // The base put the list caption and the list in row 0 and the hidden name in row 1.
    grid->removeWidget(lblList);
    grid->removeWidget(cmbList);
    grid->removeWidget(lblName);
    grid->removeWidget(edName);

    grid->addWidget(lblPeriod, 0, 0);
    grid->addWidget(pnlPeriod, 0, 1, 1, 3);
    grid->addWidget(lblOrderType, 0, 4, 1, 2);
    grid->addWidget(cmbOrderType, 0, 6, 1, 5);
    grid->addWidget(divider, 1, 0, 1, 17);
    grid->addWidget(lblList, 2, 0);
    grid->addWidget(cmbList, 2, 1, 1, 16);

    // The order and the place each take a row of their own, their fields side by side in
    // it, apart from the columns of the rows below: the house's address and the
    // management company get the row's room left by the fields of a few characters.
    const auto formRow = [grid](int row, QLabel *caption, const QList<QPair<QWidget *, int>> &fields) {
        auto *line = new QHBoxLayout;
        line->setSpacing(grid->horizontalSpacing());
        for (const auto &field : fields)
            line->addWidget(field.first, field.second);
        grid->addWidget(caption, row, 0);
        grid->addLayout(line, row, 1, 1, 16);
    };
    formRow(3, lblOrderDate,
            {{edOrderDate, 0}, {lblOrderTime, 0}, {edOrderTime, 0}, {lblOrderNumber, 0}, {edOrderNumber, 0},
             {lblHouse, 0}, {cmbHouse, 1}, {pbContextSearchAddress, 0}});
    formRow(4, lblFlat,
            {{edFlat, 0}, {lblEntrance, 0}, {edEntrance, 0}, {lblLevel, 0}, {edLevel, 0}, {lblEnterCode, 0},
             {edEnterCode, 0}, {lblUK, 0}, {cmbUK, 1}});

    // The applicant with the one who took the request down, the firms, the call reason,
    // the service type, the expenditure item and the plan are names of any length: their
    // rows are their own too, the names sharing each row by their lengths
    // (TextSharingRow), apart from the columns of the note below.
    const auto sharingRow = [this, grid](int row, QLabel *caption) {
        auto *line = new QHBoxLayout;
        line->setSpacing(grid->horizontalSpacing());
        grid->addWidget(caption, row, 0);
        grid->addLayout(line, row, 1, 1, 16);
        return new TextSharingRow(this, line);
    };
    // The one who took the request down stands beside its applicant where the row has room
    // for both; on a narrow desktop beside the service organisation, as the applicant's
    // name, telephone and e-mail fill their row there.
    const bool accepterWithApplicant = !narrowDesktop();
    applicantRow = sharingRow(5, lblClient);
    applicantRow->addEdit(edClient);
    applicantRow->addFixed(lblPhone);
    applicantRow->addEdit(edPhone);
    applicantRow->addFixed(lblEmail);
    applicantRow->addEdit(edEmail);
    applicantRow->addFixed(lblPriority);
    applicantRow->addFixed(cmbPriority);
    if (accepterWithApplicant) {
        applicantRow->addFixed(lblAccepter);
        applicantRow->addEdit(edAccepter);
    }

    serviceRow = sharingRow(6, lblServiceFirm);
    serviceRow->addCombo(cmbServiceFirm);
    if (!accepterWithApplicant) {
        serviceRow->addFixed(lblAccepter);
        serviceRow->addEdit(edAccepter);
    }
    serviceRow->addFixed(lblCallReason);
    serviceRow->addCombo(cmbCallReason->cmbComboBox, cmbCallReason);
    serviceRow->addFixed(lblService);
    serviceRow->addCombo(cmbService->cmbComboBox, cmbService);

    sumsRow = sharingRow(7, lblSumPlan);
    sumsRow->addFixed(edSumPlan);
    sumsRow->addFixed(lblSumFact);
    sumsRow->addFixed(edSumFact);
    sumsRow->addFixed(lblExpenditure);
    sumsRow->addCombo(cmbExpenditure->cmbComboBox, cmbExpenditure);
    sumsRow->addFixed(lblPlan);
    sumsRow->addCombo(cmbPlan);

    grid->addWidget(lblComment, 8, 0, 3, 1);
    grid->addWidget(edComment, 8, 1, 3, 8);
    grid->addWidget(lblDesired, 8, 9, 1, 8);
    grid->addWidget(lblStart, 9, 9);
    grid->addWidget(lblDateStart, 9, 10);
    grid->addWidget(edDateStart, 9, 11, 1, 2);
    grid->addWidget(lblTimeStart, 9, 13);
    grid->addWidget(edTimeStart, 9, 14);
    grid->addWidget(lblEnd, 10, 9);
    grid->addWidget(lblDateEnd, 10, 10);
    grid->addWidget(edDateEnd, 10, 11, 1, 2);
    grid->addWidget(lblTimeEnd, 10, 13);
    grid->addWidget(edTimeEnd, 10, 14);
    for (int column = 0; column < 17; ++column)
        grid->setColumnStretch(column, 0);
    for (int column : {1, 5, 7, 8, 11})
        grid->setColumnStretch(column, 1);

    // Dates, times and the year are shown whole however the columns are squeezed.
    const QFontMetrics metrics(font());
    for (QDateLineEditWithCalendar *date : {edOrderDate, edDateStart, edDateEnd})
        date->edDate->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00.00.00000")));
    for (QSelLineEdit *time : {edOrderTime, edTimeStart, edTimeEnd})
        time->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00:00")) + 12);
    pnlPeriod->edYear->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00000")));
    // The fields of a few characters take what their texts need, and leave the rest of
    // their rows to the names: the time of the order, the entrance and the floor (two
    // characters each); a telephone number is always given room for a whole one.
    edOrderTime->setMaximumWidth(
        qMax(edOrderTime->minimumWidth(), lineEditWholeTextWidth(edOrderTime, FitText::time())));
    for (QSelLineEdit *twoCharacters : {edEntrance, edLevel})
        twoCharacters->setMaximumWidth(lineEditWholeTextWidth(twoCharacters, QStringLiteral("00")));
    edPhone->setMinimumWidth(lineEditWholeTextWidth(edPhone, QStringLiteral("+7 000 000-00-00")));
    // Combos do not claim the width of their longest entry: the form fits a narrow desktop.
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        if (pnlPeriod->isAncestorOf(combo))
            continue;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(3);
    }
    // The priority and the order type show their whole names (keepNamesWhole).
    keepNamesWhole();

    if (narrowDesktop()) {
        edEntrance->setStyleSheet(QStringLiteral("QSelLineEdit { max-width: 30px; }"));
        edLevel->setStyleSheet(QStringLiteral("QSelLineEdit { max-width: 30px; }"));
    }

    pbOkLayout->addWidget(pbFilter);
    pbOkLayout->addWidget(pbPrint);
    pbOkLayout->addWidget(pbStatus);
    mainVLayout->addWidget(tblSumAdd);

    // Beside the applicant, the accepter comes after the priority.
    if (!narrowDesktop())
        setTabOrder(cmbPriority, edAccepter);
    setTabOrder(edTimeStart, edDateEnd);
    setTabOrder(edDateEnd, edTimeEnd);
    setTabOrder(edTimeEnd, edComment);
    setTabOrder(edComment, pbOk);
    setFocusProxy(pbContextSearchAddress);
}

void PanelOrderHead::connectInputs()
{
    connect(cmbOrderType, SIGNAL(currentIndexChanged(int)), this, SLOT(SetFields()));
    connect(pbStatus, SIGNAL(clicked()), this, SLOT(pbStatus_clicked()));
    connect(pbPrint, SIGNAL(clicked()), this, SLOT(pbPrint_clicked()));
    connect(pbFilter, SIGNAL(clicked()), this, SLOT(applyFilter()));
    connect(pbContextSearchAddress, SIGNAL(clicked()), this, SLOT(pbContextSearchAddress_clicked()));
    connectPeriod(true);
    connect(tblReference, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(TabDblClicked()));
    for (QPopComboBoxWithRefDialog *combo : {cmbCallReason, cmbExpenditure, cmbService})
        connect(combo, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
                SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));
    connect(edTimeStart, SIGNAL(textEdited(QString)), this, SLOT(TimeChanged1()));
    connect(edTimeEnd, SIGNAL(textEdited(QString)), this, SLOT(TimeChanged2()));
    connect(edOrderTime, SIGNAL(textEdited(QString)), this, SLOT(TimeChanged3()));
    connect(tblReference->popModel, SIGNAL(rowPopulated(int,QSqlQuery)), this, SLOT(setPriorityName(int,QSqlQuery)));
    connect(tblReference->popModel, SIGNAL(rowPopulated(int,QSqlQuery)), this, SLOT(setAmountTexts(int,QSqlQuery)));
    QHeaderView *header = tblReference->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    connect(header, SIGNAL(sectionClicked(int)), this, SLOT(ChangeOrder(int)));
    connect(edOrderDate->edDate, SIGNAL(editingFinished()), this, SLOT(DateChanged1()));
    // What the user types or picks into the head marks it (also before the form is first
    // shown as stored).
    for (QWidget *input : recordInputs())
        TypedInput::watch(input);
    connect(OrderStatusNotice::instance(), SIGNAL(statusStored(QString)), this, SLOT(followStoredStatus(QString)));
}

void PanelOrderHead::connectPeriod(bool on)
{
    if (on)
        connect(pnlPeriod, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
    else
        disconnect(pnlPeriod, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()));
}

void PanelOrderHead::keepNamesWhole()
{
    for (QPopComboBox *named : {cmbPriority, cmbOrderType}) {
        const QLineEdit *edit = named->lineEdit();
        if (!edit)
            continue;
        // What the style keeps around the text field (a style sheet's padding and the arrow
        // included), taken from the style rather than from the field as laid out now: the
        // field follows the combo's resizing only after this sees it.
        int widest = 0;
        for (int row = 0; row < named->count(); ++row)
            widest = qMax(widest, lineEditWholeTextWidth(edit, named->itemText(row)));
        const int least = widest + named->aroundEditField();
        if (named->minimumWidth() != least)
            named->setMinimumWidth(least);
    }
}

bool PanelOrderHead::eventFilter(QObject *watched, QEvent *event)
{
    // A least width set on a combo gives way to the one a style sheet gives every combo
    // whenever the style polishes it: it is set again as the combo is laid out.
    if (event->type() == QEvent::Resize && (watched == cmbOrderType || watched == cmbPriority))
        keepNamesWhole();
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == tblReference->viewport())
        fitListToViewSoon();
    // A click on another order of the list while the form holds input not saved: the
    // question takes the release that would have chosen the row, so the answer chooses it
    // here (or keeps the list on the form's order).
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && watched == tblReference->viewport()) {
        const int row = tblReference->indexAt(static_cast<QMouseEvent *>(event)->pos()).row();
        // The second click of a double click follows a press the user answered already.
        if (event->type() == QEvent::MouseButtonDblClick)
            return row >= 0 && row != cmbList->currentIndex();
        if (row >= 0 && row != cmbList->currentIndex() && inputAtStake()) {
            chooseListRow(row);
            return true;
        }
    }
    return takePanelKey(this, watched, event) || QReferencePanel::eventFilter(watched, event);
}
