#include "panelzvorderjoblines.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "columnfigures.h"
#include "database.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "jobresourcetexts.h"
#include "ordersqltexts.h"
#include "positivefigure.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "shownnumbers.h"
#include "unlistedreference.h"
#include "windowmessage.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSqlQuery>

using namespace DecimalFields;

namespace {

const int personnelType = 1053;
const int professionType = 1052;
const int elementTypesList = 74;
const int unitsList = 50;
const int editorColumns = 11;

// The role of a sum cell that keeps the stored amount itself, for the totals: the cell
// shows it in kopecks.
const int storedAmountRole = Qt::UserRole + 1;

// Columns of the table after the key, in the order of the insert and update texts.
const QStringList lineColumns = {QStringLiteral("line_key"),     QStringLiteral("element_key"),
                                 QStringLiteral("norm"),         QStringLiteral("norm_by_plan"),
                                 QStringLiteral("norm_by_fact"), QStringLiteral("measure_key"),
                                 QStringLiteral("sum_plan"),     QStringLiteral("sum_fact"),
                                 QStringLiteral("price_plan"),   QStringLiteral("price_fact"),
                                 QStringLiteral("substantiation")};

QPopComboBox *pickerOf(QWidget *parent, const QString &name, bool clearInvalidText)
{
    auto *combo = new QPopComboBox(parent, clearInvalidText);
    combo->setObjectName(name);
    combo->setMaxVisibleItems(10);
    return combo;
}

// Recommended consumption: the norm times a volume, to 10 places and then to 7.
QString consumption(const QString &norm, const QString &volume)
{
    return roundNumber(multiplyNumbers(norm, volume, 10), 7);
}

// A line's sum: quantity times price, to 10 places and then to 4; an empty operand
// counts as 0.
QString lineSum(const QString &quantity, const QString &price)
{
    return roundNumber(multiplyNumbers(quantity, price, 10), 4);
}

} // namespace

PanelZvOrderJobLines::PanelZvOrderJobLines(QWidget *parent, QString code, bool notify)
    : QReferencePanel(parent, notify ? RowHeight | EmitSignals : RowHeight, code)
    , loadedLine(QStringLiteral("ZV_Order_Job_Lines"), QStringLiteral("order_job_line_key"), lineColumns)
{
    setObjectName(QStringLiteral("PanelZvOrderJobLines"));
    deleteQuestion = tr("Удалить строку из описания работы?");
    createWidgets();
    createActions();
}

