// Guns: the held pictures that follow the crosshair, the grenade in hand, and
// the side views of the shop catalogue. A held picture's middle is where the
// shot goes and the muzzle flash is drawn: it carries a sight ring, open in
// the middle so the enemy under it stays in view, and the gun itself sits
// below and to the right of it, fading out before the picture's lower edge.
#include "Art.h"

#include <cmath>
#include <utility>

namespace assetgen {

namespace {

struct Vec {
    double x, y;
};

struct GunLook {
    Color body;
    Color trim;  // furniture: stock, grip, handguard
    Color accent;
};

const GunLook kRifleLooks[] = {
    {hex(0x3a3d42), hex(0x7a4a26), hex(0xc9ced6)},  // wood and steel
    {hex(0x24262a), hex(0x33363b), hex(0x6fb1e8)},  // black carbine
    {hex(0xb59a6a), hex(0x8a7350), hex(0xe23a2a)},  // desert tan
};
const GunLook kSniperLooks[] = {
    {hex(0x3d4a35), hex(0x56663f), hex(0x9ad0ff)},
    {hex(0x2a2c30), hex(0x6a4326), hex(0x9ad0ff)},
    {hex(0x4b4f57), hex(0x1f2126), hex(0xffd23a)},
};
const GunLook kPistolLooks[] = {
    {hex(0x2b2d31), hex(0x1d1e21), hex(0xc9ced6)},
    {hex(0xc4c9d1), hex(0x3b2a22), hex(0x2b2d31)},
    {hex(0xd9ad3c), hex(0x2a2420), hex(0x7a5a10)},
};

void hand(cairo_t* cr, double x, double y, double w, double h) {
    roundRect(cr, x, y, w, h, w * 0.3);
    gradientStroke(cr, y, y + h, hex(0x6c5a48), hex(0x3a3028), ink::outline, 2.5);  // gloved
}

const Color kSleeve = hex(0x4a5538);
const Color kSleeveDark = hex(0x262d1d);
const Color kGlove = hex(0x3b3430);

// A forearm in a jacket sleeve reaching from outside the picture to (x1, y1).
void forearm(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    limb(cr, x0, y0, x1, y1, width, kSleeve, ink::outline, 2.5);
    // Shade along the underside and a cuff near the wrist.
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    cairo_move_to(cr, x0 + uy * width * 0.3, y0 - ux * width * 0.3);
    cairo_line_to(cr, x1 + uy * width * 0.3 - ux * 8, y1 - ux * width * 0.3 - uy * 8);
    setColor(cr, withAlpha(kSleeveDark, 0.6));
    cairo_set_line_width(cr, width * 0.35);
    cairo_stroke(cr);
    const double cx = x1 - ux * 14, cy = y1 - uy * 14;
    cairo_move_to(cr, cx - uy * width * 0.55, cy + ux * width * 0.55);
    cairo_line_to(cr, cx + uy * width * 0.55, cy - ux * width * 0.55);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x5d6a45));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A gloved fist seen from behind, knuckles up, centred on (cx, cy).
void fist(cairo_t* cr, double cx, double cy, double w, double h) {
    roundRect(cr, cx - w / 2, cy - h / 2, w, h, std::min(w, h) * 0.4);
    gradientStroke(cr, cy - h / 2, cy + h / 2, shade(kGlove, 0.25), shade(kGlove, -0.35), ink::outline, 2.5);
    for (int i = 1; i < 4; ++i) {
        const double x = cx - w / 2 + i * w / 4;
        cairo_move_to(cr, x, cy - h / 2 + 3);
        cairo_line_to(cr, x, cy - h / 2 + h * 0.45);
    }
    setColor(cr, withAlpha(ink::outline, 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The aiming post at the very centre: a light post with a glowing dot on top.
void frontPost(cairo_t* cr, double cx, double cy, const GunLook& g) {
    cairo_rectangle(cr, cx - 2.5, cy, 5, 9);
    fillStroke(cr, g.accent, ink::outline, 1.2);
    ellipse(cr, cx, cy, 2.6, 2.6);
    fillStroke(cr, hex(0xff5a2a), ink::outline, 1);
}

// The aim mark: a ring with four ticks, light on a dark rim so it reads on
// any wall or sky, and a small hot dot at the exact aim point.
void sightMark(cairo_t* cr, double cx, double cy) {
    const double r = 15;
    for (const auto& [width, color] : {std::pair{6.0, ink::outline}, std::pair{2.5, hex(0xfff06a)}}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            cairo_move_to(cr, cx + dx * (r - 5), cy + dy * (r - 5));
            cairo_line_to(cr, cx + dx * (r + 8), cy + dy * (r + 8));
        }
        setColor(cr, color);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    ellipse(cr, cx, cy, 2.5, 2.5);
    fillStroke(cr, hex(0xff3a1a), ink::outline, 1.2);
}

// Paints `pattern` through a fade to nothing over the last stretch before
// the picture's right edge (x) or lower edge (y).
void fadeTowardsEdge(cairo_t* cr, cairo_pattern_t* pattern, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, pattern);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
}

// Draws `gun` (which paints a gun whose front sight is at the origin) moved
// down and right of the aim point (cx, cy) and scaled, faded out towards the
// right and lower edges of the w x h picture so no edge shows where it
// ends; then the aim mark on top.
void heldLow(cairo_t* cr, double cx, double cy, double w, double h, Vec offset, double scale, const auto& gun) {
    cairo_push_group(cr);
    cairo_push_group(cr);
    {
        Saved keep(cr);
        cairo_translate(cr, cx + offset.x, cy + offset.y);
        cairo_scale(cr, scale, scale);
        gun(cr);
    }
    cairo_pattern_t* drawn = cairo_pop_group(cr);
    fadeTowardsEdge(cr, drawn, 0, h - 34, 0, h - 2);
    cairo_pattern_destroy(drawn);
    cairo_pattern_t* faded = cairo_pop_group(cr);
    fadeTowardsEdge(cr, faded, w - 24, 0, w - 2, 0);
    cairo_pattern_destroy(faded);
    sightMark(cr, cx, cy);
}

// A pistol held in both hands, seen from behind the slide, its front sight
// at (cx, cy) and the gun and arms below it.
void heldPistol(cairo_t* cr, double cx, double cy, const GunLook& g, int model) {
    const double slideW = model == 2 ? 44 : 38;
    const double slideTop = cy + 8, slideBottom = cy + 34;
    forearm(cr, cx - 86, cy + 112, cx - 18, cy + 58, 30);
    forearm(cr, cx + 86, cy + 112, cx + 18, cy + 58, 30);
    // Frame and grip under the slide, vanishing into the hands.
    roundRect(cr, cx - 14, slideBottom - 4, 28, 34, 4);
    gradientStroke(cr, slideBottom - 4, slideBottom + 30, shade(g.trim, 0.2), shade(g.trim, -0.3), ink::outline, 2.5);
    // Support hand wrapped round the shooting hand, thumbs along the frame.
    fist(cr, cx, cy + 62, 50, 34);
    roundRect(cr, cx - 30, cy + 44, 18, 28, 8);
    gradientStroke(cr, cy + 44, cy + 72, shade(kGlove, 0.2), shade(kGlove, -0.3), ink::outline, 2.5);
    roundRect(cr, cx + 12, cy + 44, 18, 28, 8);
    gradientStroke(cr, cy + 44, cy + 72, shade(kGlove, 0.2), shade(kGlove, -0.3), ink::outline, 2.5);
    limb(cr, cx - 16, cy + 46, cx - 12, cy + 36, 7, shade(kGlove, 0.3), ink::outline, 1.8);
    limb(cr, cx + 16, cy + 46, cx + 12, cy + 36, 7, shade(kGlove, 0.3), ink::outline, 1.8);
    // Slide: rounded on top, a light edge where the light catches it.
    cairo_move_to(cr, cx - slideW / 2, slideBottom);
    cairo_line_to(cr, cx - slideW / 2, slideTop + 6);
    cairo_curve_to(cr, cx - slideW / 2, slideTop, cx - slideW / 2 + 4, slideTop, cx - slideW / 2 + 8, slideTop);
    cairo_line_to(cr, cx + slideW / 2 - 8, slideTop);
    cairo_curve_to(cr, cx + slideW / 2 - 4, slideTop, cx + slideW / 2, slideTop, cx + slideW / 2, slideTop + 6);
    cairo_line_to(cr, cx + slideW / 2, slideBottom);
    cairo_close_path(cr);
    gradientStroke(cr, slideTop, slideBottom, shade(g.body, 0.3), shade(g.body, -0.35), ink::outline, 2.5);
    cairo_move_to(cr, cx - slideW / 2 + 4, slideTop + 4);
    cairo_line_to(cr, cx + slideW / 2 - 4, slideTop + 4);
    setColor(cr, withAlpha(hex(0xffffff), 0.25));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Hammer at the back of the slide.
    roundRect(cr, cx - 5, slideBottom - 10, 10, 10, 2);
    fillStroke(cr, shade(g.body, -0.45), ink::outline, 1.5);
    // Rear sight: two blocks with the notch between them, the front post in it.
    cairo_rectangle(cr, cx - slideW / 2 + 3, cy + 2, slideW / 2 - 7, 8);
    cairo_rectangle(cr, cx + 4, cy + 2, slideW / 2 - 7, 8);
    fillStroke(cr, shade(g.body, -0.25), ink::outline, 2);
    for (const double x : {cx - 8.0, cx + 8.0}) {
        ellipse(cr, x, cy + 6, 1.5, 1.5);
        fillStroke(cr, hex(0xf2f2f2), hex(0xf2f2f2), 0);
    }
    frontPost(cr, cx, cy, g);
}

// A rifle shouldered and seen from behind along the barrel, its front sight
// post at (cx, cy).
void heldRifle(cairo_t* cr, double cx, double cy, const GunLook& g, int model) {
    // Arms: the support hand out on the handguard, the shooting hand on the grip.
    forearm(cr, cx - 108, cy + 70, cx - 40, cy + 40, 32);
    forearm(cr, cx + 108, cy + 128, cx + 44, cy + 92, 34);
    // Handguard and barrel running away from the viewer.
    cairo_move_to(cr, cx - 9, cy + 8);
    cairo_line_to(cr, cx + 9, cy + 8);
    cairo_line_to(cr, cx + 26, cy + 50);
    cairo_line_to(cr, cx - 26, cy + 50);
    cairo_close_path(cr);
    gradientStroke(cr, cy + 8, cy + 50, shade(g.trim, 0.25), shade(g.trim, -0.3), ink::outline, 2.5);
    for (int i = 1; i <= 3; ++i) {
        const double y = cy + 8 + i * 10, half = 9 + i * 4;
        cairo_move_to(cr, cx - half + 3, y);
        cairo_line_to(cr, cx + half - 3, y);
    }
    setColor(cr, withAlpha(ink::outline, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Receiver close to the eye, with the magazine under it.
    cairo_move_to(cr, cx - 16, cy + 92);
    cairo_line_to(cr, cx + 2, cy + 94);
    cairo_line_to(cr, cx + 8, cy + 120);
    cairo_line_to(cr, cx - 12, cy + 120);
    cairo_close_path(cr);
    gradientStroke(cr, cy + 92, cy + 120, shade(g.body, 0.1), shade(g.body, -0.4), ink::outline, 2.5);
    roundRect(cr, cx - 34, cy + 48, 68, 48, 10);
    gradientStroke(cr, cy + 48, cy + 96, shade(g.body, 0.3), shade(g.body, -0.35), ink::outline, 3);
    cairo_move_to(cr, cx - 28, cy + 54);
    cairo_line_to(cr, cx + 28, cy + 54);
    setColor(cr, withAlpha(hex(0xffffff), 0.22));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Hands over the gun.
    fist(cr, cx - 30, cy + 40, 34, 28);
    fist(cr, cx + 34, cy + 98, 36, 30);
    switch (model) {
        case 0: {  // open iron sights: a rear notch block and the front post
            cairo_rectangle(cr, cx - 20, cy + 38, 16, 12);
            cairo_rectangle(cr, cx + 4, cy + 38, 16, 12);
            fillStroke(cr, shade(g.body, -0.2), ink::outline, 2);
            cairo_move_to(cr, cx, cy + 12);
            cairo_line_to(cr, cx, cy + 38);
            setColor(cr, ink::outline);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        }
        case 1: {  // carry handle with its ring sight around the front post
            roundRect(cr, cx - 8, cy + 26, 16, 24, 3);
            fillStroke(cr, g.body, ink::outline, 2);
            for (const auto& [width, color] : {std::pair{7.0, ink::outline}, std::pair{4.0, g.body}}) {
                ellipse(cr, cx, cy + 4, 13, 13);
                setColor(cr, color);
                cairo_set_line_width(cr, width);
                cairo_stroke(cr);
            }
            break;
        }
        default: {  // red-dot sight on the receiver
            roundRect(cr, cx - 16, cy + 20, 32, 30, 6);
            fillStroke(cr, shade(g.body, -0.5), ink::outline, 2.5);
            roundRect(cr, cx - 20, cy - 14, 40, 36, 10);
            fillStroke(cr, shade(g.body, -0.5), ink::outline, 3);
            ellipse(cr, cx, cy + 4, 13, 13);
            radialGlow(cr, cx - 4, cy, 16, withAlpha(hex(0x9ad0ff), 0.45), withAlpha(hex(0x1a2a3a), 0.5));
            cairo_fill(cr);
            break;
        }
    }
    frontPost(cr, cx, cy, g);
}

// The grenade in hand: the picture is anchored at its left edge and centred
// 1/8 of its height above the screen's bottom, so only the top part shows.
void heldGrenade(cairo_t* cr) {
    cairo_move_to(cr, 20, 160);
    cairo_line_to(cr, 36, 70);
    cairo_line_to(cr, 92, 70);
    cairo_line_to(cr, 108, 160);
    cairo_close_path(cr);
    gradientStroke(cr, 70, 160, hex(0x3e4a36), hex(0x222a1c), ink::outline, 3);
    ellipse(cr, 64, 44, 30, 34);
    gradientStroke(cr, 10, 78, hex(0x8da14e), hex(0x3e4a1c), ink::outline, 3);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, 36, 44 + i * 14);
        cairo_line_to(cr, 92, 44 + i * 14);
    }
    setColor(cr, withAlpha(ink::outline, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 54, 4, 20, 12);
    fillStroke(cr, hex(0x9aa0a8), ink::outline, 2);
    cairo_arc(cr, 86, 8, 9, 0, 2 * M_PI);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    hand(cr, 30, 50, 68, 40);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 44 + i * 16, 52);
        cairo_line_to(cr, 44 + i * 16, 72);
    }
    setColor(cr, withAlpha(ink::outline, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Side views for the shop, muzzle to the right, in a box of w x h.
void sideRifle(cairo_t* cr, double w, double h, const GunLook& g, bool sniper, int model) {
    const double mid = sniper ? h * 0.58 : h * 0.45;
    // Stock.
    cairo_move_to(cr, 4, mid - 6);
    cairo_line_to(cr, w * 0.26, mid - 8);
    cairo_line_to(cr, w * 0.28, mid + 8);
    cairo_line_to(cr, w * 0.16, mid + 12);
    cairo_line_to(cr, 4, h - 6);
    cairo_close_path(cr);
    gradientStroke(cr, mid - 8, h - 6, shade(g.trim, 0.2), shade(g.trim, -0.3), ink::outline, 2.5);
    // Receiver.
    roundRect(cr, w * 0.25, mid - 10, w * 0.3, 20, 3);
    gradientStroke(cr, mid - 10, mid + 10, shade(g.body, 0.25), shade(g.body, -0.3), ink::outline, 2.5);
    // Grip and magazine.
    cairo_move_to(cr, w * 0.3, mid + 8);
    cairo_line_to(cr, w * 0.34, mid + 8);
    cairo_line_to(cr, w * 0.32, h - 4);
    cairo_line_to(cr, w * 0.27, h - 4);
    cairo_close_path(cr);
    fillStroke(cr, g.trim, ink::outline, 2);
    if (!sniper) {
        cairo_move_to(cr, w * 0.42, mid + 8);
        cairo_line_to(cr, w * 0.49, mid + 8);
        cairo_curve_to(cr, w * 0.5, h - 6, w * 0.47, h - 2, w * 0.45, h - 2);
        cairo_line_to(cr, w * 0.42, h - 4);
        cairo_close_path(cr);
        fillStroke(cr, shade(g.body, -0.2), ink::outline, 2);
    } else {
        cairo_rectangle(cr, w * 0.44, mid + 8, w * 0.05, 10);
        fillStroke(cr, shade(g.body, -0.2), ink::outline, 2);
    }
    // Handguard and barrel.
    roundRect(cr, w * 0.55, mid - 7, w * (sniper ? 0.14 : 0.22), 14, 4);
    gradientStroke(cr, mid - 7, mid + 7, shade(g.trim, 0.2), shade(g.trim, -0.3), ink::outline, 2.5);
    cairo_rectangle(cr, w * (sniper ? 0.69 : 0.77), mid - 3, w * (sniper ? 0.29 : 0.2), 6);
    fillStroke(cr, shade(g.body, -0.1), ink::outline, 2);
    cairo_rectangle(cr, w - 10, mid - 5, 8, 10);
    fillStroke(cr, shade(g.body, -0.3), ink::outline, 2);
    if (sniper) {
        // Scope with its lenses and mounts; the bipod folded under the barrel.
        cairo_rectangle(cr, w * 0.33, mid - 16, 6, 8);
        cairo_rectangle(cr, w * 0.5, mid - 16, 6, 8);
        fillStroke(cr, shade(g.body, -0.3), ink::outline, 1.5);
        roundRect(cr, w * 0.28, mid - 27, w * 0.34, 13, 6);
        gradientStroke(cr, mid - 27, mid - 14, hex(0x4a4f57), hex(0x1a1c20), ink::outline, 2.5);
        ellipse(cr, w * 0.62, mid - 20.5, 3, 6);
        fillStroke(cr, withAlpha(g.accent, 0.9), ink::outline, 1.5);
        if (model == 2) {
            cairo_move_to(cr, w * 0.8, mid + 3);
            cairo_line_to(cr, w * 0.72, h - 4);
            setColor(cr, ink::outline);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    } else if (model == 2) {
        roundRect(cr, w * 0.34, mid - 20, w * 0.14, 11, 4);
        fillStroke(cr, hex(0x1a1c20), ink::outline, 2);
        ellipse(cr, w * 0.48, mid - 14.5, 2, 4);
        fillStroke(cr, g.accent, ink::outline, 1);
    } else if (model == 1) {
        cairo_move_to(cr, w * 0.3, mid - 10);
        cairo_line_to(cr, w * 0.33, mid - 19);
        cairo_line_to(cr, w * 0.5, mid - 19);
        cairo_line_to(cr, w * 0.53, mid - 10);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void sidePistol(cairo_t* cr, double w, double h, const GunLook& g, int model) {
    const double top = h * 0.18;
    const double len = model == 2 ? w * 0.95 : w * 0.82;
    roundRect(cr, 4, top, len, h * 0.3, 3);
    gradientStroke(cr, top, top + h * 0.3, shade(g.body, 0.3), shade(g.body, -0.3), ink::outline, 2.5);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 12 + i * 4, top + 3);
        cairo_line_to(cr, 12 + i * 4, top + h * 0.3 - 3);
    }
    setColor(cr, withAlpha(ink::outline, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, top + h * 0.28);
    cairo_line_to(cr, w * 0.36, top + h * 0.28);
    cairo_line_to(cr, w * 0.3, h - 3);
    cairo_line_to(cr, 6, h - 3);
    cairo_close_path(cr);
    gradientStroke(cr, top, h, shade(g.trim, 0.2), shade(g.trim, -0.2), ink::outline, 2.5);
    cairo_arc(cr, w * 0.42, top + h * 0.42, h * 0.12, 0, M_PI);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void muffler(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 6, w - 8, h - 12, (h - 12) / 2);
    gradientStroke(cr, 6, h - 6, hex(0x5b6068), hex(0x1d1f22), ink::outline, 2.5);
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, 4 + i * (w - 8) / 6, 8);
        cairo_line_to(cr, 4 + i * (w - 8) / 6, h - 8);
    }
    setColor(cr, withAlpha(ink::outline, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    ellipse(cr, w - 8, h / 2, 3, (h - 14) / 2);
    fillStroke(cr, hex(0x0a0a0a), ink::outline, 1.5);
}

// A catalogue picture, 200 x 120: the name on top, the item (drawn by `item`
// into a box 60 high, `indent` points from the left) under it; centred on
// the row as the catalogue places it, both fall inside the row's display
// case, whose floor is 88 points below the picture's top.
Frame shopPicture(const std::string& frameName, const std::string& itemName, double indent, const auto& item) {
    return makeFrame(frameName, 200, 120, [&](cairo_t* cr) {
        fittedCaption(cr, itemName, 100, 11, 16, 188, ink::uiText, ink::outline, 2.5);
        Saved keep(cr);
        cairo_translate(cr, indent, 22);
        item(cr);
    });
}

}  // namespace

std::vector<Frame> weaponFrames() {
    std::vector<Frame> frames;
    for (int m = 0; m < 3; ++m) {
        frames.push_back(makeFrame("MachineGun" + std::to_string(m + 1) + ".png", 200, 240, [&](cairo_t* cr) {
            heldLow(cr, 100, 120, 200, 240, {48, 40}, 0.8, [&](cairo_t* c) { heldRifle(c, 0, 0, kRifleLooks[m], m); });
        }));
        frames.push_back(makeFrame("Pistol" + std::to_string(m + 1) + ".png", 160, 200, [&](cairo_t* cr) {
            heldLow(cr, 80, 100, 160, 200, {38, 28}, 0.85,
                    [&](cairo_t* c) { heldPistol(c, 0, 0, kPistolLooks[m], m); });
        }));
    }
    frames.push_back(makeFrame("Grenade.png", 128, 160, [](cairo_t* cr) { heldGrenade(cr); }));
    // Catalogue pictures: the item's name over the item, both inside the
    // row's display case (the picture is centred on the case's lower part).
    const char* sniperNames[] = {"RANGER", "NIGHT HAWK", "LONG TOM"};
    const char* rifleNames[] = {"FIELD RIFLE", "BLACK CARBINE", "DESERT RIFLE"};
    const char* pistolNames[] = {"SERVICE PISTOL", "SILVER PISTOL", "GOLD MAGNUM"};
    for (int m = 0; m < 3; ++m) {
        const std::string n = std::to_string(m + 1);
        frames.push_back(shopPicture("LSShopAWP" + n + ".png", sniperNames[m], 0,
                                     [&](cairo_t* cr) { sideRifle(cr, 200, 60, kSniperLooks[m], true, m); }));
        frames.push_back(shopPicture("LSShopMachineGun" + n + ".png", rifleNames[m], 5,
                                     [&](cairo_t* cr) { sideRifle(cr, 190, 60, kRifleLooks[m], false, m); }));
        // Centred on the case; the grip stays clear of the case's floor.
        frames.push_back(shopPicture("LSShopPistol" + n + ".png", pistolNames[m], 40,
                                     [&](cairo_t* cr) { sidePistol(cr, 120, 56, kPistolLooks[m], m); }));
    }
    frames.push_back(shopPicture("LSMuffler.png", "SILENCER", 10, [](cairo_t* cr) {
        cairo_translate(cr, 0, 10);
        muffler(cr, 180, 40);
    }));
    frames.push_back(shopPicture("LSShopGrenade.png", "GRENADES", 70, [](cairo_t* cr) {
        cairo_translate(cr, -49, 3);
        cairo_scale(cr, 0.7, 0.7);
        ellipse(cr, 113, 44, 30, 34);
        gradientStroke(cr, 10, 78, hex(0x8da14e), hex(0x3e4a1c), ink::outline, 3);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, 85, 44 + i * 14);
            cairo_line_to(cr, 141, 44 + i * 14);
        }
        setColor(cr, withAlpha(ink::outline, 0.55));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, 103, 0, 20, 12);
        fillStroke(cr, hex(0x9aa0a8), ink::outline, 2);
        cairo_arc(cr, 135, 6, 9, 0, 2 * M_PI);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }));
    return frames;
}

}  // namespace assetgen
