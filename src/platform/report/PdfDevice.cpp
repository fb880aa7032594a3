#include "PdfDevice.h"
#include "LateText.h"
#include "Overloaded.h"
#include "ReportError.h"
#include "Units.h"
#include "pdf/ContentStream.h"
#include "pdf/PdfFont.h"
#include "pdf/PdfOutline.h"
#include "pdf/PdfWriter.h"
#include <QBuffer>
#include <QHash>
#include <QSaveFile>
#include <unordered_map>

namespace report {
namespace {

using pdf::ContentStream;
using pdf::PdfFont;
using pdf::PdfWriter;

constexpr double kPointsPerMm = units::kPointsPerInch / units::kMmPerInch;

QByteArray pdfDate(const QDateTime& at)
{
    const int offset = at.offsetFromUtc() / 60;
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : QByteArray(offset > 0 ? "+" : "-")
                                              + QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\''
                                              + QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + '\'';
    return "(D:" + at.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone + ')';
}

// A late item waiting for the page count, and the form on its page that will show it.
struct PendingLate {
    int form;
    int pageNumber;
    QSizeF pageSize;
    TextItem item;
};

struct FontHash {
    size_t operator()(const FontStyle& f) const noexcept { return qHash(f); }
};

} // namespace

struct PdfDevice::State {
    State(const QString& fileName, PdfInfo i) : file(fileName), info(std::move(i)) {}

    QSaveFile file;
    QString fileName;
    PdfInfo info;
    std::unique_ptr<PdfWriter> out;
    int catalog = 0, pageTree = 0, fontDict = 0, infoObject = 0;
    std::vector<int> pageObjects;
    pdf::OutlineCollector outline;
    std::vector<std::unique_ptr<PdfFont>> fonts;
    // Faces by family, weight and slant; sizes share a face.
    std::unordered_map<FontStyle, size_t, FontHash> fontIndex;
    std::unordered_map<qint64, int> images;   // QImage::cacheKey -> object
    std::vector<PendingLate> late;
    ContentStream content{0.0};

