#pragma once
// What one SDL_Renderer keeps between frames: the SDL textures made from the
// engine's Texture2D objects and the rendered text.
#include <SDL.h>

#include <memory>
#include <vector>

#include "../../Texture.h"
#include "SdlText.h"

namespace engine::sdl {

struct TextureSlot;

struct UploadedTexture {
    SDL_Texture* texture = nullptr;  // null when the pixels cannot be read
    bool opaque = false;             // every pixel fully opaque: copies need no blending
    int rowsIn = 0, rows = 0;        // an upload in bands is complete when every row is in
    bool complete() const { return rowsIn >= rows; }
};

// Uploads a Texture2D's pixels into an SDL_Texture on first use (or ahead of
// it, as the texture cache's uploader) and keeps it in the Texture2D's
// backend slot. Either side may go first: a released Texture2D destroys its
// SDL textures, a destroyed store (its renderer is going away) takes its
// textures back out of every slot.
//
// Textures are made in `format`: for the software renderer its target's own
// format, so every copy is a same-format blit instead of a conversion.
class TextureStore : public TextureUploader {
public:
    TextureStore(SDL_Renderer* renderer, bool smoothScaling, Uint32 format);
    ~TextureStore() override;
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The texture ready to draw: uploaded now if it is not yet, the rest of
    // it if it is only partly.
    UploadedTexture textureFor(Texture2D& texture);
    void uploadAhead(Texture2D& texture) override { textureFor(texture); }
    bool uploadRows(Texture2D& texture, std::size_t bytes) override;
    bool holds(const Texture2D& texture) const override;
    std::size_t size() const { return slots_.size(); }
    Uint32 format() const { return format_; }

    // The `src` rectangle of `texture` with `tint` multiplied into its pixels
    // (what SDL's modulation does at every copy, done once), kept until the
    // texture goes. Null when the renderer cannot draw into textures or the
    // store already keeps its fill of tints.
    SDL_Texture* tinted(SDL_Texture* texture, const SDL_Rect& src, SDL_Color tint);
    std::size_t tintCount() const { return tints_.size(); }

    // Called by a slot whose Texture2D is being released.
    void forget(TextureSlot* slot, SDL_Texture* texture);

private:
    struct Tint {
        SDL_Texture* source;
        SDL_Rect src;
        SDL_Color tint;
        SDL_Texture* made;
    };
    UploadedTexture* uploadOf(Texture2D& texture);
    void addRows(Texture2D& texture, UploadedTexture& uploaded, int rows);
    SDL_Texture* makeTinted(SDL_Texture* texture, const SDL_Rect& src, SDL_Color tint);
    SDL_Renderer* renderer_;
    bool smoothScaling_;
    Uint32 format_;
    std::vector<TextureSlot*> slots_;
    std::vector<Tint> tints_;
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
