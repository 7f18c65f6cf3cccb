/*
 * Lets the user choose an address from FIAS lists that depend on one another, and writes it to a
 * borrowed FiasAddressRecord on OK. A change at one level refills the lists below it through
 * refillAddressLevels(), each list taking the nearest chosen level above it as its parent. A
 * chosen house is split into the number, building and structure edits, which are otherwise typed
 * by hand. The record is shown once in the constructor, and what the lists lacked is remembered
 * then, so that storeAddress() can put it back if the choices are unchanged. An optional object
 * search, set up after construction, follows the chosen codes and numbers.
 */
#include "qfiasaddressdialog.h"

#include "addressdialogform.h"
#include "database.h"
#include "fiaslistqueries.h"
#include "guifunctions.h"
#include "keyfilter.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "typedinput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The code of the first chosen combo of the list, "" when none is chosen.
QString firstChosenCode(std::initializer_list<QPopComboBox *> combos)
{
    // The order of the arguments decides the result: callers pass the deepest level first, so the
    // code returned is that of the nearest chosen parent.
    for (QPopComboBox *combo : combos) {
        const QString code = combo->currentCode();
        if (!code.isEmpty())
            return code;
    }
    return QString();
}

// Fills a list with the statement; without a parent the list is emptied (it would list
// nothing), so that a closed address database reports its failure once.
void fillList(QPopComboBox *combo, const QString &parentCode, const QString &statement)
{
    combo->populate(parentCode.isEmpty() ? QString() : statement);
}

} // namespace

// The order of the steps matters. The level signals are connected before showAddress(), because
// selecting a region or an area must fill the next list before a code can be selected in it.
// rememberUnlisted() and watchUserEdits() come after it, as both take the shown record as their
// starting point. The record is borrowed and must outlive the dialog.
QFIASAddressDialog::QFIASAddressDialog(FiasAddressRecord *address, QWidget *parent)
    : QDialog(parent)
    , address(address)
{
    setupForm();
    setWindowModality(Qt::WindowModal);
    connect(pbOk, SIGNAL(clicked()), this, SLOT(pbOk_clicked()));
    connect(pbCancel, SIGNAL(clicked()), this, SLOT(pbCancel_clicked()));
    // The region's signal is connected once here and is not among those switched off during a
    // refill, since no refill touches the region list.
    connect(cmbRegion, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbRegion_currentIndexChanged(int)));
    connectLevels();
    // Typing over a chosen house gives its numbers up: the edits below open at once, so
    // that the focus leaving the list reaches them (the typed number goes into "Дом" and
    // the focus on to "Корпус").
    connect(cmbHouse->lineEdit(), &QLineEdit::textEdited, this, [this]() {
        if (houseNumbersListed) {
            for (QSelLineEdit *edit : {edHouse, edBuilding, edStructure})
                edit->setEnabled(true);
        }
    });
    // Routes the events of the dialog and its children through eventFilter(), where Enter and Esc
    // get their meaning.
    installFilterRecursive(this, this);

    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // rect() is in the dialog's own coordinates, so the difference is the top left corner that
        // centres it. On an area of 1920x1080 at 0,0 a dialog of 600x400 goes to 959 - 299 = 660
        // and 539 - 199 = 340.
        move(area.center() - rect().center());
    }
    showAddress(0);
    rememberUnlisted();
    setInitialFocus();
    shownAddress = AddressDialogForm::watchUserEdits(this);
    setAttribute(Qt::WA_DeleteOnClose);
}

// Runs the dialog modally and returns its result code. The dialog has WA_DeleteOnClose set and is
// gone once exec() returns, so the pointer must not be used after that; the outcome is read from
// the record.
int QFIASAddressDialog::getAddress(QWidget *parent, FiasAddressRecord *address)
{
    auto *dialog = new QFIASAddressDialog(address, parent);
    return dialog->exec();
}

