/*
 * Lets the user pick an address level by level and copies it into the caller's record on OK. The
 * record's names are first selected in the lists from the region down; afterwards a change in one
 * list refills those below it and recomputes the code and the proposed postal index. The read-only
 * code field carries the result: the object search filters by it and OK stores it. The constructor
 * builds the form, connects it and fills it, in that order, and OK or Cancel informs the parent
 * before the dialog closes.
 */
#include "qaddressdialog.h"

#include "addressdialogform.h"
#include "addressrecord.h"
#include "database.h"
#include "guifunctions.h"
#include "keyfilter.h"
#include "qpopadrcombobox.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "sqltextbuilders.h"
#include "typedinput.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int narrowWidth = 380;
constexpr int wideWidth = 760;
constexpr int dialogHeight = 200;

} // namespace

using namespace AddressDialogForm;

QAddressDialog::QAddressDialog(AddressRecord *address, QWidget *parent, const QString &title, int mode)
    : QDialog(parent)
    , address(address)
    , title(title)
    , mode(mode)
{
    setupForm();
    connectSignals();
    installFilterRecursive(this, this);
    centreOnScreen();
    showAddress(0);
    // An object the lists cannot show (a street the classifier no longer lists, or no
    // classifier loaded) stays the record's object until the user chooses another: its
    // code is shown, and OK keeps it rather than the code of its town.
    if (!address->code.isEmpty() && edCode->text() != address->code)
        edCode->setText(address->code);
    setInitialFocus();
    // Taken last, so the filling above is not mistaken for the user's change when Esc or the close
    // button asks.
    shownAddress = AddressDialogForm::watchUserEdits(this);
}

int QAddressDialog::getAddress(QWidget *parent, AddressRecord *address, const QString &title, int mode)
{
    QAddressDialog dialog(address, parent, title, mode);
    return dialog.exec();
}

