/*
 * Builds, for one table name, the SQL pieces that tell where a user finds each of its rows;
 * nothing is executed here. StoredRowPlaces::of() picks a branch by the table name and fills a
 * StoredRowPlace through itself(), for rows that are records of their own, or under(), for rows
 * found through a joined owner. The small helpers return SQL text expressions over an alias, and
 * plus() or further || chains extend them. The aliases tie everything together: the row is R, and
 * any alias a place expression reads has to be joined in the same entry's `from`.
 */
#include "storedrowplaces.h"

#include "appglobals.h"
#include "defectlinenames.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"

#include <QCoreApplication>

namespace {

// Free functions have no tr() of their own, so this one fixes the translation context. The helpers
// below put the result between single quotes of SQL as it is, so a translated text must contain no
// single quote.
QString tr(const char *text)
{
    return QCoreApplication::translate("StoredRowPlaces", text);
}

// "'<menu>, № ' || number || ' от ' || date": a document as its window's list shows it.
QString dated(const QString &menu, const QString &numberColumn, const QString &dateColumn)
{
    // A NULL operand makes a whole || chain NULL, so the number and the date each fall back to an
    // empty text. An order numbered 7 without a date still reads "<menu>, № 7 от " instead of
    // losing its place altogether.
    return QStringLiteral("'%1, № ' || COALESCE(%2, '') || ' от ' || COALESCE(%3, '')")
        .arg(menu, numberColumn, sqlDateText(dateColumn));
}

// An order as its window lists it: a request (it names a client) under the window's type
// «Заявки», which the window does not open on.
QString order(const QString &alias)
{
    // The choice is made in SQL for each row, so one query places orders and requests alike. The
    // alias is R when the order is the row itself and O when it is the joined owner of the row.
    return QStringLiteral("CASE WHEN %1.client IS NULL THEN %2 ELSE %3 END")
        .arg(alias,
             dated(tr("«Операции» → «Наряд-заказы»"), alias + QLatin1String(".order_number"),
                   alias + QLatin1String(".order_date")),
             dated(tr("«Операции» → «Наряд-заказы», тип «Заявки»"), alias + QLatin1String(".order_number"),
                   alias + QLatin1String(".order_date")));
}

QString plan(const QString &alias)
{
    // Called with R for a plan's own row and with W where the plan is joined as the owner.
    return dated(tr("«Операции» → «Планы работ»"), alias + QLatin1String(".plan_number"),
                 alias + QLatin1String(".plan_date"));
}

QString estimate(const QString &alias)
{
    return dated(tr("«Операции» → «Сметы»"), alias + QLatin1String(".Smeta_number"),
                 alias + QLatin1String(".Smeta_date"));
}

QString sheet(const QString &alias)
{
    return dated(tr("«Операции» → «Ведомости осмотров»"), alias + QLatin1String(".sheet_number"),
                 alias + QLatin1String(".sheet_date"));
}

QString job(const QString &alias)
{
    // A job is told by its number and full name, without a date: number 12 and name X end in
    // "работа № 12 «X»".
    return QStringLiteral("'%1, работа № ' || COALESCE(%2.job_number, '') || ' «' || COALESCE(%2.job_name_full, '') "
                          "|| '»'")
        .arg(tr("«Справочники» → «Работы» → «Справочник работ»"), alias);
}

// The job of a plan's line (a row of ZV_Work_Plans_Lines, `line`) where the user opens it:
// the plan W, its tab «Состав», the tab of the expense line the job belongs to and that
// line named as its list names it (a double click on it lists its jobs), and the job. The
// joins name the expense lines CE, DE, ME, the records their names come from and the job J.
QString planJobJoins(const QString &line)
{
    // The order of the joins matters: ISL reads DE.sheet_line_key, so DE comes before it, and the
    // tables behind a name follow the expense line they explain. The alias given as `line` must
    // already stand earlier in the FROM. The text put in for %3 runs straight into the next LEFT
    // JOIN, so it has to end with a space. Each join is a LEFT JOIN because a plan's line may
    // match only one kind of expense line, or none, and must still be returned.
    const QString joins = QStringLiteral(
        "LEFT JOIN %1zv_work_plan_const_exps CE ON CE.plan_const_line_key = %2.plan_const_line_key "
        "LEFT JOIN %1Expenditures CEE ON CEE.Expenditure_Code = CE.expenditure_code "
        "LEFT JOIN %1zv_call_reasons CECR ON CECR.reason_key = CE.call_reason "
        "LEFT JOIN %1zv_work_plan_defect_exps DE ON DE.plan_defect_line_key = %2.plan_defect_line_key "
        "LEFT JOIN %1zv_inspection_sheet_lines ISL ON ISL.sheet_line_key = DE.sheet_line_key %3"
        "LEFT JOIN %1zv_work_plan_manage_exps ME ON ME.plan_manage_line_key = %2.plan_manage_line_key "
        "LEFT JOIN %1Expenditures MEE ON MEE.Expenditure_Code = ME.expenditure_code "
        "LEFT JOIN %1zv_jobs J ON J.job_key = %2.job_key");
    return joins.arg(tablePrefix, line, DefectLineNames::joins());
}

// Reads W for the plan and the aliases of planJobJoins() for the rest, so an entry that uses this
// place must join both, with the same `line` given to the two functions.
QString planJobPlace(const QString &line)
{
    const QString quoted = QStringLiteral("' «' || COALESCE(%1, '') || '»'");
    // The reason is optional: when it is NULL, the chain with its brackets becomes NULL too, and
    // the outer COALESCE drops them together, leaving no empty "()". An expenditure or reason that
    // is named but no longer exists appears as the mark of UnlistedReference instead of an empty
    // name.
    const QString constLine =
        quoted.arg(UnlistedReference::shownName(QStringLiteral("CEE.expenditure_name"),
                                                QStringLiteral("CE.expenditure_code"),
                                                QStringLiteral("CEE.Expenditure_Code")))
        + QStringLiteral(" || COALESCE(' (' || %1 || ')', '')")
              .arg(UnlistedReference::shownName(QStringLiteral("CECR.reason_Name"), QStringLiteral("CE.call_reason"),
                                                QStringLiteral("CECR.reason_key")));
    const QString defectLine = quoted.arg(DefectLineNames::storedLineName(
        DefectLineNames::lineName(QStringLiteral(" - "), QStringLiteral(" - "), false)));
    const QString manageLine = quoted.arg(UnlistedReference::shownName(
        QStringLiteral("MEE.expenditure_name"), QStringLiteral("ME.expenditure_code"), QStringLiteral("MEE.Expenditure_Code")));
    // The tests look at the keys of the joined expense lines, not at the keys stored in the plan's
    // line. A line that points to a deleted expense line therefore falls to ELSE, which names the
    // tab without a particular line. The first kind found wins, in the order CE, DE, ME.
    const QString expenseLine =
        QStringLiteral("CASE WHEN CE.plan_const_line_key IS NOT NULL THEN '%1' || %2 "
                       "WHEN DE.plan_defect_line_key IS NOT NULL THEN '%3' || %4 "
                       "WHEN ME.plan_manage_line_key IS NOT NULL THEN '%5' || %6 ELSE '%7' END")
            .arg(tr(", вкладка «Состав» → «Постоянные затраты», строка"), constLine,
                 tr(", вкладка «Состав» → «Затраты по дефектам», строка"), defectLine,
                 tr(", вкладка «Состав» → «Затраты на управление», строка"), manageLine,
                 tr(", вкладка «Состав», работы строк затрат"));
    // There are three outcomes: the job is found and told by number and name; the line names a job
    // that is gone, for example key 45, and the text ends with "работа с кодом 45"; or the line
    // names no job and nothing is added. Within this function the variable hides the function
    // job().
    const QString job = QStringLiteral("CASE WHEN J.job_key IS NOT NULL THEN '%1' || COALESCE(J.job_number, '') || "
                                       "' «' || COALESCE(J.job_name_full, '') || '»' WHEN %2.job_key IS NOT NULL "
                                       "THEN '%3' || CAST(%2.job_key AS TEXT) ELSE '' END")
                            .arg(tr(" (двойной щелчок по строке), работа № "), line,
                                 tr(" (двойной щелчок по строке), работа с кодом "));
    // The second and third parts bring their own leading comma or space, so no separator is added.
    // Both are closed by END, which lets them be chained without brackets.
    return QStringLiteral("%1 || %2 || %3").arg(plan(QStringLiteral("W")), expenseLine, job);
}

// "'<menu>, <what> «' || name || '»'".
QString named(const QString &menu, const QString &what, const QString &nameColumn)
{
    // A record without a name is shown with empty quotation marks «», since a NULL name would
    // otherwise erase the menu path as well.
    return QStringLiteral("'%1, %2 «' || COALESCE(%3, '') || '»'").arg(menu, what, nameColumn);
}

QString plus(const QString &place, const QString &text)
{
    // `place` is an SQL expression, while `text` is plain text that becomes a literal and brings
    // its own leading comma. Appending also works after the CASE of order(), because END closes it
    // and the text is added to whichever branch was taken.
    return QStringLiteral("%1 || '%2'").arg(place, text);
}

// A table whose rows are records of their own, placed by their own columns.
StoredRowPlace itself(const QString &table, const QString &place, bool shown = true)
{
    // With the constant 1 as `found`, the row counts as placed in every case. That is why the
    // owner's text and the key can stay empty.
    return {QStringLiteral("%1%2 R").arg(tablePrefix, table), QStringLiteral("1"), place, QString(), QString(), shown};
}

// A table whose rows belong to the record of `ownerTable` (joined as `alias` by `on`).
StoredRowPlace under(const QString &table, const QString &joins, const QString &found, const QString &place,
                     const QString &ownerless, const QString &key, bool shown = true)
{
    // `joins` must hold complete LEFT JOIN clauses that end in the owner, and `found` is normally
    // the owner's key, which is NULL when the join misses. `ownerless` is turned into an SQL
    // literal here, so callers pass it unquoted, whereas `place` and `key` are already SQL. An
    // empty `ownerless` becomes the empty literal ''.
    return {QStringLiteral("%1%2 R %3").arg(tablePrefix, table, joins), found, place,
            QStringLiteral("'%1'").arg(ownerless), key, shown};
}

QString join(const QString &table, const QString &alias, const QString &on)
{
    // The clause has no space at its end, so callers that chain several put one between them. A
    // plain JOIN would lose the rows whose owner is gone, which are the ones `found` has to tell
    // apart.
    return QStringLiteral("LEFT JOIN %1%2 %3 ON %4").arg(tablePrefix, table, alias, on);
}

} // namespace

