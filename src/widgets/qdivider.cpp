/*
 * Builds a one-row widget from a label and a horizontal line; the label alone holds the caption,
 * so reading and changing it go straight there.
 */
#include "qdivider.h"

#include "compositeinput.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

QDivider::QDivider(QWidget *parent, QString text)
    : QWidget(parent)
{
    CompositeInput::initWidget(this, QStringLiteral("QDivider"), QSizePolicy::Expanding, QSizePolicy::Fixed);
    mainHLayout = CompositeInput::rowLayout(this, 3, 1);

    label = new QLabel(this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(text);
    // The label's font can't be altered in place, so a copy is changed and set back.
    QFont bold = label->font();
    bold.setWeight(75);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("QLabel { color : blue; }"));
    mainHLayout->addWidget(label, 0);

    line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("QFrame { color : darkGray; }"));
    // Stretch 1 against the caption's 0 hands spare width to the line, which gives way as the
    // caption grows.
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
