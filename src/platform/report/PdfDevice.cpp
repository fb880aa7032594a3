#include "PdfDevice.h"
#include "PageLayoutOf.h"
#include "PageRenderer.h"
#include "ReportError.h"
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {
namespace {
constexpr int kPdfDotsPerInch = 1200;
}

void PdfDevice::write(const std::vector<PagePtr>& pages, const QString& fileName, const QString& title)
{
    if (fileName.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o nome do arquivo PDF."));
    if (pages.empty())
        throw ReportError(QStringLiteral("O relatório não tem páginas para gravar."));

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDotsPerInch);
        writer.setTitle(title);
        writer.setCreator(title);
        writer.setPageLayout(pageLayoutOf(*pages.front(), {}));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName));
        PageRenderer renderer;
        const int count = static_cast<int>(pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayoutOf(*pages[i], {}));
                writer.newPage();
            }
            renderer.draw(painter, *pages[i], count);
        }
        painter.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, file.errorString()));
}

} // namespace report
