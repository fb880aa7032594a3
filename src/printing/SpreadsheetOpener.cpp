#include "SpreadsheetOpener.h"
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace printing {

SpreadsheetOpeners& spreadsheetOpeners()
{
    static SpreadsheetOpeners openers{
        [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
        // The file as a URL: a name starting with '-' can never pass for an option.
        [](const QString& path) {
            return QProcess::startDetached(QStringLiteral("soffice"),
                                           {QStringLiteral("--calc"), QUrl::fromLocalFile(path).toString()});
        },
    };
    return openers;
}

} // namespace printing
