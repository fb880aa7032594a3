#include "RunningTotal.h"
#include <QLocale>
#include <cmath>

namespace report {

void RunningTotal::reset()
{
    count_ = 0;
    integerSum_ = 0;
    floatSum_ = 0.0;
    compensation_ = 0.0;
    hasFloat_ = false;
}

void RunningTotal::addInteger(qlonglong v)
{
    qlonglong sum;
    if (__builtin_add_overflow(integerSum_, v, &sum)) {
        // Beyond 64 bits: carry on in floating point.
        addFloat(static_cast<double>(integerSum_));
        addFloat(static_cast<double>(v));
        integerSum_ = 0;
        return;
    }
    integerSum_ = sum;
}

void RunningTotal::addFloat(double v)
{
    hasFloat_ = true;
    const double t = floatSum_ + v;
    if (std::fabs(floatSum_) >= std::fabs(v))
        compensation_ += (floatSum_ - t) + v;
    else
        compensation_ += (v - t) + floatSum_;
    floatSum_ = t;
}

void RunningTotal::add(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return;
    ++count_;
    if (kind_ == TotalKind::Count)
        return;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        addInteger(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        addFloat(value.toDouble());
        return;
    case QMetaType::QString: {
        bool ok = false;
        const double v = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (ok)
            addFloat(v);
        return;
    }
    default:
        return;
    }
}

QVariant RunningTotal::value() const
{
    if (kind_ == TotalKind::Count)
        return QVariant(count_);
    if (!hasFloat_)
        return QVariant(integerSum_);
    return QVariant(floatSum_ + (compensation_ + static_cast<double>(integerSum_)));
}

} // namespace report
