#pragma once
// The formulas of report cells ("ss:Formula" of a "Cell", Excel's R1C1 notation as XML
// Spreadsheet 2003 holds it), computed by the program itself, so that a formula of a
// template shows its figure on paper, in the PDF and in a spreadsheet program that does not
// compute a workbook when it opens it.
//
// Read here: numbers ("12", "0.5"), texts in double quotes, references to a cell or an area
// of the same sheet or of another one ("R9C11", "R[-2]C", "RC[1]", "R1C1:R5C3", "C11"
// for a whole column, "R9" for a whole row, "'общ'!R9C11", "Лист2!R1C1"), the operators
// + - * / with unary minus and parentheses, and the functions SUM, SUMIF (a criterion that
// is a plain text or number: the cells equal to it, texts in any letter case) and ROUND.
// The figures are worked on their decimal texts (decimaltext.h): sums, differences and
// products are exact, a quotient is cut to 19 and rounded to 15 decimals.
//
// A spreadsheet's error gives its Russian mark: division by zero "#ДЕЛ/0!", a text where a
// figure is due "#ЗНАЧ!", a reference outside the sheet or to a sheet the workbook lacks
// "#ССЫЛКА!", a figure of more digits than the arithmetic holds "#ЧИСЛО!". A formula the
// program does not read (another function or operator, a name, a circular reference)
// gives "#ИМЯ?" as its mark, never an empty cell.
#include <QString>

#include <functional>

namespace ReportFormula {

struct Value {
    enum Kind {
        Empty,   // an empty cell (0 in arithmetic)
        Number,  // `text` is a plain decimal text ("-12.5")
        Text,
        Error,   // `text` is the mark of a spreadsheet error ("#ДЕЛ/0!")
        Unread   // the formula is not one the program reads; `text` is "#ИМЯ?"
    };
    Kind kind = Empty;
    QString text;

    static Value number(const QString &text) { return Value{Number, text}; }
    static Value error(const QString &mark) { return Value{Error, mark}; }
    static Value unread();
    bool isFailure() const { return kind == Error || kind == Unread; }
};

// A rectangle of cells of one sheet, rows and columns 1-based and inclusive.
struct Area {
    int sheet = 0;
    int firstRow = 1;
    int lastRow = 1;
    int firstColumn = 1;
    int lastColumn = 1;
};

// What a formula reads of its workbook.
class Workbook
{
public:
    virtual ~Workbook() = default;
    // The position of the sheet of that name (in any letter case); -1 when there is none.
    virtual int sheetIndex(const QString &name) const = 0;
    // What the cell holds; a formula cell gives its result.
    virtual Value value(int sheet, int row, int column) = 0;
    // Each cell of the area that the sheet holds, row by row, with its value.
    virtual void visit(const Area &area, const std::function<void(int row, int column, const Value &)> &cell) = 0;
};

// The most rows and columns a sheet holds (those of the XLSX format).
constexpr int SheetRows = 1048576;
constexpr int SheetColumns = 16384;

// The result of the formula (with or without its leading "=") of the cell at row and
// column of the sheet.
Value evaluate(const QString &formula, int sheet, int row, int column, Workbook &book);

// The formula in the A1 notation of an XLSX file, for the cell at row and column: each
// reference is turned into its A1 form ("R9C11" is "$K$9", "R[-2]C" of row 9 column 4 is
// "D7", "C11" is "$K:$K") and each sheet is named by `sheetName` (as the copy names it),
// quoted. Empty when it cannot be written so: a text the formula notation does not allow,
// a name, a reference outside a sheet or to a sheet that `sheetName` gives no name.
QString a1Formula(const QString &formula, int row, int column,
                  const std::function<QString(const QString &sheet)> &sheetName);

// The column's letters in the A1 notation (1 is "A", 27 is "AA").
QString columnLetters(int column);

} // namespace ReportFormula
