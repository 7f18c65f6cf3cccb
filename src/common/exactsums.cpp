#include "exactsums.h"

#include "decimaldigits.h"
#include "realtext.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

using DecimalDigits::NumberText;

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

enum Kind { SumKind, TotalKind };

// Fraction digits the 128-bit sum keeps; a value with more goes to the decimal texts.
constexpr int kMaxScale = 36;
// Significant digits of a number text that the 128-bit sum takes (10^37 < 2^127).
constexpr int kMaxScaledDigits = 37;
// Longest text of a value or a sum in the decimal-text arithmetic (its limits lie
// above 250 digits).
constexpr int kMaxTextLength = 200;

const char *const kOverflowMessage = "Сумма выходит за пределы точной десятичной арифметики (200 знаков)";

const i128 *powersOfTen()
{
    static const i128 *const table = [] {
        static i128 values[39];
        values[0] = 1;
        for (int i = 1; i < 39; ++i)
            values[i] = values[i - 1] * 10;
        return values;
    }();
    return table;
}

// One value to add: mantissa / 10^scale when `scaled`, else the decimal text.
struct Item
{
    bool scaled = true;
    i128 mantissa = 0;
    int scale = 0;
    bool integer = false;  // SQLite counts it as an INTEGER
    bool unusable = false; // an infinity or a text too long for the arithmetic
    NumberText text;
};

// The running sum of one group (in SQLite's aggregate memory, zeroed at the start).
struct State
{
    i128 sum;
    int scale;
    bool failed;
    long long count;    // values added (minus those taken out again by a window)
    long long inexact;  // of them, values that were no INTEGER
    NumberText *text;   // the sum as a decimal text once it left the 128-bit range
};

// SQLite's aggregate memory is aligned for 8 bytes; the 128-bit sum wants 16.
State *stateOf(sqlite3_context *context, bool create)
{
    void *raw = sqlite3_aggregate_context(context, create ? static_cast<int>(sizeof(State) + 16) : 0);
    if (!raw)
        return nullptr;
    const auto address = (reinterpret_cast<std::uintptr_t>(raw) + 15) & ~std::uintptr_t(15);
    return reinterpret_cast<State *>(address);
}

// Digits of a scaled integer as a decimal text: sign, integer digits ("0" when none),
// and exactly `scale` fraction digits after a point.
void writeScaled(i128 value, int scale, NumberText &out)
{
    char digits[48];
    int length = 0;
    u128 magnitude = value < 0 ? u128(0) - u128(value) : u128(value);
    do {
        digits[length++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    while (length <= scale)
        digits[length++] = '0';
    out.size = 0;
    if (value < 0)
        out.append('-');
    for (int i = length - 1; i >= 0; --i) {
        if (i == scale - 1)
            out.append('.');
        out.append(digits[i]);
    }
}

// A plain number text (blanks around it, an optional sign, digits with at most one
// point). False for anything else.
bool readNumberText(const char *text, int size, Item &item)
{
    int start = 0;
    int end = size;
    while (start < end && text[start] == ' ')
        ++start;
    while (end > start && text[end - 1] == ' ')
        --end;
    bool negative = false;
    if (start < end && (text[start] == '-' || text[start] == '+'))
        negative = text[start++] == '-';
    int point = -1;
    int digits = 0;
    for (int i = start; i < end; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && point < 0)
            point = i;
        else
            return false;
    }
    if (digits == 0)
        return false;
    item.integer = point < 0;
    // Leading zeros and trailing zeros of the fraction carry nothing.
    int first = start;
    while (first < end && (text[first] == '0' || text[first] == '.'))
        ++first;
    int last = end;
    if (point >= 0) {
        while (last > point + 1 && text[last - 1] == '0')
            --last;
        if (last == point + 1)
            last = point;
    }
    const int scale = point >= 0 && last > point ? last - point - 1 : 0;
    const int significant = first < last ? last - first - (point >= first && point < last ? 1 : 0) : 0;
    if (significant <= kMaxScaledDigits && scale <= kMaxScale) {
        i128 value = 0;
        for (int i = first; i < last; ++i) {
            if (text[i] != '.')
                value = value * 10 + (text[i] - '0');
        }
        item.scaled = true;
        item.mantissa = negative ? -value : value;
        item.scale = scale;
        return true;
    }
    item.scaled = false;
    if (end - start + 1 > kMaxTextLength) {
        item.unusable = true;
        return true;
    }
    item.text.size = 0;
    if (negative)
        item.text.append('-');
    for (int i = start; i < end; ++i)
        item.text.append(text[i]);
    return true;
}

void readReal(double value, Item &item)
{
    item.integer = false;
    long long mantissa = 0;
    int scale = 0;
    if (realMantissa(value, &mantissa, &scale)) {
        item.scaled = true;
        item.mantissa = mantissa;
        item.scale = scale;
        return;
    }
    const QByteArray text = realText(value).toLatin1();
    if (!readNumberText(text.constData(), text.size(), item))
        item.unusable = true;  // an infinity or NaN
    item.integer = false;
}

// False for NULL, which sum() and total() skip.
bool readItem(sqlite3_value *value, Item &item)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        item.mantissa = sqlite3_value_int64(value);
        item.integer = true;
        return true;
    case SQLITE_FLOAT:
        readReal(sqlite3_value_double(value), item);
        return true;
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        if (text && readNumberText(text, sqlite3_value_bytes(value), item))
            return true;
        break;
    }
    default:
        break;
    }
    // Any other text or blob counts as SQLite reads it as a number (0 for no number).
    readReal(sqlite3_value_double(value), item);
    return true;
}

