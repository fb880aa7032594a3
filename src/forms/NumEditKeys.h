#pragma once
#include "NumberText.h"
#include <QChar>
#include <QString>
#include <optional>

namespace forms {

// Control characters of the keys the numeric edit lets through besides the number's own.
namespace numkey {
inline constexpr char16_t Copy = 3;
inline constexpr char16_t Backspace = 8;
inline constexpr char16_t Paste = 22;
inline constexpr char16_t Cut = 24;
} // namespace numkey

// The edit as a character key finds it.
struct NumEditState {
    QString text;
    int caret = 0;            // start of the selection when there is one
    int selectionLength = 0;

    bool operator==(const NumEditState&) const = default;
};

// What becomes of a character key in the numeric edit.
struct NumKeyOutcome {
    std::optional<NumEditState> edit;  // text and caret to set before the key, when the rules changed them
    QChar key;                         // what the edit then inserts or performs; null when dropped
    bool beep = false;
};

// The keystroke rules of the numeric edit: filter, sign toggle, decimal separator,
// decimal length, applied in that order to one character key.
NumKeyOutcome filterNumKey(const NumEditState& state, QChar key, int decimals,
                           const NumberFormat& format);

} // namespace forms
