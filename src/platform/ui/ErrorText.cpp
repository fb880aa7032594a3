#include "ErrorText.h"
#include "Messages.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultExplanation.h"
#include <QDebug>

namespace ui {

QString errorText(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void showErrorBox(const std::exception_ptr& error) noexcept
{
    try {
        const QString text = errorText(error);
        const QString explained = db::faultExplanation(text);
        messages().message(MessageType::Error, explained.isEmpty() ? text : explained, Button::Ok);
    } catch (...) {
        qCritical("An error could not be shown");
    }
}

} // namespace ui