QLabel *PanelZvOrderJobLines::valueLabel(const QString &name)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void PanelZvOrderJobLines::createWidgets()
{
    // The list row and the name of the framework are not used: the panel is saved only
    // through its owner.
    for (QWidget *unused : {static_cast<QWidget *>(lblList), static_cast<QWidget *>(cmbList),
                            static_cast<QWidget *>(lblName), static_cast<QWidget *>(edName)}) {
        gridLayout->removeWidget(unused);
        unused->hide();
    }
    mainVLayout->removeItem(pbOkLayout);
    pbOk->hide();
    for (int column = 0; column < editorColumns; ++column)
        gridLayout->setColumnStretch(column, column == 1 ? 2 : 1);

    QFont bold = font();
    bold.setWeight(75);
    lblTotal = new QLabel(tr("Общая стоимость материалов:"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(bold);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each total ends over its sum's column and may reach to the left over the columns
    // before it (the fact's also over the substantiation after it): a total with the line
    // being typed ("878,40 руб. -> 3 880,87 руб.") widens no column, nor the page with it,
    // under the user's typing.
    gridLayout->addWidget(lblTotal, 1, 0, 1, 4);
    lblSumPlanTotal = valueLabel(QStringLiteral("lblSumPlanTotal"));
    gridLayout->addWidget(lblSumPlanTotal, 1, 4, 1, 5);
    lblSumFactTotal = valueLabel(QStringLiteral("lblSumFactTotal"));
    gridLayout->addWidget(lblSumFactTotal, 1, 9, 1, 2);

    lblRecommended = new QLabel(tr("Рекомендованные значения:"), this);
    lblRecommended->setObjectName(QStringLiteral("lblRecommended"));
    lblRecommended->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(lblRecommended, 2, 0, 1, 4);
    lblConsumptionPlanHint = valueLabel(QStringLiteral("lblConsumptionPlanHint"));
    lblConsumptionFactHint = valueLabel(QStringLiteral("lblConsumptionFactHint"));
    lblPricePlanHint = valueLabel(QStringLiteral("lblPricePlanHint"));
    lblPriceFactHint = valueLabel(QStringLiteral("lblPriceFactHint"));
    int hintColumn = 4;
    for (QLabel *hint : {lblConsumptionPlanHint, lblConsumptionFactHint, lblPricePlanHint, lblPriceFactHint})
        gridLayout->addWidget(hint, 2, hintColumn++);

    cmbElementType = pickerOf(this, QStringLiteral("cmbElementType"), true);
    cmbElementType->setProperty("necessary", tr("Выберите тип"));
    cmbElementType->populate(QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %3Internal_Lists "
                                            "WHERE Internal_List_Type_Key = %1 AND NOT(Internal_List_Key = %2) "
                                            "ORDER BY 1")
                                 .arg(QString::number(elementTypesList), QString::number(professionType),
                                      tablePrefix));
    cmbElementKey = pickerOf(this, QStringLiteral("cmbElementKey"), true);
    cmbElementKey->setProperty("necessary", tr("Выберите элемент"));
    edNorm = makeField(this, QStringLiteral("edNorm"), 15, 7);
    edNorm->setEnabled(false);
    cmbMeasure = pickerOf(this, QStringLiteral("cmbMeasure"), true);
    cmbMeasure->populate(QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %2Internal_Lists "
                                        "WHERE Internal_List_Type_Key = %1 ORDER BY 1")
                             .arg(QString::number(unitsList), tablePrefix));
    edConsumptionPlan = makeField(this, QStringLiteral("edConsumptionPlan"), 15, 7);
    edConsumptionFact = makeField(this, QStringLiteral("edConsumptionFact"), 15, 7);
    edElementPricePlan = makeField(this, QStringLiteral("edElementPricePlan"), 17, 4);
    edElementPriceFact = makeField(this, QStringLiteral("edElementPriceFact"), 17, 4);
    edSumPlan = makeField(this, QStringLiteral("edSumPlan"), 17, 4);
    edSumFact = makeField(this, QStringLiteral("edSumFact"), 17, 4);
    cmbSubstantiation = pickerOf(this, QStringLiteral("cmbSubstantiation"), false);
    // Figures the program puts in read as the list below shows them: norms and quantities
    // without the zeros of the field's scale, prices and sums with kopecks at least.
    for (QDoubleEdit *quantity : {edNorm, edConsumptionPlan, edConsumptionFact})
        quantity->setLeastShownDecimals(0);
    for (QDoubleEdit *money : {edElementPricePlan, edElementPriceFact, edSumPlan, edSumFact})
        money->setLeastShownDecimals(2);
    // A stored quantity is shown whole: its column keeps any figure.
    for (QDoubleEdit *quantity : {edConsumptionPlan, edConsumptionFact})
        quantity->setStoredDecimals(anyScale());
    int column = 0;
    for (QWidget *input : {static_cast<QWidget *>(cmbElementType), static_cast<QWidget *>(cmbElementKey),
                           static_cast<QWidget *>(edNorm), static_cast<QWidget *>(cmbMeasure),
                           static_cast<QWidget *>(edConsumptionPlan), static_cast<QWidget *>(edConsumptionFact),
                           static_cast<QWidget *>(edElementPricePlan), static_cast<QWidget *>(edElementPriceFact),
                           static_cast<QWidget *>(edSumPlan), static_cast<QWidget *>(edSumFact),
                           static_cast<QWidget *>(cmbSubstantiation)})
        gridLayout->addWidget(input, 3, column++);

    tblReference->fillColumn = -1;
    tblReference->hiddenColumns = QList<int>{KeyColumn, ElementKeyColumn};
    // A material's, a machine's or a worker's name stands whole, in two lines at the most,
    // as the list wraps it, and its type in one; the rows are as high as their names.
    tblReference->setWordWrap(true);
    tblReference->setColumnTextLines(TypeColumn, 1);
    tblReference->setColumnTextLines(ElementColumn, 2);
    tblReference->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Stored numbers are shown alike on both databases: norms and quantities without the
    // trailing zeros of their scale, prices with kopecks (and the fractions of a kopeck a
    // price may have), sums in kopecks.
    tblReference->setColumnsDecimals({NormColumn, NormByPlanColumn, NormByFactColumn}, 0, 7, false);
    tblReference->setColumnsDecimals({PricePlanColumn, PriceFactColumn}, 2, 4, true);
    tblReference->setColumnsDecimals({SumPlanColumn, SumFactColumn}, 2, 2, true);
    connect(tblReference->popModel, &QPopStandardItemModel::rowPopulated, this, [this](int row, QSqlQuery query) {
        QPopStandardItemModel *model = tblReference->popModel;
        for (const int column : {int(SumPlanColumn), int(SumFactColumn)})
            model->setData(model->index(row, column), variantText(query.value(column)), storedAmountRole);
    });
    QList<int> alignments;
    for (int i = 0; i < ColumnCount; ++i) {
        const bool number = i == NormColumn || (i >= NormByPlanColumn && i <= SumFactColumn);
        alignments << int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    tblReference->setColumnAlignments(alignments);

    connect(cmbElementKey, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbElementKey_changed()));
    connect(cmbElementType, SIGNAL(currentIndexChanged(int)), this, SLOT(populateComboBox()));
    connect(tblReference, SIGNAL(columnsInfo()), this, SLOT(operateColumnsInfo()));
    connect(edConsumptionPlan, SIGNAL(editingFinished()), this, SLOT(sum_recalc()));
    connect(edConsumptionFact, SIGNAL(editingFinished()), this, SLOT(sum_recalc()));
    connect(edElementPricePlan, SIGNAL(textEditingFinished()), this, SLOT(sum_recalc()));
    connect(edElementPriceFact, SIGNAL(textEditingFinished()), this, SLOT(sum_recalc()));
    operateColumnsInfo();
}

