#pragma once
// Refilling a book's list when a combo that narrows it changes, without losing the
// record on the form: the record stays the list's current row when the new list still
// holds it, and is not loaded again.
#include <QString>

class QReferencePanel;

namespace RefBookList {

// Makes `code` the current row of the panel's list without loading the record; no
// current row when the list lacks it.
void reselect(QReferencePanel *panel, const QString &code);

// Fills the list again with the panel's filters, drops the table's selection and keeps
// the shown record current (as reselect does): QReferencePanel::refillKeepingShownRecord,
// which also keeps the record the form shows when the list cannot be read.
void refillKeepingRecord(QReferencePanel *panel);

} // namespace RefBookList
