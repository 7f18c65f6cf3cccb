// The tab "Состав" read anew (Alt+R, "Обновить"): the order's jobs, the job shown and its
// materials, machines and personnel as stored now.
#include "panelorderlines.h"

#include "appglobals.h"
#include "database.h"
#include "panelhierarchy.h"
#include "panelzvorderjoblines.h"
#include "typedinput.h"

#include <QSignalBlocker>

bool PanelOrderLines::editsUnsaved()
{
    // A job the order holds: an input of the editor typed into or picked (a figure, a
    // coefficient, the source, values given to the row the job lacks), or another job picked
    // for rows whose job is gone.
    return holdsStoredJob() && (editorChanged() || jobPickedForGoneRows());
}

bool PanelOrderLines::newRecordTyped()
{
    // A job the order does not hold, or none: what was typed since the editor was cleared or
    // the job chosen.
    return !holdsStoredJob() && editorChanged();
}

bool PanelOrderLines::editorChanged()
{
    // The editor's inputs against their own picture (taken whenever a job is shown, saved or
    // the editor cleared), wherever the list stands: a row just chosen in it is not shown yet.
    return inputsChangedSincePicture();
}

bool PanelOrderLines::jobPickedForGoneRows() const
{
    return holdsStoredJob() && !rowsJob.isEmpty() && rowsJob != lineKeysJob && TypedInput::typedInto(jobHierarchy);
}

QString PanelOrderLines::showStoredAnew()
{
    // The job of the rows shown (while another job is chosen for rows whose job is gone,
    // their own).
    const QString job = rowsJob.isEmpty() ? lineKeysJob : rowsJob;
    const bool stored = !planLineKey.isEmpty() || !factLineKey.isEmpty();
    populate();
    if (orderKey.isEmpty() || job.isEmpty() || !stored) {
        showEditedJobInList();
        return QString();
    }
    const int row = listedRowOf(job);
    if (row >= 0) {
        {
            const QSignalBlocker blocker(cmbList);
            cmbList->setCurrentIndex(row);
        }
        loadJob(row);
        return QString();
    }
    // Its rows are gone: nothing of them stays in the editor for "Ok" to store anew.
    clearEditorFields(false);
    showEditedJobInList();
    bool read = true;
    const QString name = jobName(job, &read);
    return read ? tr("Работу «%1» наряд-заказа удалил другой пользователь.").arg(name)
                : tr("Работу наряд-заказа удалил другой пользователь.");
}

bool PanelZvOrderJobLines::editsUnsaved()
{
    return !cmbList->currentCode().isEmpty() && hasUnsavedLine();
}

bool PanelZvOrderJobLines::newRecordTyped()
{
    return cmbList->currentCode().isEmpty() && hasUnsavedLine();
}