// ---- statements ---------------------------------------------------------------------------

QString PanelZvOrderJobLines::shownRecordFateText(bool deleted) const
{
    return JobResourceTexts::shownLineFate(currentListText(ElementColumn), JobKey, deleted);
}

QString PanelZvOrderJobLines::listQuery()
{
    // A line whose element is gone from the book is listed all the same, marked as the
    // drop-downs mark a code they do not hold, so that it can be mended or deleted (and the
    // job's materials cost adds up what the list shows).
    return QStringLiteral("SELECT IL2.Internal_List_Name, order_job_line_key, OJL.element_key, %3, norm, "
                          "IL.Internal_List_Name, norm_by_plan, norm_by_fact, price_plan, price_fact, sum_plan, "
                          "sum_fact, substantiation FROM %2ZV_Order_Job_Lines OJL LEFT JOIN %2zv_job_ticket_elements "
                          "JTE ON JTE.element_key = OJL.element_key LEFT JOIN %2internal_lists IL ON "
                          "IL.internal_list_key = OJL.measure_key LEFT JOIN %2internal_lists IL2 ON "
                          "IL2.internal_list_key = JTE.element_type WHERE OJL.line_key = %1 ORDER BY 1, 4")
        .arg(sqlValue(LineKey), tablePrefix,
             UnlistedReference::shownName(QStringLiteral("element_name"), QStringLiteral("OJL.element_key"),
                                          QStringLiteral("JTE.element_key")));
}

QString PanelZvOrderJobLines::selectQuery()
{
    return QStringLiteral("SELECT JL.element_key, norm, norm_by_plan, JL.measure_key, sum_plan, sum_fact, "
                          "JTE.element_type, price_plan, price_fact, substantiation, norm_by_fact FROM "
                          "%3ZV_Order_Job_Lines JL LEFT JOIN %3zv_job_ticket_elements JTE ON JTE.element_key = "
                          "JL.element_key WHERE order_job_line_key = %1 AND JL.line_key = %2")
        .arg(sqlValue(cmbList->currentCode()), sqlValue(LineKey), tablePrefix);
}

QString PanelZvOrderJobLines::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2ZV_Order_Job_Lines WHERE order_job_line_key = %1")
               .arg(sqlValue(cmbList->currentCode()), tablePrefix)
        + loadedLine.unchangedClause(cmbList->currentCode());
}

void PanelZvOrderJobLines::beforeInsert()
{
    recordCode = nextKeyValue(
        QStringLiteral("SELECT MAX(order_job_line_key) FROM %1ZV_Order_Job_Lines").arg(tablePrefix));
}

