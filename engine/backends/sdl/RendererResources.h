#pragma once
// What one SDL_Renderer keeps between frames: the SDL textures made from the
// engine's Texture2D objects and the rendered text.
#include <SDL.h>

#include <memory>
#include <vector>

#include "SdlText.h"

namespace engine {
class Texture2D;
}

namespace engine::sdl {

struct TextureSlot;

struct UploadedTexture {
    SDL_Texture* texture = nullptr;  // null when the pixels cannot be read
    bool opaque = false;             // every pixel fully opaque: copies need no blending
};

// Uploads a Texture2D's pixels into an SDL_Texture on first use and keeps it
// in the Texture2D's backend slot. Either side may go first: a released
// Texture2D destroys its SDL textures, a destroyed store (its renderer is
// going away) takes its textures back out of every slot.
class TextureStore {
public:
    TextureStore(SDL_Renderer* renderer, bool smoothScaling);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    UploadedTexture textureFor(Texture2D& texture);
    std::size_t size() const { return slots_.size(); }

    // Called by a slot whose Texture2D is being released.
    void forget(TextureSlot* slot);

private:
    UploadedTexture upload(Texture2D& texture);
    SDL_Renderer* renderer_;
    bool smoothScaling_;
    std::vector<TextureSlot*> slots_;
};

class RendererResources {
public:
    explicit RendererResources(SDL_Renderer* renderer);
    ~RendererResources();
    RendererResources(const RendererResources&) = delete;
    RendererResources& operator=(const RendererResources&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    TextureStore& textures() { return textures_; }
    TextCache& text() { return text_; }

private:
    SDL_Renderer* renderer_;
    bool software_;
    TextureStore textures_;
    TextCache text_;
};

}  // namespace engine::sdl
