// The results of the workbook's cell formulas ("ss:Formula"), written into the cells'
// "Data" before the workbook is saved: the drawing of the saved report shows them like
// any figure, in the cell's number format, and the XLSX copy keeps each formula with
// its result.
#include "xmlreport.h"

#include "realtext.h"
#include "reportdom.h"
#include "reportformula.h"

#include <algorithm>

using namespace ReportDom;
using ReportFormula::Value;

namespace {

const QString FormulaAttr = QStringLiteral("ss:Formula");

// The cells of the workbook's sheets by row and column (placed as the XLSX copy places
// them), with the results of their formulas worked out once each.
class FormulaBook : public ReportFormula::Workbook
{
public:
    explicit FormulaBook(const QList<QDomElement> &worksheets);

    int sheetIndex(const QString &name) const override;
    Value value(int sheet, int row, int column) override;
    void visit(const ReportFormula::Area &area,
               const std::function<void(int row, int column, const Value &)> &cell) override;

    // Works out every formula and writes its result into its cell.
    void writeResults(QDomDocument &document);

private:
    struct Cell {
        int column = 0;
        QDomElement element;
        enum State { Plain, Waiting, Working, Done } state = Plain;
        Value result;
    };
    struct Row {
        int first = 0;
        int last = 0;
        QVector<Cell> cells;  // by column
    };
    struct Sheet {
        QString name;
        QVector<Row> rows;  // by first row
    };

    // The cell at row and column, with the row element it stands in; null when the sheet has none there.
    Cell *find(int sheet, int row, int column, const Row **inRow);
    const Value &result(int sheet, const Row &row, Cell &cell);

