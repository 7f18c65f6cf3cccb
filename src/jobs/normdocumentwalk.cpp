#include "normdocumentwalk.h"

#include "businesslookups.h"
#include "decimaltext.h"
#include "directexpimport.h"
#include "importdocument.h"
#include "importlog.h"
#include "importstatement.h"
#include "importtexts.h"
#include "normimportwriter.h"
#include "storabletext.h"

#include <QDomDocument>

using namespace ImportTexts;

namespace {

const QString tableTag = QStringLiteral("w:tbl");
const QString rowTag = QStringLiteral("w:tr");
const QString cellTag = QStringLiteral("w:tc");
const QString paragraphTag = QStringLiteral("w:p");
const QString compositionWord = QStringLiteral("Состав");
const QString unitWord = QStringLiteral("Измеритель");

// Word keeps each section of a document (its part between section breaks) and the run of
// paragraphs under a heading in wrapper elements of their own. The walk goes from a table
// to the paragraphs and tables after it by siblings, so the wrappers are taken away first:
// every table and paragraph of the body becomes a sibling of the others, in their order.
// Without that a norm table after a section break was never reached and the run ended
// as if the document had no more tables.
void unwrapSections(const QDomDocument &document)
{
    for (const QString &tag : {QStringLiteral("wx:sect"), QStringLiteral("wx:sub-section")}) {
        for (QDomElement wrapper : descendants(document, tag)) {
            QDomNode parent = wrapper.parentNode();
            while (wrapper.hasChildNodes())
                parent.insertBefore(wrapper.firstChild(), wrapper);
            parent.removeChild(wrapper);
        }
    }
}

// A line of the document as the log quotes it: its spaces made single, at most its first
// 60 characters and "…" for the rest (a whole character at the cut).
QString quotedLine(const QString &line)
{
    const QString text = line.simplified();
    const int most = 60;
    if (StorableText::characters(text) <= most)
        return text;
    int cut = 0;
    for (int count = 0; count < most && cut < text.size(); ++count)
        cut += text.at(cut).isHighSurrogate() && cut + 1 < text.size() ? 2 : 1;
    return text.left(cut) + QChar(0x2026);
}

} // namespace

NormDocumentWalk::NormDocumentWalk(NormImportWriter &writer, ImportLog &log, const QString &sectionKey,
                                   CoefficientQuestion askCoefficient)
    : writer(writer)
    , log(log)
    , sectionKey(sectionKey)
    , askCoefficient(std::move(askCoefficient))
{
}

void NormDocumentWalk::run(const QDomDocument &document)
{
    unwrapSections(document);
    at.table = firstDescendant(document, tableTag);
    Step step = Step::NormTable;
    for (;;) {
        if (step == Step::End) {
            // The last norm table committed; written again when its rows were refused.
            Step instead = Step::End;
            if (closeTable(&instead) || instead == Step::End)
                break;
            step = instead;
            continue;
        }
        switch (step) {
        case Step::NormTable:
            step = readNormTable();
            break;
        case Step::Beginning:
            step = readBeginning();
            break;
        case Step::JobsTable:
            step = findJobsTable();
            break;
        case Step::AfterJobsTable:
            step = afterJobsTable();
            break;
        case Step::ResourceTable:
            readResourceTable();
            step = Step::NextResourceTable;
            break;
        case Step::NextResourceTable:
            step = nextResourceTable();
            break;
        case Step::End:
            break;
        }
        step = afterStep(step);
    }
    // A document imported again tells only what it changed; the rest is counted.
    const int unchanged = writer.unchangedRows();
    if (unchanged > 0)
        log.line(QStringLiteral("Строк справочника работ без изменений: %1").arg(unchanged));
}

NormDocumentWalk::Step NormDocumentWalk::afterStep(Step next)
{
    if (writer.halted())
        return runStopped ? Step::End : stopRun();
    // A table whose rows were refused is written again at its end (closeTable): until then
    // the writer does nothing.
    if (stopped)
        return askAndRewrite();
    return next;
}

