#pragma once
// What the heads of a dated, numbered record (an order, an estimate, a plan, an inspection
// sheet) share about its date, its number and the period their list shows.
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class PanelPeriodEdit;
class QDateLineEditWithCalendar;
class QLineEdit;
class QWidget;

namespace DatedHead {

// Whether the user has typed into the field what it shows (an emptied field keeps nothing).
bool typed(const QLineEdit *field);

// A new record's date and number proposed, each only into a field the user has not typed
// into: the date `from`, the number the next one (`nextNumber`) of the date the date field
// then shows (the typed one, when it is a date). The fields proposed into, whose values are
// the program's, not the user's.
QList<const QWidget *> proposeUntyped(QDateLineEditWithCalendar *date, QLineEdit *number, const QDate &from,
                                      const std::function<QString(const QDate &)> &nextNumber);

// After a save: the period turns to the month of the record's `saved` date, so that the list
// shows the record saved (a period left open that holds it stays). True when the period moved (its own signal is not sent: the caller
// reads the list anew).
bool followSavedMonth(PanelPeriodEdit *period, const QDate &saved);

} // namespace DatedHead
