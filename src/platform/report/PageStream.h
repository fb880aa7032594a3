#pragma once
#include "DisplayList.h"
#include <functional>

namespace report {

class Generator;

// Hands every remaining page of `generator` to `consume` in page order, on the calling thread,
// without keeping any. With `parallel` the generator runs on a second thread a few pages
// ahead, so making pages and drawing them share two cores; the pages, and so the output, are
// the same either way. An error on either side stops both and is rethrown here.
void streamPages(Generator& generator, bool parallel, const std::function<void(const PagePtr&)>& consume);

} // namespace report
