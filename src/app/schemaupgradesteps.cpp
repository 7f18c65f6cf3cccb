#include "schemaupgradesteps.h"

#include "jobcodeupgrade.h"
#include "planupgrade.h"
#include "referenceupgrade.h"
#include "smetaupgrade.h"

#include <QDir>

SchemaUpgradeSteps programUpgradeSteps()
{
    // {number, function}: bool function(QSqlDatabase &db, QStringList *notes, QString *error).
    return {
        // The stored jobs of plans brought to what this release stores for them, their
        // lines' costs and their plans' tariffs with them (after the columns of file 06).
        {6, upgradeStoredPlanLines},
        // The typed marks of the estimate lines stored before lines recorded them (file 12
        // marked them all the job's), decided from what each line holds.
        {13, upgradeStoredEstimateLines},
        // The price index of every estimate decided from what its lines hold (after the
        // column of file 14), and the typed marks of every line judged again by the same
        // rule: databases at levels 12 and 13 hold marks carried from line to line.
        {14, upgradeEstimatePriceIndexes},
        // The plans' jobs that an earlier step 6 took to follow a unit cost the directory
        // gives at no index of the house: marked as typed, by the rule of step 6.
        {15, upgradeRecordedPlanMarks},
        // Each norm table of a part of a collection with a sort code of its own, the rows
        // below it following it.
        {16, upgradeNormTableCodes},
        // The rows that name a record no longer there named in the notes (kept as they
        // are), and the documents' numbers stored without the spaces around them where no
        // other document of the date has that number.
        {18, upgradeReferencesAndNumbers},
    };
}

SchemaInstaller programSchema()
{
    Q_INIT_RESOURCE(schema);
    return SchemaInstaller(QStringLiteral(":/schema"), programUpgradeSteps());
}
