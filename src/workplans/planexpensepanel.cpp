#include "planexpensepanel.h"

#include "appglobals.h"
#include "database.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "dlgworkplanlines.h"
#include "listreads.h"
#include "panelworkplanlines.h"
#include "planexpenses.h"
#include "plantariffs.h"
#include "positivefigure.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbooklist.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"
#include "textlimits.h"
#include "windowmessage.h"
#include "wrappingcaption.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

QFont weighted(QFont font, int weight, bool italic = false)
{
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

QLabel *boldCaption(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new WrappingCaption(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(weighted(label->font(), 75));
    return label;
}

} // namespace

PlanExpensePanel::PlanExpensePanel(QWidget *parent, const QString &planKey, bool notifySaved, const QString &kind)
    : QReferencePanel(parent, notifySaved ? (RowHeight | EmitSignals) : RowHeight, planKey)
    , PlanKey(planKey)
    , kind(kind)
    , lineColumns(kind == QLatin1String("manage")
                      ? QStringList{QStringLiteral("plan_key"), QStringLiteral("expenditure_code"),
                                    QStringLiteral("percent"), QStringLiteral("tariff_sum"), QStringLiteral("total_sum"),
                                    QStringLiteral("calc_monthes")}
                      : QStringList{QStringLiteral("plan_key"), QStringLiteral("expenditure_code"),
                                    QStringLiteral("tariff_sum"), QStringLiteral("total_sum"),
                                    QStringLiteral("call_reason"), QStringLiteral("calc_monthes")})
    , record(QStringLiteral("zv_work_plan_%1_exps").arg(kind), lineColumns)
{
    lblList->hide();
    cmbList->hide();
    lblName->hide();
    edName->hide();
    const QList<int> stretches{0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    for (int column = 0; column < stretches.size(); ++column)
        gridLayout->setColumnStretch(column, stretches.at(column));

    lblSum = new QLabel(this);
    lblSum->setObjectName(QStringLiteral("lblSum"));
    lblSum->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblSum->setFont(weighted(lblSum->font(), 80, true));
    lblSum->setStyleSheet(QStringLiteral("QLabel { color : Blue; }"));
    // On a narrow desktop the sums go onto a second line rather than widen the panel.
    lblSum->setWordWrap(true);
    divider = new QDivider(this, QString());
}

QString PlanExpensePanel::table() const
{
    return QStringLiteral("zv_work_plan_%1_exps").arg(kind);
}

QString PlanExpensePanel::keyColumn() const
{
    return PlanExpenses::lineKeyColumn(kind);
}

QString PlanExpensePanel::lineCondition() const
{
    return keyColumn() + QLatin1String(" = ") + PlanExpenses::keyLiteral(cmbList->currentCode());
}

QString PlanExpensePanel::lineUpdate(const QStringList &values) const
{
    // The tariff, and the total of a line made of its jobs, are the program's: PlanTariffs
    // writes them in postSave, and they are not expected as loaded.
    QStringList columns;
    QStringList typed;
    for (int column = 0; column < lineColumns.size(); ++column) {
        if (!PlanExpenses::isTypedColumn(lineColumns.at(column), costOfJobs))
            continue;
        columns << lineColumns.at(column);
        typed << values.value(column);
    }
    return GuardedWrite::updateStatement(table(), columns, typed, lineCondition(),
                                         PlanExpenses::typedPart(record.loaded(), costOfJobs));
}

QString PlanExpensePanel::cellText(int row, int column) const
{
    const QAbstractItemModel *model = tblReference->model();
    if (!model || row < 0)
        return QString();
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

// ---- form ---------------------------------------------------------------------------

void PlanExpensePanel::createExpenditureInput()
{
    lblExpenditure = boldCaption(this, QStringLiteral("lblExpenditure"), tr("Наименование затраты"));
    cmbExpenditure = new QPopComboBoxWithRefDialog(this);
    cmbExpenditure->cmbComboBox->setMaxVisibleItems(30);
    cmbExpenditure->cmbComboBox->populate(
        QStringLiteral("SELECT expenditure_Name, expenditure_code FROM %1expenditures ORDER BY 1").arg(tablePrefix));
    cmbExpenditure->setProperty("necessary", tr("Выберите наименование затраты"));
}

void PlanExpensePanel::createTariffInput()
{
    lblTariffSum = boldCaption(this, QStringLiteral("lblTariffSum"), tr("Сумма тарифа"));
    edTariffSum = new QDoubleEdit(10, 4, this);
    edTariffSum->setObjectName(QStringLiteral("edTariffSum"));
    edTariffSum->setMaxLength(10);
    edTariffSum->setMaximumWidth(100);
    edTariffSum->setProperty("necessary", tr("Введите сумму тарифа"));
    edTariffSum->setEnabled(false);
}

void PlanExpensePanel::createTotalInput()
{
    lblTotalSum = boldCaption(this, QStringLiteral("lblTotalSum"), tr("Сумма затрат"));
    edTotalSum = new QDoubleEdit(17, 2, this);
    edTotalSum->setObjectName(QStringLiteral("edTotalSum"));
    edTotalSum->setMaxLength(15);
    edTotalSum->setMaximumWidth(100);
    edTotalSum->setProperty("necessary", tr("Введите сумму затрат"));
}

void PlanExpensePanel::createMonthsInput()
{
    lblMonths = boldCaption(this, QStringLiteral("lblMonths"), tr("Месяцев для расчета"));
    edMonths = new QSelLineEdit(this, 0);
    edMonths->setObjectName(QStringLiteral("edMonths"));
    edMonths->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,3}$")), edMonths));
    TextLimits::limit(edMonths, 3);
    edMonths->setMaximumWidth(50);
    edMonths->setProperty("necessary", tr("Введите количество месяцев для расчета тарифа"));
}

void PlanExpensePanel::finishForm(QLabel *ownLabel, QWidget *ownInput, const QStringList &titles,
                                  const QList<int> &widths)
{
    this->ownInput = ownInput;
    gridLayout->addWidget(lblSum, 1, 0, 1, 4);
    gridLayout->addWidget(divider, 2, 0, 1, 10);
    // The choices from the books (the expenditure, a call reason) have a row of their own,
    // so that their names stand whole on a laptop's screen too; the figures follow below.
    const bool ownChoice = qobject_cast<QPopComboBoxWithRefDialog *>(ownInput) != nullptr;
    gridLayout->addWidget(lblExpenditure, 3, 0);
    gridLayout->addWidget(cmbExpenditure, 3, 1, 1, ownChoice ? 5 : 9);
    if (ownChoice) {
        gridLayout->addWidget(ownLabel, 3, 6);
        gridLayout->addWidget(ownInput, 3, 7, 1, 3);
    }
    const QList<QWidget *> figures{lblMonths, edMonths, lblTotalSum, edTotalSum, lblTariffSum, edTariffSum};
    for (int column = 0; column < figures.size(); ++column)
        gridLayout->addWidget(figures.at(column), 4, column);
    if (!ownChoice) {
        gridLayout->addWidget(ownLabel, 4, figures.size());
        gridLayout->addWidget(ownInput, 4, figures.size() + 1);
    }
    // Where the row is short of the width its inputs and their numbers need, the captions
    // (WrappingCaption) break into lines rather than the fields being squeezed or the panel
    // widened; the combos ask no more than a few letters, so that the captions keep one
    // line wherever the row has room, and take the rest of it.
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        if (combo != cmbList)
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }

    tblReference->columnTitles = titles;
    tblReference->columnWidths = widths;
    tblReference->hiddenColumns = QList<int>{KeyColumn, OrderColumn};
    // Totals in roubles and kopecks, tariffs with their four places (the sums of the list
    // are added from these texts).
    tblReference->setColumnsDecimals({TotalColumn}, 2, 2, true);
    tblReference->setColumnsDecimals({TariffColumn}, 4, 4, false);
    if (kind == QLatin1String("manage"))
        tblReference->setColumnsDecimals({TariffColumn + 1}, 0, 2, false);
    tblReference->widthMode = 2;
    tblReference->setupColumns();
    populate();

    pbGoOrder = new QPushButton(tr("Сформировать наряд-заказ"), this);
    pbGoOrder->setObjectName(QStringLiteral("pbGoOrder"));
    pbGoOrder->setFont(weighted(pbGoOrder->font(), 75));
    pbGoOrder->setAutoDefault(false);
    pbOkLayout->addWidget(pbGoOrder);
    setTabOrder(ownInput, pbOk);

    connect(pbGoOrder, SIGNAL(clicked()), this, SLOT(pbGoOrder_clicked()));
    connect(cmbExpenditure, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));
    connect(pbOk, SIGNAL(clicked()), this, SLOT(GetSum()));
    connect(edMonths, SIGNAL(editingFinished()), this, SLOT(recalcTariff()));
    connect(edTotalSum, SIGNAL(editingFinished()), this, SLOT(recalcTariff()));
    connect(tblReference, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(TabDblClicked()));
}

