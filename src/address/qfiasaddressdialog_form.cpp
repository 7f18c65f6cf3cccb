// The form of the FIAS address dialog: six level lists, the house number edits, the
// object search row and the codes text in one grid, the buttons below.
#include "qfiasaddressdialog.h"

#include "addressdialogform.h"
#include "database.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Builds one level list. Each of the six reads from fiasDatabase and is editable, so a name can be
// typed as well as picked. cmbObject is built separately in setupForm(), where it gets neither
// setting.
QPopComboBox *levelCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QPopComboBox(parent, true);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setDatabase(fiasDatabase);
    return combo;
}

} // namespace

using namespace AddressDialogForm;

// Creates the inputs and fills the public pointers, which are null until this has run, so anything
// that connects or fills the inputs has to come after it. The grid has six columns: a level list
// spans columns 1 to 5, while rows 6 and 7 hold three pairs of caption and edit each. No signal is
// connected here.
void QFIASAddressDialog::setupForm()
{
    setObjectName(QStringLiteral("QFIASAddressDialog"));
    setWindowTitle(tr("Адрес по ФИАС"));
    resize(500, 400);
    setMinimumSize(380, 300);
    // The maximum equals the opening size, so the window can only be made smaller, down to 380 by
    // 300.
    setMaximumSize(500, 400);

    const Frame form = frame(this);
    QGridLayout *grid = form.grid;

    cmbRegion = levelCombo(this, QStringLiteral("cmbRegion"));
    cmbArea = levelCombo(this, QStringLiteral("cmbArea"));
    cmbCity = levelCombo(this, QStringLiteral("cmbCity"));
    cmbTown = levelCombo(this, QStringLiteral("cmbTown"));
    cmbStreet = levelCombo(this, QStringLiteral("cmbStreet"));
    cmbHouse = levelCombo(this, QStringLiteral("cmbHouse"));
    // The position in this list is the grid row, region 0 to house 5, the same numbering that
    // refillAddressLevels() uses for its levels. The rows below are fixed numbers, so a seventh
    // level would land on row 6, on top of the house number edits.
    const QList<QPair<QString, QPopComboBox *>> levels{{tr("Регион"), cmbRegion},     {tr("Район"), cmbArea},
                                                       {tr("Город"), cmbCity},        {tr("Нас. пункт"), cmbTown},
                                                       {tr("Улица"), cmbStreet},      {tr("Дом"), cmbHouse}};
    for (int row = 0; row < levels.size(); ++row) {
        grid->addWidget(caption(this, levels.at(row).first), row, 0);
        grid->addWidget(levels.at(row).second, row, 1, 1, 5);
    }

    // The third argument of each part edit is spelled like the column of the table Addresses that
    // stores this part.
    edHouse = partEdit(this, QStringLiteral("edHouse"), QStringLiteral("House"));
    edBuilding = partEdit(this, QStringLiteral("edBuilding"), QStringLiteral("Building"));
    edStructure = partEdit(this, QStringLiteral("edStructure"), QStringLiteral("Structure"));
    grid->addWidget(caption(this, tr("Дом")), 6, 0);
    grid->addWidget(edHouse, 6, 1);
    grid->addWidget(caption(this, tr("Корпус")), 6, 2);
    grid->addWidget(edBuilding, 6, 3);
    grid->addWidget(caption(this, tr("Строение")), 6, 4);
    grid->addWidget(edStructure, 6, 5);

    edFlat = partEdit(this, QStringLiteral("edFlat"), QStringLiteral("Flat"));
    edRoom = partEdit(this, QStringLiteral("edRoom"), QStringLiteral("Room"));
    edPostalIndex = partEdit(this, QStringLiteral("edPostalIndex"), QStringLiteral("Postal_Index"));
    grid->addWidget(caption(this, tr("Квартира")), 7, 0);
    grid->addWidget(edFlat, 7, 1);
    // The other captions of this row are not kept; this one has a member and an object name, so it
    // can be reached later together with edRoom.
    lblRoom = caption(this, tr("Комната"));
    lblRoom->setObjectName(QStringLiteral("lblRoom"));
    grid->addWidget(lblRoom, 7, 2);
    grid->addWidget(edRoom, 7, 3);
    grid->addWidget(caption(this, tr("Индекс")), 7, 4);
    grid->addWidget(edPostalIndex, 7, 5);

    // The object search row is laid out but hidden. A hidden widget takes no space in a grid, so
    // without a search the codes text follows row 7 directly.
    lblObject = caption(this, QString());
    lblObject->setObjectName(QStringLiteral("lblObject"));
    cmbObject = new QPopComboBox(this, true);
    cmbObject->setObjectName(QStringLiteral("cmbObject"));
    grid->addWidget(lblObject, 8, 0);
    grid->addWidget(cmbObject, 8, 1, 1, 5);
    lblObject->hide();
    cmbObject->hide();

    teCodes = new QPlainTextEdit(this);
    teCodes->setObjectName(QStringLiteral("teCodes"));
    teCodes->setReadOnly(true);
    shadeAsReadOnly(teCodes);
    grid->addWidget(teCodes, 9, 1, 1, 5);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(3);
    buttons->setSizeConstraint(QLayout::SetMinimumSize);
    // The expanding spacer takes the spare width and keeps both buttons at the right edge.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pbOk = boldButton(this, QStringLiteral("pbOk"), tr("Ok"));
    pbCancel = boldButton(this, QStringLiteral("pbCancel"), tr("Отмена"));
    buttons->addWidget(pbOk);
    buttons->addWidget(pbCancel);
    // The button row was made without a parent; adding it here hands it to the column layout and
    // puts it below the grid.
    form.column->addLayout(buttons);
}
