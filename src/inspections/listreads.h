#pragma once
// Whether the list of a panel (filled by the pop item model from its SQL text) was read by
// its last fill. A read that failed leaves the list without rows and the model tells the
// failure itself; the panel then lets go of the record its form showed from that list, so
// that no record whose row could not be read is saved or deleted.
class QPopTableView;

namespace ListReads {

// True when the table's last fill read its query: the model then holds the query's
// columns, also without rows; a read that failed leaves it without columns.
bool wasRead(const QPopTableView *table);

} // namespace ListReads
