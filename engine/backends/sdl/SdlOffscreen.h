#pragma once
// Drawing without any display: SDL's software renderer on a plain surface.
#include <SDL.h>

#include <memory>
#include <string>

#include "RendererResources.h"
#include "SdlCanvas.h"

namespace engine::sdl {

class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (and logged) when the surface or renderer could not be made.
    bool isValid() const { return resources_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    RendererResources& resources() { return *resources_; }

    // Clears to black, draws the running scene and runs SDL's queue.
    SubmissionStats drawScene();

private:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct DestroyRenderer {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    int width_, height_;
    std::unique_ptr<SDL_Surface, FreeSurface> surface_;
    std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer_;
    std::unique_ptr<RendererResources> resources_;
};

// The GLES 2.0 renderer on an EGL context without a display, SDL_ttf text.
bool renderGlesScreenshot(const std::string& pngPath, int width, int height);

// Reads the renderer's output back and writes it as an RGB PNG.
bool writeRendererPng(SDL_Renderer* renderer, const std::string& pngPath);

}  // namespace engine::sdl
