/*
 * Edits the members of one brigade as lines that each name an employee; brigadeKey ties the list,
 * the loaded line and new lines to that brigade. fillFields shows the chosen line and also keeps
 * it in record as it was loaded, and the update and the lock in beforeSave work from that copy.
 * duplicateMember looks for the same employee in the brigade and serves two callers: memberIsNew
 * tells the user at once in a window, while beforeSave repeats the look-up under the brigade's
 * lock and leaves the text in refusal.
 */
#include "panelzvbrigadelines.h"

#include "appglobals.h"
#include "database.h"
#include "desktopwidth.h"
#include "displaylayout.h"
#include "dlgzvjobticketelements.h"
#include "elementkind.h"
#include "panelzvjobticketelements.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "refbookform.h"
#include "rowlocks.h"
#include "storedlinks.h"
#include "unlistedreference.h"
#include "windowmessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSqlQuery>

// LoadedRecord is told the one column that is compared and written, element_key. The result of
// selectQuery and the value list in updateQuery have to follow the same columns in the same order.
PanelZvBrigadeLines::PanelZvBrigadeLines(QWidget *parent, QString code, bool notifySaved)
    : EmbeddedLinesPanel(parent, notifySaved ? 7 : 3, code,
                         LoadedRecord(QStringLiteral("zv_Brigade_lines"), {QStringLiteral("element_key")}))
{
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0});

    lblWorker = RefBookForm::label(this, QStringLiteral("lblWorker"), tr("Сотрудник"), true);
    cmbWorker = new QPopComboBoxWithRefDialog(this);
    cmbWorker->setProperty("necessary", tr("Выберите сотрудника"));
    cmbWorker->cmbComboBox->setMaxVisibleItems(30);
    // The employees are read once, here; one added later through the window of comboBox_select
    // reaches the box by its savedAndSelected slot.
    cmbWorker->cmbComboBox->populate(QStringLiteral("SELECT JTE.element_name, JTE.element_key FROM "
                                                    "%2zv_Job_ticket_elements JTE WHERE element_type= %1 ORDER BY 1")
                                         .arg(QString::number(ElementKind::Personnel), tablePrefix));
    gridLayout->addWidget(lblWorker, 1, 0);
    gridLayout->addWidget(cmbWorker, 1, 1);
    connect(cmbWorker, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
            SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));

    tblReference->setStyleSheet(QStringLiteral("QPopTableView {  max-height: 150px; }"));
    // The brigade's and the employee's names stand whole, in two lines at the most, as the
    // list wraps them; the rows are as high as their names.
    RefBookForm::wrapNames(tblReference, {0, 3});
    connect(tblReference, SIGNAL(columnsInfo()), this, SLOT(operateColumnsInfo()));
    // Called directly as well, so that the columns are laid out before the table first emits
    // columnsInfo.
    operateColumnsInfo();
    createActions();
}

// The desktop's width is asked for at each call, so a repeated call fits the columns to the
// present desktop. The four columns follow listQuery; 1 and 2 are the line's and the employee's
// keys.
void PanelZvBrigadeLines::operateColumnsInfo()
{
    RefBookForm::setupTable(tblReference,
                            {tr("Бригада"), QStringLiteral("line_key"), tr("Ключ элемента"), tr("Сотрудник")},
                            distributeColumnWidths({300, 3, 3, 300}, {}, {1, 2}, availableDesktopWidth(), 25), {1, 2});
}

bool PanelZvBrigadeLines::hasWorker() const
{
    return !cmbWorker->cmbComboBox->currentCode().isEmpty();
}

