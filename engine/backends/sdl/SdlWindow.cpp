#include <SDL.h>

#include <ctime>
#include <filesystem>

#include "../../Director.h"
#include "../../Services.h"
#include "CpuOpenGl.h"
#include "EglOffscreen.h"
#include "GlesRenderer.h"
#include "QuietStderr.h"
#include "RendererResources.h"
#include "SdlCanvas.h"
#include "SdlInput.h"
#include "SdlOffscreen.h"
#include "SdlPlatform.h"

namespace engine::sdl {

struct Window::Impl {
    struct DestroyWindow {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct DestroyRenderer {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };

    ~Impl() {
        resources.reset();  // textures before their renderer
        renderer.reset();
        gles.reset();  // GL names before their context
        if (glContext) SDL_GL_DeleteContext(glContext);
        window.reset();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Size windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    void drawableSize(int& w, int& h) const {
        if (glContext)
            SDL_GL_GetDrawableSize(window.get(), &w, &h);
        else
            SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    }

    void updateFrameSize() const {
        int w = 0, h = 0;
        drawableSize(w, h);
        Director::instance().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    }

    void toggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!full) SDL_GetWindowSize(window.get(), &windowedWidth, &windowedHeight);
        if (SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            log("cannot switch fullscreen: %s", SDL_GetError());
            return;
        }
        // Not every window manager (or none, under Xvfb) hands the old size back.
        if (full && windowedWidth > 0) SDL_SetWindowSize(window.get(), windowedWidth, windowedHeight);
        updateFrameSize();
    }

    std::string screenshotName() const {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string dir = screenshotDir.empty() ? FileUtils::instance().getWritablePath() : screenshotDir;
        if (!dir.empty() && dir.back() != '/') dir += '/';
        std::error_code ec;
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
        // Two presses within a second keep both pictures.
        std::string path = dir + "Dunmarrow-" + stamp + ".png";
        for (int n = 2; std::filesystem::exists(path, ec); ++n)
            path = dir + "Dunmarrow-" + stamp + "-" + std::to_string(n) + ".png";
        return path;
    }

    void saveRequestedScreenshot() {
        screenshotRequested = false;
        const std::string path = screenshotName();
        if (writeFrame(path)) log("screenshot saved to %s", path.c_str());
    }

    void drawFrame() {
        if (gles) {
            int w = 0, h = 0;
            drawableSize(w, h);
            gles->drawRunningScene(w, h);
        } else {
            drawRunningScene(*resources);
        }
    }

    bool writeFrame(const std::string& path) const {
        if (!gles) return writeRendererPng(renderer.get(), path);
        int w = 0, h = 0;
        drawableSize(w, h);
        return gles2::writeFramebufferPng(path, w, h);
    }