namespace {

// The editor row as the statements write it, after the line key.
QStringList editorValues(const PanelZvOrderJobLines *panel)
{
    return OrderSqlTexts::literals(
        {panel->LineKey, panel->cmbElementKey->currentCode(), panel->edNorm->dbText(),
         panel->edConsumptionPlan->dbText(), panel->edConsumptionFact->dbText(), panel->cmbMeasure->currentCode(),
         panel->edSumPlan->dbText(), panel->edSumFact->dbText(), panel->edElementPricePlan->dbText(),
         panel->edElementPriceFact->dbText(), panel->cmbSubstantiation->currentText()});
}

} // namespace

QString PanelZvOrderJobLines::updateQuery()
{
    return OrderSqlTexts::updateStatement(QStringLiteral("ZV_Order_Job_Lines"), lineColumns, editorValues(this),
                                          QStringLiteral("order_job_line_key = ") + sqlValue(cmbList->currentCode())
                                              + loadedLine.unchangedClause(cmbList->currentCode()));
}

bool PanelZvOrderJobLines::checkInputExtra()
{
    return figuresNotNegative() && QReferencePanel::checkInputExtra();
}

bool PanelZvOrderJobLines::figuresNotNegative()
{
    // A consumption, a price or a sum below zero would take from the job's materials cost;
    // the field refused keeps its text and takes the focus. A sum is checked after the
    // figures it comes from, so that the message names the one typed.
    const QList<QPair<QDoubleEdit *, QString>> figures{{edConsumptionPlan, tr("Расход на объем по плану")},
                                                       {edConsumptionFact, tr("Расход на объем по факту")},
                                                       {edElementPricePlan, tr("Цена по плану")},
                                                       {edElementPriceFact, tr("Цена по факту")},
                                                       {edSumPlan, tr("Сумма по плану")},
                                                       {edSumFact, tr("Сумма по факту")}};
    for (const auto &figure : figures) {
        if (!PositiveFigure::checkEmptyOrNotNegative(figure.first, figure.second))
            return false;
    }
    return true;
}

bool PanelZvOrderJobLines::beforeSave()
{
    // Every figure the line is written with, as its column keeps it (NUMERIC(17,4)): a sum
    // is the consumption times the price.
    const QList<QPair<QString, QDoubleEdit *>> figures{{tr("Цена по плану"), edElementPricePlan},
                                                       {tr("Цена по факту"), edElementPriceFact},
                                                       {tr("Сумма по плану"), edSumPlan},
                                                       {tr("Сумма по факту"), edSumFact}};
    for (const auto &figure : figures) {
        refusal = ColumnFigures::refusal(QStringLiteral("«%1»").arg(figure.first), figure.second->dbText(),
                                         ColumnFigures::numeric(17, 4));
        if (!refusal.isEmpty()) {
            refusal = tr("Строка не сохранена: %1 Уменьшите расход или цену.").arg(refusal);
            return false;
        }
    }
    // The line hangs on the job's fact row: written only while the order and the job are
    // there (locked in this order, as the order's deletion locks them).
    QString lockFailure;
    if (!headRowThere(QStringLiteral("ZV_Orders"), QStringLiteral("order_key = ") + sqlValue(OrderKey), &lockFailure)
        || !headRowThere(QStringLiteral("ZV_Order_Lines"), QStringLiteral("line_key = ") + sqlValue(LineKey),
                         &lockFailure)) {
        refusal = lockFailure.isEmpty()
                      ? tr("Строка не сохранена: работу наряд-заказа удалил другой пользователь. Обновите список.")
                      : lockFailure;
        return false;
    }
    if (!needUpdate())
        return true;
    refusal = lineGoneText(loadedLine.lockState(cmbList->currentCode()), false);
    return refusal.isEmpty();
}

QString PanelZvOrderJobLines::lineGoneText(StoredRowState state, bool deletion) const
{
    if (state == StoredRowState::Unchanged)
        return QString();
    // The line could not be looked up: that failure is the refusal, no other user's doing.
    if (state == StoredRowState::Failed)
        return loadedLine.failureRefusal(deletion);
    const bool deleted = state == StoredRowState::Deleted;
    return deletion ? JobResourceTexts::goneOnDeletion(lineName(), deleted)
                    : JobResourceTexts::goneOnSave(lineName(), deleted);
}