bool NormDocumentWalk::closeTable(Step *instead)
{
    if (!tableOpen)
        return true;
    const bool sent = writer.flushTable();
    if (sent)
        writer.commitTable(shownTable());
    tableOpen = false;
    if (writer.halted()) {
        *instead = runStopped ? Step::End : stopRun();
        return false;
    }
    if (!sent) {
        *instead = rewriteOneByOne();
        return false;
    }
    log.dropHeading();
    return true;
}

NormDocumentWalk::Step NormDocumentWalk::rewriteOneByOne()
{
    // As after a question: nothing of the table stays written, shown or counted.
    writer.rollbackTable();
    tableOpen = false;
    stopped = false;
    log.revert(logAtTableStart);
    at = tableStart;
    rewriting = true;
    oneByOne = true;
    return Step::NormTable;
}

NormDocumentWalk::Step NormDocumentWalk::stopRun()
{
    runStopped = true;
    writer.rollbackTable();
    tableOpen = false;
    stopped = false;
    // What the table wrote is gone: its lines too. The fault is told once, with no
    // transaction open.
    log.revert(logAtTableStart);
    const QString words = tellImportStop(writer.haltError());
    log.countError();
    log.indentedLine(importStopLine(words, QStringLiteral("Таблица %1 и следующие за ней").arg(shownTable())));
    return Step::End;
}

QString NormDocumentWalk::shownTable() const
{
    return at.tableNumber.isEmpty() ? QStringLiteral("«%1»").arg(at.tableName) : at.tableNumber;
}

bool NormDocumentWalk::refusesTexts(const QString &line, const QVector<StoredText> &texts)
{
    for (const StoredText &each : texts) {
        const QString fault = StorableText::fault(each.text, writer.columnLength(each.table, each.column));
        if (fault.isEmpty())
            continue;
        // Nothing of the table stays written or told: its rows would lack the value.
        writer.rollbackTable();
        tableOpen = false;
        log.revert(logAtTableStart);
        log.countError();
        log.indentedLine(QStringLiteral("Пропущена таблица %1: строка документа «%2» — %3: %4")
                             .arg(shownTable(), quotedLine(line), each.what, fault));
        skipping = true;
        return true;
    }
    return false;
}

bool NormDocumentWalk::isTitleTable(const QDomElement &table)
{
    const QVector<QDomElement> rows = descendants(table, rowTag);
    if (rows.size() != 1)
        return false;
    for (const QDomElement &cell : rowCells(rows.first())) {
        if (cellText(cell).contains(QStringLiteral("ГЭСНр")))
            return true;
    }
    return false;
}

QString NormDocumentWalk::documentFault(const QDomDocument &document)
{
    const QString notWord = ImportDocument::notWordFault(document);
    if (!notWord.isEmpty())
        return notWord;
    for (const QDomElement &table : descendants(document, tableTag)) {
        if (isTitleTable(table))
            return QString();
    }
    if (DirectExpImport::holdsJobRows(firstDescendant(document, tableTag)))
        return QObject::tr("это документ прямых затрат — его загружают в окне «Загрузка прямых затрат из xml» меню "
                           "«Сервис»");
    return QObject::tr("в нём нет таблиц норм, ни одной таблицы с заголовком «Таблица ГЭСНр …»");
}

QString NormDocumentWalk::firstCellText(const QDomElement &table)
{
    return cellText(rowCells(firstDescendant(table, rowTag)).value(0));
}

bool NormDocumentWalk::isResourceTable(const QDomElement &table)
{
    return firstCellText(table).contains(QStringLiteral("Шифр ресурса"));
}

// ---- questions --------------------------------------------------------------------------

bool NormDocumentWalk::nextAnswer(const UnitQuestion &question, QString *coefficient, bool *cancelled)
{
    // The answers count for the questions as they were asked: another user who changed an
    // element's unit meanwhile makes the question, and those after it, new ones.
    if (answered < answers.size() && answers.at(answered).question.resourceCode == question.resourceCode
        && answers.at(answered).question.documentUnit == question.documentUnit
        && answers.at(answered).question.elementUnit == question.elementUnit) {
        const Answer &answer = answers.at(answered++);
        *coefficient = answer.coefficient;
        *cancelled = !answer.accepted;
        return true;
    }
    answers.resize(answered);
    unanswered = Answer();
    unanswered.question = question;
    stopped = true;
    return false;
}