    // An OpenGL ES 2.0 context on the window, with the GLES 2.0 renderer.
    bool openGles(std::string& error) {
        glContext = SDL_GL_CreateContext(window.get());
        if (!glContext) {
            error = std::string("cannot make an OpenGL ES 2.0 context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetSwapInterval(0);  // the frame loop paces itself
        gles = std::make_unique<gles2::GlesRenderer>(std::make_shared<SdlTextRasteriser>());
        if (!gles->isValid()) {
            error = "the GLES 2.0 renderer cannot start in this context";
            return false;
        }
        log("window %d x %d, renderer gles2 (%s)", static_cast<int>(windowSize().width),
            static_cast<int>(windowSize().height), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        // The window's renderer readies textures ahead of their first use.
        Director::instance().getTextureCache().setUploader(gles.get());
        return true;
    }

    std::unique_ptr<SDL_Window, DestroyWindow> window;
    std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer;
    std::unique_ptr<RendererResources> resources;
    SDL_GLContext glContext = nullptr;
    std::unique_ptr<gles2::GlesRenderer> gles;
    std::unique_ptr<InputTranslator> input;
    std::string screenshotDir;
    bool videoStarted = false;
    bool screenshotRequested = false;
    int windowedWidth = 0, windowedHeight = 0;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

namespace {

// Without X11 or Wayland SDL settles for a video driver that shows nothing;
// only someone who asked for it by name gets it.
bool isHeadlessDriver() {
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return (driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked);
}

}  // namespace

bool Window::connect(std::string& error) {
    if (impl_->videoStarted) return true;
    // Touches and the mouse stay apart: SDL must not make one out of the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    bool videoStarted = false;
    {
        const QuietStderr quiet;  // Wayland's client library complains when there is no compositor
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!videoStarted) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    impl_->videoStarted = true;
    if (isHeadlessDriver()) {
        const char* display = SDL_getenv("DISPLAY");
        error = std::string("no X11 or Wayland display to open a window on (DISPLAY ") +
                (display && *display ? std::string("is ") + display : std::string("is not set")) + ")";
        closeAll();
        return false;
    }
    return true;
}

void Window::closeAll() {
    std::string screenshotDir = std::move(impl_->screenshotDir);
    impl_ = std::make_unique<Impl>();  // closes whatever was made, video included
    impl_->screenshotDir = std::move(screenshotDir);
}

bool Window::open(const std::string& title, int width, int height, WindowCallbacks callbacks, std::string& error,
                  RendererKind rendererKind) {
    if (impl_->window) {
        error = "the window is already open";
        return false;
    }
    if (!connect(error)) return false;
    const auto fail = [this, &error](std::string reason) {
        error = std::move(reason);
        closeAll();
        return false;
    };
    const bool gles = rendererKind == RendererKind::Gles2;
    if (gles) {
        // EGL gives ES contexts on X11 and Wayland alike.
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    impl_->window.reset(
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gles ? SDL_WINDOW_OPENGL : 0)));
    if (!impl_->window) return fail(std::string("cannot create the window: ") + SDL_GetError());
    if (gles) {
        if (!impl_->openGles(error)) return fail(error);
        impl_->input = std::make_unique<InputTranslator>(std::move(callbacks));
        impl_->updateFrameSize();
        return true;
    }
    // Someone who names SDL's render driver gets it.
    const bool software = !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && onlyCpuOpenGl(impl_->window.get());
    if (software) {
        // The window's own surface then goes to the X server as it is; SDL
        // would otherwise hand it to OpenGL on that same CPU rasteriser.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        impl_->renderer.reset(SDL_CreateRenderer(impl_->window.get(), -1, SDL_RENDERER_ACCELERATED));
    }
    if (!impl_->renderer) impl_->renderer.reset(SDL_CreateRenderer(impl_->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!impl_->renderer) return fail(std::string("cannot draw into the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl_->renderer.get(), &info);
    log("window %d x %d, renderer %s%s", width, height, info.name ? info.name : "?",
        software ? " (the only OpenGL here is a CPU rasteriser)" : "");
    impl_->resources = std::make_unique<RendererResources>(impl_->renderer.get());
    // The window's renderer readies textures ahead of their first use.
    Director::instance().getTextureCache().setUploader(&impl_->resources->textures());
    impl_->input = std::make_unique<InputTranslator>(std::move(callbacks));
    impl_->updateFrameSize();
    return true;
}

bool Window::pumpEvents() {
    if (!impl_->window) return false;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (impl_->input->handle(event, impl_->windowSize())) {
            case InputTranslator::Request::Quit:
                open = false;
                break;
            case InputTranslator::Request::ToggleFullscreen:
                impl_->toggleFullscreen();
                break;
            case InputTranslator::Request::Screenshot:
                impl_->screenshotRequested = true;
                break;
            case InputTranslator::Request::Resized:
                impl_->updateFrameSize();
                break;
            case InputTranslator::Request::None:
                break;
        }
    }
    return open;
}

void Window::present() {
    if (!impl_->renderer && !impl_->gles) return;
    impl_->drawFrame();
    // Read back before presenting: afterwards the back buffer is undefined.
    if (impl_->screenshotRequested) impl_->saveRequestedScreenshot();
    if (impl_->gles)
        SDL_GL_SwapWindow(impl_->window.get());
    else
        SDL_RenderPresent(impl_->renderer.get());
}

bool Window::saveScreenshot(const std::string& pngPath) {
    if (!impl_->renderer && !impl_->gles) return false;
    impl_->drawFrame();
    return impl_->writeFrame(pngPath);
}

void Window::setScreenshotDir(const std::string& dir) { impl_->screenshotDir = dir; }

}  // namespace engine::sdl
