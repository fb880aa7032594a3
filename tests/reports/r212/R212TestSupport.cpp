#include "R212TestSupport.h"
#include "reports/r212/ReportFields.h"
#include "reports/r212/ReportLayout.h"
#include "platform/report/Generator.h"
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace r212test {
namespace {

QVariant orNull(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }

// The code DESCRICAO_PRODUTO begins with, as the report's query writes it (code, a blank, the
// description); 10101 when the sample's product names none.
QString productCode(const QString& product)
{
    const QString first = product.section(QLatin1Char(' '), 0, 0);
    const bool digits = !first.isEmpty() && std::all_of(first.begin(), first.end(), [](QChar c) { return c.isDigit(); });
    return digits && first != product ? first : QStringLiteral("10101");
}

} // namespace

report::MemoryReader makeReader(const std::vector<Sample>& samples, const HeaderValues& header)
{
    std::map<qint64, std::pair<double, qlonglong>> lotTotals;
    for (const Sample& s : samples) {
        lotTotals[s.lot].first += s.net;
        ++lotTotals[s.lot].second;
    }
    std::vector<report::MemoryReader::Row> rows;
    for (const Sample& s : samples) {
        const double weight = s.weight.isNull() ? 0.0 : s.weight.toDouble();
        const QVariant difference = s.difference.isValid() ? s.difference
                                                           : QVariant(weight > 0 ? s.net - weight : 0.0);
        const QString label = s.label.isEmpty()
                                  ? QStringLiteral("%1%2").arg(10101, 9, 10, QChar(u'0')).arg(1000 * s.lot + s.sequence, 10, 10, QChar(u'0'))
                                  : s.label;
        const QString lotNumber = s.lotNumber.isEmpty() ? QStringLiteral("L240315-%1").arg(s.lot, 4, 10, QChar(u'0'))
                                                        : s.lotNumber;
        const QDateTime created = s.created.isValid() ? s.created
                                                      : QDateTime(QDate(2024, 3, 15), QTime(8, 0)).addSecs(60 * s.sequence);
        rows.push_back({
            QVariant(qlonglong(s.lot % 100)),                          // SEQUENCIA_LOTE
            QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0))),     // DATA_LOTE
            QVariant(s.productCode.isEmpty() ? productCode(s.product) : s.productCode),  // CODIGO_PRODUTO
            QVariant(s.product),                                      // DESCRICAO_PRODUTO
            QVariant(qlonglong(s.sequence)),                          // SEQUENCIA_ETIQUETA
            QVariant(qlonglong(1000 * s.lot + s.sequence)),           // ID_PRE_ETIQUETA
            QVariant(label),                                          // ETIQUETA
            QVariant(created),                                        // DATA_PRE_ETIQUETA
            orNull(s.user),                                           // USUARIO_PRE_ETIQUETA
            QVariant(s.net),                                          // PESO_LIQUIDO
            s.collected,                                              // DATA_COLETA_AMOSTRA
            s.collector,                                              // USUARIO_COLETA_AMOSTRA
            s.box,                                                    // NUMERO_CAIXA
            s.weight,                                                 // PESO
            QVariant(qlonglong(1)),                                   // FORMATACAO_LOTE
            QVariant(header.salesOrder),                              // P_OV
            QVariant(header.productionOrder),                         // P_TABELA_PCP
            QVariant(header.product),                                 // P_PRODUTO
            QVariant(header.line),                                    // P_LINHA_PRODUCAO
            QVariant(qlonglong(s.lot)),                               // ID_LOTE_SEPARACAO
            QVariant(lotNumber),                                      // NUMERO_LOTE
            QVariant(header.user),                                    // USUARIO
            QVariant(header.dates),                                   // P_DATA
            QVariant(lotTotals[s.lot].first),                         // PESO_PRODUZIDO
            QVariant(lotTotals[s.lot].second),                        // QUANTIDADE_TOTAL_LOTE
            difference,                                               // DIFERENCA_PESO
        });
    }
    return report::MemoryReader(r212::reportFieldNames, std::move(rows));
}

std::vector<Sample> lotOf(qint64 lot, int count, int firstSequence)
{
    std::vector<Sample> out;
    for (int i = 0; i < count; ++i) {
        Sample s;
        s.lot = lot;
        s.sequence = firstSequence + i;
        s.net = 20.0 + 0.125 * i;
        s.weight = 20.0;
        s.box = QStringLiteral("T%1").arg(100 + i);
        out.push_back(s);
    }
    return out;
}

report::FormatSettings formatsFor(Separator s)
{
    return report::FormatSettings::fromLocale(s == Separator::Comma ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                                    : QLocale(QLocale::English, QLocale::UnitedStates));
}

const char* separatorName(Separator s) { return s == Separator::Comma ? "Comma" : "Point"; }

QDateTime fixedPrintTime() { return QDateTime(QDate(2024, 3, 16), QTime(14, 35, 12)); }

std::vector<report::PagePtr> generate(report::MemoryReader& reader, Separator s)
{
    report::GenerationOptions options;
    options.formats = formatsFor(s);
    options.printedAt = fixedPrintTime();
    report::Generator generator(r212::reportLayout(), &reader, options);
    return generator.run();
}

std::vector<const report::TextItem*> texts(const report::Page& page)
{
    std::vector<const report::TextItem*> out;
    for (const report::Item& item : page.items)
        if (const auto* t = std::get_if<report::TextItem>(&item))
            out.push_back(t);
    return out;
}

std::vector<const report::TextItem*> find(const report::Page& page, const QString& text, int pageCount)
{
    std::vector<const report::TextItem*> out;
    for (const report::TextItem* t : texts(page))
        if (report::resolveText(*t, page.number, pageCount) == text)
            out.push_back(t);
    return out;
}

const report::TextItem* textAt(const report::Page& page, double x, double top)
{
    const report::TextItem* found = nullptr;
    for (const report::TextItem* t : texts(page)) {
        if (std::abs(t->box.left() - x) < kTolerance && std::abs(t->box.top() - top) < kTolerance) {
            if (found)
                return nullptr;
            found = t;
        }
    }
    return found;
}

QStringList rowTexts(const report::Page& page, double top)
{
    std::vector<const report::TextItem*> row;
    for (const report::TextItem* t : texts(page))
        if (std::abs(t->box.top() - top) < kTolerance)
            row.push_back(t);
    std::sort(row.begin(), row.end(), [](auto a, auto b) { return a->box.left() < b->box.left(); });
    QStringList out;
    for (const report::TextItem* t : row)
        out << t->text;
    return out;
}

QString pageText(const report::Page& page, int pageCount)
{
    QStringList parts;
    for (const report::TextItem* t : texts(page))
        parts << report::resolveText(*t, page.number, pageCount);
    return parts.join(QLatin1Char(' '));
}

std::vector<const report::LineItem*> lines(const report::Page& page)
{
    std::vector<const report::LineItem*> out;
    for (const report::Item& item : page.items)
        if (const auto* l = std::get_if<report::LineItem>(&item))
            out.push_back(l);
    return out;
}

} // namespace r212test
