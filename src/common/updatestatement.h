#pragma once
// The parts of a record's "UPDATE <table> SET ... WHERE <condition>" as the panels write
// it: the table, the columns it sets ("SET (a, b) = (...)" or "SET a = ..., b = ...") and
// its WHERE, found outside quoted texts and brackets. A save uses them to read the
// record's stored values when it is loaded and to write it only while they are still so
// (guarded(): the WHERE gets the extra condition). A text of another shape (no UPDATE, no
// top-level WHERE, several statements) is not valid, and then nothing is guarded.
#include <QString>
#include <QStringList>

class UpdateStatement
{
public:
    static UpdateStatement parse(const QString &statement);

    bool isValid() const { return valid; }
    QString table() const { return tableName; }
    QStringList columns() const { return setColumns; }
    QString condition() const { return whereCondition; }

    // The same record of the same table (the names compared without regard to case).
    bool sameRecord(const UpdateStatement &other) const;
    // The same values set in the same table, whichever record each statement names.
    bool writesSame(const UpdateStatement &other) const;
    // The WHERE of `deleteStatement` ("DELETE FROM <table> WHERE <condition>", one
    // statement) when it removes this record: the same table, and the same condition or
    // one that this statement's WHERE begins with ("<condition> AND ..."); a number
    // written quoted or not counts as the same. Empty for any other statement.
    QString deletionCondition(const QString &deleteStatement) const;
    // Whether `deleteStatement` removes another record of this table: its condition is
    // "<key> = <value>" on the key this statement's WHERE begins with, another value.
    bool deletesAnotherRecord(const QString &deleteStatement) const;

    // The statement with "WHERE (<condition>) AND (<extra>)".
    QString guarded(const QString &extra) const;

    // "SELECT <columns> FROM <table> WHERE <condition>"
    QString selectStatement() const;

private:
    bool valid = false;
    QString head;  // "UPDATE <table> SET ... " up to the WHERE
    QString tableName;
    QStringList setColumns;
    QString whereCondition;
};