NormDocumentWalk::Step NormDocumentWalk::askAndRewrite()
{
    // Nothing of the table stays written, shown or counted while the user thinks; the
    // log shows what came before it.
    stopped = false;
    writer.rollbackTable();
    tableOpen = false;
    log.revert(logAtTableStart);
    at = tableStart;
    log.flush();
    Answer answer = unanswered;
    answer.coefficient = QStringLiteral("1");
    answer.accepted = askCoefficient(answer.question, &answer.coefficient);
    answers.append(answer);
    rewriting = true;
    return Step::NormTable;
}

// ---- title, composition, unit ---------------------------------------------------------

NormDocumentWalk::Step NormDocumentWalk::readNormTable()
{
    Step instead = Step::End;
    if (!closeTable(&instead))
        return instead;
    if (at.table.isNull())
        return Step::End;
    if (!rewriting) {
        answers.clear();
        oneByOne = false;
    }
    rewriting = false;
    answered = 0;
    tableStart = at;
    logAtTableStart = log.mark();
    skipping = false;
    givenLines.clear();

    // A title has one row; another table keeps the number and name read before.
    const QVector<QDomElement> rows = descendants(at.table, rowTag);
    const bool isTitle = rows.size() == 1;
    if (isTitle) {
        at.tableNumber.clear();
        for (const QDomElement &cell : rowCells(rows.first())) {
            at.tableName = cellText(cell);
            if (at.tableName.contains(QStringLiteral("ГЭСНр")))
                at.tableNumber = titleTableNumber(at.tableName);
        }
    }
    writer.beginTable(oneByOne);
    tableOpen = true;
    if (writer.halted())
        return Step::End;
    if (!readComposition()) {
        // Named by its own number, not by one carried over from the table before.
        log.countError();
        log.indentedLine(QStringLiteral("Пропущена таблица %1")
                             .arg(isTitle && !at.tableNumber.isEmpty() ? at.tableNumber : firstCellText(at.table)));
        return Step::End;
    }
    // Another user may have deleted the section since it was chosen: nothing is written
    // below a section that is no longer there.
    QString refusal;
    if (!writer.sectionExists(sectionKey, &refusal, &sectionCode)) {
        if (writer.halted())
            return Step::End;
        if (!refusal.isEmpty()) {
            log.indentedLine(refusal + QStringLiteral(" Загрузка остановлена."));
            return Step::End;
        }
        log.countError();
        log.indentedLine(QStringLiteral("Раздел для загрузки удалил другой пользователь: загрузка остановлена. "
                                        "Выберите раздел заново."));
        return Step::End;
    }
    writeTableRow();
    return Step::Beginning;
}

bool NormDocumentWalk::readNextParagraph()
{
    if (at.paragraph.isNull())
        return false;
    at.working = paragraphText(at.paragraph);
    at.previous = at.paragraph;
    at.paragraph = at.paragraph.nextSiblingElement(paragraphTag);
    return true;
}

bool NormDocumentWalk::readComposition()
{
    at.paragraph = at.table.nextSiblingElement(paragraphTag);
    at.working.clear();
    while (!at.working.contains(compositionWord) && !at.working.contains(unitWord)) {
        if (!readNextParagraph())
            return false;
    }
    QStringList paragraphs;
    while (!at.working.contains(unitWord)) {
        paragraphs.append(at.working);
        if (!readNextParagraph())
            return false;
    }
    at.composition = compositionOf(paragraphs);
    return true;
}

