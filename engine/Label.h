#pragma once
#include <functional>
#include <string>

#include "Backend.h"
#include "Node.h"

namespace engine {

// A line (or, with fixed dimensions, a box) of text. Font names are the
// game's ("Verdana", "Arial"); the drawing backend maps them to font files.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // Fixed box: text wraps inside `dimensions.width`; lines beyond the height are clipped.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                         TextAlignment alignment);
    Label();
    const char* kind() const override { return "Label"; }
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = {}, TextAlignment alignment = TextAlignment::Center);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    const Size& getDimensions() const { return dimensions_; }
    TextAlignment getAlignment() const { return alignment_; }

    // Measures unboxed text (Backend.h); the drawing backend installs a real
    // one, the default estimates from the font size so headless runs stay
    // deterministic.
    using Measurer = TextMeasurer;
    static void setMeasurer(Measurer m);

    void draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) override;

private:
    void updateContentSize();
    std::string text_, fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
