/*
 * Deletes a row and whatever goes with it as one unit: the transaction commits with the caller's
 * steps or rolls back without them. The row is locked and compared before the steps run, and a
 * refusal is shown last.
 */
#include "loadedlinedeletion.h"

#include "maintransaction.h"
#include "rowlocks.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace LoadedLineDeletion {

bool run(QWidget *parent, const QString &table, const QString &keyCondition, const LoadedRow &loaded,
         const QString &changedText, const QString &deletedText, const std::function<bool(QString *refusal)> &steps)
{
    if (!MainTransaction::begin(parent))
        return false;
    // Locked as loaded, the line stays so until its deletion commits.
    const StoredRowState state =
        loaded.isEmpty() ? StoredRowState::Unchanged : lockLoadedRow(table, keyCondition, loaded);
    QString refusal;
    // A Failed state sets no text here: it rolls back and returns false without this warning.
    if (state == StoredRowState::Deleted)
        refusal = deletedText;
    else if (state == StoredRowState::Changed)
        refusal = changedText;
    if (state == StoredRowState::Unchanged && steps(&refusal))
        return MainTransaction::commit(parent);
    MainTransaction::rollback(parent);
    // Told once the transaction and its locks are gone.
    if (!refusal.isEmpty())
        QMessageBox::warning(parent, QCoreApplication::translate("LoadedLineDeletion", "Внимание!"), refusal,
                             QMessageBox::Ok);
    return false;
}

} // namespace LoadedLineDeletion
