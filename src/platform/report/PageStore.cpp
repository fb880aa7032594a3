#include "PageStore.h"
#include "Overloaded.h"
#include "ReportError.h"
#include <QDir>
#include <array>
#include <cstring>
#include <type_traits>
#include <zstd.h>

namespace report {
namespace {

// A page's items on file, one tag byte each before its fields.
enum class Tag : quint8 { Text = 1, Line, Rect, Image, CheckBox };

// zstd's fastest level: an R212 page of about 32 KB in memory's terms takes a few KB on disk,
// in a small part of the time it takes to make the page (zlib took longer than making it).
constexpr int kCompression = 1;

ReportError storeError()
{
    return ReportError(QStringLiteral("Não foi possível guardar as páginas do relatório em arquivo temporário "
                                      "(verifique o espaço livre em disco)."));
}

ReportError readBackError()
{
    return ReportError(QStringLiteral("As páginas guardadas do relatório não puderam ser lidas de volta."));
}

[[noreturn]] PagePtr corrupt() { throw readBackError(); }

} // namespace

PageStore::PageStore(int keepDecoded) : keepDecoded_(std::max(1, keepDecoded)) {}

PageStore::~PageStore() = default;

void PageStore::FreeContext::operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
void PageStore::FreeContext::operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }

void PageStore::clear()
{
    file_.reset();
    end_ = 0;
    index_.clear();
    fonts_.clear();
    fontIndex_.clear();
    images_.clear();
    imageIndex_.clear();
    recent_.clear();
}

namespace {

// Raw values in the process's own byte order: the file is read back only by the process that
// wrote it, and copying bytes is far cheaper than a portable stream.
class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}
    template <typename T>
    void raw(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void rect(const QRectF& r) { raw(std::array<double, 4>{r.x(), r.y(), r.width(), r.height()}); }
    void point(const QPointF& p) { raw(std::array<double, 2>{p.x(), p.y()}); }
    void text(const QString& t)
    {
        raw(quint32(t.size()));
        out_.append(reinterpret_cast<const char*>(t.constData()), t.size() * qsizetype(sizeof(QChar)));
    }
    // Display lists hold RGB colours or none; another kind is kept as the RGB it draws.
    void color(const QColor& c)
    {
        raw(quint8(c.isValid()));
        if (c.isValid())
            raw(c.rgba64());
    }

private:
    QByteArray& out_;
};

class Reader {
public:
    explicit Reader(const QByteArray& in) : at_(in.constData()), end_(in.constData() + in.size()) {}
    bool ok() const { return ok_; }
    template <typename T>
    T raw()
    {
        T value{};
        if (!take(sizeof value))
            return value;
        std::memcpy(&value, at_ - sizeof value, sizeof value);
        return value;
    }
    QRectF rect()
    {
        const auto v = raw<std::array<double, 4>>();
        return QRectF(v[0], v[1], v[2], v[3]);
    }
    QPointF point()
    {
        const auto v = raw<std::array<double, 2>>();
        return QPointF(v[0], v[1]);
    }
    QString text()
    {
        const auto size = raw<quint32>();
        if (!take(qsizetype(size) * qsizetype(sizeof(QChar))))
            return {};
        return QString(reinterpret_cast<const QChar*>(at_ - qsizetype(size) * qsizetype(sizeof(QChar))), size);
    }
    QColor color()
    {
        if (!raw<quint8>())
            return QColor();
        return QColor::fromRgba64(raw<QRgba64>());
    }

private:
    bool take(qsizetype bytes)
    {
        if (!ok_ || bytes > end_ - at_) {
            ok_ = false;
            return false;
        }
        at_ += bytes;
        return true;
    }

    const char* at_;
    const char* end_;
    bool ok_ = true;
};

// The number of a value that pages repeat (a font, a picture), kept once in `table`.
template <typename Key, typename Value>
quint32 intern(std::vector<Value>& table, QHash<Key, quint32>& numbers, const Key& key, const Value& value)
{
    auto at = numbers.constFind(key);
    if (at != numbers.constEnd())
        return *at;
    const auto number = static_cast<quint32>(table.size());
    table.push_back(value);
    numbers.insert(key, number);
    return number;
}

} // namespace

QByteArray PageStore::encode(const Page& page)
{
    QByteArray bytes;
    bytes.reserve(64 * 1024);
    Writer out(bytes);
    auto fontNo = [this](const FontStyle& font) { return intern(fonts_, fontIndex_, font, font); };
    auto imageNo = [this](const QImage& image) { return intern(images_, imageIndex_, image.cacheKey(), image); };
    out.raw(qint32(page.number));
    out.raw(std::array<double, 6>{page.size.width(), page.size.height(), page.margins.left(), page.margins.top(),
                                  page.margins.right(), page.margins.bottom()});
    out.raw(quint32(page.items.size()));
    for (const Item& item : page.items) {
        std::visit(Overloaded{
                       [&](const TextItem& t) {
                           out.raw(quint8(Tag::Text));
                           out.rect(t.box);
                           out.text(t.text);
                           out.raw(fontNo(t.font));
                           out.color(t.color);
                           out.raw(qint32(t.alignment.toInt()));
                           out.raw(quint8(t.late));
                       },
                       [&](const LineItem& l) {
                           out.raw(quint8(Tag::Line));
                           out.point(l.from);
                           out.point(l.to);
                           out.raw(l.widthPoints);
                           out.color(l.color);
                       },
                       [&](const RectItem& r) {
                           out.raw(quint8(Tag::Rect));
                           out.rect(r.rect);
                           out.color(r.fill);
                           out.color(r.border);
                           out.raw(r.borderPoints);
                       },
                       [&](const ImageItem& i) {
                           out.raw(quint8(Tag::Image));
                           out.rect(i.target);
                           out.rect(i.clip);
                           out.raw(imageNo(i.image));
                       },
                       [&](const CheckBoxItem& c) {
                           out.raw(quint8(Tag::CheckBox));
                           out.rect(c.box);
                           out.raw(quint8(c.checked));
                           out.color(c.color);
                       },
                   },
                   item);
    }
    out.raw(quint32(page.outline.size()));
    for (const OutlineEntry& entry : page.outline) {
        out.text(entry.text);
        out.raw(qint32(entry.level));
        out.raw(entry.y);
    }
    if (!compressor_)
        compressor_.reset(ZSTD_createCCtx());
    QByteArray packed(qsizetype(ZSTD_compressBound(size_t(bytes.size()))), Qt::Uninitialized);
    const size_t size = ZSTD_compressCCtx(compressor_.get(), packed.data(), size_t(packed.size()), bytes.constData(),
                                          size_t(bytes.size()), kCompression);
    if (ZSTD_isError(size))
        throw storeError();
    packed.truncate(qsizetype(size));
    return packed;
}

