/*
 * Finds font files for the names the game uses, opens them with SDL_ttf and turns text into sizes,
 * RGBA images or SDL textures. FontLibrary is the shared base: pathFor maps a name to a file, and
 * font opens that file at a pixel size. Label measuring, SdlTextRasteriser and TextCache all draw
 * on it, and the latter two return an empty result when no face opens. Faces stay owned by the
 * library, so callers fetch one just before use and do not store it.
 */
#include "SdlText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#ifdef DUNMARROW_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "../../Services.h"
#include "SdlPlatform.h"

namespace engine::sdl {

namespace {

constexpr const char* kDejaVu = "DejaVuSans.ttf";
constexpr const char* kLiberation = "LiberationSans-Regular.ttf";

std::string lowercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The size test comes first because the subtraction would wrap round for a string shorter than the
// suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The error code overload keeps an unreadable path from throwing; it simply counts as no file.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Debian's font packages (fonts-dejavu-core, fonts-liberation, fonts-liberation2).
std::vector<std::string> systemPathsFor(const std::string& file) {
    if (file == kLiberation)
        return {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"};
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

std::string familyFor(const std::string& file) { return file == kLiberation ? "Liberation Sans" : "DejaVu Sans"; }

// Asks fontconfig for the closest installed font, which may belong to another family when the
// wanted one is absent. Returns "" when built without fontconfig or when nothing usable is found.
std::string matchInstalledFamily([[maybe_unused]] const std::string& family) {
#ifdef DUNMARROW_HAVE_FONTCONFIG
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        // Both substitutions have to run before FcFontMatch, which expects a pattern with the
        // configuration's rules and the defaults filled in.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The file string belongs to the match, so it is copied into found before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return isFile(found) ? found : std::string{};
#else
    return {};
#endif
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. The two
// bytes C3 A9 therefore count as one.
int codePoints(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// Keeps empty lines: "a\n" gives "a" and "", and an empty text gives one empty line. The result is
// never empty, so measure can subtract one from its size.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

int ttfAlignment(TextAlignment a) {
    switch (a) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// The match ignores case and wants a whole word for Arial: "Arial Bold" maps to Liberation Sans,
// while "ArialMT" falls through to DejaVu Sans.
std::string fontFileFor(const std::string& fontName) {
    const std::string name = lowercase(fontName);
    if (name == "arial" || name.starts_with("arial ") || name.starts_with("liberation sans")) return kLiberation;
    return kDejaVu;
}

// ---- FontLibrary ------------------------------------------------------------

std::shared_ptr<FontLibrary> FontLibrary::shared() {
    // The static pointer keeps the library, and with it SDL_ttf, alive until the process ends.
    static const std::shared_ptr<FontLibrary> library = std::make_shared<FontLibrary>();
    return library;
}

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) log("text disabled: SDL_ttf failed to start: %s", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Faces have to be closed while SDL_ttf is still running, so the map is emptied before
    // TTF_Quit.
    fonts_.clear();
    if (ready_) TTF_Quit();
}

// Tries the name itself if it ends in .ttf, then the mapped file, then DejaVu Sans as the last
// resort. For each mapped file the asset folder comes before the system paths, and fontconfig
// comes last.
std::string FontLibrary::locate(const std::string& fontName) const {
    if (endsWith(lowercase(fontName), ".ttf")) {
        const std::string direct = FileUtils::instance().fullPathForFilename(fontName);
        if (isFile(direct)) return direct;
    }
    for (const std::string& file : {fontFileFor(fontName), std::string(kDejaVu)}) {
        const std::string bundled = FileUtils::instance().fullPathForFilename("fonts/" + file);
        if (isFile(bundled)) return bundled;
        for (const auto& path : systemPathsFor(file))
            if (isFile(path)) return path;
        const std::string installed = matchInstalledFamily(familyFor(file));
        if (!installed.empty()) return installed;
    }
    return {};
}

std::string FontLibrary::pathFor(const std::string& fontName) {
    const auto known = paths_.find(fontName);
    if (known != paths_.end()) return known->second;
    std::string path = locate(fontName);
    if (path.empty())
        log("no font file for \"%s\" (looked for fonts/%s); its text is not drawn", fontName.c_str(),
            fontFileFor(fontName).c_str());
    // Failures are stored as "" too. That keeps the log to one line per name and spares the disk
    // search, but a font added later is not noticed.
    paths_.emplace(fontName, path);
    return path;
}

// The returned face belongs to the library and stays valid only until a later call closes the open
// set, so use it before asking for another.
TTF_Font* FontLibrary::font(const std::string& path, int pixelSize) {
    if (!ready_ || path.empty() || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(path, pixelSize);
    const auto open = fonts_.find(key);
    if (open != fonts_.end()) return open->second.get();
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // The set only silences repeated messages for a path; opening is tried again on the next
        // call.
        if (unopenable_.insert(path).second) log("cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    // Labels that zoom ask for many sizes; keep the set of open faces bounded.
    constexpr std::size_t kMaxOpenFonts = 48;
    // Closes every open face at once, including those returned earlier. The new face is not in the
    // map yet, so it survives and becomes the only entry.
    if (fonts_.size() >= kMaxOpenFonts) fonts_.clear();
    fonts_.emplace(key, std::unique_ptr<TTF_Font, CloseFont>(font));
    return font;
}

Size FontLibrary::measure(const std::string& text, const std::string& fontName, float fontSize) {
    if (text.empty() || fontSize <= 0) return {};
    // Sizes below a half would round to 0, which font refuses, so 1 is the floor.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    TTF_Font* face = font(pathFor(fontName), pixelSize);
    // Without a face the size is estimated per character: ten characters at size 20 give 110 x 24.
    // Newlines are not treated as line breaks here.
    if (!face) return {0.55f * fontSize * static_cast<float>(codePoints(text)), 1.2f * fontSize};
    const auto lines = splitLines(text);
    int width = 0;
    for (const auto& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(face, line.c_str(), &w, &h) == 0) width = std::max(width, w);
    }
    // The first line takes the full font height, and each further line, empty or not, adds one
    // line skip.
    const int height = TTF_FontHeight(face) + static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(face);
    const float toDesign = fontSize / static_cast<float>(pixelSize);
    return {static_cast<float>(width) * toDesign, static_cast<float>(height) * toDesign};
}

void installTextMeasurer() {
    auto fonts = FontLibrary::shared();
    if (!fonts->isReady() || fonts->pathFor("Verdana").empty()) return;  // the estimate stays
    // The lambda holds its own reference, so the library lives as long as the measurer is
    // installed.
    Label::setMeasurer([fonts](const std::string& text, const std::string& font, float size) {
        return fonts->measure(text, font, size);
    });
}

// ---- SdlTextRasteriser ---------------------------------------------------------

SdlTextRasteriser::SdlTextRasteriser(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

// An empty image means there was nothing to draw or that a step failed.
TextImage SdlTextRasteriser::rasterise(const TextRequest& request) {
    if (request.text.empty() || request.pixelSize <= 0) return {};
    TTF_Font* face = fonts_->font(fonts_->pathFor(request.fontName), request.pixelSize);
    if (!face) return {};
    // Alignment is state on the shared face, left over from whoever used it last, so it is set
    // before every render.
    TTF_SetFontWrappedAlign(face, ttfAlignment(request.alignment));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(face, request.text.c_str(), white,
                                                          static_cast<Uint32>(std::max(0, request.wrapWidth)));
    if (!surface) return {};
    TextImage image;
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4);
    // The surface has its own pixel format and may pad its rows. The copy has red, green, blue,
    // alpha in byte order on any machine and rows of exactly width * 4 bytes.
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, image.rgba.data(), surface->w * 4);
    SDL_FreeSurface(surface);
    return image;
}

// ---- TextCache ----------------------------------------------------------------

std::size_t TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.fontPath));
    mix(static_cast<std::size_t>(k.pixelSize));
    // Packs the colour into one number before mixing: 255, 128, 0 becomes 0xFF8000.
    mix((static_cast<std::size_t>(k.color.r) << 16) | (static_cast<std::size_t>(k.color.g) << 8) | k.color.b);
    mix(static_cast<std::size_t>(k.wrapWidth));
    mix(static_cast<std::size_t>(k.alignment));
    return h;
}

// The capacity is at least 1, so the entry that render has just added can't be evicted before it
// is returned.
TextCache::TextCache(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts, std::size_t capacity)
    : renderer_(renderer), fonts_(std::move(fonts)), capacity_(std::max<std::size_t>(1, capacity)) {}

// Has to run while the renderer still exists, since destroying an SDL renderer frees its textures
// as well.
TextCache::~TextCache() {
    for (auto& [key, rendered] : entries_)
        if (rendered.texture) SDL_DestroyTexture(rendered.texture);
}

// The result points into the cache and holds until the entry is evicted by later calls with other
// keys. Failed renders are cached with a null texture, so they return null without another attempt
// while they stay in the list.
const RenderedText* TextCache::render(const TextKey& key) {
    if (key.text.empty() || key.pixelSize <= 0) return nullptr;
    const auto hit = index_.find(key);
    if (hit != index_.end()) {
        // Splicing moves the node without copying it, so the iterator in index_ stays valid.
        entries_.splice(entries_.begin(), entries_, hit->second);
        return hit->second->second.texture ? &hit->second->second : nullptr;
    }
    entries_.emplace_front(key, rasterise(key));
    index_.emplace(key, entries_.begin());
    while (entries_.size() > capacity_) {
        auto& oldest = entries_.back();
        if (oldest.second.texture) SDL_DestroyTexture(oldest.second.texture);
        // The index entry goes first because its key is looked up through the list node that
        // pop_back destroys.
        index_.erase(oldest.first);
        entries_.pop_back();
    }
    const RenderedText& fresh = entries_.front().second;
    return fresh.texture ? &fresh : nullptr;
}

RenderedText TextCache::rasterise(const TextKey& key) {
    ++renders_;
    TTF_Font* face = fonts_->font(key.fontPath, key.pixelSize);
    if (!face) return {};
    TTF_SetFontWrappedAlign(face, ttfAlignment(key.alignment));
    // The key holds no alpha, so glyphs are rendered opaque, with soft edges in the surface's own
    // alpha.
    const SDL_Color colour{key.color.r, key.color.g, key.color.b, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(face, key.text.c_str(), colour, static_cast<Uint32>(std::max(0, key.wrapWidth)));
    if (!surface) return {};
    // The texture gets its own copy of the pixels, so the surface can be freed straight away.
    RenderedText rendered{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (rendered.texture) SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
    return rendered;
}

}  // namespace engine::sdl
