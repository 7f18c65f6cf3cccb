/*
 * Updates the five cost sums of jobs in zv_jobs from the first table of a Word document.
 * documentFault tells beforehand whether a document fits; run then walks the rows, drops those
 * without a job number, refuses unusable ones and hands the rest to updateJob, which looks the job
 * up, compares and writes. A refusal concerns one job and the walk goes on, while stop sets
 * `stopped`, which ends it. Each write is committed on its own, so jobs updated before a stop stay
 * updated.
 */
#include "directexpimport.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "importdocument.h"
#include "importlog.h"
#include "importstatement.h"
#include "importtexts.h"
#include "normdocumentwalk.h"

#include <QDomDocument>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

using namespace ImportTexts;

DirectExpImport::DirectExpImport(ImportLog &log)
    : log(log)
{
}

// The order is shared: sumCaptions, cells 2 to 6 of a row, the arguments of updateJob and the
// columns of its SELECT and UPDATE all match by position. Reordering one without the others would
// put a sum into the wrong column.
const QStringList &DirectExpImport::sumColumns()
{
    static const QStringList columns{QStringLiteral("direct_exp_sum"), QStringLiteral("worker_exp_sum"),
                                     QStringLiteral("mechanism_exp_sum"), QStringLiteral("mechanic_exp_sum"),
                                     QStringLiteral("material_exp_sum")};
    return columns;
}

const QStringList &DirectExpImport::sumCaptions()
{
    static const QStringList captions{QStringLiteral("Прямые затраты"), QStringLiteral("Оплата труда рабочих"),
                                      QStringLiteral("Эксплуатация машин"),
                                      QStringLiteral("в т. ч. оплата труда машинистов"), QStringLiteral("Материалы")};
    return captions;
}

// An empty result marks a row that is no job, such as a heading. Only the first character is
// tested, and only for "0" to "9", so "12-3а" is taken whole. value(0) gives a null element for a
// row without cells, where at(0) would be out of range.
QString DirectExpImport::jobNumberOf(const QVector<QDomElement> &cells)
{
    const QString jobNumber = withoutSpaces(cellText(cells.value(0)));
    if (jobNumber.isEmpty() || jobNumber.at(0) < QLatin1Char('0') || jobNumber.at(0) > QLatin1Char('9'))
        return QString();
    return jobNumber;
}

// One numbered row is enough; whether it has all its cells is left to run, which refuses a short
// row by its number.
bool DirectExpImport::holdsJobRows(const QDomElement &table)
{
    for (const QDomElement &row : descendants(table, QStringLiteral("w:tr"))) {
        if (!jobNumberOf(rowCells(row)).isEmpty())
            return true;
    }
    return false;
}

// Gives the reason a document can't be loaded, or an empty text when it can. The job rows are
// looked for before the title table, so a table that has them is accepted whatever else it
// resembles.
QString DirectExpImport::documentFault(const QDomDocument &document)
{
    const QString notWord = ImportDocument::notWordFault(document);
    if (!notWord.isEmpty())
        return notWord;
    const QDomElement table = firstDescendant(document, QStringLiteral("w:tbl"));
    if (table.isNull())
        return QObject::tr("в нём нет ни одной таблицы");
    if (holdsJobRows(table))
        return QString();
    if (NormDocumentWalk::isTitleTable(table))
        return QObject::tr("это документ норм ГЭСНр — его загружают в окне «Загрузка работ из xml» меню «Сервис»");
    return QObject::tr("в первой таблице документа нет ни одной строки с номером работы в первой ячейке");
}

void DirectExpImport::run(const QDomDocument &document)
{
    // Both are members that updateJob and stop change, so they are reset for each run; a leftover
    // `stopped` would end the next walk at its first row.
    unchanged = 0;
    stopped = false;
    const QDomElement table = firstDescendant(document, QStringLiteral("w:tbl"));
    if (table.isNull())
        return;
    // The row of the table (from 1) that gave each job number first.
    QHash<QString, int> given;
    const QVector<QDomElement> rows = descendants(table, QStringLiteral("w:tr"));
    for (int index = 0; index < rows.size(); ++index) {
        if (stopped)
            break;
        const QVector<QDomElement> cells = rowCells(rows.at(index));
        const QString jobNumber = jobNumberOf(cells);
        if (jobNumber.isEmpty())
            continue;
        // A second row of a number would overwrite the sums of the first without a word.
        if (given.contains(jobNumber)) {
            refuse(jobNumber, QStringLiteral("номер уже дан в строке %1 таблицы, строка %2 пропущена")
                                  .arg(given.value(jobNumber))
                                  .arg(index + 1));
            continue;
        }
        // Noted before the row is checked, so the first row claims the number even if it is
        // refused: with a short row 4 and a full row 9 of the same number, both are refused. The
        // index counts all rows of the table, headings included.
        given.insert(jobNumber, index + 1);
        // A row without all five sums updates nothing rather than mixing in another's.
        if (cells.size() < 7) {
            refuse(jobNumber, QStringLiteral("в строке %1 ячеек, а нужно 7 (номер, наименование и пять сумм)")
                                  .arg(cells.size()));
            continue;
        }
        // A cell that is no number is named as the document shows it.
        QStringList sums;
        QStringList unreadable;
        // Cells 2 to 6 hold the sums, so cell 4 goes with caption 2, "Эксплуатация машин". Cell 1,
        // the job's name, is not compared with the directory, and cells past the seventh are
        // ignored. All five are read before refusing, so that one message names every bad cell.
        for (int column = 2; column <= 6; ++column) {
            const QString text = cellText(cells.at(column));
            QString number;
            const QString fault =
                numberCellFault(QStringLiteral("в ячейке «%1»").arg(sumCaptions().at(column - 2)), text, sumDigits, &number);
            if (!fault.isEmpty())
                unreadable << fault;
            // The text is passed on with a decimal point ("1234,56" as "1234.56"), and updateJob
            // parses it again for itself.
            sums.append(withoutSpaces(text).replace(QLatin1Char(','), QLatin1Char('.')));
        }
        if (!unreadable.isEmpty()) {
            refuse(jobNumber, unreadable.join(QLatin1String("; ")));
            continue;
        }
        updateJob(jobNumber, sums.at(0), sums.at(1), sums.at(2), sums.at(3), sums.at(4));
    }
    if (unchanged > 0)
        log.line(QStringLiteral("Работ без изменений: %1").arg(unchanged));
}

