#pragma once
// Text on the phone: stb_truetype over the same font files the desktop
// maps the game's font names to, read through the engine's file access (on
// the phone, out of the app's package). The desktop draws with SDL_ttf;
// both map "Verdana" to DejaVu Sans and "Arial" to Liberation Sans.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Backend.h"
#include "engine/Label.h"
#include "engine/Types.h"

namespace dunmarrow::android {

// The asset name of the font file that stands in for a font name.
std::string fontAssetFor(const std::string& fontName);

class PhoneFonts {
public:
    PhoneFonts();
    ~PhoneFonts();
    PhoneFonts(const PhoneFonts&) = delete;
    PhoneFonts& operator=(const PhoneFonts&) = delete;

    // Size of unboxed text in design points ('\n' breaks lines); an estimate
    // from the size when the font cannot be read.
    engine::Size measure(const std::string& text, const std::string& fontName, float fontSize);
    // Text at a size in pixels; a wrap width also breaks lines between words
    // so that none is wider. Empty when there is nothing to draw or no font.
    engine::TextImage rasterise(const engine::TextRequest& request);

private:
    struct Face;
    const Face* face(const std::string& fontName);
    std::map<std::string, std::unique_ptr<Face>> faces_;  // by asset name; null when unreadable
};

// The renderer's text pictures, drawn by `fonts`.
class PhoneTextRasteriser : public engine::TextRasteriser {
public:
    explicit PhoneTextRasteriser(std::shared_ptr<PhoneFonts> fonts) : fonts_(std::move(fonts)) {}
    engine::TextImage rasterise(const engine::TextRequest& request) override { return fonts_->rasterise(request); }

private:
    std::shared_ptr<PhoneFonts> fonts_;
};

// Makes `fonts` the labels' measurer.
void installPhoneTextMeasurer(std::shared_ptr<PhoneFonts> fonts);

}  // namespace dunmarrow::android
