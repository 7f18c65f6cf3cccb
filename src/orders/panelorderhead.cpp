// The form of the order head: its inputs, their captions and arrangement, the buttons
// beside the save button, the totals row under the list and the connections.
#include "panelorderhead.h"

#include "appglobals.h"
#include "desktopwidth.h"
#include "keyfilter.h"
#include "orderlistlayout.h"
#include "panelkeys.h"
#include "panelperiodedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qsumtablewidget.h"
#include "visiblerowsfitter.h"

#include <QHeaderView>
#include <QLabel>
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
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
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
    divider = new QDivider(this, QString());

    // The record's inputs start here (clearForNew clears from the order date on).
    lblOrderDate = caption(QStringLiteral("lblOrderDate"), tr("Дата"), tr("Дата"), true);
    edOrderDate = new QDateLineEditWithCalendar(this);
    edOrderDate->setMaximumWidth(150);
    edOrderDate->setProperty("necessary", tr("Введите дату"));
    lblOrderTime = caption(QStringLiteral("lblOrderTime"), tr("время"), tr("время"));
    edOrderTime = lineEdit(this, "edOrderTime", 5);
    lblOrderNumber = caption(QStringLiteral("lblOrderNumber"), tr("Номер"), tr("Номер"), true);
    edOrderNumber = lineEdit(this, "edOrderNumber", 50);
    edOrderNumber->setMaximumWidth(150);
    edOrderNumber->setProperty("necessary", tr("Введите номер"));
    lblHouse = caption(QStringLiteral("lblHouse"), tr("Дом"), tr("Дом"), true);
    cmbHouse = comboBox(this, "cmbHouse", 30);
    cmbHouse->setProperty("necessary", tr("Выберите дом"));
    pbContextSearchAddress = boldButton(this, "pbContextSearchAddress", tr("Поиск"));
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    lblFlat = caption(QStringLiteral("lblFlat"), tr("Квартира"), tr("Квартира"));
    edFlat = lineEdit(this, "edFlat", 100);
    lblEntrance = caption(QStringLiteral("lblEntrance"), tr("Подъ-\nезд"), tr("Подъезд"));
    edEntrance = lineEdit(this, "edEntrance", 2);
    lblLevel = caption(QStringLiteral("lblLevel"), tr("Этаж"), tr("Этаж"));
    edLevel = lineEdit(this, "edLevel", 2);
    lblEnterCode = caption(QStringLiteral("lblEnterCode"), tr("Код,\nдомо-\nфон"), tr("Код,\nдомофон"));
    edEnterCode = lineEdit(this, "edEnterCode", 100);

    lblUK = caption(QStringLiteral("lblUK"), tr("Управл.\nкомпания"), tr("Управляющая\nкомпания"), true);
    cmbUK = comboBox(this, "cmbUK", 30);
    cmbUK->setProperty("necessary", tr("Выберите управляющую компанию"));
    lblClient = caption(QStringLiteral("lblClient"), tr("Оставил\nзаявку"), tr("Оставил заявку"));
    edClient = lineEdit(this, "edClient", 100);
    lblPhone = caption(QStringLiteral("lblPhone"), tr("Телефон"), tr("Телефон"));
    edPhone = lineEdit(this, "edPhone", 100);
    lblEmail = caption(QStringLiteral("lblEmail"), tr("E-mail"), tr("E-mail"));
    edEmail = lineEdit(this, "edEmail", 255);
    lblPriority = caption(QStringLiteral("lblPriority"), tr("Прио-\nритет"), tr("Приоритет"));
    cmbPriority = comboBox(this, "cmbPriority", 3);
    cmbPriority->populate(priorityNames, 2);

    lblServiceFirm =
        caption(QStringLiteral("lblServiceFirm"), tr("Обслуж.\nорганизация"), tr("Обслуживающая\nорганизация"));
    cmbServiceFirm = comboBox(this, "cmbServiceFirm", 30);
    lblAccepter = caption(QStringLiteral("lblAccepter"), tr("Принял /\nредакт.\nзаявку"),
                          tr("Принял / редак-\nтировал заявку"));
    edAccepter = lineEdit(this, "edAccepter", 100);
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

    grid->addWidget(lblOrderDate, 3, 0);
    grid->addWidget(edOrderDate, 3, 1);
    grid->addWidget(lblOrderTime, 3, 2);
    grid->addWidget(edOrderTime, 3, 3);
    grid->addWidget(lblOrderNumber, 3, 4);
    grid->addWidget(edOrderNumber, 3, 5);
    grid->addWidget(lblHouse, 3, 6);
    grid->addWidget(cmbHouse, 3, 7, 1, 2);
    grid->addWidget(pbContextSearchAddress, 3, 9);
    grid->addWidget(lblFlat, 3, 10);
    grid->addWidget(edFlat, 3, 11);
    grid->addWidget(lblEntrance, 3, 12);
    grid->addWidget(edEntrance, 3, 13);
    grid->addWidget(lblLevel, 3, 14);
    grid->addWidget(edLevel, 3, 15);
    grid->addWidget(lblEnterCode, 4, 14);
    grid->addWidget(edEnterCode, 4, 15, 1, 2);

    grid->addWidget(lblUK, 4, 0);
    grid->addWidget(cmbUK, 4, 1, 1, 3);
    grid->addWidget(lblClient, 4, 4);
    grid->addWidget(edClient, 4, 5, 1, 2);
    grid->addWidget(lblPhone, 4, 7);
    grid->addWidget(edPhone, 4, 8);
    grid->addWidget(lblEmail, 4, 9);
    grid->addWidget(edEmail, 4, 10, 1, 2);
    grid->addWidget(lblPriority, 4, 12);
    grid->addWidget(cmbPriority, 4, 13);

    grid->addWidget(lblServiceFirm, 5, 0);
    grid->addWidget(cmbServiceFirm, 5, 1, 1, 3);
    grid->addWidget(lblAccepter, 5, 4);
    grid->addWidget(edAccepter, 5, 5, 1, 2);
    grid->addWidget(lblCallReason, 5, 7);
    grid->addWidget(cmbCallReason, 5, 8, 1, 4);
    grid->addWidget(lblService, 5, 12);
    grid->addWidget(cmbService, 5, 13, 1, 4);

    grid->addWidget(lblSumPlan, 6, 0);
    grid->addWidget(edSumPlan, 6, 1);
    grid->addWidget(lblSumFact, 6, 2);
    // The fact sum stands over the time's column and the number's caption (no wider than a
    // field asks to be): a sum of tens of thousands with its decimals, whole, would widen
    // the time's column alone and push the head past a narrow screen.
    grid->addWidget(edSumFact, 6, 3, 1, 2, Qt::AlignLeft);
    grid->addWidget(lblExpenditure, 6, 5);
    grid->addWidget(cmbExpenditure, 6, 6, 1, 4);
    grid->addWidget(lblPlan, 6, 10);
    grid->addWidget(cmbPlan, 6, 11, 1, 6);

    grid->addWidget(lblComment, 7, 0, 3, 1);
    grid->addWidget(edComment, 7, 1, 3, 8);
    grid->addWidget(lblDesired, 7, 9, 1, 8);
    grid->addWidget(lblStart, 8, 9);
    grid->addWidget(lblDateStart, 8, 10);
    grid->addWidget(edDateStart, 8, 11, 1, 2);
    grid->addWidget(lblTimeStart, 8, 13);
    grid->addWidget(edTimeStart, 8, 14);
    grid->addWidget(lblEnd, 9, 9);
    grid->addWidget(lblDateEnd, 9, 10);
    grid->addWidget(edDateEnd, 9, 11, 1, 2);
    grid->addWidget(lblTimeEnd, 9, 13);
    grid->addWidget(edTimeEnd, 9, 14);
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
    // Combos do not claim the width of their longest entry: the form fits a narrow desktop.
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        if (pnlPeriod->isAncestorOf(combo))
            continue;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(3);
    }

    if (narrowDesktop()) {
        edEntrance->setStyleSheet(QStringLiteral("QSelLineEdit { max-width: 30px; }"));
        edLevel->setStyleSheet(QStringLiteral("QSelLineEdit { max-width: 30px; }"));
    }

    pbOkLayout->addWidget(pbFilter);
    pbOkLayout->addWidget(pbPrint);
    pbOkLayout->addWidget(pbStatus);
    mainVLayout->addWidget(tblSumAdd);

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
    connect(pbFilter, SIGNAL(clicked()), this, SLOT(populate1()));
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
}

void PanelOrderHead::connectPeriod(bool on)
{
    if (on)
        connect(pnlPeriod, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()), Qt::UniqueConnection);
    else
        disconnect(pnlPeriod, SIGNAL(periodChanges(QString,QString)), this, SLOT(changeCriteria()));
}

bool PanelOrderHead::eventFilter(QObject *watched, QEvent *event)
{
    return takePanelKey(this, watched, event) || QReferencePanel::eventFilter(watched, event);
}
