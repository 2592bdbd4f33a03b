/*
 * Draws shapes, gradients, glows and outlined text through cairo, with colour arithmetic and a
 * small number generator beside them. A picture is made by creating an Image, opening a Pen on it,
 * adding a path with roundRect or ellipse, and painting it with fillStroke or gradientStroke,
 * which both leave the path empty. verticalGradient and radialGlow only set the source, so a fill
 * or paint must follow. Text is measured first, then placed by its ink box and handed to
 * strokeAndFillText. Path and source live in the shared context, so a path left unpainted joins
 * the next shape.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";

void selectFont(cairo_t* cr, double size, Weight weight) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           weight == Weight::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// The stroke is centred on the glyph edge, so it is drawn at twice the wanted width and the fill
// then covers its inner half. An outlineWidth of 2 gives a 4 pixel line of which 2 show outside an
// opaque letter.
void strokeAndFillText(cairo_t* cr, const std::string& text, double x, double baseline, Color fill, Color outline,
                       double outlineWidth) {
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
}

}  // namespace

// Takes 0xRRGGBB: 0xff3b2e gives 255/255 = 1.0, 59/255 = 0.23 and 46/255 = 0.18. Bits above the
// low 24 are masked off.
Color hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Color fromBytes(int r, int g, int b, double alpha) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }

// Blends alpha along with the colours. t is not clamped: 0 gives a, 1 gives b, and values outside
// that range extrapolate.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color shade(Color c, double amount) {
    // The target takes the alpha of c, so shading leaves transparency unchanged. An amount of
    // -0.45 scales each channel by 0.55.
    const Color target = amount >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return mix(c, target, std::fabs(amount));
}

Color withAlpha(Color c, double alpha) {
    c.a = alpha;
    return c;
}

Image::Image(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " surface");
    }
}

void Image::writePng(const std::string& path) const {
    cairo_surface_flush(surface_.get());
    if (cairo_surface_write_to_png(surface_.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

Pen::Pen(const Image& target) : cr_(cairo_create(target.surface())) {
    cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_ROUND);
}

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A corner can't be rounder than half the shorter side. With w 40, h 10 and r 8 the radius
    // becomes 5 and the ends turn into half circles.
    r = std::min({r, w / 2, h / 2});
    // Starting a new sub-path stops cairo_arc from drawing a line from an earlier point, so
    // several shapes can be gathered and painted in one call.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The path is not part of the saved state, so the ellipse survives the restore while the
    // scaling does not. A later stroke therefore keeps an even width all round.
    Saved keep(cr);
    cairo_translate(cr, cx, cy);
    // A scale of zero would make the matrix singular and put the whole context into an error
    // state.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void fillStroke(cairo_t* cr, Color fill, Color line, double lineWidth) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    if (lineWidth > 0) {
        setColor(cr, line);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    } else {
        // Without a stroke to consume it, the preserved path must be cleared or it would be
        // painted again with the next shape.
        cairo_new_path(cr);
    }
}

void verticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context took its own reference in cairo_set_source, so this releases only the local one.
    cairo_pattern_destroy(p);
}

void gradientStroke(cairo_t* cr, double y0, double y1, Color top, Color bottom, Color line, double lineWidth) {
    verticalGradient(cr, y0, y1, top, bottom);
    cairo_fill_preserve(cr);
    if (lineWidth > 0) {
        setColor(cr, line);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
}

// Beyond the radius cairo continues the outer colour, so an outer colour with zero alpha lets the
// caller paint the whole surface and leave the rest untouched.
void radialGlow(cairo_t* cr, double cx, double cy, double radius, Color inner, Color outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color fill, Color line,
          double lineWidth) {
    Saved keep(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, line);
    // The wider line goes down first and the fill covers its middle: a width of 10 with a
    // lineWidth of 2 draws 14, then 10, leaving a rim of 2.
    cairo_set_line_width(cr, width + 2 * lineWidth);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Color fill, Color outline,
             double outlineWidth, Weight weight) {
    Saved keep(cr);
    selectFont(cr, size, weight);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Centres the ink, not the advance width. With ink 40 wide, a bearing of 1 and cx 60, x
    // becomes 39 and the ink runs from 40 to 80. The baseline below is found the same way from the
    // height and y_bearing.
    const double x = cx - te.width / 2 - te.x_bearing;
    const double baseline = cy - te.height / 2 - te.y_bearing;
    strokeAndFillText(cr, text, x, baseline, fill, outline, outlineWidth);
}

void fittedCaption(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth, Color fill,
                   Color outline, double outlineWidth) {
    double fitted = size;
    {
        Saved keep(cr);
        selectFont(cr, size, Weight::Bold);
        cairo_text_extents_t te;
        cairo_text_extents(cr, text.c_str(), &te);
        // Text width grows about linearly with font size, so one division is enough: size 15
        // measuring 90 in a room of 60 becomes 10. The outline is not counted.
        if (te.width > maxWidth) fitted = size * maxWidth / te.width;
    }
    caption(cr, text, cx, cy, fitted, fill, outline, outlineWidth);
}

void leftText(cairo_t* cr, const std::string& text, double x, double cy, double size, Color fill, Color outline,
              double outlineWidth, Weight weight) {
    Saved keep(cr);
    selectFont(cr, size, weight);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    const double baseline = cy - te.height / 2 - te.y_bearing;
    strokeAndFillText(cr, text, x - te.x_bearing, baseline, fill, outline, outlineWidth);
}

void burst(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation, Color fill,
           Color line, double lineWidth) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? rOuter : rInner;
        // Outer and inner corners alternate at equal angles; 9 points give 18 corners, 20 degrees
        // apart.
        const double a = rotation + i * M_PI / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fillStroke(cr, fill, line, lineWidth);
}

// A xorshift step. Each call advances the state, so a seed repeats its results only if the draws
// are made in the same order.
unsigned Dice::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps the low 24 bits and divides by 2^24, so the largest result stays just below 1.
double Dice::uniform() { return (next() & 0xffffff) / double(0x1000000); }

double Dice::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// For n of zero or less no number is drawn, so the sequence does not advance.
int Dice::pick(int n) { return n <= 0 ? 0 : int(next() % unsigned(n)); }

}  // namespace assetgen