// Called by the constructor and again at the end of each refill. UniqueConnection keeps a repeated
// call from making a slot run twice for one signal.
void QFIASAddressDialog::connectLevels()
{
    connect(cmbArea, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbArea_currentIndexChanged(int)),
            Qt::UniqueConnection);
    connect(cmbCity, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbCity_currentIndexChanged(int)),
            Qt::UniqueConnection);
    connect(cmbTown, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbTown_currentIndexChanged(int)),
            Qt::UniqueConnection);
    connect(cmbStreet, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbStreet_currentIndexChanged(int)),
            Qt::UniqueConnection);
    connect(cmbHouse, SIGNAL(selectionChanged(int, QString)), this,
            SLOT(cmbHouse_currentIndexChanged(int, QString)), Qt::UniqueConnection);
    connect(cmbHouse, SIGNAL(activated(int)), this, SLOT(cmbHouse_activated(int)), Qt::UniqueConnection);
}

// Must name the same signal and slot pairs as connectLevels(): a pair missing here would stay
// active during a refill and start another one inside it.
void QFIASAddressDialog::disconnectLevels()
{
    disconnect(cmbArea, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbArea_currentIndexChanged(int)));
    disconnect(cmbCity, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbCity_currentIndexChanged(int)));
    disconnect(cmbTown, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbTown_currentIndexChanged(int)));
    disconnect(cmbStreet, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbStreet_currentIndexChanged(int)));
    disconnect(cmbHouse, SIGNAL(selectionChanged(int, QString)), this,
               SLOT(cmbHouse_currentIndexChanged(int, QString)));
    disconnect(cmbHouse, SIGNAL(activated(int)), this, SLOT(cmbHouse_activated(int)));
}

// ---- the cascade ------------------------------------------------------------------------

void QFIASAddressDialog::refillAddressLevels(int level)
{
    using namespace FiasListQueries;
    // Clearing and filling a combo changes its index. With the signals left on, each step below
    // would start the cascade again from its own level.
    disconnectLevels();
    // The level is the one that has just changed: 0 region, 1 area, 2 city, 3 town, 4 street, 5
    // house. With 2, the house, its numbers, the street and the town are cleared, then the town,
    // street and house lists are refilled, while area and city keep their choice. With 5 no list
    // is touched and only the index and the codes below are renewed.
    if (level <= 3) {
        cmbHouse->clear();
        clearHouseParts();
    }
    if (level <= 2)
        cmbStreet->clear();
    if (level <= 1)
        cmbTown->clear();
    if (level == 0) {
        cmbCity->clear();
        const QString region = cmbRegion->currentCode();
        fillList(cmbArea, region, objectList(Area, region));
    }
    // The lists are refilled from the top down, because each parent is read from combos that must
    // already hold their new state. A level may be skipped: with no area chosen, the cities are
    // those listed directly under the region.
    if (level <= 1) {
        const QString parent = firstChosenCode({cmbArea, cmbRegion});
        fillList(cmbCity, parent, objectList(City, parent));
    }
    if (level <= 2) {
        const QString parent = firstChosenCode({cmbCity, cmbArea, cmbRegion});
        fillList(cmbTown, parent, objectList(Settlement, parent, address->settlementFilter));
    }
    if (level <= 3) {
        const QString parent = firstChosenCode({cmbTown, cmbCity, cmbArea, cmbRegion});
        fillList(cmbStreet, parent, objectList(Street, parent, address->streetFilter));
    }
    if (level <= 4) {
        clearHouseParts();
        const QString parent = firstChosenCode({cmbStreet, cmbTown, cmbCity, cmbArea, cmbRegion});
        fillList(cmbHouse, parent, houseList(parent));
    }

    // A temporary record works out the index and the codes of the present choice. The caller's
    // record stays untouched until OK, so that Cancel has nothing to undo.
    FiasAddressRecord chosen;
    chosen.setFromCodes(cmbRegion->currentCode(), cmbArea->currentCode(), cmbCity->currentCode(),
                        cmbTown->currentCode(), cmbStreet->currentCode(), cmbHouse->currentCode(), QString(),
                        QString(), QString(), QString(), QString(), true);
    // The register's index is proposed only into a field the user has not typed into.
    if (!TypedInput::typedInto(edPostalIndex))
        edPostalIndex->setText(chosen.postalIndex);
    teCodes->setPlainText(QStringList{tr("Регион: %1").arg(chosen.regionCode), tr("Район: %1").arg(chosen.areaCode),
                                      tr("Город: %1").arg(chosen.cityCode),
                                      tr("Н.пункт: %1").arg(chosen.settlementCode),
                                      tr("Улица: %1").arg(chosen.streetCode), tr("Дом: %1").arg(chosen.houseCode)}
                              .join(QLatin1Char('\n')));
    // The signals come back only after the last list is filled; from here on a choice by the user
    // starts the cascade again.
    connectLevels();
}

