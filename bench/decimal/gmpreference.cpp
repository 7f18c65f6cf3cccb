/*
 * Does decimal text arithmetic on GNU MP integers, exact up to the one rounding or truncation an
 * operation calls for. Each operation reads its texts into the scaled numbers of a per-thread
 * scratch, brings them to one scale or works out the scale of the result, computes, and writes the
 * integer back with its point. The helpers share the temporaries of that scratch and overwrite
 * them, so a value held there must be used before the next helper claims the same one.
 */
#include "gmpreference.h"

#include <gmp.h>

#include <cstring>

namespace {

// A decimal number as an integer scaled by 10^-scale; digits counts the digits of the
// integer without leading zeros.
struct Scaled
{
    mpz_t value;
    int scale = 0;
    int digits = 0;
    Scaled() { mpz_init2(value, 256); }
    ~Scaled() { mpz_clear(value); }
};

struct Scratch
{
    Scaled x, y;
    mpz_t t, u, r, power;
    char text[1024];
    Scratch()
    {
        mpz_inits(t, u, r, power, nullptr);
    }
    ~Scratch() { mpz_clears(t, u, r, power, nullptr); }
};

// Made on a thread's first call and kept, so later calls reuse the memory its integers have
// already grown to.
Scratch &scratch()
{
    static thread_local Scratch s;
    return s;
}

// Characters other than digits, minus and separators are skipped: "-1 234,50" collects 123450 with
// the point after 4 digits, loses the last zero and ends as value -12345, scale 1, 5 digits.
void read(const QString &text, Scaled &number)
{
    char digits[512];
    int length = 0;
    bool negative = false;
    int point = -1;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '-')
            negative = true;
        else if (u == '.' || u == ',')
            point = length;
        else if (u >= '0' && u <= '9' && length < 500)
            digits[length++] = static_cast<char>(u);
    }
    int scale = point < 0 ? 0 : length - point;
    while (scale > 0 && digits[length - 1] == '0') {  // trailing fraction zeros
        --length;
        --scale;
    }
    int start = 0;
    while (start < length && digits[start] == '0')
        ++start;
    number.scale = scale;
    number.digits = length - start;
    // Without a nonzero digit nothing is left to parse, and mpz_set_str rejects an empty string.
    if (start == length) {
        mpz_set_ui(number.value, 0);
        return;
    }
    digits[length] = '\0';
    mpz_set_str(number.value, digits + start, 10);
    if (negative)
        mpz_neg(number.value, number.value);
}

void powerOfTen(mpz_t out, int exponent)
{
    mpz_ui_pow_ui(out, 10, static_cast<unsigned long>(exponent));
}

QString write(const mpz_t value, int scale)
{
    Scratch &s = scratch();
    const bool negative = mpz_sgn(value) < 0;
    mpz_abs(s.u, value);
    // The digits go to the second half of the buffer while the result is built in the first.
    char *digits = s.text + 512;
    mpz_get_str(digits, 10, s.u);
    int length = static_cast<int>(std::strlen(digits));
    char *out = s.text;
    int n = 0;
    if (negative)
        out[n++] = '-';
    // Value 5 at scale 2 becomes 0.05 here; 1234 at scale 2 takes the other branch and becomes
    // 12.34.
    if (length <= scale) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = length; i < scale; ++i)
            out[n++] = '0';
        std::memcpy(out + n, digits, static_cast<size_t>(length));
        n += length;
    } else {
        std::memcpy(out + n, digits, static_cast<size_t>(length - scale));
        n += length - scale;
        if (scale > 0) {
            out[n++] = '.';
            std::memcpy(out + n, digits + length - scale, static_cast<size_t>(scale));
            n += scale;
        }
    }
    return QString::fromLatin1(out, n);
}

// Brings both numbers to the larger scale.
void align(Scaled &x, Scaled &y)
{
    Scratch &s = scratch();
    if (x.scale < y.scale) {
        powerOfTen(s.power, y.scale - x.scale);
        mpz_mul(x.value, x.value, s.power);
        x.scale = y.scale;
    } else if (y.scale < x.scale) {
        powerOfTen(s.power, x.scale - y.scale);
        mpz_mul(y.value, y.value, s.power);
        y.scale = x.scale;
    }
}

// value (at `scale`) rounded half away from zero to `decimals` places, into s.t.
void roundTo(const mpz_t value, int scale, int decimals)
{
    Scratch &s = scratch();
    if (scale <= decimals) {
        powerOfTen(s.power, decimals - scale);
        mpz_mul(s.t, value, s.power);
        return;
    }
    powerOfTen(s.power, scale - decimals);
    mpz_tdiv_qr(s.t, s.r, value, s.power);
    mpz_abs(s.r, s.r);
    mpz_mul_2exp(s.r, s.r, 1);
    // Twice the remainder against the divisor finds the half without fractions: 12.345 to 2 places
    // leaves 1234 and 5, and 10 >= 10 makes it 1235.
    if (mpz_cmp(s.r, s.power) >= 0) {
        // The sign comes from value because the quotient may be 0: -0.005 to 2 places must give
        // -0.01. So value must not be s.t itself.
        if (mpz_sgn(value) < 0)
            mpz_sub_ui(s.t, s.t, 1);
        else
            mpz_add_ui(s.t, s.t, 1);
    }
}

} // namespace

namespace GmpReference {

QString add(const QString &a, const QString &b)
{
    Scratch &s = scratch();
    read(a, s.x);
    read(b, s.y);
    align(s.x, s.y);
    mpz_add(s.t, s.x.value, s.y.value);
    return write(s.t, s.x.scale);
}

QString multiply(const QString &a, const QString &b, int decimals)
{
    Scratch &s = scratch();
    read(a, s.x);
    read(b, s.y);
    mpz_mul(s.u, s.x.value, s.y.value);
    roundTo(s.u, s.x.scale + s.y.scale, decimals);
    return write(s.t, decimals);
}

QString divide(const QString &a, const QString &b)
{
    Scratch &s = scratch();
    read(a, s.x);
    read(b, s.y);
    if (mpz_sgn(s.y.value) == 0)
        return QStringLiteral("0");
    // Digit counts after the fractions are padded to one length give the number of
    // fraction digits of the truncated quotient.
    const int fraction = s.x.scale > s.y.scale ? s.x.scale : s.y.scale;
    const int n = s.x.digits == 0 ? 0 : s.x.digits + fraction - s.x.scale;
    const int d = s.y.digits + fraction - s.y.scale;
    // 1 / 3 has n = d = 1 and gets 19 places; 1 / 300 has n = 1, d = 3 and gets 22.
    const int places = n >= d ? 19 : d - n + 20;
    // a / b * 10^places = x * 10^(y.scale + places) / (y * 10^x.scale)
    powerOfTen(s.power, s.y.scale + places);
    mpz_mul(s.t, s.x.value, s.power);
    powerOfTen(s.power, s.x.scale);
    mpz_mul(s.u, s.y.value, s.power);
    // Truncates toward zero, so the last digit is never rounded up.
    mpz_tdiv_q(s.r, s.t, s.u);
    return write(s.r, places);
}

QString round(const QString &number, int decimals)
{
    Scratch &s = scratch();
    read(number, s.x);
    roundTo(s.x.value, s.x.scale, decimals);
    return write(s.t, decimals);
}

bool less(const QString &a, const QString &b)
{
    Scratch &s = scratch();
    read(a, s.x);
    read(b, s.y);
    align(s.x, s.y);
    return mpz_cmp(s.x.value, s.y.value) < 0;
}

} // namespace GmpReference
