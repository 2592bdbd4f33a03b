/*
 * Draws the Director's running scene into a plain memory surface and writes the pixels out as a
 * PNG. renderScreenshot passes GLES requests on to renderGlesScreenshot; otherwise it picks an
 * OffscreenRenderer of the right size, draws, and reads back through writeRendererPng, which
 * accepts any SDL renderer. An OffscreenRenderer must pass isValid before drawScene, which uses
 * its resources unchecked.
 */
#include "SdlOffscreen.h"

#include <stb_image_write.h>

#include <vector>

#include "../../Services.h"
#include "SdlPlatform.h"

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    // XRGB-like targets take SDL's fastest blend and add blitters.
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    // The software renderer draws straight into this surface, so the surface has to outlive it.
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        log("cannot draw off screen at %d x %d: %s", width, height, SDL_GetError());
        return;
    }
    // Set only once surface and renderer both exist, which is why isValid needs to test nothing
    // else.
    resources_ = std::make_unique<RendererResources>(renderer_.get());
}

OffscreenRenderer::~OffscreenRenderer() {
    resources_.reset();  // its textures belong to the renderer
    renderer_.reset();
}

SubmissionStats OffscreenRenderer::drawScene() {
    const SubmissionStats stats = drawRunningScene(*resources_);
    SDL_RenderFlush(renderer_.get());
    return stats;
}

bool writeRendererPng(SDL_Renderer* renderer, const std::string& pngPath) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        log("screenshot failed: %s", SDL_GetError());
        return false;
    }
    // Rows are packed without padding at three bytes a pixel: 800 x 480 gives a 2400-byte pitch
    // and 1152000 bytes in all.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0) {
        log("screenshot failed: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    if (!stbi_write_png(pngPath.c_str(), w, h, 3, rgb.data(), w * 3)) {
        log("screenshot failed: cannot write %s", pngPath.c_str());
        return false;
    }
    return true;
}

bool renderScreenshot(const std::string& pngPath, int width, int height, RendererKind renderer) {
    if (width <= 0 || height <= 0) {
        log("screenshot failed: bad size %d x %d", width, height);
        return false;
    }
    if (renderer == RendererKind::Gles2) return renderGlesScreenshot(pngPath, width, height);
    // Kept for the process: the textures it uploaded make later shots cheap.
    static std::unique_ptr<OffscreenRenderer> target;
    // A new size replaces the kept target, so alternating between two sizes rebuilds it every
    // time.
    if (!target || target->width() != width || target->height() != height)
        target = std::make_unique<OffscreenRenderer>(width, height);
    if (!target->isValid()) return false;
    target->drawScene();
    return writeRendererPng(target->renderer(), pngPath);
}

}  // namespace engine::sdl