// ---- list and sums ----------------------------------------------------------------------

void PlanExpensePanel::populate()
{
    // A line shown in the inputs belongs to the list read before: without its row it would
    // be saved as a new line.
    const bool lineShown = !cmbList->currentCode().isEmpty();
    populateList();
    if (lineShown)
        clearForNew();
    GetSum(false);
    tblReference->clearSelection();
}

void PlanExpensePanel::GetSum(bool need_tariff_change)
{
    QString total;
    QString tariff;
    const int rows = tblReference->model() ? tblReference->model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        total = addNumbers(total, cellText(row, TotalColumn));
        tariff = addNumbers(tariff, cellText(row, TariffColumn));
    }
    lblSum->setText(sumCaption().arg(shownNumber(zeroIfEmpty(tariff, 4), 4, false), shownMoney(zeroIfEmpty(total, 2))));
    sendSums(total.replace(QLatin1Char('.'), QLatin1Char(',')), tariff.replace(QLatin1Char('.'), QLatin1Char(',')),
             need_tariff_change);
}

void PlanExpensePanel::GetSum()
{
    GetSum(true);
}

void PlanExpensePanel::recalcTariff()
{
    // As the plan's figures are stored (PlanTariffs): without an area the tariff stays.
    const QString tariff = PlanTariffs::lineTariff(kind, Area, edMonths->text(), edTotalSum->dbText(),
                                                   edTariffSum->dbText());
    DecimalFields::putValue(edTariffSum, tariff);
}

