#include "realtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSignificantDigits = 15;
constexpr long long kLowestMantissa = 100000000000000LL;  // 10^14
constexpr long long kMantissaLimit = 1000000000000000LL;  // 10^15
// Exponents beyond this are no number a table or an edit can hold.
constexpr int kMaxExponent = 400;

// Powers of ten that a double holds exactly.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Sign, digits and the place of the point (digits before it; negative or beyond the
// digits for numbers with an exponent) written as a plain decimal text. Leading zeros
// of the integer part are dropped, trailing zeros of the fraction kept unless asked.
std::string plainText(bool negative, const std::string &digits, int point, bool dropTrailingZeros)
{
    std::string integer;
    std::string fraction;
    if (point <= 0) {
        fraction = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        integer = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        integer = digits.substr(0, static_cast<size_t>(point));
        fraction = digits.substr(static_cast<size_t>(point));
    }
    size_t start = 0;
    while (start < integer.size() && integer[start] == '0')
        ++start;
    integer.erase(0, start);
    if (integer.empty())
        integer = "0";
    if (dropTrailingZeros) {
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    std::string out;
    if (negative)
        out += '-';
    out += integer;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

// Significant digits and decimal exponent of the value as the C library writes it
// with `precision` digits after the first (exact digits, rounded at the last one).
std::string printedDigits(double value, int precision, int *exponent)
{
    char buffer[900];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    // [-]d.ddd...e[+-]x, the point as the C locale of the moment has it
    std::string digits;
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    *exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return digits;
}

// The value rounded half away from zero to 15 significant digits, for the values
// that realMantissa leaves alone. 18 digits decide unless they end in a half (500),
// which may lie on either side of the true half; then the exact expansion (a double
// has at most 767 significant digits) decides.
std::string slowRealText(double value)
{
    const bool negative = std::signbit(value);
    int exponent = 0;
    std::string digits = printedDigits(std::fabs(value), 17, &exponent);
    if (digits.compare(kSignificantDigits, 3, "500") == 0)
        digits = printedDigits(std::fabs(value), 800, &exponent);
    const bool roundUp = digits.size() > size_t(kSignificantDigits) && digits[kSignificantDigits] >= '5';
    digits.resize(kSignificantDigits);
    if (roundUp) {
        int i = kSignificantDigits - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i)
            digits[size_t(i)] = '0';
        if (i >= 0) {
            ++digits[size_t(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    if (digits.find_first_not_of('0') == std::string::npos)
        return "0";
    return plainText(negative, digits, exponent + 1, true);
}

} // namespace

bool realMantissa(double value, long long *mantissa, int *fractionDigits)
{
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
        *mantissa = 0;
        *fractionDigits = 0;
        return true;
    }
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return false;
    // Decimal exponent from the binary one, corrected below: 10^e <= magnitude < 10^(e+1).
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    int exponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    if (exponent < -4)
        exponent = -4;
    double scaled = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        scaled = magnitude * kPowers[kSignificantDigits - 1 - exponent];
        if (scaled >= double(kMantissaLimit) && exponent < kSignificantDigits - 1)
            ++exponent;
        else if (scaled < double(kLowestMantissa) - 0.5 && exponent > -4)
            --exponent;
        else
            break;
    }
    if (scaled >= double(kMantissaLimit) || scaled < double(kLowestMantissa) - 0.5)
        return false;
    // The product is the scaled value within an eighth; a fraction near one half could
    // round either way and is left to the exact conversion.
    const double rounded = std::nearbyint(scaled);
    if (std::fabs(scaled - rounded) > 0.25)
        return false;
    long long digits = static_cast<long long>(rounded);
    int decimals = kSignificantDigits - 1 - exponent;
    if (digits == kMantissaLimit) {
        digits = kLowestMantissa;
        --decimals;
    }
    if (decimals < 0)
        return false;
    while (decimals >= 8 && digits % 100000000 == 0) {
        digits /= 100000000;
        decimals -= 8;
    }
    while (decimals >= 2 && digits % 100 == 0) {
        digits /= 100;
        decimals -= 2;
    }
    if (decimals >= 1 && digits % 10 == 0) {
        digits /= 10;
        decimals -= 1;
    }
    *mantissa = value < 0 ? -digits : digits;
    *fractionDigits = decimals;
    return true;
}

bool decimalReal(long long mantissa, int exponent, double *value)
{
    if (mantissa <= -kMantissaLimit || mantissa >= kMantissaLimit || exponent < -22 || exponent > 22)
        return false;
    const double digits = static_cast<double>(mantissa);
    *value = exponent >= 0 ? digits * kPowers[exponent] : digits / kPowers[-exponent];
    return true;
}

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    long long mantissa = 0;
    int decimals = 0;
    if (realMantissa(value, &mantissa, &decimals)) {
        const bool negative = mantissa < 0;
        const std::string digits = std::to_string(negative ? -mantissa : mantissa);
        return QString::fromStdString(
            plainText(negative, digits, static_cast<int>(digits.size()) - decimals, false));
    }
    return QString::fromStdString(slowRealText(value));
}

QString plainNumberText(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    std::string chars;
    chars.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == ' ' || u == 0x00A0)
            continue;
        if (u >= 0x80)
            return QString();
        chars += u == ',' ? '.' : static_cast<char>(u);
    }
    size_t i = 0;
    bool negative = false;
    if (i < chars.size() && (chars[i] == '-' || chars[i] == '+'))
        negative = chars[i++] == '-';
    std::string digits;
    int point = -1;
    for (; i < chars.size(); ++i) {
        const char c = chars[i];
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '.' && point < 0)
            point = static_cast<int>(digits.size());
        else
            break;
    }
    if (digits.empty())
        return QString();
    if (point < 0)
        point = static_cast<int>(digits.size());
    int exponent = 0;
    if (i < chars.size() && (chars[i] == 'e' || chars[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < chars.size() && (chars[i] == '-' || chars[i] == '+'))
            negativeExponent = chars[i++] == '-';
        const size_t start = i;
        for (; i < chars.size() && chars[i] >= '0' && chars[i] <= '9'; ++i) {
            exponent = exponent * 10 + (chars[i] - '0');
            if (exponent > kMaxExponent)
                return QString();
        }
        if (i == start)
            return QString();
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != chars.size())
        return QString();
    if (ok)
        *ok = true;
    return QString::fromStdString(plainText(negative, digits, point + exponent, false));
}
