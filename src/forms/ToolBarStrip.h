#pragma once
#include <QIcon>
#include <QString>

class QAction;
class QFrame;
class QToolBar;
class QToolButton;
class QWidget;

namespace forms {

// The white strip at the top of the module's windows: Panel_ToolBar, 37 pixels high, holding
// Panel_TopToolBar (5 pixels), ToolBar1 with the buttons and Bevel_Panel, a line along its
// bottom. The caller places Panel_ToolBar (at the top, across the window).
struct ToolBarStrip {
    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
};

ToolBarStrip buildToolBarStrip(QWidget* form);

// A flat 65 by 26 button at the end of the tool bar (or before `before`): navy bold "MS Sans Serif" 8-point caption
// under its picture, the hint shown on hover. It never takes the focus, so a click leaves the
// focused field where it is.
QToolButton* addToolButton(QToolBar* bar, const char* name, const QString& caption, const QString& hint,
                           const QIcon& picture = {}, QAction* before = nullptr);

// An 8-pixel divider at the end of the tool bar (or before `before`).
QAction* addToolDivider(QToolBar* bar, const char* name, QAction* before = nullptr);

// Shows or hides a widget placed on the tool bar.
void setToolVisible(QToolBar* bar, QWidget* button, bool visible);

} // namespace forms
