#pragma once
#include "DialogTypes.h"
#include "platform/i18n/Language.h"
#include <QPointer>
#include <QString>
#include <optional>

class QPrinter;
namespace i18n { class Dispatcher; }

namespace ui {

class DialogScript;

// The one way the module puts a message box, a file dialog or the printer dialog before the
// user. While a DialogScript is installed the dialogs are answered from it instead of shown.
class Messages {
public:
    Messages() = default;
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    // A standard box: its caption follows the type, caption and buttons the interface language.
    // No buttons means OK. Returns the button pressed; closing the box answers Cancel, else
    // No, else the only button.
    Button message(MessageType type, const QString& text, Buttons buttons = Button::Ok);
    // A box with a caption of its own.
    Button messageBox(const QString& text, const QString& caption, MessageType type,
                      Buttons buttons = Button::Ok);

    // The chosen path (with the default extension added when it has none), or nothing.
    std::optional<QString> openFile(const FileDialogOptions& options);
    std::optional<QString> saveFile(const FileDialogOptions& options);
    // True when the user confirms; the printer then holds the choices made.
    bool printerDialog(QPrinter& printer, const PrinterDialogOptions& options = {});

    // Captions and buttons follow this dispatcher's language; without one, Portuguese.
    void followLanguageOf(const i18n::Dispatcher* dispatcher);
    i18n::Language language() const;

private:
    friend class DialogScript;

    Button show(ShownDialog dialog);
    std::optional<QString> chooseFile(DialogKind kind, const FileDialogOptions& options);

    DialogScript* script_ = nullptr;
    QPointer<const i18n::Dispatcher> dispatcher_;
};

// The module's message service.
Messages& messages();

// The path as a file dialog returns it: the extension added when the name has none.
QString withDefaultExtension(const QString& path, const QString& extension);

} // namespace ui
