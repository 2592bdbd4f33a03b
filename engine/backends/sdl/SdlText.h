#pragma once
// Fonts and text with SDL_ttf. The game names fonts as a phone knows them;
// the desktop maps them onto free fonts of the same build:
//   "Verdana" -> fonts/DejaVuSans.ttf, "Arial" -> fonts/LiberationSans-Regular.ttf,
//   anything else -> fonts/DejaVuSans.ttf.
// Fonts come from the asset folder, else from the system (fontconfig or
// Debian's paths).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "../../Label.h"
#include "../../Types.h"

namespace engine::sdl {

// The file name under "fonts/" that stands in for a font name.
std::string fontFileFor(const std::string& fontName);

class FontLibrary {
public:
    // One library for the process; TTF stays initialised while anyone holds it.
    static std::shared_ptr<FontLibrary> shared();
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool isReady() const { return ready_; }
    // Font file for a font name, "" (logged once per name) when none is found.
    std::string pathFor(const std::string& fontName);
    // Null when the file cannot be opened at that size.
    TTF_Font* font(const std::string& path, int pixelSize);
    // Size of unboxed text in design points (lines split at '\n').
    Size measure(const std::string& text, const std::string& fontName, float fontSize);

private:
    std::string locate(const std::string& fontName) const;
    struct CloseFont {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    bool ready_ = false;
    std::map<std::string, std::string> paths_;
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, CloseFont>> fonts_;
    std::set<std::string> unopenable_;
};

// The desktop's TextRasteriser: SDL_ttf's blended text, white on clear, with
// the same fonts and line layout as the SDL canvas's text.
class SdlTextRasteriser : public TextRasteriser {
public:
    explicit SdlTextRasteriser(std::shared_ptr<FontLibrary> fonts = FontLibrary::shared());
    TextImage rasterise(const TextRequest& request) override;

private:
    std::shared_ptr<FontLibrary> fonts_;
};

struct TextKey {
    std::string text, fontPath;
    int pixelSize = 0;
    Color3B color;
    int wrapWidth = 0;  // pixels; 0 wraps at '\n' only
    TextAlignment alignment = TextAlignment::Center;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
};

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
};

// Rendered text as textures of one renderer, least recently used dropped first.
class TextCache {
public:
    static constexpr std::size_t kDefaultCapacity = 64;
    TextCache(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts, std::size_t capacity = kDefaultCapacity);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for empty text or when nothing can be rendered.
    const RenderedText* render(const TextKey& key);
    FontLibrary& fonts() { return *fonts_; }
    std::size_t size() const { return entries_.size(); }
    int renderCount() const { return renders_; }  // cache misses that reached SDL_ttf

private:
    using Entry = std::pair<TextKey, RenderedText>;
    RenderedText rasterise(const TextKey& key);
    SDL_Renderer* renderer_;
    std::shared_ptr<FontLibrary> fonts_;
    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<TextKey, std::list<Entry>::iterator, TextKeyHash> index_;
    int renders_ = 0;
};

}  // namespace engine::sdl
