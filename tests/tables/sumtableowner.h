/*
 * Feeds a sum table during a fill: each source row's keys and cell texts go into the table's
 * totalModel, and what happened is appended to a log that tests compare. A fill from a query and a
 * fill from an in-memory matrix have parallel slots that do the same work. Keys go to levels 1 and
 * up, cells to level 0, and insertCurrentRow then outputs level 0 as a table row. The object must
 * exist before the fill starts, because its constructor makes the connections, and the table must
 * outlive the fill.
 */
#pragma once
// A small owner of a sum table for the tests: it answers the fill signals the way
// the report panels do and writes down every signal it sees.
//
// Query rows are read as: column 0 .. keyColumns-1 the level keys (level 1 first),
// then the cell texts of columns 0 .. (model columns - 1) taken from the same
// positions of the row (as variantText gives them). startTotal writes the caption "Итого <key>" into
// captionColumn of the starting level.
#include "database.h"
#include "qprogresspanel.h"
#include "qsumtablewidget.h"

#include <QObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

class SumTableOwner : public QObject
{
    Q_OBJECT
public:
    SumTableOwner(QSumTableWidget *table, int keyColumns, int captionColumn)
        : table(table), keyColumns(keyColumns), captionColumn(captionColumn)
    {
        // Most of these signals exist in a query and a matrix form, so they are connected by
        // signature text. Qt matches that text at run time: a mistyped signature compiles, prints
        // a warning and leaves the slot uncalled.
        connect(table, SIGNAL(beforeStartPopulateCycle(QSqlQuery)), this, SLOT(beforeStart(QSqlQuery)));
        connect(table, SIGNAL(needCheckTotalData(QSqlQuery)), this, SLOT(needCheckTotalData(QSqlQuery)));
        connect(table, SIGNAL(getData(QSqlQuery)), this, SLOT(getData(QSqlQuery)));
        connect(table, SIGNAL(insertCurrentRow()), this, SLOT(insertCurrentRow()));
        connect(table, SIGNAL(finishTotal(int,QString)), this, SLOT(finishTotal(int,QString)));
        connect(table, SIGNAL(startTotal(int,QSqlQuery)), this, SLOT(startTotal(int,QSqlQuery)));
        connect(table, SIGNAL(dataPassedCheck(int)), this, SLOT(dataPassedCheck(int)));
        connect(table, SIGNAL(beforeStartPopulateCycle(QMap<QList<QVariant>,QStringList>*)), this,
                SLOT(beforeStartMatrix(QMap<QList<QVariant>,QStringList>*)));
        connect(table, SIGNAL(needCheckTotalData(QMap<QList<QVariant>,QStringList>::iterator)), this,
                SLOT(needCheckTotalData(QMap<QList<QVariant>,QStringList>::iterator)));
        connect(table, SIGNAL(getData(QMap<QList<QVariant>,QStringList>::iterator)), this,
                SLOT(getData(QMap<QList<QVariant>,QStringList>::iterator)));
        connect(table, SIGNAL(startTotal(int,QMap<QList<QVariant>,QStringList>::iterator)), this,
                SLOT(startTotal(int,QMap<QList<QVariant>,QStringList>::iterator)));
    }

    QSumTableWidget *table;
    int keyColumns;
    int captionColumn;
    int rowFlags = QSumTableWidget::OutputWriteRow | QSumTableWidget::OutputCarry;
    // A negative value turns this off. Both 0 and 1 cancel after the first row, since the count is
    // raised before it is compared.
    int cancelAfterRows = -1;  // sets the progress panel's cancel flag after that many rows
    bool logPassedCheck = false;
    QStringList log;
    int rowsWritten = 0;

    // Texts of one table row.
    static QStringList rowTexts(QTableWidget *t, int row)
    {
        QStringList out;
        // A cell without an item gives "<null>", which keeps it apart from an item whose text is
        // empty.
        for (int c = 0; c < t->columnCount(); ++c)
            out << (t->item(row, c) ? t->item(row, c)->text() : QStringLiteral("<null>"));
        return out;
    }

private slots:
    void beforeStart(QSqlQuery query)
    {
        // "ok" means that the query has been executed but does not stand on a record yet, so no
        // row was skipped before the fill.
        log << QStringLiteral("before:%1").arg(query.isActive() && !query.isValid() ? "ok" : "bad");
    }
    void beforeStartMatrix(QMap<QList<QVariant>, QStringList> *matrix)
    {
        log << QStringLiteral("before:%1").arg(matrix->size());
    }
    void needCheckTotalData(QSqlQuery query)
    {
        // Column i is the key of level i + 1: with three key columns, columns 0, 1 and 2 feed
        // levels 1, 2 and 3. Level 0 is the detail row and gets no key.
        for (int i = 0; i < keyColumns; ++i)
            table->totalModel.setLevelKey(i + 1, query.value(i).toString());
    }
    void needCheckTotalData(QMap<QList<QVariant>, QStringList>::iterator it)
    {
        // value() gives an empty string past the end of the list, so a short matrix row yields
        // empty keys.
        for (int i = 0; i < keyColumns; ++i)
            table->totalModel.setLevelKey(i + 1, it.value().value(i));
    }
    void getData(QSqlQuery query)
    {
        // The smaller of the two column counts ends the loop, so further query columns are ignored
        // and missing ones leave their model cells untouched.
        for (int c = 0; c < table->totalModel.columnCount() && c < query.record().count(); ++c)
            table->totalModel.setCell(0, c, variantText(query.value(c)));
    }
    void getData(QMap<QList<QVariant>, QStringList>::iterator it)
    {
        for (int c = 0; c < table->totalModel.columnCount() && c < it.value().size(); ++c)
            table->totalModel.setCell(0, c, it.value().at(c));
    }
    void insertCurrentRow()
    {
        // Counted before the cancel test below, which therefore includes the row being written.
        ++rowsWritten;
        log << QStringLiteral("row");
        table->outputTotal(0, rowFlags);
        if (cancelAfterRows >= 0 && rowsWritten >= cancelAfterRows && table->progressPanel)
            table->progressPanel->cancel = true;
    }
    void finishTotal(int level, QString key)
    {
        // The total logged is that of the last model column, for example "finish:2:Лесная
        // 5:1234.86". Key and total are filled in by one arg() call, so a percent sign in the key
        // is not taken for a placeholder.
        log << QStringLiteral("finish:%1:%2:%3")
                   .arg(level)
                   .arg(key, table->totalModel.cellText(level, table->totalModel.columnCount() - 1));
    }
    void startTotal(int level, QSqlQuery query)
    {
        // The inverse of the key mapping above: level 2 reads its key from column 1. The level
        // must be at least 1.
        const QString key = query.value(level - 1).toString();
        log << QStringLiteral("start:%1:%2").arg(level).arg(key);
        table->totalModel.setCell(level, captionColumn, QStringLiteral("Итого %1").arg(key));
    }
    void startTotal(int level, QMap<QList<QVariant>, QStringList>::iterator it)
    {
        const QString key = it.value().value(level - 1);
        log << QStringLiteral("start:%1:%2").arg(level).arg(key);
        table->totalModel.setCell(level, captionColumn, QStringLiteral("Итого %1").arg(key));
    }
    void dataPassedCheck(int level)
    {
        if (logPassedCheck)
            log << QStringLiteral("passed:%1").arg(level);
    }
};