// Ends the whole import for a database error that stopsImport picks out. It counts as one error
// however many rows are left, and the log names this job and those after it.
void DirectExpImport::stop(const QString &jobNumber, const QSqlError &error)
{
    stopped = true;
    const QString words = tellImportStop(error);
    log.countError();
    log.indentedLine(importStopLine(words, QStringLiteral("Работа %1 и следующие за ней").arg(jobNumber)));
}

// Only counts and logs; the caller has to leave the job itself with a return or continue.
void DirectExpImport::refuse(const QString &jobNumber, const QString &reason)
{
    log.countError();
    log.indentedLine(QStringLiteral("НЕ удалось обновить работу %1: %2").arg(jobNumber, reason));
}

void DirectExpImport::updateJob(const QString &jobNumber, const QString &directSum, const QString &workerSum,
                                const QString &mechanismSum, const QString &mechanicSum,
                                const QString &materialSum)
{
    const QStringList sums{directSum, workerSum, mechanismSum, mechanicSum, materialSum};
    QStringList numbers;
    // Repeats the check of run on its own arguments, but gives up at the first fault instead of
    // gathering them.
    for (int i = 0; i < sums.size(); ++i) {
        QString number;
        const QString fault =
            numberCellFault(QStringLiteral("в ячейке «%1»").arg(sumCaptions().at(i)), sums.at(i), sumDigits, &number);
        if (!fault.isEmpty()) {
            refuse(jobNumber, fault);
            return;
        }
        numbers.append(number);
    }
    // A number that several jobs of the directory have names none of them. (A read: the
    // connection of a server restarted meanwhile is opened again.)
    QSqlQuery lookup(mainDatabase);
    if (!execRead(lookup, QStringLiteral("SELECT job_key, %3 FROM %2zv_jobs WHERE job_number = %1")
                              .arg(sqlQuoted(jobNumber), tablePrefix, sumColumns().join(QLatin1String(", "))))) {
        // An error that stops the import would meet the following jobs too, so the walk ends; any
        // other one costs only this job.
        if (stopsImport(lookup.lastError())) {
            stop(jobNumber, lookup.lastError());
            return;
        }
        errorMessage(nullptr, lookup);
        refuse(jobNumber, QStringLiteral("работа не найдена: ошибка базы данных"));
        return;
    }
    QStringList keys;
    QStringList stored;
    while (lookup.next()) {
        keys << variantText(lookup.value(0));
        // Holds the sums of the last row read, which is enough because they are used only when
        // exactly one job was found.
        stored.clear();
        for (int column = 1; column <= sumColumns().size(); ++column)
            stored << columnText(lookup, column);
    }
    // Releases the result of the lookup before the write below begins.
    lookup.finish();
    if (keys.isEmpty()) {
        refuse(jobNumber, QStringLiteral("нет в справочнике работ"));
        return;
    }
    if (keys.size() > 1) {
        refuse(jobNumber, QStringLiteral("этот номер носят %1 работы справочника; оставьте его одной из них")
                              .arg(keys.size()));
        return;
    }
    // Only what the document changes is written and told.
    QStringList changes;
    // Takes all five numbers, changed or not, because the UPDATE sets the columns as one list and
    // needs a value for each. If only the materials sum differs, five columns are set and the log
    // tells one change; if none differs, nothing is written and the job is counted as unchanged.
    QStringList values;
    for (int i = 0; i < numbers.size(); ++i) {
        if (figuresDiffer(stored.value(i), numbers.at(i)))
            changes << figureChange(sumColumns().at(i), stored.value(i), numbers.at(i), sumDigits.fraction,
                                    sumDigits.fraction);
        values << sqlValue(numbers.at(i));
    }
    if (changes.isEmpty()) {
        ++unchanged;
        return;
    }
    const QString statement = QStringLiteral("UPDATE zv_jobs SET (%3) = (%2) WHERE job_key = %1")
                                  .arg(keys.first(), values.join(QLatin1String(", ")),
                                       sumColumns().join(QLatin1String(", ")));
    QString error;
    QSqlError failure;
    if (!runCommittedImportWrite(statement, &error, &failure)) {
        // The same division as for the lookup: an error that stops the import ends the walk, any
        // other refuses this job with the error's text.
        if (stopsImport(failure)) {
            stop(jobNumber, failure);
            return;
        }
        log.flush();
        showImportError(error);
        refuse(jobNumber, error);
        return;
    }
    // Logged only once the write has succeeded, so a job named here has its new sums.
    log.line(QStringLiteral("Обновили работу %1: %2").arg(jobNumber, changes.join(QLatin1String(", "))));
}
