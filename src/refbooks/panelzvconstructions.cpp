/*
 * Edits zv_constructions, a table whose rows may point to a parent row in the same table. The type
 * and parent combos serve twice: they filter the list and they are fields of the element being
 * edited. Changing the type refills the parents and then the list, while changing the parent
 * refills only the list. Loading an element sets both combos, so fillFields suspends some of these
 * reactions and restores them in a fixed order. Saving passes the parent check in beforeSave, and
 * deletion first asks the shared table of uses whether other rows still need the element.
 */
#include "panelzvconstructions.h"

#include "appglobals.h"
#include "database.h"
#include "displaylayout.h"
#include "parentchain.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "refbookform.h"
#include "refbooklist.h"
#include "rowreferences.h"
#include "storedlinks.h"
#include "unlistedreference.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace {

// The rows that use an element: it is not deleted while they do.
const RowReferences &constructionUses()
{
    // Built at the first call and kept until the program ends, so one object serves all panels and
    // the pointer stored in recordUses stays valid.
    static const RowReferences uses(ReferencedBooks::construction);
    return uses;
}

} // namespace

PanelZvConstructions::PanelZvConstructions(QWidget *parent, QString code, bool notifySaved)
    : QReferencePanel(parent, notifySaved ? 7 : 3, code)
{
    recordUses = &constructionUses();
    lblList->setText(tr("Список элементов/оборудования"));
    gridLayout->addWidget(cmbList, 0, 1, 1, 3);
    // The base class's name field is not used here: edConstructionName takes its place, and
    // fillFields() fills that one without calling the base version.
    lblName->hide();
    edName->hide();

    lblType = RefBookForm::label(this, QStringLiteral("lblType"), tr("Тип"), true);
    gridLayout->addWidget(lblType, 1, 0);
    cmbType = new QPopComboBox(this, true);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setMaxVisibleItems(30);
    cmbType->setProperty("necessary", tr("Выберите  тип"));
    gridLayout->addWidget(cmbType, 1, 1);
    // The field labelled "Вид" holds the parent element, stored in construction_parent_key; the
    // one labelled "Тип" holds construction_type.
    lblParent = RefBookForm::label(this, QStringLiteral("lblParent"), tr("Вид"), false);
    gridLayout->addWidget(lblParent, 1, 2);
    cmbParent = new QPopComboBox(this, true);
    cmbParent->setObjectName(QStringLiteral("cmbParent"));
    // With no element loaded the kind and the parent choose the list: chosen alone they are
    // no input of a new element.
    newRecordCriteria = {cmbType, cmbParent};
    cmbParent->setMaxVisibleItems(30);
    gridLayout->addWidget(cmbParent, 1, 3);
    lblConstructionName = RefBookForm::label(this, QStringLiteral("lblConstructionName"), tr("Наименование"), true);
    gridLayout->addWidget(lblConstructionName, 2, 0);
    edConstructionName = RefBookForm::lineEdit(this, QStringLiteral("edConstructionName"), tr("Введите наименование"));
    gridLayout->addWidget(edConstructionName, 2, 1, 1, 3);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 3});
    gridLayout->setRowStretch(0, 0);
    gridLayout->setRowStretch(1, 0);
    gridLayout->setRowStretch(2, 1);

    // Filled before the table is set up, because typeColumnWidth() measures these items; it is
    // also filled before the connection below, so that TypeKeyChange() does not run during
    // construction.
    cmbType->populate(QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %2Internal_Lists "
                                     "WHERE Internal_List_Type_Key = %1 ORDER BY 1")
                          .arg(QStringLiteral("73"), tablePrefix));
    connect(cmbType, SIGNAL(currentIndexChanged(int)), this, SLOT(TypeKeyChange()));
    connect(cmbParent, SIGNAL(currentIndexChanged(int)), this, SLOT(ParentKeyChange()));

    // The five titles stand in the column order of listQuery(): type with name, key, type, parent,
    // name.
    RefBookForm::setupTable(tblReference,
                            {tr("Тип: наименование"), QStringLiteral("Construction_Key"), tr("Тип"), tr("Вид"),
                             tr("Наименование")},
                            distributeColumnWidths({7, 7, typeColumnWidth(), 250, 650}, {0, 1, 2}, {0, 1}, 1100, 25),
                            {0, 1});
    // The type stands whole in its column as the list draws it, and the name takes what
    // the other columns leave of the list's width.
    tblReference->setColumnTextLines(2, 1);
    tblReference->fillColumn = 4;
    tblReference->setupColumns();
    QReferencePanel::createActions();
}

