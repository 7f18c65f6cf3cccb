/*
 * Runs SQL statements into item models for the print sheets and counts those that failed, so that
 * a caller, which gets no result from a fill, can compare the count before and after.
 */
#include "workplanreportfill.h"

#include "database.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace WorkPlanReportFill {

namespace {
int failures = 0;
} // namespace

int failedReads()
{
    return failures;
}

void fillNumbered(QStandardItemModel *model, const QString &statement, int valueColumns, int modelColumns)
{
    model->clear();
    model->setColumnCount(modelColumns);
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    if (query.exec(statement)) {
        while (query.next()) {
            const int row = model->rowCount();
            model->insertRow(row);
            model->setData(model->index(row, 0), QString::number(row + 1), Qt::EditRole);
            for (int column = 0; column < valueColumns; ++column)
                model->setData(model->index(row, column + 1), variantText(query.value(column)), Qt::EditRole);
        }
    }
    // Tested after the loop to catch both a statement that did not start and a read that broke off
    // midway; either adds one to the count.
    if (query.lastError().isValid()) {
        ++failures;
        WindowMessage::critical(nullptr, QStringLiteral("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
    }
}

QString cell(const QStandardItemModel *model, int row, int column)
{
    // A row or column outside the model gives an empty text.
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

bool appendBlock(XmlReport &report, const QString &blockName)
{
    if (!report.selectBlock(blockName))
        return false;
    report.appendBlock();
    return true;
}

} // namespace WorkPlanReportFill
