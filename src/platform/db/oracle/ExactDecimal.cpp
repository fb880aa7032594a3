#include "ExactDecimal.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace db::sqlite {

namespace {

__extension__ typedef unsigned __int128 WideUnsigned;

// The powers of ten a double holds exactly: a whole number below 2^53 divided by one of them is
// one correctly rounded division.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPowers = int(sizeof kPow10 / sizeof kPow10[0]);
constexpr double kExactWhole = 9007199254740992.0;   // 2^53
constexpr int kMaxPower = 38;                         // 10^38 < 2^127

constexpr WideInt wholePower(int n)
{
    WideInt p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

constexpr WideInt kWidePow10[kMaxPower + 1] = {
    wholePower(0),  wholePower(1),  wholePower(2),  wholePower(3),  wholePower(4),  wholePower(5),  wholePower(6),
    wholePower(7),  wholePower(8),  wholePower(9),  wholePower(10), wholePower(11), wholePower(12), wholePower(13),
    wholePower(14), wholePower(15), wholePower(16), wholePower(17), wholePower(18), wholePower(19), wholePower(20),
    wholePower(21), wholePower(22), wholePower(23), wholePower(24), wholePower(25), wholePower(26), wholePower(27),
    wholePower(28), wholePower(29), wholePower(30), wholePower(31), wholePower(32), wholePower(33), wholePower(34),
    wholePower(35), wholePower(36), wholePower(37), wholePower(38)};

bool within53Bits(WideInt v)
{
    return v > -WideInt(kExactWhole) && v < WideInt(kExactWhole);
}

WideUnsigned magnitude(WideInt v)
{
    return v < 0 ? WideUnsigned(0) - WideUnsigned(v) : WideUnsigned(v);
}

std::string digitsOf(WideUnsigned v)
{
    char buffer[48];
    char* p = buffer + sizeof buffer;
    do {
        *--p = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    return std::string(p, size_t(buffer + sizeof buffer - p));
}

// Most values fit in 64 bits, where products and remainders are single instructions; 128-bit
// ones are library calls.
bool within64Bits(WideInt v)
{
    return v >= WideInt(INT64_MIN) && v <= WideInt(INT64_MAX);
}

// units x 10^power, false when 128 bits do not hold it.
bool scaleUp(WideInt units, int power, WideInt& out)
{
    if (units == 0 || power == 0) {
        out = units;
        return true;
    }
    if (within64Bits(units) && power <= 18) {
        out = WideInt(int64_t(units)) * int64_t(kWidePow10[power]);   // below 2^126
        return true;
    }
    return power <= kMaxPower && !__builtin_mul_overflow(units, kWidePow10[power], &out);
}

// Both at the finer of their scales.
bool align(const Decimal& a, const Decimal& b, WideInt& ua, WideInt& ub, int& scale)
{
    scale = a.scale > b.scale ? a.scale : b.scale;
    return scaleUp(a.units, scale - a.scale, ua) && scaleUp(b.units, scale - b.scale, ub);
}

// Without the trailing zeros of its fraction.
Decimal trimmed(Decimal d)
{
    if (d.units == 0)
        return {};
    if (within64Bits(d.units)) {
        int64_t units = int64_t(d.units);
        while (d.scale > 0 && units % 10 == 0) {
            units /= 10;
            --d.scale;
        }
        return {units, d.scale};
    }
    while (d.scale > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.scale;
    }
    return d;
}

// The shortest decimal of 15 to 17 significant digits that reads back as `value`.
bool shortestDecimal(double value, Decimal& out)
{
    char buffer[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    WideInt units = 0;
    int fractionDigits = -1;   // counted from the first digit's point
    const char* p = buffer;
    const bool negative = *p == '-';
    for (; *p && *p != 'e'; ++p) {
        if (*p == '.')
            fractionDigits = 0;
        else if (*p >= '0' && *p <= '9') {
            units = units * 10 + (*p - '0');
            if (fractionDigits >= 0)
                ++fractionDigits;
        }
    }
    const int scale = (fractionDigits < 0 ? 0 : fractionDigits) - (*p == 'e' ? std::atoi(p + 1) : 0);
    if (negative)
        units = -units;
    if (scale >= 0) {
        out = trimmed({units, scale});
        return true;
    }
    WideInt whole = 0;
    if (!scaleUp(units, -scale, whole))
        return false;
    out = {whole, 0};
    return true;
}

} // namespace

bool exactDecimal(double value, Decimal& out)
{
    if (!std::isfinite(value))
        return false;
    const double size = std::fabs(value);
    if (size < kExactWhole ? size == double(int64_t(size)) : size < 1e36) {   // a whole number
        out = {WideInt(value), 0};
        return true;
    }
    if (size >= 1e36)
        return false;
    // Most NUMBERs have a few decimals: the fewest that give the double back are the decimal.
    // (A tie rounded either way only fails the check, and the next scale finds the same value.)
    for (int scale = 1; scale < kExactPowers; ++scale) {
        const double scaled = size * kPow10[scale];
        if (scaled >= kExactWhole)
            break;
        const double units = double(int64_t(scaled + 0.5));
        if (units / kPow10[scale] == size) {
            out = {value < 0 ? -WideInt(units) : WideInt(units), scale};
            return true;
        }
    }
    return shortestDecimal(value, out);
}

double nearestDouble(const Decimal& d)
{
    if (d.scale == 0)
        return double(d.units);   // correctly rounded
    if (d.scale < kExactPowers && within53Bits(d.units))
        return double(d.units) / kPow10[d.scale];
    const Decimal t = trimmed(d);
    if (t.scale == 0 || (t.scale < kExactPowers && within53Bits(t.units)))
        return nearestDouble(t);
    const std::string text =
        (t.units < 0 ? "-" : "") + digitsOf(magnitude(t.units)) + "e-" + std::to_string(t.scale);
    return std::strtod(text.c_str(), nullptr);   // correctly rounded
}

double nearestQuotient(WideInt numerator, WideInt denominator)
{
    if (within53Bits(numerator) && within53Bits(denominator))
        return double(numerator) / double(denominator);
    const WideUnsigned n = magnitude(numerator);
    const WideUnsigned d = magnitude(denominator);
    if (d > WideUnsigned(kWidePow10[kMaxPower - 1]))
        return double(numerator) / double(denominator);   // the remainder times 10 would not fit
    // Forty significant digits by long division, and a last digit that says whether more follow,
    // so that strtod rounds the quotient as it would the exact value.
    const WideUnsigned whole = n / d;
    std::string text = (numerator < 0) != (denominator < 0) ? "-" : "";
    text += digitsOf(whole);
    text += '.';
    int significant = whole == 0 ? 0 : int(digitsOf(whole).size());
    WideUnsigned rest = n % d;
    while (rest != 0 && significant < 40) {
        rest *= 10;
        const int digit = int(rest / d);
        rest %= d;
        text += char('0' + digit);
        if (significant > 0 || digit != 0)
            ++significant;
    }
    if (rest != 0)
        text += '1';
    return std::strtod(text.c_str(), nullptr);
}

bool wholeInteger(const Decimal& d, int64_t& out)
{
    if (within64Bits(d.units) && d.scale <= 18) {
        const int64_t units = int64_t(d.units);
        const int64_t power = int64_t(kWidePow10[d.scale]);
        if (units % power != 0)
            return false;
        out = units / power;
        return true;
    }
    WideInt whole = d.units;
    if (d.scale > 0) {
        if (d.scale > kMaxPower || d.units % kWidePow10[d.scale] != 0)
            return false;
        whole = d.units / kWidePow10[d.scale];
    }
    if (whole < WideInt(INT64_MIN) || whole > WideInt(INT64_MAX))
        return false;
    out = int64_t(whole);
    return true;
}

bool addDecimals(const Decimal& a, const Decimal& b, Decimal& out)
{
    WideInt ua = 0;
    WideInt ub = 0;
    int scale = 0;
    WideInt sum = 0;
    if (!align(a, b, ua, ub, scale) || __builtin_add_overflow(ua, ub, &sum))
        return false;
    out = {sum, scale};
    return true;
}

bool subtractDecimals(const Decimal& a, const Decimal& b, Decimal& out)
{
    // a - b is a + (-b); the one value without a negation is refused like any overflow.
    WideInt negated = 0;
    if (__builtin_sub_overflow(WideInt(0), b.units, &negated))
        return false;
    return addDecimals(a, {negated, b.scale}, out);
}

bool multiplyDecimals(const Decimal& a, const Decimal& b, Decimal& out)
{
    WideInt units = 0;
    if (within64Bits(a.units) && within64Bits(b.units))
        units = WideInt(int64_t(a.units)) * int64_t(b.units);   // below 2^126
    else if (__builtin_mul_overflow(a.units, b.units, &units))
        return false;
    out = a.scale + b.scale == 0 ? Decimal{units, 0} : trimmed({units, a.scale + b.scale});
    return true;
}

bool divideDecimals(const Decimal& a, const Decimal& b, double& out)
{
    WideInt ua = 0;
    WideInt ub = 0;
    int scale = 0;
    if (!align(a, b, ua, ub, scale) || ub == 0)
        return false;
    out = nearestQuotient(ua, ub);
    return true;
}

bool quotientDecimal(const Decimal& a, const Decimal& b, Decimal& out)
{
    // a / b = (a.units / b.units) x 10^(b.scale - a.scale): the units divided, the scales after.
    const WideUnsigned n = magnitude(a.units);
    const WideUnsigned d = magnitude(b.units);
    if (d == 0 || d > WideUnsigned(kWidePow10[kMaxPower - 1]))
        return false;   // the remainder times 10 would not fit
    // Long division: the whole part, then fraction digits until 38 are significant; the next
    // digit rounds the last.
    WideUnsigned units = n / d;
    WideUnsigned rest = n % d;
    int significant = units == 0 ? 0 : int(digitsOf(units).size());
    if (significant > kMaxPower)
        return false;
    int fraction = 0;
    while (rest != 0 && significant < kMaxPower && fraction < 2 * kMaxPower) {
        rest *= 10;
        units = units * 10 + rest / d;
        rest %= d;
        ++fraction;
        if (units != 0)
            ++significant;
    }
    if (rest != 0 && (rest * 10) / d >= 5)
        ++units;
    if (units >= WideUnsigned(kWidePow10[kMaxPower]) && fraction > 0) {   // 99..9 rounded up a digit
        units /= 10;
        --fraction;
    }
    const WideInt signedUnits = (a.units < 0) != (b.units < 0) ? -WideInt(units) : WideInt(units);
    const int scale = fraction + a.scale - b.scale;
    if (scale >= 0) {
        out = trimmed({signedUnits, scale});
        return true;
    }
    WideInt whole = 0;
    if (!scaleUp(signedUnits, -scale, whole))
        return false;
    out = {whole, 0};
    return true;
}

Decimal toNumberPrecision(const Decimal& d)
{
    Decimal out = d;
    if (d.scale > 0 && magnitude(d.units) >= WideUnsigned(kWidePow10[kMaxPower]))
        roundDecimal(d, d.scale - 1, false, out);   // one digit fewer, which 128 bits hold
    return out;
}

bool compareDecimals(const Decimal& a, const Decimal& b, int& out)
{
    WideInt ua = 0;
    WideInt ub = 0;
    int scale = 0;
    if (a.scale == b.scale) {
        ua = a.units;
        ub = b.units;
    } else if (!align(a, b, ua, ub, scale)) {
        return false;
    }
    out = ua < ub ? -1 : ua > ub ? 1 : 0;
    return true;
}

bool roundDecimal(const Decimal& d, int places, bool truncate, Decimal& out)
{
    if (places >= d.scale) {
        out = d;
        return true;
    }
    const int drop = d.scale - places;   // digits cut from the units
    if (drop > kMaxPower) {
        out = {};   // every digit is below the place: 0 (even rounding cannot reach 10^38 units)
        return true;
    }
    const WideInt power = kWidePow10[drop];
    WideInt kept = d.units / power;   // toward zero
    const WideInt rest = d.units % power;
    if (!truncate && magnitude(rest) * 2 >= magnitude(power))
        kept += d.units < 0 ? -1 : 1;
    if (places >= 0) {
        out = trimmed({kept, places});
        return true;
    }
    WideInt whole = 0;
    if (!scaleUp(kept, -places, whole))
        return false;
    out = {whole, 0};
    return true;
}

bool modDecimals(const Decimal& a, const Decimal& b, Decimal& out)
{
    WideInt ua = 0;
    WideInt ub = 0;
    int scale = 0;
    if (!align(a, b, ua, ub, scale) || ub == 0)
        return false;
    out = trimmed({ua % ub, scale});   // C++'s % keeps the dividend's sign, as MOD does
    return true;
}

bool remainderDecimals(const Decimal& a, const Decimal& b, Decimal& out)
{
    WideInt ua = 0;
    WideInt ub = 0;
    int scale = 0;
    if (!align(a, b, ua, ub, scale) || ub == 0)
        return false;
    const WideInt quotient = ua / ub;   // toward zero, so `rest` has the dividend's sign
    WideInt rest = ua % ub;
    const WideUnsigned twice = magnitude(rest) * 2;
    const WideUnsigned divisor = magnitude(ub);
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        rest += ua < 0 ? WideInt(divisor) : -WideInt(divisor);   // N is one further from zero
    out = trimmed({rest, scale});
    return true;
}

void DecimalTotal::add(const Decimal* exact, double value)
{
    ++count_;
    if (!inexact_ && (!exact || !addDecimals(total_, *exact, total_)))
        leaveExact();
    if (inexact_)
        addDouble(value);
}

void DecimalTotal::remove(const Decimal* exact, double value)
{
    --count_;
    if (!inexact_ && (!exact || !subtractDecimals(total_, *exact, total_)))
        leaveExact();
    if (inexact_)
        addDouble(-value);
}

// count x 10^scale: the exact total's units over it are the average.
bool DecimalTotal::averageDivisor(WideInt& divisor) const
{
    return !inexact_ && total_.scale <= kMaxPower
        && !__builtin_mul_overflow(WideInt(count_), kWidePow10[total_.scale], &divisor);
}

double DecimalTotal::average() const
{
    WideInt divisor = 0;
    if (averageDivisor(divisor))
        return nearestQuotient(total_.units, divisor);
    return approximateTotal() / double(count_);
}

bool DecimalTotal::wholeAverage(int64_t& out) const
{
    WideInt divisor = 0;
    return averageDivisor(divisor) && total_.units % divisor == 0 && wholeInteger({total_.units / divisor, 0}, out);
}

void DecimalTotal::leaveExact()
{
    inexact_ = true;
    sum_ = nearestDouble(total_);
    compensation_ = 0;
}

// Neumaier's compensated sum: the low digits each addition drops are kept apart.
void DecimalTotal::addDouble(double value)
{
    const double t = sum_ + value;
    compensation_ += std::fabs(sum_) >= std::fabs(value) ? (sum_ - t) + value : (value - t) + sum_;
    sum_ = t;
}

} // namespace db::sqlite
