/*
 * Splits the text of an R1C1 formula into tokens and either computes them to a value or writes
 * them out in A1 notation. The tokenizer serves both ways and reports unreadable text as a lone
 * Bad token, so both check for that before going on. The Evaluator walks the tokens by recursive
 * descent and asks the Workbook for cells when an operator, a function or the final result needs
 * them. Spreadsheet errors travel through the calculation as ordinary values, while a formula that
 * cannot be read sets a flag that ends in the Unread value.
 */
#include "reportformula.h"

#include "decimaltext.h"
#include "realtext.h"
#include "reportcellformat.h"

#include <QVector>

namespace ReportFormula {

namespace {

const QString DivisionByZero = QStringLiteral("#ДЕЛ/0!");
const QString WrongValue = QStringLiteral("#ЗНАЧ!");
const QString WrongReference = QStringLiteral("#ССЫЛКА!");
const QString WrongNumber = QStringLiteral("#ЧИСЛО!");
const QString UnknownName = QStringLiteral("#ИМЯ?");

// The longest figure kept: the arithmetic of decimaltext.h takes operands of up to 127
// characters.
const int MaxFigure = 120;
// The decimals a quotient keeps.
const int QuotientDecimals = 15;

// One part of a reference: "R9" (absolute), "R[-2]" (relative), "R" (the formula's own row).
struct Part {
    // False when the letter is missing: "C11" has no row part and so means the whole column.
    bool present = false;
    bool relative = false;
    int number = 0;  // the row or column itself, or the offset from the formula's own
};

// After a successful readReference at least one of the two parts is present.
struct Reference {
    bool hasSheet = false;
    QString sheet;
    Part row;
    Part column;
};

// The default type is Bad, so a plain Token() serves as the failure result of the readers below.
struct Token {
    enum Type { Number, String, Ref, Range, Function, Name, Operator, Open, Close, Comma, Space, Bad };
    Type type = Bad;
    QString text;  // as written (a string with its quotes, a function without its parenthesis)
    Reference first;
    Reference second;  // the end of a range (of the same sheet)
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('\\');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// ASCII digits only: QChar::isDigit also accepts the digits of other scripts, and subtracting '0'
// from those would give a wrong number.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A whole number of at most 7 digits at i; false without one.
bool readInteger(const QString &s, int *i, int *value)
{
    int j = *i;
    qint64 n = 0;
    // The loop takes eight digits at most, so n stays below 100000000 and fits an int; one more
    // digit fails the read instead of being left for the caller.
    while (j < s.size() && isDigit(s.at(j)) && j - *i < 8)
        n = n * 10 + (s.at(j++).unicode() - '0');
    if (j == *i || (j < s.size() && isDigit(s.at(j))))
        return false;
    *i = j;
    *value = int(n);
    return true;
}

// "R", "R9" or "R[-2]" (letter 'R'), or the same with 'C', at i.
bool readPart(const QString &s, int *i, char letter, Part *part)
{
    // A missing letter is no failure: the part stays absent, i stays put, and readReference
    // decides whether the other part is enough.
    if (*i >= s.size() || s.at(*i).toUpper() != QLatin1Char(letter))
        return true;
    int j = *i + 1;
    part->present = true;
    // A bare letter is an offset of 0, the formula's own row or column; the absolute branch below
    // clears the flag.
    part->relative = true;
    part->number = 0;
    if (j < s.size() && s.at(j) == QLatin1Char('[')) {
        ++j;
        bool negative = false;
        // The sign is optional, so "R[2]" and "R[+2]" are the same, while "R[]" fails because
        // readInteger needs a digit.
        if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
            negative = s.at(j++) == QLatin1Char('-');
        int offset = 0;
        if (!readInteger(s, &j, &offset) || j >= s.size() || s.at(j) != QLatin1Char(']'))
            return false;
        ++j;
        part->number = negative ? -offset : offset;
    } else if (j < s.size() && isDigit(s.at(j))) {
        int number = 0;
        // Rows and columns count from 1, so "R0" is refused here and not carried on as a
        // reference.
        if (!readInteger(s, &j, &number) || number < 1)
            return false;
        part->relative = false;
        part->number = number;
    }
    *i = j;
    return true;
}

// A reference without its sheet ("R9C11", "RC[1]", "C11", "R9") at i; false, with i
// unmoved, when the text there is none.
bool readReference(const QString &s, int *i, Reference *reference)
{
    int j = *i;
    Reference read;
    // The row has to come first: in "C1R1" the row part is absent, "C1" is read as the column, and
    // the following "R" makes the check below refuse it.
    if (!readPart(s, &j, 'R', &read.row) || !readPart(s, &j, 'C', &read.column))
        return false;
    if (!read.row.present && !read.column.present)
        return false;
    // The reference must end here. Without this check "ROUND(" would be read as "R" with a rest,
    // and "R1!" as a row instead of a sheet name.
    if (j < s.size()
        && (isNameChar(s.at(j)) || s.at(j) == QLatin1Char('(') || s.at(j) == QLatin1Char('!')
            || s.at(j) == QLatin1Char('[')))
        return false;
    // The caller has stored the sheet in the reference already; it is carried over because the
    // whole struct is replaced.
    read.hasSheet = reference->hasSheet;
    read.sheet = reference->sheet;
    *reference = read;
    *i = j;
    return true;
}

// The sheet of a reference, "'общ'!" or "Лист2!", at i.
bool readSheet(const QString &s, int *i, QString *sheet)
{
    // Work is done on a copy of the position, so after a failure the tokenizer can try the same
    // text again as a reference or a name.
    int j = *i;
    QString name;
    if (j < s.size() && s.at(j) == QLatin1Char('\'')) {
        ++j;
        for (;;) {
            if (j >= s.size())
                return false;
            if (s.at(j) == QLatin1Char('\'')) {
                // A doubled quote stands for one quote within the name: 'a''b'! gives a'b.
                if (j + 1 < s.size() && s.at(j + 1) == QLatin1Char('\'')) {
                    name += QLatin1Char('\'');
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            name += s.at(j++);
        }
    } else {
        while (j < s.size() && isNameChar(s.at(j)))
            name += s.at(j++);
    }
    // The exclamation mark is what tells a sheet from a name; without it nothing is stored.
    if (name.isEmpty() || j >= s.size() || s.at(j) != QLatin1Char('!'))
        return false;
    *sheet = name;
    *i = j + 1;
    return true;
}

// A reference or a range at i, its sheet read already.
Token readReferenceToken(const QString &s, int *i, const Reference &sheet)
{
    Token token;
    token.first = sheet;
    const int start = *i;
    // This moves i past the first reference even if the part after the colon then fails, so
    // tokenize passes a copy of its position.
    if (!readReference(s, i, &token.first))
        return Token();
    token.type = Token::Ref;
    if (*i < s.size() && s.at(*i) == QLatin1Char(':')) {
        int j = *i + 1;
        // The end of a range takes the sheet of its start; a sheet written again after the colon
        // makes the range unreadable.
        token.second = sheet;
        if (!readReference(s, &j, &token.second))
            return Token();
        // Two cells, two columns or two rows.
        if (token.first.row.present != token.second.row.present
            || token.first.column.present != token.second.column.present)
            return Token();
        token.type = Token::Range;
        *i = j;
    }
    // The text starts after the sheet; tokenize widens it when there is one.
    token.text = s.mid(start, *i - start);
    return token;
}

QVector<Token> tokenize(const QString &formula)
{
    QVector<Token> tokens;
    // Formulas are accepted with or without the equals sign, and just one is dropped.
    const QString s = formula.startsWith(QLatin1Char('=')) ? formula.mid(1) : formula;
    int i = 0;
    auto simple = [&tokens](Token::Type type, const QString &text) {
        Token token;
        token.type = type;
        token.text = text;
        tokens.append(token);
    };
    while (i < s.size()) {
        const QChar c = s.at(i);
        const int start = i;
        if (c.isSpace()) {
            while (i < s.size() && s.at(i).isSpace())
                ++i;
            // Spaces become tokens so that a1Formula can keep the spacing; the Evaluator leaves
            // them out.
            simple(Token::Space, s.mid(start, i - start));
        } else if (c == QLatin1Char('"')) {
            ++i;
            for (;;) {
                // A string without its closing quote spoils the formula: the tokens read so far
                // are dropped and a lone Bad one is returned.
                if (i >= s.size())
                    return {Token()};
                if (s.at(i) == QLatin1Char('"')) {
                    // A doubled quote does not end the string. It stays doubled in the token, as
                    // A1 notation writes it the same way, and primary() makes it single.
                    if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('"')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            simple(Token::String, s.mid(start, i - start));
        } else if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < s.size() && isDigit(s.at(i + 1)))) {
            while (i < s.size() && isDigit(s.at(i)))
                ++i;
            if (i < s.size() && s.at(i) == QLatin1Char('.')) {
                ++i;
                while (i < s.size() && isDigit(s.at(i)))
                    ++i;
            }
            // An exponent or digits run into a name: not read here.
            if (i < s.size() && isNameChar(s.at(i)))
                return {Token()};
            simple(Token::Number, s.mid(start, i - start));
        } else if (c == QLatin1Char('\'') || isNameStart(c)) {
            Reference sheet;
            int j = i;
            // The sheet is tried before the reference, so in "R1!R2C3" the "R1" is a sheet name
            // and not row 1.
            if (readSheet(s, &j, &sheet.sheet)) {
                sheet.hasSheet = true;
                // After a sheet only a reference may follow; anything else makes the whole formula
                // unreadable.
                const Token token = readReferenceToken(s, &j, sheet);
                if (token.type == Token::Bad)
                    return {Token()};
                tokens.append(token);
                // The text now covers the sheet as well, as it was written.
                tokens.last().text = s.mid(start, j - start);
                i = j;
                continue;
            }
            if (c == QLatin1Char('\''))
                return {Token()};
            const Token reference = readReferenceToken(s, &j, sheet);
            if (reference.type != Token::Bad) {
                tokens.append(reference);
                i = j;
                continue;
            }
            // Reading starts again from i, not from j, which a half-read range may have moved.
            while (i < s.size() && isNameChar(s.at(i)))
                ++i;
            // The parenthesis must follow directly. It is not taken here but becomes an Open
            // token, which arguments() expects; "SUM (" yields a Name, which neither evaluation
            // nor the A1 form accepts.
            const bool function = i < s.size() && s.at(i) == QLatin1Char('(');
            simple(function ? Token::Function : Token::Name, s.mid(start, i - start));
        } else if (c == QLatin1Char('(')) {
            ++i;
            simple(Token::Open, QStringLiteral("("));
        } else if (c == QLatin1Char(')')) {
            ++i;
            simple(Token::Close, QStringLiteral(")"));
        } else if (c == QLatin1Char(',')) {
            ++i;
            // More operators are split off here than the Evaluator computes: a1Formula copies "^"
            // or "&" unchanged, while evaluation gives Unread for them.
            simple(Token::Comma, QStringLiteral(","));
        } else if (QStringLiteral("+-*/^&%=<>").contains(c)) {
            ++i;
            // Joins "<=", ">=" and "<>" into one token.
            if ((c == QLatin1Char('<') || c == QLatin1Char('>')) && i < s.size()
                && (s.at(i) == QLatin1Char('=') || (c == QLatin1Char('<') && s.at(i) == QLatin1Char('>'))))
                ++i;
            simple(Token::Operator, s.mid(start, i - start));
        } else {
            return {Token()};
        }
    }
    return tokens;
}

bool hasBadToken(const QVector<Token> &tokens)
{
    for (const Token &token : tokens) {
        if (token.type == Token::Bad)
            return true;
    }
    return false;
}

// The row or column a part names, from the formula's own; 0 when it lies outside a sheet.
int placedPart(const Part &part, int own, int limit)
{
    // In row 9 an offset of -2 gives 7; in row 1 it gives -1, which is outside and becomes 0. The
    // Evaluator turns that 0 into an error mark, a1Part into an empty text.
    const qint64 placed = part.relative ? qint64(own) + part.number : part.number;
    return placed >= 1 && placed <= limit ? int(placed) : 0;
}

bool isZero(const QString &number)
{
    return !isNonZero(absoluteNumber(number));
}

// Without the sign of a zero ("-0.00" is "0.00").
QString tidy(const QString &number)
{
    return number.startsWith(QLatin1Char('-')) && isZero(number) ? number.mid(1) : number;
}

// The value as a figure: an empty cell is 0, a text that is a number is that number.
Value asNumber(const Value &value)
{
    // Figures and failures pass through unchanged, so callers have to test isFailure() before they
    // use the text as a number.
    switch (value.kind) {
    case Value::Empty:
        return Value::number(QStringLiteral("0"));
    case Value::Text: {
        bool ok = false;
        const QString plain =
            ReportFormat::isNumberText(value.text) ? plainNumberText(value.text, &ok) : QString();
        return ok ? Value::number(plain) : Value::error(WrongValue);
    }
    default:
        return value;
    }
}

// The length counts the sign and the decimal point too. Too long a result becomes an error value
// here instead of becoming an operand of the next step.
Value checkedFigure(const QString &figure)
{
    return figure.size() > MaxFigure ? Value::error(WrongNumber) : Value::number(tidy(figure));
}

// What one part of a formula gives: a value, or an area that a function takes whole and
// arithmetic takes as the value of its one cell.
struct Operand {
    // Set only for references. The cells stay unread until scalar() or a function asks for them,
    // which lets SUM take a whole area where "+" needs a single cell.
    bool isArea = false;
    Area area;
    Value value;
};

// Each grammar method reads its part of the tokens from `position` and leaves it after that part.
// They nest by precedence: expression() calls term(), term() calls unary(), unary() calls
// primary(), and primary() returns to expression() for parentheses and arguments.
class Evaluator
{
public:
    Evaluator(const QVector<Token> &tokens, int sheet, int row, int column, Workbook &book)
        : book(book), ownSheet(sheet), ownRow(row), ownColumn(column)
    {
        // With spaces gone, "R1C1 R2C2" is two references side by side; the second is left over
        // and run() reports Unread.
        for (const Token &token : tokens) {
            if (token.type != Token::Space)
                this->tokens.append(token);
        }
    }

    Value run()
    {
        if (tokens.isEmpty() || hasBadToken(tokens))
            return Value::unread();
        const Operand result = expression();
        // Tokens left after a complete expression, as the "%" in "5%", also make the formula
        // unread, although a value was computed.
        if (unread || position != tokens.size())
            return Value::unread();
        // A formula that is just a reference ends here: one cell gives its value, a larger area
        // the wrong-value mark.
        return scalar(result);
    }

private:
    // The pointer stays valid while parsing goes on, as the token list does not change after the
    // constructor.
    const Token *peek() const { return position < tokens.size() ? &tokens.at(position) : nullptr; }
    bool nextIs(Token::Type type, const char *text = nullptr) const
    {
        const Token *token = peek();
        return token && token->type == type && (!text || token->text == QLatin1String(text));
    }
    // The returned operand is an empty placeholder. What counts is the flag, which stays set and
    // makes run() throw the result away.
    Operand fail()
    {
        unread = true;
        return Operand();
    }
    static Operand of(const Value &value)
    {
        Operand operand;
        operand.value = value;
        return operand;
    }

    Value scalar(const Operand &operand)
    {
        // A single cell may be written as a range too: "R1C1:R1C1" passes the test below.
        if (!operand.isArea)
            return operand.value;
        const Area &a = operand.area;
        if (a.firstRow != a.lastRow || a.firstColumn != a.lastColumn)
            return Value::error(WrongValue);
        return book.value(a.sheet, a.firstRow, a.firstColumn);
    }

    Operand expression()
    {
        Operand left = term();
        // The loop groups from the left: "10-4-3" first makes 6, then 3.
        while (!unread && (nextIs(Token::Operator, "+") || nextIs(Token::Operator, "-"))) {
            const QChar op = tokens.at(position++).text.at(0);
            const Operand right = term();
            // If the right side could not be read, this still computes with an empty value, but
            // the loop then stops and run() discards the result.
            left = of(arithmetic(op, scalar(left), scalar(right)));
        }
        return left;
    }

    Operand term()
    {
        // Products are finished before expression() sees them, so "2+3*4" adds 12 to 2.
        Operand left = unary();
        while (!unread && (nextIs(Token::Operator, "*") || nextIs(Token::Operator, "/"))) {
            const QChar op = tokens.at(position++).text.at(0);
            const Operand right = unary();
            left = of(arithmetic(op, scalar(left), scalar(right)));
        }
        return left;
    }

    Operand unary()
    {
        if (nextIs(Token::Operator, "-") || nextIs(Token::Operator, "+")) {
            const bool minus = tokens.at(position++).text == QLatin1String("-");
            // The recursion allows repeated signs: "--5" negates twice and gives 5. A sign also
            // binds tighter than "*", so "2*-3" works without parentheses.
            const Operand operand = unary();
            const Value value = asNumber(scalar(operand));
            // A plus also converts its operand to a figure, so a text that is no number gives an
            // error after either sign.
            if (!minus || value.isFailure())
                return of(value);
            // Subtracting from 0 also handles values that are negative already; tidy() keeps a
            // negated zero from showing a minus.
            return of(Value::number(tidy(subtractNumbers(QStringLiteral("0"), value.text))));
        }
        return primary();
    }

    Operand primary()
    {
        const Token *token = peek();
        if (!token)
            return fail();
        // The token is consumed before the switch, so each case goes on with the one after it.
        ++position;
        switch (token->type) {
        case Token::Number: {
            bool ok = false;
            const QString plain = plainNumberText(token->text, &ok);
            return ok ? of(checkedFigure(plain)) : fail();
        }
        case Token::String:
            // Takes off the outer quotes, then makes doubled quotes single.
            return of(Value{Value::Text, token->text.mid(1, token->text.size() - 2).replace(
                                              QStringLiteral("\"\""), QStringLiteral("\""))});
        case Token::Ref:
        case Token::Range:
            return reference(*token);
        case Token::Open: {
            const Operand inner = expression();
            if (unread || !nextIs(Token::Close))
                return fail();
            ++position;
            // The operand is handed on as it is, so an area in parentheses is still an area for
            // SUM.
            return inner;
        }
        case Token::Function:
            return function(token->text.toUpper());
        default:
            return fail();
        }
    }

    Operand reference(const Token &token)
    {
        Operand operand;
        operand.isArea = true;
        Area &a = operand.area;
        // Without a sheet of its own a reference means the sheet of the formula's cell.
        a.sheet = token.first.hasSheet ? book.sheetIndex(token.first.sheet) : ownSheet;
        if (a.sheet < 0)
            return of(Value::error(WrongReference));
        // A single reference is its own end, so cells and ranges share the code below. Testing the
        // parts of the first reference is enough, as the tokenizer refuses ranges whose ends
        // differ in kind.
        const Reference &end = token.type == Token::Range ? token.second : token.first;
        if (token.first.row.present) {
            const int first = placedPart(token.first.row, ownRow, SheetRows);
            const int last = placedPart(end.row, ownRow, SheetRows);
            if (first == 0 || last == 0)
                return of(Value::error(WrongReference));
            // The corners may come in any order: "R5C3:R1C1" covers the same cells as "R1C1:R5C3".
            // Area needs the smaller number first.
            a.firstRow = qMin(first, last);
            a.lastRow = qMax(first, last);
        } else {
            // A whole column spans the full height of a sheet; visit() limits the work to the
            // cells that the sheet holds.
            a.firstRow = 1;
            a.lastRow = SheetRows;
        }
        if (token.first.column.present) {
            const int first = placedPart(token.first.column, ownColumn, SheetColumns);
            const int last = placedPart(end.column, ownColumn, SheetColumns);
            if (first == 0 || last == 0)
                return of(Value::error(WrongReference));
            a.firstColumn = qMin(first, last);
            a.lastColumn = qMax(first, last);
        } else {
            a.firstColumn = 1;
            a.lastColumn = SheetColumns;
        }
        return operand;
    }

    // The arguments of a function, its name read; false when they cannot be read.
    bool arguments(QVector<Operand> *list)
    {
        if (!nextIs(Token::Open))
            return false;
        ++position;
        // An empty list is read successfully; function() then refuses it, as none of the known
        // functions goes without arguments.
        if (nextIs(Token::Close)) {
            ++position;
            return true;
        }
        for (;;) {
            // Each argument is a full expression, so "SUM(1,)" fails in primary(), which finds the
            // closing parenthesis where a value is due.
            list->append(expression());
            if (unread)
                return false;
            if (nextIs(Token::Close)) {
                ++position;
                return true;
            }
            if (!nextIs(Token::Comma))
                return false;
            ++position;
        }
    }

    Operand function(const QString &name)
    {
        QVector<Operand> args;
        // Arguments are read before the name is looked at. An unknown name or a wrong number of
        // arguments makes the formula unread, not an error value.
        if (!arguments(&args))
            return fail();
        if (name == QLatin1String("SUM") && !args.isEmpty())
            return of(sum(args));
        if (name == QLatin1String("SUMIF") && (args.size() == 2 || args.size() == 3))
            return sumIf(args);
        if (name == QLatin1String("ROUND") && args.size() == 2)
            return round(args.at(0), args.at(1));
        return fail();
    }

    Value sum(const QVector<Operand> &args)
    {
        QString total = QStringLiteral("0");
        Value failure;
        for (const Operand &arg : args) {
            // A reference to one cell is an area too, so a text "5" in that cell adds nothing,
            // while the argument "5" written in the formula adds 5.
            if (arg.isArea) {
                // A range adds its figures; its texts and empty cells count for nothing.
                book.visit(arg.area, [&](int, int, const Value &cell) {
                    // visit() has no way to stop early, so the first failure is kept and the
                    // remaining cells are passed over.
                    if (failure.isFailure())
                        return;
                    if (cell.kind == Value::Number)
                        total = addNumbers(total, cell.text);
                    else if (cell.isFailure())
                        failure = cell;
                });
            } else {
                const Value figure = asNumber(arg.value);
                if (figure.isFailure())
                    failure = figure;
                else
                    total = addNumbers(total, figure.text);
            }
            // Checked after each argument, so the failure of the earliest argument is the one
            // returned.
            if (failure.isFailure())
                return failure;
            if (total.size() > MaxFigure)
                return Value::error(WrongNumber);
        }
        return checkedFigure(total);
    }

    Operand sumIf(const QVector<Operand> &args)
    {
        const Operand &range = args.at(0);
        // The criterion must come down to one value; an area of several cells gives the
        // wrong-value error, which is returned at once.
        const Value criterion = scalar(args.at(1));
        if (criterion.isFailure())
            return of(criterion);
        if (!range.isArea || (args.size() == 3 && !args.at(2).isArea))
            return of(Value::error(WrongValue));
        // A plain text or figure only: operators and wildcards are not read here.
        QString wanted = criterion.kind == Value::Empty ? QString() : criterion.text;
        if (wanted.isEmpty() || QStringLiteral("=<>").contains(wanted.at(0)) || wanted.contains(QLatin1Char('*'))
            || wanted.contains(QLatin1Char('?')) || wanted.contains(QLatin1Char('~')))
            return fail();
        bool wantedIsNumber = ReportFormat::isNumberText(wanted);
        if (wantedIsNumber)
            wanted = plainNumberText(wanted, &wantedIsNumber);
        // The figures are taken from the same places of the third area (of the first without one).
        const Area &sums = args.size() == 3 ? args.at(2).area : range.area;
        // The places are offsets from the first cell of the searched area. With R2C1:R9C1 searched
        // and R2C3:R9C3 summed, a match in row 5 is stored as (3, 0) and leads to row 5, column 3.
        QVector<QPair<int, int>> matches;
        book.visit(range.area, [&](int row, int column, const Value &cell) {
            bool match = false;
            // Figures are compared by value. Text cells are compared as text even with a numeric
            // criterion, and failed cells match nothing, so they do not spoil the sum.
            if (wantedIsNumber && cell.kind == Value::Number)
                match = compareNumbers(cell.text, QStringLiteral("="), wanted);
            else if (cell.kind == Value::Text)
                match = cell.text.compare(wanted, Qt::CaseInsensitive) == 0;
            if (match)
                matches.append(qMakePair(row - range.area.firstRow, column - range.area.firstColumn));
        });
        QString total = QStringLiteral("0");
        for (const auto &at : matches) {
            // Only the first cell of the summed area matters, not its size: the offsets may lead
            // past its end. Places beyond the sheet add nothing.
            const qint64 row = qint64(sums.firstRow) + at.first;
            const qint64 column = qint64(sums.firstColumn) + at.second;
            if (row > SheetRows || column > SheetColumns)
                continue;
            const Value cell = book.value(sums.sheet, int(row), int(column));
            // A failure counts only in a cell that is to be added; matched places holding texts or
            // nothing leave the total alone.
            if (cell.isFailure())
                return of(cell);
            if (cell.kind == Value::Number)
                total = addNumbers(total, cell.text);
            if (total.size() > MaxFigure)
                return of(Value::error(WrongNumber));
        }
        return of(checkedFigure(total));
    }

    Operand round(const Operand &number, const Operand &places)
    {
        const Value figure = asNumber(scalar(number));
        // A count of "2.0" is accepted since only zeros follow the point, while 2.5 makes the
        // formula unread.
        const Value decimals = asNumber(scalar(places));
        if (figure.isFailure())
            return of(figure);
        if (decimals.isFailure())
            return of(decimals);
        // Whole places from 0 to 30 only (a negative count, tens and hundreds, is not read here).
        if (decimals.text.startsWith(QLatin1Char('-')) || !isZero(decimals.text.section(QLatin1Char('.'), 1))
            || decimals.text.section(QLatin1Char('.'), 0, 0).toInt() > 30)
            return fail();
        return of(checkedFigure(roundNumber(figure.text, decimals.text.section(QLatin1Char('.'), 0, 0).toInt())));
    }

    Value arithmetic(QChar op, const Value &left, const Value &right)
    {
        // Unread goes before spreadsheet errors from either side: a division error plus an unread
        // cell gives the unread mark. Among plain errors the left one wins.
        for (const Value *side : {&left, &right}) {
            if (side->kind == Value::Unread)
                return *side;
        }
        const Value a = asNumber(left);
        if (a.isFailure())
            return a;
        const Value b = asNumber(right);
        if (b.isFailure())
            return b;
        switch (op.unicode()) {
        case '+':
            return checkedFigure(addNumbers(a.text, b.text));
        case '-':
            return checkedFigure(subtractNumbers(a.text, b.text));
        case '*':
            // An exact product has as many decimals as both factors together, so 70 and 60
            // decimals would make 130. This is refused before multiplying.
            if (fractionDigits(a.text) + fractionDigits(b.text) > MaxFigure)
                return Value::error(WrongNumber);
            return checkedFigure(exactProduct(a.text, b.text));
        default:
            // Empty cells have become "0" by now, so dividing by one gives the division mark as
            // well.
            if (isZero(b.text))
                return Value::error(DivisionByZero);
            // 2/3 gives 0.666666666666667, and 10/4 gives 2.5 once the trailing zeros are dropped.
            return checkedFigure(
                withoutTrailingZeros(roundNumber(divideNumbers(a.text, b.text), QuotientDecimals)));
        }
    }

    QVector<Token> tokens;
    // Index of the next token to read; equal to the size when the formula is used up.
    int position = 0;
    bool unread = false;
    // Held by reference, so the workbook must outlive the Evaluator.
    Workbook &book;
    int ownSheet;
    int ownRow;
    int ownColumn;
};

// A reference part in A1 form: "$K" / "K" for a column, "$9" / "9" for a row; empty
// outside a sheet.
QString a1Part(const Part &part, int own, int limit, bool column)
{
    const int placed = placedPart(part, own, limit);
    if (placed == 0)
        return QString();
    // Only absolute parts get the mark: for a cell in column 4, "C" becomes "D" and "C4" becomes
    // "$D".
    const QString mark = part.relative ? QString() : QStringLiteral("$");
    return mark + (column ? columnLetters(placed) : QString::number(placed));
}

// A reference or a range in A1 form (its sheet apart); empty when it has none.
QString a1Reference(const Token &token, int row, int column)
{
    const Reference &first = token.first;
    const Reference &last = token.type == Token::Range ? token.second : token.first;
    auto one = [&](const Reference &r, bool wholeColumn, bool wholeRow) -> QString {
        const QString c = wholeRow ? QString() : a1Part(r.column, column, SheetColumns, true);
        const QString n = wholeColumn ? QString() : a1Part(r.row, row, SheetRows, false);
        // A part left out on purpose is no failure; only a needed part that lies outside the sheet
        // empties the result.
        if ((!wholeRow && c.isEmpty()) || (!wholeColumn && n.isEmpty()))
            return QString();
        return c + n;
    };
    // The first reference speaks for both ends, as the tokenizer accepts only ranges of the same
    // kind.
    const bool wholeColumn = !first.row.present;
    const bool wholeRow = !first.column.present;
    const QString from = one(first, wholeColumn, wholeRow);
    // The ends keep their written order, unlike in Evaluator::reference(), which sorts them.
    const QString to = one(last, wholeColumn, wholeRow);
    if (from.isEmpty() || to.isEmpty())
        return QString();
    // A whole column or row is always a range in A1 form ("$K:$K").
    if (token.type == Token::Range || wholeColumn || wholeRow)
        return from + QLatin1Char(':') + to;
    return from;
}

} // namespace

Value Value::unread()
{
    // Has a kind of its own, apart from Error, so that arithmetic() can put it before the
    // spreadsheet errors.
    return Value{Unread, UnknownName};
}

QString columnLetters(int column)
{
    QString letters;
    // The letters have no zero, hence the n - 1: 28 gives "B", then 27 / 26 = 1 gives "A",
    // together "AB"; 52 gives "AZ". Zero or less gives an empty text.
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

Value evaluate(const QString &formula, int sheet, int row, int column, Workbook &book)
{
    Value result = Evaluator(tokenize(formula.trimmed()), sheet, row, column, book).run();
    // A formula that only points at a cell hands on that cell's figure without any arithmetic, so
    // "-0.00" could still arrive here with its sign.
    if (result.kind == Value::Number)
        result.text = tidy(result.text);
    return result;
}

QString a1Formula(const QString &formula, int row, int column,
                  const std::function<QString(const QString &sheet)> &sheetName)
{
    // The tokens are rewritten one by one without checking the grammar, so functions that
    // evaluate() does not compute are written out as well.
    const QVector<Token> tokens = tokenize(formula.trimmed());
    if (tokens.isEmpty() || hasBadToken(tokens))
        return QString();
    QString a1;
    for (const Token &token : tokens) {
        switch (token.type) {
        case Token::Name:
        case Token::Bad:
            return QString();
        case Token::Ref:
        case Token::Range: {
            const QString reference = a1Reference(token, row, column);
            if (reference.isEmpty())
                return QString();
            if (token.first.hasSheet) {
                QString name = sheetName(token.first.sheet);
                // Without a name for the sheet the whole formula is given up, not just this
                // reference.
                if (name.isEmpty())
                    return QString();
                // readSheet made doubled quotes single; here they are doubled again, so a sheet
                // named a'b is written 'a''b'!.
                a1 += QLatin1Char('\'') + name.replace(QLatin1Char('\''), QStringLiteral("''"))
                      + QStringLiteral("'!");
            }
            a1 += reference;
            break;
        }
        case Token::Function:
            a1 += token.text.toUpper();
            break;
        default:
            // Numbers, quoted strings, operators, commas, parentheses and spaces are copied as
            // they were read.
            a1 += token.text;
            break;
        }
    }
    return a1;
}

} // namespace ReportFormula