    size_t face(const FontStyle& style);
    QByteArray fontName(size_t face) const { return "F" + QByteArray::number(static_cast<qulonglong>(face)); }
    void drawText(ContentStream& to, const TextItem& t, const QString& text, double pointSize);
    int imageObject(const QImage& image);
    void writeLate(const PendingLate& pending, int pageCount);
};

size_t PdfDevice::State::face(const FontStyle& style)
{
    FontStyle key = style;
    key.pointSize = 0;
    key.underline = false;
    auto it = fontIndex.find(key);
    if (it != fontIndex.end())
        return it->second;
    fonts.push_back(std::make_unique<PdfFont>(key, out->reserve()));
    return fontIndex.emplace(key, fonts.size() - 1).first->second;
}

void PdfDevice::State::drawText(ContentStream& to, const TextItem& t, const QString& text, double pointSize)
{
    if (text.isEmpty())
        return;
    const size_t f = face(t.font);
    PdfFont& font = *fonts[f];
    double widthEm = 0;
    const QByteArray glyphs = font.encode(text, widthEm);
    const double widthMm = units::pointsToMm(widthEm * pointSize);
    double x = t.box.left();
    if (t.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double laidOut = units::pointsToMm(font.shapedWidthEm(text) * pointSize);
        x = (t.alignment & Qt::AlignRight) ? t.box.right() - laidOut : t.box.left() + (t.box.width() - laidOut) / 2;
    }
    const double baseline = t.box.top() + units::pointsToMm(font.ascentEm() * pointSize);
    to.text(fontName(f), pointSize, t.color, x, baseline, glyphs);
    if (t.font.underline) {
        const double y = baseline + units::pointsToMm(pointSize * 0.1);
        to.line(QLineF(x, y, x + widthMm, y), pointSize * 0.07, t.color);
    }
}

int PdfDevice::State::imageObject(const QImage& source)
{
    auto it = images.find(source.cacheKey());
    if (it != images.end())
        return it->second;
    const bool alpha = source.hasAlphaChannel();
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(rgb.width() * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    const QByteArray size = " /Width " + QByteArray::number(rgb.width()) + " /Height " + QByteArray::number(rgb.height());
    int mask = 0;
    if (alpha) {
        const QImage a = source.convertToFormat(QImage::Format_Alpha8);
        QByteArray levels;
        for (int y = 0; y < a.height(); ++y)
            levels.append(reinterpret_cast<const char*>(a.constScanLine(y)), a.width());
        mask = out->reserve();
        out->stream(mask, levels, "/Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceGray /BitsPerComponent 8");
    }
    const int object = out->reserve();
    out->stream(object, pixels,
                "/Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceRGB /BitsPerComponent 8"
                    + (mask ? " /SMask " + QByteArray::number(mask) + " 0 R" : QByteArray()));
    images.emplace(source.cacheKey(), object);
    return object;
}

void PdfDevice::State::writeLate(const PendingLate& p, int pageCount)
{
    const size_t f = face(p.item.font);
    PdfFont& font = *fonts[f];
    const double size = p.item.font.pointSize;
    const FittedText fitted = fitLateText(p.item, p.pageNumber, pageCount, [&](const QString& text) {
        return units::pointsToMm(font.widthEm(text) * size);
    });
    ContentStream form(p.pageSize.height());
    drawText(form, p.item, fitted.text, fitted.pointSize);
    out->stream(p.form, form.data(),
                "/Type /XObject /Subtype /Form /BBox [0 0 " + PdfWriter::number(p.pageSize.width() * kPointsPerMm) + ' '
                    + PdfWriter::number(p.pageSize.height() * kPointsPerMm) + "] /Resources << /Font "
                    + QByteArray::number(fontDict) + " 0 R >>");
}

PdfDevice::PdfDevice(const QString& fileName, PdfInfo info) : s_(std::make_unique<State>(fileName, std::move(info)))
{
    if (fileName.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o nome do arquivo PDF."));
    s_->fileName = fileName;
    if (!s_->file.open(QIODevice::WriteOnly))
        throw ReportError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, s_->file.errorString()));
    s_->out = std::make_unique<PdfWriter>(s_->file);
    s_->catalog = s_->out->reserve();
    s_->pageTree = s_->out->reserve();
    s_->fontDict = s_->out->reserve();
    s_->infoObject = s_->out->reserve();
}

PdfDevice::~PdfDevice() = default;

int PdfDevice::pageCount() const { return static_cast<int>(s_->pageObjects.size()); }

void PdfDevice::addPage(const Page& page)
{
    State& s = *s_;
    ContentStream& c = s.content;
    c = ContentStream(page.size.height());
    QByteArray xobjects;
    int lateCount = 0;
    for (const Item& item : page.items) {
        std::visit(Overloaded{
                       [&](const TextItem& t) {
                           if (t.late == LateText::None) {
                               s.drawText(c, t, t.text, t.font.pointSize);
                               return;
                           }
                           const QByteArray name = "L" + QByteArray::number(lateCount++);
                           const int form = s.out->reserve();
                           s.late.push_back({form, page.number, page.size, t});
                           xobjects += " /" + name + ' ' + QByteArray::number(form) + " 0 R";
                           c.form(name);
                       },
                       [&](const LineItem& l) { c.line(QLineF(l.from, l.to), l.widthPoints, l.color); },
                       [&](const RectItem& r) { c.rect(r.rect, r.fill, r.border, r.borderPoints); },
                       [&](const ImageItem& i) {
                           if (i.image.isNull())
                               return;
                           const int object = s.imageObject(i.image);
                           const QByteArray name = "I" + QByteArray::number(object);
                           if (!xobjects.contains(" /" + name + ' '))
                               xobjects += " /" + name + ' ' + QByteArray::number(object) + " 0 R";
                           c.image(name, i.target, i.clip.contains(i.target) ? QRectF() : i.clip);
                       },
                       [&](const CheckBoxItem& cb) {
                           // A square box at the element's top left, with a tick when checked.
                           const double side = std::min(cb.box.width(), cb.box.height());
                           const QRectF box(cb.box.topLeft(), QSizeF(side, side));
                           c.rect(box, QColor(), cb.color, units::mmToPoints(side * 0.06));
                           if (cb.checked) {
                               const QPointF tick[] = {
                                   {box.left() + side * 0.2, box.top() + side * 0.52},
                                   {box.left() + side * 0.42, box.top() + side * 0.75},
                                   {box.left() + side * 0.8, box.top() + side * 0.25}};
                               c.polyline(tick, 3, units::mmToPoints(side * 0.12), cb.color);
                           }
                       },
                   },
                   item);
    }
    const int contents = s.out->reserve();
    s.out->stream(contents, c.data(), {}, true);
    const int object = s.out->reserve();
    s.out->beginObject(object);
    s.out->raw("<< /Type /Page /Parent " + QByteArray::number(s.pageTree) + " 0 R /MediaBox [0 0 "
               + PdfWriter::number(page.size.width() * kPointsPerMm) + ' '
               + PdfWriter::number(page.size.height() * kPointsPerMm) + "] /Resources << /Font "
               + QByteArray::number(s.fontDict) + " 0 R"
               + (xobjects.isEmpty() ? QByteArray() : " /XObject <<" + xobjects + " >>") + " >> /Contents "
               + QByteArray::number(contents) + " 0 R >>");
    s.out->endObject();
    s.pageObjects.push_back(object);
    s.outline.addPage(page, object);
    if (s.out->failed())
        throw ReportError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(s.fileName, s.file.errorString()));
}

