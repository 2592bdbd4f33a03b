#pragma once
// The SDL2 desktop backend: a window with exact-fit stretching, input mapped
// to touches and the back key, SDL_mixer audio and PNG screenshots (also
// without any display, through SDL's software renderer).
#include <functional>
#include <memory>
#include <string>

#include "../../Services.h"
#include "../../Types.h"

namespace engine::sdl {

// Installs the SDL_ttf text measurer for labels (fonts from the asset folder's
// "fonts/"). Safe to call without a display.
void installTextMeasurer();

// SDL_mixer audio; null (and one log line) when no audio device can be opened.
std::unique_ptr<AudioBackend> openAudio();

// How frames are drawn: SDL's renderer (software without a GPU), or the GLES
// 2.0 renderer in an OpenGL ES 2.0 context (EGL without a display when headless).
enum class RendererKind { Software, Gles2 };

// Draws the Director's running scene off screen at the given size and writes
// it as PNG. No display needed.
bool renderScreenshot(const std::string& pngPath, int width = 800, int height = 480,
                      RendererKind renderer = RendererKind::Software);

struct WindowCallbacks {
    std::function<void()> enterBackground;  // focus lost or minimised
    std::function<void()> enterForeground;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (with a reason in `error`) when there is no display to open a window on.
    bool open(const std::string& title, int width, int height, WindowCallbacks callbacks, std::string& error,
              RendererKind renderer = RendererKind::Software);
    // Handles pending events: mouse = touch 0, fingers = touches, Escape and
    // Backspace = back key, F11 fullscreen, F12 screenshot into `screenshotDir`.
    // Returns false when the window was closed.
    bool pumpEvents();
    // Draws the running scene and presents it.
    void present();
    bool saveScreenshot(const std::string& pngPath);
    void setScreenshotDir(const std::string& dir);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
