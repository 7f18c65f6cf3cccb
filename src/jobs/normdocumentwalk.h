#pragma once
// The walk over a "ГЭСНр" norm document (WordprocessingML 2003 in a DOM without
// namespaces) that writes its norm tables into the jobs directory below a chosen
// section. The document is a series of sibling tables and paragraphs; a norm table is
//   a title table of one row ("Таблица ГЭСНр <number>" ... name),
//   paragraphs from the one containing "Состав" (the composition of works) up to the one
//   containing "Измеритель" (the unit),
//   a paragraph with the common beginning of the job names, a jobs table (number, rest
//   of the name), possibly further beginnings and jobs tables,
//   resource tables headed "Шифр ресурса": row 0 the job numbers, rows 1 to 3 the labour
//   of workers, the grade and the labour of machine operators of each job, then one row
//   per machine or material (code, name, unit, the norm for each job), with rows "3"
//   (machines follow) and "4" (materials follow) between them.
//
// Each norm table is written in one transaction: its row as a section, its jobs below it,
// their labour norms, elements with their units, and resource lines (made, corrected or
// removed as the document gives them, NormImportWriter::writeJobLine). No question waits
// for the user while it is open: a row that needs a coefficient takes the table back,
// the question is asked, and the table is written again from its beginning with the
// answers given so far, each for its question in the table's order. A table whose rows,
// sent together, are refused is taken back the same way and written again one statement
// at a time, where each refusal is told. A norm table whose row cannot be written is
// skipped with its jobs and resource tables; a title whose composition or unit paragraph
// never comes ends the walk, since no later table of the same part of the document can
// find one either. A fault after which nothing can be written (the server's connection
// lost, the disk full: NormImportWriter::halted) ends the run: the table it met is taken
// back, the fault told once, and the log says that this table and those after it are
// not written.
//
// A text of the document that its column cannot hold whole (a unit longer than the book of
// units stores) is never cut: the norm table it belongs to is taken back and skipped, and
// the log names the document's line.
//
// A number the document gives twice is written once, as first given: a norm table's
// number given by a second title skips that table, a job's number given by a second row
// of the jobs tables skips that row, a job given by a second column of a resource table
// skips that column, and a resource given a second time for a job skips that row; each
// is counted as an error and logged with what it names.
//
// The log tells what changes: a norm table the run finds as it was is not logged (its
// heading "Добавляем вид работ…" comes only with a change or a refusal of the table).
#include "coefficientquestion.h"
#include "importlog.h"

#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class NormImportWriter;
class QDomDocument;

class NormDocumentWalk
{
public:
    // Asks the coefficient from the document's unit to the element's; false when cancelled.
    using CoefficientQuestion = std::function<bool(const UnitQuestion &question, QString *coefficient)>;

    NormDocumentWalk(NormImportWriter &writer, ImportLog &log, const QString &sectionKey,
                     CoefficientQuestion askCoefficient);

    void run(const QDomDocument &document);

    // What keeps the document from holding a norm table the walk reads (a title table
    // "Таблица ГЭСНр …"), in words that tell what it is instead; empty when it holds one.
    static QString documentFault(const QDomDocument &document);
    // A title table of a norm table: one row, a cell holding "ГЭСНр".
    static bool isTitleTable(const QDomElement &table);

private:
    enum class Step { NormTable, Beginning, JobsTable, AfterJobsTable, ResourceTable, NextResourceTable, End };

    Step readNormTable();
    bool readComposition();
    bool readNextParagraph();
    void writeTableRow();
    Step readBeginning();
    Step findJobsTable();
    void readJobsTable();
    Step afterJobsTable();
    Step nextResourceTable();
    void readResourceTable();
    void readResourceRow(const QDomElement &row);
    void writeResourceLines(const QVector<QDomElement> &cells, const QString &elementKey, const QString &unitKey,
                            const QString &coefficient, const QString &refusal);

    // Where the walk stands in the document; kept at the beginning of a norm table, all it
    // needs to write the table again.
    struct Place
    {
        QDomElement table;
        QDomElement paragraph;
        QDomElement previous;
        QString working;
        QString tableNumber;
        QString tableName;
        QString composition;
        QString measureKey;
        QString tableRowKey;
        QString tableCode;  // the hierarchy code of the norm table's row
        QString commonBeginning;
        QString sectionMarker;
        QStringList headers[4];
    };
    // A coefficient question of the table and the user's answer.
    struct Answer
    {
        UnitQuestion question;
        QString coefficient;
        bool accepted = false;
    };

    // The answer to the table's next question; false when it has not been asked yet (the
    // table is then taken back and the question asked by askAndRewrite).
    bool nextAnswer(const UnitQuestion &question, QString *coefficient, bool *cancelled);
    Step askAndRewrite();
    // Ends the open norm table: its rows sent and committed, true. False when the table is
    // to be written again one statement at a time or the run stopped; `instead` is then
    // the walk's next step.
    bool closeTable(Step *instead);
    // Takes the table back for writing it again one statement at a time.
    Step rewriteOneByOne();
    // Ends the run the writer halted: the table taken back, the fault told, the log's line.
    Step stopRun();
    // The walk's next step after one: `next`, unless the run halted or a question is to be
    // asked.
    Step afterStep(Step next);
    // The norm table as the log names it: its number, else its title.
    QString shownTable() const;

    // A text of the document that the walk writes, the value it is (as the log names it)
    // and the column that stores it.
    struct StoredText
    {
        QString what;
        QString table;
        QString column;
        QString text;
    };
    // A text of the document line `line` that cannot be stored whole in its column (a unit
    // longer than the book of units holds: StorableText::fault) takes the whole norm table
    // back: nothing of it stays written, the rest of it is skipped, and the log counts it
    // with a line that names the table, the document's line and the value. True then.
    bool refusesTexts(const QString &line, const QVector<StoredText> &texts);

    static QString firstCellText(const QDomElement &table);
    static bool isResourceTable(const QDomElement &table);

    NormImportWriter &writer;
    ImportLog &log;
    const QString sectionKey;
    CoefficientQuestion askCoefficient;

    Place at;  // where the walk stands now (its section marker is kept for the whole run)
    bool tableOpen = false;
    bool skipping = false;  // the norm table's row was not written

    Place tableStart;
    ImportLog::Mark logAtTableStart;
    QVector<Answer> answers;  // of the current norm table, in the order of its questions
    int answered = 0;         // questions of the current pass met so far
    bool rewriting = false;   // the current norm table is written again after a question
    Answer unanswered;        // the question that stopped the pass
    bool stopped = false;
    bool oneByOne = false;    // the current norm table is written one statement at a time
    bool runStopped = false;  // the halted run has been ended and told
    QString sectionCode;      // the hierarchy code of the chosen section

    // What the document gave once must not be given again: where it gave each norm table's
    // number (its title), each job's number (its row of a jobs table) and, in the current
    // norm table, each resource of a job ("<job>\n<resource code>", its row). A second
    // one is skipped and told; the same place met again (the table written anew) is none.
    QHash<QString, QDomElement> givenTables;
    QHash<QString, QDomElement> givenJobs;
    QHash<QString, QDomElement> givenLines;
    // The columns of the current resource table (from 0, after the unit) whose job an
    // earlier column gave.
    QSet<int> repeatedColumns;
};
