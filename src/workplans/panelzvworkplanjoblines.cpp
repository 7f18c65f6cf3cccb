/*
 * Lists and edits the resources stored in ZV_Work_Plans_Job_Lines for one line of a work plan and
 * keeps that line's cost totals in step. populate() reads the list for LineKey and then a second
 * copy of the stored figures, shownResources, against which the guarded writes compare. A typed
 * figure or a new Volume passes through the recalculating methods into the edit row or the list
 * cells, and get_sum_full() adds up what they show. Figures recomputed for a volume live in
 * `recalculated`, tied to one line by recalculatedLine, until they are stored or forgotten.
 * LineKey and JobKey have to be set before a list is read, and Volume before a recalculation.
 */
#include "panelzvworkplanjoblines.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "columnfigures.h"
#include "database.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "displaylayout.h"
#include "guardedwrite.h"
#include "planexpenses.h"
#include "jobresourcetexts.h"
#include "listreads.h"
#include "maintransaction.h"
#include "positivefigure.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "rowlocks.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"
#include "storedplanlines.h"
#include "typedinput.h"
#include "unlistedreference.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

using PlanExpenses::keyLiteral;

namespace {

// Kept out of the kinds offered in createWidgets(). populateComboBox() uses it to find the
// professions a job names, whose persons are then offered under personnelType.
const QString professionType = QStringLiteral("1052");
const QString personnelType = QStringLiteral("1053");

// Position of sum_plan in the SELECT of listQuery(), counted from 0. The bare column numbers used
// elsewhere (1 the resource's key, 2 the element's key, 3 the element, 5 the consumption) follow
// the same order, so a column put into the query before them shifts them all.
const int sumColumn = 8;
// The element's type code, hidden after the shown columns.
const int typeColumn = 9;

// "" when the columns keep a resource's figures (NUMERIC(17,7) of the norms, (17,4) of the
// price and the cost); else the refusal of the first, naming it and the resource.
QString resourceFiguresRefusal(const QString &name, const QString &norm, const QString &normBy, const QString &price,
                               const QString &sum)
{
    // Seventeen digits in all: a norm has ten before the point, money thirteen. Factors that fit
    // can still give a cost that does not: 2000000000 at a price of 100000 makes a number of
    // fifteen digits. That is why the cost is checked as well as the figures it comes from.
    const ColumnFigures::Column norms = ColumnFigures::numeric(17, 7);
    const ColumnFigures::Column money = ColumnFigures::numeric(17, 4);
    // QT_TRANSLATE_NOOP only marks the literals for the translation files; the translate() call in
    // the loop looks them up at run time under the same context. The order of the list decides
    // which figure is named when several do not fit.
    const QList<std::tuple<const char *, QString, ColumnFigures::Column>> figures{
        {QT_TRANSLATE_NOOP("PanelZvWorkPlanJobLines", "Норма расхода"), norm, norms},
        {QT_TRANSLATE_NOOP("PanelZvWorkPlanJobLines", "Расход на объем"), normBy, norms},
        {QT_TRANSLATE_NOOP("PanelZvWorkPlanJobLines", "Цена"), price, money},
        {QT_TRANSLATE_NOOP("PanelZvWorkPlanJobLines", "Сумма по плану"), sum, money}};
    for (const auto &figure : figures) {
        const QString what = QCoreApplication::translate("PanelZvWorkPlanJobLines", "«%1» строки %2")
                                 .arg(QCoreApplication::translate("PanelZvWorkPlanJobLines", std::get<0>(figure)), name);
        const QString beyond = ColumnFigures::refusal(what, std::get<1>(figure), std::get<2>(figure));
        if (!beyond.isEmpty())
            return beyond + QCoreApplication::translate("PanelZvWorkPlanJobLines", " Уменьшите объем или цену.");
    }
    return QString();
}

QDoubleEdit *numberEdit(QWidget *parent, const QString &name, int digits, int decimals)
{
    auto *edit = new QDoubleEdit(digits, decimals, parent);
    edit->setObjectName(name);
    edit->setMaxLength(digits);
    return edit;
}

QPopComboBox *combo(QWidget *parent, const QString &name)
{
    auto *result = new QPopComboBox(parent, true);
    result->setObjectName(name);
    result->setMaxVisibleItems(30);
    return result;
}

QLabel *rightLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The columns given to `record` stand in the order in which updateQuery() lists its values. The
// two lists have to change together, or a value would be paired with a neighbouring column.
PanelZvWorkPlanJobLines::PanelZvWorkPlanJobLines(QWidget *parent, QString code, bool flag)
    : QReferencePanel(parent, flag ? (RowHeight | EmitSignals) : RowHeight, code)
    , record(QStringLiteral("ZV_Work_Plans_Job_Lines"),
             {QStringLiteral("line_key"), QStringLiteral("element_key"), QStringLiteral("norm"),
              QStringLiteral("norm_by"), QStringLiteral("measure_key"), QStringLiteral("sum_plan"),
              QStringLiteral("price")})
{
    setObjectName(QStringLiteral("PanelZvWorkPlanJobLines"));
    createWidgets();
    createActions();
    deleteQuestion = tr("Удалить строку из описания работы?");
}

void PanelZvWorkPlanJobLines::createWidgets()
{
    mainVLayout->removeItem(pbOkLayout);
    pbOk->hide();
    lblList->hide();
    // Hidden, but still the holder of the choice: its current index serves as the row of
    // tblReference and its code as the key of the resource being edited. An index of -1 means that
    // the edit row is a new resource.
    cmbList->hide();
    lblName->hide();
    edName->hide();

    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 2);
    for (int column = 2; column <= 6; ++column)
        gridLayout->setColumnStretch(column, 1);

    lblSumFull = rightLabel(this, QStringLiteral("lblSumFull"), tr("Общая стоимость материалов:"));
    QFont bold = lblSumFull->font();
    bold.setWeight(75);
    lblSumFull->setFont(bold);
    gridLayout->addWidget(lblSumFull, 1, 0, 1, 7);

    lblRecommended = rightLabel(this, QStringLiteral("lblRecommended"), tr("Рекомендованные значения:"));
    gridLayout->addWidget(lblRecommended, 2, 0, 1, 3);
    lblRecommendedNormBy = rightLabel(this, QStringLiteral("lblRecommendedNormBy"), QString());
    gridLayout->addWidget(lblRecommendedNormBy, 2, 3);
    lblRecommendedPrice = rightLabel(this, QStringLiteral("lblRecommendedPrice"), QString());
    gridLayout->addWidget(lblRecommendedPrice, 2, 5);

