#include "windowkit/ui/ProgramServices.h"

#include "platform/core/HerdInUse.h"

namespace {
IProgramServices* g_services = nullptr;
}

void SetProgramServices(IProgramServices* services) {
    g_services = services;
}

IProgramServices* GetProgramServices() {
    return g_services;
}

bool IsHerdOpen(const std::string& path) {
    // A herd of this program may have let go of its file for a while (multi-user mode, a backup);
    // another copy of the program is seen by the mark its connection holds on the file.
    return (g_services && g_services->HasHerdOpen(path)) || platform::IsHerdFileInUse(path);
}
