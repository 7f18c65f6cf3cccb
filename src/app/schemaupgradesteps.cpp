#include "schemaupgradesteps.h"

#include "planupgrade.h"

#include <QDir>

SchemaUpgradeSteps programUpgradeSteps()
{
    // {number, function}: bool function(QSqlDatabase &db, QStringList *notes, QString *error).
    return {
        // The stored jobs of plans brought to what this release stores for them, their
        // lines' costs and their plans' tariffs with them (after the columns of file 06).
        {6, upgradeStoredPlanLines},
    };
}

SchemaInstaller programSchema()
{
    Q_INIT_RESOURCE(schema);
    return SchemaInstaller(QStringLiteral(":/schema"), programUpgradeSteps());
}
