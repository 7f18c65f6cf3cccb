#pragma once
// The upgrade step that names what an earlier release left behind where records refer to
// each other, and trims the numbers of documents.
//
// Rows that name a record that is no longer there (an order's house or reason, a line's
// job or defect, a brigade's member …) are named in the notes, each with the place where
// the user finds it, and kept as they are: a save of such a row keeps what it holds, and the
// user chooses another value. A row that no window shows is named with its table and key,
// for the database's administrator to delete; so is every row that belongs to it, at any
// depth, and every row that names it is named where it is found. The numbers of inspection
// sheets, work plans, orders and estimates lose the spaces around them, except where that
// would give a document the number that another one of the same date has: those are named
// in the notes and kept.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

bool upgradeReferencesAndNumbers(QSqlDatabase &db, QStringList *notes, QString *error);
