#pragma once
// Set-up shared by the small composite widgets of the forms: a default object name
// and size policy, one horizontal row layout, and the small square buttons beside
// an input ("...", "<", ">"), which are never focused so that Tab moves only
// between inputs.
#include <QSizePolicy>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace CompositeInput {

// Gives the widget `className` as object name when it has none, and the size policy
// (no stretch, the height-for-width flag kept from the widget's current policy).
void initWidget(QWidget *widget, const QString &className, QSizePolicy::Policy horizontal,
                QSizePolicy::Policy vertical);

// A horizontal box layout on the widget, object name "mainHLayout".
QHBoxLayout *rowLayout(QWidget *widget, int spacing, int margin);

// The style of the small buttons of the widget named `className`.
void setSmallButtonStyle(QWidget *widget, const QString &className);

// A push button that is not auto-default, shows `text` and never takes the focus.
QPushButton *smallButton(QWidget *parent, const QString &text);

// Maximum size and size of the button become a square of the given side.
void makeSquare(QPushButton *button, int side);

} // namespace CompositeInput