void QAddressDialog::setupForm()
{
    setObjectName(QStringLiteral("QAddressDialog"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(narrowWidth, dialogHeight);
    if (title.isEmpty()) {
        setWindowTitle(tr("Адрес"));
        setFixedSize(narrowWidth, dialogHeight);
    } else {
        setWindowTitle(title);
        setFixedSize(wideWidth, dialogHeight);
    }

    const Frame form = frame(this);
    QGridLayout *grid = form.grid;

    const QStringList levelCaptions{tr("Регион"), tr("Район"), tr("Город"), tr("Нас. пункт"), tr("Улица")};
    const QStringList levelNames{QStringLiteral("cmbRegion"), QStringLiteral("cmbArea"), QStringLiteral("cmbCity"),
                                 QStringLiteral("cmbTown"), QStringLiteral("cmbStreet")};
    // The index is the level throughout this class: 0 region, 1 area, 2 city, 3 settlement, 4
    // street. This array, the one in levelCombo and the names in showAddress must keep the same
    // order.
    QPopAdrComboBox **combos[] = {&cmbRegion, &cmbArea, &cmbCity, &cmbTown, &cmbStreet};
    for (int level = 0; level < 5; ++level) {
        grid->addWidget(caption(this, levelCaptions.at(level)), level, 0);
        auto *combo = new QPopAdrComboBox(this);
        combo->setObjectName(levelNames.at(level));
        grid->addWidget(combo, level, 1, 1, 5);
        *combos[level] = combo;
    }

    edHouse = partEdit(this, QStringLiteral("edHouse"), QStringLiteral("House"));
    edBuilding = partEdit(this, QStringLiteral("edBuilding"), QStringLiteral("Building"));
    edFlat = partEdit(this, QStringLiteral("edFlat"), QStringLiteral("Flat"));
    edRoom = partEdit(this, QStringLiteral("edRoom"), QStringLiteral("Room"));
    edPostalIndex = partEdit(this, QStringLiteral("edPostalIndex"), QStringLiteral("Postal_Index"));
    grid->addWidget(caption(this, tr("Дом")), 5, 0);
    grid->addWidget(edHouse, 5, 1);
    grid->addWidget(caption(this, tr("Корпус")), 5, 2);
    grid->addWidget(edBuilding, 5, 3);
    grid->addWidget(caption(this, tr("Квартира")), 5, 4);
    grid->addWidget(edFlat, 5, 5);
    grid->addWidget(caption(this, tr("Комната")), 6, 0);
    grid->addWidget(edRoom, 6, 1);
    grid->addWidget(caption(this, tr("Индекс")), 6, 4);
    grid->addWidget(edPostalIndex, 6, 5);

    addObjectRow(this, grid, 7, &lblObject, &cmbObject);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(3);
    buttons->setSizeConstraint(QLayout::SetMinimumSize);
    edCode = new QLineEdit(this);
    edCode->setObjectName(QStringLiteral("edCode"));
    // The code is derived from the lists, not typed. The field is also the working copy that
    // populateObject and storeAddress read back.
    edCode->setReadOnly(true);
    shadeAsReadOnly(edCode);
    pbOk = boldButton(this, QStringLiteral("pbOk"), tr("Ok"));
    pbCancel = boldButton(this, QStringLiteral("pbCancel"), tr("Отмена"));
    pbSelection = boldButton(this, QStringLiteral("pbSelection"), tr("Подбор"));
    pbSelection->setVisible(!title.isEmpty());
    buttons->addWidget(edCode);
    buttons->addWidget(pbOk);
    buttons->addWidget(pbCancel);
    buttons->addWidget(pbSelection);
    form.column->addLayout(buttons);

    // The code field was created before the buttons; these two calls move it behind OK and Cancel.
    setTabOrder(cmbObject, pbOk);
    setTabOrder(pbCancel, edCode);
}

// The string-based connections are resolved at run time: a renamed slot still compiles, and its
// connection then fails with no more than a warning.
void QAddressDialog::connectSignals()
{
    connect(pbOk, SIGNAL(clicked()), this, SLOT(pbOk_clicked()));
    connect(pbCancel, SIGNAL(clicked()), this, SLOT(pbCancel_clicked()));
    connect(pbSelection, SIGNAL(clicked()), this, SLOT(pbSelection_clicked()));
    connect(cmbRegion, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbRegion_currentIndexChanged(int)));
    connect(cmbArea, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbArea_currentIndexChanged(int)));
    connect(cmbCity, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbCity_currentIndexChanged(int)));
    connect(cmbTown, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbTown_currentIndexChanged(int)));
    connect(cmbStreet, SIGNAL(currentIndexChanged(int)), this, SLOT(cmbStreet_currentIndexChanged(int)));
}

void QAddressDialog::centreOnScreen()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The area's origin is added because a second screen need not start at 0. On an area of 1920
    // by 1040 at 0, 0 the narrow dialog lands at 770, 420.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

QPopAdrComboBox *QAddressDialog::levelCombo(int level) const
{
    QPopAdrComboBox *const combos[] = {cmbRegion, cmbArea, cmbCity, cmbTown, cmbStreet};
    return level >= 0 && level < 5 ? combos[level] : nullptr;
}

int QAddressDialog::deepestChosenLevel() const
{
    for (int level = 4; level >= 0; --level) {
        if (levelCombo(level)->currentIndex() >= 0)
            return level;
    }
    return -1;
}

// Walks up over levels left empty. With a region and a city chosen and no settlement,
// chosenCode(3) gives the city's code, which then serves as the parent of the street list. A level
// above 4 counts as 4.
QString QAddressDialog::chosenCode(int level) const
{
    for (int l = qMin(level, 4); l >= 0; --l) {
        QPopAdrComboBox *combo = levelCombo(l);
        if (combo->currentIndex() >= 0)
            return combo->currentCode();
    }
    return QString();
}

