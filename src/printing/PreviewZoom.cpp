#include "PreviewZoom.h"
#include <utility>
#include <vector>

namespace printing {
namespace {

using report::Zoom;
using report::ZoomSetting;

const std::vector<std::pair<QString, Zoom>>& items()
{
    static const std::vector<std::pair<QString, Zoom>> list = {
        {QStringLiteral("Largura da Página"), Zoom{ZoomSetting::PageWidth, 100}},
        {QStringLiteral("Página Inteira"), Zoom{ZoomSetting::WholePage, 100}},
        {QStringLiteral("Tamanho Normal"), Zoom{ZoomSetting::Percentage, 100}},
        {QStringLiteral("10%"), Zoom{ZoomSetting::Percentage, 10}},
        {QStringLiteral("25%"), Zoom{ZoomSetting::Percentage, 25}},
        {QStringLiteral("50%"), Zoom{ZoomSetting::Percentage, 50}},
        {QStringLiteral("75%"), Zoom{ZoomSetting::Percentage, 75}},
        {QStringLiteral("100%"), Zoom{ZoomSetting::Percentage, 100}},
        {QStringLiteral("150%"), Zoom{ZoomSetting::Percentage, 150}},
    };
    return list;
}

} // namespace

const QStringList& previewZoomItems()
{
    static const QStringList texts = [] {
        QStringList out;
        for (const auto& [text, zoom] : items())
            out << text;
        return out;
    }();
    return texts;
}

std::optional<Zoom> previewZoomOf(const QString& itemText)
{
    for (const auto& [text, zoom] : items())
        if (text == itemText)
            return zoom;
    return std::nullopt;
}

} // namespace printing
