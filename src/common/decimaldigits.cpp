#include "decimaldigits.h"

#include <QtGlobal>

#include <cstring>

namespace DecimalDigits {

void setZero(NumberText &text)
{
    text.data[0] = '0';
    text.size = 1;
}

int checkOperands(const NumberText &a, const NumberText &b, bool checkLength)
{
    if (a.size == 0 && b.size == 0)
        return 0;
    if (checkLength && (a.size > kMaxOperandLength || b.size > kMaxOperandLength))
        return -1;
    for (int i = 0; i < b.size; ++i) {
        if (b.data[i] != '0' && b.data[i] != '.')
            return 1;
    }
    return 2;
}

void splitNumberText(const NumberText &text, SplitNumber &split)
{
    const char *data = text.data;
    const int limit = text.size < 255 ? text.size : 255;
    // Plain form: an optional "-" first and at most one ".".
    int start = 0;
    bool negative = false;
    if (limit > 0 && data[0] == '-') {
        negative = true;
        start = 1;
    }
    int point = -1;
    bool plain = true;
    for (int i = start; i < limit; ++i) {
        const char c = data[i];
        if (c == '.') {
            if (point >= 0) {
                plain = false;
                break;
            }
            point = i;
        } else if (c == '-') {
            plain = false;
            break;
        }
    }
    const char *integer;
    int integerLength;
    const char *fraction;
    int fractionLength;
    if (plain) {
        const int integerEnd = point < 0 ? limit : point;
        integer = data + start;
        integerLength = integerEnd - start;
        fraction = point < 0 ? data + limit : data + point + 1;
        fractionLength = point < 0 ? 0 : limit - point - 1;
    } else {
        // "-" anywhere sets the sign; a second "." changes nothing.
        char *integerOut = split.storage;
        char *fractionOut = split.storage + NumberText::kCapacity;
        bool inFraction = false;
        integerLength = 0;
        fractionLength = 0;
        for (int i = 0; i < limit; ++i) {
            const char c = data[i];
            if (c == '.')
                inFraction = true;
            else if (c == '-')
                negative = true;
            else if (inFraction)
                fractionOut[fractionLength++] = c;
            else
                integerOut[integerLength++] = c;
        }
        integer = integerOut;
        fraction = fractionOut;
    }
    while (integerLength > 0 && *integer == '0') {
        ++integer;
        --integerLength;
    }
    while (fractionLength > 0 && fraction[fractionLength - 1] == '0')
        --fractionLength;
    split.negative = negative;
    split.integer = integer;
    split.integerLength = integerLength;
    split.fraction = fraction;
    split.fractionLength = fractionLength;
}

namespace {

// The magnitude of a split number as a text: integer digits, ".", fraction digits;
// "-" in front when asked. An empty integer part is written as "0" so that a text
// handed back unchanged by an operand shortcut never begins with ".".
void magnitudeText(const SplitNumber &split, NumberText &out, bool negative)
{
    out.size = 0;
    if (negative)
        out.append('-');
    if (split.integerLength == 0)
        out.append('0');
    std::memcpy(out.data + out.size, split.integer, static_cast<size_t>(split.integerLength));
    out.size += split.integerLength;
    out.append('.');
    std::memcpy(out.data + out.size, split.fraction, static_cast<size_t>(split.fractionLength));
    out.size += split.fractionLength;
}

// The two numbers as digit strings of equal shape: integer digits padded on the left
// to `integerLength`, fraction digits padded on the right to `fractionLength`.
// Returns false when the aligned strings are longer than kMaxDigits.
bool alignNumbers(const SplitNumber &x, const SplitNumber &y, char *dx, char *dy,
                  int &integerLength, int &fractionLength)
{
    integerLength = x.integerLength > y.integerLength ? x.integerLength : y.integerLength;
    fractionLength = x.fractionLength > y.fractionLength ? x.fractionLength : y.fractionLength;
    if (integerLength + fractionLength > kMaxDigits)
        return false;
    auto fill = [integerLength, fractionLength](const SplitNumber &n, char *out) {
        const int pad = integerLength - n.integerLength;
        for (int i = 0; i < pad; ++i)
            out[i] = '0';
        for (int i = 0; i < n.integerLength; ++i)
            out[pad + i] = n.integer[i];
        char *fraction = out + integerLength;
        for (int i = 0; i < n.fractionLength; ++i)
            fraction[i] = n.fraction[i];
        for (int i = n.fractionLength; i < fractionLength; ++i)
            fraction[i] = '0';
    };
    fill(x, dx);
    fill(y, dy);
    return true;
}

// Writes sign, integer digits (leading zeros dropped, "0" when none) and, when there
// are fraction digits, "." and all of them.
void writeResult(NumberText &out, bool negative, const char *digits, int length, int fractionLength)
{
    out.size = 0;
    if (negative)
        out.append('-');
    int integerEnd = length - fractionLength;
    int start = 0;
    while (start < integerEnd && digits[start] == '0')
        ++start;
    if (start == integerEnd) {
        out.append('0');
    } else {
        std::memcpy(out.data + out.size, digits + start, static_cast<size_t>(integerEnd - start));
        out.size += integerEnd - start;
    }
    if (fractionLength > 0) {
        out.append('.');
        std::memcpy(out.data + out.size, digits + integerEnd, static_cast<size_t>(fractionLength));
        out.size += fractionLength;
    }
}

bool addMagnitudes(const SplitNumber &x, const SplitNumber &y, bool negative, NumberText &out)
{
    const int integerLength = x.integerLength > y.integerLength ? x.integerLength : y.integerLength;
    const int fractionLength = x.fractionLength > y.fractionLength ? x.fractionLength : y.fractionLength;
    if (integerLength + fractionLength > kMaxDigits) {
        setZero(out);
        return false;
    }
    // Digits are written from the right into sum[1 .. integerLength + fractionLength];
    // sum[0] takes a carry out of the leftmost digit.
    char sum[kMaxDigits + 2];
    char *const digits = sum + 1;
    int carry = 0;

    // Fraction digits that only the longer fraction has, then the common ones.
    const SplitNumber &longerFraction = x.fractionLength >= y.fractionLength ? x : y;
    const int commonFraction = x.fractionLength + y.fractionLength - fractionLength;
    char *fractionOut = digits + integerLength;
    for (int q = fractionLength - 1; q >= commonFraction; --q)
        fractionOut[q] = longerFraction.fraction[q];
    for (int q = commonFraction - 1; q >= 0; --q) {
        int d = x.fraction[q] + y.fraction[q] - '0' + carry;  // a digit character
        carry = d > '9';
        if (carry)
            d -= 10;
        fractionOut[q] = static_cast<char>(d);
    }

    // Integer digits from the right: the common ones, then the rest of the longer.
    const SplitNumber &longerInteger = x.integerLength >= y.integerLength ? x : y;
    const int commonInteger = x.integerLength + y.integerLength - integerLength;
    for (int k = 0; k < commonInteger; ++k) {
        int d = x.integer[x.integerLength - 1 - k] + y.integer[y.integerLength - 1 - k] - '0' + carry;
        carry = d > '9';
        if (carry)
            d -= 10;
        digits[integerLength - 1 - k] = static_cast<char>(d);
    }
    for (int k = commonInteger; k < integerLength; ++k) {
        int d = longerInteger.integer[longerInteger.integerLength - 1 - k] + carry;
        carry = d > '9';
        if (carry)
            d -= 10;
        digits[integerLength - 1 - k] = static_cast<char>(d);
    }
    sum[0] = '1';
    if (carry)
        writeResult(out, negative, sum, integerLength + fractionLength + 1, fractionLength);
    else
        writeResult(out, negative, digits, integerLength + fractionLength, fractionLength);
    return true;
}

// Magnitude comparison of two split numbers: -1, 0 or 1.
int compareMagnitudes(const SplitNumber &x, const SplitNumber &y)
{
    if (x.integerLength != y.integerLength)
        return x.integerLength < y.integerLength ? -1 : 1;
    int c = std::memcmp(x.integer, y.integer, static_cast<size_t>(x.integerLength));
    if (c != 0)
        return c < 0 ? -1 : 1;
    const int common = x.fractionLength < y.fractionLength ? x.fractionLength : y.fractionLength;
    c = std::memcmp(x.fraction, y.fraction, static_cast<size_t>(common));
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Trailing zeros are gone, so the longer fraction holds more.
    if (x.fractionLength != y.fractionLength)
        return x.fractionLength < y.fractionLength ? -1 : 1;
    return 0;
}

// Rounds a number given as sign, integer digits (no leading zeros) and fraction digits
// to `decimals` places, half away from zero.
void roundParts(NumberText &out, bool negative, const char *integer, int integerLength,
                const char *fraction, int fractionLength, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > kMaxDecimals)
        decimals = kMaxDecimals;
    // Room for a carry digit in front.
    char digits[NumberText::kCapacity + kMaxDecimals + 2];
    char *kept = digits + 1;
    std::memcpy(kept, integer, static_cast<size_t>(integerLength));
    const int copied = fractionLength < decimals ? fractionLength : decimals;
    std::memcpy(kept + integerLength, fraction, static_cast<size_t>(copied));
    std::memset(kept + integerLength + copied, '0', static_cast<size_t>(decimals - copied));
    int length = integerLength + decimals;
    bool carry = fractionLength > decimals && fraction[decimals] > '4';
    for (int i = length - 1; carry && i >= 0; --i) {
        if (kept[i] == '9') {
            kept[i] = '0';
        } else {
            ++kept[i];
            carry = false;
        }
    }
    if (carry) {
        kept = digits;
        kept[0] = '1';
        ++length;
    }
    out.size = 0;
    if (length == 0) {
        setZero(out);
        return;
    }
    if (negative)
        out.append('-');
    const int integerDigits = length - decimals;
    if (integerDigits == 0) {
        out.append('0');
    } else {
        std::memcpy(out.data + out.size, kept, static_cast<size_t>(integerDigits));
        out.size += integerDigits;
    }
    if (decimals > 0) {
        out.append('.');
        std::memcpy(out.data + out.size, kept + integerDigits, static_cast<size_t>(decimals));
        out.size += decimals;
    }
}

using u128 = unsigned __int128;

// Decimal digits of a 64-bit value, right-aligned in `out[0..width)` with leading zeros.
void writeU64(unsigned long long value, char *out, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Decimal digits of a 128-bit value, right-aligned in `out[0..width)` with leading zeros.
void writeU128(u128 value, char *out, int width)
{
    constexpr unsigned long long kChunk = 10000000000000000000ULL;  // 10^19
    if (width <= 19 || value < kChunk) {
        const int low = width < 19 ? width : 19;
        for (int i = 0; i < width - low; ++i)
            out[i] = '0';
        writeU64(static_cast<unsigned long long>(value), out + width - low, low);
        return;
    }
    const u128 high = value / kChunk;
    const unsigned long long low = static_cast<unsigned long long>(value - high * kChunk);
    writeU64(low, out + width - 19, 19);
    writeU128(high, out, width - 19);
}

u128 readU128(const char *digits, int length)
{
    u128 value = 0;
    for (int i = 0; i < length; ++i)
        value = value * 10 + static_cast<unsigned>(digits[i] - '0');
    return value;
}

// The digits of a split number (integer then fraction) as one integer; at most 19.
unsigned long long readU64(const SplitNumber &n, int length)
{
    unsigned long long value = 0;
    for (int i = 0; i < n.integerLength; ++i)
        value = value * 10 + static_cast<unsigned>(n.integer[i] - '0');
    for (int i = 0; i < length - n.integerLength; ++i)
        value = value * 10 + static_cast<unsigned>(n.fraction[i] - '0');
    return value;
}

// Long operands are worked in limbs of nine decimal digits (base 10^9), least
// significant limb first: a limb fits 32 bits and the product of two limbs plus two
// more fits 64 bits, and a limb turns into its digits without any conversion of base.
constexpr quint32 kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;
constexpr int kMaxLimbs = (2 * NumberText::kCapacity + kLimbDigits - 1) / kLimbDigits + 2;

// The digit characters digits[0 .. length) (most significant first) as limbs; returns
// the limb count without zero limbs at the top.
int readLimbs(const char *digits, int length, quint32 *limbs)
{
    int count = 0;
    for (int end = length; end > 0; end -= kLimbDigits) {
        const int start = end > kLimbDigits ? end - kLimbDigits : 0;
        quint32 value = 0;
        for (int i = start; i < end; ++i)
            value = value * 10 + static_cast<quint32>(digits[i] - '0');
        limbs[count++] = value;
    }
    while (count > 0 && limbs[count - 1] == 0)
        --count;
    return count;
}

// The value of `count` limbs right-aligned in out[0 .. width) with leading zeros; the
// value has at most `width` digits.
void writeLimbs(const quint32 *limbs, int count, char *out, int width)
{
    int end = width;
    for (int i = 0; i < count && end > 0; ++i) {
        quint32 value = limbs[i];
        const int start = end > kLimbDigits ? end - kLimbDigits : 0;
        for (int k = end - 1; k >= start; --k) {
            out[k] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        end = start;
    }
    if (end > 0)
        std::memset(out, '0', static_cast<size_t>(end));
}

// product[0 .. countA + countB) = a * b.
void multiplyLimbs(const quint32 *a, int countA, const quint32 *b, int countB, quint32 *product)
{
    for (int k = 0; k < countA + countB; ++k)
        product[k] = 0;
    for (int i = 0; i < countA; ++i) {
        const quint64 factor = a[i];
        if (factor == 0)
            continue;
        quint64 carry = 0;
        for (int j = 0; j < countB; ++j) {
            const quint64 t = factor * b[j] + product[i + j] + carry;
            carry = t / kLimbBase;
            product[i + j] = static_cast<quint32>(t - carry * kLimbBase);
        }
        product[i + countB] = static_cast<quint32>(carry);
    }
}

// quotient[0 .. countU - countV + 1) = floor(u / v) by long division with one quotient
// limb per step (Knuth's algorithm D); u and v have no zero limb at the top, countU >=
// countV >= 1. u is overwritten; v is scaled in place (its value is lost).
void divideLimbs(quint32 *u, int countU, quint32 *v, int countV, quint32 *quotient)
{
    if (countV == 1) {
        const quint64 divisor = v[0];
        quint64 remainder = 0;
        for (int i = countU - 1; i >= 0; --i) {
            const quint64 current = remainder * kLimbBase + u[i];
            quotient[i] = static_cast<quint32>(current / divisor);
            remainder = current - quotient[i] * divisor;
        }
        return;
    }
    // Scale both so that the top limb of the divisor is at least half the base: then the
    // estimate of each quotient limb from the top two limbs is at most two too large.
    const quint64 scale = kLimbBase / (static_cast<quint64>(v[countV - 1]) + 1);
    auto scaleLimbs = [scale](quint32 *limbs, int count) {
        quint64 carry = 0;
        for (int i = 0; i < count; ++i) {
            const quint64 t = limbs[i] * scale + carry;
            carry = t / kLimbBase;
            limbs[i] = static_cast<quint32>(t - carry * kLimbBase);
        }
        return static_cast<quint32>(carry);
    };
    u[countU] = scaleLimbs(u, countU);
    scaleLimbs(v, countV);
    const quint64 top = v[countV - 1];
    const quint64 second = v[countV - 2];
    for (int j = countU - countV; j >= 0; --j) {
        const quint64 numerator = static_cast<quint64>(u[j + countV]) * kLimbBase + u[j + countV - 1];
        quint64 estimate = numerator / top;
        quint64 rest = numerator - estimate * top;
        while (estimate >= kLimbBase || estimate * second > rest * kLimbBase + u[j + countV - 2]) {
            --estimate;
            rest += top;
            if (rest >= kLimbBase)
                break;
        }
        // u[j .. j + countV] -= estimate * v
        qint64 borrow = 0;
        quint64 carry = 0;
        for (int i = 0; i < countV; ++i) {
            const quint64 p = estimate * v[i] + carry;
            carry = p / kLimbBase;
            qint64 t = static_cast<qint64>(u[i + j]) - static_cast<qint64>(p - carry * kLimbBase) - borrow;
            borrow = t < 0;
            if (borrow)
                t += kLimbBase;
            u[i + j] = static_cast<quint32>(t);
        }
        qint64 t = static_cast<qint64>(u[j + countV]) - static_cast<qint64>(carry) - borrow;
        if (t < 0) {
            // The estimate was one too large: add the divisor back.
            --estimate;
            quint32 addCarry = 0;
            for (int i = 0; i < countV; ++i) {
                quint32 sum = u[i + j] + v[i] + addCarry;
                addCarry = sum >= kLimbBase;
                if (addCarry)
                    sum -= kLimbBase;
                u[i + j] = sum;
            }
            t += addCarry;  // the carry out of the window cancels its negative top
        }
        u[j + countV] = static_cast<quint32>(t);
        quotient[j] = static_cast<quint32>(estimate);
    }
}

// Quotient digits of (dividend followed by `zeros` zero digits) / divisor, one per digit
// of that extended dividend (with leading zeros), by long division in limbs.
void longDivision(const char *dividend, int dividendLength, int zeros, const char *divisor,
                  int divisorLength, char *quotient)
{
    const int steps = dividendLength + zeros;
    char extended[2 * NumberText::kCapacity];
    std::memcpy(extended, dividend, static_cast<size_t>(dividendLength));
    std::memset(extended + dividendLength, '0', static_cast<size_t>(zeros));
    quint32 u[kMaxLimbs + 1], v[kMaxLimbs], q[kMaxLimbs];
    const int countU = readLimbs(extended, steps, u);
    const int countV = readLimbs(divisor, divisorLength, v);
    if (countU < countV) {
        std::memset(quotient, '0', static_cast<size_t>(steps));
        return;
    }
    divideLimbs(u, countU, v, countV, q);
    writeLimbs(q, countU - countV + 1, quotient, steps);
}

} // namespace

bool addInPlace(NumberText &a, const NumberText &b)
{
    switch (checkOperands(a, b, false)) {
    case 0:
    case 2:
        return true;
    default:
        return addDigits(a, b);
    }
}

bool subtractInPlace(NumberText &a, const NumberText &b)
{
    switch (checkOperands(a, b, false)) {
    case 0:
    case 2:
        return true;
    default:
        return subtractDigits(a, b);
    }
}

bool multiplyInPlace(NumberText &a, const NumberText &b, int decimals)
{
    switch (checkOperands(a, b, false)) {
    case 0:
        return true;
    case 2:
        setZero(a);
        return true;
    default:
        // a = 0 (by value and sign): nothing but "0" and "." in it.
        if (checkOperands(b, a, false) == 2) {
            setZero(a);
            return true;
        }
        return multiplyDigits(a, b, decimals);
    }
}

bool addDigits(NumberText &a, const NumberText &b)
{
    SplitNumber x, y;
    splitNumberText(a, x);
    splitNumberText(b, y);
    if (x.negative && !y.negative) {
        // -|a| + b = b - |a|
        NumberText magnitudeA;
        magnitudeText(x, magnitudeA, false);  // before `a`, which x points into, is rewritten
        magnitudeText(y, a, false);
        return subtractInPlace(a, magnitudeA);
    }
    if (y.negative && !x.negative) {
        NumberText magnitudeB;
        magnitudeText(y, magnitudeB, false);
        return subtractInPlace(a, magnitudeB);
    }
    return addMagnitudes(x, y, x.negative, a);
}

bool subtractDigits(NumberText &a, const NumberText &b)
{
    SplitNumber x, y;
    splitNumberText(a, x);
    splitNumberText(b, y);
    if (x.negative || y.negative) {
        // -|a| - b = -|a| + (-|b|);  a - (-|b|) = a + |b|
        NumberText other;
        magnitudeText(y, other, x.negative && !y.negative);
        return addInPlace(a, other);
    }
    char dx[NumberText::kCapacity], dy[NumberText::kCapacity];
    int integerLength = 0, fractionLength = 0;
    if (!alignNumbers(x, y, dx, dy, integerLength, fractionLength)) {
        setZero(a);
        return false;
    }
    const int length = integerLength + fractionLength;
    const bool negative = std::memcmp(dx, dy, static_cast<size_t>(length)) < 0;
    const char *top = negative ? dy : dx;
    const char *bottom = negative ? dx : dy;
    char difference[NumberText::kCapacity];
    int borrow = 0;
    for (int i = length - 1; i >= 0; --i) {
        int d = top[i] - bottom[i] + '0' - borrow;  // a digit character
        borrow = d < '0';
        if (borrow)
            d += 10;
        difference[i] = static_cast<char>(d);
    }
    writeResult(a, negative, difference, length, fractionLength);
    return true;
}

bool multiplyDigits(NumberText &a, const NumberText &b, int decimals)
{
    SplitNumber x, y;
    splitNumberText(a, x);
    splitNumberText(b, y);
    const bool negative = x.negative != y.negative;
    const int lengthA = x.integerLength + x.fractionLength;
    const int lengthB = y.integerLength + y.fractionLength;

    // Product digits; a digit at position kMaxDigits or beyond (the 255th) does not fit.
    const int length = (lengthA > 0 && lengthB > 0) ? lengthA + lengthB : 0;
    if (length > kMaxDigits) {
        setZero(a);
        return false;
    }
    char product[kMaxDigits + 1];
    if (lengthA <= 19 && lengthB <= 19) {
        // Both fit in 64 bits and their product in 128.
        const u128 p = static_cast<u128>(readU64(x, lengthA)) * readU64(y, lengthB);
        writeU128(p, product, length);
    } else {
        char digitsA[NumberText::kCapacity], digitsB[NumberText::kCapacity];
        std::memcpy(digitsA, x.integer, static_cast<size_t>(x.integerLength));
        std::memcpy(digitsA + x.integerLength, x.fraction, static_cast<size_t>(x.fractionLength));
        std::memcpy(digitsB, y.integer, static_cast<size_t>(y.integerLength));
        std::memcpy(digitsB + y.integerLength, y.fraction, static_cast<size_t>(y.fractionLength));
        quint32 limbsA[kMaxLimbs], limbsB[kMaxLimbs], limbsP[2 * kMaxLimbs];
        const int countA = readLimbs(digitsA, lengthA, limbsA);
        const int countB = readLimbs(digitsB, lengthB, limbsB);
        multiplyLimbs(limbsA, countA, limbsB, countB, limbsP);
        writeLimbs(limbsP, countA + countB, product, length);
    }
    // The point stands before the last G digits.
    const int fractionDigits = x.fractionLength + y.fractionLength;
    char fraction[2 * NumberText::kCapacity];
    const char *integer = product;
    int integerLength = length - fractionDigits;
    int fractionLength = fractionDigits;
    if (integerLength <= 0) {
        const int pad = -integerLength;
        std::memset(fraction, '0', static_cast<size_t>(pad));
        std::memcpy(fraction + pad, product, static_cast<size_t>(length));
        integerLength = 0;
    } else {
        std::memcpy(fraction, product + integerLength, static_cast<size_t>(fractionDigits));
    }
    while (integerLength > 0 && *integer == '0') {
        ++integer;
        --integerLength;
    }
    roundParts(a, negative, integer, integerLength, fraction, fractionLength, decimals);
    return true;
}

bool divideDigits(NumberText &a, const NumberText &b)
{
    const int code = checkOperands(a, b, true);
    if (code == 0)
        return true;
    if (code != 1) {
        setZero(a);
        return false;
    }
    SplitNumber x, y;
    splitNumberText(a, x);
    splitNumberText(b, y);
    const bool negative = x.negative != y.negative;
    const int fractionLength = x.fractionLength > y.fractionLength ? x.fractionLength : y.fractionLength;

    char dividend[NumberText::kCapacity], divisor[NumberText::kCapacity];
    auto digitsOf = [fractionLength](const SplitNumber &s, char *out) {
        std::memcpy(out, s.integer, static_cast<size_t>(s.integerLength));
        std::memcpy(out + s.integerLength, s.fraction, static_cast<size_t>(s.fractionLength));
        std::memset(out + s.integerLength + s.fractionLength, '0',
                    static_cast<size_t>(fractionLength - s.fractionLength));
        int length = s.integerLength + fractionLength;
        int start = 0;
        while (start < length && out[start] == '0')
            ++start;
        std::memmove(out, out + start, static_cast<size_t>(length - start));
        return length - start;
    };
    const int n = digitsOf(x, dividend);
    const int d = digitsOf(y, divisor);
    if (d == 0) {  // "-0", "-0.00": every digit of the divisor is zero
        setZero(a);
        return false;
    }
    // Digits brought down from the dividend first, then zero digits after the point:
    // 19 of them when the dividend has at least as many digits as the divisor.
    const int zeros = n >= d ? 19 : d - n + 20;
    const int steps = n + zeros;
    char quotient[2 * NumberText::kCapacity];
    if (steps <= 38 && d <= 38) {
        static const u128 *const powers = [] {
            static u128 table[39];
            table[0] = 1;
            for (int i = 1; i < 39; ++i)
                table[i] = table[i - 1] * 10;
            return table;
        }();
        const u128 numerator = readU128(dividend, n) * powers[zeros];
        const u128 denominator = readU128(divisor, d);
        if ((numerator >> 64) == 0 && (denominator >> 64) == 0) {
            const unsigned long long q = static_cast<unsigned long long>(numerator)
                                         / static_cast<unsigned long long>(denominator);
            writeU128(q, quotient, steps);
        } else {
            writeU128(numerator / denominator, quotient, steps);
        }
    } else {
        longDivision(dividend, n, zeros, divisor, d, quotient);
    }
    writeResult(a, negative, quotient, steps, zeros);
    return true;
}

void roundDigits(NumberText &text, int decimals)
{
    SplitNumber split;
    splitNumberText(text, split);
    roundParts(text, split.negative, split.integer, split.integerLength, split.fraction,
               split.fractionLength, decimals);
}

bool compareDigits(const NumberText &a, const char *op, const NumberText &b)
{
    SplitNumber x, y;
    splitNumberText(a, x);
    splitNumberText(b, y);
    const int magnitude = compareMagnitudes(x, y);
    int order;
    if (magnitude > 0)
        order = x.negative ? -1 : 1;
    else if (magnitude < 0)
        order = y.negative ? 1 : -1;
    else if (x.negative == y.negative)
        order = 0;
    else
        order = x.negative ? -1 : 1;

    if (std::strcmp(op, "<") == 0)
        return order < 0;
    if (std::strcmp(op, "<=") == 0)
        return order <= 0;
    if (std::strcmp(op, "=") == 0)
        return order == 0;
    if (std::strcmp(op, ">") == 0)
        return order > 0;
    if (std::strcmp(op, ">=") == 0)
        return order >= 0;
    if (std::strcmp(op, "!=") == 0)
        return order != 0;
    return false;
}

} // namespace DecimalDigits
