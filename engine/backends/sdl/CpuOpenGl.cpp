#include "CpuOpenGl.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#if defined(DUNMARROW_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define DUNMARROW_ASK_X_SERVER 1
#endif

namespace engine::sdl {

namespace {

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

bool variableIs(const char* name, std::initializer_list<std::string_view> values) {
    const char* value = std::getenv(name);
    if (value == nullptr) return false;
    for (const std::string_view v : values)
        if (v == value) return true;
    return false;
}

// A GPU that Mesa or NVIDIA's driver can render on shows up as a device node.
bool hasGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
#else
    return true;
#endif
}

// An X server without direct rendering (Xvfb, a remote display) leaves GLX
// only Mesa's CPU rasteriser, even on a machine with a GPU.
bool xServerRendersDirectly(SDL_Window* window) {
#ifdef DUNMARROW_ASK_X_SERVER
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    return false;
#else
    (void)window;
    return true;
#endif
}

}  // namespace

bool onlyCpuOpenGl(SDL_Window* window) {
    if (variableSet("LIBGL_ALWAYS_SOFTWARE") || variableIs("GALLIUM_DRIVER", {"llvmpipe", "softpipe", "swr"}))
        return true;
    return !hasGpuDevice() || !xServerRendersDirectly(window);
}

}  // namespace engine::sdl
