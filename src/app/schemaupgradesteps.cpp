#include "schemaupgradesteps.h"

#include <QDir>

SchemaUpgradeSteps programUpgradeSteps()
{
    // {number, function}: bool function(QSqlDatabase &db, QStringList *notes, QString *error).
    return {};
}

SchemaInstaller programSchema()
{
    Q_INIT_RESOURCE(schema);
    return SchemaInstaller(QStringLiteral(":/schema"), programUpgradeSteps());
}