void NormDocumentWalk::writeTableRow()
{
    // Without its number a norm table could not be found again by the next import.
    if (at.tableNumber.isEmpty()) {
        skipping = true;
        log.countError();
        log.indentedLine(QStringLiteral("Пропущена таблица «%1»: в её заголовке нет номера «Таблица ГЭСНр …»")
                             .arg(at.tableName));
        return;
    }
    // A number that a table above has: writing it would rewrite that table's row and jobs.
    if (isTitleTable(tableStart.table)) {
        const auto given = givenTables.constFind(at.tableNumber);
        if (given != givenTables.cend() && given.value() != tableStart.table) {
            skipping = true;
            log.countError();
            log.indentedLine(QStringLiteral("Пропущена таблица %1: таблица с этим номером уже дана в документе выше")
                                 .arg(at.tableNumber));
            return;
        }
        givenTables.insert(at.tableNumber, tableStart.table);
    }
    const QString unit = unitOfParagraph(at.working);
    const QString jobsTable = QStringLiteral("zv_jobs");
    const QString name = at.tableName.simplified();
    if (refusesTexts(at.tableName,
                     {{QStringLiteral("номер таблицы"), jobsTable, QStringLiteral("job_number"), at.tableNumber},
                      {QStringLiteral("наименование таблицы"), jobsTable, QStringLiteral("job_name_full"), name},
                      {QStringLiteral("наименование таблицы"), jobsTable, QStringLiteral("job_name"), name}})
        || refusesTexts(at.composition, {{QStringLiteral("состав работ"), jobsTable, QStringLiteral("comment"),
                                          at.composition.simplified()}})
        || refusesTexts(at.working, {{QStringLiteral("единица измерения"), QStringLiteral("zv_measures"),
                                      QStringLiteral("measure_name"), unit}}))
        return;
    at.measureKey = writer.measureCode(unit);
    // The code of the section's rows, as jobHierarchyCode makes it, from the section's
    // code read with it.
    at.tableCode = sectionCode + jobHierarchySegments(at.tableNumber, 2).join(QString());
    at.tableRowKey = writer.insertJob(at.tableNumber, at.tableName, at.tableName, sectionKey, at.measureKey,
                                      at.composition, at.tableCode);
    if (writer.idle())
        return;
    const QString heading = QStringLiteral("Добавляем вид работ: номер = %1, наименование = %2, код измерителя = %3")
                                .arg(at.tableNumber, at.tableName, at.measureKey);
    // A norm table found as it was is told only with what changes in it.
    if (!at.tableRowKey.isEmpty() && writer.leftAsItWas(at.tableRowKey))
        log.holdHeading(heading);
    else
        log.line(heading);
    if (at.tableRowKey.isEmpty()) {
        skipping = true;
        log.indentedLine(QStringLiteral("Пропущена таблица %1").arg(at.tableNumber));
        return;
    }
    writer.readTableJobs(at.tableRowKey);
}

// ---- jobs ---------------------------------------------------------------------------------

NormDocumentWalk::Step NormDocumentWalk::readBeginning()
{
    at.working.clear();
    if (!at.paragraph.isNull()) {
        at.working = paragraphText(at.paragraph);
        at.commonBeginning = namesBeginning(at.tableName, at.working);
        // After an empty paragraph the next table is looked for from the element before it.
        if (at.working.isEmpty())
            at.paragraph = at.previous;
        if (!skipping)
            log.screenLine(QStringLiteral("Общее начало наименований работ: %1").arg(at.commonBeginning));
    }
    return Step::JobsTable;
}

NormDocumentWalk::Step NormDocumentWalk::findJobsTable()
{
    const QDomElement next = at.paragraph.nextSiblingElement(tableTag);
    if (next.isNull()) {
        at.table = at.previous;
        return Step::NextResourceTable;
    }
    at.table = next;
    if (isResourceTable(at.table))
        return Step::ResourceTable;
    readJobsTable();
    return Step::AfterJobsTable;
}