// The employee is joined by a left join and the brigade by an inner one: a line outlives its
// employee in the list, but not its brigade. Column 4 of the sort is the shown employee name.
QString PanelZvBrigadeLines::listQuery()
{
    // A member naming an employee that is not there (an earlier release deleted it) is
    // listed, marked, so that it can be given another employee or deleted.
    return QStringLiteral("SELECT Brigade_name, line_key, JL.element_key, %3 FROM %2zv_Brigade_lines JL "
                          "LEFT JOIN %2zv_Job_ticket_elements JTE ON JTE.element_key = JL.element_key "
                          "JOIN %2zv_Brigades B ON JL.Brigade_key = B.Brigade_key WHERE JL.Brigade_key = %1 ORDER BY 1, 4")
        .arg(sqlValue(brigadeKey), tablePrefix,
             UnlistedReference::shownName(QStringLiteral("JTE.element_name"), QStringLiteral("JL.element_key"),
                                    QStringLiteral("JTE.element_key")));
}

QString PanelZvBrigadeLines::selectQuery()
{
    return QStringLiteral("SELECT JL.element_key FROM %3zv_Brigade_lines JL WHERE JL.line_key =%1 AND JL.Brigade_key = %2")
        .arg(sqlValue(cmbList->currentCode()), sqlValue(brigadeKey), tablePrefix);
}

QString PanelZvBrigadeLines::updateQuery()
{
    return record.updateStatement({sqlValue(cmbWorker->cmbComboBox->currentCode())}, lineCondition());
}

// Shared by the update and by the row lock in beforeSave, so both address the same line; a change
// here affects both.
QString PanelZvBrigadeLines::lineCondition() const
{
    return QStringLiteral("line_key = %1 AND Brigade_key = %2").arg(sqlValue(cmbList->currentCode()), sqlValue(brigadeKey));
}

QString PanelZvBrigadeLines::headGoneText() const
{
    return tr("Запись не сохранена: бригаду удалил другой пользователь. Обновите список.");
}

// recordCode and brigadeKey go in as they stand, so both have to be filled by now: an empty one
// would leave a gap between the commas and break the statement.
QString PanelZvBrigadeLines::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_Brigade_lines (line_key, Brigade_key, element_key) VALUES (%1, %2, %3)")
        .arg(recordCode, brigadeKey, sqlValue(cmbWorker->cmbComboBox->currentCode()));
}

QString PanelZvBrigadeLines::deleteQuery()
{
    return QStringLiteral("DELETE FROM zv_Brigade_lines WHERE line_key = %1").arg(sqlValue(cmbList->currentCode()));
}

void PanelZvBrigadeLines::beforeInsert()
{
    // The largest key is sought over the whole table, not within the brigade, because deleteQuery
    // finds a line by line_key alone.
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(line_key) FROM %1zv_Brigade_lines").arg(tablePrefix));
}

void PanelZvBrigadeLines::fillFields(QSqlQuery query)
{
    cmbWorker->cmbComboBox->select(variantText(query.value(0)));
    // Keeps the row as read, for the later check that nobody changed it meanwhile.
    record.load(query);
}

void PanelZvBrigadeLines::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    auto *window = new DlgZvJobTicketElements(QApplication::activeWindow(), ElementKind::Personnel, code, true);
    connect(window->panel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

// Returns an empty text when the employee is free to be added. A failed query gives a text too, so
// a caller that passes no flag still refuses; the flag tells that case from a real duplicate.
QString PanelZvBrigadeLines::duplicateMember(bool *failed)
{
    if (failed)
        *failed = false;
    const QString worker = cmbWorker->cmbComboBox->currentCode();
    // With no employee or no brigade there is nothing to compare, which counts as no duplicate; a
    // missing employee is a matter for the required-field check.
    if (worker.isEmpty() || brigadeKey.isEmpty())
        return QString();
    const QString ownLine = needUpdate() ? cmbList->currentCode() : QString();
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT B.Brigade_name FROM %1zv_Brigade_lines JL JOIN %1zv_Brigades B ON "
                                   "B.Brigade_key = JL.Brigade_key WHERE JL.Brigade_key = %2 AND JL.element_key = %3%4")
                        .arg(tablePrefix, sqlValue(brigadeKey), sqlValue(worker),
                             ownLine.isEmpty() ? QString() : QStringLiteral(" AND JL.line_key <> %1").arg(sqlValue(ownLine))))) {
        errorMessage(query, 2);
        if (failed)
            *failed = true;
        return tr("Состав бригады не прочитан.");
    }
    if (!query.next())
        return QString();
    return tr("Сотрудник «%1» уже есть в составе бригады «%2».")
        .arg(cmbWorker->cmbComboBox->currentText(), variantText(query.value(0)));
}

