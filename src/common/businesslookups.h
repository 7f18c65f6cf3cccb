#pragma once
// Questions that several business panels ask the database in the same way: price
// indexes and material prices of a document, the house list in street order, jobs
// directory codes, single values by filter, and the current accounting period.
#include <QDate>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlError;

// Price-index coefficient of a document's house at the document's date. `docType` is
// "smeta" (cost estimate), "order" (work order) or "plan" (work plan). The index type
// follows the house: 20000/20001/20002 for house type 310 with walls 270/271/275,
// 20003 for type 310 with other walls, 20004 for any other house. "1" when no index
// applies.
QString priceIndexCoefficient(const QString &docType, const QString &docKey);
// The same on `db` for a caller that tells failures itself: false when a statement failed
// (the database's error in `error`), else true with the coefficient in `index`.
bool priceIndexCoefficient(const QSqlDatabase &db, const QString &docType, const QString &docKey, QString *index,
                           QSqlError *error);
// The same coefficient of a house at a date, for a document not stored as such yet.
QString housePriceIndex(const QString &houseCode, const QDate &date);
// Every price index the house has had, read on `db`: the coefficients of every index of
// the types its building type and wall material give (of each of its yearly rows), in the
// form priceIndexCoefficient gives them, the newest first, each value once, and "1", the
// coefficient before the first of them. False when a statement failed (the database's
// error in `error`).
bool housePriceIndexes(const QSqlDatabase &db, const QString &houseCode, QStringList *indexes, QSqlError *error);

// Latest price of an element on or before `date` (a date text the database reads:
// "yyyy-MM-dd" or "dd.MM.yyyy"); a base price dated 2000-01-01 is multiplied by the
// document's price index to 6 places and then rounded to 2. Empty when the element has
// no price by then.
QString elementPriceAtDate(const QString &elementKey, const QString &date, const QString &docType,
                           const QString &docKey);
// The same with the base price multiplied by `index`, the index a document is priced at.
QString elementPriceAtIndex(const QString &elementKey, const QString &date, const QString &index);

// SELECT text (not run) of the houses: name, key, street part, sort key; ordered by
// street and then by house number, building and structure.
QString houseNameQuery();

// The sort code of a jobs-directory row (hierarchy_code), by which the directory lists its
// rows: the code of its parent followed by segments of the row's number (`text`) at the
// row's depth (jobHierarchySegments). Each segment is left-padded with "0" to 50
// characters (a longer one stays whole), so that numbers sort by their figures. A segment
// of a number is its text up to a "-" (the whole rest where there is none or it begins
// with one).
// depth 0: the number itself; 1: the number; 2 (a norm table, "58-02-001"): the number's
// first two segments and, when it holds a second "-", what follows it, padded, so that
// every table of a part has a code of its own and its jobs (depth 3) follow it; 3: the part
// after the second "-" ("001-01" of "58-02-001-01"), padded. Any other depth: nothing.
QStringList jobHierarchySegments(const QString &text, int depth);
// Hierarchy code of a jobs-directory entry under the job `jobKey` (its stored code read
// from mainDatabase): mode 0 the code itself, 1 to 3 the parent's code followed by the
// segments of the code at that depth; any other mode "".
QString jobHierarchyCode(const QString &jobKey, const QString &code, int mode);

// Distinct reason names of a job's resource lines, joined by ",".
QString jobReasonNames(const QString &jobKey);

// First value of `resultColumn` in `table` whose `filterColumn` matches:
// exact: "filterColumn = value", where `value` is an SQL literal the caller made with
//        sqlValue (or a plain number);
// else:  the column contains the text `value`, without regard to case; `value` is plain
//        text, quoted here, whose "%" and "_" match only themselves.
// `extra` holds further conditions beginning with their own "AND". Empty when nothing is
// found or the statement fails.
QString selectByFilter(const QString &table, const QString &resultColumn, const QString &filterColumn,
                       const QString &value, bool exact, const QString &extra = QString());

// The organisation of a role of zv_contractors (contractor_type 0 the management
// company, 1 the service firm) when exactly one firm that is there has that role: the
// default of the forms that name both. Empty when none or several have it, or the
// statement fails.
QString singleContractor(int contractorType);

// Reads Current_Year and Current_Month of table Period into the two texts (null texts
// when the statement fails or finds no row). Nothing happens when either pointer is null.
void readCurrentPeriod(QString *year, QString *month);
