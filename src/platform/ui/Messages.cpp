#include "Messages.h"
#include "DialogScript.h"
#include "StandardDialogTexts.h"
#include "platform/i18n/Dispatcher.h"
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ui {
namespace {

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon iconOf(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return QMessageBox::Warning;
    case MessageType::Error: return QMessageBox::Critical;
    case MessageType::Information: return QMessageBox::Information;
    case MessageType::Confirmation: return QMessageBox::Question;
    case MessageType::Plain: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(Button button)
{
    switch (button) {
    case Button::Yes:
    case Button::YesToAll:
    case Button::All: return QMessageBox::YesRole;
    case Button::No:
    case Button::NoToAll: return QMessageBox::NoRole;
    case Button::Ok: return QMessageBox::AcceptRole;
    case Button::Cancel:
    case Button::Abort: return QMessageBox::RejectRole;
    case Button::Help: return QMessageBox::HelpRole;
    default: return QMessageBox::ActionRole;
    }
}

Button runMessageBox(const ShownDialog& dialog, i18n::Language language)
{
    QMessageBox box(iconOf(dialog.type), dialog.caption, dialog.text, QMessageBox::NoButton,
                    dialogParent());
    QHash<QAbstractButton*, Button> pressed;
    const Button escape = escapeButton(dialog.buttonSet);
    for (Button b : allButtons) {
        if (!dialog.buttonSet.testFlag(b))
            continue;
        QPushButton* pb = box.addButton(buttonText(b, language), roleOf(b));
        pressed.insert(pb, b);
        if (!box.defaultButton())
            box.setDefaultButton(pb);
        if (b == escape)
            box.setEscapeButton(pb);
    }
    box.exec();
    return pressed.value(box.clickedButton(), escape);
}

} // namespace

Messages& messages()
{
    static Messages service;
    return service;
}

QString withDefaultExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

void Messages::followLanguageOf(const i18n::Dispatcher* dispatcher) { dispatcher_ = dispatcher; }

i18n::Language Messages::language() const
{
    return dispatcher_ ? dispatcher_->language() : i18n::Portuguese;
}

Button Messages::message(MessageType type, const QString& text, Buttons buttons)
{
    return messageBox(text, standardCaption(type, language()), type, buttons);
}

Button Messages::messageBox(const QString& text, const QString& caption, MessageType type,
                            Buttons buttons)
{
    if (!buttons)
        buttons = Button::Ok;
    ShownDialog dialog;
    dialog.kind = DialogKind::Message;
    dialog.type = type;
    dialog.caption = caption;
    dialog.text = text;
    dialog.buttonSet = buttons;
    for (Button b : allButtons)
        if (buttons.testFlag(b))
            dialog.buttons << buttonText(b, language());
    return show(std::move(dialog));
}

Button Messages::show(ShownDialog dialog)
{
    if (script_)
        return script_->answerMessage(dialog);
    return runMessageBox(dialog, language());
}

std::optional<QString> Messages::openFile(const FileDialogOptions& options)
{
    return chooseFile(DialogKind::OpenFile, options);
}

std::optional<QString> Messages::saveFile(const FileDialogOptions& options)
{
    return chooseFile(DialogKind::SaveFile, options);
}

std::optional<QString> Messages::chooseFile(DialogKind kind, const FileDialogOptions& options)
{
    ShownDialog dialog;
    dialog.kind = kind;
    dialog.caption = options.caption;
    dialog.text = options.fileName;
    dialog.file = options;
    if (script_)
        return script_->answerFile(dialog);

    QFileDialog box(dialogParent(), options.caption, options.fileName, options.filter);
    const bool saving = dialog.kind == DialogKind::SaveFile;
    box.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    box.setDefaultSuffix(options.defaultExtension);
    box.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    return withDefaultExtension(box.selectedFiles().constFirst(), options.defaultExtension);
}

bool Messages::printerDialog(QPrinter& printer, const PrinterDialogOptions& options)
{
    ShownDialog dialog;
    dialog.kind = DialogKind::Printer;
    dialog.printer = options;
    if (script_)
        return script_->answerPrinter(dialog, printer);

    QPrintDialog box(&printer, dialogParent());
    if (options.pageCount > 0)
        box.setMinMax(1, options.pageCount);
    QAbstractPrintDialog::PrintDialogOptions flags = box.options();
    flags.setFlag(QAbstractPrintDialog::PrintPageRange, options.pageRange);
    flags.setFlag(QAbstractPrintDialog::PrintToFile, options.printToFile);
    box.setOptions(flags);
    return box.exec() == QDialog::Accepted;
}

} // namespace ui
