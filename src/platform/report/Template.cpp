#include "Template.h"

namespace report {
namespace {
template <class Tpl>
auto findElement(Tpl& t, const QString& name) -> decltype(&t.detail.elements.front())
{
    auto inBand = [&name](auto& band) -> decltype(&band.elements.front()) {
        for (auto& e : band.elements)
            if (e.name.compare(name, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    };
    if (auto* e = inBand(t.pageHeader))
        return e;
    for (auto& g : t.groups) {
        if (auto* e = inBand(g.header))
            return e;
        if (auto* e = inBand(g.footer))
            return e;
    }
    for (auto* band : {&t.detail, &t.summary, &t.pageFooter})
        if (auto* e = inBand(*band))
            return e;
    return nullptr;
}
} // namespace

Element* Template::element(const QString& name) { return findElement(*this, name); }
const Element* Template::element(const QString& name) const { return findElement(*this, name); }

} // namespace report