// Takes the widest type name plus its margins and the grid line, but at least 180. With a
// textMargin of 3 and a grid, a text of 200 pixels gives 200 + 6 + 1 = 207, while one of 150 gives
// 157 and leaves the width at 180. An empty combo also gives 180.
int PanelZvConstructions::typeColumnWidth() const
{
    // A cell draws its text inside a margin on either side and loses one pixel to the grid.
    const int textMargin = tblReference->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tblReference) + 1;
    const int grid = tblReference->showGrid() ? 1 : 0;
    const QFontMetrics metrics(tblReference->font());
    int width = 180;
    for (int row = 0; row < cmbType->count(); ++row)
        width = qMax(width, metrics.horizontalAdvance(cmbType->itemText(row)) + 2 * textMargin + grid);
    return width;
}

QString PanelZvConstructions::listFilter()
{
    const QString type = cmbType->currentCode();
    // Without a type nothing is filtered, even if a parent is chosen: the parent only narrows the
    // list within a type. The C. prefix below is required because listQuery() joins the table to
    // itself, which makes the bare column names ambiguous.
    if (type.isEmpty())
        return QString();
    const QString parent = cmbParent->currentCode();
    if (!parent.isEmpty())
        return QStringLiteral("WHERE C.construction_parent_key = %2 AND C.Construction_Type = %1 ").arg(type, parent);
    return QStringLiteral("WHERE C.Construction_Type = %1 ").arg(type);
}

QString PanelZvConstructions::listQuery()
{
    // An element whose kind is gone is listed with its kind marked, as the form marks it.
    const QString kind = UnlistedReference::shownName(QStringLiteral("IL.Internal_List_Name"),
                                                      QStringLiteral("C.Construction_Type"),
                                                      QStringLiteral("IL.Internal_List_Key"));
    // Both joins are left joins, so an element without a parent, or whose parent or type row is
    // gone, still appears. Sorting is by the shown type, then the parent, then the name. The first
    // column joins type and name into one text, and the second is the key by which the other
    // queries find the element.
    return QStringLiteral("SELECT %4|| ': ' ||C.Construction_Name, C.Construction_Key, "
                          "%4, %3, C.Construction_Name "
                          "FROM %2zv_constructions C "
                          "Left JOIN %2zv_constructions C1 ON C1.construction_key = C.construction_parent_key "
                          "LEFT JOIN %2Internal_Lists IL ON IL.Internal_List_Key = C.Construction_Type %1 "
                          "ORDER BY 3, 4, 5")
        .arg(listFilter(), tablePrefix,
             UnlistedReference::shownName(QStringLiteral("C1.Construction_Name"),
                                          QStringLiteral("C.construction_parent_key"),
                                          QStringLiteral("C1.construction_key")),
             kind);
}

