/*
 * Turns text into sizes for layout and into RGBA pictures for drawing, with stb_truetype doing the
 * font work. Measuring and drawing share one path: decode the UTF-8, split it at newlines, then
 * add up glyph steps from a loaded font face. Faces are read on first use and kept by asset name,
 * so both sides see the same metrics. When a font cannot be used, measuring falls back to an
 * estimate while drawing returns an empty image. Only drawing wraps lines to a width.
 */
#include "PhoneText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Services.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace dunmarrow::android {

namespace {

constexpr const char* kDejaVu = "fonts/DejaVuSans.ttf";
constexpr const char* kLiberation = "fonts/LiberationSans-Regular.ttf";

// UTF-8 to code points; a broken sequence becomes U+FFFD, so edited text
// never reads past its end.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            cp = lead & 0x07u;
        } else if (lead >= 0xE0) {
            extra = 2;
            cp = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            extra = 1;
            cp = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            // A continuation byte cannot start a character; -1 sends it to the replacement branch
            // below.
            extra = -1;
        }
        ++i;
        // This bounds test lets the loop below index without checking. Only the lead byte is used
        // up here, so a text ending in E2 82 gives two U+FFFD, one for each byte.
        if (extra < 0 || i + static_cast<std::size_t>(extra) > text.size()) {
            out.push_back(U'\uFFFD');
            continue;
        }
        bool valid = true;
        for (int k = 0; k < extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i]);
            // The byte that breaks the sequence is not consumed but decoded again as a lead, so C3
            // 41 gives U+FFFD and then 'A'.
            if ((next & 0xC0u) != 0x80u) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 =
            // 233, U+00E9.
            cp = (cp << 6) | (next & 0x3Fu);
            ++i;
        }
        out.push_back(valid ? cp : U'\uFFFD');
    }
    return out;
}

std::vector<std::u32string> splitAt(const std::u32string& text, char32_t separator) {
    // Starting with one part means the result is never empty: n separators give n + 1 parts, and
    // empty text gives one empty part. Callers rely on this when they compute lines.size() - 1.
    std::vector<std::u32string> parts(1);
    for (const char32_t c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

}  // namespace

// The match is exact; every name other than "Arial" gets the DejaVu file.
std::string fontAssetFor(const std::string& fontName) { return fontName == "Arial" ? kLiberation : kDejaVu; }

// One loaded font. The metrics are in the font's own units and become pixels through scale(): with
// 2048 units to the em, 32 pixels give a factor of 1/64.
struct PhoneFonts::Face {
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay in
    // place for as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    float scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
    int lineHeight(int pixelSize) const {
        // Descent is normally negative, below the baseline, so subtracting it adds its depth to
        // the ascent.
        return static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * scale(pixelSize)));
    }
    int lineSkip(int pixelSize) const {
        // The distance between baselines includes the line gap, which the height of a single line
        // does not. A block of n lines is therefore one lineHeight plus n - 1 lineSkips.
        return static_cast<int>(std::ceil(static_cast<float>(ascent - descent + lineGap) * scale(pixelSize)));
    }
    // The pen's step after line[i], kerned towards the character after it.
    float advance(const std::u32string& line, std::size_t i, float s) const {
        const int c = static_cast<int>(line[i]);
        int adv = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &adv, &bearing);
        // The last character has no neighbour, so it takes its plain advance.
        const int kern =
            i + 1 < line.size() ? stbtt_GetCodepointKernAdvance(&info, c, static_cast<int>(line[i + 1])) : 0;
        return static_cast<float>(adv + kern) * s;
    }
    float width(const std::u32string& line, int pixelSize) const {
        const float s = scale(pixelSize);
        float w = 0;
        for (std::size_t i = 0; i < line.size(); ++i) w += advance(line, i, s);
        return w;
    }
};

// Both are defined here because destroying the map's unique_ptr entries needs the complete Face
// type, which the header only declares.
PhoneFonts::PhoneFonts() = default;
PhoneFonts::~PhoneFonts() = default;

const PhoneFonts::Face* PhoneFonts::face(const std::string& fontName) {
    const std::string asset = fontAssetFor(fontName);
    if (const auto it = faces_.find(asset); it != faces_.end()) return it->second.get();
    // The entry is made before loading, so a failure leaves a null behind: later calls find it
    // above and return null without reading the file or logging again.
    auto& slot = faces_[asset];
    const engine::FileUtils& files = engine::FileUtils::instance();
    const std::string path = files.fullPathForFilename(asset);
    auto data = path.empty() ? std::nullopt : files.getFileData(path);
    auto loaded = std::make_unique<Face>();
    // The bytes must reach their final owner before stbtt_InitFont, which stores their address.
    // Moving the unique_ptr into the slot later leaves the Face itself where it is.
    if (data) loaded->data = std::move(*data);
    const int offset = loaded->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(loaded->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&loaded->info, loaded->data.data(), offset) == 0) {
        engine::log("no usable font %s for %s; text is estimated", asset.c_str(), fontName.c_str());
        return nullptr;
    }
    stbtt_GetFontVMetrics(&loaded->info, &loaded->ascent, &loaded->descent, &loaded->lineGap);
    slot = std::move(loaded);
    return slot.get();
}

