#pragma once
// Before a save: every text the save writes into a column of limited length fits it, on
// both databases (SQLite would keep a longer text, PostgreSQL refuses the whole save).
// The fields take no more than their columns hold as the user types (textlimits.h); a
// text the program put in (a row stored before that limit, an address part kept in the
// address field's record) may still be longer, and is told here by its field.
#include <QList>
#include <QString>

class QWidget;

namespace ColumnTexts {

struct Text {
    QString caption;  // the caption of the field the user types it in
    QString owner;    // what the field belongs to, as the message names it ("адреса"), or ""
    QString text;
    QString table;
    QString column;
    QWidget *field;   // takes the focus when the text is too long
};

// True when each text fits its column (any length where the column declares none);
// otherwise the user reads the first that does not, by its field, with the column's
// length and the text's, the field gets the focus, and the result is false.
bool fit(const QList<Text> &texts);

} // namespace ColumnTexts
