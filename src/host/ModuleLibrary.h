#pragma once
#include <QString>
#include <cstdint>

namespace host {

// The report module loaded as the suite loads it: by file name, its three exports resolved by
// name. Loading runs the module's start; destroying unloads it.
class ModuleLibrary {
public:
    // Throws std::runtime_error when the library cannot be loaded or lacks an export.
    explicit ModuleLibrary(const QString& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    void DBSync(int32_t handle) const;
    void Ex_F_RControleAmostra(bool modal) const { Ex_F_RControleAmostra(static_cast<uint8_t>(modal ? 1 : 0)); }
    void Ex_F_RControleAmostra(uint8_t modal) const;
    void LibExit() const;

    // The module in the program's library folder (beside it in a build tree).
    static QString defaultPath();

private:
#if defined(__i386__)
#define R212_HOST_CALL __attribute__((regparm(3)))
#else
#define R212_HOST_CALL
#endif
    using DBSyncFn = void (*)(int32_t, int32_t, int32_t) R212_HOST_CALL;
    using ShowFn = void (*)(int32_t, uint8_t) R212_HOST_CALL;
    using ExitFn = void (*)() R212_HOST_CALL;

    void* handle_ = nullptr;
    DBSyncFn dbSync_ = nullptr;
    ShowFn show_ = nullptr;
    ExitFn exit_ = nullptr;
};

} // namespace host