QString PanelZvConstructions::selectQuery()
{
    // fillFields() reads these columns by position: name 0, type 1, parent 2.
    return QStringLiteral("SELECT construction_name, construction_type, construction_parent_key "
                          "FROM %2zv_constructions WHERE construction_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QList<RecordReference> PanelZvConstructions::savedReferences()
{
    return {{StoredLinks::constructionParent, cmbParent->currentCode(),
             cmbParent->currentText()}};
}

bool PanelZvConstructions::beforeSave()
{
    if (!QReferencePanel::beforeSave())
        return false;
    // The check needs the element's own key as well as the new parent. A new element has no stored
    // row yet, so an empty key is passed for it. An empty result lets the save go on; a text stops
    // it and stays in refusal.
    refusal = ParentChain::refusal({"zv_constructions", "construction_key", "construction_parent_key"},
                                   needUpdate() ? cmbList->currentCode() : QString(), cmbParent->currentCode(),
                                   tr("Вид"), cmbParent->currentText());
    return refusal.isEmpty();
}

QString PanelZvConstructions::updateQuery()
{
    // An unchosen parent reaches sqlValue() as an empty text. TypeKeyChange() looks for possible
    // parents with construction_parent_key IS NULL, so it has to be stored as NULL and not as '';
    // the same holds for insertQuery().
    return QStringLiteral("UPDATE zv_constructions SET (construction_name, construction_type, "
                          "construction_parent_key) = (%2, %3, %4) WHERE construction_key = %1")
        .arg(cmbList->currentCode(), sqlValue(edConstructionName->text()), sqlValue(cmbType->currentCode()),
             sqlValue(cmbParent->currentCode()));
}

QString PanelZvConstructions::insertQuery()
{
    return QStringLiteral("INSERT INTO zv_constructions (construction_key, construction_name, construction_type, "
                          "construction_parent_key) VALUES (%1, %2, %3, %4)")
        .arg(recordCode, sqlValue(edConstructionName->text()), sqlValue(cmbType->currentCode()),
             sqlValue(cmbParent->currentCode()));
}

QString PanelZvConstructions::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_constructions WHERE construction_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvConstructions::beforeInsert()
{
    // Must run before insertQuery(), which takes the new key from recordCode.
    recordCode = nextKeyValue(QStringLiteral("SELECT MAX(construction_key) FROM %1zv_constructions").arg(tablePrefix));
}

bool PanelZvConstructions::okToDelete()
{
    // Asked after this check: the question names the record.
    deleteQuestion = RefBookForm::deletionQuestion(currentListText(0));
    // The base class's okToDelete() is not called; the answer comes from the check of the rows
    // that use the element.
    return constructionUses().allowDeletion(this, cmbList->currentCode());
}

void PanelZvConstructions::TypeKeyChange()
{
    // With no type chosen the condition is empty, and top-level elements of every type are
    // offered. Elements that have a parent themselves are not offered as parents.
    const QString typeCondition = cmbType->currentCode().isEmpty()
        ? QString()
        : QStringLiteral("AND Construction_Type = %1 ").arg(cmbType->currentCode());
    cmbParent->populate(QStringLiteral("SELECT construction_name, construction_key FROM %2zv_constructions "
                                       "WHERE construction_parent_key IS NULL %1 order by 1")
                            .arg(typeCondition, tablePrefix));
    // Read after the parents are renewed, because listFilter() also looks at cmbParent: a parent
    // of the former type combined with the new type would filter the list wrongly.
    populateList();
    tblReference->clearSelection();
}

void PanelZvConstructions::ParentKeyChange()
{
    // The parent may be changed while an element is loaded, and this changes the filter too, so
    // the list is refilled in the way that keeps the record instead of by a plain populateList().
    RefBookList::refillKeepingRecord(this);
}

void PanelZvConstructions::fillFields(QSqlQuery query)
{
    // Selecting the type below can run TypeKeyChange(), which is left connected on purpose: it
    // fills cmbParent with the parents of that type. It also rereads the list, so the reactions of
    // the list and the parent are cut off meanwhile; otherwise a change of the current entry would
    // start another load in the middle of this one.
    disconnect(cmbParent, SIGNAL(currentIndexChanged(int)), this, SLOT(ParentKeyChange()));
    disconnect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
    const QString code = cmbList->currentCode();
    edConstructionName->setText(query.value(0).toString());
    cmbType->select(variantText(query.value(1)));
    // The refill may have moved the current entry, so the element being loaded is selected again
    // by the code kept above, while operateSelection() is still disconnected.
    cmbList->select(code);
    // Each disconnect above is matched by one connect: a second connection of the same pair would
    // make Qt call the slot twice.
    connect(cmbList, SIGNAL(currentIndexChanged(int)), this, SLOT(operateSelection(int)));
    connect(cmbParent, SIGNAL(currentIndexChanged(int)), this, SLOT(ParentKeyChange()));
    // Comes last: the parent can be found only after the type has filled the combo, and with the
    // reaction restored the list is narrowed to this parent while the record is kept.
    cmbParent->select(variantText(query.value(2)));
}

void PanelZvConstructions::operateClearing(bool changeFocus)
{
    QReferencePanel::operateClearing(changeFocus);
    tblReference->clearSelection();
    tblReference->setupColumns();
}

void PanelZvConstructions::operateClearing()
{
    operateClearing(true);
}

void PanelZvConstructions::populate()
{
    // Only the list is read anew; the type and parent combos are not refilled here and go on
    // filtering it.
    populateList();
    tblReference->clearSelection();
}

