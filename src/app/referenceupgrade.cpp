#include "referenceupgrade.h"

#include "appglobals.h"
#include "database.h"
#include "sqltextbuilders.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ReferenceUpgrade", text);
}

// A column whose keys name records of another table, and how the notes name its rows: `from`
// holds the row as R (with the tables that name it joined), `place` is an SQL text that
// names the row where the user finds it.
struct StoredLink
{
    const char *table;
    const char *column;
    const char *bookTable;
    const char *bookKey;
    const char *what;  // the record named, as the note says it
    QString from;
    QString place;
};

QString number(const QString &column)
{
    return QStringLiteral("COALESCE(%1, '')").arg(column);
}

QString dated(const QString &prefix, const QString &numberColumn, const QString &dateColumn)
{
    return QStringLiteral("'%1, № ' || %2 || ' от ' || COALESCE(%3, '')")
        .arg(prefix, number(numberColumn), sqlDateText(dateColumn));
}

QList<StoredLink> storedLinks()
{
    const QString p = tablePrefix;
    const QString order = dated(tr("«Операции» → «Наряд-заказы»"), QStringLiteral("O.order_number"),
                                QStringLiteral("O.order_date"));
    const QString orderLines = order + QStringLiteral(" || ', вкладка «Состав»'");
    const QString estimate = dated(tr("«Операции» → «Сметы»"), QStringLiteral("S.Smeta_number"),
                                   QStringLiteral("S.Smeta_date"));
    const QString plan = dated(tr("«Операции» → «Планы работ»"), QStringLiteral("W.plan_number"),
                               QStringLiteral("W.plan_date"));
    const QString sheet = dated(tr("«Операции» → «Ведомости осмотров»"), QStringLiteral("V.sheet_number"),
                                QStringLiteral("V.sheet_date"));
    const QString ordersFrom = QStringLiteral("%1ZV_Orders R JOIN %1ZV_Orders O ON O.order_key = R.order_key").arg(p);
    const QString plansFrom = QStringLiteral("%1zv_work_plans R JOIN %1zv_work_plans W ON W.plan_key = R.plan_key").arg(p);
    const QString passport =
        QStringLiteral("'«Справочники» → «Дома» → «Дома: конструктивные элементы и инженерное оборудование», дом ' || "
           "COALESCE(H.house_name, 'с кодом ' || CAST(R.house_code AS TEXT))");
    const QString passportFrom = QStringLiteral("%1zv_house_constructions R LEFT JOIN %1houses H ON H.house_code = "
                                                "R.house_code")
                                     .arg(p);
    const QString job = QStringLiteral("'«Справочники» → «Работы» → «Справочник работ», работа № ' || COALESCE(J.job_number, '')");
    const QString jobFrom = QStringLiteral("%1zv_job_lines R JOIN %1zv_jobs J ON J.job_key = R.job_key").arg(p);
    const QString orderLineFrom =
        QStringLiteral("%1ZV_Order_Lines R JOIN %1ZV_Orders O ON O.order_key = R.order_key").arg(p);
    const QString orderResourceFrom = QStringLiteral("%1ZV_Order_Job_Lines R JOIN %1ZV_Order_Lines L ON L.line_key = "
                                                     "R.line_key JOIN %1ZV_Orders O ON O.order_key = L.order_key")
                                          .arg(p);
    const QString sheetLineFrom =
        QStringLiteral("%1zv_inspection_sheet_lines R JOIN %1zv_inspection_sheets V ON V.sheet_key = R.sheet_key").arg(p);
    const QString constFrom =
        QStringLiteral("%1zv_work_plan_const_exps R JOIN %1zv_work_plans W ON W.plan_key = R.plan_key").arg(p);
    return {
        {"ZV_Orders", "house_code", "houses", "house_code", QT_TR_NOOP("дом"), ordersFrom, order},
        {"ZV_Orders", "UK_code", "Firms", "Firm_Code", QT_TR_NOOP("управляющая организация"), ordersFrom, order},
        {"ZV_Orders", "ServiseFirm_code", "Firms", "Firm_Code", QT_TR_NOOP("обслуживающая организация"), ordersFrom,
         order},
        {"ZV_Orders", "call_reason", "zv_call_reasons", "reason_key", QT_TR_NOOP("причина вызова"), ordersFrom, order},
        {"ZV_Orders", "service_code", "zv_Services", "service_code", QT_TR_NOOP("услуга"), ordersFrom, order},
        {"ZV_Orders", "expenditure_code", "Expenditures", "Expenditure_Code", QT_TR_NOOP("статья затрат"), ordersFrom,
         order},
        {"ZV_Order_Lines", "job_key", "zv_jobs", "job_key", QT_TR_NOOP("работа"), orderLineFrom, orderLines},
        {"ZV_Order_Job_Lines", "element_key", "zv_job_ticket_elements", "element_key", QT_TR_NOOP("ресурс"),
         orderResourceFrom, orderLines},
        {"zv_Smeta", "house_code", "houses", "house_code", QT_TR_NOOP("дом"),
         QStringLiteral("%1zv_Smeta R JOIN %1zv_Smeta S ON S.Smeta_key = R.Smeta_key").arg(p), estimate},
        {"zv_Smeta_Lines", "job_key", "zv_jobs", "job_key", QT_TR_NOOP("работа"),
         QStringLiteral("%1zv_Smeta_Lines R JOIN %1zv_Smeta S ON S.Smeta_key = R.smeta_key").arg(p),
         estimate + QStringLiteral(" || ', вкладка «Состав»'")},
        {"zv_work_plans", "house_code", "houses", "house_code", QT_TR_NOOP("дом"), plansFrom, plan},
        {"zv_work_plans", "firm_code", "Firms", "Firm_Code", QT_TR_NOOP("организация"), plansFrom, plan},
        {"zv_work_plan_const_exps", "expenditure_code", "Expenditures", "Expenditure_Code",
         QT_TR_NOOP("статья затрат"), constFrom, plan + QStringLiteral(" || ', постоянные затраты'")},
        {"zv_work_plan_const_exps", "call_reason", "zv_call_reasons", "reason_key", QT_TR_NOOP("причина вызова"),
         constFrom, plan + QStringLiteral(" || ', постоянные затраты'")},
        {"zv_work_plan_manage_exps", "expenditure_code", "Expenditures", "Expenditure_Code",
         QT_TR_NOOP("статья затрат"),
         QStringLiteral("%1zv_work_plan_manage_exps R JOIN %1zv_work_plans W ON W.plan_key = R.plan_key").arg(p),
         plan + QStringLiteral(" || ', затраты на управление'")},
        {"zv_inspection_sheets", "house_code", "houses", "house_code", QT_TR_NOOP("дом"),
         QStringLiteral("%1zv_inspection_sheets R JOIN %1zv_inspection_sheets V ON V.sheet_key = R.sheet_key").arg(p),
         sheet},
        {"zv_inspection_sheet_lines", "defect_key", "zv_defects", "defect_key", QT_TR_NOOP("дефект"), sheetLineFrom,
         sheet + QStringLiteral(" || ', вкладка «Состав»'")},
        {"zv_inspection_sheet_lines", "house_construction_key", "zv_house_constructions", "house_construction_key",
         QT_TR_NOOP("элемент дома"), sheetLineFrom, sheet + QStringLiteral(" || ', вкладка «Состав»'")},
        {"zv_job_lines", "element_key", "zv_job_ticket_elements", "element_key", QT_TR_NOOP("ресурс"), jobFrom, job},
        {"zv_job_lines", "reason_key", "zv_jobs", "job_key", QT_TR_NOOP("работа-обоснование"), jobFrom, job},
        {"zv_Brigade_lines", "element_key", "zv_job_ticket_elements", "element_key", QT_TR_NOOP("сотрудник"),
         QStringLiteral("%1zv_Brigade_lines R JOIN %1ZV_Brigades B ON B.Brigade_key = R.Brigade_key").arg(p),
         QStringLiteral("'«Справочники» → «Работы» → «Бригады», бригада «' || COALESCE(B.Brigade_name, '') || '»'")},
        {"zv_house_constructions", "house_code", "houses", "house_code", QT_TR_NOOP("дом"), passportFrom, passport},
        {"zv_house_constructions", "construction_key", "zv_constructions", "construction_key",
         QT_TR_NOOP("конструктивный элемент"), passportFrom, passport},
        {"zv_house_constructions", "material_key", "zv_materials", "material_key", QT_TR_NOOP("материал"),
         passportFrom, passport},
        {"zv_materials", "construction_key", "zv_constructions", "construction_key",
         QT_TR_NOOP("конструктивный элемент"), QStringLiteral("%1zv_materials R").arg(p),
         QStringLiteral("'«Справочники» → «Дома» → «Материалы конструктивных элементов», материал «' || "
            "COALESCE(R.material_name, '') || '»'")},
        {"zv_element_prices", "element_key", "zv_job_ticket_elements", "element_key", QT_TR_NOOP("материал"),
         QStringLiteral("%1zv_element_prices R").arg(p),
         QStringLiteral("'«Справочники» → «Работы» → «Цены материалов», цена от ' || COALESCE(%1, '')")
             .arg(sqlDateText(QStringLiteral("R.price_date")))},
    };
}

