/*
 * Edits the resources of one job, each line holding an element with its norm, units, reason and
 * comment, and copies them to another job. The type chosen fills the list of elements and may
 * propose a unit, so fields are loaded type first. A loaded line is kept in record, on which the
 * update and the check of references rest. populateList also keeps each stored line in
 * listedLines, and copyWithHead copies a line only while it still equals that picture. jobKey
 * selects the job throughout and is switched for a moment when the edited line goes to the copy.
 */
#include "panelzvjoblines.h"

#include "appglobals.h"
#include "database.h"
#include "decimalfields.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "dlgzvjobticketelements.h"
#include "failurewords.h"
#include "elementkind.h"
#include "panelzvjobticketelements.h"
#include "positivefigure.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "refbookform.h"
#include "sqlquerywithlog.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "textlimits.h"
#include "windowmessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSqlQuery>

#include <algorithm>

namespace {

QPopComboBox *combo(QWidget *parent, const QString &name, bool clearInvalidateText, int visibleItems)
{
    auto *result = new QPopComboBox(parent, clearInvalidateText);
    result->setObjectName(name);
    result->setMaxVisibleItems(visibleItems);
    return result;
}

QLabel *topLabel(QWidget *parent, const QString &name, const QString &text, bool bold)
{
    QLabel *result = RefBookForm::label(parent, name, text, bold);
    result->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return result;
}

} // namespace

// The column names stand in the order in which valueLiterals returns its values, since the update
// statement is built from the two together. A column added here needs its literal at the same
// place there.
PanelZvJobLines::PanelZvJobLines(QWidget *parent, QString key, bool selectMode)
    : EmbeddedLinesPanel(parent, selectMode ? 7 : 3, key,
                         LoadedRecord(QStringLiteral("zv_job_lines"),
                                      {QStringLiteral("element_key"), QStringLiteral("norm"), QStringLiteral("norm_by"),
                                       QStringLiteral("measure_key"), QStringLiteral("comment"),
                                       QStringLiteral("reason_name"), QStringLiteral("reason_key")}))
{
    buildForm();
    createActions();
}

