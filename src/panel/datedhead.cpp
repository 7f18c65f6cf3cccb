/*
 * Fills in a new record's date and number without overwriting typed ones, and moves a list's
 * period to a saved record's month when the shown period would leave it out.
 */
#include "datedhead.h"

#include "panelperiodedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace DatedHead {

bool typed(const QLineEdit *field)
{
    // setText() clears QLineEdit's modified flag, so a number proposed earlier counts as untyped
    // and may be proposed anew.
    return field->isModified() && !field->text().isEmpty();
}

QList<const QWidget *> proposeUntyped(QDateLineEditWithCalendar *date, QLineEdit *number, const QDate &from,
                                      const std::function<QString(const QDate &)> &nextNumber)
{
    QList<const QWidget *> proposed;
    if (!typed(date->edDate)) {
        date->setText(from.toString(QStringLiteral("dd.MM.yyyy")));
        proposed << date;
    }
    if (!typed(number)) {
        // Read back once the date is settled; a typed text that is no date leaves the number to
        // `from`.
        const QDate shown = QDate::fromString(date->edDate->text(), QStringLiteral("dd.MM.yyyy"));
        number->setText(nextNumber(shown.isValid() ? shown : from));
        proposed << number;
    }
    return proposed;
}

bool followSavedMonth(PanelPeriodEdit *period, const QDate &saved)
{
    if (!saved.isValid())
        return false;
    const QString year = QString::number(saved.year());
    const QString month = QString::number(saved.month());
    // A period left open (every year, every month) holds the record already.
    const QString shownYear = period->edYear->text();
    const QString shownMonth = period->cmbMonth->currentCode();
    // For a date in March 2024, year 2024 with an empty month stays, while month 2 moves.
    if ((shownYear.isEmpty() || shownYear.toInt() == saved.year())
        && (shownMonth.isEmpty() || shownMonth.toInt() == saved.month()))
        return false;
    const QSignalBlocker quiet(period);
    period->setPeriod(year, month);
    return true;
}

} // namespace DatedHead