// Empties the three number edits, opens them for typing and marks them as not taken from the list.
// The three go together: a disabled edit with the flag down could not be reopened by typing into
// the house list.
void QFIASAddressDialog::clearHouseParts()
{
    for (QSelLineEdit *edit : {edHouse, edBuilding, edStructure}) {
        edit->clear();
        edit->setEnabled(true);
    }
    houseNumbersListed = false;
}

void QFIASAddressDialog::cmbRegion_currentIndexChanged(int)
{
    refillAddressLevels(0);
}

void QFIASAddressDialog::cmbArea_currentIndexChanged(int)
{
    refillAddressLevels(1);
}

void QFIASAddressDialog::cmbCity_currentIndexChanged(int)
{
    refillAddressLevels(2);
    // The object search reads the chosen codes, so it runs after the refill has dropped the lower
    // levels that no longer apply.
    populateObject();
}

void QFIASAddressDialog::cmbTown_currentIndexChanged(int)
{
    refillAddressLevels(3);
    populateObject();
}

void QFIASAddressDialog::cmbStreet_currentIndexChanged(int)
{
    refillAddressLevels(4);
    populateObject();
}

void QFIASAddressDialog::cmbHouse_currentIndexChanged(int, QString oldText)
{
    // The focus leaves the house list for its own drop-down: nothing is chosen yet.
    if (cmbHouse->view() && cmbHouse->view()->isVisible())
        return;
    // Left with no house chosen before, none now and nothing typed: the numbers typed
    // into the edits below (and the postal index) stay as they are.
    if (cmbHouse->currentCode().isEmpty() && oldText.trimmed().isEmpty() && !houseNumbersListed)
        return;
    // Level 5 refills no list, so the house choice survives; only the proposed postal index and
    // the displayed codes follow it.
    refillAddressLevels(5);
    splitHouseText(oldText);
    // Has to follow splitHouseText(), since the search condition is built from the number edits
    // filled there.
    populateObject();
}

void QFIASAddressDialog::cmbHouse_activated(int index)
{
    // Picking an entry from the drop-down takes the same path as leaving the list, with the
    // current text standing for the old one.
    cmbHouse_currentIndexChanged(index, cmbHouse->currentText());
}