void PanelZvJobLines::buildForm()
{
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 1, 0, 1, 3});

    // Created in the order of the editor: the clearing empties them in this order, so
    // that the unit proposed when the kind is emptied is emptied after it.
    lblElementType = topLabel(this, QStringLiteral("lblElementType"), tr("Тип"), true);
    cmbElementType = combo(this, QStringLiteral("cmbElementType"), true, 30);
    cmbElementType->setProperty("necessary", tr("Выберите тип"));
    // ElementKind::Personnel is kept out of the choices, and with it its elements, because
    // kindChosen lists elements by the type chosen here.
    cmbElementType->populate(QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %3Internal_Lists WHERE "
                                            "Internal_List_Type_Key = %1 AND NOT(Internal_List_Key = %2) ORDER BY 1")
                                 .arg(QStringLiteral("74"), QString::number(ElementKind::Personnel), tablePrefix));
    lblElement = RefBookForm::label(this, QStringLiteral("lblElement"), tr("Наименование"), true);
    cmbElement = new QPopComboBoxWithRefDialog(this);
    cmbElement->setProperty("necessary", tr("Выберите элемент"));
    cmbElement->cmbComboBox->setMaxVisibleItems(30);
    lblNorm = RefBookForm::label(this, QStringLiteral("lblNorm"), tr("Норма расхода"), false);
    edNorm = new QDoubleEdit(15, 7, this);
    edNorm->setObjectName(QStringLiteral("edNorm"));
    edNorm->setMaxLength(10);
    lblMeasure = RefBookForm::label(this, QStringLiteral("lblMeasure"), tr("Единица измерения"), false);
    cmbMeasure = combo(this, QStringLiteral("cmbMeasure"), true, 30);
    cmbMeasure->populate(QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %2Internal_Lists WHERE "
                                        "Internal_List_Type_Key = %1 ORDER BY 1")
                             .arg(QStringLiteral("50"), tablePrefix));
    lblNormBy = RefBookForm::label(this, QStringLiteral("lblNormBy"), tr(" на "), false);
    cmbNormBy = combo(this, QStringLiteral("cmbNormBy"), true, 30);
    cmbNormBy->populate(QStringLiteral("SELECT measure_Name, measure_Key FROM %1ZV_measures ORDER BY 1").arg(tablePrefix));
    lblReason = topLabel(this, QStringLiteral("lblReason"), tr("Обоснование"), false);
    // Unlike the other boxes this one is created with false: it has to keep a text that matches no
    // entry, which reasonText then stores as the reason.
    cmbReason = combo(this, QStringLiteral("cmbReason"), false, 20);
    lblComment = topLabel(this, QStringLiteral("lblComment"), tr("Примечание"), false);
    edComment = new QPlainTextEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 36px; }"));
    TextLimits::limit(edComment, 500);

    gridLayout->addWidget(lblElementType, 1, 0);
    gridLayout->addWidget(cmbElementType, 1, 1);
    gridLayout->addWidget(lblElement, 1, 2);
    gridLayout->addWidget(cmbElement, 1, 3, 1, 4);
    gridLayout->addWidget(lblNorm, 2, 0);
    gridLayout->addWidget(edNorm, 2, 1);
    gridLayout->addWidget(lblMeasure, 2, 2);
    gridLayout->addWidget(cmbMeasure, 2, 3);
    gridLayout->addWidget(lblNormBy, 2, 4);
    gridLayout->addWidget(cmbNormBy, 2, 5);
    gridLayout->addWidget(lblReason, 3, 0);
    gridLayout->addWidget(cmbReason, 3, 1, Qt::AlignTop);
    gridLayout->addWidget(lblComment, 3, 2, Qt::AlignTop);
    gridLayout->addWidget(edComment, 3, 3, 1, 4);

    // Connected after all the fields exist: filling the type box may already change its index, and
    // kindChosen reaches cmbElement and cmbNormBy, which are created later than that box.
    connect(cmbElementType, SIGNAL(currentIndexChanged(int)), this, SLOT(kindChosen()));
    connect(cmbElement, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));

    tblReference->setStyleSheet(QStringLiteral("QPopTableView {  max-height: 150px; }"));
    // The element's type stands whole in one line, its name in two at the most, as the
    // list wraps it; the rows are as high as their names.
    tblReference->setWordWrap(true);
    tblReference->setColumnTextLines(0, 1);
    tblReference->setColumnTextLines(4, 2);
    tblReference->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(tblReference, SIGNAL(columnsInfo()), this, SLOT(operateColumnsInfo()));
    operateColumnsInfo();
    populateComboBox();
}

void PanelZvJobLines::operateColumnsInfo()
{
    const int desktop = availableDesktopWidth();
    // A desktop of 1200 pixels or more gets the wide columns. The room computed below is 999 for a
    // desktop of 1024, 1255 for 1280, and 1375 for 1920, where the limit of 1400 applies.
    const bool wide = desktop > 1199;
    const QList<int> widths = wide ? QList<int>{100, 3, 3, 100, 450, 90, 150, 150}
                                   : QList<int>{80, 3, 3, 100, 450, 90, 120, 120};
    // The element's name takes what the other columns leave of the window's width (the
    // window is at most 1400 pixels wide, and as wide as a narrower desktop), less 25
    // pixels; and no more than the table itself leaves, once it is laid out in the
    // window, beside its frame and a scroll bar (the lines' own margins take some too).
    int room = qMin(desktop, 1400) - 25;
    // Before the table is shown its width says nothing useful, and the desktop's figure stands
    // alone. Afterwards a table 1000 pixels wide with a frame of 1 and a scroll bar of 17 gives at
    // most 981.
    if (tblReference->isVisible())
        room = qMin(room, tblReference->width() - 2 * tblReference->frameWidth()
                              - tblReference->verticalScrollBar()->sizeHint().width());
    RefBookForm::setupTable(tblReference,
                            {tr("Тип"), QStringLiteral("job_line_key"), tr("Ключ элемента"), tr("Номенкл. номер"),
                             tr("Элемент"), tr("Норма расхода"), tr("Ед. измер. объема"),
                             wide ? tr("Расход на какой объем") : tr("Расход на объем")},
                            distributeColumnWidths(widths, {0, 3, 5, 6, 7}, {1, 2}, room, 0), {1, 2});
    // A norm shows alike on both databases: without the zeros that end its scale.
    tblReference->setColumnsDecimals({5}, 0, 7, false);
}

