/*
 * Edits a table whose rows are either groups or reasons, a reason pointing to its group by key.
 * The check box decides which kind the form holds: it switches the group combo, the stored flag
 * and key, and the checks run before a save. Text typed into the combo has to be settled into a
 * row first, because the SQL is built from the combo's current code. Loading and clearing both end
 * by bringing the combo back in line with the check box.
 */
#include "panelcallreasons.h"

#include "appglobals.h"
#include "database.h"
#include "displaylayout.h"
#include "guifunctions.h"
#include "parentchain.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "rowreferences.h"
#include "storedlinks.h"
#include "unlistedreference.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The rows that use a call reason: it is not deleted while they do.
const RowReferences &reasonUses()
{
    // Built at the first call and kept until the program ends, so the pointer a panel stores in
    // recordUses outlives the panel.
    static const RowReferences uses(ReferencedBooks::callReason);
    return uses;
}

} // namespace

PanelCallReasons::PanelCallReasons(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 0x17 : 0x13, code)
{
    recordUses = &reasonUses();
    lblList->setText(tr("Список причин вызова"));
    lblList->show();
    cmbList->show();
    gridLayout->addWidget(lblList, 0, 0);
    gridLayout->addWidget(cmbList, 0, 1, 1, 4);
    gridLayout->addWidget(lblName, 1, 0);
    gridLayout->addWidget(edName, 1, 1);

    lblGroup = RefBookForm::label(this, QStringLiteral("lblGroup"), tr("Группа"), false);
    gridLayout->addWidget(lblGroup, 1, 2);
    cmbGroup = new QPopComboBox(this, false);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup->setMaxVisibleItems(10);
    gridLayout->addWidget(cmbGroup, 1, 3);
    cbIsGroup = new QCheckBox(tr("группа"), this);
    cbIsGroup->setObjectName(QStringLiteral("cbIsGroup"));
    gridLayout->addWidget(cbIsGroup, 1, 4, Qt::AlignLeft | Qt::AlignVCenter);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 1, 0});

    populateComboBox();
    // The headings follow the column order of listQuery: name, key, group, is_group. The last has
    // no title and is the one set as a check column below.
    RefBookForm::setupTable(tblReference, {tr("Наименование"), QStringLiteral("key"), tr("Группа"), QString()},
                            distributeColumnWidths({500, 7, 200, 20}, {1}, {1}, 1100, 10), {1});
    RefBookForm::wrapNames(tblReference, {0, 2});
    tblReference->setCheckColumns({3});
    // QCheckBox emits clicked for the user's clicks but not for setChecked, so code that changes
    // the box has to call the slot itself.
    connect(cbIsGroup, SIGNAL(clicked()), this, SLOT(cbIsGroup_clicked()));
    connect(cmbGroup, &QAbstractPopComboBox::selectionChanged, this, &PanelCallReasons::takeTypedGroup);
}

// The table is joined to itself: CR1 is the listed row, CR2 its group. The LEFT JOIN keeps rows
// that have no group.
QString PanelCallReasons::listQuery()
{
    // A reason whose group is gone is listed with its group marked, as the form marks it.
    return QStringLiteral("SELECT CR1.reason_Name, CR1.reason_key, %3, CR1.is_group "
                          "FROM %1zv_call_reasons CR1 "
                          "LEFT JOIN %1zv_call_reasons CR2 ON CR1.group_key = CR2.reason_key %2")
        .arg(tablePrefix, QStringLiteral("ORDER BY CR2.reason_Name asc, CR1.reason_Name asc"),
             UnlistedReference::shownName(QStringLiteral("CR2.reason_Name"), QStringLiteral("CR1.group_key"),
                                          QStringLiteral("CR2.reason_key")));
}

QString PanelCallReasons::selectQuery()
{
    // fillFields reads these columns by position, so a change of their order has to be made there
    // too.
    return QStringLiteral("SELECT reason_Name, is_group, group_key FROM %2zv_call_reasons WHERE reason_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelCallReasons::groupFlagText()
{
    return cbIsGroup->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

QString PanelCallReasons::groupKeyText()
{
    // A group is stored with a NULL parent, which keeps the table to two levels whatever the combo
    // holds.
    return cbIsGroup->isChecked() ? QStringLiteral("NULL") : sqlValue(cmbGroup->currentCode());
}

QList<RecordReference> PanelCallReasons::savedReferences()
{
    // A group is saved with no parent, so it has no reference to report.
    if (cbIsGroup->isChecked())
        return {};
    return {{StoredLinks::reasonGroupOfReason, cmbGroup->currentCode(),
             cmbGroup->currentText()}};
}

bool PanelCallReasons::beforeSave()
{
    if (!QReferencePanel::beforeSave())
        return false;
    if (cbIsGroup->isChecked())
        return true;
    // A group loaded and then unticked is still offered by the combo, so record 7 could be given
    // parent 7. A new record has no stored key yet and passes an empty one. A non-empty refusal
    // stops the save.
    refusal = ParentChain::refusal({"zv_call_reasons", "reason_key", "group_key"},
                                   needUpdate() ? cmbList->currentCode() : QString(), cmbGroup->currentCode(),
                                   tr("Группа"), cmbGroup->currentText());
    return refusal.isEmpty();
}

QString PanelCallReasons::updateQuery()
{
    // The values go in through a single arg call, so a name containing "%3" is stored as typed and
    // not taken for a placeholder.
    return QStringLiteral("UPDATE zv_call_reasons SET (reason_Name, is_group, group_key) = (%2, %3, %4) "
                          "WHERE reason_key = %1")
        .arg(cmbList->currentCode(), sqlValue(edName->text()), groupFlagText(), groupKeyText());
}

QString PanelCallReasons::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) "
                          "VALUES (%1, %2, %3, %4)")
        .arg(recordCode, sqlValue(edName->text()), groupFlagText(), groupKeyText());
}