void QFIASAddressDialog::splitHouseText(const QString &text)
{
    const bool numbersFromList = houseNumbersListed;
    // Without a code the text is no listed house: it is treated as a number typed by hand and
    // moved to the house edit, and the combo is left with no selection.
    if (cmbHouse->currentCode().isEmpty()) {
        const QString typed = text.trimmed();
        cmbHouse->setCurrentIndex(-1);
        if (typed.isEmpty()) {
            // A chosen house given up: its numbers go with it; typed ones stay.
            if (numbersFromList)
                clearHouseParts();
            return;
        }
        clearHouseParts();
        edHouse->setText(typed);
        // Left for the next field (Tab, Enter), the number is in "Дом" now: the building
        // follows. Where the user put the focus otherwise, it stays.
        if (QApplication::focusWidget() == edHouse)
            edBuilding->setFocus();
        return;
    }
    clearHouseParts();
    // "12 (Владение) корп.3 стр.1": the number, then the building and the structure.
    const QStringList parts = cmbHouse->currentText().split(QLatin1Char(' '), Qt::KeepEmptyParts, Qt::CaseSensitive);
    edHouse->setText(parts.value(0));
    // For the text above, the parts are "12", "(Владение)", "корп.3" and "стр.1". mid(5) skips
    // "корп." and leaves 3, mid(4) skips "стр." and leaves 1. The part in brackets matches neither
    // mark and is passed over.
    for (int i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.contains(QStringLiteral("корп.")))
            edBuilding->setText(part.mid(5));
        else if (part.contains(QStringLiteral("стр.")))
            edStructure->setText(part.mid(4));
    }
    // Numbers of a listed house are locked so that they cannot drift from its code. They open
    // again through clearHouseParts() or when the user types into the house list.
    for (QSelLineEdit *edit : {edHouse, edBuilding, edStructure})
        edit->setEnabled(false);
    houseNumbersListed = true;
}

// ---- showing and storing the record ---------------------------------------------------------

void QFIASAddressDialog::showAddress(int level)
{
    if (level < 0)
        return;
    // Filling and selecting the region comes first, as its change signal fills the lists that the
    // loop below selects from.
    if (level == 0) {
        cmbRegion->populate(FiasListQueries::objectList(FiasListQueries::Region, QString()));
        if (address->regionName.isEmpty())
            cmbRegion->selectSingle();
        else if (!address->regionCode.isEmpty())
            cmbRegion->selectIfListed(address->regionCode);
        else
            cmbRegion->selectByName(address->regionName);
    }
    const QList<std::tuple<QPopComboBox *, const QString *, const QString *>> levels{
        {cmbArea, &address->areaCode, &address->areaName},
        {cmbCity, &address->cityCode, &address->cityName},
        {cmbTown, &address->settlementCode, &address->settlementName},
        {cmbStreet, &address->streetCode, &address->streetName}};
    // The table starts at the area, so levels 0 and 1 both begin at index 0 and level 4 begins at
    // index 3, the street. A level above 4 skips the loop and shows only the house and the text
    // fields. Going downwards matters: each selection refills the list that the next one searches.
    for (int i = qMax(level, 1) - 1; i < levels.size() && level <= 4; ++i) {
        QPopComboBox *combo = std::get<0>(levels.at(i));
        const QString &code = *std::get<1>(levels.at(i));
        if (!code.isEmpty())
            combo->selectIfListed(code);
        else
            combo->selectByName(*std::get<2>(levels.at(i)));
    }
    bool showRecordNumbers = true;
    if (!address->houseCode.isEmpty()) {
        // A house the address book lacks is shown by the numbers stored with the address.
        cmbHouse->selectIfListed(address->houseCode);
        // Called directly so that the numbers are split, or found missing, before the next line
        // decides whether the record's own numbers are shown.
        cmbHouse_currentIndexChanged(cmbHouse->currentIndex(), cmbHouse->currentText());
        showRecordNumbers = cmbHouse->currentCode().isEmpty();
    }
    if (showRecordNumbers) {
        edHouse->setText(address->house);
        edBuilding->setText(address->building);
        edStructure->setText(address->structure);
    }
    edFlat->setText(address->flat);
    edRoom->setText(address->room);
    // Set last, because the refills above propose the register's index in this field and the index
    // stored in the record has to win.
    edPostalIndex->setText(address->postalIndex);
}

