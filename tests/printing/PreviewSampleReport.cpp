#include "PreviewSampleReport.h"
#include <stdexcept>

namespace printingtest {

using namespace report;

namespace {

Element text(const QString& name, QRectF rect, ElementKind kind, bool bold = false,
             Qt::Alignment alignment = Qt::AlignLeft, double points = 9.0)
{
    Element e;
    e.name = name;
    e.rect = rect;
    e.kind = std::move(kind);
    e.style.font = FontStyle{QStringLiteral("Arial"), points, bold};
    e.style.alignment = alignment;
    return e;
}

} // namespace

Template sampleListing(bool lotPerPage)
{
    Template t;
    t.documentName = QStringLiteral("Amostras");
    t.pageHeader.height = 22;
    t.pageHeader.add(text("titulo", QRectF(0, 0, 197, 7), Label{QStringLiteral("Controle de Amostras Produção")},
                          true, Qt::AlignHCenter, 14));
    t.pageHeader.add(text("pagina", QRectF(150, 9, 47, 5),
                          SystemVariable{SystemValue::PageNumberText, {}}, false, Qt::AlignRight));
    t.pageHeader.add(text("cab_lote", QRectF(0, 15, 30, 5), Label{QStringLiteral("Lote")}, true));
    t.pageHeader.add(text("cab_etiqueta", QRectF(32, 15, 40, 5), Label{QStringLiteral("Etiqueta")}, true));
    t.pageHeader.add(text("cab_peso", QRectF(150, 15, 47, 5), Label{QStringLiteral("Peso Líquido")}, true,
                          Qt::AlignRight));
    Element rule;
    rule.name = QStringLiteral("linha");
    rule.rect = QRectF(0, 21, 197, 0);
    rule.kind = Line{};
    t.pageHeader.add(rule);

    Group lot;
    lot.name = QStringLiteral("lote");
    lot.breakField = QStringLiteral("LOTE");
    lot.newPage = lotPerPage;
    lot.outline = true;
    lot.outlineField = QStringLiteral("LOTE");
    t.groups.push_back(lot);

    t.detail.height = 5.5;
    t.detail.add(text("lote", QRectF(0, 0, 30, 5), DataText{QStringLiteral("LOTE"), {}}));
    t.detail.add(text("etiqueta", QRectF(32, 0, 40, 5), DataText{QStringLiteral("ETIQUETA"), {}}));
    t.detail.add(text("peso", QRectF(150, 0, 47, 5), DataText{QStringLiteral("PESO"), QStringLiteral("#,##0.000")},
                      false, Qt::AlignRight));
    return t;
}

namespace {

std::vector<MemoryReader::Row> rows(int pages, int linesPerPage, int linesPerLot)
{
    std::vector<MemoryReader::Row> out;
    out.reserve(static_cast<size_t>(pages) * static_cast<size_t>(linesPerPage));
    for (int p = 1; p <= pages; ++p)
        for (int l = 1; l <= linesPerPage; ++l)
            out.push_back({QVariant(linesPerLot > 0 ? qlonglong((1000 + p) * 10 + (l - 1) / linesPerLot + 1)
                                                    : qlonglong(1000 + p)),
                           QVariant(QString::number(p * 1000 + l)),
                           QVariant(12.5 + (p * 7 + l) % 90 / 10.0)});
    return out;
}

} // namespace

SampleReport::Rows::Rows(int pages, int linesPerPage, int failAtRow, int linesPerLot)
    : MemoryReader({QStringLiteral("LOTE"), QStringLiteral("ETIQUETA"), QStringLiteral("PESO")},
                   rows(pages, linesPerPage, linesPerLot))
    , failAtRow_(failAtRow)
{
}

bool SampleReport::Rows::next()
{
    if (failAtRow_ > 0 && rowsRead() + 1 >= failAtRow_)
        throw std::runtime_error("ORA-03113: end-of-file on communication channel");
    return MemoryReader::next();
}

SampleReport::SampleReport(int pages, int linesPerPage, int failAtRow, int linesPerLot)
    : pages_(pages)
    , data_(pages, linesPerPage, failAtRow, linesPerLot)
    , report_(sampleListing(linesPerLot <= 0))
{
    report_.setPipeline(&data_);
    report_.setDeviceType(QStringLiteral("Screen"));
    report_.beforePrint = [this](Report&) { ++generations_; };
}

} // namespace printingtest
