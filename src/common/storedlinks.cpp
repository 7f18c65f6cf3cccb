/*
 * Holds constant tables that describe which column of which table stores the key of which record,
 * and finds the columns that use a given table. A link points at a book, which gives the table and
 * key column of the named record and the word for it; its kind tells whether the row merely uses
 * that record or belongs to it. all() gathers the links into one list, and usesOf() filters that
 * list by the book's table. Everything is read-only after initialization, so the pointers handed
 * out stay valid for the whole run and nobody has to free them.
 */
#include "storedlinks.h"

// Marks a word for translation and leaves the literal itself in the table, so the tables need no
// translator when they are initialized. The reader of the word translates it at run time and must
// use this same context, or the translation is not found.
#define WORD(text) QT_TRANSLATE_NOOP("RecordReferences", text)
// The same for the two texts of a link, which have a context of their own: a word moved from a
// book to a link has to be translated again there.
#define TEXT(text) QT_TRANSLATE_NOOP("StoredLinks", text)

namespace ReferencedBooks {
// The books are const at namespace scope and have external linkage only because the header
// declares them extern first. The word is in the accusative, as the object of a sentence
// ("организацию", "услугу"), unlike the nominative texts of the links below.
const ReferencedBook house{"houses", "house_code", WORD("дом")};
const ReferencedBook firm{"Firms", "Firm_Code", WORD("организацию")};
const ReferencedBook callReason{"zv_call_reasons", "reason_key", WORD("причину вызова")};
const ReferencedBook service{"zv_Services", "service_code", WORD("услугу")};
const ReferencedBook expenditure{"Expenditures", "Expenditure_Code", WORD("статью затрат")};
const ReferencedBook defect{"zv_defects", "defect_key", WORD("дефект")};
const ReferencedBook construction{"zv_constructions", "construction_key", WORD("конструктивный элемент")};
const ReferencedBook material{"zv_materials", "material_key", WORD("материал")};
const ReferencedBook houseConstruction{"zv_house_constructions", "house_construction_key", WORD("элемент дома")};
const ReferencedBook job{"zv_jobs", "job_key", WORD("работу")};
// This book and the next three share one table and key and differ only in the word. Which one a
// link points at decides how its record is called, not which rows usesOf() finds: asked for any of
// the four, it returns the same eight links.
const ReferencedBook resource{"zv_job_ticket_elements", "element_key", WORD("ресурс")};
const ReferencedBook materialElement{"zv_job_ticket_elements", "element_key", WORD("материал")};
const ReferencedBook employee{"zv_job_ticket_elements", "element_key", WORD("сотрудника")};
const ReferencedBook profession{"zv_job_ticket_elements", "element_key", WORD("профессию")};
// A group is a row of the same table as the reasons in it, so usesOf(callReason) also returns the
// link by which reasons name their group. The services and their groups below work alike.
const ReferencedBook reasonGroup{"zv_call_reasons", "reason_key", WORD("группу причин вызова")};
const ReferencedBook serviceGroup{"zv_Services", "service_code", WORD("группу услуг")};
const ReferencedBook brigade{"ZV_Brigades", "Brigade_key", WORD("бригаду")};
const ReferencedBook paymentSource{"zv_payment_sources", "source_key", WORD("источник средств оплаты")};
const ReferencedBook unit{"zv_Measures", "Measure_key", WORD("единицу измерения")};
const ReferencedBook coefficient{"ZV_Koeff", "koef_key", WORD("коэффициент")};
// Sections and jobs are rows of one table; usesOf(jobSection) and usesOf(job) therefore give the
// same list.
const ReferencedBook jobSection{"zv_jobs", "job_key", WORD("раздел")};
const ReferencedBook plan{"zv_work_plans", "plan_key", WORD("план работ")};
const ReferencedBook sheet{"zv_inspection_sheets", "sheet_key", WORD("ведомость осмотра")};
const ReferencedBook sheetLine{"zv_inspection_sheet_lines", "sheet_line_key", WORD("строку ведомости осмотра")};
const ReferencedBook order{"ZV_Orders", "order_key", WORD("наряд-заказ")};
const ReferencedBook orderLine{"ZV_Order_Lines", "line_key", WORD("работу наряд-заказа")};
const ReferencedBook orderStatus{"Internal_Lists", "Internal_List_Key", WORD("статус")};
const ReferencedBook estimate{"zv_Smeta", "Smeta_key", WORD("смету")};
const ReferencedBook planLine{"ZV_Work_Plans_Lines", "line_key", WORD("работу плана работ")};
const ReferencedBook planConstLine{"zv_work_plan_const_exps", "plan_const_line_key",
                                   WORD("строку постоянных затрат")};
const ReferencedBook planDefectLine{"zv_work_plan_defect_exps", "plan_defect_line_key",
                                    WORD("строку затрат по дефектам")};
const ReferencedBook planManageLine{"zv_work_plan_manage_exps", "plan_manage_line_key",
                                    WORD("строку затрат на управление")};
} // namespace ReferencedBooks