void PanelZvJobLines::populateComboBox()
{
    listReasons();
    // Called directly, because the signal of the type box comes only when its index changes, and
    // the elements and the proposed unit are wanted at the start too.
    kindChosen();
}

void PanelZvJobLines::listReasons()
{
    // The columns are text, code and rank. Jobs have rank 1 and come first, with a text such as
    // "12 // Painting" and the job's key as code. Free texts of stored lines have rank 2 and code
    // 0, the mark by which reasonKey and showReason know an entry that names no job.
    cmbReason->populate(QStringLiteral("SELECT distinct reason_name, 0, 2 FROM %1zv_job_lines WHERE reason_key IS NULL "
                                       "UNION ALL SELECT job_number ||' // '||job_name_full, job_key, 1 FROM %1zv_jobs "
                                       "ORDER BY 3, 2, 1")
                            .arg(tablePrefix));
}

// Runs when the user changes the type and also when fillFields does. The element box is filled
// with the elements of that type alone, so an element has to be selected after its type.
void PanelZvJobLines::kindChosen()
{
    cmbElement->cmbComboBox->populate(QStringLiteral("SELECT JTE.element_name, JTE.element_key FROM "
                                                     "%2zv_job_ticket_elements JTE WHERE element_type= %1 ORDER BY 1")
                                          .arg(sqlValue(cmbElementType->currentCode()), tablePrefix));
    // The job's unit is proposed as the volume the norm refers to, only where the line names
    // none and the user chose none: a unit chosen or stored stays; a unit gone is not proposed.
    if (cmbNormBy->currentCode().isEmpty() && !typedInto(cmbNormBy))
        cmbNormBy->select(RecordReferences::proposable(
            ReferencedBooks::unit, selectText(QStringLiteral("SELECT measure_key FROM %1zv_jobs WHERE job_key = %2")
                                                  .arg(tablePrefix, sqlValue(jobKey)))));
}

// Other methods rely on the column positions: copyWithHead reads the line's key from column 1 and
// the element's name from column 4, the messages take the name from 4 too, and operateColumnsInfo
// formats the norm in 5.
QString PanelZvJobLines::listQuery()
{
    // A line naming an element or a unit «на» that is not there (an earlier release deleted
    // it) is listed, marked, so that it can be given another one or deleted.
    return QStringLiteral("SELECT IL2.Internal_List_Name, job_line_key, JL.element_key, stuff_number, %4, "
                          "%3, IL.Internal_List_Name, %5 "
                          "FROM %2zv_job_lines JL LEFT JOIN %2zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key "
                          "LEFT JOIN %2internal_lists IL ON IL.internal_list_key = JL.measure_key "
                          "LEFT JOIN %2internal_lists IL2 ON IL2.internal_list_key = JTE.element_type "
                          "LEFT JOIN %2zv_measures ZVM ON ZVM.measure_key = JL.norm_by WHERE job_key = %1 ORDER BY 1, 4")
        .arg(sqlValue(jobKey), tablePrefix, sqlNumberCommaText(QStringLiteral("norm")),
             UnlistedReference::shownName(QStringLiteral("JTE.element_name"), QStringLiteral("JL.element_key"),
                                    QStringLiteral("JTE.element_key")),
             UnlistedReference::shownName(QStringLiteral("ZVM.measure_Name"), QStringLiteral("JL.norm_by"),
                                    QStringLiteral("ZVM.measure_key")));
}

QString PanelZvJobLines::selectQuery()
{
    // element_type is read from the joined element, not from the line, and takes position 4, so
    // the comment is 5, the reason's text 6 and its key 7 in fillFields. The job's key in the
    // condition keeps out a line of another job.
    return QStringLiteral("SELECT JL.element_key, JL.norm, JL.norm_by, JL.measure_key, JTE.element_type, JL.comment, "
                          "JL.reason_name, JL.reason_key FROM %3zv_job_lines JL LEFT JOIN %3zv_job_ticket_elements JTE "
                          "ON JTE.element_key = JL.element_key WHERE JL.job_line_key =%1 AND JL.job_key = %2")
        .arg(sqlValue(cmbList->currentCode()), sqlValue(jobKey), tablePrefix);
}