// Puts the focus on the level after the deepest one chosen: on the house list when a street is
// chosen without a house, on the flat when the house is chosen too. A city and a town count alike,
// since streets may belong to either.
void QFIASAddressDialog::setInitialFocus()
{
    const auto chosen = [](QPopComboBox *combo) { return !combo->currentCode().isEmpty(); };
    QWidget *target = cmbRegion;
    if (chosen(cmbHouse))
        target = edFlat;
    else if (chosen(cmbStreet))
        target = cmbHouse;
    else if (chosen(cmbCity) || chosen(cmbTown))
        target = cmbStreet;
    else if (chosen(cmbArea))
        target = cmbCity;
    else if (chosen(cmbRegion))
        target = cmbArea;
    if (auto *combo = qobject_cast<QPopComboBox *>(target))
        combo->setFocus();
    else if (auto *edit = qobject_cast<QSelLineEdit *>(target))
        edit->setFocus();
}

// The fixed order, region to house as indexes 0 to 5, is shared with the lists in
// rememberUnlisted() and storeAddress(); a change here must be made there as well.
QStringList QFIASAddressDialog::chosenCodes() const
{
    QStringList codes;
    for (QPopComboBox *combo : {cmbRegion, cmbArea, cmbCity, cmbTown, cmbStreet, cmbHouse})
        codes << combo->currentCode();
    return codes;
}

QStringList QFIASAddressDialog::houseNumbers() const
{
    // A number typed with spaces around it is the number.
    return {edHouse->text().trimmed(), edBuilding->text().trimmed(), edStructure->text().trimmed()};
}

// Takes a snapshot of the dialog as opened. For a level where the record has a code but the combo
// shows none, the code and name are kept aside; the other levels get empty strings, so that the
// indexes still match the levels. The house has no name of its own.
void QFIASAddressDialog::rememberUnlisted()
{
    openedCodes = chosenCodes();
    openedNumbers = houseNumbers();
    const QStringList recordCodes{address->regionCode, address->areaCode,  address->cityCode,
                                  address->settlementCode, address->streetCode, address->houseCode};
    const QStringList recordNames{address->regionName, address->areaName,   address->cityName,
                                  address->settlementName, address->streetName, QString()};
    unlistedCodes.clear();
    unlistedNames.clear();
    for (int level = 0; level < recordCodes.size(); ++level) {
        const bool unlisted = openedCodes.at(level).isEmpty() && !recordCodes.at(level).isEmpty();
        unlistedCodes << (unlisted ? recordCodes.at(level) : QString());
        unlistedNames << (unlisted ? recordNames.at(level) : QString());
    }
}

void QFIASAddressDialog::storeAddress()
{
    // Nothing chosen otherwise since the dialog opened: what the record held that the
    // lists lack stays (a house the register has retired since, with its numbers).
    const bool listsAsOpened = chosenCodes() == openedCodes;
    const QList<std::tuple<QPopComboBox *, QString *, QString *>> levels{
        {cmbRegion, &address->regionCode, &address->regionName},
        {cmbArea, &address->areaCode, &address->areaName},
        {cmbCity, &address->cityCode, &address->cityName},
        {cmbTown, &address->settlementCode, &address->settlementName},
        {cmbStreet, &address->streetCode, &address->streetName}};
    for (int level = 0; level < levels.size(); ++level) {
        QPopComboBox *combo = std::get<0>(levels.at(level));
        QString code = combo->currentCode();
        QString name = code.isEmpty() ? QString() : combo->currentText();
        // Example: the record's street is missing from the list, so its combo opened empty. If no
        // list choice has changed by OK, the street's code and name are written back. If another
        // city was chosen meanwhile, the old street would not belong to it and is dropped.
        if (code.isEmpty() && listsAsOpened && !unlistedCodes.value(level).isEmpty()) {
            code = unlistedCodes.value(level);
            name = unlistedNames.value(level);
        }
        *std::get<1>(levels.at(level)) = code;
        *std::get<2>(levels.at(level)) = name;
    }
    const QStringList numbers = houseNumbers();
    address->houseCode = cmbHouse->currentCode();
    // The house needs a stricter test than the other levels: a number typed anew means another
    // house, so the unlisted code returns only while all three numbers are as they were at
    // opening.
    if (address->houseCode.isEmpty() && listsAsOpened && numbers == openedNumbers)
        address->houseCode = unlistedCodes.value(5);
    address->house = numbers.at(0);
    address->building = numbers.at(1);
    address->structure = numbers.at(2);
    address->flat = edFlat->text().trimmed();
    address->room = roomAndIndexOffered ? edRoom->text().trimmed() : QString();
    // The lookup needs the codes and numbers stored above. It precedes the index field on purpose:
    // where the index is offered, the text of the field replaces any looked-up one, even when it
    // is empty.
    address->lookupPostalCodeAndOktmo();
    if (roomAndIndexOffered)
        address->postalIndex = edPostalIndex->text().trimmed();
    if (objectCode)
        *objectCode = cmbObject->currentCode();
    // Only numbers typed without a listed house need this search. A house code that was chosen or
    // kept from the record is not searched for again.
    if (address->houseCode.isEmpty()
        && (!address->house.isEmpty() || !address->building.isEmpty() || !address->structure.isEmpty()))
        address->findHouseGuid();
}

