/*
 * Edits the rows that tie a house to an element, its material and a comment, together with the
 * total area of that house. Choosing a house runs populate(), which refills the list and reads the
 * area; choosing an element refills the materials. Ok writes the row first and the area after it,
 * or the area alone when neither element nor material is chosen. A typed area is judged against
 * what GetTotalArea() last read, so that reading must follow a change of house and a stored area.
 * The house is remembered across a save or a deletion and chosen again afterwards.
 */
#include "panelzvhouseconstructions.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "displaylayout.h"
#include "dlgzvconstructions.h"
#include "dlgzvmaterials.h"
#include "housearearows.h"
#include "housesearch.h"
#include "keyfilter.h"
#include "listreads.h"
#include "positivefigure.h"
#include "panelzvconstructions.h"
#include "panelzvmaterials.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "refbookform.h"
#include "refbooklist.h"
#include "rowreferences.h"
#include "storedlinks.h"
#include "unlistedreference.h"
#include "textlimits.h"
#include "unsavedwords.h"
#include "windowmessage.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The limit checkInputExtra() holds the comment to; it has to follow the size of the column.
const int commentLength = 500;

} // namespace

namespace {

// The rows that use a passport row: it is not deleted while they do.
const RowReferences &passportRowUses()
{
    // Built on the first call and kept for the rest of the program, so the pointer the constructor
    // puts into recordUses stays valid for each panel.
    static const RowReferences uses(ReferencedBooks::houseConstruction);
    return uses;
}

} // namespace

PanelZvHouseConstructions::PanelZvHouseConstructions(QWidget *parent, QString code, bool notify)
    : QReferencePanel(parent, notify ? 7 : 3, code)
{
    recordUses = &passportRowUses();
    setObjectName(QStringLiteral("PanelZvHouseConstructions"));
    createWidgets();
    operateColumnInfo();
    cmbHouse->setFocus();
    // The element combo was filled before its signal was connected, so the first list of materials
    // has to be read here.
    populateComboBox();
}

