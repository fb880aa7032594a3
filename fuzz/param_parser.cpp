// The parameter parser over any statement: every place found is a colon and the name after it.
#include "FuzzInput.h"
#include "platform/db/ParamParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    int previous = -1;
    for (const db::ParamPlace& p : db::findParamPlaces(sql)) {
        FUZZ_CHECK(p.offset > previous && p.length >= 2 && p.offset + p.length <= sql.size());
        FUZZ_CHECK(sql.at(p.offset) == QLatin1Char(':'));
        FUZZ_CHECK(sql.mid(p.offset + 1, p.length - 1) == p.name);
        previous = p.offset;
    }
    return 0;
}
