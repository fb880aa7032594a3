#include "ExportQuestions.h"
#include "SpreadsheetExport.h"
#include "platform/ui/DialogTypes.h"
#include "platform/ui/Messages.h"
#include <QFileInfo>

namespace printing {

bool mayReplace(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    return ui::messages().message(ui::MessageType::Warning,
                                  QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"),
                                  ui::Button::Yes | ui::Button::No)
        == ui::Button::Yes;
}

void tellExported(int cutTexts)
{
    QString text = QStringLiteral("Relatório exportado com sucesso");
    if (cutTexts > 0)
        text += QLatin1Char('\n') + cutTextsNotice(cutTexts);
    ui::messages().message(ui::MessageType::Information, text);
}

} // namespace printing
