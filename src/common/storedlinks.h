#pragma once
// Every column of the database that names a record of another table (or of its own) by
// its key, and every row's owner: the one list that the saves, the deletions and the
// upgrade read.
//  - A save that writes such a column takes the book and the word of its refusal from the
//    column's entry (RecordReference, recordreferences.h): a column missing here does not
//    compile.
//  - A deletion of a record looks for the rows of every entry that names its table
//    (RowReferences, rowreferences.h), owners aside: the rows that belong to the record
//    go with it.
//  - The upgrade names every row whose entry names nothing that is there (an earlier
//    release deleted it), where the user finds the row (storedrowplaces.h), and keeps it.
#include <QList>
#include <QString>

// A table of records that other rows name by their key, and how a refusal names one of
// its records ("дом", "причину вызова": the object of "другой пользователь удалил …").
// Several books may share a table: the kinds of elements of the jobs directory, groups of
// call reasons or services, sections of the jobs directory.
struct ReferencedBook
{
    const char *table;
    const char *keyColumn;
    const char *word;
};

namespace ReferencedBooks {
extern const ReferencedBook house;
extern const ReferencedBook firm;
extern const ReferencedBook callReason;
extern const ReferencedBook service;
extern const ReferencedBook expenditure;
extern const ReferencedBook defect;
extern const ReferencedBook construction;
extern const ReferencedBook material;
extern const ReferencedBook houseConstruction;
extern const ReferencedBook job;
// Elements of the jobs directory's resources (zv_job_ticket_elements) by their kind.
extern const ReferencedBook resource;
extern const ReferencedBook materialElement;
extern const ReferencedBook employee;
extern const ReferencedBook profession;
extern const ReferencedBook reasonGroup;
extern const ReferencedBook serviceGroup;
extern const ReferencedBook brigade;
extern const ReferencedBook paymentSource;
extern const ReferencedBook unit;
extern const ReferencedBook coefficient;
extern const ReferencedBook jobSection;
extern const ReferencedBook plan;
extern const ReferencedBook sheet;
extern const ReferencedBook sheetLine;
extern const ReferencedBook order;
extern const ReferencedBook orderLine;
extern const ReferencedBook orderStatus;
extern const ReferencedBook estimate;
extern const ReferencedBook planLine;
extern const ReferencedBook planConstLine;
extern const ReferencedBook planDefectLine;
extern const ReferencedBook planManageLine;
} // namespace ReferencedBooks

// One column that holds keys of `book`'s records.
struct StoredLink
{
    enum Kind {
        Reference, // the row uses the record: the record is not deleted while it does
        Owner      // the row belongs to the record and is deleted with it
    };
    const char *table;  // the table of the rows, as the schema creates it
    const char *column;
    const ReferencedBook *book;
    const char *named;  // the record as a note of the upgrade names it: "дом", "причина вызова"
    const char *uses;   // the rows as a refused deletion names them: "наряд-заказы и заявки"
    Kind kind;
};

namespace StoredLinks {

// Work orders and requests, their lines, resources, statuses, documents and plan links.
extern const StoredLink orderHouse;
extern const StoredLink orderManagingFirm;
extern const StoredLink orderServiceFirm;
extern const StoredLink orderCallReason;
extern const StoredLink orderService;
extern const StoredLink orderExpenditure;
extern const StoredLink orderPlan;
extern const StoredLink orderLineOrder;
extern const StoredLink orderLineJob;
extern const StoredLink orderLineSource;
extern const StoredLink orderResourceLine;
extern const StoredLink orderResourceElement;
extern const StoredLink statusOrder;
extern const StoredLink statusKind;
extern const StoredLink statusWorker;
extern const StoredLink statusBrigade;
extern const StoredLink scannedDocumentOrder;
extern const StoredLink planOrderOrder;
extern const StoredLink planOrderConstLine;
extern const StoredLink planOrderDefectLine;
extern const StoredLink planOrderManageLine;
// Work plans, their expense lines, jobs and resources.
extern const StoredLink planHouse;
extern const StoredLink planFirm;
extern const StoredLink planSheet;
extern const StoredLink constExpensePlan;
extern const StoredLink constExpenseExpenditure;
extern const StoredLink constExpenseCallReason;
extern const StoredLink manageExpensePlan;
extern const StoredLink manageExpenseExpenditure;
extern const StoredLink defectExpensePlan;
extern const StoredLink defectExpenseSheetLine;
extern const StoredLink planJobPlan;
extern const StoredLink planJobConstLine;
extern const StoredLink planJobDefectLine;
extern const StoredLink planJobManageLine;
extern const StoredLink planJobJob;
extern const StoredLink planJobNormCoefficient;
extern const StoredLink planJobInsuranceCoefficient;
extern const StoredLink planJobOtherCoefficient;
extern const StoredLink planResourceLine;
extern const StoredLink planResourceElement;
// Estimates.
extern const StoredLink estimateHouse;
extern const StoredLink estimateLineEstimate;
extern const StoredLink estimateLineJob;
// Inspections and the houses' passports.
extern const StoredLink sheetHouse;
extern const StoredLink sheetLineSheet;
extern const StoredLink sheetLineElement;
extern const StoredLink sheetLineDefect;
extern const StoredLink passportHouse;
extern const StoredLink passportConstruction;
extern const StoredLink passportMaterial;
extern const StoredLink houseAreaHouse;
extern const StoredLink houseFirmHouse;
extern const StoredLink houseFirmFirm;
extern const StoredLink contractorFirm;
// Reference books.
extern const StoredLink constructionParent;
extern const StoredLink materialConstruction;
extern const StoredLink reasonGroupOfReason;
extern const StoredLink serviceGroupOfService;
// The jobs directory, its resources, elements, brigades, prices and rests.
extern const StoredLink jobUnit;
extern const StoredLink jobSectionOfJob;
extern const StoredLink jobCoefficient2;
extern const StoredLink jobExecutionCoefficient;
extern const StoredLink jobOverheadCoefficient;
extern const StoredLink jobProfitCoefficient;
extern const StoredLink jobLineJob;
extern const StoredLink jobLineElement;
extern const StoredLink jobLineReason;
extern const StoredLink jobLineNormBy;
extern const StoredLink elementProfession;
extern const StoredLink brigadeMemberBrigade;
extern const StoredLink brigadeMemberEmployee;
extern const StoredLink priceElement;
extern const StoredLink restElement;

// All of the above, in this order.
const QList<const StoredLink *> &all();

// The entries whose rows use records of the table of `book` (whatever word it names
// them by), owners aside.
QList<const StoredLink *> usesOf(const ReferencedBook &book);

} // namespace StoredLinks
