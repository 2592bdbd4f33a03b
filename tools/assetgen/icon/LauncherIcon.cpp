// iconart RES_DIR: draws the app's launcher icon into an Android resource
// folder: the adaptive icon's two layers (108 dp, the launcher masks and
// moves them) and the whole icon for launchers older than Android 8 (48 dp),
// each in every density a launcher picks from.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numbers>

#include "../images/Draw.h"

namespace {

using namespace assetgen;

struct Density {
    const char* folder;
    double scale;  // pixels per dp
};
constexpr Density kDensities[] = {
    {"mipmap-mdpi", 1.0}, {"mipmap-hdpi", 1.5}, {"mipmap-xhdpi", 2.0}, {"mipmap-xxhdpi", 3.0}, {"mipmap-xxxhdpi", 4.0},
};
constexpr double kLayerDp = 108;  // an adaptive layer
constexpr double kLegacyDp = 48;  // a whole icon before Android 8
constexpr double kSafeDp = 66;    // the part of a layer no mask cuts
constexpr double kPi = std::numbers::pi;

// A dusk over the ruined town: the battlefield's sky behind broken roofs.
// Drawn in a unit square (0..1 both ways).
void drawBackground(cairo_t* cr) {
    verticalGradient(cr, 0, 1, hex(0x3a1630), hex(0xd8632a));
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    radialGlow(cr, 0.5, 0.66, 0.40, hex(0xffc26b, 0.85), hex(0xffc26b, 0.0));
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    Dice dice(22);
    setColor(cr, hex(0x1c0d17));
    cairo_move_to(cr, 0, 1);
    for (double x = 0; x < 1; x += 0.09) {
        const double roof = 0.62 + dice.range(0.0, 0.08);
        cairo_line_to(cr, x, roof);
        cairo_line_to(cr, x + 0.045, roof - dice.range(0.0, 0.05));
        cairo_line_to(cr, x + 0.09, roof);
    }
    cairo_line_to(cr, 1, 1);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The sniper's scope: a ring, its cross with a gap in the middle and a red
// aim point, inside the layer's safe circle (unit square, centre 0.5, 0.5).
void drawForeground(cairo_t* cr) {
    const double safe = kSafeDp / kLayerDp / 2;  // radius no mask cuts
    const double ring = safe * 0.74;
    const Color steel = hex(0xf2efe6), shadow = hex(0x140a10, 0.55);
    for (const auto& [colour, grow] : {std::pair{shadow, 0.018}, std::pair{steel, 0.0}}) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, colour);
        cairo_set_line_width(cr, 0.045 + grow);
        cairo_arc(cr, 0.5, 0.5, ring, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.026 + grow);
        for (int side = 0; side < 4; ++side) {
            const double angle = side * kPi / 2;
            const double dx = std::cos(angle), dy = std::sin(angle);
            cairo_move_to(cr, 0.5 + dx * ring * 1.12, 0.5 + dy * ring * 1.12);
            cairo_line_to(cr, 0.5 + dx * ring * 0.28, 0.5 + dy * ring * 0.28);
            cairo_stroke(cr);
        }
    }
    ellipse(cr, 0.5, 0.5, 0.04, 0.04);
    fillStroke(cr, hex(0xe02a1f), hex(0x140a10), 0.01);
}

Image layer(int pixels, void (*draw)(cairo_t*)) {
    Image image(pixels, pixels);
    const Pen pen(image);
    cairo_scale(pen, pixels, pixels);
    draw(pen);
    return image;
}

// The whole icon as older launchers show it: both layers in a rounded
// square, cut as an adaptive launcher would with its own mask.
Image legacyIcon(int pixels) {
    Image image(pixels, pixels);
    const Pen pen(image);
    cairo_scale(pen, pixels, pixels);
    const double inset = 0.04;
    roundRect(pen, inset, inset, 1 - 2 * inset, 1 - 2 * inset, 0.18);
    cairo_clip(pen);
    // The layers' middle 72 of 108 dp is what an adaptive launcher shows.
    const double shown = 72.0 / kLayerDp;
    const Saved saved(pen);
    cairo_translate(pen, 0.5, 0.5);
    cairo_scale(pen, 1 / shown, 1 / shown);
    cairo_translate(pen, -0.5, -0.5);
    drawBackground(pen);
    drawForeground(pen);
    return image;
}

void writeIcons(const std::filesystem::path& res) {
    for (const Density& d : kDensities) {
        const std::filesystem::path dir = res / d.folder;
        std::filesystem::create_directories(dir);
        const int layerPixels = static_cast<int>(std::lround(kLayerDp * d.scale));
        layer(layerPixels, drawBackground).writePng((dir / "ic_launcher_background.png").string());
        layer(layerPixels, drawForeground).writePng((dir / "ic_launcher_foreground.png").string());
        legacyIcon(static_cast<int>(std::lround(kLegacyDp * d.scale))).writePng((dir / "ic_launcher.png").string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconart RES_DIR\n");
        return 2;
    }
    try {
        writeIcons(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "iconart: %s\n", e.what());
        return 1;
    }
    return 0;
}
