#pragma once
#include <QFlags>
#include <QString>
#include <QStringList>

namespace ui {

// The sign of a message box; the standard boxes also take their caption from it.
enum class MessageType {
    Warning,
    Error,
    Information,
    Confirmation,
    Plain,   // no sign
};

// Message-box buttons, in the order a box shows them.
enum class Button : unsigned {
    None = 0,
    Yes = 1u << 0,
    No = 1u << 1,
    Ok = 1u << 2,
    Cancel = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    NoToAll = 1u << 8,
    YesToAll = 1u << 9,
    Help = 1u << 10,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

inline constexpr Button allButtons[] = {
    Button::Yes, Button::No, Button::Ok, Button::Cancel, Button::Abort, Button::Retry,
    Button::Ignore, Button::All, Button::NoToAll, Button::YesToAll, Button::Help,
};

// The answer of a box closed without a button: Cancel, else No, else the first button.
Button escapeButton(Buttons buttons);

enum class DialogKind {
    Message,
    OpenFile,
    SaveFile,
    Printer,
};

struct FileDialogOptions {
    QString caption;
    QString fileName;            // proposed path or folder
    QString filter;              // Qt filter text, e.g. "Planilhas (*.xlsx)"; empty: all files
    QString defaultExtension;    // added when the chosen name has none, e.g. "xlsx"
    bool confirmOverwrite = true;   // save dialog only
};

struct PrinterDialogOptions {
    bool pageRange = true;      // the user may choose a range of pages
    bool printToFile = false;
    int pageCount = 0;          // the range offered stops here; 0: no limit known
};

// What a dialog put before the user, as a test reads it back.
struct ShownDialog {
    DialogKind kind = DialogKind::Message;
    MessageType type = MessageType::Plain;   // message boxes only
    QString caption;
    QString text;                            // message text; for file dialogs the proposed path
    QStringList buttons;                     // button texts as shown, accelerators included
    Buttons buttonSet;
    FileDialogOptions file;                  // file dialogs only
    PrinterDialogOptions printer;            // the printer dialog only
};

} // namespace ui
