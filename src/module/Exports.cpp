// The three entry points the host resolves by name.
#include "Module.h"
#include <cstdint>

// On 32-bit x86 the host passes the first three arguments in EAX, EDX and ECX.
#if defined(__i386__)
#define R212_REGISTER __attribute__((regparm(3)))
#else
#define R212_REGISTER
#endif
#define R212_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Module start runs once the library is mapped; the host has created its QApplication first.
__attribute__((constructor)) void moduleStart()
{
    module::start();
}

// Whatever the module still owns goes with the library, LibExit or not.
__attribute__((destructor)) void moduleUnload()
{
    module::unload();
}
} // namespace

R212_EXPORT R212_REGISTER void DBSync(int32_t /*ignored*/, int32_t handle, int32_t /*ignored*/)
{
    module::dbSync(handle);
}

R212_EXPORT R212_REGISTER void Ex_F_RControleAmostra(int32_t /*ignored*/, uint8_t modal)
{
    module::showReport(modal != 0);
}

// The host unloads the library next: nothing may be thrown at it from here. A failed start
// was already reported by the other entry points.
R212_EXPORT R212_REGISTER void LibExit()
{
    module::exit();
}