void PdfDevice::finish()
{
    State& s = *s_;
    if (s.pageObjects.empty())
        throw ReportError(QStringLiteral("O relatório não tem páginas para gravar."));
    const int count = pageCount();
    for (const PendingLate& p : s.late)
        s.writeLate(p, count);
    s.late.clear();

    PdfWriter& out = *s.out;
    QByteArray kids;
    for (int page : s.pageObjects)
        kids += QByteArray::number(page) + " 0 R ";
    out.beginObject(s.pageTree);
    out.raw("<< /Type /Pages /Count " + QByteArray::number(count) + " /Kids [" + kids + "] >>");
    out.endObject();

    for (const auto& font : s.fonts)
        font->write(out);
    QByteArray fontEntries;
    for (size_t f = 0; f < s.fonts.size(); ++f)
        fontEntries += " /" + s.fontName(f) + ' ' + QByteArray::number(s.fonts[f]->object()) + " 0 R";
    out.beginObject(s.fontDict);
    out.raw("<<" + fontEntries + " >>");
    out.endObject();

    const int outlineRoot = s.outline.write(out);
    out.beginObject(s.catalog);
    out.raw("<< /Type /Catalog /Pages " + QByteArray::number(s.pageTree) + " 0 R"
            + (outlineRoot ? " /Outlines " + QByteArray::number(outlineRoot) + " 0 R /PageMode /UseOutlines"
                           : QByteArray())
            + " >>");
    out.endObject();

    const QDateTime created = s.info.created.isValid() ? s.info.created : QDateTime::currentDateTime();
    out.beginObject(s.infoObject);
    out.raw("<< /Title " + PdfWriter::text(s.info.title) + " /Creator " + PdfWriter::text(s.info.creator)
            + " /Producer " + PdfWriter::text(QStringLiteral("Qt %1").arg(QLatin1String(qVersion())))
            + " /CreationDate " + pdfDate(created) + " >>");
    out.endObject();
    out.finish(s.catalog, s.infoObject);
    if (out.failed() || !s.file.commit())
        throw ReportError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(s.fileName, s.file.errorString()));
}

void PdfDevice::write(const std::vector<PagePtr>& pages, const QString& fileName, const PdfInfo& info)
{
    if (fileName.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o nome do arquivo PDF."));
    if (pages.empty())
        throw ReportError(QStringLiteral("O relatório não tem páginas para gravar."));
    PdfDevice device(fileName, info);
    for (const PagePtr& page : pages)
        device.addPage(*page);
    device.finish();
}

} // namespace report
