// The attack helicopter (frames for both sides: rotor loop, firing pair and
// the banking departure) and the armoured vehicle with its separate wheel.
//
// Helicopter frames are 320 x 150 with the chin gun's muzzle at (159, 64)
// from the bottom-left, where the game spins its muzzle flash. The vehicle is
// 340 x 150 with the cannon's muzzle at (235, 77); its four wheels are placed
// by the game at x = 70, 140, 210, 280, centred 12 points above its bottom.
#include "Art.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr int kHeliW = 320;
constexpr int kHeliH = 150;
constexpr double kGunX = 159;
constexpr double kGunY = kHeliH - 64;

const Color kOlive = hex(0x55603a);
const Color kOliveDark = hex(0x2f3620);

void rotor(cairo_t* cr, double cx, double cy, double phase) {
    // Motion blur disc, then two blades foreshortened by the viewing angle.
    ellipse(cr, cx, cy, 150, 11);
    setColor(cr, withAlpha(hex(0x1a1c1e), 0.18));
    cairo_fill(cr);
    for (int b = 0; b < 2; ++b) {
        const double a = phase + b * M_PI;
        const double x = std::cos(a) * 150, y = std::sin(a) * 11;
        cairo_move_to(cr, cx - x, cy - y);
        cairo_line_to(cr, cx + x, cy + y);
    }
    setColor(cr, withAlpha(ink::outline, 0.85));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, 8, 5);
    fillStroke(cr, hex(0x3a3d42), ink::outline, 2);
}

void tilted(cairo_t* cr, double tilt) {
    cairo_translate(cr, 160, 70);
    cairo_rotate(cr, tilt);
    cairo_translate(cr, -160, -70);
}

