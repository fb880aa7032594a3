#pragma once
#include "platform/ui/Form.h"

class QFrame;
class QToolBar;
class QVBoxLayout;

// The root of the module's ordinary windows: the white tool-bar strip at the top, a fixed
// border, centred on the screen. Every descendant replaces the placeholder caption.
class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QWidget* Panel_Separator_1 = nullptr;
    QFrame* Bevel_Panel = nullptr;

protected:
    // The window's own controls go below the tool bar, filling the rest of the client area.
    QVBoxLayout* clientLayout() const { return client_; }
    // A sizeable border with these title-bar buttons (the system menu is always there).
    void setSizeable(Qt::WindowFlags titleButtons);

private:
    QVBoxLayout* client_ = nullptr;
};
