/*
 * Sizes and draws text labels. The content size comes from the fixed box if there is one,
 * otherwise from a measurer function shared by all labels, and it is worked out again when the
 * text changes. Drawing hands the text to the canvas, first as shifted copies for an outline, then
 * once in its own colour.
 */
#include "Label.h"

#include <algorithm>

#include "Canvas.h"

namespace engine {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10. The two bytes C3
// A9 count as one, since A9 & C0 is 80.
std::size_t codePoints(const std::string& text, std::size_t begin, std::size_t end) {
    std::size_t count = 0;
    for (std::size_t i = begin; i < end; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

// Headless estimate: 0.6 x size per character of the longest line, 1.2 x size per line.
Size estimateTextSize(const std::string& text, const std::string&, float size) {
    std::size_t longest = 0, lines = 1, lineStart = 0;
    // Runs one step past the text to close the last line. For "Hi\nthere" at size 20 the longest
    // line is 5 and there are 2 lines, giving 60 x 48.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            longest = std::max(longest, codePoints(text, lineStart, i));
            if (i < text.size()) ++lines;
            lineStart = i + 1;
        }
    }
    return {0.6f * size * static_cast<float>(longest), 1.2f * size * static_cast<float>(lines)};
}

Label::Measurer& measurer() {
    static Label::Measurer current = estimateTextSize;
    return current;
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createWith<Label>([&](Label& l) { return l.initWithString(text, fontName, fontSize); });
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextAlignment alignment) {
    return createWith<Label>(
        [&](Label& l) { return l.initWithString(text, fontName, fontSize, dimensions, alignment); });
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextAlignment alignment) {
    if (!Node::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    updateContentSize();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateContentSize();
}

// Labels that already exist keep their old size until their text changes.
void Label::setMeasurer(Measurer m) { measurer() = m ? std::move(m) : Measurer(estimateTextSize); }

void Label::updateContentSize() {
    // Both sides must be positive; a box of 100 x 0 is ignored for sizing and the text is
    // measured.
    if (dimensions_.width > 0 && dimensions_.height > 0)
        setContentSize(dimensions_);
    else
        setContentSize(measurer()(text_, fontName_, fontSize_));
}

void Label::enableOutline(const Color3B& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0.0f, width);
}

void Label::draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) {
    if (text_.empty()) return;
    if (outlineWidth_ > 0) {
        // Eight copies around the text: the four sides and the four corners
        // (pulled in so the rim is as thick on the diagonals).
        const float w = outlineWidth_, d = outlineWidth_ * 0.7071f;
        const Vec2 offsets[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {d, -d}, {-d, d}, {-d, -d}};
        const Color4B rim{outlineColor_.r, outlineColor_.g, outlineColor_.b, opacity};
        for (const Vec2& o : offsets) {
            AffineTransform shifted = toScreen;
            // Added after the transform, so the rim keeps its width in design points however the
            // label is scaled or rotated.
            shifted.tx += o.x;
            shifted.ty += o.y;
            canvas.drawText(*this, shifted, rim);
        }
    }
    const Color3B& c = getColor();
    canvas.drawText(*this, toScreen, Color4B{c.r, c.g, c.b, opacity});
}

}  // namespace engine
