// Saving the lines table of an estimate: every row becomes an INSERT (a new line), an
// UPDATE (a stored line) or a DELETE (a stored line whose cells were all emptied), all
// in one transaction. The rows are checked first; a refused row or a failed statement
// leaves the database as it was and the table as the user left it.
#include "panelsmetalines.h"

#include "appglobals.h"
#include "database.h"
#include "maintransaction.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "smetaamounts.h"
#include "sqlquerywithlog.h"

#include <QMessageBox>

namespace {

QString columnTitle(const QSumTableWidget *table, int column)
{
    return table->columnsTitle.value(column).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

void PanelSmetaLines::beforeInsert()
{
    newLineKey = nextKeyValue(QStringLiteral("SELECT MAX(Smeta_line_key) FROM %1zv_Smeta_Lines").arg(tablePrefix));
}

void PanelSmetaLines::operateSaving()
{
    // A cell typed just before "Ok" is recalculated before the rows are written.
    runPendingSteps();
    const QString title = tr("Состав сметы не сохранен");
    QList<SavedRow> rows;
    for (int r = 0; r < tblReference->rowCount(); ++r) {
        SavedRow line;
        line.row = r;
        line.lineKey = cellText(r, ColLineKey);
        line.jobKey = cellText(r, ColJobKey);
        for (int column = ColJobNumber; column <= ColFull && line.empty; ++column)
            line.empty = cellText(r, column).isEmpty();
        if (!line.empty) {
            if (line.jobKey.isEmpty()) {
                QMessageBox::critical(this, title, tr("Строка %1: не выбрана работа.").arg(r + 1), QMessageBox::Ok);
                setCurrent(r, ColJobNumber);
                return;
            }
            for (int column = ColVolume; column <= ColFull; ++column) {
                bool ok = false;
                const QString text = cellText(r, column);
                const QString number = SmetaAmounts::stored(text, &ok);
                if (!ok) {
                    QMessageBox::critical(this, title,
                                          tr("Строка %1, графа «%2»: «%3» — не число.")
                                              .arg(QString::number(r + 1), columnTitle(tblReference, column), text),
                                          QMessageBox::Ok);
                    setCurrent(r, column);
                    return;
                }
                line.amounts << sqlValue(number);
            }
        }
        if (!line.empty || !line.lineKey.isEmpty())
            rows << line;
    }
    if (!rows.isEmpty() && smetaKey.isEmpty()) {
        QMessageBox::critical(this, title, cmbSmeta->property("necessary").toString(), QMessageBox::Ok);
        return;
    }
    if (!rows.isEmpty() && !writeLines(rows))
        return;
    populateTable();
}

bool PanelSmetaLines::writeLines(const QList<SavedRow> &rows)
{
    if (!MainTransaction::begin(this))
        return false;
    const QString columns = QStringLiteral(
        "smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, "
        "overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum");
    QSqlQueryWithLog query(mainDatabase);
    for (const SavedRow &line : rows) {
        QString statement;
        if (line.empty) {
            statement = QStringLiteral("DELETE FROM %2zv_Smeta_Lines WHERE Smeta_line_key = %1")
                            .arg(sqlValue(line.lineKey), tablePrefix);
        } else {
            QString key = line.lineKey;
            if (key.isEmpty()) {
                beforeInsert();
                key = newLineKey;
                if (key.isEmpty()) {
                    // The key query failed and has been reported.
                    MainTransaction::rollback(this);
                    return false;
                }
            }
            const QString values =
                (QStringList{sqlValue(smetaKey), sqlValue(line.jobKey)} + line.amounts).join(QStringLiteral(", "));
            statement = line.lineKey.isEmpty()
                            ? QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, %1) VALUES (%2, %3)")
                                  .arg(columns, sqlValue(key), values)
                            : QStringLiteral("UPDATE zv_Smeta_Lines SET (%1) = (%3) WHERE Smeta_line_key = %2")
                                  .arg(columns, sqlValue(key), values);
        }
        const bool executed = query.exec(statement);
        if (executed && (line.lineKey.isEmpty() || query.numRowsAffected() != 0))
            continue;
        // Nothing of this saving stays; the table keeps what the user typed.
        MainTransaction::rollback(this);
        if (!executed)
            ::errorMessage(this, query);
        else
            QMessageBox::warning(this, tr("Состав сметы не сохранен"),
                                 tr("Строка %1: её больше нет в базе, её удалил другой пользователь. "
                                    "Обновите состав сметы.")
                                     .arg(line.row + 1),
                                 QMessageBox::Ok);
        setCurrent(line.row, ColJobNumber);
        return false;
    }
    return MainTransaction::commit(this);
}
