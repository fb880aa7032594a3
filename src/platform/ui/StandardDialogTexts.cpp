#include "StandardDialogTexts.h"
#include <QGuiApplication>

namespace ui {
namespace {

struct Texts {
    const char* english;
    const char* spanish;
};

QString pick(const Texts& t, i18n::Language language)
{
    return QString::fromUtf8(language == i18n::Spanish ? t.spanish : t.english);
}

} // namespace

QString standardCaption(MessageType type, i18n::Language language)
{
    switch (type) {
    case MessageType::Warning: return pick({"Warning", "Advertencia"}, language);
    case MessageType::Error: return pick({"Error", "Error"}, language);
    case MessageType::Information: return pick({"Information", "Información"}, language);
    case MessageType::Confirmation: return pick({"Confirm", "Confirmar"}, language);
    case MessageType::Plain: break;
    }
    return QGuiApplication::applicationDisplayName();
}

QString buttonText(Button button, i18n::Language language)
{
    switch (button) {
    case Button::Yes: return pick({"&Yes", "&Sí"}, language);
    case Button::No: return pick({"&No", "&No"}, language);
    case Button::Ok: return pick({"OK", "OK"}, language);
    case Button::Cancel: return pick({"Cancel", "Cancelar"}, language);
    case Button::Abort: return pick({"&Abort", "&Abortar"}, language);
    case Button::Retry: return pick({"&Retry", "&Reintente"}, language);
    case Button::Ignore: return pick({"&Ignore", "&Pasar por alto"}, language);
    case Button::All: return pick({"&All", "&Todo"}, language);
    case Button::NoToAll: return pick({"N&o to All", "N&o a todo"}, language);
    case Button::YesToAll: return pick({"Yes to &All", "Sí &a todo"}, language);
    case Button::Help: return pick({"&Help", "&Ayudar"}, language);
    case Button::None: break;
    }
    return {};
}

} // namespace ui