QString PanelZvOrderJobLines::lineName() const
{
    if (cmbList->currentIndex() < 0)
        return QString();
    return JobResourceTexts::lineName(currentListText(ElementColumn), currentListText(TypeColumn));
}

void PanelZvOrderJobLines::explainJobRefusal(QString *failure)
{
    const QString key = cmbList->currentCode();
    if (failure->isEmpty() || key.isEmpty() || shownLine.isEmpty())
        return;
    // A job deleted takes its lines with it: the job's own refusal says so.
    if (missingRowState(tablePrefix + QLatin1String("ZV_Order_Lines"), QStringLiteral("line_key = ") + sqlValue(LineKey))
        == StoredRowState::Deleted)
        return;
    // A line that could not be looked up tells nothing of it: the job's refusal stands.
    const StoredRowState state = loadedLine.lockState(key);
    if (state == StoredRowState::Changed || state == StoredRowState::Deleted)
        *failure = lineGoneText(state, false);
}

bool PanelZvOrderJobLines::removeRecord()
{
    if (!beginTransaction())
        return false;
    const QString key = cmbList->currentCode();
    // The order and the job's fact row are locked before the line, as every saving of the
    // order's lines locks them.
    QString lockFailure;
    bool done =
        headRowThere(QStringLiteral("ZV_Orders"), QStringLiteral("order_key = ") + sqlValue(OrderKey), &lockFailure)
        && headRowThere(QStringLiteral("ZV_Order_Lines"), QStringLiteral("line_key = ") + sqlValue(LineKey),
                        &lockFailure);
    if (!done)
        refusal = lockFailure.isEmpty()
                      ? tr("Строка не удалена: работу наряд-заказа удалил другой пользователь. Обновите список.")
                      : lockFailure;
    if (done) {
        refusal = lineGoneText(loadedLine.lockState(key), true);
        done = refusal.isEmpty();
    }
    // The job's rows and the order's sums take the lines that stay.
    done = done && deleteRecord()
           && OrderStore::writeJobMaterialsCost(OrderKey, JobKey, LineKey, &writtenJobRows, &refusal)
           && OrderStore::writeOrderSums(OrderKey, &writtenSumPlan, &writtenSumFact, &refusal);
    if (done)
        return commitTransaction();
    // A lost server connection has been told by the rollback.
    if (!rollbackTransaction() && !refusal.isEmpty())
        WindowMessage::warning(this, tr("Внимание!"), refusal, QMessageBox::Ok);
    refusal.clear();
    return false;
}

bool PanelZvOrderJobLines::writeLine(QString *failure)
{
    refusal.clear();
    const bool done = beforeSave() && referencesStand() && writeRecord() && postSave();
    if (!done)
        *failure = refusal;
    refusal.clear();
    return done;
}

QStringList PanelZvOrderJobLines::lineValues() const
{
    return editorValues(this).mid(1);
}

bool PanelZvOrderJobLines::hasUnsavedLine()
{
    if (cmbList->currentCode().isEmpty() || shownLine.isEmpty())
        return !AllFieldsInLineIsEmpty();
    return lineValues() != shownLine;
}

bool PanelZvOrderJobLines::lineTypedFor(const QString &jobKey, const QString &lineKey) const
{
    return jobKey == listedJobKey && (lineKey == listedLineKey || listedLineKey.isEmpty());
}

QString PanelZvOrderJobLines::insertQuery()
{
    return OrderSqlTexts::insertStatement(QStringLiteral("ZV_Order_Job_Lines"),
                                          QStringList{QStringLiteral("order_job_line_key")} + lineColumns,
                                          QStringList{sqlValue(recordCode)} + editorValues(this));
}

// ---- element and substantiation lists ------------------------------------------------------