// Notes of the rows of `link` that name a record that is not there (one per row and key;
// an empty key names none).
bool nameDanglingRows(QSqlDatabase &db, const StoredLink &link, QStringList *notes, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString statement =
        QStringLiteral("SELECT DISTINCT %1, R.%2 FROM %3 WHERE R.%2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                       "%4%5 B WHERE B.%6 = R.%2) ORDER BY 1, 2")
            .arg(link.place, QLatin1String(link.column), link.from, tablePrefix, QLatin1String(link.bookTable),
                 QLatin1String(link.bookKey));
    if (!query.exec(statement)) {
        *error = tr("Ссылки таблицы %1 не проверены: %2.").arg(QLatin1String(link.table), failureText(query.lastError()));
        return false;
    }
    while (query.next()) {
        notes->append(tr("%1: нет в базе — %2 с кодом %3. Запись оставлена как есть: выберите в ней другое значение.")
                          .arg(variantText(query.value(0)), tr(link.what), variantText(query.value(1))));
    }
    return true;
}

// A kind of numbered document: its table, columns and how the notes name it.
struct NumberedKind
{
    const char *table;
    const char *key;
    const char *date;
    const char *number;
    const char *place;
};

// The numbers of one kind without the spaces around them, where that gives no two
// documents of one date one number; the others named.
bool trimNumbers(QSqlDatabase &db, const NumberedKind &kind, QStringList *notes, QString *error)
{
    const auto failed = [&](const QSqlQuery &query) {
        *error = tr("Номера документов (%1) не исправлены: %2.").arg(tr(kind.place), failureText(query.lastError()));
        return false;
    };
    struct Row {
        QString key;
        QString date;
        QString shownDate;
        QString number;
    };
    QList<Row> rows;
    // (date, number without spaces): whether a stored number is so already.
    QHash<QString, bool> taken;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT %1, CAST(%2 AS TEXT), %3, %4 FROM %5%6 WHERE %3 IS NOT NULL ORDER BY %1")
                            .arg(QLatin1String(kind.key), QLatin1String(kind.date), QLatin1String(kind.number),
                                 sqlDateText(QLatin1String(kind.date)), tablePrefix, QLatin1String(kind.table))))
            return failed(query);
        while (query.next()) {
            const Row row{variantText(query.value(0)), variantText(query.value(1)), variantText(query.value(3)),
                          query.value(2).toString()};
            if (row.number == row.number.trimmed())
                taken.insert(row.date + QLatin1Char('\n') + row.number, true);
            else
                rows << row;
        }
    }
    QSqlQuery write(db);
    if (!write.prepare(QStringLiteral("UPDATE %1%2 SET %3 = ? WHERE %4 = ?")
                           .arg(tablePrefix, QLatin1String(kind.table), QLatin1String(kind.number),
                                QLatin1String(kind.key))))
        return failed(write);
    for (const Row &row : qAsConst(rows)) {
        const QString trimmed = row.number.trimmed();
        const QString pair = row.date + QLatin1Char('\n') + trimmed;
        if (taken.contains(pair)) {
            notes->append(tr("%1: номер «%2» от %3 оставлен с пробелами — номер %4 от этой даты уже есть у другого "
                             "документа. Дайте одному из них другой номер.")
                              .arg(tr(kind.place), row.number, row.shownDate, trimmed));
            continue;
        }
        write.bindValue(0, trimmed);
        write.bindValue(1, row.key.toLongLong());
        if (!write.exec())
            return failed(write);
        taken.insert(pair, true);
    }
    return true;
}

} // namespace

bool upgradeReferencesAndNumbers(QSqlDatabase &db, QStringList *notes, QString *error)
{
    static const NumberedKind kinds[] = {
        {"zv_inspection_sheets", "sheet_key", "sheet_date", "sheet_number",
         QT_TR_NOOP("«Операции» → «Ведомости осмотров»")},
        {"zv_work_plans", "plan_key", "plan_date", "plan_number", QT_TR_NOOP("«Операции» → «Планы работ»")},
        {"ZV_Orders", "order_key", "order_date", "order_number", QT_TR_NOOP("«Операции» → «Наряд-заказы»")},
        {"zv_Smeta", "Smeta_key", "Smeta_date", "Smeta_number", QT_TR_NOOP("«Операции» → «Сметы»")},
    };
    for (const NumberedKind &kind : kinds) {
        if (!trimNumbers(db, kind, notes, error))
            return false;
    }
    for (const StoredLink &link : storedLinks()) {
        if (!nameDanglingRows(db, link, notes, error))
            return false;
    }
    return true;
}
