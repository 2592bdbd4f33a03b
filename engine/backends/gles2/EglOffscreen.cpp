/*
 * Opens an EGL display without a window system, makes an ES 2.0 context current on it with no
 * surface, and gives it a texture-backed framebuffer to draw into. The display is shared by the
 * process, while each object owns one context and its framebuffer. createContext() leaves both
 * bound, so later GL drawing and the read-back functions work on them. The read-back functions use
 * whatever framebuffer is bound and do not need an EglOffscreen.
 */
#include "EglOffscreen.h"

#include <EGL/eglext.h>
#include <stb_image_write.h>

#include <cstring>

#include "../../Services.h"

namespace engine::gles2 {

namespace {

// Matches whole names in a space-separated list. A hit inside a longer name, such as one followed
// by "_", is passed over and the search goes on behind it. A null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Mesa's surfaceless platform first; else the first device EGL lists.
EGLDisplay openDisplay() {
    // Asked without a display, because these extensions decide how one can be opened. EGL returns
    // null here when it has no client extensions, which hasExtension accepts.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A display that does not initialise is not final: control falls through to the device
        // platform.
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    if (hasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        // An extension function, so its address is fetched at run time and may be null.
        auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        EGLDeviceEXT device = nullptr;
        EGLint count = 0;
        if (queryDevices && queryDevices(1, &device, &count) && count > 0) {
            EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
        }
    }
    return EGL_NO_DISPLAY;
}

// Initialised once; see the header for why it is never terminated.
EGLDisplay sharedDisplay() {
    // The static runs openDisplay() once, even with several threads. A failure is kept too: later
    // objects get EGL_NO_DISPLAY without another attempt.
    static const EGLDisplay display = openDisplay();
    return display;
}

}  // namespace

EglOffscreen::EglOffscreen(int width, int height) : width_(width), height_(height) {
    display_ = sharedDisplay();
    if (display_ == EGL_NO_DISPLAY) {
        log("GLES 2.0 off screen: no EGL display (surfaceless or device platform)");
        // No exception is thrown; context_ stays EGL_NO_CONTEXT, and that is what isValid()
        // reports.
        return;
    }
    createContext();
}

EglOffscreen::~EglOffscreen() { destroyContext(); }

// Expects an open display and no context held by this object. Steps that fail after the context
// exists call destroyContext(), so a false result leaves nothing half built.
bool EglOffscreen::createContext() {
    // The bound API is per-thread state that eglCreateContext reads, so it is set on each
    // creation.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("GLES 2.0 off screen: EGL offers no OpenGL ES");
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is not an EGL error: the call succeeds with a count of 0, so both are
    // tested.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) {
        log("GLES 2.0 off screen: no RGBA8 ES 2.0 configuration");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        // The error is read before destroyContext(), whose own EGL calls would replace it.
        log("GLES 2.0 off screen: cannot make a context current (EGL error 0x%x)", eglGetError());
        destroyContext();
        return false;
    }
    // RGBA8 renderbuffers are an extension in ES 2.0; a texture is core.
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // The default minifying filter expects mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The null pointer allocates storage without filling it; the pixels are undefined until the
    // first clear or draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("GLES 2.0 off screen: the %d x %d framebuffer is incomplete", width_, height_);
        destroyContext();
        return false;
    }
    return true;
}

void EglOffscreen::destroyContext() {
    // Makes a second call harmless, as when the destructor follows a failed createContext().
    if (context_ == EGL_NO_CONTEXT) return;
    // The names go with the context; deleting them first keeps a driver
    // that shares objects between contexts tidy.
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    framebuffer_ = colour_ = 0;
    // Released first, because EGL puts off destroying a context for as long as it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    context_ = EGL_NO_CONTEXT;
}

// Every GL name made in the old context is void afterwards, including those a GlesRenderer holds;
// it needs contextLost() and then restoreContext().
bool EglOffscreen::recreateContext() {
    destroyContext();
    return display_ != EGL_NO_DISPLAY && createContext();
}

std::vector<unsigned char> readFramebufferRgb(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Widened before multiplying, so the buffer sizes are not computed in int.
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<unsigned char> rgba(w * h * 4), rgb(w * h * 3);
    while (glGetError() != GL_NO_ERROR) {}  // only this read's errors count
    // A larger alignment left by other code could pad rows: at 8, three RGBA pixels take 16 bytes
    // instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA with unsigned bytes is the combination ES 2.0 guarantees for reading; the alpha byte is
    // dropped below.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return {};
    for (std::size_t y = 0; y < h; ++y) {
        // With h = 4, output row 0 is copied from GL row 3, and output row 3 from GL row 0.
        const unsigned char* from = rgba.data() + (h - 1 - y) * w * 4;  // GL's row 0 is the bottom
        unsigned char* to = rgb.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) std::memcpy(to + x * 3, from + x * 4, 3);
    }
    return rgb;
}

bool writeFramebufferPng(const std::string& path, int width, int height) {
    const std::vector<unsigned char> rgb = readFramebufferRgb(width, height);
    // The last argument is the row stride; the RGB rows are packed without padding. A failed read
    // arrives here as an empty vector.
    if (rgb.empty() || !stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        log("screenshot failed: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::gles2