void PanelZvOrderJobLines::populateComboBox()
{
    const QString type = cmbElementType->currentCode();
    if (type.toInt() == personnelType) {
        // The persons whose profession is one the job's resource lines name.
        cmbElementKey->populate(
            QStringLiteral("SELECT JTE1.element_name, JTE1.element_key FROM %3zv_job_ticket_elements JTE1 JOIN "
                           "%3zv_job_ticket_elements JTE2 ON JTE2.element_key = JTE1.profession_key AND "
                           "JTE2.element_key in (SELECT JTE.element_key FROM %3zv_job_lines JL JOIN "
                           "%3zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key WHERE element_type = %1 "
                           "AND job_key = %2) ORDER BY 1")
                .arg(QString::number(professionType), sqlValue(JobKey), tablePrefix));
    } else if (!type.isEmpty()) {
        // The job's own elements of the type first, then every element of the type.
        cmbElementKey->populate(
            QStringLiteral("SELECT JTE.element_name, JTE.element_key, 0 FROM %3zv_job_lines JL JOIN "
                           "%3zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key WHERE element_type = %1 "
                           "AND job_key = %2 UNION ALL SELECT distinct JTE.element_name, JTE.element_key, 1 FROM "
                           "%3zv_job_ticket_elements JTE WHERE element_type = %1 ORDER BY 3, 1")
                .arg(sqlValue(type), sqlValue(JobKey), tablePrefix));
    } else {
        // No type: no element to offer, yet the combo reads a list, so that the element of
        // a stored line gone from the book stays shown as a code not in the list.
        cmbElementKey->populate(
            QStringLiteral("SELECT element_name, element_key FROM %1zv_job_ticket_elements WHERE 1 = 0").arg(tablePrefix));
    }
    cmbSubstantiation->populate(
        QStringLiteral("SELECT distinct substantiation, 0, 2 FROM %1ZV_Order_Job_Lines WHERE substantiation IS NOT "
                       "NULL UNION ALL SELECT job_number || ' // ' || job_name_full, job_key, 1 FROM %1zv_jobs "
                       "ORDER BY 3, 2, 1")
            .arg(tablePrefix));
}

// ---- element chosen ------------------------------------------------------------------------

void PanelZvOrderJobLines::cmbElementKey_changed()
{
    const QString element = cmbElementKey->currentCode();
    if (element.isEmpty())
        return;
    QSqlQuery norms(mainDatabase);
    if (!norms.exec(QStringLiteral("SELECT norm, measure_key FROM %1zv_job_lines WHERE job_key = %2 AND "
                                   "element_key = %3")
                        .arg(tablePrefix, sqlValue(JobKey), sqlValue(element)))
        || !norms.next())
        return;
    const QString norm = storedNumber(norms.value(0));
    putWithOwnDecimals(edNorm, norm);
    cmbMeasure->select(variantText(norms.value(1)));

    // The hints in the form of the list's columns: quantities to 7 places, prices with kopecks.
    lblConsumptionPlanHint->setText(shownFigure(consumption(norm, VolumePlan), 0, 7, false));
    lblConsumptionFactHint->setText(shownFigure(consumption(norm, VolumeFact), 0, 7, false));
    const QString orderDate = selectText(
        QStringLiteral("SELECT order_date FROM %1zv_orders WHERE order_key = %2").arg(tablePrefix, sqlValue(OrderKey)));
    const QString price = OrderKey.isEmpty() ? QString()
                                             : elementPriceAtDate(element, orderDate, QStringLiteral("order"), OrderKey);
    lblPricePlanHint->setText(shownFigure(price, 2, 4, true));
    lblPriceFactHint->setText(shownFigure(price, 2, 4, true));
    sum_recalc();
}

void PanelZvOrderJobLines::sum_recalc()
{
    putValue(edSumPlan, lineSum(edConsumptionPlan->dbText(), edElementPricePlan->dbText()));
    putValue(edSumFact, lineSum(edConsumptionFact->dbText(), edElementPriceFact->dbText()));
    get_sum_full(true);
}

// ---- totals --------------------------------------------------------------------------------

QString PanelZvOrderJobLines::listTotal(int column) const
{
    QString total;
    const QAbstractItemModel *model = tblReference->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        total = addNumbers(total, model->index(row, column).data(storedAmountRole).toString());
    return total;
}

QString PanelZvOrderJobLines::totalWithEditedLine(const QString &total, QDoubleEdit *sum, int column) const
{
    const QString edited = sum->dbText();
    if (edited.isEmpty())
        return total;
    QString result = addNumbers(total, edited);
    const int row = cmbList->currentIndex();
    if (row >= 0 && !cmbList->currentCode().isEmpty())
        result = subtractNumbers(result, tblReference->model()->index(row, column).data(storedAmountRole).toString());
    return result;
}

