#pragma once

namespace ui {

// How a modal display ended. Ok is QDialog::Accepted; closing a form answers Cancel.
enum class ModalResult : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10,
};

} // namespace ui
