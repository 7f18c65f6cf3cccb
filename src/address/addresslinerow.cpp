/*
 * Fills a field widget with its text, "..." and "X" in one constructor run and keeps only pointers
 * to them. The widgets are children of the field, which owns them, and clicks go straight to the
 * field's slots, not through this object.
 */
#include "addresslinerow.h"

#include "compositeinput.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

AddressLineRow::AddressLineRow(QWidget *field, const QString &objectName, int options)
{
    CompositeInput::initWidget(field, objectName, QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout = CompositeInput::rowLayout(field, 1, 0);

    text = new QLineEdit(field);
    text->setObjectName(QStringLiteral("edAddress"));
    text->setMaxLength(250);
    // Options 3 make the text the focus proxy and "..." a tab stop; 2 alone makes "..." the proxy;
    // 0 sets no proxy.
    if (options & TextTakesFocus)
        field->setFocusProxy(text);
    else
        text->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(text, 1);

    // The buttons are squares as high as the text field before any layout has run.
    const int side = text->height();
    chooseButton = CompositeInput::smallButton(field, QStringLiteral("..."));
    chooseButton->setObjectName(QStringLiteral("pbAddress"));
    CompositeInput::makeSquare(chooseButton, side);
    if (options & ButtonTakesFocus) {
        chooseButton->setFocusPolicy(Qt::StrongFocus);
        if (!(options & TextTakesFocus))
            field->setFocusProxy(chooseButton);
    }
    chooseButton->setProperty("buttonNoClickByEnter", true);
    layout->addWidget(chooseButton, 0);

    clearButton = CompositeInput::smallButton(field, QStringLiteral("X"));
    clearButton->setObjectName(QStringLiteral("pbClear"));
    CompositeInput::makeSquare(clearButton, side);
    clearButton->setProperty("buttonNoClickByEnter", true);
    layout->addWidget(clearButton, 0);

    // The slots are looked up by name at run time, so renaming one in a field still compiles but
    // leaves its button dead.
    QObject::connect(chooseButton, SIGNAL(clicked()), field, SLOT(pbAddress_clicked()));
    QObject::connect(clearButton, SIGNAL(clicked()), field, SLOT(clearByButton()));
}
