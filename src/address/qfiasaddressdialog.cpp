#include "qfiasaddressdialog.h"

#include "addressdialogform.h"
#include "database.h"
#include "fiaslistqueries.h"
#include "guifunctions.h"
#include "keyfilter.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The code of the first chosen combo of the list, "" when none is chosen.
QString firstChosenCode(std::initializer_list<QPopComboBox *> combos)
{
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

QFIASAddressDialog::QFIASAddressDialog(FiasAddressRecord *address, QWidget *parent)
    : QDialog(parent)
    , address(address)
{
    setupForm();
    setWindowModality(Qt::WindowModal);
    connect(pbOk, SIGNAL(clicked()), this, SLOT(pbOk_clicked()));
    connect(pbCancel, SIGNAL(clicked()), this, SLOT(pbCancel_clicked()));
    connect(cmbRegion, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbRegion_currentIndexChanged(int)));
    connectLevels();
    installFilterRecursive(this, this);

    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    showAddress(0);
    setInitialFocus();
    setAttribute(Qt::WA_DeleteOnClose);
}

int QFIASAddressDialog::getAddress(QWidget *parent, FiasAddressRecord *address)
{
    auto *dialog = new QFIASAddressDialog(address, parent);
    return dialog->exec();
}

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
    disconnectLevels();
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

    FiasAddressRecord chosen;
    chosen.setFromCodes(cmbRegion->currentCode(), cmbArea->currentCode(), cmbCity->currentCode(),
                        cmbTown->currentCode(), cmbStreet->currentCode(), cmbHouse->currentCode(), QString(),
                        QString(), QString(), QString(), QString(), true);
    edPostalIndex->setText(chosen.postalIndex);
    teCodes->setPlainText(QStringList{tr("Регион: %1").arg(chosen.regionCode), tr("Район: %1").arg(chosen.areaCode),
                                      tr("Город: %1").arg(chosen.cityCode),
                                      tr("Н.пункт: %1").arg(chosen.settlementCode),
                                      tr("Улица: %1").arg(chosen.streetCode), tr("Дом: %1").arg(chosen.houseCode)}
                              .join(QLatin1Char('\n')));
    connectLevels();
}

void QFIASAddressDialog::clearHouseParts()
{
    for (QSelLineEdit *edit : {edHouse, edBuilding, edStructure}) {
        edit->clear();
        edit->setEnabled(true);
    }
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
    refillAddressLevels(5);
    splitHouseText(oldText);
    populateObject();
}

void QFIASAddressDialog::cmbHouse_activated(int index)
{
    cmbHouse_currentIndexChanged(index, cmbHouse->currentText());
}

void QFIASAddressDialog::splitHouseText(const QString &text)
{
    clearHouseParts();
    if (cmbHouse->currentCode().isEmpty()) {
        edHouse->setText(text);
        cmbHouse->setCurrentIndex(-1);
        edBuilding->setFocus();
        return;
    }
    // "12 (Владение) корп.3 стр.1": the number, then the building and the structure.
    const QStringList parts = cmbHouse->currentText().split(QLatin1Char(' '), Qt::KeepEmptyParts, Qt::CaseSensitive);
    edHouse->setText(parts.value(0));
    for (int i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.contains(QStringLiteral("корп.")))
            edBuilding->setText(part.mid(5));
        else if (part.contains(QStringLiteral("стр.")))
            edStructure->setText(part.mid(4));
    }
    for (QSelLineEdit *edit : {edHouse, edBuilding, edStructure})
        edit->setEnabled(false);
}

// ---- showing and storing the record ---------------------------------------------------------