void NormDocumentWalk::readJobsTable()
{
    for (const QDomElement &row : descendants(at.table, rowTag)) {
        const QVector<QDomElement> cells = rowCells(row);
        if (cells.size() < 2)
            continue;
        const QString jobNumber = withoutSpaces(cellText(cells.at(0)));
        // A row of another table's number ends the jobs of this one.
        if (!jobNumber.contains(at.tableNumber))
            return;
        if (skipping || jobNumber.isEmpty())
            continue;
        if (writer.idle())
            return;
        const QString jobName = QLatin1Char(' ') + cellText(cells.at(1));
        // A number that a row above gave: the job it added keeps its name.
        const auto given = givenJobs.constFind(jobNumber);
        if (given != givenJobs.cend() && given.value() != row) {
            log.countError();
            log.indentedLine(QStringLiteral("Пропущена строка документа «%1»: работа %2 уже дана в документе выше")
                                 .arg(quotedLine(jobNumber + jobName), jobNumber));
            continue;
        }
        givenJobs.insert(jobNumber, row);
        const QString jobsTable = QStringLiteral("zv_jobs");
        if (refusesTexts(jobNumber + jobName,
                         {{QStringLiteral("номер работы"), jobsTable, QStringLiteral("job_number"), jobNumber},
                          {QStringLiteral("наименование работы"), jobsTable, QStringLiteral("job_name_full"),
                           (at.commonBeginning + jobName).simplified()},
                          {QStringLiteral("наименование работы"), jobsTable, QStringLiteral("job_name"),
                           jobName.simplified()}}))
            return;
        const QString code = at.tableCode + jobHierarchySegments(jobNumber, 3).join(QString());
        writer.insertJob(jobNumber, at.commonBeginning + jobName, jobName, at.tableRowKey, at.measureKey,
                         at.composition, code);
    }
}

NormDocumentWalk::Step NormDocumentWalk::afterJobsTable()
{
    at.previous = at.table;
    at.paragraph = at.table.nextSiblingElement(paragraphTag);
    return at.paragraph.isNull() ? Step::NextResourceTable : Step::Beginning;
}

// ---- resource tables --------------------------------------------------------------------

NormDocumentWalk::Step NormDocumentWalk::nextResourceTable()
{
    at.table = at.table.nextSiblingElement(tableTag);
    if (at.table.isNull() || !isResourceTable(at.table))
        return Step::NormTable;
    return Step::ResourceTable;
}

void NormDocumentWalk::readResourceTable()
{
    const QVector<QDomElement> rows = descendants(at.table, rowTag);
    for (QStringList &list : at.headers)
        list.clear();
    for (int r = 0; r < 4 && r < rows.size(); ++r) {
        const QVector<QDomElement> cells = rowCells(rows.at(r));
        for (int c = 3; c < cells.size(); ++c)
            at.headers[r].append(cellText(cells.at(c)));
    }
    // A job that a column before gave: its norms are the first column's, the other's are
    // not written.
    repeatedColumns.clear();
    for (int j = 0; j < at.headers[0].size(); ++j) {
        const QString job = at.headers[0].at(j);
        const int first = at.headers[0].indexOf(job);
        if (job.isEmpty() || first == j)
            continue;
        repeatedColumns.insert(j);
        if (!skipping) {
            log.countError();
            log.indentedLine(QStringLiteral("Пропущен столбец %1 таблицы ресурсов таблицы %2: работа %3 уже дана в "
                                            "столбце %4")
                                 .arg(j + 4)
                                 .arg(shownTable(), job)
                                 .arg(first + 4));
        }
    }
    if (!skipping) {
        for (int j = 0; j < at.headers[0].size(); ++j) {
            if (repeatedColumns.contains(j))
                continue;
            writer.updateJob(at.tableRowKey, at.headers[0].at(j), at.headers[1].value(j), at.headers[3].value(j),
                             at.headers[2].value(j));
        }
        // The elements of the table's rows, read at once.
        QStringList codes;
        for (int r = 4; r < rows.size(); ++r) {
            const QString code = cellText(rowCells(rows.at(r)).value(0));
            if (code != QLatin1String("3") && code != QLatin1String("4"))
                codes << code;
        }
        writer.readElements(codes);
    }
    for (int r = 4; r < rows.size() && !stopped && !writer.idle(); ++r)
        readResourceRow(rows.at(r));
}