// ---- jobs and work order ------------------------------------------------------------------

void PlanExpensePanel::TabDblClicked()
{
    const QString key = cellText(tblReference->currentIndex().row(), KeyColumn);
    if (key.isEmpty())
        return;
    jobsLine = key;
    auto *window = new DlgWorkPlanLines(QApplication::activeWindow(), QString(), true, PlanKey, kind, key);
    connect(window->panel, SIGNAL(JobSumChanged()), this, SLOT(GetSumJobLine()));
    window->show();
}

void PlanExpensePanel::GetSumJobLine()
{
    // The jobs window stored the line's total and tariff and the plan's tariff with its
    // jobs: the list and the line shown read them as stored, and the summary follows.
    // What the user typed in the line's other fields and has not saved stays, its tariff
    // figured anew, unless another user changed those fields meanwhile.
    const QString shown = cmbList->currentCode();
    QList<QPair<QPopComboBoxWithRefDialog *, QString>> choices;
    QList<QPair<QLineEdit *, QString>> texts;
    for (QPopComboBoxWithRefDialog *combo : findChildren<QPopComboBoxWithRefDialog *>())
        choices << qMakePair(combo, combo->cmbComboBox->currentCode());
    texts << qMakePair(static_cast<QLineEdit *>(edMonths), edMonths->text());
    for (QDoubleEdit *edit : findChildren<QDoubleEdit *>()) {
        if (edit != edTotalSum && edit != edTariffSum)
            texts << qMakePair(static_cast<QLineEdit *>(edit), edit->text());
    }
    const LoadedRow before = record.loaded();
    const QString name = currentListText(NameColumn);
    RefBookList::refillKeepingRecord(this);
    if (!listReadAgain(shown, name) || shown.isEmpty() || shown != jobsLine || cmbList->currentCode() != shown) {
        GetSum(true);
        return;
    }
    loadRecord();
    const LoadedRow after = record.loaded();
    bool othersUnchanged = !before.isEmpty() && !after.isEmpty();
    for (const QString &column : before.columns()) {
        if (column != QLatin1String("total_sum") && column != QLatin1String("tariff_sum")
            && before.value(column) != after.value(column))
            othersUnchanged = false;
    }
    if (othersUnchanged) {
        bool typed = false;
        for (const auto &choice : qAsConst(choices)) {
            if (choice.first->cmbComboBox->currentCode() != choice.second) {
                choice.first->cmbComboBox->select(choice.second);
                typed = true;
            }
        }
        for (const auto &text : qAsConst(texts)) {
            if (text.first->text() != text.second) {
                text.first->setText(text.second);
                typed = true;
            }
        }
        if (typed)
            recalcTariff();
    }
    GetSum(true);
}

void PlanExpensePanel::pbGoOrder_clicked()
{
    const int row = tblReference->currentIndex().row();
    sendOrder(cellText(row, KeyColumn), cellText(row, OrderColumn));
}

