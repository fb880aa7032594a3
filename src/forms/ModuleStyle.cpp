#include "ModuleStyle.h"
#include <QWidget>

namespace forms {

QFont moduleFont(bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

void setNavyBold(QWidget* widget)
{
    widget->setFont(moduleFont(true));
    QPalette palette = widget->palette();
    const QColor navy(0, 0, 128);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, navy);
    widget->setPalette(palette);
}

} // namespace forms
