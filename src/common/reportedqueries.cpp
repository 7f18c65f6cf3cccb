/*
 * Runs a single statement on mainDatabase per call and, when it fails, shows the database error
 * before returning false, so callers need only stop.
 */
#include "reportedqueries.h"

#include "connectionrecovery.h"
#include "database.h"
#include "sqlquerywithlog.h"

#include <QSqlQuery>

bool selectKeysReported(QWidget *parent, const QString &statement,
                        QStringList *keys) {
  QSqlQuery query(mainDatabase);
  if (!execRead(query, statement)) {
    errorMessage(parent, query);
    return false;
  }
  // Appends without clearing: keys already in the list stay in front.
  while (query.next())
    keys->append(variantText(query.value(0)));
  return true;
}

bool execReported(QWidget *parent, const QString &statement) {
  QSqlQueryWithLog query(mainDatabase);
  if (query.exec(statement))
    return true;
  errorMessage(parent, query);
  return false;
}
