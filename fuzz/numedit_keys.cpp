// The numeric edit's keystroke rules and number reading over any text, caret and key: an edit
// the rules make stays inside its text, and a number read is written back and read the same.
#include "FuzzInput.h"
#include "forms/NumEditKeys.h"
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const int decimals = in.byte() % 8;
    const forms::NumberFormat formats[] = {{QLatin1Char(','), QLatin1Char('.')},
                                           {QLatin1Char('.'), QLatin1Char(',')},
                                           {QLatin1Char(','), QChar()}};
    const forms::NumberFormat& format = formats[in.byte() % 3];
    const char16_t key = char16_t(in.byte() | (in.byte() << 8));
    const uint8_t caret = in.byte();
    const uint8_t selection = in.byte();
    forms::NumEditState state;
    state.text = in.text();
    state.caret = caret % (int(state.text.size()) + 1);
    state.selectionLength = selection % (int(state.text.size()) - state.caret + 1);

    const forms::NumKeyOutcome out = forms::filterNumKey(state, QChar(key), decimals, format);
    if (out.edit) {
        FUZZ_CHECK(out.edit->caret >= 0 && out.edit->selectionLength >= 0);
        FUZZ_CHECK(out.edit->caret + out.edit->selectionLength <= out.edit->text.size());
    }
    FUZZ_CHECK(!(out.beep && !out.key.isNull()));

    const double value = forms::readNumber(state.text, format);
    if (std::isfinite(value) && std::fabs(value) < 1e12) {
        const QString fixed = forms::fixedNumber(value, decimals, format);
        const double back = forms::readNumber(fixed, format);
        FUZZ_CHECK(std::fabs(back - value) <= 0.5 * std::pow(10.0, -decimals) + std::fabs(value) * 1e-12);
        FUZZ_CHECK(forms::readNumber(forms::groupedNumber(value, decimals, format), format) == back);
    }
    return 0;
}
