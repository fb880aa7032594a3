#pragma once
#include "platform/db/oracle/OracleDate.h"
#include "platform/report/DataReader.h"
#include <QDateTime>
#include <QString>
#include <vector>

namespace r212bench {

// Rows shaped like the report query's over a busy line: lots of 5 to 60 samples, seven in
// ten traced to an input-lot box, six in ten collected, some lighter than their box. Made on
// the fly from the row number, so the source itself holds no memory whatever its size.
class SyntheticSamples : public report::DataReader {
public:
    explicit SyntheticSamples(int rows, quint64 seed = 212);

    QStringList fieldNames() const override;
    void rewind() override;
    bool next() override;
    QVariant value(int field) const override;

    int rows() const { return rows_; }

private:
    struct Lot {
        int firstRow;
        int size;
        double netSum;
    };
    quint64 mix(quint64 a, quint64 b) const;
    QDateTime at(qint64 secondsIntoDay) const;

    int rows_;
    quint64 seed_;
    std::vector<Lot> lots_;
    int row_ = -1;
    size_t lot_ = 0;
    // Dates come as the engine's cursor delivers them, from its day counts.
    double day_;
    QString line_, dates_, all_, allMale_, user_;
};

} // namespace r212bench
