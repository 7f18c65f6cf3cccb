#pragma once
// What the price-index tests read back: the stored rows in one form for both
// databases; the file dialog of the loader is answered by FileDialogAnswer.
#include "decimaltext.h"
#include "filedialoganswer.h"
#include "refbookharness.h"

namespace PriceIndexTest {

// "type|yyyy-MM-dd|value with 4 decimals", ordered by date and type.
inline QStringList storedIndexes()
{
    QStringList result;
    QSqlQuery query(QSqlDatabase::database("ZV_BASE"));
    query.exec("SELECT koef_type, start_date, koef_value FROM zv_index_price ORDER BY 2, 1");
    while (query.next()) {
        const QVariant date = query.value(1);
        const QString day = date.userType() == QMetaType::QDate ? date.toDate().toString("yyyy-MM-dd") : date.toString();
        result << QStringLiteral("%1|%2|%3").arg(query.value(0).toString(), day,
                                                  roundNumber(query.value(2).toString(), 4));
    }
    return result;
}

// Makes the index table refuse values of 100 and more, so that a test can make one
// statement of a save or a load fail; the table is made anew, empty.
inline bool refuseValuesFrom100()
{
    return TestDb::exec("DROP TABLE zv_index_price;\n"
                        "CREATE TABLE zv_index_price (koef_key INTEGER PRIMARY KEY, koef_type INTEGER, "
                        "start_date DATE, koef_value NUMERIC(15,7) CHECK (koef_value < 100));\n");
}

using ::FileDialogAnswer;

} // namespace PriceIndexTest
