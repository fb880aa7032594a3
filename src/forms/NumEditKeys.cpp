#include "NumEditKeys.h"
#include <algorithm>

namespace forms {

namespace {

bool isAccepted(QChar key, const NumberFormat& format)
{
    return key == QChar(numkey::Copy) || key == QChar(numkey::Paste) || key == QChar(numkey::Cut)
        || key == QChar(numkey::Backspace) || key == u'-' || key == format.decimal || (key >= u'0' && key <= u'9');
}

} // namespace

NumKeyOutcome filterNumKey(const NumEditState& state, QChar key, int decimals,
                           const NumberFormat& format)
{
    NumKeyOutcome out;
    out.key = key;
    if (key.isNull())
        return out;

    NumEditState s = state;
    const bool wholeSelected = s.selectionLength == s.text.size();
    const double value = readNumber(s.text, format);
    auto reject = [&out] {
        out.beep = true;
        out.key = QChar();
        return out;
    };

    // Filter.
    if (key == u'.' || key == u',')
        key = format.decimal;
    out.key = key;
    if (!isAccepted(key, format))
        return reject();
    // Nothing may stand in front of the minus sign.
    if (value < 0 && s.caret == 0 && s.selectionLength == 0 && key != u'-')
        return reject();
    if (key == format.decimal && decimals == 0)
        return reject();

    // Sign: '-' toggles the sign unless it is to replace the whole text.
    if (key == u'-') {
        if (wholeSelected)
            return out;
        out.key = QChar();
        if (value == 0)
            return out;
        if (value > 0) {
            s.text.prepend(u'-');
            ++s.caret;
        } else {
            s.text.remove(0, 1);
            s.caret = std::max(0, s.caret - 1);
        }
        s.selectionLength = 0;
        out.edit = s;
        return out;
    }

    // Decimal separator: at most one, followed by at most `decimals` digits.
    if (key == format.decimal && !wholeSelected) {
        const qsizetype at = s.text.indexOf(format.decimal);
        if (at >= 0) {
            out.key = QChar();
            out.edit = NumEditState{s.text, int(at) + 1, 0};
            return out;
        }
        if (s.text.size() - s.caret > decimals) {
            s.text.truncate(s.caret + decimals);
            s.selectionLength = 0;
            out.edit = s;
        }
        return out;
    }

    // Decimal length: a full decimal part takes no more digits, typed or pasted. A copy never
    // changes the text, and neither does a cut of nothing (no digit is pushed out for it).
    if (key != QChar(numkey::Backspace) && key != QChar(numkey::Copy)) {
        const qsizetype at = s.text.indexOf(format.decimal);
        if (at >= 0 && s.caret > at && s.selectionLength == 0
            && s.text.size() - at - 1 >= decimals) {
            if (s.caret >= s.text.size())
                return reject();
            if (key != QChar(numkey::Cut)) {
                s.text.chop(1);   // typing over a full decimal part pushes out its last digit
                out.edit = s;
            }
        }
    }
    return out;
}

} // namespace forms
