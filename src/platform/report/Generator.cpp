#include "Generator.h"
#include "BandRenderer.h"
#include "BreakRules.h"
#include "CompiledTemplate.h"
#include "PageBuilder.h"
#include "ReportError.h"
#include "RunningTotal.h"
#include "TextMetrics.h"
#include "Units.h"
#include "ValueFormatter.h"
#include <algorithm>
#include <deque>

namespace report {
namespace {

// Room the page body must keep between the page header and footer.
constexpr double kMinimumBodyMm = 1.0;

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    return a == b;
}

} // namespace

struct Generator::State {
    State(Template t, DataReader* d, GenerationOptions o)
        : layout(std::move(t)),
          data(d),
          options(std::move(o)),
          renderer(metrics, options.formats, options.printedAt),
          fieldCount(d ? static_cast<int>(d->fieldNames().size()) : 0),
          compiled(CompiledTemplate::compile(layout, d ? d->fieldNames() : QStringList(), d != nullptr)),
          page(layout.page),
          headerMarks(layout.groups.size(), -1)
    {
        for (const TotalSlot& slot : compiled.totals)
            totals.emplace_back(slot.kind);
        if (options.observer)
            observeFields();
    }

    void observeFields();

    // Row flow.
    void advance();
    void start();
    void processRow();
    bool fetch(RowValues& row);
    int changedLevel() const;
    void openGroupsFrom(int level);
    void closeGroup(int level);

    // Page flow.
    void beginPage();
    void endPage();
    void breakPage(int anchor);
    int placeBand(MarkKind kind, int level, const CompiledBand& band);
    void makeRoom(MarkKind kind, double height);
    void placeSplit(double height);
    // The text of the outline node of a group of `level` starting at the current row.
    QString outlineText(int level) const;
    void placeNoData();
    const RowValues* row() const { return hasCurrent ? &current : nullptr; }
    double left() const { return layout.page.margins.left(); }

    Template layout;
    DataReader* data;
    GenerationOptions options;
    TextMetrics metrics;
    BandRenderer renderer;
    int fieldCount;
    CompiledTemplate compiled;
    std::vector<RunningTotal> totals;
    PageBuilder page;

    enum class Phase { Start, Rows, Done } phase = Phase::Start;
    RowValues current;
    RowValues lookahead;
    bool hasCurrent = false;
    int openGroups = 0;
    std::vector<int> headerMarks;   // per group: its header's mark on the page being built, or -1
    std::vector<Item> scratch;      // the band being placed
    std::vector<Item> aux;          // page header and footer, reprinted headers
    int pageNumber = 0;
    int handedOut = 0;              // pages returned by next()
    std::deque<PagePtr> made;       // finished, not handed out yet
    std::vector<PagePtr> pages;
    std::vector<int> observed;      // the observer's fields' positions in a row
};

void Generator::State::observeFields()
{
    const QStringList names = data ? data->fieldNames() : QStringList();
    for (const QString& name : options.observer->observedFields()) {
        int position = -1;
        for (int f = 0; f < names.size() && position < 0; ++f)
            if (names[f].compare(name, Qt::CaseInsensitive) == 0)
                position = f;
        if (position < 0 && data)
            throw ReportError(QStringLiteral("O campo \"%1\" não existe nos dados do relatório.").arg(name));
        observed.push_back(position);
        if (position >= 0
            && std::find(compiled.usedFields.begin(), compiled.usedFields.end(), position) == compiled.usedFields.end())
            compiled.usedFields.push_back(position);
    }
}

void Generator::State::advance()
{
    switch (phase) {
    case Phase::Start:
        start();
        break;
    case Phase::Rows:
        processRow();
        break;
    case Phase::Done:
        break;
    }
}

void Generator::State::start()
{
    if (data) {
        data->rewind();
        hasCurrent = fetch(current);
    }
    if (options.observer)
        options.observer->begin(observed);
    beginPage();
    if (!hasCurrent) {
        if (options.observer)
            options.observer->end();
        placeNoData();
        endPage();
        phase = Phase::Done;
        return;
    }
    openGroupsFrom(0);
    phase = Phase::Rows;
}