    cmbElementType = combo(this, QStringLiteral("cmbElementType"));
    cmbElementType->setProperty("necessary", tr("Выберите тип"));
    cmbElementKey = combo(this, QStringLiteral("cmbElementKey"));
    cmbElementKey->setProperty("necessary", tr("Выберите элемент"));
    edNorm = numberEdit(this, QStringLiteral("edNorm"), 15, 7);
    // Not typed by the user: cmbElementKey_changed() fills it from the jobs directory and
    // fillFields() from the stored row. It is saved with the other figures, and a new volume is
    // later multiplied by this stored norm.
    edNorm->setEnabled(false);
    edNormBy = numberEdit(this, QStringLiteral("edNormBy"), 15, 7);
    cmbMeasureKey = combo(this, QStringLiteral("cmbMeasureKey"));
    edPrice = numberEdit(this, QStringLiteral("edPrice"), 17, 4);
    edSumPlan = numberEdit(this, QStringLiteral("edSumPlan"), 17, 4);
    // The position in this list is the grid column, so it also fixes the left-to-right order on
    // which operateColumnsInfo() bases the widths of the table's columns.
    const QList<QWidget *> editRow{cmbElementType, cmbElementKey, edNorm, edNormBy, cmbMeasureKey, edPrice, edSumPlan};
    for (int column = 0; column < editRow.size(); ++column)
        gridLayout->addWidget(editRow.at(column), 3, column);

    cmbElementType->populate(QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %3Internal_Lists "
                                            "WHERE Internal_List_Type_Key = %1 AND NOT(Internal_List_Key = %2) "
                                            "ORDER BY 1")
                                 .arg(QStringLiteral("74"), professionType, tablePrefix));
    cmbMeasureKey->populate(QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %2Internal_Lists "
                                           "WHERE Internal_List_Type_Key = %1 ORDER BY 1")
                                .arg(QStringLiteral("50"), tablePrefix));

    tblReference->columnTitles = QStringList{tr("Тип"), QStringLiteral("job_line_key"), tr("Ключ элемента"),
                                             tr("Элемент"), tr("Норма расхода"), tr("Расход на объем"),
                                             tr("Ед. измер. объема"), tr("Цена"), tr("Сумма по плану")};
    // Hidden, yet read back through columnText(): the resource's key finds a row again in rowOf(),
    // while the element's key and the type code tell rowKind() what a row costs towards.
    tblReference->hiddenColumns = QList<int>{1, 2, typeColumn};
    // In the Russian form of their columns: norms and consumptions without the zeros their
    // scale writes out, prices and costs with their four places, grouped (the totals are
    // added from the exact texts).
    tblReference->setColumnsDecimals({4, 5}, 0, 7, false);
    tblReference->setColumnsDecimals({7, sumColumn}, 4, 4, true);
    tblReference->fillColumn = 0;
    tblReference->widthMode = 0;
    operateColumnsInfo();
    tblReference->setupColumns();
    populate();

    // Connected after the drop-downs and the list have been filled for the first time, so that
    // this filling reaches none of these slots.
    connect(cmbElementType, SIGNAL(currentIndexChanged(int)), this, SLOT(populateComboBox()));
    connect(cmbElementKey, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbElementKey_changed()));
    // Only a figure the user typed gives the cost and the job's figures anew: the focus
    // passing through the edit row leaves a stored resource as stored.
    for (QDoubleEdit *field : {edNormBy, edPrice})
        TypedInput::onTypedChange(field, this, [this] {
            sum_recalc();
            keepStoredWhereTypedBack();
        });
    TypedInput::onTypedChange(edSumPlan, this, [this] {
        get_sum_full(true);
        keepStoredWhereTypedBack();
    });
    connect(tblReference, SIGNAL(columnsInfo()), this, SLOT(operateColumnsInfo()));
}

void PanelZvWorkPlanJobLines::operateColumnsInfo()
{
    // Lines the table up under the edit row. The type column is as wide as the second field's left
    // edge, the two hidden keys get 5 each, and the columns from the element to the price take the
    // distance between neighbouring fields. With the element field at x 180 and the norm field at
    // 520, the type column is 180 wide and the element column 340.
    QList<int> widths;
    const int sumX = edSumPlan ? edSumPlan->x() : 0;
    // Fields that no layout has placed yet stand at x 0, as in the call from createWidgets(); the
    // default widths are used until real positions exist.
    if (sumX > 0) {
        const QList<QWidget *> row{cmbElementKey, edNorm, edNormBy, cmbMeasureKey, edPrice, edSumPlan};
        widths << cmbElementKey->x() << 5 << 5;
        for (int i = 0; i + 1 < row.size(); ++i)
            widths << row.at(i + 1)->x() - row.at(i)->x();
        widths << edSumPlan->width() - 6;
    } else {
        widths = distributeColumnWidths({170, 5, 5, 330, 170, 170, 170, 170, 170}, {6}, {1, 2}, 1200, 25);
    }
    tblReference->columnWidths = widths;
}

// ---- list and total -----------------------------------------------------------------

QString PanelZvWorkPlanJobLines::listQuery()
{
    // A resource whose element another user deleted is listed, the element and its kind
    // (which went with it) marked as a drop-down marks a code it does not hold.
    return QStringLiteral("SELECT %4, JL.Work_Plans_job_line_key, JL.element_key, %3, "
                          "JL.norm, JL.norm_by, ML.Internal_List_Name, JL.price, JL.sum_plan, JTE.element_type "
                          "FROM %1ZV_Work_Plans_Job_Lines JL "
                          "LEFT JOIN %1zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key "
                          "LEFT JOIN %1Internal_Lists ML ON ML.Internal_List_Key = JL.measure_key "
                          "LEFT JOIN %1Internal_Lists TL ON TL.Internal_List_Key = JTE.element_type "
                          "WHERE JL.line_key = %2 ORDER BY 1, 4")
        .arg(tablePrefix, sqlValue(LineKey),
             UnlistedReference::shownName(QStringLiteral("JTE.element_name"), QStringLiteral("JL.element_key"),
                                          QStringLiteral("JTE.element_key")),
             UnlistedReference::shownName(QStringLiteral("TL.Internal_List_Name"), QStringLiteral("JL.element_key"),
                                          QStringLiteral("JTE.element_key")));
}

QString PanelZvWorkPlanJobLines::shownRecordFateText(bool deleted) const
{
    return JobResourceTexts::shownLineFate(currentListText(3), JobKey, deleted);
}

