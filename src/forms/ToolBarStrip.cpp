#include "ToolBarStrip.h"
#include "ModuleStyle.h"
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QToolBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace forms {
namespace {

constexpr int kStripHeight = 37;
constexpr int kTopHeight = 5;
constexpr int kToolBarHeight = 30;
constexpr int kBevelHeight = 3;

QWidget* whitePanel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    return panel;
}

// A tool-bar button of the designed 26 pixels: the picture and the caption packed tightly, which
// the style's own layout of a tool button, with its margins, cannot fit in that height.
class ToolBarButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // The raised panel only under the mouse or while pressed, as on a flat tool bar.
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On))
            painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
        const QRect area = rect();
        const bool pressed = option.state & QStyle::State_Sunken;
        int top = pressed ? 1 : 0;
        if (!icon().isNull()) {
            const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
            const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatio(), mode);
            const int left = (area.width() - iconSize().width()) / 2 + (pressed ? 1 : 0);
            painter.drawPixmap(left, top + 1, picture);
            top += iconSize().height() + 1;
        }
        QRect textArea(area.left() + (pressed ? 1 : 0), top, area.width(), area.height() - top);
        const Qt::Alignment vertical = icon().isNull() ? Qt::AlignVCenter : Qt::AlignTop;
        style()->drawItemText(&painter, textArea, int(Qt::AlignHCenter | vertical | Qt::TextShowMnemonic), palette(),
                              isEnabled(), text(), QPalette::ButtonText);
    }
};

// Places the strip's parts as designed: the top panel and the tool bar from the top (5 and 30
// pixels), the bevel along the bottom (3 pixels, over the tool bar's last pixel row in the
// 37-pixel strip), across the whole width.
class StripPlacement : public QObject {
public:
    StripPlacement(const ToolBarStrip& strip) : QObject(strip.Panel_ToolBar), strip_(strip) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const int width = strip_.Panel_ToolBar->width();
        strip_.Panel_TopToolBar->setGeometry(0, 0, width, kTopHeight);
        strip_.ToolBar1->setGeometry(0, kTopHeight, width, kToolBarHeight);
        strip_.Bevel_Panel->setGeometry(0, strip_.Panel_ToolBar->height() - kBevelHeight, width, kBevelHeight);
        strip_.Bevel_Panel->raise();
    }

    ToolBarStrip strip_;
};

} // namespace

ToolBarStrip buildToolBarStrip(QWidget* form)
{
    ToolBarStrip strip;
    strip.Panel_ToolBar = whitePanel(form, "Panel_ToolBar");
    strip.Panel_ToolBar->setFixedHeight(kStripHeight);

    strip.Panel_TopToolBar = whitePanel(strip.Panel_ToolBar, "Panel_TopToolBar");

    strip.ToolBar1 = new QToolBar(strip.Panel_ToolBar);
    strip.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    strip.ToolBar1->setMovable(false);
    strip.ToolBar1->setFloatable(false);
    strip.ToolBar1->setContentsMargins(0, 0, 0, 0);
    strip.ToolBar1->setIconSize(QSize(16, 16));
    strip.ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; }"));

    strip.Bevel_Panel = new QFrame(strip.Panel_ToolBar);
    strip.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    strip.Bevel_Panel->setFrameShape(QFrame::HLine);
    strip.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    strip.Panel_ToolBar->installEventFilter(new StripPlacement(strip));
    return strip;
}

QToolButton* addToolButton(QToolBar* bar, const char* name, const QString& caption, const QString& hint,
                           const QIcon& picture, QAction* before)
{
    auto* b = new ToolBarButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setFixedSize(65, 26);
    b->setAutoRaise(true);
    b->setIcon(picture);
    b->setIconSize(QSize(11, 11));
    b->setToolButtonStyle(picture.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    setNavyBold(b);
    bar->insertWidget(before, b);
    return b;
}

QAction* addToolDivider(QToolBar* bar, const char* name, QAction* before)
{
    auto* divider = new QWidget(bar);
    divider->setObjectName(QString::fromLatin1(name));
    divider->setFixedSize(8, 26);
    return bar->insertWidget(before, divider);
}

void setToolVisible(QToolBar* bar, QWidget* button, bool visible)
{
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == button)
            a->setVisible(visible);
}

} // namespace forms