void Generator::State::processRow()
{
    if (options.observer)
        options.observer->row(current);
    for (size_t i = 0; i < totals.size(); ++i) {
        const int field = compiled.totals[i].field;
        totals[i].add(field < 0 ? QVariant(true) : current[static_cast<size_t>(field)]);
    }
    placeBand(MarkKind::Detail, -1, compiled.detail);

    const bool more = fetch(lookahead);
    const int level = more ? changedLevel() : 0;
    for (int g = openGroups - 1; g >= level; --g)
        closeGroup(g);
    if (!more) {
        if (options.observer)
            options.observer->end();
        placeBand(MarkKind::Other, -1, compiled.summary);
        endPage();
        phase = Phase::Done;
        return;
    }
    std::swap(current, lookahead);
    openGroupsFrom(level);
}

bool Generator::State::fetch(RowValues& values)
{
    if (!data || !data->next())
        return false;
    values.resize(static_cast<size_t>(fieldCount));
    for (int f : compiled.usedFields)
        values[static_cast<size_t>(f)] = data->value(f);
    return true;
}

int Generator::State::changedLevel() const
{
    for (size_t g = 0; g < compiled.breakFields.size(); ++g) {
        const auto f = static_cast<size_t>(compiled.breakFields[g]);
        if (!sameValue(current[f], lookahead[f]))
            return static_cast<int>(g);
    }
    return static_cast<int>(compiled.breakFields.size());
}

void Generator::State::openGroupsFrom(int level)
{
    for (int g = level; g < static_cast<int>(layout.groups.size()); ++g) {
        for (size_t i = 0; i < totals.size(); ++i)
            if (compiled.totals[i].resetGroup == g)
                totals[i].reset();
        if (layout.groups[static_cast<size_t>(g)].newPage && page.hasBody())
            breakPage(-1);
        headerMarks[static_cast<size_t>(g)] = placeBand(MarkKind::GroupHeader, g, compiled.groupHeaders[static_cast<size_t>(g)]);
        openGroups = g + 1;
    }
}

void Generator::State::closeGroup(int level)
{
    placeBand(MarkKind::GroupFooter, level, compiled.groupFooters[static_cast<size_t>(level)]);
    headerMarks[static_cast<size_t>(level)] = -1;
    openGroups = level;
}

void Generator::State::beginPage()
{
    page.begin(++pageNumber);
    aux.clear();
    double headerHeight = 0;
    if (compiled.pageHeader.printable())
        headerHeight = renderer.render(compiled.pageHeader, row(), totals, left(), aux);
    page.append(aux, headerHeight);
    const double footerHeight = compiled.pageFooter.printable() ? layout.pageFooter.height : 0.0;
    const double bottom = layout.page.size().height() - layout.page.margins.bottom() - footerHeight;
    if (bottom - page.y() < kMinimumBodyMm)
        throw ReportError(QStringLiteral("O cabeçalho e o rodapé de página não deixam espaço para os dados."));
    page.setBody(page.y(), bottom);
}

void Generator::State::endPage()
{
    aux.clear();
    if (compiled.pageFooter.printable()) {
        renderer.render(compiled.pageFooter, row(), totals, left(), aux);
        page.appendAt(aux, page.bodyBottom());
    }
    made.push_back(page.finish());
}

void Generator::State::breakPage(int anchor)
{
    const bool moving = anchor >= 0;
    // Groups whose headers travel with the block keep their marks, relative to it.
    std::vector<int> moved(headerMarks.size(), -1);
    Block block;
    if (moving) {
        for (int g = 0; g < openGroups; ++g)
            if (headerMarks[static_cast<size_t>(g)] >= anchor)
                moved[static_cast<size_t>(g)] = headerMarks[static_cast<size_t>(g)] - anchor;
        block = page.takeFrom(anchor);
    }
    endPage();
    beginPage();
    for (int g = 0; g < openGroups; ++g) {
        const auto gi = static_cast<size_t>(g);
        headerMarks[gi] = -1;
        if (moved[gi] < 0 && layout.groups[gi].reprintHeader && compiled.groupHeaders[gi].printable()) {
            aux.clear();
            const double h = renderer.render(compiled.groupHeaders[gi], row(), totals, left(), aux);
            // A reprinted header is no checkpoint: the group began on an earlier page.
            page.addMark(MarkKind::Other, g);
            page.append(aux, h);
        }
    }
    if (moving) {
        const int base = page.put(std::move(block));
        for (size_t g = 0; g < moved.size(); ++g)
            if (moved[g] >= 0)
                headerMarks[g] = base + moved[g];
    }
}

