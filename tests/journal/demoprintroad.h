#pragma once
// The demo road of every print form for the tests of printed pages: the demo database
// with long names and texts and many lines in every document, and each print form
// filled from it into a saved report (the program folder of the test holds its
// templates and its "Reports").
#include "journalfixtures.h"

#include "actsreport.h"
#include "inspectionsheetprint.h"
#include "panelorderlog.h"
#include "panelperiodedit.h"
#include "smetaprint.h"
#include "workorderprint.h"
#include "workplanprint.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace DemoPrintRoad {

enum Form {
    InspectionSheet,
    WorkPlan,
    WorkOrder,
    Estimate,
    Acts,
    ActsInColour,
    ActsWithEstimates,
    OrderJournal,
    WrappedJournal
};

inline bool exec(const QString &statement)
{
    QSqlQuery query(mainDatabase);
    if (query.exec(statement))
        return true;
    qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    return false;
}

// Adds `copies` copies of the rows of a table (those the condition picks), each under
// new keys above the existing ones; `changed` gives other columns an expression of the
// copy's key offset (%1).
inline bool copyRows(const QString &table, const QString &key, int copies, const QString &condition = QString(),
                     const QHash<QString, QString> &changed = {})
{
    const QSqlRecord record = mainDatabase.record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    for (int n = 1; n <= copies; ++n) {
        QStringList values;
        for (const QString &column : columns) {
            if (column.compare(key, Qt::CaseInsensitive) == 0)
                values << QStringLiteral("%1 + %2").arg(column).arg(n * 100000);
            else if (changed.contains(column.toLower()))
                values << changed.value(column.toLower()).arg(n * 100000);
            else
                values << column;
        }
        if (!exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 < 100000%5")
                      .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')), key,
                           condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition)))
            return false;
    }
    return true;
}

inline QString firstValue(const QString &statement)
{
    QSqlQuery query(mainDatabase);
    return query.exec(statement) && query.next() ? variantText(query.value(0)) : QString();
}

// The demo database with long names and texts, and many lines in every document.
inline bool lengthenAndMultiply()
{
    const QString longJob = QStringLiteral(" с разборкой и восстановлением покрытия, уборкой и вывозом строительного "
                                           "мусора за пределы придомовой территории");
    const QString longDefect =
        QStringLiteral(" на значительной площади с разрушением защитного слоя и оголением арматуры");
    return exec(QStringLiteral("UPDATE zv_jobs SET job_name = job_name || '%1', job_name_full = job_name_full || '%1'")
                    .arg(longJob))
           && exec(QStringLiteral("UPDATE zv_defects SET defect_name = defect_name || '%1'").arg(longDefect))
           && exec(QStringLiteral("UPDATE zv_constructions SET construction_name = construction_name || "
                                  "' (несущие и ограждающие элементы здания)'"))
           && exec(QStringLiteral("UPDATE zv_materials SET material_name = material_name || "
                                  "' по типовому проекту с утеплением'"))
           && exec(QStringLiteral("UPDATE zv_call_reasons SET reason_Name = reason_Name || "
                                  "' по заявке жильцов дома и управляющей компании'"))
           && exec(QStringLiteral("UPDATE ZV_Orders SET comment = 'Доступ в подвал через второй подъезд, "
                                  "ключи у старшего по дому, предварительно позвонить по телефону'"))
           && copyRows(QStringLiteral("zv_house_constructions"), QStringLiteral("house_construction_key"), 4)
           && copyRows(QStringLiteral("ZV_Order_Lines"), QStringLiteral("line_key"), 6)
           && copyRows(QStringLiteral("zv_Smeta_Lines"), QStringLiteral("smeta_line_key"), 12)
           && copyRows(QStringLiteral("zv_work_plan_defect_exps"), QStringLiteral("plan_defect_line_key"), 12)
           && copyRows(QStringLiteral("ZV_Work_Plans_Lines"), QStringLiteral("line_key"), 8)
           && copyRows(QStringLiteral("ZV_Orders"), QStringLiteral("order_key"), 5, QString(),
                       {{QStringLiteral("order_number"), QStringLiteral("order_number || '-' || %1")}})
           && copyRows(QStringLiteral("ZV_Orders_log"), QStringLiteral("line_key"), 5, QString(),
                       {{QStringLiteral("order_key"), QStringLiteral("order_key + %1")}});
}

// The journal of 2026 printed as its print button prints it (with its columns wrapped
// or not); the saved report's path, empty when nothing was printed.
inline QString printJournal(bool wrap)
{
    JournalFixture::ShownReport<PanelOrderLog> journal;
    journal.setPeriods(QStringLiteral("2026"), QStringLiteral("1"), QStringLiteral("2026"), QStringLiteral("12"));
    journal.load();
    if (journal.panel.table->rowCount() == 0)
        return QString();
    journal.panel.table->setTitle(0, QStringLiteral("Журнал заявок"));
    journal.panel.table->wrapCells = wrap;
    QString file;
    journal.panel.table->writeSummary(QStringLiteral("Reports"), 13, 1, wrap ? 8 : 0, QString(),
                                      [&file](const QString &written) { file = written; });
    return file;
}

// The form filled from the demo database (with page breaks) and saved; its path.
inline QString printForm(int form)
{
    switch (form) {
    case InspectionSheet:
        return printInspectionSheet(
            firstValue(QStringLiteral("SELECT s.sheet_key FROM zv_inspection_sheets s JOIN zv_house_constructions c "
                                      "ON c.house_code = s.house_code GROUP BY s.sheet_key ORDER BY count(*) DESC")),
            true);
    case WorkPlan:
        return printWorkPlan(QStringLiteral("1"), true);
    case WorkOrder:
        return printWorkOrder(firstValue(QStringLiteral("SELECT order_key FROM ZV_Order_Lines GROUP BY order_key "
                                                        "ORDER BY count(*) DESC, order_key")),
                              true);
    case Estimate:
        return printSmeta(QStringLiteral("2"), true);
    case Acts:
        return printActsReport(QStringLiteral("202612"), QStringLiteral("202612"), QString(), QString(), QString(),
                               QString(), false, false, false, true);
    case ActsInColour:
        return printActsReport(QStringLiteral("202612"), QStringLiteral("202612"), QString(), QString(), QString(),
                               QString(), false, true, false, true);
    case ActsWithEstimates:
        return printActsReport(QStringLiteral("202612"), QStringLiteral("202612"), QString(), QString(), QString(),
                               QString(), false, false, true, true);
    case OrderJournal:
        return printJournal(false);
    default:
        return printJournal(true);
    }
}

} // namespace DemoPrintRoad
