#include "directexpimport.h"

#include "appglobals.h"
#include "database.h"
#include "importlog.h"
#include "importstatement.h"
#include "importtexts.h"

#include <QDomDocument>

using namespace ImportTexts;

DirectExpImport::DirectExpImport(ImportLog &log)
    : log(log)
{
}

void DirectExpImport::run(const QDomDocument &document)
{
    const QDomElement table = firstDescendant(document, QStringLiteral("w:tbl"));
    if (table.isNull())
        return;
    for (const QDomElement &row : descendants(table, QStringLiteral("w:tr"))) {
        const QVector<QDomElement> cells = rowCells(row);
        const QString jobNumber = withoutSpaces(cellText(cells.value(0)));
        if (jobNumber.isEmpty() || jobNumber.at(0) < QLatin1Char('0') || jobNumber.at(0) > QLatin1Char('9'))
            continue;
        // A row without all five sums updates nothing rather than mixing in another's.
        if (cells.size() < 7) {
            refuse(jobNumber);
            continue;
        }
        QStringList sums;
        for (int column = 2; column <= 6; ++column)
            sums.append(withoutSpaces(cellText(cells.at(column))).replace(QLatin1Char(','), QLatin1Char('.')));
        updateJob(jobNumber, sums.at(0), sums.at(1), sums.at(2), sums.at(3), sums.at(4));
    }
}

void DirectExpImport::refuse(const QString &jobNumber)
{
    log.countError();
    log.indentedLine(QStringLiteral("НЕ удалось обновить работу %1").arg(jobNumber));
}

void DirectExpImport::updateJob(const QString &jobNumber, const QString &directSum, const QString &workerSum,
                                const QString &mechanismSum, const QString &mechanicSum,
                                const QString &materialSum)
{
    const QString key = selectText(QStringLiteral("SELECT job_key FROM %2zv_jobs WHERE job_number = %1")
                                       .arg(sqlQuoted(jobNumber), tablePrefix));
    if (key.isEmpty()) {
        refuse(jobNumber);
        return;
    }
    QStringList values;
    for (const QString &sum : {directSum, workerSum, mechanismSum, mechanicSum, materialSum})
        values.append(sqlValue(decimalOrEmpty(sum)));
    const QString statement = QStringLiteral("UPDATE zv_jobs SET (direct_exp_sum, worker_exp_sum, mechanism_exp_sum, "
                                             "mechanic_exp_sum, material_exp_sum) = (%2) WHERE job_key = %1")
                                  .arg(key, values.join(QLatin1String(", ")));
    QString error;
    if (!runCommittedImportWrite(statement, &error)) {
        log.flush();
        showImportError(error);
        refuse(jobNumber);
        return;
    }
    log.line(QStringLiteral("Обновили работу job_number = %1, direct_exp_sum = %2, worker_exp_sum = %3, "
                            "mechanism_exp_sum = %4, mechanic_exp_sum = %5, material_exp_sum = %6")
                 .arg(jobNumber, directSum, workerSum, mechanismSum, mechanicSum, materialSum));
}
