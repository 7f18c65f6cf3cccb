#pragma once
// Combos whose items begin with a number followed by a name (a coefficient: its value
// before its short name, "1.302 (страх)"). Such a combo is kept as wide as the number of
// its widest item needs to stand whole in its text field, whatever list it is given: a
// number cut at its end reads as another number ("1.30"). The name after the number shows
// its beginning where the field has room left, and whole in the drop-down list.
#include <QString>

class QAbstractPopComboBox;
class QPopComboBox;

namespace LeadingNumber {

// The number a text begins with, as far as a blank or the end follows it ("1.302" of
// "1.302 (страх)", "1,15" of "1,15"); "" when the text begins with no number of its own.
QString of(const QString &text);

// The width of the editable combo that shows the text, the beginning of its own, whole in
// its text field (which shows its text from the beginning while the user is not in it),
// with the frame, padding and arrow its style keeps around the field.
int comboWidth(const QAbstractPopComboBox *combo, const QString &text);

// Makes the combo as wide as the numbers of its items need (at least as wide as `least`),
// now and after every fill of its list.
void keepWhole(QPopComboBox *combo, const QString &least);

} // namespace LeadingNumber