void negate(Item &item)
{
    if (item.scaled) {
        item.mantissa = -item.mantissa;
    } else if (item.text.size > 0 && item.text.data[0] == '-') {
        std::memmove(item.text.data, item.text.data + 1, static_cast<size_t>(item.text.size - 1));
        --item.text.size;
    } else {
        std::memmove(item.text.data + 1, item.text.data, static_cast<size_t>(item.text.size));
        item.text.data[0] = '-';
        ++item.text.size;
    }
}

bool addScaled(State &state, i128 mantissa, int scale)
{
    const i128 *powers = powersOfTen();
    i128 sum = state.sum;
    int sumScale = state.scale;
    if (scale > sumScale) {
        if (__builtin_mul_overflow(sum, powers[scale - sumScale], &sum))
            return false;
        sumScale = scale;
    } else if (scale < sumScale) {
        if (__builtin_mul_overflow(mantissa, powers[sumScale - scale], &mantissa))
            return false;
    }
    if (__builtin_add_overflow(sum, mantissa, &sum))
        return false;
    state.sum = sum;
    state.scale = sumScale;
    return true;
}

void add(State &state, const Item &item)
{
    if (!state.text) {
        if (item.scaled && addScaled(state, item.mantissa, item.scale))
            return;
        state.text = static_cast<NumberText *>(sqlite3_malloc(sizeof(NumberText)));
        if (!state.text) {
            state.failed = true;
            return;
        }
        writeScaled(state.sum, state.scale, *state.text);
    }
    NumberText scaledText;
    const NumberText *operand = &item.text;
    if (item.scaled) {
        writeScaled(item.mantissa, item.scale, scaledText);
        operand = &scaledText;
    }
    if (!DecimalDigits::addInPlace(*state.text, *operand) || state.text->size > kMaxTextLength)
        state.failed = true;
}

void step(sqlite3_context *context, sqlite3_value *value, bool takeOut)
{
    Item item;
    if (!readItem(value, item))
        return;
    State *state = stateOf(context, true);
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const int sign = takeOut ? -1 : 1;
    state->count += sign;
    if (!item.integer)
        state->inexact += sign;
    if (item.unusable)
        state->failed = true;
    if (state->failed)
        return;
    if (takeOut)
        negate(item);
    add(*state, item);
}