// Reads the model's display text, from which the key look-ups and the totals work. A list that has
// no model yet gives an empty text instead of a crash.
QString PanelZvWorkPlanJobLines::columnText(int row, int column) const
{
    const QAbstractItemModel *model = tblReference->model();
    return model ? model->index(row, column).data(Qt::DisplayRole).toString() : QString();
}

// The steps depend on each other. readShownResources() supplies the stored norms and prices that
// applyVolumeRecalculation() needs, the recalculation writes into the list's cells, and
// get_sum_full() adds those cells up last. The list is left with no row chosen.
void PanelZvWorkPlanJobLines::populate()
{
    tblReference->clear();
    populateList();
    // A list that could not be read (told by the list) holds no resource: the edit row lets
    // go of the resource it showed, so that no copy of it is saved, and nothing more is read.
    if (ListReads::wasRead(tblReference)) {
        readShownResources();
    } else {
        shownResources.clear();
        clearEditRow();
    }
    // Resources recomputed for a new volume of the line stay so until they are stored.
    if (!LineKey.isEmpty() && LineKey == recalculatedLine)
        applyVolumeRecalculation();
    else
        forgetVolumeChange();
    operateColumnsInfo();
    tblReference->clearSelection();
    cmbList->setCurrentIndex(-1);
    get_sum_full(false);
}

// Adds up the costs by kind twice: `now` as the list shows them, kindCosts with the edit row put
// in place of its list row. With materials of 100 and 200 listed and the second edited to 250,
// `now` is 300 and kindCosts 350. `changeSum` decides whether the materials sum is emitted and
// returned with a decimal comma; otherwise the result is an empty string. The label and kindCosts
// are brought up to date in both cases.
QString PanelZvWorkPlanJobLines::get_sum_full(bool changeSum)
{
    using PlanLineFigures::machineType;
    using PlanLineFigures::materialType;
    // Each kind's cost now and once the edited row is saved: the edited row counts with
    // its new cost and type in place of what it was stored with.
    const int rows = tblReference->model() ? tblReference->model()->rowCount() : 0;
    // An index without a code counts as no row. The cost of a new resource is then added to the
    // listed ones and replaces none of them.
    const int current = cmbList->currentCode().isEmpty() ? -1 : cmbList->currentIndex();
    const QString edited = edSumPlan->dbText();
    PlanLineFigures::ResourceCosts now;
    kindCosts = PlanLineFigures::ResourceCosts();
    for (int row = 0; row < rows; ++row) {
        const QString type = rowKind(row);
        const QString cost = columnText(row, sumColumn);
        now.add(type, cost);
        // While the cost field is empty, the chosen row still counts with its listed cost; leaving
        // it out would make the total drop although no new cost was given.
        if (edited.isEmpty() || row != current)
            kindCosts.add(type, cost);
    }
    // A stored row whose kind the drop-down cannot show, because its element is gone, keeps the
    // kind the list gives it. Its edited cost so stays in the same total as its old one.
    const QString editedType = current >= 0 && cmbElementType->currentCode().isEmpty() ? rowKind(current)
                                                                                       : cmbElementType->currentCode();
    if (!edited.isEmpty())
        kindCosts.add(editedType, edited);
    if (changeSum)
        emit SumMaterialsChanged(kindCosts.of(materialType));

    // "Общая стоимость материалов: 300,00 руб. -> 350,00 руб." and, for a job with machines,
    // what they cost in the same form. Without rows of materials the job's materials are
    // its own (the unit cost for the volume, or typed): the label says that it has none.
    const auto costText = [&](const QString &type) {
        // A kind that has no listed rows yet counts as zero before the arrow, so the first
        // resource of a kind also shows a change. The arrow appears just for the kind of the
        // edited row.
        const QString before = shownMoney(zeroIfEmpty(now.of(type), 2));
        const QString after = kindCosts.of(type);
        return !edited.isEmpty() && editedType == type && !after.isEmpty()
                   ? tr("%1 руб. -> %2 руб.").arg(before, shownMoney(after))
                   : tr("%1 руб.").arg(before);
    };
    const bool materials = !kindCosts.of(materialType).isEmpty() || !now.of(materialType).isEmpty();
    QString text = materials ? tr("Общая стоимость материалов: %1").arg(costText(materialType))
                             : tr("Строк материалов нет");
    if (!kindCosts.of(machineType).isEmpty() || !now.of(machineType).isEmpty())
        text += tr("; машин и механизмов: %1").arg(costText(machineType));
    lblSumFull->setText(text);
    return changeSum ? QString(kindCosts.of(materialType)).replace(QLatin1Char('.'), QLatin1Char(',')) : QString();
}

// An element key without a type means that the joined element no longer exists. Such a row counts
// under goneKind, the kind that the job's stored figures use for it, so the totals here agree with
// the stored ones. A row with neither keeps an empty kind.
QString PanelZvWorkPlanJobLines::rowKind(int row) const
{
    const QString type = columnText(row, typeColumn);
    return type.isEmpty() && !columnText(row, 2).isEmpty() ? goneKind : type;
}

// Refreshes the label and kindCosts without emitting anything; the text returned is empty.
QString PanelZvWorkPlanJobLines::get_sum_full()
{
    return get_sum_full(false);
}

// ---- element list and recommendations -------------------------------------------------

void PanelZvWorkPlanJobLines::populateComboBox()
{
    const QString type = cmbElementType->currentCode();
    // The job's lines name professions, while the user picks a person. The inner query collects
    // the professions among the lines of JobKey, and the outer one takes the elements whose
    // profession_key points to one of them. A job with two professions offers the persons of both
    // in one list.
    if (type == personnelType) {
        // The persons of every profession among the job's resource lines.
        cmbElementKey->populate(
            QStringLiteral("SELECT JTE1.element_name, JTE1.element_key FROM %3zv_job_ticket_elements JTE1 "
                           "JOIN %3zv_job_ticket_elements JTE2 ON JTE2.element_key = JTE1.profession_key "
                           "AND JTE2.element_key IN (SELECT JTE.element_key FROM %3zv_job_lines JL "
                           "JOIN %3zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key "
                           "WHERE JTE.element_type = %1 AND JL.job_key = %2) ORDER BY 1")
                .arg(professionType, keyLiteral(JobKey), tablePrefix));
    } else {
        cmbElementKey->populate(QStringLiteral("SELECT JTE.element_name, JTE.element_key FROM %3zv_job_lines JL "
                                               "JOIN %3zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key "
                                               "WHERE JTE.element_type = %1 AND JL.job_key = %2 ORDER BY 1")
                                    .arg(sqlValue(type), keyLiteral(JobKey), tablePrefix));
    }
}

