#pragma once
// The rows that belong to a deleted record (a job's resource lines, a brigade's
// members), deleted in the same transaction as the record.
#include <QString>

class QWidget;

// Runs the DELETE through the logged query; a failure is reported over `parent` and
// gives false, so that the record's transaction is rolled back.
bool deleteDependentRows(QWidget *parent, const QString &statement);
