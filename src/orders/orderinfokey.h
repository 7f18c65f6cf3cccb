#pragma once
// The context the order dock is opened with: "plan key;plan-line kind;plan-line key;order
// key" (any part may be empty, a bare plan key stands alone), and the check that a key
// taken from such a text is a plain number before it goes into SQL unquoted.
#include <QString>

struct OrderInfoKey
{
    QString planKey;
    QString planLineType;
    QString planLineKey;
    QString orderKey;

    // Split at the first three ";": the fourth part keeps any further ";" ("1;2;3;4;5"
    // gives the order key "4;5"); missing parts are empty; nothing is trimmed.
    static OrderInfoKey parse(const QString &infoKey);
};

// The key itself when it is a whole number (digits, optionally after "-"), else "NULL",
// which matches no row; for keys written into SQL texts unquoted.
QString keyLiteral(const QString &key);