namespace StoredLinks {

using namespace ReferencedBooks;
namespace {
// Short names for the last member of each link. It should always be written out: a kind left out
// of the braces would become zero, which is Reference, and an owned row would then count as a use.
constexpr StoredLink::Kind Uses = StoredLink::Reference;
constexpr StoredLink::Kind Owned = StoredLink::Owner;
} // namespace

// Rows of kind Uses carry a text for the refused deletion. Six links use a house in this way:
// orders, plans, estimates, inspection sheets, passports and house firms.
const StoredLink orderHouse{"ZV_Orders", "house_code", &house, TEXT("дом"), TEXT("наряд-заказы и заявки"), Uses};
// This link and the next lead from one table to the same book by different columns. Their texts
// name the role in brackets, so that a refusal for a firm tells which of the two columns holds it.
const StoredLink orderManagingFirm{"ZV_Orders", "UK_code", &firm, TEXT("управляющая организация"),
                                   TEXT("наряд-заказы и заявки (управляющая организация)"), Uses};
const StoredLink orderServiceFirm{"ZV_Orders", "ServiseFirm_code", &firm, TEXT("обслуживающая организация"),
                                  TEXT("наряд-заказы и заявки (обслуживающая организация)"), Uses};
const StoredLink orderCallReason{"ZV_Orders", "call_reason", &callReason, TEXT("причина вызова"),
                                 TEXT("наряд-заказы и заявки"), Uses};
const StoredLink orderService{"ZV_Orders", "service_code", &service, TEXT("услуга"), TEXT("наряд-заказы и заявки"),
                              Uses};
const StoredLink orderExpenditure{"ZV_Orders", "expenditure_code", &expenditure, TEXT("статья затрат"),
                                  TEXT("наряд-заказы и заявки"), Uses};
const StoredLink orderPlan{"ZV_Orders", "plan_key", &plan, TEXT("план работ"), TEXT("наряд-заказы и заявки"), Uses};
// An owned row has nullptr in place of the text of its uses, because it goes with its record and
// does not hold back the deletion. usesOf() leaves such links out, so its callers get a text with
// each link; a reader of all() has to check the kind or the pointer first.
const StoredLink orderLineOrder{"ZV_Order_Lines", "order_key", &order, TEXT("наряд-заказ"), nullptr, Owned};
const StoredLink orderLineJob{"ZV_Order_Lines", "job_key", &job, TEXT("работа"), TEXT("работы заказов"), Uses};
const StoredLink orderLineSource{"ZV_Order_Lines", "source_key", &paymentSource, TEXT("источник средств оплаты"),
                                 TEXT("строки наряд-заказов"), Uses};
// Ownership runs in steps here: a resource row belongs to a line, and the line to an order. No
// link leads from the resource row straight to the order, so whoever deletes an order has to reach
// these rows through its lines.
const StoredLink orderResourceLine{"ZV_Order_Job_Lines", "line_key", &orderLine, TEXT("работа наряд-заказа"),
                                   nullptr, Owned};
const StoredLink orderResourceElement{"ZV_Order_Job_Lines", "element_key", &resource, TEXT("ресурс"),
                                      TEXT("ресурсы работ заказов"), Uses};
// The four links to an order (its lines, statuses, scanned documents and plan links) are all
// owned, so usesOf(order) returns an empty list.
const StoredLink statusOrder{"ZV_Orders_log", "order_key", &order, TEXT("наряд-заказ"), nullptr, Owned};
const StoredLink statusKind{"ZV_Orders_log", "status_key", &orderStatus, TEXT("статус"),
                            TEXT("журнал статусов заказов"), Uses};
const StoredLink statusWorker{"ZV_Orders_log", "worker_key", &employee, TEXT("исполнитель"),
                              TEXT("журнал статусов заказов"), Uses};
const StoredLink statusBrigade{"ZV_Orders_log", "brigade_key", &brigade, TEXT("бригада"),
                               TEXT("журнал статусов заказов"), Uses};
const StoredLink scannedDocumentOrder{"zv_scanned_documents", "Order_key", &order, TEXT("наряд-заказ"), nullptr,
                                      Owned};
// A row of this table has four possible owners: the order and one expense line of each of the
// three kinds. Each column has its own link, so the row can be found from whichever of them is
// deleted.
const StoredLink planOrderOrder{"ZV_Plans_Orders", "order_key", &order, TEXT("наряд-заказ"), nullptr, Owned};
const StoredLink planOrderConstLine{"ZV_Plans_Orders", "plan_const_line_key", &planConstLine,
                                    TEXT("строка постоянных затрат"), nullptr, Owned};
const StoredLink planOrderDefectLine{"ZV_Plans_Orders", "plan_defect_line_key", &planDefectLine,
                                     TEXT("строка затрат по дефектам"), nullptr, Owned};
const StoredLink planOrderManageLine{"ZV_Plans_Orders", "plan_manage_line_key", &planManageLine,
                                     TEXT("строка затрат на управление"), nullptr, Owned};

const StoredLink estimateHouse{"zv_Smeta", "house_code", &house, TEXT("дом"), TEXT("сметы"), Uses};
// The only link to an estimate, and an owned one: usesOf(estimate) is empty.
const StoredLink estimateLineEstimate{"zv_Smeta_Lines", "smeta_key", &estimate, TEXT("смета"), nullptr, Owned};
const StoredLink estimateLineJob{"zv_Smeta_Lines", "job_key", &job, TEXT("работа"), TEXT("строки смет"), Uses};

const StoredLink planHouse{"zv_work_plans", "house_code", &house, TEXT("дом"), TEXT("планы работ"), Uses};
const StoredLink planFirm{"zv_work_plans", "firm_code", &firm, TEXT("организация"), TEXT("планы работ"), Uses};
const StoredLink planSheet{"zv_work_plans", "sheet_key", &sheet, TEXT("ведомость осмотра"), TEXT("планы работ"),
                           Uses};
// Expense lines of all three kinds belong to their plan, as its jobs do. What remains as a use of
// a plan is the order that names it (orderPlan).
const StoredLink constExpensePlan{"zv_work_plan_const_exps", "plan_key", &plan, TEXT("план работ"), nullptr, Owned};
const StoredLink constExpenseExpenditure{"zv_work_plan_const_exps", "expenditure_code", &expenditure,
                                         TEXT("статья затрат"), TEXT("постоянные затраты планов работ"), Uses};
const StoredLink constExpenseCallReason{"zv_work_plan_const_exps", "call_reason", &callReason,
                                        TEXT("причина вызова"), TEXT("постоянные затраты планов работ"), Uses};
const StoredLink manageExpensePlan{"zv_work_plan_manage_exps", "plan_key", &plan, TEXT("план работ"), nullptr,
                                   Owned};
const StoredLink manageExpenseExpenditure{"zv_work_plan_manage_exps", "expenditure_code", &expenditure,
                                          TEXT("статья затрат"), TEXT("затраты на управление планов работ"), Uses};
const StoredLink defectExpensePlan{"zv_work_plan_defect_exps", "plan_key", &plan, TEXT("план работ"), nullptr,
                                   Owned};
// usesOf() looks one step only. Lines of a sheet belong to the sheet, yet an expense may use one
// of them: usesOf(sheet) returns just planSheet, and this link comes up only when
// usesOf(sheetLine) is asked as well.
const StoredLink defectExpenseSheetLine{"zv_work_plan_defect_exps", "sheet_line_key", &sheetLine,
                                        TEXT("строка ведомости осмотра"), TEXT("затраты по дефектам планов работ"),
                                        Uses};
// A job of a plan can be reached in two ways, by the plan itself and by the expense line it stands
// under, hence four owner links for one table.
const StoredLink planJobPlan{"ZV_Work_Plans_Lines", "Plan_key", &plan, TEXT("план работ"), nullptr, Owned};
const StoredLink planJobConstLine{"ZV_Work_Plans_Lines", "plan_const_line_key", &planConstLine,
                                  TEXT("строка постоянных затрат"), nullptr, Owned};
const StoredLink planJobDefectLine{"ZV_Work_Plans_Lines", "plan_defect_line_key", &planDefectLine,
                                   TEXT("строка затрат по дефектам"), nullptr, Owned};
const StoredLink planJobManageLine{"ZV_Work_Plans_Lines", "plan_manage_line_key", &planManageLine,
                                   TEXT("строка затрат на управление"), nullptr, Owned};
const StoredLink planJobJob{"ZV_Work_Plans_Lines", "job_key", &job, TEXT("работа"), TEXT("работы планов работ"),
                            Uses};
// Three columns of one row point at the coefficients with the same texts, so a refusal that lists
// the uses by their text may meet "работы планов работ" up to three times. With the four columns
// of the jobs directory, usesOf(coefficient) returns seven links.
const StoredLink planJobNormCoefficient{"ZV_Work_Plans_Lines", "koeff_norm", &coefficient, TEXT("коэффициент"),
                                        TEXT("работы планов работ"), Uses};
const StoredLink planJobInsuranceCoefficient{"ZV_Work_Plans_Lines", "koeff_insur", &coefficient,
                                             TEXT("коэффициент"), TEXT("работы планов работ"), Uses};
const StoredLink planJobOtherCoefficient{"ZV_Work_Plans_Lines", "koeff_other", &coefficient, TEXT("коэффициент"),
                                         TEXT("работы планов работ"), Uses};
// Second step of the plan's ownership, as with the resources of an order: the row knows its job
// line, not the plan.
const StoredLink planResourceLine{"ZV_Work_Plans_Job_Lines", "line_key", &planLine, TEXT("работа плана работ"),
                                  nullptr, Owned};
const StoredLink planResourceElement{"ZV_Work_Plans_Job_Lines", "element_key", &resource, TEXT("ресурс"),
                                     TEXT("ресурсы работ планов"), Uses};

const StoredLink sheetHouse{"zv_inspection_sheets", "house_code", &house, TEXT("дом"), TEXT("ведомости осмотра"),
                            Uses};
const StoredLink sheetLineSheet{"zv_inspection_sheet_lines", "sheet_key", &sheet, TEXT("ведомость осмотра"),
                                nullptr, Owned};
// Points at the element of a particular house, not at the general construction; the construction
// is reached through passportConstruction.
const StoredLink sheetLineElement{"zv_inspection_sheet_lines", "house_construction_key", &houseConstruction,
                                  TEXT("элемент дома"), TEXT("строки ведомостей осмотра"), Uses};
const StoredLink sheetLineDefect{"zv_inspection_sheet_lines", "defect_key", &defect, TEXT("дефект"),
                                 TEXT("строки ведомостей осмотра"), Uses};
const StoredLink passportHouse{"zv_house_constructions", "house_code", &house, TEXT("дом"),
                               TEXT("конструктивные паспорта домов"), Uses};
const StoredLink passportConstruction{"zv_house_constructions", "construction_key", &construction,
                                      TEXT("конструктивный элемент"), TEXT("конструктивные паспорта домов"), Uses};
const StoredLink passportMaterial{"zv_house_constructions", "material_key", &material, TEXT("материал"),
                                  TEXT("конструктивные паспорта домов"), Uses};
// The house's additions go with it, while its rows in house_firms, just below, are uses and hold
// the deletion back.
const StoredLink houseAreaHouse{"house_additions", "house_code", &house, TEXT("дом"), nullptr, Owned};
// This link and the next describe the same rows from their two ends, so the texts differ: someone
// deleting a house reads of its firms, someone deleting a firm reads of its houses.
const StoredLink houseFirmHouse{"house_firms", "house_code", &house, TEXT("дом"), TEXT("организации домов"), Uses};
const StoredLink houseFirmFirm{"house_firms", "firm_code", &firm, TEXT("организация"),
                               TEXT("дома под её управлением"), Uses};
const StoredLink contractorFirm{"zv_contractors", "firm_code", &firm, TEXT("организация"), nullptr, Owned};

// The column names a row of its own table, so an element that still has subordinate ones counts as
// used. reasonGroupOfReason, serviceGroupOfService, jobSectionOfJob and elementProfession refer to
// their own tables in the same way.
const StoredLink constructionParent{"zv_constructions", "construction_parent_key", &construction,
                                    TEXT("вышестоящий элемент"), TEXT("подчинённые элементы"), Uses};
const StoredLink materialConstruction{"zv_materials", "construction_key", &construction,
                                      TEXT("конструктивный элемент"), TEXT("материалы элемента"), Uses};
const StoredLink reasonGroupOfReason{"zv_call_reasons", "group_key", &reasonGroup, TEXT("группа причин вызова"),
                                     TEXT("причины вызова группы"), Uses};
const StoredLink serviceGroupOfService{"zv_Services", "parent_code", &serviceGroup, TEXT("группа услуг"),
                                       TEXT("услуги этой группы"), Uses};

const StoredLink jobUnit{"zv_jobs", "measure_key", &unit, TEXT("единица измерения"),
                         TEXT("работы справочника работ"), Uses};
const StoredLink jobSectionOfJob{"zv_jobs", "hierarchy_key", &jobSection, TEXT("раздел"),
                                 TEXT("подчинённые разделы и работы"), Uses};
const StoredLink jobCoefficient2{"zv_jobs", "koeff_2", &coefficient, TEXT("коэффициент"),
                                 TEXT("работы справочника работ"), Uses};
const StoredLink jobExecutionCoefficient{"zv_jobs", "koeff_vyp", &coefficient, TEXT("коэффициент"),
                                         TEXT("работы справочника работ"), Uses};
const StoredLink jobOverheadCoefficient{"zv_jobs", "koeff_overhead", &coefficient, TEXT("коэффициент"),
                                        TEXT("работы справочника работ"), Uses};
const StoredLink jobProfitCoefficient{"zv_jobs", "koeff_profit", &coefficient, TEXT("коэффициент"),
                                      TEXT("работы справочника работ"), Uses};
// Two columns of this table name a job, with different kinds. A line belongs to the job in job_key
// and goes with it; the job in reason_key is only cited by the line and counts as used. Swapping
// the kinds would let a cited job take another job's lines along.
const StoredLink jobLineJob{"zv_job_lines", "job_key", &job, TEXT("работа"), nullptr, Owned};
const StoredLink jobLineElement{"zv_job_lines", "element_key", &resource, TEXT("ресурс"),
                                TEXT("ресурсные строки работ"), Uses};
const StoredLink jobLineReason{"zv_job_lines", "reason_key", &job, TEXT("работа-обоснование"),
                               TEXT("обоснования ресурсных строк"), Uses};
// A second use of the units besides jobUnit: a unit may be named by a resource line without being
// the unit of any job.
const StoredLink jobLineNormBy{"zv_job_lines", "norm_by", &unit, TEXT("единица измерения «на»"),
                               TEXT("ресурсные строки работ"), Uses};
const StoredLink elementProfession{"zv_job_ticket_elements", "profession_key", &profession, TEXT("профессия"),
                                   TEXT("сотрудники этой профессии"), Uses};
// The membership row belongs to the brigade but uses the employee: a brigade takes its list of
// members along, while an employee who is still in one counts as used.
const StoredLink brigadeMemberBrigade{"zv_Brigade_lines", "Brigade_key", &brigade, TEXT("бригада"), nullptr, Owned};
const StoredLink brigadeMemberEmployee{"zv_Brigade_lines", "element_key", &employee, TEXT("сотрудник"),
                                       TEXT("составы бригад"), Uses};
// Prices and rests point at the book whose word is "материал", so that a refusal does not speak of
// a resource in general.
const StoredLink priceElement{"zv_element_prices", "element_key", &materialElement, TEXT("материал"),
                              TEXT("цены материалов"), Uses};
const StoredLink restElement{"ZV_Element_Rest", "element_key", &materialElement, TEXT("материал"),
                             TEXT("остатки материалов"), Uses};

// A link defined above takes part in usesOf() only when it is also listed here. The compiler does
// not check this, so a new link needs its definition, its extern declaration and its place in this
// list.
const QList<const StoredLink *> &all()
{
    // Built once, at the first call, and shared by reference afterwards. It holds addresses of
    // namespace-scope constants, never copies, so a link can also be recognized by comparing
    // pointers.
    static const QList<const StoredLink *> links{
        &orderHouse, &orderManagingFirm, &orderServiceFirm, &orderCallReason, &orderService, &orderExpenditure,
        &orderPlan, &orderLineOrder, &orderLineJob, &orderLineSource, &orderResourceLine, &orderResourceElement,
        &statusOrder, &statusKind, &statusWorker, &statusBrigade, &scannedDocumentOrder, &planOrderOrder,
        &planOrderConstLine, &planOrderDefectLine, &planOrderManageLine,
        &planHouse, &planFirm, &planSheet, &constExpensePlan, &constExpenseExpenditure, &constExpenseCallReason,
        &manageExpensePlan, &manageExpenseExpenditure, &defectExpensePlan, &defectExpenseSheetLine, &planJobPlan,
        &planJobConstLine, &planJobDefectLine, &planJobManageLine, &planJobJob, &planJobNormCoefficient,
        &planJobInsuranceCoefficient, &planJobOtherCoefficient, &planResourceLine, &planResourceElement,
        &estimateHouse, &estimateLineEstimate, &estimateLineJob,
        &sheetHouse, &sheetLineSheet, &sheetLineElement, &sheetLineDefect, &passportHouse, &passportConstruction,
        &passportMaterial, &houseAreaHouse, &houseFirmHouse, &houseFirmFirm, &contractorFirm,
        &constructionParent, &materialConstruction, &reasonGroupOfReason, &serviceGroupOfService,
        &jobUnit, &jobSectionOfJob, &jobCoefficient2, &jobExecutionCoefficient, &jobOverheadCoefficient,
        &jobProfitCoefficient, &jobLineJob, &jobLineElement, &jobLineReason, &jobLineNormBy, &elementProfession,
        &brigadeMemberBrigade, &brigadeMemberEmployee, &priceElement, &restElement,
    };
    return links;
}

// Compares tables, not book addresses, so that books sharing a table answer for each other. For
// job it returns, in the order of all(), orderLineJob, planJobJob, estimateLineJob,
// jobSectionOfJob and jobLineReason; jobLineJob is an owner link and is left out. An empty list
// means that no column uses the table, not that a query found no rows: nothing is read from the
// database here.
QList<const StoredLink *> usesOf(const ReferencedBook &book)
{
    QList<const StoredLink *> uses;
    for (const StoredLink *link : all()) {
        // The case is ignored because the schema's names are written in mixed case ("ZV_Orders",
        // "zv_jobs") and unquoted SQL names do not depend on it. Table names are plain ASCII, so
        // Latin-1 reads them correctly, which would not hold for the Cyrillic words.
        if (link->kind == StoredLink::Reference
            && QString::fromLatin1(link->book->table).compare(QLatin1String(book.table), Qt::CaseInsensitive) == 0)
            uses << link;
    }
    return uses;
}

} // namespace StoredLinks
