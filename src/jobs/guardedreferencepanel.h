#pragma once
// A reference panel whose UPDATE and DELETE must reach their record. Several users
// share the database: a record shown here may have been deleted by someone else, and
// a statement that touches no row then saves or deletes nothing. Such a statement is
// reported as a failure, so that the transaction is rolled back and the form keeps
// what the user typed.
#include "qreferencepanel.h"

class GuardedReferencePanel : public QReferencePanel
{
    Q_OBJECT
public:
    GuardedReferencePanel(QWidget *parent, int flags, const QString &initialCode = QString());

    bool writeRecord() override;
    bool deleteRecord() override;

    // Runs a statement that must touch at least one row; reports a failure or an
    // untouched row and returns false then.
    bool execTouching(const QString &statement);
    // Runs a statement through the logged query; reports a failure.
    bool execStatement(const QString &statement);
};
