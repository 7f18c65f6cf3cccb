// Saving the lines table of an estimate: every row the user changed becomes an INSERT (a
// new line), an UPDATE (a stored line) or a DELETE (a stored line whose cells were all
// emptied), all in one transaction; an untouched row is not written (another user may
// have changed it). A stored line is written only while it is as it was loaded, and the
// lines only while the estimate is there. The rows are checked first; a refused row or a
// failed statement leaves the database as it was and the table as the user left it.
#include "panelsmetalines.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "guifunctions.h"
#include "jobtree.h"
#include "loadedcells.h"
#include "maintransaction.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "rowlocks.h"
#include "smetaamounts.h"
#include "sqlquerywithlog.h"

#include <QMessageBox>
#include <QSqlError>

namespace {

QString columnTitle(const QSumTableWidget *table, int column)
{
    return table->columnsTitle.value(column).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

QStringList PanelSmetaLines::savedLineColumns()
{
    return {QStringLiteral("job_key"),          QStringLiteral("volume"),        QStringLiteral("unit_sum"),
            QStringLiteral("direct_exp_sum"),   QStringLiteral("wage_sum"),      QStringLiteral("mechanic_exp_sum"),
            QStringLiteral("material_exp_sum"), QStringLiteral("overhead_koef"), QStringLiteral("overhead_sum"),
            QStringLiteral("profit_koef"),      QStringLiteral("profit_sum"),    QStringLiteral("full_sum")};
}

QString PanelSmetaLines::unchangedLine(const QString &lineKey) const
{
    const auto loaded = loadedLines.constFind(lineKey);
    return loaded == loadedLines.constEnd() ? QStringLiteral("1 = 0") : loaded->unchangedCondition();
}

QString PanelSmetaLines::lineRefusal(int row, const QString &lineKey) const
{
    const StoredRowState state = missingRowState(
        tablePrefix + QLatin1String("zv_Smeta_Lines"), QLatin1String("Smeta_line_key = ") + sqlValue(lineKey));
    if (state == StoredRowState::Deleted)
        return tr("Строка %1: её больше нет в базе, её удалил другой пользователь. Обновите состав сметы.").arg(row + 1);
    return tr("Строка %1: её изменил другой пользователь. Обновите состав сметы.").arg(row + 1);
}

void PanelSmetaLines::beforeInsert()
{
    newLineKey = nextKeyValue(QStringLiteral("SELECT MAX(Smeta_line_key) FROM %1zv_Smeta_Lines").arg(tablePrefix));
}

void PanelSmetaLines::operateSaving()
{
    saveLines();
}

bool PanelSmetaLines::hasUnsavedInput()
{
    runPendingSteps();
    for (int r = 0; r < tblReference->rowCount(); ++r) {
        if (cellText(r, ColLineKey).isEmpty() ? !rowIsBlank(r) : LoadedCells::rowChanged(tblReference, r))
            return true;
    }
    return false;
}

bool PanelSmetaLines::saveLines()
{
    // A cell typed just before "Ok" is recalculated before the rows are written.
    runPendingSteps();
    if (!checkNoNulCharacters(this))
        return false;
    const QString title = tr("Состав сметы не сохранен");
    QList<SavedRow> rows;
    for (int r = 0; r < tblReference->rowCount(); ++r) {
        SavedRow line;
        line.row = r;
        line.lineKey = cellText(r, ColLineKey);
        // A stored line the user left as it was loaded is not written.
        if (!line.lineKey.isEmpty() && !LoadedCells::rowChanged(tblReference, r))
            continue;
        line.jobKey = cellText(r, ColJobKey);
        for (int column = ColJobNumber; column <= ColFull && line.empty; ++column)
            line.empty = cellText(r, column).isEmpty();
        if (!line.empty) {
            if (line.jobKey.isEmpty()) {
                QMessageBox::critical(this, title, tr("Строка %1: не выбрана работа.").arg(r + 1), QMessageBox::Ok);
                setCurrent(r, ColJobNumber);
                return false;
            }
            line.amounts.reserve(160);
            for (int column = ColVolume; column <= ColFull; ++column) {
                const QString text = cellText(r, column);
                const QString refusal = SmetaAmounts::refusal(text, *formOf(column));
                if (!refusal.isEmpty()) {
                    QMessageBox::critical(this, title,
                                          tr("Строка %1, графа «%2»: %3")
                                              .arg(QString::number(r + 1), columnTitle(tblReference, column), refusal),
                                          QMessageBox::Ok);
                    setCurrent(r, column);
                    return false;
                }
                bool ok = false;
                const QString value = SmetaAmounts::literal(text, &ok);
                if (column > ColVolume)
                    line.amounts += QLatin1String(", ");
                line.amounts += value;
            }
        }
        if (!line.empty || !line.lineKey.isEmpty())
            rows << line;
    }
    if (!rows.isEmpty() && smetaKey.isEmpty()) {
        QMessageBox::critical(this, title, cmbSmeta->property("necessary").toString(), QMessageBox::Ok);
        return false;
    }
    if (!rows.isEmpty() && !writeLines(rows))
        return false;
    populateTable();
    return true;
}

bool PanelSmetaLines::writeLines(const QList<SavedRow> &rows)
{
    const QString title = tr("Состав сметы не сохранен");
    if (!MainTransaction::begin(this))
        return false;
    // The lines are written only under an estimate that is still there; on PostgreSQL it
    // stays locked until the lines are committed.
    QSqlError headError;
    const HeadRowState head =
        lockHeadRow(tablePrefix + QLatin1String("zv_Smeta"), QLatin1String("Smeta_key = ") + sqlValue(smetaKey),
                    &headError);
    if (head != HeadRowState::Present) {
        MainTransaction::rollback(this);
        if (head == HeadRowState::Failed)
            reportStatementFailure(this, QStringLiteral("SELECT zv_Smeta"), headError);
        else
            QMessageBox::warning(this, title,
                                 tr("Смету удалил другой пользователь, её строки не записаны. Обновите список смет."),
                                 QMessageBox::Ok);
        return false;
    }
    // Only jobs of the directory are stored as jobs of the estimate, never a section; the
    // jobs of all the lines are read together, inside the transaction.
    QStringList jobKeys;
    for (const SavedRow &line : rows) {
        if (!line.empty)
            jobKeys << line.jobKey;
    }
    const QHash<QString, QString> refusals = JobTree::jobRefusals(this, jobKeys);
    for (const SavedRow &line : rows) {
        const QString refusal = line.empty ? QString() : refusals.value(line.jobKey);
        if (refusal.isEmpty())
            continue;
        MainTransaction::rollback(this);
        QMessageBox::warning(this, title,
                             tr("Строка %1: %2%3").arg(QString::number(line.row + 1), refusal.left(1).toLower(),
                                                       refusal.mid(1)),
                             QMessageBox::Ok);
        setCurrent(line.row, ColJob);
        return false;
    }
    const QString columns = QStringLiteral("smeta_key, ") + savedLineColumns().join(QLatin1String(", "));
    const QString insertHead = QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, %1) VALUES (").arg(columns);
    const QString updateHead = QStringLiteral("UPDATE zv_Smeta_Lines SET (%1) = (").arg(columns);
    const QString estimateKey = sqlValue(smetaKey) + QLatin1String(", ");
    QSqlQueryWithLog query(mainDatabase);
    QString lastKey; // the key of the line inserted last in this saving
    for (const SavedRow &line : rows) {
        QString statement;
        // A stored line is written only while it holds what was loaded.
        const QString stillLoaded =
            QLatin1String(" AND ") + (line.lineKey.isEmpty() ? QString() : unchangedLine(line.lineKey));
        if (line.empty) {
            statement = QStringLiteral("DELETE FROM %2zv_Smeta_Lines WHERE Smeta_line_key = %1")
                            .arg(sqlValue(line.lineKey), tablePrefix)
                        + stillLoaded;
        } else {
            QString key = line.lineKey;
            if (key.isEmpty()) {
                // The largest key plus one, read once: the lines that follow in this
                // transaction take the next keys.
                if (lastKey.isEmpty())
                    beforeInsert();
                else
                    newLineKey = addNumbers(lastKey, QStringLiteral("1"));
                key = lastKey = newLineKey;
                if (key.isEmpty()) {
                    // The key query failed and has been reported.
                    MainTransaction::rollback(this);
                    return false;
                }
            }
            const QString values = estimateKey + sqlValue(line.jobKey) + QLatin1String(", ") + line.amounts;
            statement = line.lineKey.isEmpty() ? insertHead + sqlValue(key) + QLatin1String(", ") + values
                                                     + QLatin1Char(')')
                                               : updateHead + values + QLatin1String(") WHERE Smeta_line_key = ")
                                                     + sqlValue(key) + stillLoaded;
        }
        const bool executed = query.exec(statement);
        if (executed && (line.lineKey.isEmpty() || query.numRowsAffected() != 0))
            continue;
        // Nothing of this saving stays; the table keeps what the user typed.
        const QString refusal = executed ? lineRefusal(line.row, line.lineKey) : QString();
        MainTransaction::rollback(this);
        if (!executed)
            ::errorMessage(this, query);
        else
            QMessageBox::warning(this, title, refusal, QMessageBox::Ok);
        setCurrent(line.row, ColJobNumber);
        return false;
    }
    return MainTransaction::commit(this);
}
