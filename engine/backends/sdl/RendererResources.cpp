#include "RendererResources.h"

#include <algorithm>

#include "../../Director.h"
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
        upload.store->forget(slot.get(), upload.uploaded.texture);
        if (upload.uploaded.texture) SDL_DestroyTexture(upload.uploaded.texture);
    }
}

// The most tinted copies a store keeps: explosions use one colour each, so
// this only stops a texture drawn in ever-changing colours from piling up.
constexpr std::size_t kMaxTints = 64;

TextureSlot* slotOf(Texture2D& texture) {
    if (!texture.backendHandle) {
        texture.backendHandle = std::make_unique<TextureSlot>().release();
        texture.backendRelease = &releaseSlot;
    }
    // Another backend's object in the slot is left alone.
    return texture.backendRelease == &releaseSlot ? static_cast<TextureSlot*>(texture.backendHandle) : nullptr;
}

}  // namespace

TextureStore::TextureStore(SDL_Renderer* renderer, bool smoothScaling, Uint32 format)
    : renderer_(renderer), smoothScaling_(smoothScaling), format_(format) {}

TextureStore::~TextureStore() {
    for (const Tint& t : tints_) SDL_DestroyTexture(t.made);
    if (Director* director = Director::existing(); director && director->getTextureCache().getUploader() == this)
        director->getTextureCache().setUploader(nullptr);
    for (TextureSlot* slot : slots_) {
        auto& uploads = slot->uploads;
        for (const auto& upload : uploads)
            if (upload.store == this && upload.uploaded.texture) SDL_DestroyTexture(upload.uploaded.texture);
        std::erase_if(uploads, [this](const TextureSlot::Upload& u) { return u.store == this; });
    }
}

void TextureStore::forget(TextureSlot* slot, SDL_Texture* texture) {
    std::erase(slots_, slot);
    if (!texture) return;
    std::erase_if(tints_, [texture](const Tint& t) {
        if (t.source != texture) return false;
        SDL_DestroyTexture(t.made);
        return true;
    });
}

SDL_Texture* TextureStore::tinted(SDL_Texture* texture, const SDL_Rect& src, SDL_Color tint) {
    for (const Tint& t : tints_)
        if (t.source == texture && SDL_RectEquals(&t.src, &src) && t.tint.r == tint.r && t.tint.g == tint.g &&
            t.tint.b == tint.b && t.tint.a == tint.a)
            return t.made;
    if (tints_.size() >= kMaxTints) return nullptr;
    SDL_Texture* made = makeTinted(texture, src, tint);
    if (made) tints_.push_back({texture, src, tint, made});
    return made;
}

// Drawn by the renderer itself: the source copied without blending, with the
// tint as its modulation, onto a cleared texture. That stores exactly the
// modulated pixels a tinted copy would have blended.
SDL_Texture* TextureStore::makeTinted(SDL_Texture* texture, const SDL_Rect& src, SDL_Color tint) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    if (!made) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
    bool ok = SDL_SetRenderTarget(renderer_, made) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        ok = SDL_RenderCopy(renderer_, texture, &src, nullptr) == 0;
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
    if (!ok) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    return made;
}

// This store's upload of the texture, started (no rows in yet) if there is
// none; null when another backend owns the texture's slot.
UploadedTexture* TextureStore::uploadOf(Texture2D& texture) {
    TextureSlot* slot = slotOf(texture);
    if (!slot) return nullptr;
    for (auto& upload : slot->uploads)
        if (upload.store == this) return &upload.uploaded;
    UploadedTexture started;
    const unsigned char* pixels = texture.pixels();
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (pixels && w > 0 && h > 0) {
        const int access = format_ == SDL_PIXELFORMAT_RGBA32 ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_STREAMING;
        started.texture = SDL_CreateTexture(renderer_, format_, access, w, h);
        if (!started.texture) log("cannot upload %s (%d x %d): %s", texture.getPath().c_str(), w, h, SDL_GetError());
    }
    if (started.texture) {
        started.rows = h;
        started.opaque = true;  // until a band shows otherwise
    }
    slot->uploads.push_back({this, started});
    slots_.push_back(slot);
    return &slot->uploads.back().uploaded;
}

