#include "PreviewPageNumber.h"
#include <QLocale>

namespace printing {

int previewPageNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', QLocale().decimalPoint());
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw PageNumberError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(text));
    return page;
}

} // namespace printing