// Brings in what the jobs directory says of the chosen element. The norm and the unit go straight
// into their fields, while the consumption and the price are only recommended in labels beside the
// user's own figures. A norm of 0.25 at a Volume of 12 recommends 3.
void PanelZvWorkPlanJobLines::cmbElementKey_changed()
{
    const QString element = cmbElementKey->currentCode();
    if (element.isEmpty()) {
        lblRecommendedPrice->clear();
        return;
    }
    QSqlQuery query(mainDatabase);
    if (query.exec(QStringLiteral("SELECT norm, measure_key FROM %1zv_job_lines WHERE job_key = %2 AND element_key = %3")
                       .arg(tablePrefix, keyLiteral(JobKey), keyLiteral(element)))
        && query.next()) {
        DecimalFields::putValue(edNorm, variantText(query.value(0)));
        cmbMeasureKey->select(variantText(query.value(1)));
        lblRecommendedNormBy->setText(shownFigure(multiplyNumbers(edNorm->dbText(), Volume, 10), 0, 7, false));
    }
    // The recommended price is the one valid on the plan's date. Without a valid date no price is
    // looked up and an empty one is passed on to the label.
    const QDate date = PlanExpenses::planDate(PlanKey);
    const QString price = date.isValid() ? elementPriceAtDate(element, date.toString(Qt::ISODate),
                                                              QStringLiteral("plan"), PlanKey)
                                         : QString();
    lblRecommendedPrice->setText(shownFigure(price, 2, 4, true));
}

// ---- the edited resource ----------------------------------------------------------------

void PanelZvWorkPlanJobLines::sum_recalc()
{
    // Without a consumption there is no cost: a price alone leaves the row empty.
    const QString normBy = edNormBy->dbText();
    // The cost is rounded to the four places its column keeps: 1.2345678 at a price of 10.5 is
    // 12.9629619 and becomes 12.9630.
    DecimalFields::putValue(edSumPlan, normBy.isEmpty()
                                           ? QString()
                                           : roundNumber(multiplyNumbers(normBy, edPrice->dbText(), 10), 4));
    get_sum_full(true);
}

// With no stored row chosen there is nothing to compare the edit row with, so a value in one of
// the fields that AllFieldsInLineIsEmpty() looks at counts as unsaved. A chosen row is left to the
// base class.
bool PanelZvWorkPlanJobLines::editsUnsaved()
{
    if (cmbList->currentIndex() < 0)
        return !AllFieldsInLineIsEmpty();
    return QReferencePanel::editsUnsaved();
}

// Turns the chosen resource into a new one with the same values. The fields stay filled; `record`
// forgets the stored values and the list loses its choice, so that the original is not
// overwritten. The total then counts the copy on top of the original: copying a row that costs 200
// raises it by 200.
void PanelZvWorkPlanJobLines::operateCopying()
{
    if (cmbList->currentCode().isEmpty())
        return;
    record.clear();
    {
        // No row of the list: the edit row is a new resource.
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(-1);
    }
    tblReference->clearSelection();
    get_sum_full(true);
}

// The price is not looked at. It gives no cost without a consumption, so a row that holds a price
// alone counts as empty, and writeWithJob() writes nothing for it.
bool PanelZvWorkPlanJobLines::AllFieldsInLineIsEmpty()
{
    return cmbElementType->currentCode().isEmpty() && cmbElementKey->currentCode().isEmpty()
           && cmbMeasureKey->currentCode().isEmpty() && edNorm->dbText().isEmpty() && edNormBy->dbText().isEmpty()
           && edSumPlan->dbText().isEmpty();
}

// ---- a new volume ---------------------------------------------------------------------

void PanelZvWorkPlanJobLines::sum_recalc_from_volume_change()
{
    if (!tblReference->model() || tblReference->model()->rowCount() == 0)
        return;
    // Marks the line whose rows show figures not stored yet. populate() applies them again as long
    // as LineKey is this line and drops them when another one is shown.
    recalculatedLine = LineKey;
    applyVolumeRecalculation();
    get_sum_full(true);
}

// Drops the marks and the recomputed figures but leaves the cells and fields as they look. To
// bring the stored figures back on screen as well, showStoredVolumeFigures() is the one to call.
void PanelZvWorkPlanJobLines::forgetVolumeChange()
{
    recalculatedLine.clear();
    recalculated.clear();
}

// Keeps the figures of each listed resource as the database holds them, by resource key, for the
// volume recalculation and for the guards of later writes. Both results are emptied first, so a
// failed read leaves nothing of the line shown before. Rows that are then missing from
// shownResources are skipped by the recalculation and refused by copyShownTo().
void PanelZvWorkPlanJobLines::readShownResources()
{
    shownResources.clear();
    goneKind.clear();
    if (LineKey.isEmpty())
        return;
    // The kind of the resources whose element is gone, as the job's stored figures count them.
    QList<StoredPlanLines::Line> lines;
    QSqlError failure;
    if (!StoredPlanLines::read(mainDatabase, QStringLiteral("PL.line_key = ") + keyLiteral(LineKey), &lines,
                               &failure)) {
        reportStatementFailure(this, QStringLiteral("SELECT ... FROM ZV_Work_Plans_Job_Lines"), failure);
        return;
    }
    if (!lines.isEmpty())
        goneKind = lines.first().goneKind;
    QSqlQuery read(mainDatabase);
    if (!read.exec(QStringLiteral("SELECT Work_Plans_job_line_key, norm, price, norm_by, sum_plan "
                                  "FROM %1ZV_Work_Plans_Job_Lines WHERE line_key = %2")
                       .arg(tablePrefix, keyLiteral(LineKey)))) {
        errorMessage(read, 1);
        return;
    }
    while (read.next())
        shownResources.insert(variantText(read.value(0)),
                              LoadedRow::fromQuery(read, {QStringLiteral("norm"), QStringLiteral("price"),
                                                          QStringLiteral("norm_by"), QStringLiteral("sum_plan")}));
}

