#include "qpopcomboboxwithrefdialog.h"

#include "qpopcombobox.h"

#include <QHBoxLayout>
#include <QPushButton>

QPopComboBoxWithRefDialog::QPopComboBoxWithRefDialog(QWidget *parent)
    : QWidget(parent)
{
    createWidgets();
}

void QPopComboBoxWithRefDialog::createWidgets()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QPopComboBoxWithRefDialog"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    mainHLayout = new QHBoxLayout(this);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));
    mainHLayout->setSpacing(1);
    mainHLayout->setContentsMargins(0, 0, 0, 0);

    cmbComboBox = new QPopComboBox(this, true);
    cmbComboBox->setObjectName(QStringLiteral("cmbComboBox"));
    setFocusProxy(cmbComboBox);
    mainHLayout->addWidget(cmbComboBox, 1);

    pbSelect = new QPushButton(this);
    pbSelect->setObjectName(QStringLiteral("pbSelect"));
    pbSelect->setAutoDefault(false);
    pbSelect->setText(tr("..."));
    const int side = cmbComboBox->height();
    pbSelect->setMinimumSize(side, side);
    pbSelect->setMaximumSize(side, side);
    pbSelect->resize(side, side);
    pbSelect->setFocusPolicy(Qt::NoFocus);
    mainHLayout->addWidget(pbSelect, 0);

    connect(pbSelect, &QPushButton::clicked, this, &QPopComboBoxWithRefDialog::selectClicked);
}

void QPopComboBoxWithRefDialog::setFocus()
{
    cmbComboBox->setFocus();
}

void QPopComboBoxWithRefDialog::selectClicked()
{
    emit selectFromList(this, cmbComboBox->currentCode());
}

void QPopComboBoxWithRefDialog::savedAndSelected(const QString &code)
{
    cmbComboBox->populate(cmbComboBox->query);
    cmbComboBox->select(code);
}
