// The reference panel read anew (Alt+R, "Обновить"): its list, its lists of choices and
// the record it shows, as stored now.
#include "qreferencepanel.h"

#include "connectionrecovery.h"
#include "database.h"
#include "qabstractpopcombobox.h"

#include <QSignalBlocker>
#include <QSqlQuery>

void QReferencePanel::reselectWithoutLoading(const QString &code)
{
    disconnectListSelection();
    cmbList->select(code);
    connectListSelection();
}

void QReferencePanel::refillKeepingShownRecord()
{
    const QString code = shownFormCode();
    populateList();
    tblReference->clearSelection();
    reselectWithoutLoading(code);
}

void QReferencePanel::noteShownRecord()
{
    shownCode = shownFormCode();
    shownDeletedText = shownCode.isEmpty() ? QString() : shownRecordFateText(true);
    shownOutOfListText = shownCode.isEmpty() ? QString() : shownRecordFateText(false);
    shownGone = false;
    shownOnlyByForm = !shownCode.isEmpty() && shownCode != cmbList->currentCode();
    const QString statement = shownCode.isEmpty() ? QString() : selectQuery();
    shownIsRecord = !statement.isEmpty();
    // A record the list, not read, holds no row of: nothing names it to read it by, and
    // nothing is known of it until the list is read again.
    if (!shownIsRecord || shownCode != cmbList->currentCode())
        return;
    // Read before any part is read anew: a part that follows another (lines below their
    // head) may have lost its current row by then. A statement that fails tells nothing.
    QSqlQuery stored(mainDatabase);
    shownGone = execRead(stored, statement) && !stored.next();
}

QString QReferencePanel::shownRecordFateText(bool deleted) const
{
    // The name as the list shows it; the form's name while the list, not read, holds none.
    const bool unlisted = formUnlisted() && !edName->text().isEmpty();
    const QString name = unlisted ? edName->text() : cmbList->currentText();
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
    // The list could not be read (told as such) while it held the record shown: nothing is
    // known to have become of the record, which the form keeps showing, as the record it is.
    if (listReadFailed && !shownGone)
        return QString();
    reselectWithoutLoading(shownCode);
    const bool listed = cmbList->currentCode() == shownCode;
    // Known only by the form while the list was not read: a list read now that lacks it says
    // nothing of its fate (the form may well show a new record since), so nothing is told;
    // a save of it still meets the stored row's check.
    if (!listed && shownOnlyByForm)
        return QString();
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
    // anew. What the list was chosen by stays chosen.
    const QList<ComboChoice> chosen = comboChoices();
    reselectWithoutLoading(QString());
    operateSelection(-1);
    if (keepListChoices(chosen)) {
        refillKeepingShownRecord();
        takeInputsAsShown();
    }
    if (shownGone)
        return shownRecordGoneText();
    return shownOutOfListText;
}

QList<QReferencePanel::ComboChoice> QReferencePanel::comboChoices() const
{
    QList<ComboChoice> choices;
    for (QAbstractPopComboBox *combo : findChildren<QAbstractPopComboBox *>()) {
        if (combo == cmbList)
            continue;
        // The panel's own input: no panel within holds it, and it is no level of a
        // hierarchy picker (whose levels follow one another).
        bool own = true;
        for (QWidget *above = combo->parentWidget(); above && above != this; above = above->parentWidget())
            own = own && !qobject_cast<QAbstractBasePanel *>(above) && !above->inherits("PanelHierarchy");
        if (own)
            choices.append({combo, combo->currentCode()});
    }
    return choices;
}

bool QReferencePanel::keepListChoices(const QList<ComboChoice> &before)
{
    bool kept = false;
    for (const ComboChoice &choice : before) {
        QAbstractPopComboBox *combo = choice.combo;
        if (!combo || combo->currentCode() == choice.code)
            continue;
        // Whether the list reads the combo: its query with the combo as it was, told apart
        // without any of the combo's signals.
        const QString cleared = combo->currentCode();
        const QString listed = listQuery();
        bool choosesList = false;
        {
            const QSignalBlocker blocker(combo);
            combo->select(choice.code);
            choosesList = listQuery() != listed;
            combo->select(cleared);
        }
        if (!choosesList)
            continue;
        combo->select(choice.code);
        kept = true;
    }
    return kept;
}
