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
// answers given so far, each for its question in the table's order. A norm table whose
// row cannot be written is skipped with its jobs and resource tables; a title whose
// composition or unit paragraph never comes ends the walk, since no later table of the
// same part of the document can find one either.
#include "coefficientquestion.h"
#include "importlog.h"

#include <QDomElement>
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
};
