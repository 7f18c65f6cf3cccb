#pragma once
// Digit routines under the decimal-text functions (decimaltext.h). They work on
// fixed 8-bit buffers on the stack and allocate nothing; the first operand's buffer
// receives the result. Only decimaltext.cpp and the tests call them.

namespace DecimalDigits {

// Limits of the arithmetic.
constexpr int kMaxOperandLength = 127;  // longer operands of the four operations fail
constexpr int kMaxDigits = 254;         // aligned digits of a sum/difference, digits of a product
constexpr int kMaxTextBytes = 254;      // bytes of a normalised text that are used
constexpr int kMaxDecimals = 254;       // places of a rounding (larger counts are clamped)

// A decimal text in a working buffer. The capacity leaves room for the longest result
// that operands within the limits can produce.
struct NumberText
{
    static constexpr int kCapacity = 640;
    char data[kCapacity];
    int size = 0;

    void assign(const char *text, int length);
    void append(char c) { data[size++] = c; }
    bool equals(const char *text) const;
};

// Split form: sign, integer digits without leading zeros, fraction digits without
// trailing zeros. Zero in any spelling has no digits at all.
struct SplitNumber
{
    bool negative = false;
    int integerLength = 0;
    int fractionLength = 0;
    char integer[NumberText::kCapacity];
    char fraction[NumberText::kCapacity];
};

// 0 both texts empty; -1 an operand longer than kMaxOperandLength (only when
// `checkLength`); 2 `b` holds nothing but "0" and "."; 1 otherwise.
int checkOperands(const NumberText &a, const NumberText &b, bool checkLength = true);

// True when the text holds only digits, "-" and ".".
bool isWellFormed(const NumberText &text);

void splitNumberText(const NumberText &text, SplitNumber &split);

// Pads the shorter digit string with "0" (on the left when `padLeft`, else on the
// right) to the length of the longer; returns the common length.
int alignDigits(char *x, int xLength, char *y, int yLength, bool padLeft);

// Operand check, then the digit routine; `a` receives the result.
bool addInPlace(NumberText &a, const NumberText &b);
bool subtractInPlace(NumberText &a, const NumberText &b);
bool multiplyInPlace(NumberText &a, const NumberText &b, int decimals);

bool addDigits(NumberText &a, const NumberText &b);
bool subtractDigits(NumberText &a, const NumberText &b);
bool multiplyDigits(NumberText &a, const NumberText &b, int decimals);
bool divideDigits(NumberText &a, const NumberText &b);

void roundDigits(NumberText &text, int decimals);

// `op` is one of "<", "<=", "=", ">", ">=", "!="; anything else gives false.
bool compareDigits(const NumberText &a, const char *op, const NumberText &b);

// Writes "0" into the buffer (the result of every failure).
void setZero(NumberText &text);

} // namespace DecimalDigits
