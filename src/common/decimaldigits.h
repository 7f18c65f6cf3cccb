#pragma once
// Digit routines under the decimal-text functions (decimaltext.h). They work on
// fixed 8-bit buffers on the stack and allocate nothing; the first operand's buffer
// receives the result. Only decimaltext.cpp, the exact SQLite sums (exactsums.cpp) and the
// tests call them.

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

    void append(char c) { data[size++] = c; }
};

// Split form: sign, integer digits without leading zeros, fraction digits without
// trailing zeros. Zero in any spelling has no digits at all. The digits point into the
// split text when it is written plainly (sign first, one point), else into `storage`;
// the split is valid while that text is unchanged.
struct SplitNumber
{
    bool negative = false;
    const char *integer = nullptr;
    int integerLength = 0;
    const char *fraction = nullptr;
    int fractionLength = 0;
    char storage[2 * NumberText::kCapacity];
};

// 0 both texts empty; -1 an operand longer than kMaxOperandLength (only when
// `checkLength`); 2 `b` holds nothing but "0" and "."; 1 otherwise.
int checkOperands(const NumberText &a, const NumberText &b, bool checkLength = true);

void splitNumberText(const NumberText &text, SplitNumber &split);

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