// Works from the stored norm and price each time, not from the figures on screen, so that several
// volume changes in a row do not pile up rounding. With a norm of 0.25, a price of 40 and a volume
// of 12, the consumption becomes 3 and the cost 120.
void PanelZvWorkPlanJobLines::applyVolumeRecalculation()
{
    recalculated.clear();
    const QAbstractItemModel *model = tblReference->model();
    // An emptied volume counts as none.
    const QString volume = Volume.isEmpty() ? QStringLiteral("0") : Volume;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QString key = columnText(row, 1);
        const LoadedRow stored = shownResources.value(key);
        const QString norm = variantText(stored.value(QStringLiteral("norm")));
        // Without a norm the consumption and cost are the user's own.
        if (!stored.contains(QStringLiteral("norm")) || norm.isEmpty())
            continue;
        const QString price = variantText(stored.value(QStringLiteral("price")));
        Recalculated figures;
        // The cost below is taken from this rounded consumption, the one that gets stored, so that
        // the two columns agree. A norm of 0.1234567 at a volume of 1.2 gives 0.14814804, kept as
        // 0.1481480; at a price of 100000 the cost is 14814.80 and not 14814.804.
        figures.normBy = roundNumber(multiplyNumbers(norm, volume, 7), 7);
        // Without a price the cost cannot follow the consumption: it stays as stored.
        figures.sum = price.isEmpty() ? variantText(stored.value(QStringLiteral("sum_plan")))
                                      : roundNumber(multiplyNumbers(figures.normBy, price, 4), 4);
        recalculated.insert(key, figures);
        // Written into the cells because get_sum_full() adds up what the list shows. Its total
        // before the arrow therefore rests on the new volume too.
        tblReference->setCellText(row, 5, figures.normBy);
        tblReference->setCellText(row, sumColumn, figures.sum);
    }
    // A stored resource in the edit row shows its new figures too, at the price it shows.
    const auto edited = recalculated.constFind(cmbList->currentCode());
    if (cmbList->currentIndex() >= 0 && edited != recalculated.cend()) {
        DecimalFields::putValue(edNormBy, edited->normBy);
        if (!edPrice->dbText().isEmpty())
            DecimalFields::putValue(edSumPlan, roundNumber(multiplyNumbers(edited->normBy, edPrice->dbText(), 10), 4));
    }
}

// Takes a volume recalculation back on screen: the cells return to the stored figures, and so do
// the fields of the edited resource that the user has not typed into. The marks are dropped at the
// end, or the next populate() of this line would apply the new volume again.
void PanelZvWorkPlanJobLines::showStoredVolumeFigures()
{
    if (recalculatedLine.isEmpty() && recalculated.isEmpty())
        return;
    const QString edited = cmbList->currentIndex() >= 0 ? cmbList->currentCode() : QString();
    for (auto it = recalculated.cbegin(); it != recalculated.cend(); ++it) {
        const LoadedRow stored = shownResources.value(it.key());
        const QString normBy = variantText(stored.value(QStringLiteral("norm_by")));
        const QString sum = variantText(stored.value(QStringLiteral("sum_plan")));
        const int row = rowOf(it.key());
        if (row >= 0) {
            tblReference->setCellText(row, 5, normBy);
            tblReference->setCellText(row, sumColumn, sum);
        }
        if (it.key() != edited)
            continue;
        if (!typedInto(edNormBy))
            DecimalFields::putValue(edNormBy, normBy);
        // A typed price must not be left beside the old cost, so the cost is then figured from the
        // consumption in the field and that price: a stored consumption of 2 with a typed price of
        // 30 shows 60. A typed cost is left alone.
        if (!typedInto(edSumPlan) && !typedInto(edPrice))
            DecimalFields::putValue(edSumPlan, sum);
        else if (!typedInto(edSumPlan) && !edPrice->dbText().isEmpty())
            DecimalFields::putValue(edSumPlan,
                                    roundNumber(multiplyNumbers(edNormBy->dbText(), edPrice->dbText(), 10), 4));
    }
    forgetVolumeChange();
    get_sum_full(true);
}

// A stored cost need not be the product of consumption and price. Suppose 2 at 50 is stored with a
// cost of 90: typing the price 60 shows 120, and typing 50 again makes sum_recalc() show 100. This
// method then sees that the typed figures equal the stored ones and puts 90 back. It therefore has
// to run after sum_recalc().
void PanelZvWorkPlanJobLines::keepStoredWhereTypedBack()
{
    if (cmbList->currentIndex() < 0 || record.loaded().isEmpty())
        return;
    const LoadedRow &stored = record.loaded();
    const auto storedText = [&stored](const char *column) { return variantText(stored.value(QLatin1String(column))); };
    const QList<QPair<QDoubleEdit *, const char *>> figures{
        {edNormBy, "norm_by"}, {edPrice, "price"}, {edSumPlan, "sum_plan"}};
    // One typed figure or choice that still differs from the stored row is enough to leave the
    // computed values standing.
    for (const auto &figure : figures) {
        if (typedInto(figure.first) && !sameFigure(figure.first->dbText(), storedText(figure.second)))
            return;
    }
    const QList<QPair<QPopComboBox *, const char *>> choices{{cmbElementKey, "element_key"},
                                                            {cmbMeasureKey, "measure_key"}};
    for (const auto &choice : choices) {
        if (typedInto(choice.first) && choice.first->currentCode() != storedText(choice.second))
            return;
    }
    // The resource as stored, or as the job's new volume gives it.
    const auto recounted = recalculated.constFind(cmbList->currentCode());
    const bool byVolume = recounted != recalculated.cend();
    DecimalFields::putValue(edNormBy, byVolume ? recounted->normBy : storedText("norm_by"));
    DecimalFields::putValue(edSumPlan, byVolume ? recounted->sum : storedText("sum_plan"));
    get_sum_full(true);
}