namespace StoredRowPlaces {

StoredRowPlace of(const QString &table)
{
    // The names compared below are all in lower case, and a new branch must be written so too or
    // it will not match. The FROM still uses the name as the caller spelled it.
    const QString t = table.toLower();
    // These two joins serve the tables that hold the key of their order or plan directly. Tables
    // that reach the owner through another row build a longer chain in their own branch.
    const QString orderOfRow = join(QStringLiteral("ZV_Orders"), QStringLiteral("O"),
                                    QStringLiteral("O.order_key = R.order_key"));
    const QString planOfRow = join(QStringLiteral("zv_work_plans"), QStringLiteral("W"),
                                   QStringLiteral("W.plan_key = R.plan_key"));
    if (t == QLatin1String("zv_orders"))
        return itself(table, order(QStringLiteral("R")));
    if (t == QLatin1String("zv_order_lines"))
        return under(table, orderOfRow, QStringLiteral("O.order_key"),
                     plus(order(QStringLiteral("O")), tr(", вкладка «Состав»")), tr("Работа наряд-заказа"),
                     QStringLiteral("R.line_key"));
    // The row knows only its order line, so the order is reached in two steps, and L must be
    // joined before O. If the order line is gone, L.order_key is NULL, no order matches, and the
    // row counts as ownerless even though the order itself may exist.
    if (t == QLatin1String("zv_order_job_lines"))
        return under(table,
                     join(QStringLiteral("ZV_Order_Lines"), QStringLiteral("L"), QStringLiteral("L.line_key = R.line_key"))
                         + QLatin1Char(' ')
                         + join(QStringLiteral("ZV_Orders"), QStringLiteral("O"),
                                QStringLiteral("O.order_key = L.order_key")),
                     QStringLiteral("O.order_key"), plus(order(QStringLiteral("O")), tr(", вкладка «Состав»")),
                     tr("Ресурс работы наряд-заказа"), QStringLiteral("R.order_job_line_key"));
    if (t == QLatin1String("zv_orders_log"))
        return under(table, orderOfRow, QStringLiteral("O.order_key"),
                     plus(order(QStringLiteral("O")), tr(", статусы заявки")), tr("Статус наряд-заказа"),
                     QStringLiteral("R.line_key"));
    if (t == QLatin1String("zv_scanned_documents"))
        return under(table,
                     join(QStringLiteral("ZV_Orders"), QStringLiteral("O"), QStringLiteral("O.order_key = R.Order_key")),
                     QStringLiteral("O.order_key"), plus(order(QStringLiteral("O")), tr(", «Сканированные документы»")),
                     tr("Сканированный документ наряд-заказа"), QStringLiteral("R.document_key"));
    // A link may name an expense line of any of three kinds, so all three are joined and COALESCE
    // takes the first plan key found. With CE missing and DE.plan_key equal to 12, the plan is 12.
    // If none of the three is there, W stays NULL and so does `found`. No key is given, and the
    // row is marked as one that no window shows.
    if (t == QLatin1String("zv_plans_orders"))
        return under(table,
                     join(QStringLiteral("zv_work_plan_const_exps"), QStringLiteral("CE"),
                          QStringLiteral("CE.plan_const_line_key = R.plan_const_line_key"))
                         + QLatin1Char(' ')
                         + join(QStringLiteral("zv_work_plan_defect_exps"), QStringLiteral("DE"),
                                QStringLiteral("DE.plan_defect_line_key = R.plan_defect_line_key"))
                         + QLatin1Char(' ')
                         + join(QStringLiteral("zv_work_plan_manage_exps"), QStringLiteral("ME"),
                                QStringLiteral("ME.plan_manage_line_key = R.plan_manage_line_key"))
                         + QLatin1Char(' ')
                         + join(QStringLiteral("zv_work_plans"), QStringLiteral("W"),
                                QStringLiteral("W.plan_key = COALESCE(CE.plan_key, DE.plan_key, ME.plan_key)")),
                     QStringLiteral("W.plan_key"),
                     plus(plan(QStringLiteral("W")), tr(", строка затрат и её наряд-заказ («Сформировать наряд-заказ»)")),
                     tr("Связь строки затрат плана работ с наряд-заказом"), QString(), false);
    if (t == QLatin1String("zv_smeta"))
        return itself(table, estimate(QStringLiteral("R")));
    // The number of the line is not stored but counted: it is how many lines of the same estimate
    // have a key up to this one's. For keys 10, 14 and 20, the line with key 14 is "строка 2".
    // Deleting an earlier line therefore shifts the numbers of those after it.
    if (t == QLatin1String("zv_smeta_lines"))
        return under(table, join(QStringLiteral("zv_Smeta"), QStringLiteral("S"), QStringLiteral("S.Smeta_key = R.smeta_key")),
                     QStringLiteral("S.Smeta_key"),
                     QStringLiteral("%1 || '%2' || CAST((SELECT COUNT(*) FROM %3zv_Smeta_Lines N WHERE N.smeta_key = "
                                    "R.smeta_key AND N.smeta_line_key <= R.smeta_line_key) AS TEXT)")
                         .arg(estimate(QStringLiteral("S")), tr(", вкладка «Состав», строка "), tablePrefix),
                     tr("Строка сметы"), QStringLiteral("R.smeta_line_key"));
    if (t == QLatin1String("zv_work_plans"))
        return itself(table, plan(QStringLiteral("R")));
    // The three kinds of expense lines of a plan differ only in the wording and in the column that
    // holds their key.
    if (t == QLatin1String("zv_work_plan_const_exps"))
        return under(table, planOfRow, QStringLiteral("W.plan_key"),
                     plus(plan(QStringLiteral("W")), tr(", постоянные затраты")), tr("Строка постоянных затрат плана работ"),
                     QStringLiteral("R.plan_const_line_key"));
    if (t == QLatin1String("zv_work_plan_manage_exps"))
        return under(table, planOfRow, QStringLiteral("W.plan_key"),
                     plus(plan(QStringLiteral("W")), tr(", затраты на управление")),
                     tr("Строка затрат на управление плана работ"), QStringLiteral("R.plan_manage_line_key"));
    if (t == QLatin1String("zv_work_plan_defect_exps"))
        return under(table, planOfRow, QStringLiteral("W.plan_key"),
                     plus(plan(QStringLiteral("W")), tr(", затраты по дефектам")),
                     tr("Строка затрат по дефектам плана работ"), QStringLiteral("R.plan_defect_line_key"));
    // W has to be joined here because planJobJoins() does not bring it, although planJobPlace()
    // reads it. Only the plan decides `found`: a missing job or expense line just makes the place
    // less exact.
    if (t == QLatin1String("zv_work_plans_lines"))
        return under(table,
                     join(QStringLiteral("zv_work_plans"), QStringLiteral("W"), QStringLiteral("W.plan_key = R.Plan_key"))
                         + QLatin1Char(' ') + planJobJoins(QStringLiteral("R")),
                     QStringLiteral("W.plan_key"), planJobPlace(QStringLiteral("R")),
                     tr("Работа строки затрат плана работ"), QStringLiteral("R.line_key"));
    // Here the plan's line is the joined L, not the row itself, so L comes first and is the alias
    // given to both planJobJoins() and planJobPlace(). Giving R to either would read columns of
    // the wrong table.
    if (t == QLatin1String("zv_work_plans_job_lines"))
        return under(table,
                     join(QStringLiteral("ZV_Work_Plans_Lines"), QStringLiteral("L"),
                          QStringLiteral("L.line_key = R.line_key"))
                         + QLatin1Char(' ')
                         + join(QStringLiteral("zv_work_plans"), QStringLiteral("W"),
                                QStringLiteral("W.plan_key = L.Plan_key"))
                         + QLatin1Char(' ') + planJobJoins(QStringLiteral("L")),
                     QStringLiteral("W.plan_key"),
                     plus(planJobPlace(QStringLiteral("L")), tr(", «Материалы; машины и механизмы; персонал»")),
                     tr("Ресурс работы плана работ"), QStringLiteral("R.Work_Plans_job_line_key"));
    if (t == QLatin1String("zv_inspection_sheets"))
        return itself(table, sheet(QStringLiteral("R")));
    if (t == QLatin1String("zv_inspection_sheet_lines"))
        return under(table,
                     join(QStringLiteral("zv_inspection_sheets"), QStringLiteral("V"),
                          QStringLiteral("V.sheet_key = R.sheet_key")),
                     QStringLiteral("V.sheet_key"), plus(sheet(QStringLiteral("V")), tr(", вкладка «Состав»")),
                     tr("Строка ведомости осмотра"), QStringLiteral("R.sheet_line_key"));
    // The window lists the rows of a house it offers: a row of a gone house is the
    // administrator's.
    if (t == QLatin1String("zv_house_constructions"))
        return under(table, join(QStringLiteral("houses"), QStringLiteral("H"), QStringLiteral("H.house_code = R.house_code")),
                     QStringLiteral("H.house_code"),
                     QStringLiteral("'%1, дом ' || COALESCE(H.house_name, 'с кодом ' || CAST(R.house_code AS TEXT))")
                         .arg(tr("«Справочники» → «Дома» → «Дома: конструктивные элементы и инженерное оборудование»")),
                     tr("Строка конструктивного паспорта дома"), QStringLiteral("R.house_construction_key"));
    // The name falls back to an empty text only for a house that exists without one. A house that
    // is gone makes `found` NULL, and the row is then told by its addition code.
    if (t == QLatin1String("house_additions"))
        return under(table, join(QStringLiteral("houses"), QStringLiteral("H"), QStringLiteral("H.house_code = R.house_code")),
                     QStringLiteral("H.house_code"),
                     QStringLiteral("'%1 «' || COALESCE(H.house_name, '') || '»'").arg(tr("Площадь дома")),
                     tr("Площадь дома"), QStringLiteral("R.addition_code"), false);
    // Unlike the other house tables, this one counts as placed even when the house is gone: the
    // place then names the code, so a missing house 17 reads "с кодом 17". The owner's text and
    // the key are therefore left empty.
    if (t == QLatin1String("house_firms"))
        return under(table, join(QStringLiteral("houses"), QStringLiteral("H"), QStringLiteral("H.house_code = R.house_code")),
                     QStringLiteral("1"),
                     QStringLiteral("'%1 ' || COALESCE('«' || H.house_name || '»', 'с кодом ' || CAST(R.house_code AS TEXT))")
                         .arg(tr("Организации, управляющие домом")),
                     QString(), QString(), false);
    // The place is a constant that does not name the firm, and the same words serve when the firm
    // is gone. The joined firm matters only for `found`.
    if (t == QLatin1String("zv_contractors"))
        return under(table, join(QStringLiteral("Firms"), QStringLiteral("F"), QStringLiteral("F.Firm_Code = R.firm_code")),
                     QStringLiteral("F.Firm_Code"), QStringLiteral("'%1'").arg(tr("Отметка организации «заказчик» или «подрядчик»")),
                     tr("Отметка организации «заказчик» или «подрядчик»"), QString(), false);
    // The rows of this and the other reference lists stand on their own, so the menu path and the
    // record's name are enough to find them.
    if (t == QLatin1String("zv_constructions"))
        return itself(table, named(tr("«Справочники» → «Дома» → «Конструктивные элементы и инженерное оборудование»"),
                                   tr("элемент"), QStringLiteral("R.construction_name")));
    if (t == QLatin1String("zv_materials"))
        return itself(table, named(tr("«Справочники» → «Дома» → «Материалы конструктивных элементов»"), tr("материал"),
                                   QStringLiteral("R.material_name")));
    if (t == QLatin1String("zv_call_reasons"))
        return itself(table, named(tr("«Справочники» → «Причины вызова»"), tr("причина вызова"),
                                   QStringLiteral("R.reason_Name")));
    if (t == QLatin1String("zv_services"))
        return itself(table, named(tr("«Справочники» → «Типы услуг»"), tr("услуга"), QStringLiteral("R.service_name")));
    if (t == QLatin1String("zv_jobs"))
        return itself(table, job(QStringLiteral("R")));
    if (t == QLatin1String("zv_job_lines"))
        return under(table, join(QStringLiteral("zv_jobs"), QStringLiteral("J"), QStringLiteral("J.job_key = R.job_key")),
                     QStringLiteral("J.job_key"), plus(job(QStringLiteral("J")), tr(", ресурсы")),
                     tr("Ресурсная строка работы"), QStringLiteral("R.job_line_key"));
    if (t == QLatin1String("zv_job_ticket_elements"))
        return itself(table, named(tr("«Справочники» → «Работы» → «Персонал»"), tr("сотрудник"),
                                   QStringLiteral("R.element_name")));
    // The place leads to the brigade and does not name the member. The member's line is told by
    // its own key only when the brigade is gone.
    if (t == QLatin1String("zv_brigade_lines"))
        return under(table,
                     join(QStringLiteral("ZV_Brigades"), QStringLiteral("B"), QStringLiteral("B.Brigade_key = R.Brigade_key")),
                     QStringLiteral("B.Brigade_key"),
                     named(tr("«Справочники» → «Работы» → «Бригады»"), tr("бригада"), QStringLiteral("B.Brigade_name")),
                     tr("Сотрудник бригады"), QStringLiteral("R.line_key"));
    // A price is told by its date alone, so several prices of one date get the same place.
    if (t == QLatin1String("zv_element_prices"))
        return itself(table, QStringLiteral("'%1, цена от ' || COALESCE(%2, '')")
                                 .arg(tr("«Справочники» → «Работы» → «Цены материалов»"),
                                      sqlDateText(QStringLiteral("R.price_date"))));
    if (t == QLatin1String("zv_element_rest"))
        return itself(table, QStringLiteral("'%1, остаток на ' || COALESCE(%2, '')")
                                 .arg(tr("«Справочники» → «Работы» → «Oстатки материалов»"),
                                      sqlDateText(QStringLiteral("R.Rest_date"))));
    // `shown` keeps its default of true in this empty result, so only the empty `from` tells that
    // the table is not known here.
    return {};
}

} // namespace StoredRowPlaces