QStringList PanelZvJobLines::valueLiterals() const
{
    // insertQuery, the record's column list and this list share one order: element, norm, unit of
    // the norm, measure, comment, reason text, reason key.
    return {sqlValue(cmbElement->cmbComboBox->currentCode()), sqlValue(edNorm->dbText()),
            sqlValue(cmbNormBy->currentCode()),                sqlValue(cmbMeasure->currentCode()),
            sqlValue(TextLimits::typedText(edComment)),      sqlValue(reasonText()),
            sqlValue(reasonKey())};
}

QString PanelZvJobLines::reasonKey() const
{
    // A text typed over a chosen entry leaves that entry current: it names no job then.
    const int row = cmbReason->currentIndex();
    // For example, the entry "12 // Painting" is chosen and the text is then changed to "12 //
    // Painting, urgent". The index still points to the job, but the texts differ, so no key is
    // stored and the typed words become a free reason.
    if (row < 0 || cmbReason->itemText(row) != cmbReason->currentText())
        return QString();
    const QString code = cmbReason->codeAt(row);
    // Code 0 comes from listReasons and marks a free text, so it must not be stored as the key of
    // a job.
    return code == QLatin1String("0") ? QString() : code;
}

QString PanelZvJobLines::insertQuery()
{
    // Takes recordCode from beforeInsert and the job from jobKey at the moment of the call;
    // copyWithHead uses this to send the same statement to the new job.
    return QStringLiteral("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, measure_key, "
                          "comment, reason_name, reason_key) VALUES (%1, %2, %3)")
        .arg(recordCode, sqlValue(jobKey), valueLiterals().join(QLatin1String(", ")));
}

QString PanelZvJobLines::updateQuery()
{
    return record.updateStatement(valueLiterals(), lineCondition());
}

QString PanelZvJobLines::lineCondition() const
{
    // The job's key is part of the condition, so a line that no longer belongs to this job matches
    // no row.
    return QStringLiteral("job_line_key = %1 AND job_key = %2").arg(sqlValue(cmbList->currentCode()), sqlValue(jobKey));
}

QString PanelZvJobLines::headGoneText() const
{
    return tr("Запись не сохранена: работу удалил другой пользователь. Обновите список.");
}

QString PanelZvJobLines::deleteQuery()
{
    return QStringLiteral("DELETE FROM zv_job_lines WHERE job_line_key = %1").arg(sqlValue(cmbList->currentCode()));
}

void PanelZvJobLines::beforeInsert()
{
    // Has to run before insertQuery. An empty result means that no key could be obtained, and
    // copyWithHead then does not run the insert.
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(job_line_key) FROM %1zv_job_lines").arg(tablePrefix));
}

void PanelZvJobLines::fillFields(QSqlQuery query)
{
    DecimalFields::putValue(edNorm, variantText(query.value(1)));
    // Selecting the type may run kindChosen, which refills the elements and may propose a unit.
    // The element is therefore selected after it, and so is the unit of the norm: what the line
    // holds then replaces a proposal made on the way.
    cmbElementType->select(variantText(query.value(4)));
    cmbElement->cmbComboBox->select(variantText(query.value(0)));
    cmbNormBy->select(variantText(query.value(2)));
    cmbMeasure->select(variantText(query.value(3)));
    edComment->setPlainText(variantText(query.value(5)));
    showReason(variantText(query.value(7)), variantText(query.value(6)));
    // Keeps the values as they were read: updateQuery builds on them, and savedReferences asks
    // whether a key is still the loaded one.
    record.load(query);
}

QString PanelZvJobLines::reasonText() const
{
    // While the box shows a code that is not in its list, its text is only a mark. The name read
    // from the line is returned instead, so that saving does not store the mark as the reason.
    return cmbReason->showsUnlistedCode() ? unlistedReasonText : cmbReason->currentText();
}