// Stores the resources as part of the job's save: first the size checks, then the rows refigured
// for a new volume, then the edit row. LineKey is switched to `lineKey` because the statements are
// built from it; it stays so on success and is put back on a refusal. No transaction is begun in
// this method, and rows may already be written when it returns false, so undoing them is up to the
// caller.
bool PanelZvWorkPlanJobLines::writeWithJob(const QString &lineKey, QString *refusalText)
{
    const QString table = QStringLiteral("ZV_Work_Plans_Job_Lines");
    // Figures recomputed for one line must not reach the rows of another. When the keys differ,
    // the edit row alone is checked and written.
    const bool sameLine = !recalculatedLine.isEmpty() && recalculatedLine == lineKey;
    const QString shownLine = LineKey;
    LineKey = lineKey;
    // Every figure written as its column keeps it, or nothing: those a new volume gave the
    // resources, and those of the edit row.
    QString beyond;
    for (auto it = recalculated.cbegin(); sameLine && beyond.isEmpty() && it != recalculated.cend(); ++it) {
        // The chosen resource is left to the check of the edit row below, whose figures are the
        // ones that will be written and may differ from the recomputed ones.
        if (cmbList->currentIndex() < 0 || it.key() != cmbList->currentCode())
            beyond = resourceFiguresRefusal(rowName(rowOf(it.key())), QString(), it->normBy, QString(), it->sum);
    }
    if (beyond.isEmpty() && !AllFieldsInLineIsEmpty())
        beyond = resourceFiguresRefusal(resourceName().isEmpty() ? cmbElementKey->currentText() : resourceName(),
                                        edNorm->dbText(), edNormBy->dbText(), edPrice->dbText(), edSumPlan->dbText());
    if (!beyond.isEmpty()) {
        *refusalText = beyond;
        LineKey = shownLine;
        return false;
    }
    QSqlQueryWithLog write(mainDatabase);
    for (auto it = recalculated.cbegin(); sameLine && it != recalculated.cend(); ++it) {
        // The edit row writes the figures it shows.
        if (cmbList->currentIndex() >= 0 && it.key() == cmbList->currentCode())
            continue;
        const LoadedRow stored = shownResources.value(it.key());
        const QString normBy = variantText(stored.value(QStringLiteral("norm_by")));
        const QString sum = variantText(stored.value(QStringLiteral("sum_plan")));
        // A volume changed from 10 to 12 and back to 10 gives the stored figures again. Such rows
        // need no write and so cannot be refused over another user's change either.
        if (sameFigure(normBy, it->normBy) && sameFigure(sum, it->sum))
            continue;
        const QString key = QStringLiteral("Work_Plans_job_line_key = ") + keyLiteral(it.key());
        // `stored` carries the norm, price, consumption and cost as they were read. A row that no
        // longer matches them is refused, so another user's figures are not overwritten by ones
        // computed from older values.
        const GuardedWrite::Result result = GuardedWrite::exec(
            write,
            GuardedWrite::updateStatement(table, {QStringLiteral("norm_by"), QStringLiteral("sum_plan")},
                                          {sqlValue(it->normBy), sqlValue(it->sum)}, key, stored),
            table, key);
        if (result != GuardedWrite::Result::Done) {
            const QString name = rowName(rowOf(it.key()));
            *refusalText = GuardedWrite::refusal(result, JobResourceTexts::goneOnSave(name, false),
                                                 JobResourceTexts::goneOnSave(name, true));
            // No refusal text means that the statement itself failed. The error is shown here, and
            // the caller gets false with an empty text.
            if (refusalText->isEmpty())
                errorMessage(write, 1);
            LineKey = shownLine;
            return false;
        }
    }
    // The element the edit row names stays in the directory until the job is committed.
    if (AllFieldsInLineIsEmpty() || (referencesStand() && writeRecord()))
        return true;
    *refusalText = refusal;
    // `refusal` is a member that beforeSave(), writeRecord() and afterDelete() fill as well. Once
    // its text is handed over it is emptied, so that it cannot pass for the reason of a later
    // failure.
    refusal.clear();
    LineKey = shownLine;
    return false;
}

// Copies the listed resources to another line by INSERT ... SELECT, so that elements, norms, units
// and prices come from the stored rows and not from the texts on screen. Values in the edit row
// that are not saved yet do not go along. On false, `refusalText` can be empty, as when no new key
// was obtained or the error was already shown.
bool PanelZvWorkPlanJobLines::copyShownTo(const QString &fromLine, const QString &toLine, QString *refusalText)
{
    const QString table = QStringLiteral("ZV_Work_Plans_Job_Lines");
    // The figures of a volume typed for the job shown are those of its copy.
    const bool refigured = !recalculatedLine.isEmpty() && recalculatedLine == fromLine;
    QList<qlonglong> keys;
    const int rows = tblReference->model() ? tblReference->model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row)
        keys << columnText(row, 1).toLongLong();
    // The list is ordered by names, so the keys are sorted to give the copies their new keys in
    // the order of the originals. They are compared as numbers, since as texts 10 would come
    // before 9.
    std::sort(keys.begin(), keys.end());
    // The elements the copies name stay in the directory until the copy is committed.
    *refusalText = RecordReferences::copiedRefusal(StoredLinks::planResourceElement,
                                                   QStringLiteral("line_key = ") + keyLiteral(fromLine));
    if (!refusalText->isEmpty())
        return false;
    QSqlQueryWithLog write(mainDatabase);
    for (const qlonglong number : qAsConst(keys)) {
        const QString key = QString::number(number);
        const QString keyCondition = QStringLiteral("Work_Plans_job_line_key = ") + keyLiteral(key);
        // A listed row without an entry in shownResources cannot be compared with what the user
        // saw. It keeps this starting value, counts as changed and stops the copy.
        GuardedWrite::Result result = GuardedWrite::Result::Changed;
        if (shownResources.contains(key)) {
            // Asked for inside the loop, since each inserted copy raises the maximum; one key read
            // beforehand would not do for several rows.
            const QString newKey = nextKeyValue(
                QStringLiteral("SELECT MAX(Work_Plans_job_line_key) FROM %1ZV_Work_Plans_Job_Lines").arg(tablePrefix));
            if (newKey.isEmpty())
                return false;
            // Rows without a norm are not in `recalculated` even when the volume was changed;
            // their copies take the stored consumption and cost.
            const auto figures = refigured ? recalculated.constFind(key) : recalculated.cend();
            const bool ownFigures = figures != recalculated.cend();
            // The SELECT repeats the source row's key, its line and its stored figures, so a row
            // that was changed or deleted meanwhile yields no copy. keyCondition names the source
            // row and not the new one, because it is the source whose fate the refusal below has
            // to tell.
            result = GuardedWrite::exec(
                write,
                QStringLiteral("INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, "
                               "norm, norm_by, measure_key, sum_plan, price) SELECT %1, %2, element_key, norm, %3, "
                               "measure_key, %4, price FROM %5ZV_Work_Plans_Job_Lines WHERE %6 AND line_key = %7 "
                               "AND %8")
                    .arg(keyLiteral(newKey), keyLiteral(toLine),
                         ownFigures ? sqlValue(figures->normBy) : QStringLiteral("norm_by"),
                         ownFigures ? sqlValue(figures->sum) : QStringLiteral("sum_plan"), tablePrefix, keyCondition,
                         keyLiteral(fromLine), shownResources.value(key).unchangedCondition()),
                table, keyCondition);
        }
        if (result == GuardedWrite::Result::Done)
            continue;
        const QString name = rowName(rowOf(key));
        *refusalText = GuardedWrite::refusal(
            result, tr("Работа не скопирована: строку %1 изменил другой пользователь. Обновите список.").arg(name),
            tr("Работа не скопирована: строку %1 удалил другой пользователь. Обновите список.").arg(name));
        if (refusalText->isEmpty())
            errorMessage(write, 1);
        return false;
    }
    return true;
}