void PanelZvOrderJobLines::showTotal(QLabel *label, const QString &total, const QString &withLine) const
{
    // An amount is never broken between its groups of thousands.
    const auto amount = [](const QString &number) { return shownMoney(number).replace(QLatin1Char(' '), QChar(0x00A0)); };
    const QString arrow = withLine.isEmpty() ? QString() : tr("-> %1 руб. ").arg(amount(withLine));
    label->setText(tr("%1 руб. %2").arg(amount(total.isEmpty() ? QStringLiteral("0") : total), arrow));
}

void PanelZvOrderJobLines::get_sum_full(bool changeSum)
{
    const QString planTotal = listTotal(SumPlanColumn);
    const QString factTotal = listTotal(SumFactColumn);
    QString newPlan;
    QString newFact;
    if (changeSum) {
        newPlan = totalWithEditedLine(planTotal, edSumPlan, SumPlanColumn);
        newFact = totalWithEditedLine(factTotal, edSumFact, SumFactColumn);
        emit SumMaterialsChanged(newPlan, newFact);
    }
    showTotal(lblSumPlanTotal, planTotal, changeSum && !edSumPlan->text().isEmpty() ? newPlan : QString());
    showTotal(lblSumFactTotal, factTotal, changeSum && !edSumFact->text().isEmpty() ? newFact : QString());
}

// ---- loading a stored line -----------------------------------------------------------------

void PanelZvOrderJobLines::fillFields(QSqlQuery query)
{
    loadedLine.load(cmbList->currentCode(), query);
    loadedLine.set(QStringLiteral("line_key"), LineKey);
    putWithOwnDecimals(edNorm, storedNumber(query.value(1)));
    putStored(edConsumptionPlan, variantText(query.value(2)));
    putStored(edConsumptionFact, variantText(query.value(10)));
    cmbMeasure->select(variantText(query.value(3)));
    putStored(edSumPlan, variantText(query.value(4)));
    putStored(edSumFact, variantText(query.value(5)));
    putStored(edElementPricePlan, variantText(query.value(7)));
    putStored(edElementPriceFact, variantText(query.value(8)));
    const QString substantiation = variantText(query.value(9));
    const QString element = variantText(query.value(0));

    cmbElementType->select(variantText(query.value(6)));
    populateComboBox();
    // The element's norm, unit, hints and sums follow from the job's resource line.
    cmbElementKey->select(element);
    // The stored text itself: an entry that merely begins with it is another text.
    const int exact = cmbSubstantiation->findText(substantiation, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0)
        cmbSubstantiation->setCurrentIndex(exact);
    else
        cmbSubstantiation->setEditText(substantiation);
    get_sum_full(false);
    // What the user changes from here on is what a save of the line writes.
    shownLine = lineValues();
}

// ---- list, clearing, deletion --------------------------------------------------------------

void PanelZvOrderJobLines::populate()
{
    // A line typed for another job, or for another stored order line, does not belong to
    // this one; one typed for a job not saved yet does belong to it once it is saved.
    const bool otherLine = !lineTypedFor(JobKey, LineKey);
    // The stored line open in the editor row, if any.
    const QString openedKey = shownLine.isEmpty() ? QString() : cmbList->currentCode();
    listedJobKey = JobKey;
    listedLineKey = LineKey;
    populateList();
    tblReference->clearSelection();
    if (otherLine) {
        clearForNew();
    } else if (!openedKey.isEmpty()) {
        // A stored line open in the editor row stays the line it is, never a new one.
        int row = -1;
        const QAbstractItemModel *model = tblReference->model();
        for (int i = 0; model && i < model->rowCount() && row < 0; ++i) {
            if (model->index(i, KeyColumn).data().toString() == openedKey)
                row = i;
        }
        if (row >= 0) {
            const QSignalBlocker blocker(cmbList);
            cmbList->setCurrentIndex(row);
            tblReference->selectRow(row);
        } else if (lineValues() == shownLine) {
            clearForNew();
        }
    }
    get_sum_full(false);
}

void PanelZvOrderJobLines::clearHints()
{
    for (QLabel *hint : {lblConsumptionPlanHint, lblConsumptionFactHint, lblPricePlanHint, lblPriceFactHint})
        hint->clear();
}

void PanelZvOrderJobLines::clearForNew()
{
    loadedLine.clear();
    shownLine.clear();
    QReferencePanel::clearForNew();
    clearHints();
    setPrecision(edNorm, 15, 7);
}