UploadedTexture TextureStore::textureFor(Texture2D& texture) {
    UploadedTexture* uploaded = uploadOf(texture);
    if (!uploaded) return {};
    if (!uploaded->complete()) addRows(texture, *uploaded, uploaded->rows - uploaded->rowsIn);
    return *uploaded;
}

bool TextureStore::uploadRows(Texture2D& texture, std::size_t bytes) {
    UploadedTexture* uploaded = uploadOf(texture);
    if (!uploaded) return true;
    if (!uploaded->complete()) {
        const std::size_t rowBytes = static_cast<std::size_t>(texture.getPixelsWide()) * 4;
        addRows(texture, *uploaded, static_cast<int>(std::max<std::size_t>(1, bytes / rowBytes)));
    }
    return uploaded->complete();
}

bool TextureStore::holds(const Texture2D& texture) const {
    if (texture.backendRelease != &releaseSlot || !texture.backendHandle) return false;
    const auto* slot = static_cast<const TextureSlot*>(texture.backendHandle);
    return std::any_of(slot->uploads.begin(), slot->uploads.end(),
                       [this](const TextureSlot::Upload& u) { return u.store == this && u.uploaded.complete(); });
}

namespace {
bool everyPixelOpaque(const unsigned char* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

// Converted straight into the texture's own memory (a streaming texture of
// the software renderer is its surface), so no second copy is ever held.
bool fillRows(SDL_Texture* texture, Uint32 format, const unsigned char* rgba, int w, int firstRow, int rows) {
    const SDL_Rect band{0, firstRow, w, rows};
    const unsigned char* from = rgba + static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(w) * 4;
    if (format == SDL_PIXELFORMAT_RGBA32) return SDL_UpdateTexture(texture, &band, from, w * 4) == 0;
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &band, &out, &pitch) != 0) return false;
    const bool ok = SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, from, w * 4, format, out, pitch) == 0;
    SDL_UnlockTexture(texture);
    return ok;
}
}  // namespace

// The next `rows` rows go in; with the last one the texture is ready to draw
// and the decoded pixels are let go.
void TextureStore::addRows(Texture2D& texture, UploadedTexture& uploaded, int rows) {
    const unsigned char* pixels = texture.pixels();
    const int w = texture.getPixelsWide();
    rows = std::min(rows, uploaded.rows - uploaded.rowsIn);
    if (!pixels || !fillRows(uploaded.texture, format_, pixels, w, uploaded.rowsIn, rows)) {
        log("cannot upload %s (%d x %d): %s", texture.getPath().c_str(), w, uploaded.rows,
            pixels ? SDL_GetError() : "its pixels cannot be read");
        SDL_DestroyTexture(uploaded.texture);
        uploaded = {};
        return;
    }
    const std::size_t first = static_cast<std::size_t>(uploaded.rowsIn) * static_cast<std::size_t>(w);
    uploaded.opaque = uploaded.opaque && everyPixelOpaque(pixels + first * 4,
                                                          static_cast<std::size_t>(rows) * static_cast<std::size_t>(w));
    uploaded.rowsIn += rows;
    if (!uploaded.complete()) return;
    SDL_SetTextureBlendMode(uploaded.texture, SDL_BLENDMODE_BLEND);
    if (smoothScaling_) SDL_SetTextureScaleMode(uploaded.texture, SDL_ScaleModeLinear);
    // The renderer keeps its own copy; holding the decoded one too would
    // double the memory of every atlas.
    texture.releasePixels();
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
      // The software renderer draws into ARGB8888 (our off-screen surface, an
      // X11 window's); a GPU takes RGBA as it is.
      textures_(renderer, !software_, software_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32),
      text_(renderer, FontLibrary::shared()) {}

RendererResources::~RendererResources() = default;

}  // namespace engine::sdl