// When not offered, the room is cleared here and stored as empty, and the index field only
// displays: storeAddress() then does not copy its text to the record.
void QFIASAddressDialog::offerRoomAndIndex(bool offered)
{
    roomAndIndexOffered = offered;
    lblRoom->setVisible(offered);
    edRoom->setVisible(offered);
    if (!offered)
        edRoom->clear();
    edPostalIndex->setReadOnly(!offered);
    edPostalIndex->setFocusPolicy(offered ? Qt::StrongFocus : Qt::NoFocus);
    if (!offered)
        AddressDialogForm::shadeAsReadOnly(edPostalIndex);
}

void QFIASAddressDialog::pbOk_clicked()
{
    // The record is filled before addressIsSet() is emitted, so receivers of the signal already
    // find the new address in it.
    storeAddress();
    emit addressIsSet();
    accept();
}

void QFIASAddressDialog::pbCancel_clicked()
{
    reject();
}

// ---- keyboard -----------------------------------------------------------------------------

void QFIASAddressDialog::closeEvent(QCloseEvent *event)
{
    // The question is asked only while the dialog is on the screen; one already hidden closes
    // without it.
    if (isVisible() && !AddressDialogForm::mayCancel(this, shownAddress)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool QFIASAddressDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the filter has dealt with are swallowed by returning true, so that QDialog does not act
    // on the same key a second time.
    switch (enterKeyFilter(watched, event)) {
    case KeyNotHandled:
        return QDialog::eventFilter(watched, event);
    case KeyClear:
        // Esc is "Отмена": something changed goes only after the question.
        if (AddressDialogForm::mayCancel(this, shownAddress))
            pbCancel_clicked();
        return true;
    default:
        return true;
    }
}

// ---- the object search ------------------------------------------------------------------

void QFIASAddressDialog::setObjectSearch(QString *objectCode, const QString &caption, const QString &queryTemplate,
                                         const QString &aliasPrefix, int flags)
{
    // Without a place for the result or a query there is no search, and the dialog stays as it
    // was. The pointer is borrowed: storeAddress() writes the chosen object's code through it on
    // OK.
    if (!objectCode || queryTemplate.isEmpty())
        return;
    this->objectCode = objectCode;
    this->queryTemplate = queryTemplate;
    this->aliasPrefix = aliasPrefix;
    searchFlags = flags;
    lblObject->setText(caption);
    lblObject->show();
    cmbObject->show();
    for (QSelLineEdit *edit : {edHouse, edBuilding, edStructure, edFlat, edRoom})
        connect(edit, SIGNAL(textEditingFinished()), this, SLOT(populateObject()), Qt::UniqueConnection);
    cmbObject->clear();
    // The record was shown in the constructor, before a query was set, so the search for the
    // address already on display has to be started here.
    populateObject();
}

// Builds a WHERE fragment in which each condition ends in " AND ", so the query template must go
// on with a further condition after its "%1". It is empty when no city, town or street is chosen,
// because house numbers alone would match houses anywhere.
QString QFIASAddressDialog::objectCondition() const
{
    const QString alias = aliasPrefix.isEmpty() ? QString() : aliasPrefix + QLatin1Char('.');
    const auto equals = [&alias](const char *column, const QString &value) {
        return QStringLiteral(" %1%2 = %3 AND ").arg(alias, QLatin1String(column), sqlQuoted(value));
    };
    QString condition;
    const QList<QPair<const char *, QPopComboBox *>> objects{
        {"FIAS_City_Code", cmbCity}, {"FIAS_Town_Code", cmbTown}, {"FIAS_Street_Code", cmbStreet}};
    for (const auto &object : objects) {
        if (!object.second->currentCode().isEmpty())
            condition += equals(object.first, object.second->currentCode());
    }
    if (condition.isEmpty())
        return condition;

    const QString house = cmbHouse->currentCode();
    if (!house.isEmpty())
        condition += QStringLiteral(" (%1FIAS_House_Code = %2 ").arg(alias, sqlQuoted(house));
    if (!edHouse->text().isEmpty()) {
        QString numbers = equals("House", edHouse->text());
        // An empty building or structure must be NULL in the row: house 12 typed alone does not
        // find 12 with building 3.
        numbers += edBuilding->text().isEmpty() ? QStringLiteral(" %1Building IS NULL AND ").arg(alias)
                                                : equals("Building", edBuilding->text());
        numbers += edStructure->text().isEmpty() ? QStringLiteral(" %1Structure IS NULL AND ").arg(alias)
                                                 : equals("Structure", edStructure->text());
        if (!house.isEmpty()) {
            // With a house chosen, a row may match by its code or by its numbers. chop(5) removes
            // the last " AND " before the bracket closes, giving (code = x OR (House = 12 AND
            // Building IS NULL AND Structure IS NULL)) AND.
            numbers.chop(5);
            numbers = QStringLiteral(" OR (") + numbers + QLatin1Char(')');
        }
        condition += numbers;
    }
    if (!house.isEmpty())
        condition += QStringLiteral(") AND ");

    // Flag 1 means that flat and room are found in joined tables, which the query template has to
    // name R1 and R2; otherwise they are columns of the address row itself.
    if (searchFlags & 1) {
        if (!edFlat->text().isEmpty())
            condition += QStringLiteral(" R1.Room_Number = %1 AND ").arg(sqlQuoted(edFlat->text()));
        if (!edRoom->text().isEmpty())
            condition += QStringLiteral(" R2.Room_Number = %1 AND ").arg(sqlQuoted(edRoom->text()));
    } else {
        if (!edFlat->text().isEmpty())
            condition += equals("Flat", edFlat->text());
        if (!edRoom->text().isEmpty())
            condition += equals("Room", edRoom->text());
    }
    return condition;
}

void QFIASAddressDialog::populateObject()
{
    if (queryTemplate.isEmpty())
        return;
    // A search needs a house, chosen or typed; flag 2 lets a chosen street be enough. Without
    // these the object list is emptied, so that no object of an earlier address can be stored.
    const bool search = !cmbHouse->currentCode().isEmpty() || !edHouse->text().isEmpty()
                        || ((searchFlags & 2) && !cmbStreet->currentCode().isEmpty());
    if (!search) {
        cmbObject->clear();
        return;
    }
    const QString condition = objectCondition();
    if (condition.isEmpty())
        return;
    // replace() is used rather than arg(), so other per cent signs in the template, such as those
    // of LIKE patterns, stay as they are.
    cmbObject->populate(QString(queryTemplate).replace(QLatin1String("%1"), condition));
    cmbObject->selectSingle();
}