// ---- record protocol ---------------------------------------------------------------------

QString PlanExpensePanel::deleteQuery()
{
    return QStringLiteral("DELETE FROM %1%2 WHERE %3 = %4")
        .arg(tablePrefix, table(), keyColumn(), sqlValue(cmbList->currentCode()));
}

void PlanExpensePanel::beforeInsert()
{
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(%1) FROM %2%3").arg(keyColumn(), tablePrefix, table()));
}

// A deleted line takes its jobs and their resources and its links to work orders, in the
// deletion's transaction.
bool PlanExpensePanel::beforeDelete()
{
    QSqlQueryWithLog query(mainDatabase);
    const bool deleted = PlanExpenses::deleteLineParts(query, kind, cmbList->currentCode());
    errorMessage(query, 3);
    return deleted;
}

bool PlanExpensePanel::beforeSave()
{
    return QReferencePanel::beforeSave()
           && GuardedWrite::keepHead(QStringLiteral("zv_work_plans"),
                                     QStringLiteral("plan_key = ") + PlanExpenses::keyLiteral(PlanKey),
                                     tr("Запись не сохранена: план работ удалил другой пользователь. Обновите список."),
                                     &refusal, this);
}

bool PlanExpensePanel::writeRecord()
{
    const bool updating = needUpdate();
    bool written = QReferencePanel::writeRecord();
    // A new line (or a copy) takes over no link to a work order that its key still names.
    if (written && !updating) {
        QSqlQueryWithLog query(mainDatabase);
        written = PlanExpenses::deleteOrderLinks(query, kind, recordCode);
        errorMessage(query, 1);
    }
    return record.afterWrite(written, updating, lineCondition(), selectQuery(), &refusal);
}

bool PlanExpensePanel::postSave()
{
    // A copy takes the jobs of the line it copies: its cost is theirs.
    if (!copiedLine.isEmpty() && !PlanExpenses::copyLineJobs(this, kind, copiedLine, recordCode, &refusal))
        return false;
    if (PlanTariffs::bringAlong(this, PlanKey, &refusal) != PlanTariffs::Outcome::Done)
        return false;
    // What the line holds now is what a next save of it expects.
    if (needUpdate())
        record.reload(selectQuery());
    return true;
}

bool PlanExpensePanel::afterDelete()
{
    return PlanTariffs::bringAlong(this, PlanKey, &refusal) == PlanTariffs::Outcome::Done;
}

bool PlanExpensePanel::checkInputExtra()
{
    // Nor is the input of a line whose list could not be read anew: the list is read again
    // first (the form kept whatever happens), and once it reads, the input goes to the line
    // the form shows, unless another user deleted it meanwhile.
    if (!unreadLineName.isEmpty()) {
        const QString shown = shownRecordCode();
        RefBookList::refillKeepingRecord(this);
        if (ListReads::wasRead(tblReference)) {
            if (!shown.isEmpty() && cmbList->currentCode() != shown) {
                goneLine = shown;
                goneLineName = unreadLineName;
            }
            unreadLineName.clear();
            GetSum(false);
        }
    }
    if (!unreadLineName.isEmpty()) {
        WindowMessage::warning(this, tr("Внимание!"),
                               tr("Строка «%1» не сохранена: список строк не прочитан. Прочитайте его снова (Alt+R).")
                                   .arg(unreadLineName),
                               QMessageBox::Ok);
        return false;
    }
    // The input of a line another user deleted is not saved as a new line.
    if (!goneLine.isEmpty()) {
        WindowMessage::warning(this, tr("Внимание!"),
                               tr("Строка «%1» не сохранена: её удалил другой пользователь. Обновите список (Alt+R).")
                                   .arg(goneLineName),
                               QMessageBox::Ok);
        return false;
    }
    // A typed cost is never below zero; the cost of jobs is not typed.
    if (!costOfJobs && !PositiveFigure::checkNotNegative(edTotalSum, tr("Сумма затрат")))
        return false;
    return PositiveFigure::checkCount(edMonths, tr("Месяцев для расчета"), 3);
}

void PlanExpensePanel::afterClear()
{
    QReferencePanel::afterClear();
    goneLine.clear();
    goneLineName.clear();
    unreadLineName.clear();
    costOfJobs = PlanExpenses::lineHasJobs(PlanKey, kind, cmbList->currentCode());
    if (edTotalSum)
        edTotalSum->setEnabled(!costOfJobs);
    // The form emptied by the program: nothing in it is typed.
    takeInputsAsShown();
}

