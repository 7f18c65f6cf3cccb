#pragma once
// What the login road hands to the start-up: the database, the user and the password.
#include <QString>

struct LoginData
{
    QString databaseName;
    QString userName;
    QString password;
    bool skipUserLookup = false;  // never set: the dialog has no confirmation that skips the lookup
    bool savePassword = false;    // state of "Сохранить пароль"; nothing reads it
};
