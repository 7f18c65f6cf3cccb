/*
 * Building blocks for a widget that lays out inputs and small buttons in one row. They are tied
 * together by the object name: setSmallButtonStyle writes a selector for the given name, so the
 * style applies only while the widget bears that name.
 */
#include "compositeinput.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace CompositeInput {

void initWidget(QWidget *widget, const QString &className, QSizePolicy::Policy horizontal,
                QSizePolicy::Policy vertical)
{
    // A name given earlier stays, and the style selector must then use that name.
    if (widget->objectName().isEmpty())
        widget->setObjectName(className);
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // setWidgetPolicy below replaces the whole policy, so the flag is copied from the old one
    // first.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

QHBoxLayout *rowLayout(QWidget *widget, int spacing, int margin)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setObjectName(QStringLiteral("mainHLayout"));
    return layout;
}

void setSmallButtonStyle(QWidget *widget, const QString &className)
{
    // The ">" limits the rule to push buttons that are direct children of the widget.
    widget->setStyleSheet(QStringLiteral("QWidget#%1 > QPushButton {padding: 0 0 0 0;min-width: 18px;"
                                         "min-height: 12px;border-radius: 3px;}")
                              .arg(className));
}

QPushButton *smallButton(QWidget *parent, const QString &text)
{
    auto *button = new QPushButton(parent);
    // Inside a QDialog, Enter could otherwise press this button.
    button->setAutoDefault(false);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void makeSquare(QPushButton *button, int side)
{
    // The maximum keeps a layout from stretching the button beyond the side.
    button->setMaximumSize(side, side);
    button->resize(side, side);
}

} // namespace CompositeInput
