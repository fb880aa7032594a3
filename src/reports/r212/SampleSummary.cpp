#include "SampleSummary.h"
#include "SummaryLayout.h"
#include <cmath>

namespace r212 {
namespace {

// The observed fields, in the order of observedFields().
enum Field { Product, Description, LotId, LotNumber, Label, Net, Input, Difference, Collected, Line, Dates, User, FieldCount };

double number(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

double totalOf(const report::RunningTotal& t) { return number(t.value()); }

bool sameLot(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull(), bNull = !b.isValid() || b.isNull();
    return aNull || bNull ? aNull == bNull : a == b;
}

} // namespace

report::ControlChartData ProductFigures::chart() const
{
    report::ControlChartData c;
    double mean = 0.0, squares = 0.0;
    for (size_t i = 0; i < lots.size(); ++i) {
        const double v = lots[i].meanDifference;
        const double delta = v - mean;
        mean += delta / static_cast<double>(i + 1);
        squares += delta * (v - mean);
        c.points.push_back({v, QStringLiteral("Lote %1").arg(lots[i].number)});
    }
    const double sd = lots.size() > 1 ? std::sqrt(squares / static_cast<double>(lots.size() - 1)) : 0.0;
    c.centre = meanDifference;
    c.upper = meanDifference + 3 * sd;
    c.lower = meanDifference - 3 * sd;
    return c;
}

int ProductFigures::lotsBeyondLimits() const
{
    const report::ControlChartData c = chart();
    int n = 0;
    for (const auto& p : c.points)
        n += report::beyondLimits(c, p.value);
    return n;
}

QStringList SampleSummary::observedFields() const
{
    return {QStringLiteral("CODIGO_PRODUTO"),   QStringLiteral("DESCRICAO_PRODUTO"),  QStringLiteral("ID_LOTE_SEPARACAO"),
            QStringLiteral("NUMERO_LOTE"),      QStringLiteral("ETIQUETA"),           QStringLiteral("PESO_LIQUIDO"),
            QStringLiteral("PESO"),             QStringLiteral("DIFERENCA_PESO"),     QStringLiteral("DATA_COLETA_AMOSTRA"),
            QStringLiteral("P_LINHA_PRODUCAO"), QStringLiteral("P_DATA"),             QStringLiteral("USUARIO")};
}

void SampleSummary::begin(const std::vector<int>& positions)
{
    positions_ = positions;
    positions_.resize(FieldCount, -1);
    products_.clear();
    running_.clear();
    lineText_.clear();
    dateText_.clear();
    userText_.clear();
    lastLotId_ = QVariant();
    lotProduct_ = -1;
    groups_ = 0;
    complete_ = false;
}

void SampleSummary::closeLot()
{
    if (lotProduct_ < 0)
        return;
    ProductFigures::Lot& lot = products_[static_cast<size_t>(lotProduct_)].lots.back();
    Running& r = running_[static_cast<size_t>(lotProduct_)];
    lot.meanDifference = totalOf(r.lotDifference) / static_cast<double>(lot.samples);
    r.lotDifference.reset();
    lotProduct_ = -1;
}

void SampleSummary::row(const std::vector<QVariant>& values)
{
    const auto at = [&](Field f) -> QVariant {
        const int p = positions_[f];
        return p >= 0 && static_cast<size_t>(p) < values.size() ? values[static_cast<size_t>(p)] : QVariant();
    };
    if (products_.empty() && running_.empty()) {
        lineText_ = at(Line).toString();
        dateText_ = at(Dates).toString();
        userText_ = at(User).toString();
    }
    const QString code = at(Product).toString();
    size_t index = 0;
    while (index < products_.size() && products_[index].code != code)
        ++index;
    if (index == products_.size()) {
        products_.push_back({});
        products_.back().code = code;
        products_.back().description = at(Description).toString();
        running_.emplace_back();
    }
    ProductFigures& p = products_[index];
    Running& r = running_[index];

    // A new lot wherever the report's lot group breaks.
    const QVariant lotId = at(LotId);
    if (groups_ == 0 || !sameLot(lotId, lastLotId_)) {
        closeLot();
        p.lots.push_back({at(LotNumber).toString(), groups_++, 0, 0.0});
        lotProduct_ = static_cast<int>(index);
        lastLotId_ = lotId;
    } else if (lotProduct_ != static_cast<int>(index)) {
        // One lot holds one product; a row that says otherwise starts the product's own point.
        closeLot();
        p.lots.push_back({at(LotNumber).toString(), groups_ - 1, 0, 0.0});
        lotProduct_ = static_cast<int>(index);
    }

    const QVariant difference = at(Difference);
    const double d = number(difference);
    ++p.samples;
    const QVariant collected = at(Collected);
    p.collected += collected.isValid() && !collected.isNull();
    r.net.add(at(Net));
    r.input.add(at(Input));
    r.difference.add(difference.isNull() ? QVariant(0) : difference);
    r.lotDifference.add(difference.isNull() ? QVariant(0) : difference);
    const double delta = d - r.mean;
    r.mean += delta / static_cast<double>(p.samples);
    r.squares += delta * (d - r.mean);
    if (p.samples == 1 || std::abs(d) > std::abs(p.largestDifference)) {
        p.largestDifference = d;
        p.largestLabel = at(Label).toString();
        p.largestLot = at(LotNumber).toString();
    }
    ++p.lots.back().samples;
}

void SampleSummary::end()
{
    closeLot();
    for (size_t i = 0; i < products_.size(); ++i) {
        ProductFigures& p = products_[i];
        const Running& r = running_[i];
        p.netWeight = totalOf(r.net);
        p.inputWeight = totalOf(r.input);
        p.difference = totalOf(r.difference);
        // The mean from the exact sum, so it agrees with the total printed beside it.
        p.meanDifference = p.samples > 0 ? p.difference / static_cast<double>(p.samples) : 0.0;
        p.stdDevDifference = p.samples > 1 ? std::sqrt(r.squares / static_cast<double>(p.samples - 1)) : 0.0;
    }
    complete_ = true;
}

report::SummarySheet SampleSummary::sheet(double widthMm, const report::FormatSettings& formats) const
{
    report::SummarySheet sheet;
    double top = 0.0;
    if (products_.empty()) {
        SummaryBlock none = emptySummaryBlock(widthMm, top);
        sheet.items = std::move(none.items);
        top += none.height;
    }
    for (const ProductFigures& p : products_) {
        SummaryBlock block = productBlock(p, widthMm, top, formats);
        sheet.items.insert(sheet.items.end(), std::make_move_iterator(block.items.begin()),
                           std::make_move_iterator(block.items.end()));
        sheet.spots.insert(sheet.spots.end(), block.spots.begin(), block.spots.end());
        top += block.height;
    }
    sheet.size = QSizeF(widthMm, top);
    return sheet;
}

} // namespace r212
