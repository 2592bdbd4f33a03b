#include "RendererResources.h"

#include <algorithm>

#include "../../Services.h"
#include "../../Texture.h"

namespace engine::sdl {

// Lives in Texture2D::backendHandle: the SDL textures made from that texture,
// one per renderer that drew it (null when the upload failed).
struct TextureSlot {
    struct Upload {
        TextureStore* store;
        UploadedTexture uploaded;
    };
    std::vector<Upload> uploads;
};

namespace {

void releaseSlot(void* handle) {
    std::unique_ptr<TextureSlot> slot(static_cast<TextureSlot*>(handle));
    for (const auto& upload : slot->uploads) {
        upload.store->forget(slot.get());
        if (upload.uploaded.texture) SDL_DestroyTexture(upload.uploaded.texture);
    }
}

TextureSlot* slotOf(Texture2D& texture) {
    if (!texture.backendHandle) {
        texture.backendHandle = std::make_unique<TextureSlot>().release();
        texture.backendRelease = &releaseSlot;
    }
    // Another backend's object in the slot is left alone.
    return texture.backendRelease == &releaseSlot ? static_cast<TextureSlot*>(texture.backendHandle) : nullptr;
}

}  // namespace

TextureStore::TextureStore(SDL_Renderer* renderer, bool smoothScaling)
    : renderer_(renderer), smoothScaling_(smoothScaling) {}

TextureStore::~TextureStore() {
    for (TextureSlot* slot : slots_) {
        auto& uploads = slot->uploads;
        for (const auto& upload : uploads)
            if (upload.store == this && upload.uploaded.texture) SDL_DestroyTexture(upload.uploaded.texture);
        std::erase_if(uploads, [this](const TextureSlot::Upload& u) { return u.store == this; });
    }
}

void TextureStore::forget(TextureSlot* slot) { std::erase(slots_, slot); }

UploadedTexture TextureStore::textureFor(Texture2D& texture) {
    TextureSlot* slot = slotOf(texture);
    if (!slot) return {};
    for (const auto& upload : slot->uploads)
        if (upload.store == this) return upload.uploaded;
    const UploadedTexture uploaded = upload(texture);
    slot->uploads.push_back({this, uploaded});
    slots_.push_back(slot);
    return uploaded;
}

namespace {
bool everyPixelOpaque(const unsigned char* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}
}  // namespace

UploadedTexture TextureStore::upload(Texture2D& texture) {
    const unsigned char* pixels = texture.pixels();
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (!pixels || w <= 0 || h <= 0) return {};
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!made || SDL_UpdateTexture(made, nullptr, pixels, w * 4) != 0) {
        log("cannot upload %s (%d x %d): %s", texture.getPath().c_str(), w, h, SDL_GetError());
        if (made) SDL_DestroyTexture(made);
        return {};
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    if (smoothScaling_) SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    const bool opaque = everyPixelOpaque(pixels, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The renderer keeps its own copy; holding the decoded one too would
    // double the memory of every atlas.
    texture.releasePixels();
    return {made, opaque};
}

// ---- RendererResources ---------------------------------------------------------

namespace {
bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

RendererResources::RendererResources(SDL_Renderer* renderer)
    : renderer_(renderer),
      software_(isSoftwareRenderer(renderer)),
      // Linear filtering is free on a GPU and costly in the software blitter.
      textures_(renderer, !software_),
      text_(renderer, FontLibrary::shared()) {}

RendererResources::~RendererResources() = default;

}  // namespace engine::sdl