// Called with the level that changed: 2 refills settlements and streets, 4 no list at all. The
// order from top to bottom matters, since each list takes its parent code from the selections
// above, which the previous populate may have changed.
void QAddressDialog::refillAddressLevels(int level)
{
    KladrTables *tables = address->tables;
    if (level == 0)
        cmbArea->populate(tables, 1, chosenCode(0), nullptr);
    if (level <= 1)
        cmbCity->populate(tables, 2, chosenCode(1), nullptr);
    if (level <= 2)
        cmbTown->populate(tables, 3, chosenCode(2), address->settlementFilter);
    if (level <= 3)
        cmbStreet->populate(tables, 4, chosenCode(3), address->streetFilter);
    const QString code = chosenCode(4);
    edCode->setText(code);
    // The classifier's index is proposed only into a field the user has not typed into.
    if (!TypedInput::typedInto(edPostalIndex))
        edPostalIndex->setText(address->lookupPostalIndex(level, code));
}

void QAddressDialog::cmbRegion_currentIndexChanged(int)
{
    refillAddressLevels(0);
}

void QAddressDialog::cmbArea_currentIndexChanged(int)
{
    refillAddressLevels(1);
}

void QAddressDialog::cmbCity_currentIndexChanged(int)
{
    refillAddressLevels(2);
}

void QAddressDialog::cmbTown_currentIndexChanged(int)
{
    refillAddressLevels(3);
}

void QAddressDialog::cmbStreet_currentIndexChanged(int)
{
    refillAddressLevels(4);
}

// Cuts the last word as the abbreviation: "Нижний Новгород г" gives "Нижний Новгород". With the
// mode bit set, a name of several words is therefore expected to end with one; a single word stays
// whole.
QString QAddressDialog::nameForMatch(const QString &name) const
{
    if (!(mode & NamesWithoutSocr))
        return name;
    const int blank = name.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.left(blank);
}

// Selects the record's names from `level` down and leaves the choices above as they are. Each list
// has to be refilled before the next name can be looked for in it.
void QAddressDialog::showAddress(int level)
{
    if (level < 0)
        return;
    // The refills below look the postal index up; the record's own one wins.
    const QString recordIndex = address->postalIndex;
    const QString names[] = {address->regionName, address->areaName, address->cityName, address->settlementName,
                             address->streetName};
    if (level == 0)
        cmbRegion->populate(address->tables, 0, QString(), nullptr);
    for (int l = level; l <= 4; ++l) {
        levelCombo(l)->selectByName(nameForMatch(names[l]));
        // Called outright, because a selection that leaves the index unchanged emits no signal,
        // and the lists below would not be refilled.
        refillAddressLevels(l);
    }
    edHouse->setText(address->house);
    edBuilding->setText(address->building);
    edFlat->setText(address->flat);
    edRoom->setText(address->room);
    if (!recordIndex.isEmpty())
        edPostalIndex->setText(recordIndex);
}

// Continues under the user's own choice: with region and area chosen, deepest is 1 and the
// record's city, settlement and street are tried. With nothing chosen, -1 + 1 starts at the
// region; a chosen street leaves nothing to match.
void QAddressDialog::pbSelection_clicked()
{
    const int deepest = deepestChosenLevel();
    if (deepest < 4)
        showAddress(deepest + 1);
}

void QAddressDialog::setInitialFocus()
{
    if (!cmbStreet->currentCode().isEmpty())
        edHouse->setFocus();
    else if (cmbCity->currentIndex() >= 0 || cmbTown->currentIndex() >= 0)
        cmbStreet->setFocus();
    else if (cmbArea->currentIndex() >= 0)
        cmbCity->setFocus();
    else if (cmbRegion->currentIndex() >= 0)
        cmbArea->setFocus();
    else
        cmbRegion->setFocus();
}

