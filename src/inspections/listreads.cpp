/*
 * Tells a failed read from an empty result by the column count.
 */
#include "listreads.h"

#include "qpoptableview.h"

namespace ListReads {

bool wasRead(const QPopTableView *table)
{
    return table && table->model() && (table->query.isEmpty() || table->model()->columnCount() > 0);
}

} // namespace ListReads