// ---- record protocol --------------------------------------------------------------------

QString PanelZvWorkPlanJobLines::selectQuery()
{
    // fillFields() takes these columns by position, the type at 5 and the price at 6, so their
    // order is fixed. line_key goes into no field; it is selected because `record` counts it among
    // its columns.
    return QStringLiteral("SELECT JL.element_key, JL.norm, JL.norm_by, JL.measure_key, JL.sum_plan, JTE.element_type, "
                          "JL.price, JL.line_key FROM %3ZV_Work_Plans_Job_Lines JL "
                          "LEFT JOIN %3zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key "
                          "WHERE JL.Work_Plans_job_line_key = %1 AND JL.line_key = %2")
        .arg(sqlValue(cmbList->currentCode()), keyLiteral(LineKey), tablePrefix);
}

// The order of the steps matters. The kind decides which elements the drop-down holds, and a newly
// chosen element runs cmbElementKey_changed(), which fills in the directory's norm and unit. The
// stored norm and unit are put in after that, or the directory's would replace them on screen and
// in the next save.
void PanelZvWorkPlanJobLines::fillFields(QSqlQuery query)
{
    cmbElementType->select(variantText(query.value(5)));
    // Called outright, because choosing the kind that is already current emits no index change.
    // The drop-down would then still hold the elements of an earlier job.
    populateComboBox();
    cmbElementKey->select(variantText(query.value(0)));
    DecimalFields::putValue(edNorm, variantText(query.value(1)));
    DecimalFields::putValue(edNormBy, variantText(query.value(2)));
    cmbMeasureKey->select(variantText(query.value(3)));
    DecimalFields::putValue(edPrice, variantText(query.value(6)));
    DecimalFields::putValue(edSumPlan, variantText(query.value(4)));
    // A resource recomputed for a new volume shows its new figures.
    const auto figures = recalculated.constFind(cmbList->currentCode());
    if (figures != recalculated.cend()) {
        DecimalFields::putValue(edNormBy, figures->normBy);
        DecimalFields::putValue(edSumPlan, figures->sum);
    }
    get_sum_full(false);
    // `record` takes the values from the query and not from the fields, which may show figures
    // recomputed for a new volume. The next update is compared with what the database held.
    record.load(query);
}

QString PanelZvWorkPlanJobLines::updateQuery()
{
    return record.updateStatement({sqlValue(LineKey), sqlValue(cmbElementKey->currentCode()), sqlValue(edNorm->dbText()),
                                   sqlValue(edNormBy->dbText()), sqlValue(cmbMeasureKey->currentCode()),
                                   sqlValue(edSumPlan->dbText()), sqlValue(edPrice->dbText())},
                                  resourceCondition());
}

QString PanelZvWorkPlanJobLines::resourceCondition() const
{
    return QStringLiteral("Work_Plans_job_line_key = ") + keyLiteral(cmbList->currentCode());
}

// A resource belongs to a row of ZV_Work_Plans_Lines. If another user has deleted that row, the
// save stops with this text and no resource is stored under a job that is gone.
bool PanelZvWorkPlanJobLines::keepJob(QString *refusal)
{
    return GuardedWrite::keepHead(QStringLiteral("ZV_Work_Plans_Lines"), QStringLiteral("line_key = ") + keyLiteral(LineKey),
                                  tr("Запись не сохранена: работу плана удалил другой пользователь. Обновите список."),
                                  refusal, this);
}

bool PanelZvWorkPlanJobLines::checkInputExtra()
{
    return figuresNotNegative() && QReferencePanel::checkInputExtra();
}

// Empty figures pass, since a resource may lack a price or a consumption. A consumption of -2 at a
// price of 50 also makes the cost -100, and the message then names the consumption, which comes
// first in the list.
bool PanelZvWorkPlanJobLines::figuresNotNegative()
{
    // The norm comes from the jobs directory, which keeps it from zero on. A cost is checked
    // after the figures it comes from, so that the message names the one typed.
    const QList<QPair<QDoubleEdit *, QString>> figures{
        {edNormBy, tr("Расход на объем")}, {edPrice, tr("Цена")}, {edSumPlan, tr("Сумма по плану")}};
    for (const auto &figure : figures) {
        if (!PositiveFigure::checkEmptyOrNotNegative(figure.first, figure.second))
            return false;
    }
    return true;
}

bool PanelZvWorkPlanJobLines::beforeSave()
{
    return QReferencePanel::beforeSave() && keepJob(&refusal);
}

// `held` is true when the stored row already names this element, so that saving adds no new
// reference to it. For a new resource, or one whose element was exchanged, it is false.
QList<RecordReference> PanelZvWorkPlanJobLines::savedReferences()
{
    const QString element = cmbElementKey->currentCode();
    const bool held = needUpdate() && record.holds(QStringLiteral("element_key"), element);
    return {{StoredLinks::planResourceElement, element, cmbElementKey->currentText(), held}};
}

// Lets `record` check the outcome of the base class's write and put a reason into `refusal`. For
// an update that was refused, the row is then looked up once more, and the reason is replaced by
// one that names the resource and tells whether it was deleted or changed.
bool PanelZvWorkPlanJobLines::writeRecord()
{
    const bool updating = needUpdate();
    const bool written = QReferencePanel::writeRecord();
    if (record.afterWrite(written, updating, resourceCondition(), selectQuery(), &refusal))
        return true;
    if (updating && !refusal.isEmpty()) {
        const StoredRowState state =
            missingRowState(tablePrefix + QLatin1String("ZV_Work_Plans_Job_Lines"), resourceCondition());
        refusal = JobResourceTexts::goneOnSave(resourceName(), state == StoredRowState::Deleted);
    }
    return false;
}

QString PanelZvWorkPlanJobLines::deletionRefusalText(bool deleted) const
{
    return JobResourceTexts::goneOnDeletion(resourceName(), deleted);
}