// Tries three ways in turn: a listed job by its key, a key no entry has, and then the text alone.
// The argument reasonKey hides the method of the same name here.
void PanelZvJobLines::showReason(const QString &reasonKey, const QString &reasonName)
{
    // Kept before anything is selected, because reasonText returns it as long as the box shows an
    // unlisted code.
    unlistedReasonText = reasonName;
    if (!reasonKey.isEmpty()) {
        if (cmbReason->selectIfListed(reasonKey))
            return;
        // A job that is not there: kept as it is, marked, until another is chosen.
        cmbReason->select(reasonKey);
        if (cmbReason->showsUnlistedCode())
            return;
    }
    // A free text is one of the entries without a job.
    for (int row = 0; row < cmbReason->count(); ++row) {
        // The code is compared as well as the text: a job's entry may read exactly like a free
        // text, and choosing it would turn the free reason into a link to that job.
        if (cmbReason->itemText(row) == reasonName && cmbReason->codeAt(row) == QLatin1String("0")) {
            cmbReason->setCurrentIndex(row);
            return;
        }
    }
    // A text no entry holds stays as typed, so that saving the line again keeps it.
    cmbReason->setCurrentIndex(-1);
    cmbReason->setEditText(reasonName);
}

bool PanelZvJobLines::AllFieldEmpty()
{
    // The type, the reason and the comment are not looked at, so a line in which only these are
    // filled counts as empty.
    return edNorm->dbText().isEmpty() && cmbElement->cmbComboBox->currentCode().isEmpty()
        && cmbMeasure->currentCode().isEmpty() && cmbNormBy->currentCode().isEmpty();
}

void PanelZvJobLines::focusAfterListing()
{
    cmbElementType->setFocus();
}