    QVector<Sheet> sheets;
    int depth = 0;
};

// How deep formulas may lead to one another before a formula still to be worked out
// is met (those met in the order of the sheets are worked out already).
const int MaxDepth = 200;

Value plainValue(const QDomElement &cell)
{
    const QDomElement data = cell.firstChildElement(QStringLiteral("Data"));
    if (data.isNull())
        return Value();
    const QString text = XmlReport::elementText(data);
    const QString type = data.attribute(QStringLiteral("ss:Type"));
    if (type == QLatin1String("Number")) {
        bool ok = false;
        const QString plain = plainNumberText(text.trimmed(), &ok);
        return ok ? Value::number(plain) : Value{Value::Text, text};
    }
    if (type == QLatin1String("Error"))
        return Value::error(text);
    return text.isEmpty() ? Value() : Value{Value::Text, text};
}

FormulaBook::FormulaBook(const QList<QDomElement> &worksheets)
{
    for (const QDomElement &worksheet : worksheets) {
        Sheet sheet;
        sheet.name = worksheet.attribute(QStringLiteral("ss:Name"));
        const QDomElement table = firstDescendant(worksheet, QStringLiteral("Table"));
        forEachPlaced(table, RowTag, SpanAttr, [&](const QDomElement &rowElement, int first, int last) {
            Row row;
            row.first = first;
            row.last = last;
            forEachPlaced(rowElement, CellTag, MergeAcrossAttr, [&](const QDomElement &element, int column, int) {
                Cell cell;
                cell.column = column;
                cell.element = element;
                if (!element.attribute(FormulaAttr).trimmed().isEmpty())
                    cell.state = Cell::Waiting;
                row.cells.append(cell);
            });
            std::stable_sort(row.cells.begin(), row.cells.end(),
                             [](const Cell &a, const Cell &b) { return a.column < b.column; });
            sheet.rows.append(row);
        });
        std::stable_sort(sheet.rows.begin(), sheet.rows.end(),
                         [](const Row &a, const Row &b) { return a.first < b.first; });
        sheets.append(sheet);
    }
}

int FormulaBook::sheetIndex(const QString &name) const
{
    for (int i = 0; i < sheets.size(); ++i) {
        if (sheets.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

FormulaBook::Cell *FormulaBook::find(int sheet, int row, int column, const Row **inRow)
{
    if (sheet < 0 || sheet >= sheets.size())
        return nullptr;
    QVector<Row> &rows = sheets[sheet].rows;
    auto r = std::upper_bound(rows.begin(), rows.end(), row, [](int n, const Row &x) { return n < x.first; });
    if (r == rows.begin() || (--r)->last < row)
        return nullptr;
    auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                              [](const Cell &x, int n) { return x.column < n; });
    if (c == r->cells.end() || c->column != column)
        return nullptr;
    *inRow = &*r;
    return &*c;
}

const Value &FormulaBook::result(int sheet, const Row &row, Cell &cell)
{
    if (cell.state == Cell::Plain) {
        cell.result = plainValue(cell.element);
        cell.state = Cell::Done;
    } else if (cell.state == Cell::Waiting) {
        if (depth >= MaxDepth)
            return cell.result = Value::unread();
        // A formula that leads back to itself is not worked out.
        cell.state = Cell::Working;
        cell.result = Value::unread();
        ++depth;
        const Value computed = ReportFormula::evaluate(cell.element.attribute(FormulaAttr), sheet, row.first,
                                                     cell.column, *this);
        --depth;
        cell.result = computed;
        cell.state = Cell::Done;
    }
    return cell.result;
}

Value FormulaBook::value(int sheet, int row, int column)
{
    const Row *inRow = nullptr;
    Cell *cell = find(sheet, row, column, &inRow);
    return cell ? result(sheet, *inRow, *cell) : Value();
}

void FormulaBook::visit(const ReportFormula::Area &area,
                        const std::function<void(int row, int column, const Value &)> &visitor)
{
    if (area.sheet < 0 || area.sheet >= sheets.size())
        return;
    for (Row &row : sheets[area.sheet].rows) {
        const int first = qMax(row.first, area.firstRow);
        const int last = qMin(row.last, area.lastRow);
        if (first > last)
            continue;
        for (Cell &cell : row.cells) {
            if (cell.column < area.firstColumn || cell.column > area.lastColumn)
                continue;
            const Value value = result(area.sheet, row, cell);
            for (int r = first; r <= last; ++r)
                visitor(r, cell.column, value);
        }
    }
}

void FormulaBook::writeResults(QDomDocument &document)
{
    for (int s = 0; s < sheets.size(); ++s) {
        for (Row &row : sheets[s].rows) {
            for (Cell &cell : row.cells) {
                if (cell.state == Cell::Plain)
                    continue;
                const Value value = result(s, row, cell);
                QDomElement data = cell.element.firstChildElement(QStringLiteral("Data"));
                // A formula not read here keeps the figure it came with (that of the
                // spreadsheet program that saved it); without one it shows its mark.
                if (value.kind == Value::Unread && !data.isNull() && !XmlReport::elementText(data).isEmpty())
                    continue;
                if (data.isNull())
                    data = cell.element.insertBefore(document.createElement(QStringLiteral("Data")),
                                                     cell.element.firstChild())
                               .toElement();
                const bool number = value.kind == Value::Number || value.kind == Value::Empty;
                data.setAttribute(QStringLiteral("ss:Type"), number ? QStringLiteral("Number") : QStringLiteral("String"));
                while (!data.firstChild().isNull())
                    data.removeChild(data.firstChild());
                data.appendChild(document.createTextNode(value.kind == Value::Empty ? QStringLiteral("0") : value.text));
            }
        }
    }
}

bool hasFormulas(const QList<QDomElement> &worksheets)
{
    for (const QDomElement &worksheet : worksheets) {
        const QDomElement table = firstDescendant(worksheet, QStringLiteral("Table"));
        for (QDomElement row = table.firstChildElement(RowTag); !row.isNull(); row = row.nextSiblingElement(RowTag)) {
            for (QDomElement cell = row.firstChildElement(CellTag); !cell.isNull();
                 cell = cell.nextSiblingElement(CellTag)) {
                if (cell.hasAttribute(FormulaAttr))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

void XmlReport::writeFormulaResults()
{
    const QList<QDomElement> sheets = worksheets(firstDescendant(document, QStringLiteral("Workbook")));
    if (!hasFormulas(sheets))
        return;
    FormulaBook book(sheets);
    book.writeResults(document);
}
