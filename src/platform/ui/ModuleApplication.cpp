#include "ModuleApplication.h"
#include <QFont>
#include "Abort.h"
#include "ErrorText.h"
#include <QApplication>
#include <QScreen>
#include <stdexcept>

namespace ui {
namespace {

ModuleApplication* current = nullptr;

} // namespace

ModuleApplication::ModuleApplication(QObject* parent) : QObject(parent)
{
    if (current)
        throw std::logic_error("the module's application object already exists");
    current = this;
    setObjectName(QStringLiteral("ModuleApplication"));
    // The windows were laid out for the Windows faces; without a substitute the wide default
    // face would cut captions at their designed widths.
    for (const char* face : {"MS Sans Serif", "Tahoma"})
        if (QFont::substitutes(QLatin1String(face)).isEmpty())
            QFont::insertSubstitution(QLatin1String(face), QStringLiteral("Liberation Sans"));
}

ModuleApplication::~ModuleApplication()
{
    current = nullptr;
    delete window_.data();   // with it every module window still open
}

ModuleApplication* ModuleApplication::instance() { return current; }

QWidget* ModuleApplication::window()
{
    if (window_)
        return window_;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::logic_error("the host has not created its QApplication");
    window_ = new QWidget(nullptr, Qt::Window);
    window_->setObjectName(QStringLiteral("ModuleApplicationWindow"));
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    // Dialogs centre on their parent; spanning the screen lets them centre on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window_->setGeometry(screen->availableGeometry());
    return window_;
}

void ModuleApplication::own(QObject* object)
{
    if (!object)
        return;
    if (object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        widget->setParent(window(), widget->windowFlags() | Qt::Window);
    } else {
        object->setParent(this);
    }
}

void ModuleApplication::handleException(const std::exception_ptr& error) noexcept
{
    if (!error)
        return;
    if (handler_) {
        try {
            handler_(error);
            return;
        } catch (const Abort&) {
            return;
        } catch (...) {
            // The handler's own failure is shown plainly: handing it back could loop.
            showErrorBox(std::current_exception());
            return;
        }
    }
    showErrorBox(error);
}

} // namespace ui