void Generator::State::makeRoom(MarkKind kind, double height)
{
    while (!page.fits(height)) {
        std::vector<int> keep;
        for (int g = 0; g < openGroups; ++g)
            if (layout.groups[static_cast<size_t>(g)].keepTogether)
                keep.push_back(headerMarks[static_cast<size_t>(g)]);
        const int anchor = breakAnchor(page.marks(), kind, keep);
        if (anchor >= 0 && page.marks()[static_cast<size_t>(anchor)].y > page.bodyTop() + units::kEpsilonMm)
            breakPage(anchor);
        else if (page.hasBody())
            breakPage(-1);
        else
            return;   // taller than an empty page: placeSplit cuts it
    }
}

int Generator::State::placeBand(MarkKind kind, int level, const CompiledBand& band)
{
    scratch.clear();
    const double height = band.printable() ? renderer.render(band, row(), totals, left(), scratch) : 0.0;
    makeRoom(kind, height);
    const int mark = page.addMark(kind, level);
    if (kind == MarkKind::GroupHeader) {
        const Group& group = layout.groups[static_cast<size_t>(level)];
        if (group.outline)
            page.addOutline(outlineText(level), level);
    }
    if (page.fits(height)) {
        page.append(scratch, height);
        return mark;
    }
    placeSplit(height);
    return -1;   // the band ended on a later page
}

QString Generator::State::outlineText(int level) const
{
    const auto text = [&](int field) {
        return field >= 0 ? formatValue(current[static_cast<size_t>(field)], {}, options.formats) : QString();
    };
    const Group& group = layout.groups[static_cast<size_t>(level)];
    if (!group.outlineText)
        return text(compiled.outlineFields[static_cast<size_t>(level)]);
    QStringList texts;
    for (int field : compiled.outlineTextFields[static_cast<size_t>(level)])
        texts << text(field);
    return group.outlineText(texts);
}

void Generator::State::placeSplit(double height)
{
    std::vector<Item> items = std::move(scratch);
    while (!page.fits(height)) {
        // Cut where the page ends, but above any line of text the cut would go through.
        double cut = page.room();
        for (bool lowered = true; lowered;) {
            lowered = false;
            for (const Item& item : items) {
                if (std::holds_alternative<TextItem>(item) && itemTop(item) < cut - units::kEpsilonMm
                    && itemBottom(item) > cut + units::kEpsilonMm && itemTop(item) > units::kEpsilonMm) {
                    cut = itemTop(item);
                    lowered = true;
                }
            }
        }
        if (cut <= units::kEpsilonMm)
            cut = std::max(page.room(), kMinimumBodyMm);
        std::vector<Item> head, tail;
        for (Item& item : items)
            (itemTop(item) < cut - units::kEpsilonMm ? head : tail).push_back(std::move(item));
        page.append(head, cut);
        breakPage(-1);
        for (Item& item : tail)
            translate(item, -cut);
        items = std::move(tail);
        height -= cut;
    }
    page.append(items, height);
    scratch = std::move(items);
    scratch.clear();
}

void Generator::State::placeNoData()
{
    const TextStyle& style = layout.noDataStyle;
    const double height = metrics.lineHeight(style.font);
    aux.clear();
    aux.push_back(TextItem{QRectF(left(), 0, layout.page.printableWidth(), height), layout.noDataText, style.font,
                           style.color, style.alignment, LateText::None});
    page.addMark(MarkKind::Other, -1);
    page.append(aux, height);
}

Generator::Generator(Template layout, DataReader* data, GenerationOptions options)
    : s_(std::make_unique<State>(std::move(layout), data, std::move(options)))
{
}

Generator::~Generator() = default;

PagePtr Generator::next()
{
    while (s_->made.empty() && s_->phase != State::Phase::Done)
        s_->advance();
    if (s_->made.empty())
        return {};
    PagePtr page = std::move(s_->made.front());
    s_->made.pop_front();
    ++s_->handedOut;
    return page;
}

bool Generator::step()
{
    PagePtr page = next();
    if (!page)
        return false;
    s_->pages.push_back(std::move(page));
    return true;
}

int Generator::pagesMade() const { return s_->handedOut; }

bool Generator::finished() const { return s_->phase == State::Phase::Done && s_->made.empty(); }

const std::vector<PagePtr>& Generator::pages() const { return s_->pages; }

const std::vector<PagePtr>& Generator::run()
{
    while (step()) {
    }
    return s_->pages;
}

} // namespace report
