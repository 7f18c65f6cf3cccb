#pragma once
// The level of a database's schema: the number of the highest upgrade file of db/upgrade
// that the database was made with or brought to, kept in the one row of zv_schema_level.
// A database made before levels were kept (the previous release) has no such table: its
// level is 0, the oldest.
#include <QSqlDatabase>
#include <QString>

namespace SchemaLevel {

// The number an upgrade file's name begins with ("05_plan_job_costs.sql": 5); 0 when it
// begins with none.
int ofFileName(const QString &fileName);

// Whether the database has the table of the level.
bool hasTable(const QSqlDatabase &db, bool *has, QString *error);

// The level recorded in the database; 0 when it keeps none. False with the reason in
// Russian when it cannot be read.
bool read(const QSqlDatabase &db, int *level, QString *error);

// Records the level in the database's table of the level (in the caller's transaction,
// if one is open).
bool record(QSqlDatabase &db, int level, QString *error);

} // namespace SchemaLevel
