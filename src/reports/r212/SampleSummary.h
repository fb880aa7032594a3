#pragma once
#include "platform/report/ControlChart.h"
#include "platform/report/RowObserver.h"
#include "platform/report/RunningTotal.h"
#include <QString>
#include <vector>

namespace r212 {

// One product's figures over the report's rows.
struct ProductFigures {
    QString code;
    QString description;
    qlonglong samples = 0;
    qlonglong collected = 0;   // with a collection date
    qlonglong uncollected() const { return samples - collected; }
    double netWeight = 0.0;     // sums over the samples, as the report's totals add them
    double inputWeight = 0.0;
    double difference = 0.0;
    // Of the per-sample difference: the mean and the standard deviation of a sample (n - 1),
    // 0 for a single sample, as Oracle's STDDEV gives it.
    double meanDifference = 0.0;
    double stdDevDifference = 0.0;
    // The sample whose difference is largest in size (the first in report order on a tie).
    QString largestLabel;
    QString largestLot;
    double largestDifference = 0.0;

    // Each lot of the product in report order, with the mean difference of its samples.
    struct Lot {
        QString number;
        int group = 0;   // the lot's place among all the report's lots, 0-based
        qlonglong samples = 0;
        double meanDifference = 0.0;
    };
    std::vector<Lot> lots;

    // The individuals chart of the lots' means: the centre line at the product's mean, the
    // limits 3 standard deviations of the lots' means (n - 1) away from it.
    report::ControlChartData chart() const;
    int lotsBeyondLimits() const;
};

// The summary of report R212: per product, in the order the products first appear, made
// from the rows as the report reads them (no second query).
class SampleSummary : public report::ReportSummary {
public:
    QStringList observedFields() const override;
    void begin(const std::vector<int>& positions) override;
    void row(const std::vector<QVariant>& values) override;
    void end() override;
    report::SummarySheet sheet(double widthMm, const report::FormatSettings& formats) const override;
    QString caption() const override { return QStringLiteral("Resumo"); }

    const std::vector<ProductFigures>& products() const { return products_; }
    // The header's texts of the rows read (the line and the dates), empty without rows.
    const QString& lineText() const { return lineText_; }
    const QString& dateText() const { return dateText_; }
    const QString& userText() const { return userText_; }
    bool complete() const override { return complete_; }

private:
    // Running figures of a product while rows come in.
    struct Running {
        report::RunningTotal net, input, difference;
        double mean = 0.0, squares = 0.0;   // Welford's running mean and sum of squared deviations
        report::RunningTotal lotDifference;
    };
    void closeLot();

    std::vector<int> positions_;
    std::vector<ProductFigures> products_;
    std::vector<Running> running_;
    QString lineText_, dateText_, userText_;
    QVariant lastLotId_;
    int lotProduct_ = -1;   // the product of the open lot, -1 when none is open
    int groups_ = 0;
    bool complete_ = false;
};

} // namespace r212