void PanelZvHouseConstructions::createWidgets()
{
    // A passport row has no name of its own: the base panel's name pair is hidden and also taken
    // out of the grid, so that it holds no cell of the layout built below.
    lblName->hide();
    edName->hide();
    gridLayout->removeWidget(lblName);
    gridLayout->removeWidget(edName);

    lblHouse = RefBookForm::label(this, QStringLiteral("lblHouse"), tr("Дом"), true);
    cmbHouse = new QPopComboBox(this, true);
    cmbHouse->setObjectName(QStringLiteral("cmbHouse"));
    cmbHouse->setMaxVisibleItems(30);
    cmbHouse->setProperty("necessary", tr("Выберите дом"));
    cmbHouse->populate(houseNameQuery());

    pbContextSearchAddress = new QPushButton(tr("Поиск"), this);
    pbContextSearchAddress->setObjectName(QStringLiteral("pbContextSearchAddress"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in a field could
    // then open the search.
    pbContextSearchAddress->setAutoDefault(false);
    pbContextSearchAddress->setDefault(false);
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    setFocusProxy(pbContextSearchAddress);

    lblTotalArea = RefBookForm::label(this, QStringLiteral("lblTotalArea"), tr("Общая площадь"), true);
    edTotalArea = new QDoubleEdit(15, 2, this);
    edTotalArea->setObjectName(QStringLiteral("edTotalArea"));
    // The house's area is weighed on its own (areaTyped); the house of a new row chooses the
    // list, and chosen alone it is no input.
    criteriaInputs = {edTotalArea};
    newRecordCriteria = {cmbHouse};
    edTotalArea->setMaxLength(15);
    edTotalArea->setMinimumWidth(100);
    edTotalArea->setMaximumWidth(100);
    edTotalArea->setProperty("necessary", tr("Введите общую площадь дома"));
    // The area is the chosen house's figure: without a house it belongs to nothing and
    // takes no input (GetTotalArea opens it with the house).
    edTotalArea->setEnabled(false);

    lblList->setText(tr("Список конструктивных элементов дома"));

    lblConstruction = RefBookForm::label(this, QStringLiteral("lblConstruction"), tr("Элемент/оборудование"), true);
    cmbConstruction = new QPopComboBoxWithRefDialog(this);
    cmbConstruction->setProperty("necessary", tr("Выберите элемент/оборудование"));
    cmbConstruction->cmbComboBox->setObjectName(QStringLiteral("cmbConstruction"));
    cmbConstruction->cmbComboBox->setMaxVisibleItems(30);
    // The third column sorts each child under its parent: a parent with key 3 gets 30000, its
    // child with key 12 gets 3*10000+12 = 30012, and the parent with key 4 follows at 40000. This
    // order holds while child keys stay below 10000. The four spaces put before a child's name are
    // part of the item's text, so code that quotes the name has to trim it.
    cmbConstruction->cmbComboBox->populate(
        QStringLiteral("SELECT case when construction_parent_key IS NULL then construction_name else "
                       "'    '||construction_name end, construction_key, case when construction_parent_key IS NULL "
                       "then construction_key*10000 else construction_parent_key*10000+construction_key end "
                       "FROM %1zv_constructions ORDER BY 3,1")
            .arg(tablePrefix));

    lblMaterial = RefBookForm::label(this, QStringLiteral("lblMaterial"), tr("Материал"), true);
    cmbMaterial = new QPopComboBoxWithRefDialog(this);
    cmbMaterial->setProperty("necessary", tr("Выберите материал"));
    cmbMaterial->cmbComboBox->setObjectName(QStringLiteral("cmbMaterial"));
    cmbMaterial->cmbComboBox->setMaxVisibleItems(30);

    lblComment = RefBookForm::label(this, QStringLiteral("lblComment"), tr("Примечание"), true);
    lblComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    edComment = new QPlainTextEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setStyleSheet(QStringLiteral("QPlainTextEdit {  max-height: 48px; }"));
    // Tab moves on to the next field instead of being typed into the comment.
    edComment->setTabChangesFocus(true);

    gridLayout->addWidget(lblHouse, 1, 0);
    gridLayout->addWidget(cmbHouse, 1, 1);
    gridLayout->addWidget(pbContextSearchAddress, 1, 2);
    gridLayout->addWidget(lblTotalArea, 1, 3);
    // Aligned, so that its fixed width does not hold the stretching column back.
    gridLayout->addWidget(edTotalArea, 1, 4, Qt::AlignLeft);
    gridLayout->addWidget(lblList, 2, 0);
    gridLayout->addWidget(cmbList, 2, 1, 1, 4);
    gridLayout->addWidget(lblConstruction, 3, 0);
    gridLayout->addWidget(cmbConstruction, 3, 1);
    gridLayout->addWidget(lblMaterial, 3, 2);
    gridLayout->addWidget(cmbMaterial, 3, 3, 1, 2);
    gridLayout->addWidget(lblComment, 4, 0);
    gridLayout->addWidget(edComment, 4, 1, 1, 4);
    RefBookForm::setColumnStretches(gridLayout, {0, 1, 0, 0, 1});

    setTabOrder(cmbHouse, pbContextSearchAddress);
    setTabOrder(pbContextSearchAddress, edTotalArea);
    setTabOrder(edTotalArea, cmbList);
    setTabOrder(cmbList, cmbConstruction->cmbComboBox);
    setTabOrder(cmbConstruction->cmbComboBox, cmbMaterial->cmbComboBox);
    setTabOrder(cmbMaterial->cmbComboBox, edComment);
    setTabOrder(edComment, pbOk);

    tblReference->widthMode = 2;

    connect(pbContextSearchAddress, SIGNAL(clicked()), this, SLOT(pbContextSearchAddress_clicked()));
    for (QPopComboBoxWithRefDialog *combo : {cmbConstruction, cmbMaterial})
        connect(combo, SIGNAL(selectFromList(QPopComboBoxWithRefDialog *, QString)), this,
                SLOT(comboBox_select(QPopComboBoxWithRefDialog *, QString)));
    // These two connections come after the combos were filled, so that filling them does not start
    // populate() or populateComboBox() on a half-built form. From here on a change of element, by
    // the user or by code, replaces the list of materials.
    connect(cmbConstruction->cmbComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(populateComboBox()));
    connect(cmbHouse, SIGNAL(currentIndexChanged(int)), this, SLOT(populate()));
}

// ---- SQL texts of the passport rows --------------------------------------------------

QString PanelZvHouseConstructions::listQuery()
{
    // With house 12 chosen and row 45 kept, the filter lists the rows of house 12 and row 45,
    // whatever house that row is stored under. Without a house there is no filter at all: the rows
    // of all houses are listed and the kept row needs no condition.
    const QString house = cmbHouse->currentCode();
    // The row shown stays listed when it is given another house: Ok moves it.
    const QString kept =
        keptRow.isEmpty() ? QString() : QStringLiteral(" OR ZC.House_Construction_Key = %1").arg(sqlValue(keptRow));
    const QString filter =
        house.isEmpty() ? QString() : QStringLiteral("WHERE (ZC.House_Code = %1%2)").arg(house, kept);
    // A row whose element, material or house another user deleted is listed, what is gone
    // marked as a drop-down marks a code it does not hold, so that it can be mended or
    // deleted.
    const QString element = UnlistedReference::shownName(
        QStringLiteral("ZVC.construction_name"), QStringLiteral("ZC.construction_key"), QStringLiteral("ZVC.construction_key"));
    const QString material = UnlistedReference::shownName(
        QStringLiteral("M.material_name"), QStringLiteral("ZC.material_key"), QStringLiteral("M.material_key"));
    const QString houseName = UnlistedReference::shownHouseName(QStringLiteral("ZC.house_code"));
    // The separator has to stay the same as the one shownRowNames() cuts off again.
    const QString shown = house.isEmpty() ? QStringLiteral("%1||' : '||%2").arg(houseName, element) : element;
    // Other methods read these columns by position: 0 is the element, 2 the material, 4 the house
    // name, and operateColumnInfo() sets headings and widths in the same order. The joins are
    // outer ones, so a row survives the loss of its element, house or material. The rows are
    // sorted by house name and then by key.
    return QStringLiteral("SELECT %2, ZC.House_Construction_Key, %4, ZC.comment, %5 "
                          "FROM %3zv_house_constructions ZC "
                          "LEFT JOIN %3zv_constructions ZVC ON ZVC.construction_key = ZC.construction_key "
                          "LEFT JOIN %3houses H ON H.house_code = ZC.house_code "
                          "LEFT JOIN %3zv_materials M ON M.material_key = ZC.material_key %1 ORDER BY 5, 2, 3")
        .arg(filter, shown, tablePrefix, material, houseName);
}

QString PanelZvHouseConstructions::selectQuery()
{
    // fillFields() reads these columns by position, and updateQuery() gives its values in the same
    // order after the key; a column added or moved here has to be moved there too.
    return QStringLiteral("SELECT house_construction_key, house_code, construction_key, material_key, comment "
                          "FROM %2zv_house_constructions WHERE house_construction_key =%1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

QString PanelZvHouseConstructions::updateQuery()
{
    return record.updateStatement({sqlValue(cmbHouse->currentCode()), sqlValue(cmbConstruction->cmbComboBox->currentCode()),
                                   sqlValue(cmbMaterial->cmbComboBox->currentCode()),
                                   sqlValue(TextLimits::typedText(edComment))},
                                  rowCondition());
}

QString PanelZvHouseConstructions::rowCondition() const
{
    // Names the row by the list's current code; the update and the look at its outcome in
    // writeRecord() share this one condition.
    return QStringLiteral("house_construction_key = ") + sqlValue(cmbList->currentCode());
}

bool PanelZvHouseConstructions::beforeSave()
{
    // The base check comes first, and the house is looked at only when that has passed. A house
    // that is gone refuses the save through the same refusal text that writeRecord() hands on.
    return QReferencePanel::beforeSave()
           && GuardedWrite::keepHead(QStringLiteral("houses"),
                                     QStringLiteral("house_code = ") + sqlValue(cmbHouse->currentCode()),
                                     tr("Запись не сохранена: дом удалил другой пользователь. Обновите список."),
                                     &refusal, this);
}

bool PanelZvHouseConstructions::writeRecord()
{
    // Whether this is an update is asked before the write, so that afterWrite() is told what was
    // attempted and not what the form has become since.
    const bool updating = needUpdate();
    const bool written = QReferencePanel::writeRecord();
    return record.afterWrite(written, updating, rowCondition(), selectQuery(), &refusal);
}

QString PanelZvHouseConstructions::insertQuery()
{
    // recordCode is the key beforeInsert() has worked out, so that method has to run before this
    // text is built.
    return QStringLiteral("INSERT INTO zv_house_constructions (house_construction_key, house_code, construction_key, "
                          "material_key, comment) VALUES (%1, %2, %3, %4, %5)")
        .arg(recordCode, sqlValue(cmbHouse->currentCode()), sqlValue(cmbConstruction->cmbComboBox->currentCode()),
             sqlValue(cmbMaterial->cmbComboBox->currentCode()),
             sqlValue(TextLimits::typedText(edComment)));
}

QString PanelZvHouseConstructions::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2zv_house_constructions WHERE house_construction_key = %1")
        .arg(sqlValue(cmbList->currentCode()), tablePrefix);
}

void PanelZvHouseConstructions::beforeInsert()
{
    // The new key is derived from the highest one in the table and stays in recordCode for
    // insertQuery().
    recordCode = nextKeyValue(
        QStringLiteral("SELECT MAX(house_construction_key) FROM %1zv_house_constructions").arg(tablePrefix));
}

bool PanelZvHouseConstructions::okToDelete()
{
    return passportRowUses().allowDeletion(this, cmbList->currentCode());
}

void PanelZvHouseConstructions::fillFields(QSqlQuery query)
{
    // The order matters. Selecting another house runs populate(), and selecting another element
    // runs populateComboBox(), which replaces the materials. The material is therefore selected
    // after the element; the other way round it would be looked up in the previous element's list
    // and then lost in the refill.
    cmbHouse->select(variantText(query.value(1)));
    cmbConstruction->cmbComboBox->select(variantText(query.value(2)));
    cmbMaterial->cmbComboBox->select(variantText(query.value(3)));
    edComment->setPlainText(query.value(4).toString());
    record.load(query);
    // Read here as well, because a row of the house already chosen changes no index and so does
    // not start populate().
    GetTotalArea();
}

// ---- combos ------------------------------------------------------------------------------

void PanelZvHouseConstructions::populateComboBox()
{
    if (!cmbMaterial)
        return;
    const QString element = cmbConstruction->cmbComboBox->currentCode();
    QString statement;
    if (element.isEmpty()) {
        statement = QStringLiteral("SELECT material_name, material_key, construction_key FROM %1zv_materials "
                                   "WHERE (construction_key IS NULL) order by 1")
                        .arg(tablePrefix);
    } else {
        // The element's own materials; without them its parent's; without those the
        // materials of no element.
        const QString condition = QStringLiteral("(construction_key = %1) ").arg(element);
        // The bare construction_key in the condition belongs to the innermost table: here it picks
        // the element's own row to get its parent, in the statement below it picks materials.
        const QString parent =
            QStringLiteral("SELECT construction_parent_key FROM %2zv_constructions WHERE %1").arg(condition, tablePrefix);
        // The counts let at most one part of the union give rows. For element 12 with parent 3,
        // materials of 12 silence the other two parts; with none of 12 the second part gives those
        // of 3; with none of either the third gives the materials without an element. An element
        // without a parent compares with NULL, which matches nothing, so it goes from its own
        // materials straight to the third part.
        statement = QStringLiteral(
                        "SELECT material_name, material_key, construction_key FROM %3zv_materials WHERE %1 "
                        "UNION SELECT material_name, material_key, construction_key FROM %3zv_materials "
                        "WHERE (construction_key =(%2) AND (SELECT count(*) FROM %3zv_materials WHERE %1) = 0) "
                        "UNION SELECT material_name, material_key, construction_key FROM %3zv_materials "
                        "WHERE (construction_key IS NULL AND (SELECT count(*) FROM %3zv_materials "
                        "WHERE (construction_key =(%2) OR %1))=0) ORDER BY 3, 1")
                        .arg(condition, parent, tablePrefix);
    }
    QPopComboBox *materials = cmbMaterial->cmbComboBox;
    materials->populate(statement);
    // When even that gives nothing, all materials are offered, so that a row can still be given
    // one.
    if (materials->count() == 0)
        materials->populate(
            QStringLiteral("SELECT material_name, material_key FROM %1zv_materials ORDER BY construction_key, 1")
                .arg(tablePrefix));
}

void PanelZvHouseConstructions::comboBox_select(QPopComboBoxWithRefDialog *comboBox, QString code)
{
    // The book opens beside the form: show() returns at once, and the code of a row saved there
    // reaches the combo later through rowSaved. The two windows have different types, so the
    // common panel pointer serves for the connection. Another sender opens nothing.
    QWidget *window = nullptr;
    QReferencePanel *bookPanel = nullptr;
    if (comboBox == cmbConstruction) {
        auto *book = new DlgZvConstructions(QApplication::activeWindow(), code, true);
        window = book;
        bookPanel = book->panel;
    } else if (comboBox == cmbMaterial) {
        auto *book = new DlgZvMaterials(QApplication::activeWindow(), code, true);
        window = book;
        bookPanel = book->panel;
    } else {
        return;
    }
    connect(bookPanel, SIGNAL(rowSaved(QString)), comboBox, SLOT(savedAndSelected(QString)));
    window->show();
}

void PanelZvHouseConstructions::populate()
{
    // Asked before anything is read again, because the steps below overwrite the typed area. When
    // the user keeps the area, the old house is already back in the combo and the list still
    // belongs to it.
    if (!typedAreaMayGo())
        return;
    // Has to be set before the refill, since listQuery() reads it to keep the shown row in the new
    // house's list.
    keptRow = cmbList->currentCode();
    RefBookList::refillKeepingRecord(this);
    // A list that could not be read (told by the list) holds no row of the row shown: the
    // form lets it go, so that "Ok" saves no copy of it and Alt+D deletes nothing.
    if (!ListReads::wasRead(tblReference) && !formRecordCode().isEmpty())
        dropShownRow();
    operateColumnInfo();
    GetTotalArea();
    cmbConstruction->setFocus();
}

void PanelZvHouseConstructions::dropShownRow()
{
    // The house stays chosen; only the row goes. Clearing the element also refills the materials
    // through its signal, so the material is cleared after it. The inputs are taken as shown last,
    // when all fields are empty, so that the cleared form does not count as changed.
    keptRow.clear();
    cmbConstruction->cmbComboBox->select(QString());
    cmbMaterial->cmbComboBox->select(QString());
    edComment->clear();
    formShowsNewRecord();
    takeInputsAsShown();
}

void PanelZvHouseConstructions::pbContextSearchAddress_clicked()
{
    // The search answers through ContextAddress() with the key of the house found.
    openHouseSearch(this, SLOT(ContextAddress(QString)));
}

// A plain select() would not count as the user's choice, and typedAreaMayGo() would then let an
// unsaved area go without asking.
void PanelZvHouseConstructions::ContextAddress(QString AddressKey)
{
    // The house the user found: chosen by the user as in the combo.
    cmbHouse->chooseAsUser(AddressKey);
}

void PanelZvHouseConstructions::operateColumnInfo()
{
    // Without a house the first column also carries the house name and gets 500 instead of 200.
    // The widths therefore depend on the combo, and this has to run again after the house changes.
    // The fifth column, the house name, has no heading.
    const bool house = !cmbHouse->currentCode().isEmpty();
    const QList<int> widths = house ? QList<int>{200, 8, 200, 300, 5} : QList<int>{500, 8, 250, 230, 5};
    RefBookForm::setupTable(tblReference,
                            {tr("Элемент/оборудование"), QStringLiteral("House_Construction_Key"), tr("Материал"),
                             tr("Примечание")},
                            distributeColumnWidths(widths, {}, {1, 4}, 1100, 25), {1, 4});
    tblReference->setupColumns();
}

// ---- save, delete, clear -------------------------------------------------------------------

bool PanelZvHouseConstructions::saveHouseOnly()
{
    // With a house and an area but neither element nor material, Ok stores the area and makes no
    // passport row. Once either of the two is chosen, the full check of the row's fields applies.
    return !cmbHouse->currentCode().isEmpty() && !edTotalArea->text().isEmpty()
           && cmbConstruction->cmbComboBox->currentCode().isEmpty() && cmbMaterial->cmbComboBox->currentCode().isEmpty();
}

bool PanelZvHouseConstructions::checkInputExtra()
{
    // The comment takes no more than its column stores; cut, it would lose its end
    // without a word.
    return RefBookForm::textFits(edComment, commentLength, tr("Примечание"));
}

void PanelZvHouseConstructions::operateSaving()
{
    // Remembered now, because the clearing at the end may leave the combo without a house.
    const QString house = cmbHouse->currentCode();
    // An area typed for the house is above zero.
    if (!house.isEmpty() && !edTotalArea->text().isEmpty()
        && !PositiveFigure::check(edTotalArea, tr("Общая площадь")))
        return;
    if (saveHouseOnly()) {
        SaveArea();
        return;
    }
    // The area goes with the row before a window opened to choose one closes on it.
    if (!fineFields() || !writeRecordUnannounced())
        return;
    // Reads house and area from the form, so it has to come before the clearing. The row is
    // already written here: a user who refuses the change of area still keeps the row.
    SaveArea();
    announceSaved();
    operateClearing(false);
    selectHouseAgain(house);
}

void PanelZvHouseConstructions::operateDeletion()
{
    const QString house = cmbHouse->currentCode();
    // The question names the row as the list shows it (as stored): its element with its
    // material, and its house; without a house chosen the list puts the house before the
    // element.
    if (cmbList->currentIndex() >= 0) {
        // The names come from the list and not from the input fields, which may hold changes not
        // saved. The question has to be ready before the base deletion runs.
        QString element;
        QString houseName;
        shownRowNames(&element, &houseName);
        deleteQuestion = tr("Удалить запись «%1» (материал «%2») дома «%3» из справочника?")
                             .arg(element, currentListText(2), houseName);
    }
    QReferencePanel::operateDeletion();
    selectHouseAgain(house);
}

bool PanelZvHouseConstructions::shownRowNames(QString *element, QString *house) const
{
    // A new record gives false and leaves both texts untouched.
    if (formRecordCode().isEmpty())
        return false;
    *house = currentListText(4);
    *element = currentListText(0);
    // Without a house chosen the list shows "House 5 : Roof"; with the house name "House 5" the
    // prefix is ten characters long and "Roof" remains. With a house chosen the text has no prefix
    // and stays whole.
    const QString housePrefix = *house + QStringLiteral(" : ");
    if (element->startsWith(housePrefix))
        *element = element->mid(housePrefix.size());
    return true;
}

QString PanelZvHouseConstructions::unsavedInputWords()
{
    QString element;
    QString house;
    if (!shownRowNames(&element, &house))
        return QString();
    // Names the row as stored, even when another house or element has been picked in the form
    // since; a new record gives no words.
    return tr("изменения записи «%1» дома «%2»").arg(element, house);
}

QString PanelZvHouseConstructions::unsavedInputText()
{
    return UnsavedWords::sentence(unsavedInputWords());
}

void PanelZvHouseConstructions::selectHouseAgain(const QString &houseCode)
{
    // When this changes the combo's index, populate() runs and brings back the house's rows and
    // area. The selection is cleared last, so that the refilled table shows no row as chosen.
    cmbHouse->select(houseCode);
    operateColumnInfo();
    tblReference->clearSelection();
}

void PanelZvHouseConstructions::operateClearing(bool)
{
    // The argument is ignored, so operateSaving(), which passes false, gets the same clearing and
    // focus as the others. The focus goes to the element when a house is still chosen, otherwise
    // to the house.
    QAbstractBasePanel::operateClearing(true);
    if (!cmbHouse->currentCode().isEmpty())
        cmbConstruction->setFocus();
    else
        cmbHouse->setFocus();
    operateColumnInfo();
    tblReference->clearSelection();
}

void PanelZvHouseConstructions::operateClearing()
{
    operateClearing(true);
}

// ---- the house's area ------------------------------------------------------------------------

void PanelZvHouseConstructions::GetTotalArea()
{
    // Takes a fresh picture of the house's area and puts it into the field over whatever was typed
    // there, so a caller has to settle a typed area first.
    const QString house = cmbHouse->currentCode();
    const HouseAreaRows::Row newest = HouseAreaRows::newestRow(house);
    additionCode = newest.additionCode;
    totalArea = newest.area;
    additionYear = newest.year;
    yearReadAt = QDate::currentDate().year();
    yearRowRead = HouseAreaRows::rowOfYear(house, yearReadAt);
    // The house and its name are kept apart from the combo: when typedAreaMayGo() asks its
    // question, the combo already shows the next house.
    areaHouse = house;
    areaHouseName = cmbHouse->currentText();
    DecimalFields::putValue(edTotalArea, totalArea);
    edTotalArea->setEnabled(!house.isEmpty());
}

bool PanelZvHouseConstructions::areaTyped() const
{
    // With 1200.50 stored, 1200.5 typed is the same number and does not count, while 1300 does. An
    // emptied field does not count either, but any area typed for a house that has none stored
    // does.
    const QString area = edTotalArea->dbText();
    return !areaHouse.isEmpty() && !area.isEmpty()
           && (totalArea.isEmpty() || !compareNumbers(totalArea, QStringLiteral("="), area));
}

bool PanelZvHouseConstructions::typedAreaMayGo()
{
    // Only the user's own choice of a house asks: a row loaded (asked before), a save or a
    // clearing have settled what the form keeps.
    const QString house = cmbHouse->currentCode();
    if (!cmbHouse->changedByUser() || house == areaHouse || !areaTyped())
        return true;
    if (confirmed(tr("Общая площадь дома «%1» не сохранена. Показать другой дом и отказаться от неё?")
                      .arg(areaHouseName)))
        return true;
    // Unblocked, putting the old house back would run populate() again; the house would then equal
    // areaHouse, nothing would be asked, and GetTotalArea() would overwrite the very area the user
    // chose to keep.
    const QSignalBlocker blocker(cmbHouse);
    cmbHouse->select(areaHouse);
    return false;
}

void PanelZvHouseConstructions::SaveArea()
{
    const QString house = cmbHouse->currentCode();
    const QString area = edTotalArea->dbText();
    // Nothing is asked or written without a house, with an empty field or with the area already
    // stored, so operateSaving() may call this after each row.
    if (house.isEmpty() || area.isEmpty() || compareNumbers(totalArea, QStringLiteral("="), area))
        return;
    // The tariffs of the house's work plans are figured at its area: they follow it.
    const int plans = selectValue(QStringLiteral("SELECT COUNT(*) FROM %1zv_work_plans WHERE house_code = %2")
                                      .arg(tablePrefix, sqlValue(house)))
                          .toInt();
    const QString plansFollow =
        plans > 0 ? tr(" Тарифы планов работ этого дома (%1) будут пересчитаны по новой площади.").arg(plans) : QString();
    // The first area of a house is stored without a question; the note about the plans is thus
    // seen only when a stored area is replaced.
    if (!totalArea.isEmpty()
        && WindowMessage::question(this, tr("Изменение информации о доме"),
                                   tr("В базе имеется информация о другом значении общей площади дома. "
                                      "Изменить общую площадь?")
                                       + plansFollow,
                                   QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;

    // This calendar year's row of the house takes the area when there is one; otherwise a
    // new row is made for the year, carrying the newest row's data over when it had an area.
    // What was read of the year's row belongs to the year it was read in.
    const int year = QDate::currentDate().year();
    // Both rows are handed over as GetTotalArea() read them, not read afresh.
    HouseAreaRows::Row newest;
    newest.additionCode = additionCode;
    newest.area = totalArea;
    // A form opened in December and saved in January passes an empty row here, because the row it
    // read belongs to the old year.
    const HouseAreaRows::Row yearRow = year == yearReadAt ? yearRowRead : HouseAreaRows::Row();
    // On any other outcome the typed area and the old reading stay, so areaTyped() still reports
    // the area as unsaved.
    if (HouseAreaRows::saveYearArea(this, house, year, area, newest, yearRow) == HouseAreaRows::Outcome::Written)
        GetTotalArea();
}

// The element's name is trimmed because its list indents child elements; the materials are listed
// without an indent.
QList<RecordReference> PanelZvHouseConstructions::savedReferences()
{
    // The house is kept by beforeSave (keepHead), in words of its own.
    return {{StoredLinks::passportConstruction,
             cmbConstruction->cmbComboBox->currentCode(), cmbConstruction->cmbComboBox->currentText().trimmed()},
            {StoredLinks::passportMaterial, cmbMaterial->cmbComboBox->currentCode(),
             cmbMaterial->cmbComboBox->currentText()}};
}