void PanelZvJobLines::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    // An empty code converts to 0, which stands for no type chosen. The window needs a type to
    // list elements, so the user is sent back to that field first.
    const int type = cmbElementType->currentCode().toInt();
    if (type == 0) {
        WindowMessage::critical(this, tr("Не введено обязательное поле"), tr("Выберите тип"), QMessageBox::Ok);
        cmbElementType->setFocus();
        return;
    }
    auto *window = new DlgZvJobTicketElements(QApplication::activeWindow(), type, code, true);
    // The window is opened with show, and this method does not wait for its result. The element
    // chosen comes back later through rowSaved, straight into the box that asked for it.
    connect(window->panel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

void PanelZvJobLines::operateDeletion()
{
    // A job's name that could not be read has been told: no question follows it.
    QString job;
    if (!readText(this, QStringLiteral("SELECT job_name_full FROM %2zv_jobs WHERE job_key = %1")
                            .arg(sqlValue(jobKey), tablePrefix),
                  &job))
        return;
    // Set before the base method is called, since the question has to name this resource and this
    // job. Column 4 of the list holds the element's name.
    deleteQuestion = tr("Удалить «%1» из ресурсов работы «%2»?").arg(currentListText(4), job);
    EmbeddedLinesPanel::operateDeletion();
}

QString PanelZvJobLines::jobName() const
{
    return selectText(
        QStringLiteral("SELECT job_name_full FROM %2zv_jobs WHERE job_key = %1").arg(sqlValue(jobKey), tablePrefix));
}

// The name comes from the list on the screen and not from the database, where the line may be gone
// already. The two texts tell a deleted line from a changed one.
QString PanelZvJobLines::lineGoneText(bool deleted) const
{
    return (deleted ? tr("Работа не сохранена: ресурс «%1» этой работы удалил другой пользователь. Обновите список.")
                    : tr("Работа не сохранена: ресурс «%1» этой работы изменил другой пользователь. Обновите список."))
        .arg(currentListText(4));
}

QString PanelZvJobLines::deletionRefusalText(bool deleted) const
{
    return (deleted ? tr("Ресурс не удалён: ресурс «%1» этой работы уже удалил другой пользователь. Обновите список.")
                    : tr("Ресурс не удалён: ресурс «%1» этой работы изменил другой пользователь. Обновите список."))
        .arg(currentListText(4));
}

QString PanelZvJobLines::shownRecordFateText(bool deleted) const
{
    // The job's name is read when the message is made, while the element's name is the one still
    // shown in the list.
    return (deleted ? tr("Ресурс «%1» работы «%2» удалил другой пользователь.")
                    : tr("Ресурса «%1» у работы «%2» больше нет: его изменил или удалил другой пользователь."))
        .arg(currentListText(4), jobName());
}

bool PanelZvJobLines::checkInputExtra()
{
    // The base check comes first, and the norm is looked at only when it passes. An empty norm and
    // a norm of 0 are accepted; a negative one is refused.
    return EmbeddedLinesPanel::checkInputExtra() && PositiveFigure::checkEmptyOrNotNegative(edNorm, tr("Норма расхода"));
}

void PanelZvJobLines::populateList()
{
    EmbeddedLinesPanel::populateList();
    // The justifications are offered as stored now: a free text saved with a line is offered
    // to every job from then on.
    listReasons();
    // Emptied before the early returns, so that lines of the job shown before cannot remain when
    // there is no job or the reading fails.
    listedLines.clear();
    if (jobKey.isEmpty())
        return;
    QSqlQuery stored(mainDatabase);
    if (!stored.exec(QStringLiteral("SELECT job_line_key, element_key, norm, norm_by, measure_key, comment, reason_name, "
                                    "reason_key FROM %2zv_job_lines WHERE job_key = %1")
                         .arg(sqlValue(jobKey), tablePrefix))) {
        errorMessage(stored, 2);
        return;
    }
    // The line's key is missing here because it is the key of the map; the other columns are the
    // ones copyWithHead compares before it copies a line.
    const QStringList columns{QStringLiteral("element_key"), QStringLiteral("norm"),        QStringLiteral("norm_by"),
                              QStringLiteral("measure_key"), QStringLiteral("comment"),     QStringLiteral("reason_name"),
                              QStringLiteral("reason_key")};
    while (stored.next())
        listedLines.insert(variantText(stored.value(0)), LoadedRow::fromQuery(stored, columns));
}

// Copies the listed lines of the shown job to toJob, with the editor's version of one line if
// asked. It neither opens nor ends a transaction, so the caller has to run it inside one and undo
// it on false, since earlier lines may already be inserted. A refusal is returned in failure; when
// failure stays empty on false, there is no refusal text for the caller to show.
bool PanelZvJobLines::copyWithHead(const QString &toJob, bool withEditedLine, QString *failure)
{
    failure->clear();
    // Left empty when the editor's line is not wanted or is a new one. No listed key equals it
    // then, and each listed line is copied from the database.
    const QString edited = withEditedLine ? cmbList->currentCode() : QString();
    const QAbstractItemModel *model = tblReference->model();
    QList<QPair<qlonglong, int>> rows;
    for (int row = 0; model && row < model->rowCount(); ++row)
        rows.append({model->index(row, 1).data().toLongLong(), row});
    std::sort(rows.begin(), rows.end());
    const QString table = tablePrefix + QLatin1String("zv_job_lines");
    // What the copied lines name stays until the copy is committed: their elements, their
    // reasons and the units of their norms; so does what the editor's line names.
    using namespace StoredLinks;
    const QString ofJob = QStringLiteral("job_key = ") + sqlValue(jobKey);
    QList<RecordReference> editorNames = withEditedLine ? savedReferences() : QList<RecordReference>();
    // A stored line may keep a key whose record is gone, but in the copy the editor's line is a
    // new one, so its references are checked without that exemption.
    for (RecordReference &reference : editorNames)
        reference.held = false;
    // These checks stand before the first insert. The list is built in full before the loop
    // starts, so all four are made even if the first one refuses; the first text found is the one
    // returned.
    for (const QString &gone : {RecordReferences::copiedRefusal(jobLineElement, ofJob),
                                RecordReferences::copiedRefusal(jobLineReason, ofJob),
                                RecordReferences::copiedRefusal(jobLineNormBy, ofJob),
                                RecordReferences::refusal(editorNames)}) {
        if (!gone.isEmpty()) {
            *failure = gone;
            return false;
        }
    }
    QSqlQueryWithLog write(mainDatabase);
    for (const auto &listed : qAsConst(rows)) {
        const QString key = QString::number(listed.first);
        if (key == edited)
            continue;  // the editor's version of the line goes to the copy below
        const QString keyCondition =
            QStringLiteral("job_line_key = %1 AND job_key = %2").arg(sqlValue(key), sqlValue(jobKey));
        // Starts as changed, so that a line on the screen that listedLines does not hold, for
        // example after a failed reading, refuses the copy instead of being left out silently.
        GuardedWrite::Result result = GuardedWrite::Result::Changed;
        const auto stored = listedLines.constFind(key);
        if (stored != listedLines.cend()) {
            // Asked anew for each line, because the line inserted just before has raised the
            // maximum.
            const QString newKey =
                nextKeyValue(QStringLiteral("SELECT MAX(job_line_key) FROM %1zv_job_lines").arg(tablePrefix));
            if (newKey.isEmpty())
                return false;
            // Check and copy are one statement: the SELECT finds the row only while its columns
            // equal those listed, so a line changed meanwhile inserts nothing. The table and the
            // plain key condition are passed as well, so that a changed line can be told from a
            // deleted one.
            result = GuardedWrite::exec(
                write,
                QStringLiteral("INSERT INTO zv_job_lines (job_line_key, job_key, element_key, norm, norm_by, "
                               "measure_key, comment, reason_name, reason_key) SELECT %1, %2, element_key, norm, "
                               "norm_by, measure_key, comment, reason_name, reason_key FROM %3 WHERE %4 AND %5")
                    .arg(newKey, QString::number(toJob.toLongLong()), table, keyCondition,
                         stored->unchangedCondition()),
                table, keyCondition);
        }
        if (result == GuardedWrite::Result::Done)
            continue;
        const QString name = model->index(listed.second, 4).data().toString();
        *failure = GuardedWrite::refusal(
            result,
            tr("Работа не скопирована: ресурс «%1» этой работы изменил другой пользователь. Обновите список.").arg(name),
            tr("Работа не скопирована: ресурс «%1» этой работы удалил другой пользователь. Обновите список.").arg(name));
        // No refusal text means that the statement itself failed, and the database's error is
        // shown here instead.
        if (failure->isEmpty())
            errorMessage(write, 1);
        return false;
    }
    if (!withEditedLine)
        return true;
    // The editor's line is a new line of the copy, whichever line it was loaded from.
    const QString listedJob = jobKey;
    // insertQuery writes to the job in jobKey, so the new job stands there while the statement is
    // built and run. The former key is put back before the result is looked at, so that a failure
    // too leaves the panel on the job it shows.
    jobKey = toJob;
    beforeInsert();
    const bool written = !recordCode.isEmpty() && write.exec(insertQuery());
    jobKey = listedJob;
    if (!written)
        errorMessage(write, 1);
    return written;
}

QList<RecordReference> PanelZvJobLines::savedReferences()
{
    // A stored line keeps what it holds: a key an earlier release left without a record
    // is not refused there.
    const bool stored = needUpdate();
    // A key counts as held only when a stored line is updated and still has the key it was loaded
    // with. A line loaded with element 15 may be saved with 15 even if that element is gone;
    // changed to 18, or typed as a new line, it is checked.
    const auto held = [this, stored](const QString &column, const QString &key) {
        return stored && record.holds(column, key);
    };
    const QString element = cmbElement->cmbComboBox->currentCode();
    const QString reason = reasonKey();
    const QString unit = cmbNormBy->currentCode();
    using namespace StoredLinks;
    // Each entry joins the stored link, the key chosen, the text shown for it and whether the line
    // held that key already. A reason typed freely has an empty key, as reasonKey returns none for
    // it.
    return {{jobLineElement, element, cmbElement->cmbComboBox->currentText(),
             held(QLatin1String(jobLineElement.column), element)},
            {jobLineReason, reason, cmbReason->currentText(), held(QLatin1String(jobLineReason.column), reason)},
            {jobLineNormBy, unit, cmbNormBy->currentText(), held(QLatin1String(jobLineNormBy.column), unit)}};
}