void QAddressDialog::setObjectSearch(QString *objectCode, const QString &caption, const QString &queryTemplate)
{
    if (!objectCode || queryTemplate.isEmpty())
        return;
    this->objectCode = objectCode;
    this->queryTemplate = queryTemplate;
    lblObject->setText(caption);
    lblObject->show();
    cmbObject->show();
    // Connected after the constructor's own slots, and slots run in the order of connection, so
    // the code field is already up to date when populateObject reads it.
    for (QPopAdrComboBox *combo : {cmbCity, cmbTown, cmbStreet})
        connect(combo, SIGNAL(currentIndexChanged(int)), this, SLOT(populateObject()));
    for (QSelLineEdit *edit : {edHouse, edBuilding, edFlat, edRoom})
        connect(edit, SIGNAL(textEditingFinished()), this, SLOT(populateObject()));
    populateObject();
}

// Each part ends in AND, so the template needs a further condition after its %1. Code 77 and house
// 5 give: Street_Code LIKE '77%' AND House = '5' AND Building IS NULL AND.
void QAddressDialog::populateObject()
{
    if (queryTemplate.isEmpty())
        return;
    // Each typed text reaches the statement as one quoted literal; the code's LIKE
    // pattern has its wildcards escaped.
    QString condition;
    if (!edCode->text().isEmpty())
        condition += QStringLiteral(" Street_Code LIKE ") + sqlQuoted(likeEscaped(edCode->text()) + QLatin1Char('%'))
                     + QStringLiteral(" AND ");
    if (!edHouse->text().isEmpty())
        condition += QStringLiteral(" House = ") + sqlValue(edHouse->text()) + QStringLiteral(" AND ");
    // A house without a building asks for rows without one; otherwise house 5 would also list
    // house 5 building 2. An empty flat or room sets no condition.
    if (!edBuilding->text().isEmpty())
        condition += QStringLiteral(" Building = ") + sqlValue(edBuilding->text()) + QStringLiteral(" AND ");
    else if (!edHouse->text().isEmpty())
        condition += QStringLiteral(" Building IS NULL AND ");
    if (!edFlat->text().isEmpty())
        condition += QStringLiteral(" Flat = ") + sqlValue(edFlat->text()) + QStringLiteral(" AND ");
    if (!edRoom->text().isEmpty())
        condition += QStringLiteral(" Room = ") + sqlValue(edRoom->text()) + QStringLiteral(" AND ");
    // With nothing to narrow by, the list keeps what it has and no query is run.
    if (condition.isEmpty())
        return;
    cmbObject->populate(queryTemplate.arg(condition));
    cmbObject->selectSingle();
}

void QAddressDialog::storeAddress()
{
    // Read from the field and not from the lists, so a code the constructor kept is stored
    // unchanged.
    address->setCode(edCode->text(), false, 4);
    // A number typed with spaces around it is the number.
    address->house = edHouse->text().trimmed();
    address->building = edBuilding->text().trimmed();
    address->flat = edFlat->text().trimmed();
    address->room = edRoom->text().trimmed();
    address->postalIndex = edPostalIndex->text().trimmed();
    // Null unless setObjectSearch was called, so the object's code is written only then.
    if (objectCode)
        *objectCode = cmbObject->currentCode();
}

void QAddressDialog::notifyParent(bool accepted)
{
    QObject *receiver = parent();
    if (!receiver)
        return;
    QEvent event(QEvent::User);
    event.setAccepted(accepted);
    QCoreApplication::sendEvent(receiver, &event);
}

// The record is written before the parent is told, so its handler can already read the new
// address; the dialog closes last.
void QAddressDialog::pbOk_clicked()
{
    storeAddress();
    notifyParent(true);
    accept();
}

// Does not ask by itself: the question for Esc is put in eventFilter before this is called. The
// record is not written.
void QAddressDialog::pbCancel_clicked()
{
    notifyParent(false);
    reject();
}

// Asks only while visible, so closing a dialog already hidden raises no question. An ignored event
// keeps the window open.
void QAddressDialog::closeEvent(QCloseEvent *event)
{
    if (isVisible() && !AddressDialogForm::mayCancel(this, shownAddress)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Returning true swallows the key. Otherwise Esc would reach QDialog, which rejects without
// asking.
bool QAddressDialog::eventFilter(QObject *watched, QEvent *event)
{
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
