#pragma once
#include "platform/report/DisplayList.h"
#include "platform/report/FormatSettings.h"
#include "platform/report/MemoryReader.h"
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <ostream>
#include <vector>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace r212test {

// Millimetres between two positions that count as the same place.
inline constexpr double kTolerance = 0.01;
// The paper's left and top margin: band positions are offset by it on the page.
inline constexpr double kMargin = 6.35;

// One sample as the report query returns it; the lot's totals are worked out by makeRows.
struct Sample {
    qint64 lot = 1;
    QString lotNumber;
    QString product = QStringLiteral("10101 Picanha resfriada");
    QString productCode;   // empty: the code the description begins with
    qint64 sequence = 1;
    QString label;
    QDateTime created;
    QString user = QStringLiteral("JSILVA");
    double net = 0.0;
    QVariant collected;   // QDateTime or null
    QVariant collector;   // text or null
    QVariant box;         // text or null
    QVariant weight;      // double or null
    QVariant difference;  // null: net - weight when weight > 0, else 0
};

// The header texts shared by every row.
struct HeaderValues {
    QString line = QStringLiteral("3 - Desossa Bovinos");
    QString dates = QStringLiteral("01/03/2024 à 15/03/2024");
    QString productionOrder = QStringLiteral("<Todas>");
    QString salesOrder = QStringLiteral("<Todas>");
    QString product = QStringLiteral("<Todos>");
    QString user = QStringLiteral("SUPERVISOR");
};

// Rows with the report query's 26 fields, the lot totals summed per lot as the query sums them.
report::MemoryReader makeReader(const std::vector<Sample>& samples, const HeaderValues& header = {});
// `count` samples of lot `lot`, sequences from `firstSequence`.
std::vector<Sample> lotOf(qint64 lot, int count, int firstSequence = 1);

enum class Separator { Comma, Point };
report::FormatSettings formatsFor(Separator s);
const char* separatorName(Separator s);

// Pages of the R212 layout over `reader`, printed at a fixed moment.
std::vector<report::PagePtr> generate(report::MemoryReader& reader, Separator s = Separator::Comma);
QDateTime fixedPrintTime();

// Display-list reading.
std::vector<const report::TextItem*> texts(const report::Page& page);
// Text items whose text (as drawn on the page) equals `text`.
std::vector<const report::TextItem*> find(const report::Page& page, const QString& text, int pageCount = 0);
// The one text item whose box starts at (x, top) in page millimetres, or nullptr.
const report::TextItem* textAt(const report::Page& page, double x, double top);
// Texts of the items whose top is `top`, left to right.
QStringList rowTexts(const report::Page& page, double top);
// Every drawn text of the page, joined by blanks.
QString pageText(const report::Page& page, int pageCount);
std::vector<const report::LineItem*> lines(const report::Page& page);

} // namespace r212test