QString PanelCallReasons::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_call_reasons WHERE reason_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelCallReasons::beforeInsert()
{
    // Has to run before insertQuery, which puts recordCode into the statement as the new key.
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(reason_key) FROM %1zv_call_reasons").arg(tablePrefix));
}

bool PanelCallReasons::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    return reasonUses().allowDeletion(this, cmbList->currentCode());
}

void PanelCallReasons::fillFields(QSqlQuery query)
{
    edName->setText(query.value(0).toString());
    cbIsGroup->setChecked(query.value(1).toInt() != 0);
    // A group that is no group (any more) is not offered and not kept: the reason is saved
    // without it. A group that is gone is shown marked and kept until the user chooses
    // another: a save that did not touch it stores it as it is.
    const QString group = variantText(query.value(2));
    // With stored group 12: if the combo lists it, it is selected; if row 12 exists but is no
    // longer a group, it is skipped; if row 12 is gone, its key is still selected. The database is
    // asked only about a non-empty key the combo lacks.
    if (!cmbGroup->selectIfListed(group) && !group.isEmpty() && !isStoredReason(group))
        cmbGroup->select(group);
    cbIsGroup_clicked();
}

// Looks at the key alone and ignores is_group, which is how a group turned into a reason is told
// from a deleted one.
bool PanelCallReasons::isStoredReason(const QString &key)
{
    // A read that fails tells no reason stored: the group is then kept rather than dropped.
    return !selectText(QStringLiteral("SELECT reason_key FROM %2zv_call_reasons WHERE reason_key = %1")
                           .arg(sqlValue(key), tablePrefix))
                .isEmpty();
}

void PanelCallReasons::cbIsGroup_clicked()
{
    const bool reason = !cbIsGroup->isChecked();
    lblGroup->setEnabled(reason);
    cmbGroup->setEnabled(reason);
    // Ticking the box drops the chosen group; unticking it does not bring the group back.
    if (!reason)
        cmbGroup->select(QString());
}

void PanelCallReasons::populateComboBox()
{
    cmbGroup->populate(QStringLiteral("SELECT reason_Name, reason_key FROM %1zv_call_reasons WHERE is_group = 1 "
                                      "ORDER BY 1")
                           .arg(tablePrefix));
}

void PanelCallReasons::operateClearing(bool changeFocus)
{
    // The base clears first; the combo is then refilled to pick up groups added or removed, and
    // its enabled state is set from the check box as the clearing left it.
    QReferencePanel::operateClearing(changeFocus);
    populateComboBox();
    cbIsGroup_clicked();
}

void PanelCallReasons::operateClearing()
{
    operateClearing(true);
}

int PanelCallReasons::groupRowNamed(const QString &typed) const
{
    const QString name = typed.trimmed();
    int found = -1;
    int matches = 0;
    // An exact match wins even after looser ones. With rows "Ремонт" and "РЕМОНТ", typing "Ремонт"
    // gives the first, while "ремонт" matches both and gives -1.
    for (int row = 0; row < cmbGroup->count(); ++row) {
        const QString item = cmbGroup->itemText(row);
        if (item == name)
            return row;
        if (item.compare(name, Qt::CaseInsensitive) == 0) {
            found = row;
            ++matches;
        }
    }
    return matches == 1 ? found : -1;
}

bool PanelCallReasons::groupTextChosen() const
{
    const QString text = cmbGroup->currentText();
    if (text.trimmed().isEmpty())
        return true;
    // The text is compared untrimmed, so "Ремонт " with a trailing space is not yet chosen and
    // goes on to be matched by name.
    return cmbGroup->currentIndex() >= 0 && cmbGroup->itemText(cmbGroup->currentIndex()) == text;
}

void PanelCallReasons::takeTypedGroup()
{
    if (groupTextChosen())
        return;
    // Copied before the index changes, since setting the index to -1 also empties the edit text.
    const QString typed = cmbGroup->currentText();
    const int row = groupRowNamed(typed);
    if (row >= 0) {
        // From here the text equals the row's name, so a repeated call of this slot returns at its
        // first check.
        cmbGroup->setCurrentIndex(row);
        return;
    }
    // No group of that name: the text stays for the user to correct, and no row is
    // current, so nothing else could be stored in its place.
    if (cmbGroup->currentIndex() >= 0) {
        cmbGroup->setCurrentIndex(-1);
        cmbGroup->setEditText(typed);
    }
}

bool PanelCallReasons::checkInputExtra()
{
    if (cbIsGroup->isChecked() || !cmbGroup->isEnabled())
        return true;
    // Repeated here because a save may come before the combo has reported the typed text.
    takeTypedGroup();
    if (groupTextChosen())
        return true;
    cmbGroup->setFocus();
    showMissingInputMessage(tr("Выберите группу из списка"));
    return false;
}