bool PlanExpensePanel::saveRecord()
{
    if (QReferencePanel::saveRecord())
        return true;
    showStoredList();
    return false;
}

bool PlanExpensePanel::formTyped()
{
    return partsHoldInput(this, true);
}

bool PlanExpensePanel::listReadAgain(const QString &shown, const QString &name)
{
    // A good read ends what a failed one marked.
    if (ListReads::wasRead(tblReference)) {
        unreadLineName.clear();
        return true;
    }
    if (!shown.isEmpty() && formTyped())
        unreadLineName = name;
    else
        showListedRecord(-1);
    return false;
}

void PlanExpensePanel::showStoredList()
{
    const QString shown = cmbList->currentCode();
    const QString name = currentListText(NameColumn);
    RefBookList::refillKeepingRecord(this);
    if (!listReadAgain(shown, name)) {
        GetSum(false);
        return;
    }
    if (!shown.isEmpty() && cmbList->currentCode() != shown) {
        // Another user deleted the line: without its row the form would be saved as a new
        // line. Typed input stays on the screen until the user reads the list anew.
        if (formTyped()) {
            goneLine = shown;
            goneLineName = name;
        } else {
            clearForNew();
        }
    } else if ((typedInto(edMonths) || typedInto(edTotalSum)) && !edMonths->text().isEmpty()
               && !edTotalSum->text().isEmpty()) {
        // The tariff of months or a total the user typed follows the area now; a line shown
        // as stored keeps its stored tariff.
        recalcTariff();
    }
    GetSum(false);
}

void PlanExpensePanel::readStoredAnew(const QString &code)
{
    RefBookList::refillKeepingRecord(this);
    RefBookList::reselect(this, code);
    if (!code.isEmpty() && cmbList->currentCode() == code)
        loadRecord();
    else
        clearForNew();
    GetSum(false);
}

void PlanExpensePanel::operateCopying()
{
    const QString original = cmbList->currentCode();
    if (original.isEmpty()) {
        WindowMessage::information(this, tr("Копирование строки"),
                                   tr("Выберите в списке сохранённую строку, которую нужно скопировать."),
                                   QMessageBox::Ok);
        return;
    }
    if (!fineFields())
        return;
    const LoadedRecord loaded = record;
    // The form is saved as a new line: the list lets go of the stored one.
    copiedLine = original;
    RefBookList::reselect(this, QString());
    const bool copied = saveRecord();
    copiedLine.clear();
    if (!copied) {
        // The form shows the stored line with what was typed in it, as before.
        record = loaded;
        RefBookList::reselect(this, original);
        tblReference->selectRow(cmbList->currentIndex());
        return;
    }
    // The copy is shown as stored, and the plan's figures follow.
    const QString copy = recordCode;
    RefBookList::refillKeepingRecord(this);
    if (listReadAgain(QString(), QString()))
        cmbList->select(copy);
    GetSum(true);
}

bool PlanExpensePanel::editsUnsaved()
{
    return QReferencePanel::editsUnsaved() || newRecordTyped();
}

QString PlanExpensePanel::showStoredAnew()
{
    // The line noted before any part of the window was read anew (the head read anew hands
    // the plan to the tabs again, which lets go of the line shown).
    if (!goneLine.isEmpty()) {
        const QString gone = tr("Запись «%1» удалил другой пользователь.").arg(goneLineName);
        readStoredAnew(QString());
        return gone;
    }
    readStoredAnew(shownRecordCode());
    return shownRecordGoneText();
}

void PlanExpensePanel::operateDeletion()
{
    // The question names the line the form shows (the list's row of the chosen line).
    const int row = cmbList->currentCode().isEmpty() ? -1 : cmbList->currentIndex();
    if (row >= 0) {
        QString total = cellText(row, TotalColumn);
        if (!total.isEmpty())
            total = shownMoney(total);
        deleteQuestion = tr("Удалить строку «%1», сумма затрат %2 руб.? Вместе с ней удаляются её работы.")
                             .arg(cellText(row, NameColumn), total.isEmpty() ? QStringLiteral("0") : total);
    }
    QReferencePanel::operateDeletion();
    GetSum(true);
}

QList<RecordReference> PlanExpensePanel::savedReferences()
{
    return {{kind == QLatin1String("const") ? StoredLinks::constExpenseExpenditure : StoredLinks::manageExpenseExpenditure,
             cmbExpenditure->cmbComboBox->currentCode(), cmbExpenditure->cmbComboBox->currentText()}};
}
