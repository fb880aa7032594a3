#pragma once
#include <QChar>
#include <QString>
#include <string>

namespace db::sqlite {

// A double read as the decimal number it stands for: NUMBER keeps decimal digits, a double
// keeps binary fractions, so 2.675 is taken as 2.675 and not as 2.67499999999999982236431605997495353221893310546875.
struct DecimalDigits {
    bool negative = false;
    std::string digits;   // significant digits, no leading or trailing zeros; empty for 0; at most 15
                          // of a fraction, every one of a whole number below 2^53
    int exponent = 0;     // value = 0.d1d2d3... x 10^exponent
};

DecimalDigits decimalDigits(double value);
double toDouble(const DecimalDigits& d);
// Rounded half away from zero, or cut toward zero, to `places` digits after the decimal
// point (a negative count rounds left of it).
DecimalDigits roundDigits(DecimalDigits d, int places, bool truncate);
// The digits before the decimal point ("" for 0), and `places` digits after it.
std::string integerDigits(const DecimalDigits& d);
std::string fractionDigits(const DecimalDigits& d, int places);

// Oracle's ROUND(n, places) and TRUNC(n, places).
double oracleRound(double value, int places);
double oracleTrunc(double value, int places);
// Oracle's MOD: m - n * TRUNC(m / n), exact for decimal operands; m when n is 0.
double oracleMod(double m, double n);
// Oracle's REMAINDER: m - n * N, N the whole number nearest m / n, the even one of two as near.
// Throws DbError (ORA-01476) for a zero divisor.
double oracleRemainder(double m, double n);

// A number as Oracle writes it without a format: "12", "12.5", ".5", with `decimal` for the point.
QString oracleNumberText(double value, QChar decimal);

} // namespace db::sqlite
