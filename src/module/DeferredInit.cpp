#include "DeferredInit.h"
#include <vector>

namespace module {
namespace {
struct Entry {
    std::function<void()> init;
    std::function<void()> fin;
    bool started = false;
};
std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}
} // namespace

void registerDeferred(std::function<void()> init, std::function<void()> fin)
{
    entries().push_back({std::move(init), std::move(fin)});
}

void runDeferredInit()
{
    for (Entry& e : entries()) {
        if (e.started)
            continue;
        if (e.init)
            e.init();
        e.started = true;
    }
}

void runDeferredFinalization()
{
    auto& list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->started)
            continue;
        it->started = false;
        if (it->fin)
            it->fin();
    }
}

} // namespace module