void NormDocumentWalk::readResourceRow(const QDomElement &row)
{
    const QVector<QDomElement> cells = rowCells(row);
    const QString code = cellText(cells.value(0));
    if (code == QLatin1String("3") || code == QLatin1String("4")) {
        at.sectionMarker = code;
        return;
    }
    if (skipping)
        return;
    // A norm that cannot be read refuses the row before anything of it is written or
    // asked: its element gets no line in any job of the table.
    for (int c = 3; c < cells.size(); ++c) {
        if (repeatedColumns.contains(c - 3))
            continue;
        QString value;
        const QString fault = NormImportWriter::lineNormFault(
            QStringLiteral("в ячейке работы %1").arg(at.headers[0].value(c - 3)), cellText(cells.at(c)), &value);
        if (!fault.isEmpty()) {
            log.countError();
            log.indentedLine(QStringLiteral("НЕ удалось добавить строки ресурса %1: %2").arg(code, fault));
            return;
        }
    }
    // A resource that a row above gave for one of the jobs: the line it wrote stays.
    QStringList lines;
    for (int c = 3; c < cells.size(); ++c) {
        if (repeatedColumns.contains(c - 3))
            continue;
        const QString job = at.headers[0].value(c - 3);
        const QString line = job + QLatin1Char('\n') + code;
        const auto given = givenLines.constFind(line);
        if (given != givenLines.cend() && given.value() != row) {
            log.countError();
            log.indentedLine(QStringLiteral("НЕ удалось добавить строки ресурса %1: для работы %2 он уже дан в "
                                            "строке выше")
                                 .arg(code, job));
            return;
        }
        lines << line;
    }
    for (const QString &line : qAsConst(lines))
        givenLines.insert(line, row);
    const QString name = cellText(cells.value(1));
    const QString elementsTable = QStringLiteral("zv_job_ticket_elements");
    if (refusesTexts(code + QLatin1Char(' ') + name,
                     {{QStringLiteral("шифр ресурса"), elementsTable, QStringLiteral("stuff_number"), code},
                      {QStringLiteral("наименование ресурса"), elementsTable, QStringLiteral("element_name"), name}}))
        return;
    const QString type = at.sectionMarker == QLatin1String("3") ? QStringLiteral("1051") : QStringLiteral("1050");
    const QString elementKey = writer.stuffCode(name, code, type);
    // An element that could not be made has no lines (its failure is counted).
    if (elementKey.isEmpty())
        return;
    QString unitKey;
    QString unitName;
    writer.elementUnit(elementKey, &unitKey, &unitName);
    if (writer.idle())
        return;

    QString coefficient = QStringLiteral("1");
    QString refusal;
    const QString documentUnit = cellText(cells.value(2));
    if (!documentUnit.isEmpty() && unitName.isEmpty()) {
        unitKey = writer.giveElementUnit(elementKey, documentUnit);
    } else if (withoutSpaces(unitName) != withoutSpaces(documentUnit)) {
        UnitQuestion question;
        question.tableNumber = at.tableNumber;
        question.resourceCode = code;
        question.resourceName = cellText(cells.value(1));
        question.machine = type == QLatin1String("1051");
        question.documentUnit = documentUnit;
        question.elementUnit = unitName;
        bool cancelled = false;
        if (!nextAnswer(question, &coefficient, &cancelled))
            return;
        if (cancelled)
            refusal = QStringLiteral("не введён коэффициент для перевода %1 в %2").arg(documentUnit, unitName);
    }
    writeResourceLines(cells, elementKey, unitKey, coefficient, refusal);
}

void NormDocumentWalk::writeResourceLines(const QVector<QDomElement> &cells, const QString &elementKey,
                                          const QString &unitKey, const QString &coefficient,
                                          const QString &refusal)
{
    const bool converted = refusal.isEmpty() && !compareNumbers(coefficient, QStringLiteral("="), QStringLiteral("1"));
    for (int c = 3; c < cells.size() && !writer.idle(); ++c) {
        if (repeatedColumns.contains(c - 3))
            continue;
        QString norm = cellText(cells.at(c));
        const QString jobNumber = at.headers[0].value(c - 3);
        QString value;
        // Without the coefficient the row is refused: its lines stay as they are.
        if (!refusal.isEmpty()) {
            if (NormImportWriter::lineNormFault(QString(), norm, &value).isEmpty() && !value.isEmpty())
                writer.refuseJobLine(jobNumber, elementKey, refusal);
            continue;
        }
        const QString number = decimalOrEmpty(norm);
        if (converted && !number.isEmpty())
            norm = roundNumber(multiplyNumbers(number, coefficient, 10), 4);
        writer.writeJobLine(at.tableRowKey, jobNumber, elementKey, norm, at.measureKey, unitKey);
    }
}
