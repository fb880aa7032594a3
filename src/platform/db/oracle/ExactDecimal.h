#pragma once
#include <cstdint>

// NUMBER is decimal; the engine holds it in a double or a 64-bit integer. Arithmetic on NUMBER
// reads each double as the shortest decimal that reads back as it (0.1 is 1 x 10^-1, not the
// binary 0.1000000000000000055511151231257827), computes on those decimals exactly in 128-bit
// integers, and gives the double nearest the exact result, or the integer itself when the
// result is whole and fits in 64 bits.
//
// The rule and its limit: for operands and results of up to 15 significant digits the answer is
// Oracle's exactly (0.1 + 0.2 = 0.3, 1.1 * 3 = 3.3, a sum of three-decimal weights to the gram),
// and whole numbers within 64 bits stay exact integers through every function (ROUND, TRUNC,
// MOD, GREATEST, DECODE's match, TO_CHAR). A quotient read by more arithmetic or a comparison
// keeps NUMBER's 38 significant digits (quotientDecimal), so 2/3 + 1/3 is 1 and 1/3 * 3 is
// below 1, as in Oracle. A result that leaves for a column or the client is the double nearest
// it; values 128 bits cannot hold or align (beyond about 10^36, or scales 38 digits apart) are
// computed as doubles.
namespace db::sqlite {

__extension__ typedef __int128 WideInt;

// units x 10^-scale, scale >= 0.
struct Decimal {
    WideInt units = 0;
    int scale = 0;
};

// The decimal a NUMBER's double stands for: a whole double as the integer it is, any other as the
// shortest decimal that reads back as it. False for infinities, NaN and what 128 bits do not hold.
bool exactDecimal(double value, Decimal& out);
// The double nearest the decimal.
double nearestDouble(const Decimal& d);
// The double nearest numerator / denominator; the denominator is not 0.
double nearestQuotient(WideInt numerator, WideInt denominator);
// Whole, and within 64 bits: the integer in `out`.
bool wholeInteger(const Decimal& d, int64_t& out);

// Exact a + b, a - b and a * b; false when 128 bits do not hold the result.
bool addDecimals(const Decimal& a, const Decimal& b, Decimal& out);
bool subtractDecimals(const Decimal& a, const Decimal& b, Decimal& out);
bool multiplyDecimals(const Decimal& a, const Decimal& b, Decimal& out);
// Exact a / b as the nearest double; false when 128 bits cannot bring them to one scale.
bool divideDecimals(const Decimal& a, const Decimal& b, double& out);
// a / b to 38 significant digits, the last rounded half away from zero, as NUMBER keeps a
// quotient; false when 128 bits cannot bring them to one scale. b is not 0.
bool quotientDecimal(const Decimal& a, const Decimal& b, Decimal& out);
// Rounded half away from zero to NUMBER's 38 significant digits where it has more (a sum of
// 38-digit quotients may have 39); a whole number keeps its digits.
Decimal toNumberPrecision(const Decimal& d);
// -1, 0 or 1 as a is below, equal to or above b; false when 128 bits cannot align them.
bool compareDecimals(const Decimal& a, const Decimal& b, int& out);
// Rounded half away from zero, or cut toward zero, to `places` digits after the point (a
// negative count rounds left of it); false when 128 bits do not hold the result.
bool roundDecimal(const Decimal& d, int places, bool truncate, Decimal& out);
// a - b x TRUNC(a / b) (MOD), or a - b x N with N the whole number nearest a / b, the even
// one of two as near (REMAINDER); b is not 0. False when 128 bits cannot align them.
bool modDecimals(const Decimal& a, const Decimal& b, Decimal& out);
bool remainderDecimals(const Decimal& a, const Decimal& b, Decimal& out);

// A running total of NUMBER values for SUM and AVG, in and out of a window frame: exact while
// 128 bits hold it at the finest scale seen, then a compensated sum of doubles.
class DecimalTotal {
public:
    // `exact` is the value's decimal, null when it has none; `value` its double.
    void add(const Decimal* exact, double value);
    void remove(const Decimal* exact, double value);

    int64_t count() const { return count_; }
    bool isExact() const { return !inexact_; }
    const Decimal& exactTotal() const { return total_; }
    double approximateTotal() const { return sum_ + compensation_; }
    // The double nearest the total over the count; the count is not 0.
    double average() const;
    // The average when it is a whole number within 64 bits.
    bool wholeAverage(int64_t& out) const;

private:
    bool averageDivisor(WideInt& divisor) const;
    void addDouble(double value);
    void leaveExact();

    // All zero is the empty total: SQLite hands an aggregate zeroed memory.
    Decimal total_;
    int64_t count_ = 0;
    bool inexact_ = false;
    double sum_ = 0;
    double compensation_ = 0;
};

} // namespace db::sqlite
