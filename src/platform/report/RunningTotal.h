#pragma once
#include "Element.h"
#include <QVariant>

namespace report {

// An exact running total. Whole numbers add up exactly as integers; fractional ones with
// compensated (Neumaier) summation, so that the total does not drift however many rows it
// takes. Null values are skipped; text that reads as a number counts as that number.
class RunningTotal {
public:
    explicit RunningTotal(TotalKind kind = TotalKind::Sum) : kind_(kind) {}

    void add(const QVariant& value);
    void reset();
    // Sum: qlonglong while only whole numbers were added, double otherwise; Count: qlonglong.
    QVariant value() const;
    TotalKind kind() const { return kind_; }

private:
    void addInteger(qlonglong v);
    void addFloat(double v);

    TotalKind kind_;
    qlonglong count_ = 0;
    qlonglong integerSum_ = 0;
    double floatSum_ = 0.0;
    double compensation_ = 0.0;
    bool hasFloat_ = false;
};

} // namespace report
