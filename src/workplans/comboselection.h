#pragma once
// Choosing a code in a combo whose list was read once (houses, sheets, companies,
// expenditure items, call reasons): a row added since, by this user elsewhere or by
// another user, is found after the list is read again, so that a record showing it does
// not lose it when saved.
#include <QString>

class QPopComboBox;

void selectReadingAgain(QPopComboBox *combo, const QString &code);
