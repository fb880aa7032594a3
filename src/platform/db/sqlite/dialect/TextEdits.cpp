#include "TextEdits.h"
#include <algorithm>

namespace db::sqlite {

TextEdits::Piece TextEdits::inside(int id) const
{
    const Edit& e = edits_[size_t(id)];
    return {{}, e.begin, e.end, id};
}

int TextEdits::replace(int begin, int end, std::vector<Piece> pieces)
{
    const int id = int(edits_.size());
    for (Piece& p : pieces)
        if (p.begin >= 0 && p.owner < 0)
            p.owner = id;
    edits_.push_back({begin, end, std::move(pieces)});
    return id;
}

bool TextEdits::touches(int begin, int end) const
{
    for (const Edit& e : edits_)
        if (e.begin >= begin && e.end <= end)
            return true;
    return false;
}

std::string TextEdits::render(int begin, int end) const
{
    std::string out;
    out.reserve(size_t(end - begin) + edits_.size() * 16);
    renderInto(out, begin, end, -1);
    return out;
}

void TextEdits::renderInto(std::string& out, int begin, int end, int owner) const
{
    const Edit* own = owner >= 0 ? &edits_[size_t(owner)] : nullptr;
    std::vector<int> inner;
    for (int id = 0; id < int(edits_.size()); ++id) {
        const Edit& e = edits_[size_t(id)];
        if (id == owner || e.begin < begin || e.end > end)
            continue;
        // A later replacement of the owner's own range wraps the owner: it is outside.
        if (own && e.begin == own->begin && e.end == own->end && id > owner)
            continue;
        inner.push_back(id);
    }
    // Outermost first: earliest start, then longest, then latest made.
    std::sort(inner.begin(), inner.end(), [this](int a, int b) {
        const Edit& x = edits_[size_t(a)];
        const Edit& y = edits_[size_t(b)];
        if (x.begin != y.begin)
            return x.begin < y.begin;
        if (x.end != y.end)
            return x.end > y.end;
        return a > b;
    });
    int cursor = begin;
    for (int id : inner) {
        const Edit& e = edits_[size_t(id)];
        if (e.begin < cursor)
            continue;   // nested in a replacement already written
        out.append(source_.substr(size_t(cursor), size_t(e.begin - cursor)));
        for (const Piece& p : e.pieces) {
            if (p.begin < 0)
                out += p.text;
            else
                renderInto(out, p.begin, p.end, p.owner);
        }
        cursor = e.end;
    }
    out.append(source_.substr(size_t(cursor), size_t(end - cursor)));
}

} // namespace db::sqlite