engine::Size PhoneFonts::measure(const std::string& text, const std::string& fontName, float fontSize) {
    if (text.empty() || fontSize <= 0) return {};
    // Glyphs are measured at a whole pixel size of at least 1, and the result is scaled back at
    // the end: 12.5 is measured at 13 and multiplied by 12.5 / 13.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    const auto lines = splitAt(decodeUtf8(text), U'\n');
    const Face* f = face(fontName);
    if (!f) {
        std::size_t longest = 0;
        for (const auto& line : lines) longest = std::max(longest, line.size());
        // The width guesses 0.55 of the size for each character of the longest line: five
        // characters at size 20 give 55.
        return {0.55f * fontSize * static_cast<float>(longest), 1.2f * fontSize};
    }
    float width = 0;
    for (const auto& line : lines) width = std::max(width, std::ceil(f->width(line, pixelSize)));
    const int height = f->lineHeight(pixelSize) + static_cast<int>(lines.size() - 1) * f->lineSkip(pixelSize);
    const float toDesign = fontSize / static_cast<float>(pixelSize);
    return {width * toDesign, static_cast<float>(height) * toDesign};
}

namespace {

// Breaks a paragraph between words so that no line is wider than `limit`
// pixels; a single word wider than that keeps a line of its own.
template <class WidthOf>
void wrapParagraph(const std::u32string& paragraph, float limit, WidthOf widthOf, std::vector<std::u32string>& out) {
    std::u32string line;
    for (const auto& word : splitAt(paragraph, U' ')) {
        std::u32string candidate = line;
        // A space goes in only after existing text, so spaces at the start of a line are dropped,
        // while repeated spaces inside it survive as empty words.
        if (!candidate.empty()) candidate += U' ';
        candidate += word;
        // The test for an empty line lets an overlong word through; otherwise an empty line would
        // be pushed before it.
        if (!line.empty() && widthOf(candidate) > limit) {
            out.push_back(std::move(line));
            line = word;
        } else {
            line = std::move(candidate);
        }
    }
    // The last line is pushed even when empty, so a blank paragraph keeps its height in the
    // picture.
    out.push_back(std::move(line));
}

}  // namespace

engine::TextImage PhoneFonts::rasterise(const engine::TextRequest& request) {
    const std::string& text = request.text;
    const int pixelSize = request.pixelSize, wrapWidth = request.wrapWidth;
    const engine::TextAlignment alignment = request.alignment;
    if (text.empty() || pixelSize <= 0) return {};
    const Face* f = face(request.fontName);
    if (!f) return {};
    const auto widthOf = [f, pixelSize](const std::u32string& line) { return f->width(line, pixelSize); };
    std::vector<std::u32string> lines;
    for (const auto& paragraph : splitAt(decodeUtf8(text), U'\n')) {
        if (wrapWidth > 0)
            wrapParagraph(paragraph, static_cast<float>(wrapWidth), widthOf, lines);
        else
            lines.push_back(paragraph);
    }
    int width = 0;
    for (const auto& line : lines) width = std::max(width, static_cast<int>(std::ceil(widthOf(line))));
    // The picture fills the whole wrap width, giving alignment its full box; an overlong word can
    // still make it wider.
    if (wrapWidth > 0) width = std::max(width, wrapWidth);
    const int skip = f->lineSkip(pixelSize);
    const int height = f->lineHeight(pixelSize) + static_cast<int>(lines.size() - 1) * skip;
    if (width <= 0 || height <= 0) return {};

    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const float s = f->scale(pixelSize);
    // Rounding the ascent up leaves room for the tallest glyphs above the first baseline.
    const int baseline0 = static_cast<int>(std::ceil(static_cast<float>(f->ascent) * s));
    std::vector<std::uint8_t> glyph;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const auto& line = lines[row];
        const float free = static_cast<float>(width) - widthOf(line);
        // In a picture 100 wide, a line of 61 starts at 0, 39 or, centred, floor(19.5) = 19.
        float x = alignment == engine::TextAlignment::Left    ? 0.0f
                  : alignment == engine::TextAlignment::Right ? free
                                                              : std::floor(free / 2);
        const int baseline = baseline0 + static_cast<int>(row) * skip;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int cp = static_cast<int>(line[i]);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The pen keeps its fraction: the glyph is rendered shifted by it and then placed at
            // the whole pixel, so rounding does not build up along the line.
            const float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&f->info, cp, s, s, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // Characters without ink, such as a space, have an empty box and only move the pen.
            if (gw > 0 && gh > 0) {
                glyph.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
                stbtt_MakeCodepointBitmapSubpixel(&f->info, glyph.data(), gw, gh, gw, s, s, shift, 0, cp);
                const int left = static_cast<int>(std::floor(x)) + x0, top = baseline + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = top + gy;
                    // A glyph may reach outside its advance or line box, so pixels beyond the
                    // picture are clipped.
                    if (py < 0 || py >= height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = left + gx;
                        if (px < 0 || px >= width) continue;
                        auto& cell = coverage[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(px)];
                        // Boxes of neighbouring glyphs can overlap; taking the maximum stops the
                        // empty part of one from erasing the other.
                        cell = std::max(cell, glyph[static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) +
                                                    static_cast<std::size_t>(gx)]);
                    }
                }
            }
            x += f->advance(line, i, s);
        }
    }
    // Every pixel is white and the coverage goes into alpha alone.
    engine::TextImage bitmap{width, height, std::vector<std::uint8_t>(coverage.size() * 4, 255)};
    for (std::size_t i = 0; i < coverage.size(); ++i) bitmap.rgba[i * 4 + 3] = coverage[i];
    return bitmap;
}

void installPhoneTextMeasurer(std::shared_ptr<PhoneFonts> fonts) {
    // The callback holds its own share of the fonts, keeping them alive while it is installed.
    engine::Label::setMeasurer([fonts = std::move(fonts)](const std::string& text, const std::string& font,
                                                          float size) { return fonts->measure(text, font, size); });
}

}  // namespace dunmarrow::android
