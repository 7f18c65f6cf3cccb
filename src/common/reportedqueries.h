#pragma once
// Statements run on mainDatabase whose failure is shown to the user at once
// (the database error dialog): the caller only learns whether to go on.
#include <QString>
#include <QStringList>

class QWidget;

// The first column of every row a SELECT gives, as text, in its order; false
// after its failure was shown.
bool selectKeysReported(QWidget *parent, const QString &statement,
                        QStringList *keys);

// Runs a write through the query log; false after its failure was shown.
bool execReported(QWidget *parent, const QString &statement);