PagePtr PageStore::decode(const QByteArray& stored)
{
    const unsigned long long size = ZSTD_getFrameContentSize(stored.constData(), size_t(stored.size()));
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > (1u << 30))
        return corrupt();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!decompressor_)
        decompressor_.reset(ZSTD_createDCtx());
    if (ZSTD_decompressDCtx(decompressor_.get(), bytes.data(), size_t(bytes.size()), stored.constData(),
                            size_t(stored.size())) != size)
        return corrupt();
    Reader in(bytes);
    auto page = std::make_shared<Page>();
    page->number = in.raw<qint32>();
    const auto frame = in.raw<std::array<double, 6>>();
    page->size = QSizeF(frame[0], frame[1]);
    page->margins = QMarginsF(frame[2], frame[3], frame[4], frame[5]);
    const auto items = in.raw<quint32>();
    page->items.reserve(std::min<quint32>(items, 100000));
    for (quint32 n = 0; n < items && in.ok(); ++n) {
        switch (Tag(in.raw<quint8>())) {
        case Tag::Text: {
            TextItem t;
            t.box = in.rect();
            t.text = in.text();
            const auto font = in.raw<quint32>();
            t.color = in.color();
            t.alignment = Qt::Alignment::fromInt(in.raw<qint32>());
            t.late = static_cast<LateText>(in.raw<quint8>());
            if (font >= fonts_.size())
                return corrupt();
            t.font = fonts_[font];
            page->items.emplace_back(std::move(t));
            break;
        }
        case Tag::Line: {
            LineItem l;
            l.from = in.point();
            l.to = in.point();
            l.widthPoints = in.raw<double>();
            l.color = in.color();
            page->items.emplace_back(std::move(l));
            break;
        }
        case Tag::Rect: {
            RectItem r;
            r.rect = in.rect();
            r.fill = in.color();
            r.border = in.color();
            r.borderPoints = in.raw<double>();
            page->items.emplace_back(std::move(r));
            break;
        }
        case Tag::Image: {
            ImageItem i;
            i.target = in.rect();
            i.clip = in.rect();
            const auto image = in.raw<quint32>();
            if (image >= images_.size())
                return corrupt();
            i.image = images_[image];
            page->items.emplace_back(std::move(i));
            break;
        }
        case Tag::CheckBox: {
            CheckBoxItem c;
            c.box = in.rect();
            c.checked = in.raw<quint8>() != 0;
            c.color = in.color();
            page->items.emplace_back(std::move(c));
            break;
        }
        default:
            return corrupt();
        }
    }
    const auto entries = in.raw<quint32>();
    for (quint32 n = 0; n < entries && in.ok(); ++n) {
        OutlineEntry entry;
        entry.text = in.text();
        entry.level = in.raw<qint32>();
        entry.y = in.raw<double>();
        page->outline.push_back(std::move(entry));
    }
    if (!in.ok())
        return corrupt();
    return page;
}

void PageStore::remember(int number, PagePtr page)
{
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
        if (it->first == number) {
            recent_.splice(recent_.begin(), recent_, it);
            return;
        }
    }
    recent_.emplace_front(number, std::move(page));
    if (static_cast<int>(recent_.size()) > keepDecoded_)
        recent_.pop_back();
}

void PageStore::add(const PagePtr& page)
{
    if (!file_) {
        file_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("zepra-pages-XXXXXX")));
        if (!file_->open()) {
            file_.reset();
            throw storeError();
        }
    }
    const QByteArray bytes = encode(*page);
    if (!file_->seek(end_) || file_->write(bytes) != bytes.size() || !file_->flush()) {
        // Whatever part of the page reached the file lies past the end and is written over.
        throw storeError();
    }
    index_.push_back(Place{end_, static_cast<qint32>(bytes.size())});
    end_ += bytes.size();
    remember(count(), page);
}

PagePtr PageStore::page(int number)
{
    if (number < 1 || number > count())
        return nullptr;
    for (const auto& [held, page] : recent_) {
        if (held == number) {
            PagePtr found = page;
            remember(number, found);
            return found;
        }
    }
    const Place place = index_[static_cast<size_t>(number - 1)];
    if (!file_->seek(place.offset))
        throw readBackError();
    const QByteArray bytes = file_->read(place.length);
    if (bytes.size() != place.length)
        throw readBackError();
    PagePtr found = decode(bytes);
    remember(number, found);
    return found;
}

} // namespace report
