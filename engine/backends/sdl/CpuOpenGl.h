#pragma once
// Whether the only OpenGL a window could have is Mesa's CPU rasteriser
// (llvmpipe, softpipe): no GPU device, an X server without direct rendering
// (Xvfb, a remote display), or Mesa told to rasterise in software. SDL's
// OpenGL renderer on it spends two to three times the processor time of the
// software renderer on our frames, and Mesa's threads and buffers cost tens
// of megabytes more, so the window draws with the software renderer there.
#include <SDL.h>

namespace engine::sdl {

bool onlyCpuOpenGl(SDL_Window* window);

}  // namespace engine::sdl
