#include "qdivider.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

QDivider::QDivider(QWidget *parent, QString text)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QDivider"));

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    mainHLayout = new QHBoxLayout(this);
    mainHLayout->setSpacing(3);
    mainHLayout->setContentsMargins(1, 1, 1, 1);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));

    label = new QLabel(this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(text);
    QFont bold = label->font();
    bold.setWeight(75);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("QLabel { color : blue; }"));
    mainHLayout->addWidget(label, 0);

    line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("QFrame { color : darkGray; }"));
    mainHLayout->addWidget(line, 1);
}

QString QDivider::text() const
{
    return label->text();
}

void QDivider::setText(QString str)
{
    label->setText(str);
}