void QFIASAddressDialog::showAddress(int level)
{
    if (level < 0)
        return;
    if (level == 0) {
        cmbRegion->populate(FiasListQueries::objectList(FiasListQueries::Region, QString()));
        if (address->regionName.isEmpty())
            cmbRegion->selectSingle();
        else if (!address->regionCode.isEmpty())
            cmbRegion->select(address->regionCode);
        else
            cmbRegion->selectByName(address->regionName);
    }
    const QList<std::tuple<QPopComboBox *, const QString *, const QString *>> levels{
        {cmbArea, &address->areaCode, &address->areaName},
        {cmbCity, &address->cityCode, &address->cityName},
        {cmbTown, &address->settlementCode, &address->settlementName},
        {cmbStreet, &address->streetCode, &address->streetName}};
    for (int i = qMax(level, 1) - 1; i < levels.size() && level <= 4; ++i) {
        QPopComboBox *combo = std::get<0>(levels.at(i));
        const QString &code = *std::get<1>(levels.at(i));
        if (!code.isEmpty())
            combo->select(code);
        else
            combo->selectByName(*std::get<2>(levels.at(i)));
    }
    bool showRecordNumbers = true;
    if (!address->houseCode.isEmpty()) {
        cmbHouse->select(address->houseCode);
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
    edPostalIndex->setText(address->postalIndex);
}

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

void QFIASAddressDialog::storeAddress()
{
    const QList<std::tuple<QPopComboBox *, QString *, QString *>> levels{
        {cmbRegion, &address->regionCode, &address->regionName},
        {cmbArea, &address->areaCode, &address->areaName},
        {cmbCity, &address->cityCode, &address->cityName},
        {cmbTown, &address->settlementCode, &address->settlementName},
        {cmbStreet, &address->streetCode, &address->streetName}};
    for (const auto &level : levels) {
        QPopComboBox *combo = std::get<0>(level);
        *std::get<1>(level) = combo->currentCode();
        *std::get<2>(level) = combo->currentCode().isEmpty() ? QString() : combo->currentText();
    }
    address->houseCode = cmbHouse->currentCode();
    address->house = edHouse->text();
    address->building = edBuilding->text();
    address->structure = edStructure->text();
    address->flat = edFlat->text();
    address->room = roomAndIndexOffered ? edRoom->text() : QString();
    address->lookupPostalCodeAndOktmo();
    if (roomAndIndexOffered)
        address->postalIndex = edPostalIndex->text();
    if (objectCode)
        *objectCode = cmbObject->currentCode();
    if (address->houseCode.isEmpty()
        && (!address->house.isEmpty() || !address->building.isEmpty() || !address->structure.isEmpty()))
        address->findHouseGuid();
}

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
    storeAddress();
    emit addressIsSet();
    accept();
}

void QFIASAddressDialog::pbCancel_clicked()
{
    reject();
}

// ---- keyboard -----------------------------------------------------------------------------

bool QFIASAddressDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (enterKeyFilter(watched, event)) {
    case KeyNotHandled:
        return QDialog::eventFilter(watched, event);
    case KeyClear:
        clearWidgets(this, nullptr, nullptr);
        teCodes->clear();
        cmbRegion->setFocus();
        return true;
    default:
        return true;
    }
}

// ---- the object search ------------------------------------------------------------------

void QFIASAddressDialog::setObjectSearch(QString *objectCode, const QString &caption, const QString &queryTemplate,
                                         const QString &aliasPrefix, int flags)
{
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
    populateObject();
}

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
        numbers += edBuilding->text().isEmpty() ? QStringLiteral(" %1Building IS NULL AND ").arg(alias)
                                                : equals("Building", edBuilding->text());
        numbers += edStructure->text().isEmpty() ? QStringLiteral(" %1Structure IS NULL AND ").arg(alias)
                                                 : equals("Structure", edStructure->text());
        if (!house.isEmpty()) {
            numbers.chop(5);
            numbers = QStringLiteral(" OR (") + numbers + QLatin1Char(')');
        }
        condition += numbers;
    }
    if (!house.isEmpty())
        condition += QStringLiteral(") AND ");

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
    const bool search = !cmbHouse->currentCode().isEmpty() || !edHouse->text().isEmpty()
                        || ((searchFlags & 2) && !cmbStreet->currentCode().isEmpty());
    if (!search) {
        cmbObject->clear();
        return;
    }
    const QString condition = objectCondition();
    if (condition.isEmpty())
        return;
    cmbObject->populate(QString(queryTemplate).replace(QLatin1String("%1"), condition));
    cmbObject->selectSingle();
}