void PanelZvOrderJobLines::operateClearing(bool changeFocus)
{
    clearForNew();
    if (changeFocus) {
        tblReference->clear();
        LineKey.clear();
        listedJobKey.clear();
        listedLineKey.clear();
        lblSumPlanTotal->clear();
        lblSumFactTotal->clear();
    } else {
        populate();
        cmbElementType->setFocus();
    }
    get_sum_full(true);
}

void PanelZvOrderJobLines::operateClearing()
{
    operateClearing(false);
}

void PanelZvOrderJobLines::operateDeletion()
{
    if (cmbList->currentCode().isEmpty()) {
        WindowMessage::information(this, tr("Удаление строки из описания работы"),
                                   tr("Строка материалов, машин или персонала не выбрана в списке: удалять нечего."),
                                   QMessageBox::Ok);
        return;
    }
    if (!okToDelete())
        return;
    // The question names the line as the list shows it: its element and the element's kind.
    if (!confirmed(tr("Удалить строку %1 из описания работы?").arg(lineName()))
        || !removeRecord())
        return;
    // The order line stays listed: the remaining lines and their totals.
    clearForNew();
    populate();
    get_sum_full(true);
    emit materialsCostStored();
    if (flags & EmitSignals)
        emit deleted();
}

void PanelZvOrderJobLines::operateCopying()
{
    if (cmbList->currentCode().isEmpty())
        return;
    loadedLine.clear();
    shownLine.clear();
    {
        // No row of the list: the editor row is a new line.
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(-1);
    }
    tblReference->clearSelection();
    get_sum_full(true);
}

bool PanelZvOrderJobLines::AllFieldsInLineIsEmpty()
{
    // Computed sums of zero (a price typed without a quantity) hold nothing to save.
    return cmbElementType->currentCode().isEmpty() && cmbElementKey->currentCode().isEmpty()
        && edNorm->text().isEmpty() && edConsumptionPlan->text().isEmpty() && edConsumptionFact->text().isEmpty()
        && cmbMeasure->currentCode().isEmpty() && !isNonZero(edSumPlan->dbText())
        && !isNonZero(edSumFact->dbText());
}

// ---- columns -------------------------------------------------------------------------------

void PanelZvOrderJobLines::operateColumnsInfo()
{
    tblReference->columnTitles = QStringList{tr("Тип"),
                                             QStringLiteral("job_line_key"),
                                             tr("Ключ элемента"),
                                             tr("Элемент"),
                                             tr("Норма расхода"),
                                             tr("Ед. измер. объема"),
                                             tr("Расход на объем\nпо плану"),
                                             tr("Расход на объем\nпо факту"),
                                             tr("Цена по плану"),
                                             tr("Цена по факту"),
                                             tr("Сумма по плану"),
                                             tr("Сумма по факту"),
                                             tr("Обоснование")};
    QList<int> widths;
    if (edSumFact->x() > 0) {
        // Each column as wide as the editor field under it, so that the list lines up.
        const auto x = [](QWidget *widget) { return widget->x(); };
        widths << x(cmbElementKey) + 10 << 5 << 5 << x(edNorm) - x(cmbElementKey) << x(cmbMeasure) - x(edNorm)
               << x(edConsumptionPlan) - x(cmbMeasure) << x(edConsumptionFact) - x(edConsumptionPlan)
               << x(edElementPricePlan) - x(edConsumptionFact) << x(edElementPriceFact) - x(edElementPricePlan)
               << x(edSumPlan) - x(edElementPriceFact) << x(edSumFact) - x(edSumPlan)
               << x(cmbSubstantiation) - x(edSumFact) << cmbSubstantiation->width() - 6;
    } else {
        widths = distributeColumnWidths({145, 5, 5, 285, 145, 145, 145, 145, 145, 145, 145, 145, 145},
                                        {NormByPlanColumn}, {KeyColumn, ElementKeyColumn}, availableDesktopWidth(),
                                        25);
    }
    tblReference->columnWidths = widths;
}

QList<RecordReference> PanelZvOrderJobLines::savedReferences()
{
    // A stored line that keeps its element writes the element it holds.
    const bool held = needUpdate() && !shownLine.isEmpty() && shownLine.first() == lineValues().first();
    return {{StoredLinks::orderResourceElement, cmbElementKey->currentCode(),
             cmbElementKey->currentText(), held}};
}