bool PanelZvBrigadeLines::memberIsNew()
{
    bool failed = false;
    const QString duplicate = duplicateMember(&failed);
    if (duplicate.isEmpty())
        return true;
    // A failed look-up has already been reported by errorMessage, so a second window is not
    // opened; the focus goes to the employee in both cases.
    if (!failed)
        WindowMessage::warning(this, tr("Внимание!"), duplicate, QMessageBox::Ok);
    cmbWorker->setFocus();
    return false;
}

bool PanelZvBrigadeLines::beforeSave()
{
    // The brigade is locked first: two users adding members to it run one after the other.
    if (!EmbeddedLinesPanel::beforeSave())
        return false;
    // A chosen line another user changed or deleted meanwhile is refused as such by its
    // write; the line is held as loaded otherwise. A look-up that failed refuses the save,
    // told as the failed statement it is.
    if (needUpdate() && !record.loaded().isEmpty()) {
        // The line is compared with the copy that fillFields kept and is locked through the
        // condition its update uses.
        const StoredRowState state = lockLoadedRowTold(tablePrefix + QStringLiteral("zv_Brigade_lines"),
                                                       lineCondition(), record.loaded(), window());
        if (state == StoredRowState::Failed)
            return false;
        // True lets the write go ahead and report the changed or deleted line; going on to the
        // duplicate look-up could name a different reason instead.
        if (state != StoredRowState::Unchanged)
            return true;
    }
    bool failed = false;
    // The look-up is repeated although memberIsNew may have made it: another user could have added
    // the employee before the brigade was locked.
    const QString duplicate = duplicateMember(&failed);
    if (duplicate.isEmpty())
        return true;
    // refusal is left alone after a failed query, so the "not read" text does not cover the error
    // already reported.
    if (!failed)
        refusal = duplicate;
    return false;
}

void PanelZvBrigadeLines::operateDeletion()
{
    // Set before the base runs the deletion. Columns 3 and 0 of the list are the employee and the
    // brigade.
    deleteQuestion = tr("Удалить сотрудника «%1» из состава бригады «%2»?").arg(currentListText(3), currentListText(0));
    EmbeddedLinesPanel::operateDeletion();
}

QString PanelZvBrigadeLines::lineGoneText(bool deleted) const
{
    return (deleted ? tr("Бригада не сохранена: сотрудника «%1» из её состава удалил другой пользователь. "
                         "Обновите список.")
                    : tr("Бригада не сохранена: строку сотрудника «%1» в её составе изменил другой пользователь. "
                         "Обновите список."))
        .arg(currentListText(3));
}

// Without the deleted flag the text leaves open whether the line was changed or removed.
QString PanelZvBrigadeLines::shownRecordFateText(bool deleted) const
{
    return (deleted ? tr("Сотрудника «%1» из состава бригады «%2» удалил другой пользователь.")
                    : tr("Сотрудника «%1» в составе бригады «%2» больше нет: его изменил или удалил другой "
                         "пользователь."))
        .arg(currentListText(3), currentListText(0));
}

// Names the employee by key and by shown text, both taken from the box as it stands at the save.
QList<RecordReference> PanelZvBrigadeLines::savedReferences()
{
    return {{StoredLinks::brigadeMemberEmployee, cmbWorker->cmbComboBox->currentCode(),
             cmbWorker->cmbComboBox->currentText()}};
}
