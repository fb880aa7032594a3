#include "OracleNumber.h"
#include "platform/db/DbError.h"
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace db::sqlite {

namespace {

// Room for the 36 digits that two scaled 15-digit operands can need.
__extension__ typedef __int128 Wide;

// Digits after the decimal point that the value needs.
int decimalPlaces(const DecimalDigits& d)
{
    return std::max(0, int(d.digits.size()) - d.exponent);
}

// The value times 10^places as an integer, when it is one and stays below 10^36.
bool scaledInteger(const DecimalDigits& d, int places, Wide& out)
{
    const int zeros = d.exponent - int(d.digits.size()) + places;
    if (zeros < 0 || d.exponent + places > 36)
        return false;
    Wide v = 0;
    for (char c : d.digits)
        v = v * 10 + (c - '0');
    for (int i = 0; i < zeros; ++i)
        v *= 10;
    out = d.negative ? -v : v;
    return true;
}

DecimalDigits fromScaledInteger(Wide v, int places)
{
    DecimalDigits d;
    d.negative = v < 0;
    if (v < 0)
        v = -v;
    std::string text;
    while (v > 0) {
        text.insert(text.begin(), char('0' + int(v % 10)));
        v /= 10;
    }
    d.exponent = int(text.size()) - places;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    d.digits = text;
    return d;
}

} // namespace

DecimalDigits decimalDigits(double value)
{
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    char buffer[40];
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)   // whole: every digit
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));   // d.dddddddddddddde+XX
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    d.exponent = *p == 'e' ? std::atoi(p + 1) + 1 : int(digits.size());
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    d.digits = digits;
    return d;
}

double toDouble(const DecimalDigits& d)
{
    if (d.digits.empty())
        return d.negative ? -0.0 : 0.0;
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

DecimalDigits roundDigits(DecimalDigits d, int places, bool truncate)
{
    const long keep = long(d.exponent) + places;
    if (keep >= long(d.digits.size()))
        return d;
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    const bool up = !truncate && d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string integerDigits(const DecimalDigits& d)
{
    if (d.exponent <= 0 || d.digits.empty())
        return {};
    std::string out = d.digits.substr(0, size_t(std::min<long>(d.exponent, long(d.digits.size()))));
    out.resize(size_t(d.exponent), '0');
    return out;
}

std::string fractionDigits(const DecimalDigits& d, int places)
{
    std::string out;
    for (int i = 0; i < places; ++i) {
        const long index = long(d.exponent) + i;   // digit i after the point
        out += index >= 0 && index < long(d.digits.size()) ? d.digits[size_t(index)] : '0';
    }
    return out;
}

double oracleRound(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    return toDouble(roundDigits(decimalDigits(value), places, false));
}

double oracleTrunc(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    return toDouble(roundDigits(decimalDigits(value), places, true));
}

double oracleMod(double m, double n)
{
    if (n == 0)
        return m;
    const DecimalDigits dm = decimalDigits(m);
    const DecimalDigits dn = decimalDigits(n);
    const int places = std::max(decimalPlaces(dm), decimalPlaces(dn));
    Wide a = 0;
    Wide b = 0;
    if (scaledInteger(dm, places, a) && scaledInteger(dn, places, b) && b != 0)
        return toDouble(fromScaledInteger(a % b, places));   // C++'s % keeps the dividend's sign, as MOD does
    return std::fmod(m, n);
}

double oracleRemainder(double m, double n)
{
    if (n == 0)
        throw DbError(QStringLiteral("ORA-01476: divisor is equal to zero"));
    const DecimalDigits dm = decimalDigits(m);
    const DecimalDigits dn = decimalDigits(n);
    const int places = std::max(decimalPlaces(dm), decimalPlaces(dn));
    Wide a = 0;
    Wide b = 0;
    if (!scaledInteger(dm, places, a) || !scaledInteger(dn, places, b) || b == 0)
        return std::remainder(m, n);
    const Wide quotient = a / b;   // toward zero, so `rest` has the dividend's sign
    Wide rest = a % b;
    const Wide twice = rest < 0 ? -2 * rest : 2 * rest;
    const Wide divisor = b < 0 ? -b : b;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        rest += a < 0 ? divisor : -divisor;   // N is one further from zero than the cut quotient
    return toDouble(fromScaledInteger(rest, places));
}

QString oracleNumberText(double value, QChar decimal)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("~") : QStringLiteral("-~");
    // A whole double below 2^53 is exactly that whole number: every digit of a 16-digit id.
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return QString::number(qint64(value));
    // NUMBER keeps decimal digits exactly; a double is cut back to 15 significant ones.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::number(std::strtod(buffer, nullptr), 'f', QLocale::FloatingPointShortest);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    if (decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

} // namespace db::sqlite
