// Saving the lines table of an estimate: every row the user changed becomes an INSERT (a
// new line), an UPDATE (a stored line) or a DELETE (a stored line whose cells were all
// emptied), all in one transaction; an untouched row is not written (another user may
// have changed it). A stored line is written only while it is as it was loaded: a row
// deleted, or one whose three costs are typed, stores nothing the index gives, so another
// user's repricing of the line alone does not refuse it. The lines are written only while
// the estimate is there, at the price index the estimate records (the index in force for
// an estimate priced first now), with that index in the same transaction. The rows are
// checked first; a refused row or a failed statement leaves the database as it was and
// the table as the user left it.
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
#include "smetapriceindex.h"
#include "smetarepricing.h"
#include "sqlquerywithlog.h"
#include "windowmessage.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <QSqlError>

#include <algorithm>

namespace {

QString columnTitle(const QSumTableWidget *table, int column)
{
    return table->columnsTitle.value(column).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

QStringList PanelSmetaLines::savedLineColumns()
{
    return QStringList{QStringLiteral("job_key"),          QStringLiteral("volume"),
                       QStringLiteral("unit_sum"),         QStringLiteral("direct_exp_sum"),
                       QStringLiteral("wage_sum"),         QStringLiteral("mechanic_exp_sum"),
                       QStringLiteral("material_exp_sum"), QStringLiteral("overhead_koef"),
                       QStringLiteral("overhead_sum"),     QStringLiteral("profit_koef"),
                       QStringLiteral("profit_sum"),       QStringLiteral("full_sum")}
           + typedLineColumns();
}

QStringList PanelSmetaLines::typedLineColumns()
{
    return {QStringLiteral("wage_typed"), QStringLiteral("mechanic_exp_typed"), QStringLiteral("material_exp_typed")};
}

QString PanelSmetaLines::unchangedLine(const QString &lineKey, const QStringList &only) const
{
    const auto written = writtenLines.constFind(lineKey);
    if (written != writtenLines.constEnd()) {
        const QStringList columns = QStringList{QStringLiteral("smeta_key")} + savedLineColumns();
        QStringList parts;
        for (int i = 0; i < columns.size(); ++i) {
            if (!only.isEmpty() && !only.contains(columns.at(i)))
                continue;
            const QString &value = written->at(i);
            parts << columns.at(i) + (value == QLatin1String("NULL") ? QStringLiteral(" IS NULL")
                                                                     : QLatin1String(" = ") + value);
        }
        return parts.join(QLatin1String(" AND "));
    }
    const auto loaded = loadedLines.constFind(lineKey);
    if (loaded == loadedLines.constEnd())
        return QStringLiteral("1 = 0");
    if (only.isEmpty())
        return loaded->unchangedCondition();
    QStringList parts;
    for (const QString &column : only)
        parts << LoadedRow::columnCondition(mainDatabase, column, loaded->value(column));
    return parts.join(QLatin1String(" AND "));
}

bool PanelSmetaLines::holdsStoredJob(const SavedRow &line) const
{
    if (line.lineKey.isEmpty() || line.jobKey.isEmpty())
        return false;
    const auto written = writtenLines.constFind(line.lineKey);
    if (written != writtenLines.constEnd())
        return written->value(1) == sqlValue(line.jobKey);
    const auto loaded = loadedLines.constFind(line.lineKey);
    return loaded != loadedLines.constEnd()
           && variantText(loaded->value(QStringLiteral("job_key"))) == line.jobKey;
}

QStringList PanelSmetaLines::keptByRepricing(const QString &lineKey) const
{
    // The marks of the line as loaded (or last written) tell which costs it holds as typed.
    QStringList marks;
    const auto written = writtenLines.constFind(lineKey);
    if (written != writtenLines.constEnd()) {
        marks = written->mid(written->size() - typedLineColumns().size());
    } else {
        for (const QString &column : typedLineColumns())
            marks << variantText(loadedLines.value(lineKey).value(column));
    }
    const QStringList typedCosts{QStringLiteral("wage_sum"), QStringLiteral("mechanic_exp_sum"),
                                 QStringLiteral("material_exp_sum")};
    const QStringList priced = SmetaRepricing::pricedColumns();
    QStringList kept;
    for (const QString &column : QStringList{QStringLiteral("smeta_key")} + savedLineColumns()) {
        const int typed = typedCosts.indexOf(column);
        if (!priced.contains(column) || (typed >= 0 && marks.value(typed) == QLatin1String("1")))
            kept << column;
    }
    return kept;
}

QString PanelSmetaLines::rowGuard(const SavedRow &line) const
{
    const bool pricedByNoIndex =
        line.empty || typedMarks(line.row) == QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
    return unchangedLine(line.lineKey, pricedByNoIndex ? keptByRepricing(line.lineKey) : QStringList());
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
        if (cellText(r, ColLineKey).isEmpty() ? !rowIsBlank(r)
                                               : LoadedCells::rowChanged(tblReference, r) || typedMarksChanged(r))
            return true;
    }
    return false;
}

bool PanelSmetaLines::saveLines(IndexQuestion question)
{
    // A cell typed just before "Ok" is recalculated before the rows are written.
    runPendingSteps();
    if (!linesReadable() || !checkStorableTexts(this))
        return false;
    const QString title = tr("Состав сметы не сохранен");
    QList<SavedRow> rows;
    for (int r = 0; r < tblReference->rowCount(); ++r) {
        SavedRow line;
        line.row = r;
        line.lineKey = cellText(r, ColLineKey);
        // A stored line the user left as it was loaded is not written.
        if (!line.lineKey.isEmpty() && !LoadedCells::rowChanged(tblReference, r) && !typedMarksChanged(r))
            continue;
        line.jobKey = cellText(r, ColJobKey);
        for (int column = ColJobNumber; column <= ColFull && line.empty; ++column)
            line.empty = cellText(r, column).isEmpty();
        if (!line.empty) {
            if (line.jobKey.isEmpty()) {
                WindowMessage::critical(this, title, tr("Строка %1: не выбрана работа.").arg(r + 1), QMessageBox::Ok);
                setCurrent(r, ColJobNumber);
                return false;
            }
            line.values.reserve(ColFull - ColVolume + 4);
            for (int column = ColVolume; column <= ColFull; ++column) {
                const QString text = cellText(r, column);
                QString value;
                // A figure its stored line holds is written whole.
                const SmetaAmounts::Form form =
                    showsStoredFigure(r, column) ? wholeForm(text, *formOf(column)) : *formOf(column);
                const QString refusal = SmetaAmounts::checkedLiteral(text, form, &value);
                if (!refusal.isEmpty()) {
                    WindowMessage::critical(this, title,
                                            tr("Строка %1, графа «%2»: %3")
                                                .arg(QString::number(r + 1), columnTitle(tblReference, column),
                                                     refusal),
                                            QMessageBox::Ok);
                    setCurrent(r, column);
                    return false;
                }
                line.values << value;
            }
            // Which costs the user typed, after the amounts.
            line.values << typedMarks(r);
            line.amounts = line.values.join(QLatin1String(", "));
        }
        if (!line.empty || !line.lineKey.isEmpty())
            rows << line;
    }
    if (!rows.isEmpty() && smetaKey.isEmpty()) {
        WindowMessage::critical(this, title, cmbSmeta->property("necessary").toString(), QMessageBox::Ok);
        return false;
    }
    IndexChoice choice;
    if (!rows.isEmpty() && !chooseIndex(rows, question, &choice))
        return false;
    if (!rows.isEmpty() && !writeLines(rows, choice))
        return false;
    takeSaved(rows);
    // Another user moved the estimate's date or house meanwhile (and repriced its lines,
    // which the rows written did not depend on): the window shows the head as stored now.
    const bool headMoved =
        !rows.isEmpty() && (savedHead.date != loadedHead.date || savedHead.house != loadedHead.house);
    if (!rows.isEmpty()) {
        loadedHead = savedHead;
        loadedInForce = choice.inForce;
    }
    // The table shows the lines as stored now: read again whole when they were repriced or
    // another user changed, added or deleted a line meanwhile (the rows written now are as
    // shown).
    if (choice.reprice || othersChangedLines(rows))
        populateTable();
    if (headMoved) {
        populateComboBox();
        cmbSmeta->select(smetaKey);
        if (headShownAnew)
            headShownAnew();
    }
    return true;
}

QString PanelSmetaLines::indexMoveText(const SmetaPriceIndex::Head &before, const QString &inForceBefore,
                                       const SmetaPriceIndex::Head &now, const QString &inForceNow,
                                       const QString &meanwhile) const
{
    using SmetaPriceIndex::shown;
    const bool dateMoved = now.date != before.date;
    const bool houseMoved = now.house != before.house;
    QString moved;
    if (dateMoved && houseMoved)
        moved = tr("изменил дату сметы на %1 и дом на «%2»").arg(now.date, now.houseName);
    else if (dateMoved)
        moved = tr("изменил дату сметы на %1").arg(now.date);
    else if (houseMoved)
        moved = tr("изменил дом сметы на «%1»").arg(now.houseName);
    if (!SmetaPriceIndex::same(now.index, before.index)) {
        if (now.index.isEmpty())
            return tr("%1 другой пользователь удалил строки сметы, и она больше не рассчитана ни по какому индексу.")
                .arg(meanwhile);
        if (!moved.isEmpty())
            return tr("%1 другой пользователь %2 и пересчитал строки сметы по индексу цен %3.")
                .arg(meanwhile, moved, shown(now.index));
        if (before.index.isEmpty())
            return tr("%1 другой пользователь сохранил строки этой сметы по индексу цен %2.")
                .arg(meanwhile, shown(now.index));
        return tr("%1 другой пользователь пересчитал строки сметы по индексу цен %2 (они были рассчитаны по индексу "
                  "%3).")
            .arg(meanwhile, shown(now.index), shown(before.index));
    }
    if (!moved.isEmpty()) {
        if (now.index.isEmpty())
            return tr("%1 другой пользователь %2: с этой датой и домом индекс цен сметы — %3.")
                .arg(meanwhile, moved, shown(inForceNow));
        return tr("%1 другой пользователь %2 и оставил строки по индексу цен %3: с этой датой и домом индекс цен "
                  "сметы — %4.")
            .arg(meanwhile, moved, shown(now.index), shown(inForceNow));
    }
    if (!SmetaPriceIndex::same(inForceNow, inForceBefore))
        return tr("%1 изменился индекс цен: для дома «%2» на %3 действует индекс цен %4.")
            .arg(meanwhile, now.houseName, now.date, shown(inForceNow));
    return QString();
}

bool PanelSmetaLines::chooseIndex(const QList<SavedRow> &rows, IndexQuestion question, IndexChoice *choice)
{
    using SmetaPriceIndex::shown;
    const QString title = tr("Состав сметы не сохранен");
    choice->head = SmetaPriceIndex::read(this, smetaKey);
    if (!choice->head.found)
        return true; // the writing tells that the estimate is gone
    const SmetaPriceIndex::Head &now = choice->head;
    choice->inForce = SmetaPriceIndex::inForce(smetaKey);
    // The lines of an estimate are priced at the index it records; the lines of an estimate
    // first priced now, at the index in force.
    const QString target = now.index.isEmpty() ? choice->inForce : now.index;
    const QList<int> stale = rowsPricedElsewhere(rows, target);
    if (!stale.isEmpty()) {
        repriceUnderStored(rows, stale, *choice, target);
        return false;
    }
    const bool writesLines = std::any_of(rows.begin(), rows.end(), [](const SavedRow &line) { return !line.empty; });
    if (question == IndexQuestion::Keep || !writesLines || now.index.isEmpty() || now.houseGone
        || SmetaPriceIndex::same(now.index, choice->inForce))
        return true;
    // The index in force is another than the lines': the user chooses, as at a change of
    // the estimate's date.
    QString reason = indexMoveText(loadedHead, loadedInForce, now, choice->inForce, tr("Пока смета была открыта,"));
    if (reason.isEmpty())
        reason = tr("Для дома «%1» на %2 действует индекс цен %3.").arg(now.houseName, now.date, shown(choice->inForce));
    QMessageBox *box = WindowMessage::make(
        this, QMessageBox::Question, tr("Индекс цен сметы"),
        tr("Строки сметы рассчитаны по индексу цен %1. %2\n\nПересчитать все строки сметы по индексу %3? Затраты, "
           "введённые в строках вручную или калькулятором материалов, объёмы и доли останутся как есть.")
            .arg(shown(now.index), reason, shown(choice->inForce)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box->setButtonText(QMessageBox::Yes, tr("Пересчитать"));
    box->setButtonText(QMessageBox::No, tr("Оставить по индексу %1").arg(shown(now.index)));
    box->setButtonText(QMessageBox::Cancel, tr("Не сохранять"));
    box->setDefaultButton(QMessageBox::Yes);
    const int answer = WindowMessage::exec(box);
    if (answer == QMessageBox::Cancel)
        return false;
    choice->reprice = answer == QMessageBox::Yes;
    return true;
}

bool PanelSmetaLines::othersChangedLines(const QList<SavedRow> &rows) const
{
    QStringList writtenNow;
    for (const SavedRow &line : rows) {
        if (!line.empty)
            writtenNow << sqlValue(line.savedKey);
    }
    const QStringList columns = QStringList{QStringLiteral("smeta_key")} + savedLineColumns();
    QString statement = QStringLiteral("SELECT smeta_line_key, %1 FROM %2zv_Smeta_Lines WHERE smeta_key = %3")
                            .arg(columns.join(QLatin1String(", ")), tablePrefix, sqlValue(smetaKey));
    if (!writtenNow.isEmpty())
        statement += QStringLiteral(" AND smeta_line_key NOT IN (%1)").arg(writtenNow.join(QLatin1String(", ")));
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return true;
    int seen = 0;
    while (query.next()) {
        ++seen;
        const QString key = variantText(query.value(0));
        const auto loaded = loadedLines.constFind(key);
        if (loaded != loadedLines.constEnd()) {
            // Read again from the same row: unchanged values come back exactly as loaded.
            for (int i = 1; i < columns.size(); ++i) {
                if (loaded->value(columns.at(i)) != query.value(i + 1))
                    return true;
            }
            continue;
        }
        const auto written = writtenLines.constFind(key);
        if (written == writtenLines.constEnd())
            return true;
        for (int i = 0; i < columns.size(); ++i) {
            QString literal = written->at(i);
            const QVariant value = query.value(i + 1);
            if (literal == QLatin1String("NULL")) {
                if (!value.isNull())
                    return true;
                continue;
            }
            if (literal.startsWith(QLatin1Char('\'')))
                literal = literal.mid(1, literal.size() - 2);
            if (value.isNull() || !compareNumbers(variantText(value), QStringLiteral("="), literal))
                return true;
        }
    }
    // A line of the window that is no longer stored was deleted by another user.
    return seen != loadedLines.size() + writtenLines.size() - writtenNow.size();
}

QList<int> PanelSmetaLines::rowsPricedElsewhere(const QList<SavedRow> &rows, const QString &index) const
{
    QList<int> stale;
    for (const SavedRow &line : rows) {
        if (!line.empty && pricedElsewhere(line.row, index))
            stale << line.row;
    }
    return stale;
}

bool PanelSmetaLines::pricedElsewhere(int row, const QString &index) const
{
    // A line whose job is gone from the directory is priced at no index: its saving is
    // refused for the job.
    if (jobUnlisted(row))
        return false;
    const QTableWidgetItem *job = tblReference->item(row, ColJobKey);
    const QVariant priced = job ? job->data(PricedIndexRole) : QVariant();
    if (!priced.isValid() || compareNumbers(priced.toString(), QStringLiteral("="), index))
        return false;
    return typedMarks(row) != QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
}

void PanelSmetaLines::takeSaved(const QList<SavedRow> &rows)
{
    // The table is not read again: the rows written now show what is stored (a new line
    // with its key), the lines deleted and the blank rows go, and the rows not written
    // stay as they were loaded.
    QList<int> gone;
    {
        const QSignalBlocker blocker(tblReference->model());
        for (const SavedRow &line : rows) {
            loadedLines.remove(line.lineKey);
            if (line.empty) {
                writtenLines.remove(line.lineKey);
                gone << line.row;
                continue;
            }
            if (line.lineKey.isEmpty())
                tblReference->item(line.row, ColLineKey)->setText(line.savedKey);
            // What the line holds now, as the next saving finds it stored.
            writtenLines.insert(line.savedKey,
                                QStringList{sqlValue(smetaKey), sqlValue(line.jobKey)} + line.values);
            LoadedCells::remember(tblReference, line.row);
        }
    }
    for (int r = 0; r < tblReference->rowCount(); ++r) {
        if (cellText(r, ColLineKey).isEmpty() && rowIsBlank(r) && !gone.contains(r))
            gone << r;
    }
    if (gone.isEmpty())
        return;
    std::sort(gone.begin(), gone.end());
    const int first = gone.first();
    {
        const QSignalBlocker blocker(tblReference);
        for (int i = gone.size() - 1; i >= 0; --i)
            tblReference->removeRow(gone.at(i));
        for (int r = first; r < tblReference->rowCount(); ++r) {
            setCellValue(r, ColNumber, r + 1);
            if (!cellText(r, ColLineKey).isEmpty())
                LoadedCells::remember(tblReference, r);
        }
    }
    ReSumTable();
}

HeadRowState PanelSmetaLines::lockEstimate()
{
    QSqlError error;
    const HeadRowState head = lockHeadRow(tablePrefix + QLatin1String("zv_Smeta"),
                                          QLatin1String("Smeta_key = ") + sqlValue(smetaKey), &error);
    if (head == HeadRowState::Failed)
        reportStatementFailure(this, QStringLiteral("SELECT zv_Smeta"), error);
    return head;
}

bool PanelSmetaLines::writeLines(QList<SavedRow> &rows, const IndexChoice &choice)
{
    const QString title = tr("Состав сметы не сохранен");
    if (!MainTransaction::begin(this))
        return false;
    // The lines are written only under an estimate that is still there; on PostgreSQL it
    // stays locked until the lines are committed.
    const HeadRowState head = lockEstimate();
    if (head != HeadRowState::Present) {
        MainTransaction::rollback(this);
        if (head == HeadRowState::Missing)
            WindowMessage::warning(this, title,
                                   tr("Смету удалил другой пользователь, её строки не записаны. Обновите список смет."),
                                   QMessageBox::Ok);
        return false;
    }
    // Only jobs of the directory are stored as jobs of the estimate, never a section; the
    // jobs of all the lines are read together, inside the transaction. A job a stored line
    // holds as it was read is kept as it is, also one gone from the directory (an earlier
    // release may have left it): only a job chosen anew must be there.
    QStringList jobKeys;
    for (const SavedRow &line : rows) {
        if (!line.empty && !holdsStoredJob(line))
            jobKeys << line.jobKey;
    }
    const QHash<QString, QString> refusals = JobTree::jobRefusals(this, jobKeys);
    for (const SavedRow &line : rows) {
        const QString refusal = line.empty || holdsStoredJob(line) ? QString() : refusals.value(line.jobKey);
        if (refusal.isEmpty())
            continue;
        MainTransaction::rollback(this);
        WindowMessage::warning(this, title,
                               tr("Строка %1: %2%3").arg(QString::number(line.row + 1), refusal.left(1).toLower(),
                                                         refusal.mid(1)),
                               QMessageBox::Ok);
        setCurrent(line.row, ColJob);
        return false;
    }
    // The estimate's index and the index in force are still those the user chose by; the
    // lines of an estimate not priced before record the index they are priced at.
    const SmetaPriceIndex::Head now = SmetaPriceIndex::read(this, smetaKey);
    const QString inForce = SmetaPriceIndex::inForce(smetaKey);
    if (!now.found) {
        MainTransaction::rollback(this);
        return false;
    }
    if (!SmetaPriceIndex::same(now.index, choice.head.index) || !SmetaPriceIndex::same(inForce, choice.inForce)) {
        MainTransaction::rollback(this);
        WindowMessage::warning(this, title,
                               tr("%1 Строки не сохранены: сохраните их снова.")
                                   .arg(indexMoveText(choice.head, choice.inForce, now, inForce,
                                                      tr("Пока вы сохраняли строки,"))),
                               QMessageBox::Ok);
        return false;
    }
    const int storedBefore = now.index.isEmpty() ? SmetaRepricing::lineCount(this, smetaKey) : -1;
    if (now.index.isEmpty() && storedBefore < 0) {
        MainTransaction::rollback(this);
        return false;
    }
    const QString columns = QStringLiteral("smeta_key, ") + savedLineColumns().join(QLatin1String(", "));
    const QString insertHead = QStringLiteral("INSERT INTO zv_Smeta_Lines (smeta_line_key, %1) VALUES (").arg(columns);
    const QString updateHead = QStringLiteral("UPDATE zv_Smeta_Lines SET (%1) = (").arg(columns);
    const QString estimateKey = sqlValue(smetaKey) + QLatin1String(", ");
    QSqlQueryWithLog query(mainDatabase);
    QString lastKey; // the key of the line inserted last in this saving
    for (SavedRow &line : rows) {
        QString statement;
        // A stored line is written only while it holds what was loaded (what a repricing
        // moves aside, for a row that stores nothing the index gives).
        const QString stillLoaded = QLatin1String(" AND ") + (line.lineKey.isEmpty() ? QString() : rowGuard(line));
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
        if (executed && (line.lineKey.isEmpty() || query.numRowsAffected() != 0)) {
            line.savedKey = line.lineKey.isEmpty() ? newLineKey : line.lineKey;
            continue;
        }
        // Nothing of this saving stays; the table keeps what the user typed.
        const QString refusal = executed ? lineRefusal(line.row, line.lineKey) : QString();
        MainTransaction::rollback(this);
        if (!executed)
            ::errorMessage(this, query);
        else
            WindowMessage::warning(this, title, refusal, QMessageBox::Ok);
        setCurrent(line.row, ColJobNumber);
        return false;
    }
    bool indexed = true;
    if (choice.reprice)
        indexed = SmetaRepricing::repriceLines(this, smetaKey);
    else if (storedBefore == 0)
        indexed = SmetaPriceIndex::record(this, smetaKey, inForce);
    indexed = indexed && SmetaPriceIndex::forgetWithoutLines(this, smetaKey);
    if (indexed) {
        savedHead = SmetaPriceIndex::read(this, smetaKey);
        indexed = savedHead.found;
    }
    if (!indexed) {
        MainTransaction::rollback(this);
        return false;
    }
    return MainTransaction::commit(this);
}
