// The reference panel read anew (Alt+R, "Обновить"): its list, its lists of choices and
// the record it shows, as stored now.
#include "qreferencepanel.h"

#include "connectionrecovery.h"
#include "database.h"

#include <QSqlQuery>

void QReferencePanel::reselectWithoutLoading(const QString &code)
{
    disconnectListSelection();
    cmbList->select(code);
    connectListSelection();
}

void QReferencePanel::refillKeepingShownRecord()
{
    const QString code = cmbList->currentCode();
    populateList();
    tblReference->clearSelection();
    reselectWithoutLoading(code);
}

void QReferencePanel::noteShownRecord()
{
    shownCode = cmbList->currentCode();
    shownDeletedText = shownCode.isEmpty() ? QString() : shownRecordFateText(true);
    shownOutOfListText = shownCode.isEmpty() ? QString() : shownRecordFateText(false);
    shownGone = false;
    const QString statement = shownCode.isEmpty() ? QString() : selectQuery();
    shownIsRecord = !statement.isEmpty();
    if (!shownIsRecord)
        return;
    // Read before any part is read anew: a part that follows another (lines below their
    // head) may have lost its current row by then. A statement that fails tells nothing.
    QSqlQuery stored(mainDatabase);
    shownGone = execRead(stored, statement) && !stored.next();
}

QString QReferencePanel::shownRecordFateText(bool deleted) const
{
    const QString name = cmbList->currentText();
    return deleted ? tr("Запись «%1» удалил другой пользователь.").arg(name)
                   : tr("Запись «%1» изменил или удалил другой пользователь: в списке её больше нет.").arg(name);
}

QString QReferencePanel::shownRecordGoneText() const
{
    if (!shownIsRecord || !shownGone)
        return QString();
    return shownDeletedText;
}

QString QReferencePanel::showStoredAnew()
{
    refillKeepingShownRecord();
    if (shownCode.isEmpty())
        return QString();
    reselectWithoutLoading(shownCode);
    const bool listed = cmbList->currentCode() == shownCode;
    if (!shownIsRecord) {
        // A list to look at, no record of a form: the row stays chosen while it is listed.
        if (!listed)
            tblReference->clearSelection();
        return QString();
    }
    if (listed && !shownGone) {
        populateComboBox();
        // populateComboBox may refill the list too: the record stays the chosen one.
        reselectWithoutLoading(shownCode);
        operateSelection(cmbList->currentIndex());
        return QString();
    }
    // Not even its key is kept: the form's next "Ok" saves a new record, never this one
    // anew.
    reselectWithoutLoading(QString());
    operateSelection(-1);
    if (shownGone)
        return shownRecordGoneText();
    return shownOutOfListText;
}