// The sum as mantissa * 10^exponent with the trailing zeros of the mantissa moved
// into the exponent; false for more significant digits than 128 bits hold.
bool compactForm(const NumberText &text, i128 &mantissa, int &exponent)
{
    const char *data = text.data;
    const bool negative = text.size > 0 && data[0] == '-';
    i128 value = 0;
    int digits = 0;          // significant digits read into `value`
    int pendingZeros = 0;    // zeros after the last non-zero digit, not yet in `value`
    int fractionDigits = 0;  // digits read after the point
    bool afterPoint = false;
    for (int i = negative ? 1 : 0; i < text.size; ++i) {
        const char c = data[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (afterPoint)
            ++fractionDigits;
        if (c == '0') {
            if (digits > 0)
                ++pendingZeros;
            continue;
        }
        if (digits + pendingZeros + 1 > kMaxScaledDigits)
            return false;
        for (; pendingZeros > 0; --pendingZeros) {
            value *= 10;
            ++digits;
        }
        value = value * 10 + (c - '0');
        ++digits;
    }
    mantissa = negative ? -value : value;
    exponent = digits == 0 ? 0 : pendingZeros - fractionDigits;
    return true;
}

// The exact sum as SQLite's result: an INTEGER when every value was one and the sum
// fits, a REAL when one holds it exactly, else the decimal text.
void resultOf(sqlite3_context *context, const NumberText &text, bool integerSum)
{
    i128 mantissa = 0;
    int exponent = 0;
    if (compactForm(text, mantissa, exponent)) {
        const u128 magnitude = mantissa < 0 ? u128(0) - u128(mantissa) : u128(mantissa);
        if (integerSum && exponent >= 0 && exponent < 39) {
            i128 whole = 0;
            if (!__builtin_mul_overflow(mantissa, powersOfTen()[exponent], &whole) && whole >= INT64_MIN
                && whole <= INT64_MAX) {
                sqlite3_result_int64(context, static_cast<long long>(whole));
                return;
            }
        }
        // A REAL whose 15-digit text is the sum again.
        double real = 0;
        if (magnitude < u128(1000000000000000LL)
            && decimalReal(static_cast<long long>(mantissa), exponent, &real)) {
            sqlite3_result_double(context, real);
            return;
        }
    }
    sqlite3_result_text(context, text.data, text.size, SQLITE_TRANSIENT);
}

void produce(sqlite3_context *context, bool final)
{
    const Kind kind = *static_cast<const Kind *>(sqlite3_user_data(context));
    State *state = stateOf(context, false);
    if (!state || state->count == 0) {
        if (kind == TotalKind)
            sqlite3_result_double(context, 0.0);
        else
            sqlite3_result_null(context);
    } else if (state->failed) {
        sqlite3_result_error(context, kOverflowMessage, -1);
    } else if (state->text) {
        resultOf(context, *state->text, kind == SumKind && state->inexact == 0);
    } else {
        NumberText text;
        writeScaled(state->sum, state->scale, text);
        resultOf(context, text, kind == SumKind && state->inexact == 0);
    }
    if (final && state && state->text) {
        sqlite3_free(state->text);
        state->text = nullptr;
    }
}

void sumStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    step(context, argv[0], false);
}

void sumInverse(sqlite3_context *context, int, sqlite3_value **argv)
{
    step(context, argv[0], true);
}

void sumValue(sqlite3_context *context)
{
    produce(context, false);
}

void sumFinal(sqlite3_context *context)
{
    produce(context, true);
}

} // namespace

int registerExactSums(sqlite3 *db)
{
    static const Kind sum = SumKind;
    static const Kind total = TotalKind;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_window_function(db, "sum", 1, flags, const_cast<Kind *>(&sum), sumStep, sumFinal,
                                            sumValue, sumInverse, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_window_function(db, "total", 1, flags, const_cast<Kind *>(&total), sumStep,
                                            sumFinal, sumValue, sumInverse, nullptr);
    return rc;
}
