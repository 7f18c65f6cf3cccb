#pragma once
// The tree of the jobs directory (zv_jobs linked by hierarchy_key): depths, subtrees
// and the move of a row under another section, with the sort codes of the moved rows
// written again.
#include "loadedrow.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

namespace JobTree {

// Deepest level of the tree: a job lies at most three sections below the top.
const int maxDepth = 3;

// Number of ancestors of a row (0 at the top); -1 when there is no such row.
int depthOf(const QString &jobKey);
// Direct children of a row, by key.
QStringList childrenOf(const QString &jobKey);
// Levels below a row: 0 for a row without children.
int heightBelow(const QString &jobKey);
// True when `candidate` is `root` or lies below it.
bool isInSubtree(const QString &candidate, const QString &root);

// Why `jobKey` cannot stand where a job of the directory is meant (the lines of an
// order, an estimate or a plan, the regular works): a section (a row that other rows
// name as their parent: a collection or a norm table) or a row that is no longer in the
// directory. Empty for a job. Asked inside the saving transaction, it also sees a job
// that another user has just turned into a section. A failed query is reported over
// `parent` and refuses too.
QString jobRefusal(QWidget *parent, const QString &jobKey);

// jobRefusal() of many keys at once (the lines of a table saved together), read in one
// statement (a list longer than keysPerStatement in one statement per that many keys; a
// second one names the keys no longer in the directory when there are such): the refusal
// of every key that cannot stand where a job is meant, by the key as given; the keys of
// jobs are not in it. A failed query is reported over `parent` once and refuses every key.
QHash<QString, QString> jobRefusals(QWidget *parent, const QStringList &jobKeys);

// Keys read by one statement of jobRefusals().
const int keysPerStatement = 5000;

// Why no row may stand under `parent`, because it is a job and not a section: documents
// use it (jobs of work plans, of orders, lines of estimates), or it holds a job's figures
// (unit costs, norms, resource lines). A row put under a job would make it a section,
// which none of those documents takes. Empty for a section (or no row at all). A failed
// query refuses too.
QString notASectionRefusal(const QString &parent);

// Writes anew the sort codes of the rows below `parent` (which lies at `parentDepth`),
// from the top down, each made of its number under its parent's code as stored now: after
// the parent's own code changed. Inside the caller's transaction; false with the reason
// in `error` (another user deleted a row, a statement failed).
bool rewriteCodesBelow(const QString &parent, int parentDepth, QString *error);

// Why `row` cannot be moved under `section`; empty when it can.
QString moveRefusal(const QString &row, const QString &section);

// Puts `row` under `section` in one transaction: the row's parent and its code (made
// from its number), then the codes of everything below it (made from their numbers) at
// their new depths. Several users share the tree: the row and the chain of sections
// from `section` up to the top are locked first (PostgreSQL, in the order of their keys;
// SQLite's writer holds the whole file), the row is written only while it still holds
// the values in `shown` (its parent and code as the window shows them; nothing compared
// when empty), and moveRefusal() is asked only then, so that no other user's move can
// make a cycle or a tree too deep between the checks and the commit.
// False when the move was refused or failed; nothing is changed then. `refusal` holds
// the text to show (once the transaction has been rolled back); a failed BEGIN or
// COMMIT is reported over `parent` and leaves it empty.
bool moveUnder(QWidget *parent, const QString &row, const LoadedRow &shown, const QString &section,
               QString *refusal);

} // namespace JobTree
