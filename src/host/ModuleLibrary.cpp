#include "ModuleLibrary.h"
#include "platform/config/ProgramFolders.h"
#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <stdexcept>

namespace host {

namespace {
void* symbol(void* handle, const char* name)
{
    void* p = dlsym(handle, name);
    if (!p)
        throw std::runtime_error(std::string("The module lacks the entry point ") + name);
    return p;
}
} // namespace

QString ModuleLibrary::defaultPath()
{
    return QDir(config::programFolders().library).filePath(QStringLiteral("libr212.so"));
}

ModuleLibrary::ModuleLibrary(const QString& path)
{
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw std::runtime_error("Cannot load the module " + path.toStdString() + ": " + (why ? why : "unknown"));
    }
    try {
        dbSync_ = reinterpret_cast<DBSyncFn>(symbol(handle_, "DBSync"));
        show_ = reinterpret_cast<ShowFn>(symbol(handle_, "Ex_F_RControleAmostra"));
        exit_ = reinterpret_cast<ExitFn>(symbol(handle_, "LibExit"));
    } catch (...) {
        dlclose(handle_);
        throw;
    }
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void ModuleLibrary::DBSync(int32_t handle) const { dbSync_(0, handle, 0); }
void ModuleLibrary::Ex_F_RControleAmostra(uint8_t modal) const { show_(0, modal); }
void ModuleLibrary::LibExit() const { exit_(); }

} // namespace host
