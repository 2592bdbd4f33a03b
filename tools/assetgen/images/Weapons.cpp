// Guns: the held pictures that follow the crosshair (seen from behind, the
// front sight exactly in the middle of the picture, where the muzzle flash is
// drawn), the grenade in hand, and the side views of the shop catalogue.
#include "Art.h"

#include <cmath>

namespace assetgen {

namespace {

Frame makeFrame(const std::string& name, int w, int h, const auto& draw) {
    Frame f{name, Image(w, h)};
    Pen pen(f.image);
    draw(pen.cr());
    return f;
}

struct GunLook {
    Color body;
    Color trim;       // furniture: stock, grip, handguard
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

// A pistol seen from behind the slide; front sight post at (cx, cy).
void heldPistol(cairo_t* cr, double cx, double cy, const GunLook& g, int model) {
    const double slideW = model == 2 ? 44 : 36;
    // Arms coming in from below.
    cairo_move_to(cr, cx - 70, 230);
    cairo_line_to(cr, cx - 22, cy + 62);
    cairo_line_to(cr, cx + 22, cy + 62);
    cairo_line_to(cr, cx + 70, 230);
    cairo_close_path(cr);
    gradientStroke(cr, cy + 60, 230, hex(0x3e4a36), hex(0x222a1c), ink::outline, 3);
    // Grip and the hands around it.
    roundRect(cr, cx - 16, cy + 24, 32, 48, 6);
    fillStroke(cr, g.trim, ink::outline, 2.5);
    hand(cr, cx - 30, cy + 38, 26, 40);
    hand(cr, cx + 4, cy + 36, 26, 42);
    // Slide, narrowing towards the top.
    cairo_move_to(cr, cx - slideW / 2, cy + 30);
    cairo_line_to(cr, cx - slideW / 2 + 4, cy + 6);
    cairo_line_to(cr, cx + slideW / 2 - 4, cy + 6);
    cairo_line_to(cr, cx + slideW / 2, cy + 30);
    cairo_close_path(cr);
    gradientStroke(cr, cy + 6, cy + 30, shade(g.body, 0.25), shade(g.body, -0.3), ink::outline, 2.5);
    // Rear sight with its notch, the front post showing through it.
    cairo_rectangle(cr, cx - slideW / 2 + 2, cy + 2, slideW - 4, 7);
    fillStroke(cr, shade(g.body, -0.2), ink::outline, 2);
    cairo_rectangle(cr, cx - 3.5, cy - 2, 7, 12);
    fillStroke(cr, hex(0x111111), hex(0x111111), 0);
    cairo_rectangle(cr, cx - 2, cy - 4, 4, 9);
    fillStroke(cr, g.accent, ink::outline, 1.2);
    ellipse(cr, cx, cy - 3, 1.6, 1.6);
    fillStroke(cr, hex(0xff4a2a), hex(0xff4a2a), 0);
}

// A rifle seen from behind along the barrel; sight centre at (cx, cy).
void heldRifle(cairo_t* cr, double cx, double cy, const GunLook& g, int model) {
    // Stock and receiver widening towards the viewer.
    cairo_move_to(cr, cx - 16, cy + 14);
    cairo_line_to(cr, cx + 16, cy + 14);
    cairo_line_to(cr, cx + 46, 240);
    cairo_line_to(cr, cx - 46, 240);
    cairo_close_path(cr);
    gradientStroke(cr, cy + 14, 240, shade(g.body, 0.15), shade(g.body, -0.4), ink::outline, 3);
    // Magazine sticking out below.
    cairo_move_to(cr, cx - 12, cy + 54);
    cairo_line_to(cr, cx + 12, cy + 54);
    cairo_line_to(cr, cx + 20, cy + 100);
    cairo_line_to(cr, cx - 2, cy + 104);
    cairo_close_path(cr);
    fillStroke(cr, shade(g.body, -0.2), ink::outline, 2.5);
    // Handguard around the barrel, in the furniture colour.
    roundRect(cr, cx - 22, cy + 10, 44, 26, 6);
    gradientStroke(cr, cy + 10, cy + 36, shade(g.trim, 0.2), shade(g.trim, -0.3), ink::outline, 2.5);
    // Hands: one on the handguard, one on the grip.
    hand(cr, cx - 46, cy + 22, 30, 36);
    hand(cr, cx + 18, cy + 70, 30, 40);
    switch (model) {
    case 0: {  // open iron sights: rear notch and front post
        cairo_rectangle(cr, cx - 14, cy + 2, 28, 9);
        fillStroke(cr, shade(g.body, -0.1), ink::outline, 2);
        cairo_rectangle(cr, cx - 3, cy - 1, 6, 12);
        fillStroke(cr, hex(0x111111), hex(0x111111), 0);
        cairo_rectangle(cr, cx - 2, cy - 5, 4, 10);
        fillStroke(cr, g.accent, ink::outline, 1.2);
        break;
    }
    case 1: {  // carry-handle ring sight around the front post
        ellipse(cr, cx, cy, 13, 13);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        ellipse(cr, cx, cy, 13, 13);
        setColor(cr, g.body);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - 2, cy - 3, 4, 12);
        fillStroke(cr, g.body, ink::outline, 1.2);
        break;
    }
    default: {  // red-dot tube
        roundRect(cr, cx - 20, cy - 18, 40, 36, 10);
        fillStroke(cr, shade(g.body, -0.5), ink::outline, 3);
        ellipse(cr, cx, cy, 13, 13);
        radialGlow(cr, cx - 4, cy - 4, 16, withAlpha(hex(0x9ad0ff), 0.45), withAlpha(hex(0x1a2a3a), 0.5));
        cairo_fill(cr);
        ellipse(cr, cx, cy, 2.6, 2.6);
        fillStroke(cr, g.accent, g.accent, 0);
        break;
    }
    }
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

}  // namespace

std::vector<Frame> weaponFrames() {
    std::vector<Frame> frames;
    for (int m = 0; m < 3; ++m) {
        frames.push_back(makeFrame("MachineGun" + std::to_string(m + 1) + ".png", 200, 240,
                                   [&](cairo_t* cr) { heldRifle(cr, 100, 120, kRifleLooks[m], m); }));
        frames.push_back(makeFrame("Pistol" + std::to_string(m + 1) + ".png", 160, 200,
                                   [&](cairo_t* cr) { heldPistol(cr, 80, 100, kPistolLooks[m], m); }));
    }
    frames.push_back(makeFrame("Grenade.png", 128, 160, [](cairo_t* cr) { heldGrenade(cr); }));
    for (int m = 0; m < 3; ++m) {
        const std::string n = std::to_string(m + 1);
        frames.push_back(makeFrame("LSShopAWP" + n + ".png", 220, 60,
                                   [&](cairo_t* cr) { sideRifle(cr, 220, 60, kSniperLooks[m], true, m); }));
        frames.push_back(makeFrame("LSShopMachineGun" + n + ".png", 200, 60,
                                   [&](cairo_t* cr) { sideRifle(cr, 200, 60, kRifleLooks[m], false, m); }));
        frames.push_back(makeFrame("LSShopPistol" + n + ".png", 120, 60,
                                   [&](cairo_t* cr) { sidePistol(cr, 120, 60, kPistolLooks[m], m); }));
    }
    frames.push_back(makeFrame("LSMuffler.png", 180, 40, [](cairo_t* cr) { muffler(cr, 180, 40); }));
    frames.push_back(makeFrame("LSShopGrenade.png", 60, 60, [](cairo_t* cr) {
        Saved keep(cr);
        cairo_translate(cr, -49, 6);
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
