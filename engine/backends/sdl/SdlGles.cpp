// The GLES 2.0 renderer with the desktop's text: off screen through EGL.
#include "../../Services.h"
#include "EglOffscreen.h"
#include "GlesRenderer.h"
#include "SdlOffscreen.h"
#include "SdlText.h"

namespace engine::sdl {

namespace {

struct GlesTarget {
    GlesTarget(int width, int height) : offscreen(width, height) {
        if (offscreen.isValid())
            renderer = std::make_unique<gles2::GlesRenderer>(std::make_shared<SdlTextRasteriser>());
    }
    bool isValid() const { return offscreen.isValid() && renderer && renderer->isValid(); }
    gles2::EglOffscreen offscreen;
    std::unique_ptr<gles2::GlesRenderer> renderer;
};

}  // namespace

bool renderGlesScreenshot(const std::string& pngPath, int width, int height) {
    // Kept for the process: its textures make later shots cheap.
    static std::unique_ptr<GlesTarget> target;
    if (!target || target->offscreen.width() != width || target->offscreen.height() != height) {
        target.reset();  // the renderer's textures go with the old context
        target = std::make_unique<GlesTarget>(width, height);
    }
    if (!target->isValid()) {
        log("screenshot failed: no GLES 2.0 context off screen");
        return false;
    }
    target->renderer->drawRunningScene(width, height);
    return target->offscreen.writePng(pngPath);
}

}  // namespace engine::sdl
