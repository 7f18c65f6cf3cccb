#pragma once
// Books whose records name another record of the same book as their parent (a group of
// services, the kind of a structural element, the group of a call reason, the section
// of a job): a record may be neither its own parent nor the child of a record below it,
// which would turn the tree into a circle and hide the record from the lists of groups
// while its children still name it.
#include <QString>

namespace ParentChain {

// A book's tree: its table, its key column and the column that names the parent.
struct Tree
{
    const char *table;
    const char *keyColumn;
    const char *parentColumn;
};

// Inside a save's transaction on mainDatabase, before `record` is written with `parent`
// (either empty: a new record, or no parent): empty when it may be, else the refusal to
// tell once the transaction is rolled back, naming the form's field `field` and the parent
// as the form shows it (`shownParent`). Refused: the parent is the record itself, or a
// record below it as stored now. The parents above `parent` are locked until the
// transaction ends (PostgreSQL: FOR SHARE), so that no other user's save closes a circle
// through them meanwhile; a failed look-up refuses too, its failure in words.
QString refusal(const Tree &tree, const QString &record, const QString &parent, const QString &field,
                const QString &shownParent);

} // namespace ParentChain