// The helicopter's hull with its nose to the left; tilt lifts the tail for departure.
void helicopterBody(cairo_t* cr, double rotorPhase, double tilt) {
    Saved keep(cr);
    tilted(cr, tilt);
    // Tail boom, fin and tail rotor.
    cairo_move_to(cr, 215, 40);
    cairo_line_to(cr, 298, 40);
    cairo_line_to(cr, 300, 54);
    cairo_line_to(cr, 215, 74);
    cairo_close_path(cr);
    gradientStroke(cr, 40, 74, shade(kOlive, 0.1), kOliveDark, ink::outline, 2.5);
    cairo_move_to(cr, 282, 40);
    cairo_line_to(cr, 300, 12);
    cairo_line_to(cr, 312, 12);
    cairo_line_to(cr, 304, 52);
    cairo_close_path(cr);
    fillStroke(cr, kOliveDark, ink::outline, 2.5);
    ellipse(cr, 306, 28, 5 + 9 * std::fabs(std::cos(rotorPhase * 2)), 16);
    setColor(cr, withAlpha(hex(0x1a1c1e), 0.35));
    cairo_fill(cr);
    // Skids.
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 95, 84);
    cairo_line_to(cr, 100, 104);
    cairo_move_to(cr, 205, 84);
    cairo_line_to(cr, 200, 104);
    cairo_move_to(cr, 70, 100);
    cairo_line_to(cr, 236, 104);
    cairo_stroke(cr);
    // Cabin.
    ellipse(cr, 148, 56, 92, 32);
    gradientStroke(cr, 24, 88, shade(kOlive, 0.25), kOliveDark, ink::outline, 3);
    // Canopy glass at the nose.
    cairo_move_to(cr, 58, 62);
    cairo_curve_to(cr, 62, 36, 90, 28, 122, 30);
    cairo_line_to(cr, 130, 58);
    cairo_close_path(cr);
    gradientStroke(cr, 28, 62, hex(0xaad8e8), hex(0x2f5a6a), ink::outline, 2.5);
    cairo_move_to(cr, 78, 40);
    cairo_line_to(cr, 96, 34);
    setColor(cr, withAlpha(hex(0xffffff), 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Door, rocket pod, a painted skull.
    roundRect(cr, 150, 40, 42, 30, 4);
    setColor(cr, withAlpha(ink::outline, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundRect(cr, 196, 66, 44, 14, 6);
    fillStroke(cr, hex(0x3a3d42), ink::outline, 2);
    ellipse(cr, 171, 52, 8, 7);
    fillStroke(cr, hex(0xe8e3d3), ink::outline, 1.5);
    ellipse(cr, 168, 51, 2, 2);
    ellipse(cr, 174, 51, 2, 2);
    setColor(cr, ink::outline);
    cairo_fill(cr);
    // Chin turret, its barrel pointing at the player.
    ellipse(cr, kGunX + 1, kGunY - 2, 13, 10);
    fillStroke(cr, hex(0x3a3d42), ink::outline, 2.5);
    ellipse(cr, kGunX, kGunY, 6, 6);
    fillStroke(cr, hex(0x1a1b1d), ink::outline, 2);
    ellipse(cr, kGunX, kGunY, 2.5, 2.5);
    fillStroke(cr, hex(0x000000), hex(0x000000), 0);
    cairo_rectangle(cr, 144, 14, 10, 14);
    fillStroke(cr, hex(0x3a3d42), ink::outline, 2);
}

// A light with a glow wide enough to show as a spark when the helicopter
// is drawn at a tenth of its size.
void beacon(cairo_t* cr, double x, double y, double r, Color core) {
    radialGlow(cr, x, y, r * 3.2, withAlpha(core, 0.75), withAlpha(core, 0));
    cairo_arc(cr, x, y, r * 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
    ellipse(cr, x, y, r, r);
    fillStroke(cr, shade(core, 0.5), ink::outline, 2);
}

// Rotor, lights and muzzle flash over the hull. The red beacon and the
// white tail strobe take turns from one rotor frame to the next, so the
// helicopter blinks while it approaches.
void helicopterTop(cairo_t* cr, double rotorPhase, double tilt, int flash, int blink) {
    Saved keep(cr);
    tilted(cr, tilt);
    rotor(cr, 149, 14, rotorPhase);
    // Landing light under the nose, its beam sweeping down ahead.
    cairo_move_to(cr, 72, 78);
    cairo_line_to(cr, 6, 150);
    cairo_line_to(cr, 62, 150);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(72, 78, 34, 150);
    cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.95, 0.7, 0.75);
    cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, beam);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);
    beacon(cr, 72, 78, 7, hex(0xfff2b0));
    if (blink != 1) beacon(cr, 186, 26, 8, hex(0xff2a1a));
    if (blink != 0) beacon(cr, 306, 14, 7, hex(0xffffff));
    if (flash > 0) {
        const double r = flash == 1 ? 26 : 18;
        radialGlow(cr, kGunX, kGunY, r * 1.6, withAlpha(ink::flash, 0.9), withAlpha(ink::flashHot, 0));
        cairo_arc(cr, kGunX, kGunY, r * 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
        burst(cr, kGunX, kGunY, r, r * 0.4, 8, flash * 0.4, ink::flash, ink::flashHot, 1.5);
    }
}

std::string heliName(int side, int n) {
    return std::string("LSHelicopter") + (side == 1 ? "2" : "") + std::to_string(n) + ".png";
}

// Paints the silhouette of `surface` (a group in device space, painted
// under the identity matrix) in `color`, grown by `radius` on every side.
void silhouetteRim(cairo_t* cr, cairo_surface_t* surface, double radius, Color color) {
    setColor(cr, color);
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_mask_surface(cr, surface, radius * std::cos(a), radius * std::sin(a));
    }
}

std::vector<Frame> helicopterSide(int side) {
    std::vector<Frame> frames;
    auto add = [&](int n, double phase, double tilt, int flash) {
        frames.push_back(makeFrame(heliName(side, n), kHeliW, kHeliH, [&](cairo_t* cr) {
            if (side == 1) {
                // Mirrored about the middle of the gun so the muzzle keeps its place.
                cairo_translate(cr, 2 * kGunX, 0);
                cairo_scale(cr, -1, 1);
            }
            // The hull gets a dark rim inside a bright one, so it stands out
            // against a pale sky and a night sky alike, even when small.
            cairo_push_group(cr);
            helicopterBody(cr, phase, tilt);
            cairo_pattern_t* hull = cairo_pop_group(cr);
            {
                Saved plain(cr);
                cairo_identity_matrix(cr);
                cairo_surface_t* surface = nullptr;
                cairo_pattern_get_surface(hull, &surface);
                silhouetteRim(cr, surface, 12, hex(0xffd23a));
                silhouetteRim(cr, surface, 6, ink::outline);
                cairo_set_source_surface(cr, surface, 0, 0);
                cairo_paint(cr);
            }
            cairo_pattern_destroy(hull);
            const int blink = n >= 6 && n <= 10 ? n % 2 : 2;
            helicopterTop(cr, phase, tilt, flash, blink);
        }));
    };
    // Departure: nose dips as it banks away.
    for (int n = 1; n <= 4; ++n) add(n, n * 0.9, -0.05 * n, 0);
    add(5, 0.4, -0.24, 0);
    // Rotor loop while approaching and hovering.
    for (int n = 6; n <= 10; ++n) add(n, (n - 6) * M_PI / 5, 0, 0);
    // Firing pair.
    add(11, 0.3, 0, 1);
    add(12, 1.9, 0, 2);
    return frames;
}

void armouredVehicle(cairo_t* cr) {
    const Color sand = hex(0x7d7150);
    const Color dark = hex(0x453e2a);
    // Wheel arches under the hull (the wheels themselves are separate sprites).
    for (int i = 1; i <= 4; ++i) {
        ellipse(cr, 70 * i, 138, 36, 34);
        setColor(cr, withAlpha(hex(0x121212), 0.85));
        cairo_fill(cr);
    }
    // Hull.
    cairo_move_to(cr, 14, 118);
    cairo_line_to(cr, 6, 84);
    cairo_line_to(cr, 40, 62);
    cairo_line_to(cr, 290, 62);
    cairo_line_to(cr, 334, 88);
    cairo_line_to(cr, 322, 118);
    cairo_close_path(cr);
    gradientStroke(cr, 62, 118, shade(sand, 0.2), dark, ink::outline, 3);
    cairo_move_to(cr, 10, 96);
    cairo_line_to(cr, 330, 96);
    setColor(cr, withAlpha(ink::outline, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Vision slits, hatch and a stencilled number.
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 60 + i * 34, 72, 22, 6);
        fillStroke(cr, hex(0x101010), ink::outline, 1);
    }
    caption(cr, "Z-13", 270, 82, 13, withAlpha(hex(0xe8e3d3), 0.85), ink::outline, 0);
    // Turret.
    cairo_move_to(cr, 140, 62);
    cairo_line_to(cr, 150, 30);
    cairo_line_to(cr, 230, 28);
    cairo_line_to(cr, 252, 62);
    cairo_close_path(cr);
    gradientStroke(cr, 28, 62, shade(sand, 0.3), shade(sand, -0.25), ink::outline, 3);
    cairo_rectangle(cr, 160, 20, 26, 10);
    fillStroke(cr, dark, ink::outline, 2);
    // Cannon swung towards the player; muzzle at pixel (235, 73).
    const double mx = 235, my = 150 - 77;
    cairo_move_to(cr, 210, 40);
    cairo_line_to(cr, 226, 38);
    cairo_line_to(cr, mx + 9, my - 4);
    cairo_line_to(cr, mx - 7, my + 5);
    cairo_close_path(cr);
    gradientStroke(cr, 38, my + 5, hex(0x5b5a50), hex(0x2a2a26), ink::outline, 2.5);
    ellipse(cr, mx, my, 10, 9);
    fillStroke(cr, hex(0x3a3a36), ink::outline, 2.5);
    ellipse(cr, mx, my, 5, 4.5);
    fillStroke(cr, hex(0x050505), hex(0x050505), 0);
}

void wheel(cairo_t* cr) {
    ellipse(cr, 32, 32, 30, 30);
    fillStroke(cr, hex(0x1c1c1c), ink::outline, 2.5);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, 32 + std::cos(a) * 24, 32 + std::sin(a) * 24);
        cairo_line_to(cr, 32 + std::cos(a) * 30, 32 + std::sin(a) * 30);
    }
    setColor(cr, hex(0x3a3a3a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, 32, 32, 16, 16);
    gradientStroke(cr, 16, 48, hex(0x9a8f6a), hex(0x4f4733), ink::outline, 2);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        ellipse(cr, 32 + std::cos(a) * 9, 32 + std::sin(a) * 9, 2.2, 2.2);
        fillStroke(cr, hex(0x2a2a2a), ink::outline, 0);
    }
    ellipse(cr, 32, 32, 4, 4);
    fillStroke(cr, hex(0x2a2a2a), ink::outline, 1.5);
}

}  // namespace

std::vector<Frame> helicopterFrames() {
    std::vector<Frame> frames = helicopterSide(0);
    for (Frame& f : helicopterSide(1)) frames.push_back(std::move(f));
    frames.push_back(makeFrame("afvSprite.png", 340, 150, [](cairo_t* cr) { armouredVehicle(cr); }));
    frames.push_back(makeFrame("afvWheel.png", 64, 64, [](cairo_t* cr) { wheel(cr); }));
    return frames;
}

}  // namespace assetgen