// Gives a refused save of the job a more exact reason. If the resource in the edit row was itself
// changed or deleted since it was loaded, a text naming that resource replaces the job's. Without
// a refusal, or without a loaded resource, the text stays as it is.
void PanelZvWorkPlanJobLines::explainJobRefusal(QString *jobRefusal)
{
    if (jobRefusal->isEmpty() || cmbList->currentCode().isEmpty() || record.loaded().isEmpty())
        return;
    // A job deleted takes its resources with it: the job's own refusal says so.
    if (missingRowState(tablePrefix + QLatin1String("ZV_Work_Plans_Lines"), QStringLiteral("line_key = ") + keyLiteral(LineKey))
        == StoredRowState::Deleted)
        return;
    // A look-up that failed tells nothing of the resource: the job's refusal stands.
    QSqlError failure;
    const StoredRowState state = lockLoadedRow(tablePrefix + QLatin1String("ZV_Work_Plans_Job_Lines"),
                                               resourceCondition(), record.loaded(), &failure);
    if (state != StoredRowState::Unchanged && !failure.isValid())
        *jobRefusal = JobResourceTexts::goneOnSave(resourceName(), state == StoredRowState::Deleted);
}

QString PanelZvWorkPlanJobLines::resourceName() const
{
    return rowName(cmbList->currentIndex());
}

// A negative row comes from rowOf() for a key that is not listed, or from cmbList with nothing
// chosen. The empty name it gives lets writeWithJob() fall back on the element's text in the
// drop-down when a new resource is refused.
QString PanelZvWorkPlanJobLines::rowName(int row) const
{
    if (row < 0)
        return QString();
    return JobResourceTexts::lineName(columnText(row, 3), columnText(row, 0));
}

// Searches the hidden key column from the top, because the list is ordered by names and a row's
// place says nothing of its key. The result is -1 when the key is not listed.
int PanelZvWorkPlanJobLines::rowOf(const QString &key) const
{
    const QAbstractItemModel *model = tblReference->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (columnText(row, 1) == key)
            return row;
    }
    return -1;
}

// recordCode has to be set before this statement is built; beforeInsert() takes the next key for
// it.
QString PanelZvWorkPlanJobLines::insertQuery()
{
    return QStringLiteral("INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, "
                          "norm_by, measure_key, sum_plan, price) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
        .arg(keyLiteral(recordCode), sqlValue(LineKey), sqlValue(cmbElementKey->currentCode()),
             sqlValue(edNorm->dbText()), sqlValue(edNormBy->dbText()), sqlValue(cmbMeasureKey->currentCode()),
             sqlValue(edSumPlan->dbText()), sqlValue(edPrice->dbText()));
}

void PanelZvWorkPlanJobLines::beforeInsert()
{
    recordCode = nextKeyValue(
        QStringLiteral("SELECT MAX(Work_Plans_job_line_key) FROM %1ZV_Work_Plans_Job_Lines").arg(tablePrefix));
}

QString PanelZvWorkPlanJobLines::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

// ---- clearing and deletion -----------------------------------------------------------

void PanelZvWorkPlanJobLines::operateClearing(bool changeFocus)
{
    tblReference->clearSelection();
    // A new resource: no list row stays chosen under the emptied edit row, or the next
    // save would overwrite that row.
    if (cmbList->currentIndex() >= 0) {
        cmbList->setCurrentIndex(-1);
    } else {
        // With nothing chosen the index does not change, so no signal follows that could empty the
        // fields. They are emptied directly and then taken as shown, so that they do not count as
        // unsaved edits.
        clearForNew();
        takeInputsAsShown();
    }
    // With `changeFocus` the whole job is let go, not just the row. The keys and the recomputed
    // figures are cleared before populate(), which would otherwise list the old line again and
    // apply its new volume.
    if (changeFocus) {
        tblReference->clear();
        LineKey.clear();
        JobKey.clear();
        forgetVolumeChange();
        lblRecommendedNormBy->clear();
        lblRecommendedPrice->clear();
        populate();
        cmbList->setCurrentIndex(-1);
        cmbElementType->setFocus();
    }
    get_sum_full(true);
}

void PanelZvWorkPlanJobLines::clearEditRow()
{
    tblReference->clearSelection();
    {
        // Blocked so that the change to -1 starts no slot while the list is unreadable. What
        // belongs to letting go of a resource is done step by step below: the fields, the loaded
        // values, the recommendations and the totals.
        const QSignalBlocker blocker(cmbList);
        cmbList->setCurrentIndex(-1);
    }
    clearForNew();
    record.clear();
    lblRecommendedNormBy->clear();
    lblRecommendedPrice->clear();
    // Called with false so that no materials sum is sent out: a list that could not be read does
    // not mean that the job's materials cost nothing.
    get_sum_full(false);
    // The emptied row is a new resource as the program prepares it: what was typed into the
    // row it showed is gone with it, and nothing is left unsaved.
    formShowsNewRecord();
    takeInputsAsShown();
}

void PanelZvWorkPlanJobLines::operateClearing()
{
    operateClearing(false);
}

void PanelZvWorkPlanJobLines::operateDeletion()
{
    const QString chosen = cmbList->currentCode();
    // jobMayTakeDeletion is an optional callback. When it is set and returns false, the deletion
    // ends here, before the question is asked.
    if (chosen.isEmpty() || (jobMayTakeDeletion && !jobMayTakeDeletion()))
        return;
    // Both keys are kept across the base class's deletion, since operateClearing(true) empties
    // them and populate() needs them to list the same job again.
    const QString line = LineKey;
    const QString job = JobKey;
    // The question names the line as the list shows it: its element and the element's kind.
    deleteQuestion = tr("Удалить строку %1 из описания работы?").arg(resourceName());
    QReferencePanel::operateDeletion();
    // "Нет", or a deletion refused: the row and the edit row stay as they were.
    if (cmbList->currentCode() == chosen)
        return;
    LineKey = line;
    JobKey = job;
    populate();
    // Comes after populate(), so that the sum sent out no longer holds the deleted row; populate()
    // itself refreshes the label without emitting. resourcesStored follows last, when the list and
    // the totals already agree.
    get_sum_full(true);
    emit resourcesStored();
}

// Gives the job a chance to store its own figures without the deleted resource. With no callback
// set the deletion simply stands; a callback that returns false makes this step fail, with the
// reason in `refusal`.
bool PanelZvWorkPlanJobLines::afterDelete()
{
    return !storeJobFigures || storeJobFigures(&refusal);
}
