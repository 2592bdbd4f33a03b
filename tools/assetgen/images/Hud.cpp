// The battle HUD and the pause menu. Sizes follow the HUD layout: the fire
// button fills the lower-right corner with reload above it and the weapon
// switch to its left; the top row holds the level plate, the life bar with the
// enemy count above it, the pause button with the clock window to its right,
// and the weapon plate with the magazine plate under it.
#include "Art.h"

#include <cmath>

namespace assetgen {

namespace {

// A round HUD button: dark rim, coloured face, icon drawn by the caller, caption underneath.
void roundButton(cairo_t* cr, double size, Color face, const std::string& label) {
    const double c = size / 2;
    // The margin leaves room for the rim's stroke, half of which falls outside the circle: at size
    // 120 the radius is 57 and the ink ends at 58.5, inside the edge at 60.
    const double r = size / 2 - 3;
    ellipse(cr, c, c, r, r);
    fillStroke(cr, withAlpha(ink::uiDark, 0.85), ink::outline, 3);
    ellipse(cr, c, c, r - 6, r - 6);
    // The glow's centre sits up and to the left of the button's, so the face looks lit from that
    // side. At size 120 it lies near (43, 40), with a radius of about 80 that takes the colour
    // from lighter to darker across the face.
    radialGlow(cr, c - r * 0.3, c - r * 0.35, r * 1.4, shade(face, 0.35), shade(face, -0.45));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(ink::outline, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // At size 120 the caption is centred near y 93 in a 15.6 pixel font, which is why callers
    // place their icons above the middle. They draw them after this call, since the face would
    // cover anything painted earlier.
    if (!label.empty()) caption(cr, label, c, c + r * 0.58, size * 0.13, ink::uiText, ink::outline, 2);
}

// Expects an empty path, because cairo_arc would otherwise draw a line to the ring from the
// leftover point.
void crosshairIcon(cairo_t* cr, double cx, double cy, double r, Color c, double lw) {
    setColor(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        // Each tick crosses the ring, from 0.45 to 1.35 of its radius: 9 to 27 pixels for r 20.
        // The four are gathered into one path and stroked together.
        cairo_move_to(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45);
        cairo_line_to(cr, cx + std::cos(a) * r * 1.35, cy + std::sin(a) * r * 1.35);
    }
    cairo_stroke(cr);
    ellipse(cr, cx, cy, lw * 0.8, lw * 0.8);
    setColor(cr, c);
    cairo_fill(cr);
}

void bulletIcon(cairo_t* cr, double x, double y, double w, double h) {
    // Brass case with a copper tip, standing upright; (x, y) is the top-left.
    roundRect(cr, x, y + h * 0.38, w, h * 0.62, w * 0.15);
    // The gradient spans the full height of the bullet, so the case, which starts 38% down, begins
    // part of the way into the darker tone.
    gradientStroke(cr, y, y + h, hex(0xf6d36b), hex(0xb07d1f), ink::outline, 1.5);
    // The tip's base lies at 0.4 of the height and the case's top at 0.38, so the tip, drawn last,
    // overlaps the case and leaves no gap between them.
    cairo_move_to(cr, x, y + h * 0.4);
    cairo_curve_to(cr, x, y + h * 0.1, x + w * 0.3, y, x + w / 2, y);
    cairo_curve_to(cr, x + w * 0.7, y, x + w, y + h * 0.1, x + w, y + h * 0.4);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xd07a3a), ink::outline, 1.5);
}

void plate(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundRect(cr, x, y, w, h, r);
    gradientStroke(cr, y, y + h, withAlpha(ink::uiMid, 0.92), withAlpha(ink::uiDark, 0.92), ink::outline, 2.5);
    // A faint sheen over the upper 42%. The inset of 3 keeps it clear of the outline, which
    // reaches 1.25 pixels inside the edge.
    roundRect(cr, x + 3, y + 3, w - 6, h * 0.42, r * 0.7);
    setColor(cr, withAlpha(hex(0xffffff), 0.08));
    cairo_fill(cr);
}

// Gun silhouettes for the weapon plate, drawn into a box (x, y, w, h).
void rifleSilhouette(cairo_t* cr, double x, double y, double w, double h, bool scope) {
    const Color metal = hex(0xc9ced6);
    // Corners are fractions of the box, so the outline stretches with w and h. It runs along the
    // top to the right end, then back underneath to the left.
    cairo_move_to(cr, x, y + h * 0.45);
    cairo_line_to(cr, x + w * 0.22, y + h * 0.38);
    cairo_line_to(cr, x + w * 0.62, y + h * 0.38);
    cairo_line_to(cr, x + w, y + h * 0.42);
    cairo_line_to(cr, x + w, y + h * 0.5);
    cairo_line_to(cr, x + w * 0.62, y + h * 0.55);
    cairo_line_to(cr, x + w * 0.5, y + h * 0.58);
    cairo_line_to(cr, x + w * 0.46, y + h * 0.95);
    cairo_line_to(cr, x + w * 0.38, y + h * 0.95);
    cairo_line_to(cr, x + w * 0.36, y + h * 0.62);
    cairo_line_to(cr, x + w * 0.2, y + h * 0.7);
    cairo_line_to(cr, x, y + h * 0.85);
    cairo_close_path(cr);
    fillStroke(cr, metal, ink::outline, 2);
    if (scope) {
        // The scope ends at 0.32 of the height and the gun's top lies at 0.38. In a box 30 high
        // that gap is 1.8 pixels, which the two outlines, each reaching 1 pixel outwards, just
        // close.
        roundRect(cr, x + w * 0.3, y + h * 0.12, w * 0.32, h * 0.2, h * 0.08);
        fillStroke(cr, metal, ink::outline, 2);
    }
}

void pistolSilhouette(cairo_t* cr, double x, double y, double w, double h) {
    // The top 15% of the box stays empty and only the grip reaches its bottom. In the 34 x 28 box
    // placed at y 10, the gun spans about y 14 to 38.
    cairo_move_to(cr, x, y + h * 0.15);
    cairo_line_to(cr, x + w, y + h * 0.15);
    cairo_line_to(cr, x + w, y + h * 0.45);
    cairo_line_to(cr, x + w * 0.4, y + h * 0.45);
    cairo_line_to(cr, x + w * 0.32, y + h);
    cairo_line_to(cr, x + w * 0.05, y + h);
    cairo_line_to(cr, x + w * 0.12, y + h * 0.45);
    cairo_line_to(cr, x, y + h * 0.45);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xc9ced6), ink::outline, 2);
}

void grenadeSilhouette(cairo_t* cr, double cx, double cy, double r) {
    // The body's centre is 0.15 r below cy, to make room above for the cap and ring. The whole
    // shape spans from cy - 1.2 r to cy + 1.15 r.
    ellipse(cr, cx, cy + r * 0.15, r * 0.8, r);
    fillStroke(cr, hex(0x6d7f3b), ink::outline, 2);
    for (int i = -1; i <= 1; ++i) {
        // The three bands are spaced around the body's centre, hence the same 0.15 r shift as the
        // ellipse.
        cairo_move_to(cr, cx - r * 0.75, cy + i * r * 0.4 + r * 0.15);
        cairo_line_to(cr, cx + r * 0.75, cy + i * r * 0.4 + r * 0.15);
    }
    setColor(cr, withAlpha(ink::outline, 0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - r * 0.3, cy - r * 1.05, r * 0.6, r * 0.3);
    fillStroke(cr, hex(0x9aa0a8), ink::outline, 1.5);
    // The fillStroke before this left the path empty, so the ring starts without a line leading to
    // it.
    cairo_arc(cr, cx + r * 0.55, cy - r * 0.9, r * 0.3, 0, 2 * M_PI);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The plate naming the weapon kind in hand (130 x 56).
Frame weaponPlate(const std::string& name, const std::string& label, int kind) {
    return makeFrame(name, 130, 56, [&](cairo_t* cr) {
        plate(cr, 2, 2, 126, 52, 10);
        // The kind picks both the silhouette here and the text's left edge below, so the two
        // choices must be kept in step.
        switch (kind) {
            case 0:
                pistolSilhouette(cr, 14, 10, 34, 28);
                break;
            case 1:
                rifleSilhouette(cr, 8, 8, 56, 30, false);
                break;
            case 2:
                rifleSilhouette(cr, 6, 8, 62, 30, true);
                break;
            default:
                grenadeSilhouette(cr, 30, 25, 13);
                break;
        }
        // The name fills the room right of the silhouette; two words go on two lines.
        const double left = kind == 3 ? 48 : kind == 0 ? 54 : 70;
        // The text may run to x 124, 4 short of the plate's right edge. A pistol gives left 54,
        // mid 89 and room 70; the rifles give left 70, mid 97 and room 54.
        const double mid = (left + 124) / 2, room = 124 - left;
        const auto space = label.find(' ');
        if (space == std::string::npos) {
            fittedCaption(cr, label, mid, 25, 15, room, ink::uiText, ink::outline, 2);
        } else {
            // Only the first space splits the label, so any third word would stay on the second
            // line. Each line is fitted by itself, and a long word can come out smaller than its
            // neighbour.
            fittedCaption(cr, label.substr(0, space), mid, 17, 13, room, ink::uiText, ink::outline, 2);
            fittedCaption(cr, label.substr(space + 1), mid, 33, 13, room, ink::uiText, ink::outline, 2);
        }
        setColor(cr, withAlpha(ink::uiRedLight, 0.9));
        // The bar starts at y 45, below the lowest silhouette, the grenade, which ends near y 40.
        cairo_rectangle(cr, 10, 45, 110, 3);
        cairo_fill(cr);
    });
}

void toggle(cairo_t* cr, double w, double h, bool on, bool note) {
    // A radius of half the track's height turns both ends into half circles.
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    gradientStroke(cr, 2, h - 2, on ? hex(0x8fd14a) : hex(0x6b6f76), on ? hex(0x3f7a1c) : hex(0x33363b), ink::outline,
                   2.5);
    // The knob sits half a height in from its end, so it shares the centre of the rounded end. At
    // 110 x 36 that is x 92 when on and 18 when off.
    const double knobX = on ? w - h / 2 : h / 2;
    ellipse(cr, knobX, h / 2, h / 2 - 6, h / 2 - 6);
    gradientStroke(cr, 6, h - 6, hex(0xffffff), hex(0xbfc4ca), ink::outline, 2);
    if (note) {
        // A quaver inside the knob marks the music switch.
        setColor(cr, ink::outline);
        ellipse(cr, knobX - 2.5, h / 2 + 4, 3.2, 2.4);
        cairo_fill(cr);
        cairo_rectangle(cr, knobX + 0.2, h / 2 - 7, 1.6, 11);
        cairo_fill(cr);
        // The flag starts at the stem's right edge, 0.2 + 1.6 = 1.8. The note's parts are all
        // placed from knobX, so the note moves with the knob.
        cairo_move_to(cr, knobX + 1.8, h / 2 - 7);
        cairo_line_to(cr, knobX + 5.5, h / 2 - 4);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // The two labels mirror each other about the middle. At 110 x 36, ON is centred at 59 - 6 = 53
    // and OFF at 51 + 6 = 57, each shifted away from its knob.
    const double textX = on ? (h / 2 + 4 + (w - h) / 2) : (w - h / 2 - 4 - (w - h) / 2);
    caption(cr, on ? "ON" : "OFF", on ? textX - 6 : textX + 6, h / 2, h * 0.42, ink::uiText, ink::outline, 2);
}

std::vector<Frame> controlButtons() {
    std::vector<Frame> frames;
    frames.push_back(makeFrame("Shoot.png", 120, 120, [](cairo_t* cr) {
        roundButton(cr, 120, ink::uiRed, "FIRE");
        crosshairIcon(cr, 60, 52, 20, ink::uiText, 4);
    }));
    frames.push_back(makeFrame("LoadBullet.png", 80, 80, [](cairo_t* cr) {
        roundButton(cr, 80, hex(0xc98a1e), "RELOAD");
        // Bullets 8 wide at a step of 10 cover x 25 to 53 and end at y 44, above the caption,
        // which is centred near y 61.
        for (int i = 0; i < 3; ++i) bulletIcon(cr, 25 + i * 10, 18, 8, 26);
    }));
    frames.push_back(makeFrame("SwitchWeapon.png", 90, 90, [](cairo_t* cr) {
        roundButton(cr, 90, hex(0x3b6fa8), "SWITCH");
        // Two chasing arrows around the middle.
        setColor(cr, ink::uiText);
        cairo_set_line_width(cr, 5);
        // With y growing downwards, angles run clockwise on screen, so this arc covers the lower
        // half from 27 to 153 degrees and the next the upper from 207 to 333. The arcs are stroked
        // separately; in one path cairo would link them with a line.
        cairo_arc(cr, 45, 38, 17, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
        cairo_arc(cr, 45, 38, 17, M_PI * 1.15, M_PI * 1.85);
        cairo_stroke(cr);
        for (int s = 0; s < 2; ++s) {
            const double a = s == 0 ? M_PI * 0.85 : M_PI * 1.85;
            const double x = 45 + 17 * std::cos(a), y = 38 + 17 * std::sin(a);
            // The tangent points the way the arc was drawn. The tip lies 7 along it and the base
            // reaches 6 to each side of the arc: at 153 degrees the end is near (30, 46) and the
            // tip near (27, 39). The colour is still the one set for the arcs.
            const double tx = -std::sin(a), ty = std::cos(a);
            cairo_move_to(cr, x + tx * 7, y + ty * 7);
            cairo_line_to(cr, x + std::cos(a) * 6, y + std::sin(a) * 6);
            cairo_line_to(cr, x - std::cos(a) * 6, y - std::sin(a) * 6);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }));
    frames.push_back(makeFrame("Hide.png", 100, 100, [](cairo_t* cr) {
        roundButton(cr, 100, hex(0x5d7a46), "HIDE");
        // Sandbag wall icon.
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 3 - row; ++i) {
                // The upper row has one bag fewer and shifts by 9, half the step of 18, so each of
                // its bags straddles a joint below. Rows start at x 24 and 33.
                roundRect(cr, 24 + row * 9 + i * 18, 44 - row * 12, 17, 12, 5);
                fillStroke(cr, hex(0xd8c38a), ink::outline, 2);
            }
        }
        ellipse(cr, 50, 22, 7, 7);  // a head ducking behind it
        fillStroke(cr, hex(0xe9b98f), ink::outline, 2);
    }));
    return frames;
}

std::vector<Frame> statusFrames() {
    std::vector<Frame> frames;
    // Level plate: the level number is written over its middle.
    frames.push_back(makeFrame("LSLevelBk.png", 76, 64, [](cairo_t* cr) {
        cairo_move_to(cr, 3, 3);
        cairo_line_to(cr, 73, 3);
        cairo_line_to(cr, 73, 44);
        cairo_line_to(cr, 38, 61);
        cairo_line_to(cr, 3, 44);
        cairo_close_path(cr);
        gradientStroke(cr, 3, 61, hex(0xb8262a), hex(0x4a0b0d), ink::outline, 3);
        // A thin gold line repeats the shield's shape further in; it is only stroked, so the red
        // gradient stays visible inside.
        cairo_move_to(cr, 8, 8);
        cairo_line_to(cr, 68, 8);
        cairo_line_to(cr, 68, 41);
        cairo_line_to(cr, 38, 55);
        cairo_line_to(cr, 8, 41);
        cairo_close_path(cr);
        setColor(cr, withAlpha(ink::gold, 0.7));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }));
    // Life bar back: the enemy count sits in the tab on top, the bar in the slot.
    frames.push_back(makeFrame("LSTimerBk.png", 180, 60, [](cairo_t* cr) {
        roundRect(cr, 84, 1, 60, 19, 6);
        fillStroke(cr, withAlpha(ink::uiDark, 0.9), ink::outline, 2);
        // Skull beside the enemy count.
        ellipse(cr, 97, 9, 6, 5.5);
        fillStroke(cr, hex(0xe8e3d3), ink::outline, 1.3);
        // The eyes form separate sub-paths of one path, so a single fill paints both.
        ellipse(cr, 95, 9, 1.6, 1.6);
        ellipse(cr, 99.2, 9, 1.6, 1.6);
        setColor(cr, ink::outline);
        cairo_fill(cr);
        // The bar's plate starts at y 16 while the tab reaches y 20. Drawn second, it overlaps the
        // tab's foot, so the tab seems to rise from behind it.
        roundRect(cr, 2, 16, 176, 30, 8);
        gradientStroke(cr, 16, 46, withAlpha(ink::uiMid, 0.95), withAlpha(ink::uiDark, 0.95), ink::outline, 2.5);
        // The slot measures 162 x 18, leaving a margin of 1 pixel on each side around the 160 x 16
        // bar picture below. Change the two sizes together.
        roundRect(cr, 9, 21, 162, 18, 4);
        fillStroke(cr, hex(0x12100f), ink::outline, 1.5);
        leftText(cr, "LIFE", 10, 52, 10, ink::uiText, ink::outline, 1.5);
    }));
    frames.push_back(makeFrame("LSTimerSprite.png", 160, 16, [](cairo_t* cr) {
        // The colours run from left to right, red at x 0, amber at 80 and green at 160.
        // verticalGradient can't do that, so the pattern is built here and must be destroyed here.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 160, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.08, 0.06);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.92, 0.62, 0.1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.42, 0.8, 0.2);
        roundRect(cr, 0, 0, 160, 16, 3);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        roundRect(cr, 2, 2, 156, 5, 2);
        setColor(cr, withAlpha(hex(0xffffff), 0.35));
        cairo_fill(cr);
    }));
    // The last argument must match the cases in weaponPlate. Of these labels only MACHINE GUN
    // holds a space, so it alone takes two lines.
    frames.push_back(weaponPlate("LSGameViewMenuPistol.png", "PISTOL", 0));
    frames.push_back(weaponPlate("LSGameViewMenuMachineGun.png", "MACHINE GUN", 1));
    frames.push_back(weaponPlate("LSGameViewMenuAWP.png", "SNIPER", 2));
    frames.push_back(weaponPlate("LSGameViewMenuGrenade.png", "GRENADE", 3));
    // Magazine plate: the "%d/%d" label is centred 15 points right of the middle.
    // The one plate counts bullets and grenades alike, so it shows no
    // ammunition of its own: the weapon plate right above it says what is
    // counted.
    frames.push_back(makeFrame("BulletNum.png", 130, 40, [](cairo_t* cr) { plate(cr, 2, 2, 126, 36, 9); }));
    // Pause button with the clock window to its right; the time is written from the middle.
    frames.push_back(makeFrame("LSGameViewMenuSetting.png", 150, 44, [](cairo_t* cr) {
        roundRect(cr, 60, 5, 86, 34, 8);
        fillStroke(cr, withAlpha(ink::uiDark, 0.9), ink::outline, 2.5);
        // With its outline the button ends at x 57.25 and the clock window's outline starts at
        // 58.75, so the two stay apart.
        ellipse(cr, 36, 22, 20, 20);
        radialGlow(cr, 30, 16, 28, shade(ink::uiMid, 0.4), ink::uiDark);
        cairo_fill_preserve(cr);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The pause bars, x 28 to 34 and 38 to 44, lie evenly about the button's centre at 36 and
        // are filled together.
        roundRect(cr, 28, 12, 6, 20, 2);
        roundRect(cr, 38, 12, 6, 20, 2);
        setColor(cr, ink::uiText);
        cairo_fill(cr);
    }));
    // Edge arrow pointing left; the right one is the same picture turned round.
    // Two light chevrons on a dark rim read on any wall, the red glow behind
    // them catches the eye while they blink.
    frames.push_back(makeFrame("LSHint.png", 56, 100, [](cairo_t* cr) {
        // Both colours are the same red with different alpha, so the glow fades out without
        // changing hue. Painting it first puts it behind the chevrons.
        radialGlow(cr, 8, 50, 54, withAlpha(ink::uiRedLight, 0.7), withAlpha(ink::uiRedLight, 0));
        cairo_paint(cr);
        // Each chevron is 22 wide and they start 20 apart. The second one's tip, at x 26, points
        // into the hollow of the first, which lies at x 18 on the middle line.
        for (const double x : {6.0, 26.0}) {
            cairo_move_to(cr, x, 50);
            cairo_line_to(cr, x + 22, 20);
            cairo_line_to(cr, x + 22, 36);
            cairo_line_to(cr, x + 12, 50);
            cairo_line_to(cr, x + 22, 64);
            cairo_line_to(cr, x + 22, 80);
            cairo_close_path(cr);
            fillStroke(cr, ink::uiText, ink::outline, 3.5);
        }
    }));
    frames.push_back(makeFrame("LSGameViewMoney.png", 32, 32, [](cairo_t* cr) {
        ellipse(cr, 16, 16, 13.5, 13.5);
        gradientStroke(cr, 2, 30, hex(0xffe27a), hex(0xc48a12), ink::outline, 2.2);
        ellipse(cr, 16, 16, 9, 9);
        setColor(cr, withAlpha(hex(0x8a5a06), 0.8));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        // An outline width of 0 skips the outline stroke, so the outline colour passed here has no
        // effect.
        caption(cr, "$", 16, 16.5, 14, hex(0x8a5a06), ink::outline, 0);
    }));
    return frames;
}

std::vector<Frame> effectFrames() {
    std::vector<Frame> frames;
    frames.push_back(makeFrame("GunFocus.png", 50, 50, [](cairo_t* cr) {
        // The same crosshair is drawn twice, 4 wide in the outline colour and then 2 wide in red,
        // which leaves a dark rim of 1 pixel along each side to set it off from the background.
        crosshairIcon(cr, 25, 25, 14, ink::outline, 4);
        crosshairIcon(cr, 25, 25, 14, hex(0xff3b2e), 2);
    }));
    frames.push_back(makeFrame("LSShootHead.png", 260, 70, [](cairo_t* cr) {
        // The corners are uneven, so the banner looks tilted. It spans y 6 to 66, which sets the
        // gradient's ends and puts the caption at the midpoint, 36.
        cairo_move_to(cr, 10, 14);
        cairo_line_to(cr, 250, 6);
        cairo_line_to(cr, 242, 60);
        cairo_line_to(cr, 18, 66);
        cairo_close_path(cr);
        gradientStroke(cr, 6, 66, hex(0xb3161a), hex(0x520608), ink::outline, 3);
        caption(cr, "HEADSHOT!", 130, 36, 34, ink::gold, ink::outline, 3);
    }));
    // Reload ring, revealed clockwise by the reload timer.
    frames.push_back(makeFrame("LSLoadWeaponTimerSprite.png", 120, 120, [](cairo_t* cr) {
        cairo_set_line_width(cr, 14);
        setColor(cr, ink::outline);
        cairo_arc(cr, 60, 60, 48, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 9);
        setColor(cr, hex(0xf2b632));
        // The gold ring, 9 wide, covers the middle of the 14 wide dark one and leaves a rim of 2.5
        // on both sides. The outer edge, at radius 55, stays inside the picture.
        cairo_arc(cr, 60, 60, 48, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            // The ticks stand 30 degrees apart and run from radius 42 to 54, across the whole gold
            // band, which lies between 43.5 and 52.5.
            cairo_move_to(cr, 60 + std::cos(a) * 42, 60 + std::sin(a) * 42);
            cairo_line_to(cr, 60 + std::cos(a) * 54, 60 + std::sin(a) * 54);
        }
        setColor(cr, withAlpha(ink::outline, 0.7));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // At 18 x 48 from (51, 36) the bullet is centred on the ring's own centre, (60, 60).
        bulletIcon(cr, 51, 36, 18, 48);
    }));
    frames.push_back(makeFrame("LSPlayerShootSpark.png", 100, 100, [](cairo_t* cr) {
        // The glow reaches zero alpha at radius 50, just where the circle touches the picture's
        // sides, so no square edge shows.
        radialGlow(cr, 50, 50, 50, withAlpha(ink::flash, 0.95), withAlpha(ink::flashHot, 0));
        cairo_paint(cr);
        // The large burst comes first so that the small white one lies on top. Their different
        // point counts, 9 and 7, and rotations keep the spikes from lining up.
        burst(cr, 50, 50, 46, 16, 9, 0.2, withAlpha(ink::flash, 0.95), withAlpha(ink::flashHot, 0.9), 2);
        burst(cr, 50, 50, 26, 10, 7, 0.6, hex(0xffffff), ink::flash, 1);
    }));
    frames.push_back(makeFrame("LSBulletTrail.png", 22, 22, [](cairo_t* cr) {
        // Six cracks start at the centre, 60 degrees apart, and the hole of radius 5 is painted
        // over them later, so only their outer halves show at full strength.
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 + 0.3;
            cairo_move_to(cr, 11, 11);
            cairo_line_to(cr, 11 + std::cos(a) * 10, 11 + std::sin(a) * 10);
        }
        setColor(cr, withAlpha(hex(0x1a1715), 0.7));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        ellipse(cr, 11, 11, 5, 5);
        // Setting the gradient leaves the path alone, so the ellipse added before it is what gets
        // filled.
        radialGlow(cr, 11, 11, 6, hex(0x050505), withAlpha(hex(0x3a3530), 0.9));
        cairo_fill(cr);
    }));
    // With r 14 around y 22 the shape spans about y 5 to 38, so the ring and the body both fit the
    // height of 40.
    frames.push_back(makeFrame("LSGrenade.png", 32, 40, [](cairo_t* cr) { grenadeSilhouette(cr, 16, 22, 14); }));
    // The door that blinks on the battlefield once it is cleared: a door ajar
    // on a lit room in a bright green frame, colours no wall of any level
    // uses, so it stands out wherever it lies.
    frames.push_back(makeFrame("LSGameViewLayerDoor.png", 44, 64, [](cairo_t* cr) {
        roundRect(cr, 2, 2, 40, 61, 4);
        gradientStroke(cr, 2, 63, hex(0x6dff7a), hex(0x17b838), ink::outline, 3);
        // The lit opening and the green frame both end at y 63, so the doorway has no sill and
        // reaches the ground.
        cairo_rectangle(cr, 8, 8, 28, 55);
        gradientStroke(cr, 8, 63, hex(0xfffbd0), hex(0xffc22e), ink::outline, 2.5);
        // The leaf swung inwards, dark against the light.
        cairo_move_to(cr, 8, 8);
        // The hinge side keeps the full height, y 8 to 63, while the free edge at x 21 is 4
        // shorter at each end. That shortening makes the leaf look turned away.
        cairo_line_to(cr, 21, 12);
        cairo_line_to(cr, 21, 59);
        cairo_line_to(cr, 8, 63);
        cairo_close_path(cr);
        gradientStroke(cr, 8, 63, hex(0x7a4424), hex(0x3a1e0e), ink::outline, 2);
        ellipse(cr, 18, 37, 2, 2.5);
        fillStroke(cr, ink::gold, ink::outline, 1);
    }));
    frames.push_back(makeFrame("snow.png", 24, 24, [](cairo_t* cr) {
        radialGlow(cr, 12, 12, 12, withAlpha(hex(0xffffff), 1), withAlpha(hex(0xffffff), 0));
        cairo_paint(cr);
    }));
    return frames;
}

// The pause menu's buttons and the switches that the settings screen shares.
std::vector<Frame> pauseMenuFrames() {
    std::vector<Frame> frames;
    const Color top = hex(0x8c1a1c), bottom = hex(0x3d0809);
    // buttonImage already returns a finished Image, so these frames are built directly from a name
    // and a picture, without makeFrame.
    frames.push_back({"LSGameMenuShop.png", buttonImage(220, 40, "SHOP", top, bottom, 20)});
    frames.push_back({"LSGameMenuContinue.png", buttonImage(220, 40, "CONTINUE", top, bottom, 20)});
    frames.push_back({"LSGameMenuReplay.png", buttonImage(220, 40, "REPLAY", top, bottom, 20)});
    frames.push_back({"LSGameMenuHome.png", buttonImage(220, 40, "HOME", top, bottom, 20)});
    // The two flags are the on state and the note on the knob: the music pair carries the note,
    // the effect pair does not.
    frames.push_back(makeFrame("LSGameMenuMusic.png", 110, 36, [](cairo_t* cr) { toggle(cr, 110, 36, true, true); }));
    frames.push_back(
        makeFrame("LSGameMenuNoMusic.png", 110, 36, [](cairo_t* cr) { toggle(cr, 110, 36, false, true); }));
    frames.push_back(makeFrame("LSGameMenuEffect.png", 110, 36, [](cairo_t* cr) { toggle(cr, 110, 36, true, false); }));
    frames.push_back(
        makeFrame("LSGameMenuNoEffect.png", 110, 36, [](cairo_t* cr) { toggle(cr, 110, 36, false, false); }));
    return frames;
}

}  // namespace

Image buttonImage(int width, int height, const std::string& text, Color top, Color bottom, double textSize) {
    Image img(width, height);
    Pen pen(img);
    cairo_t* cr = pen;
    // Low buttons get a smaller corner radius: a height of 40 gives 12, while a height of 30 gives
    // 10.
    const double r = std::min(12.0, height / 3.0);
    roundRect(cr, 2, 2, width - 4, height - 4, r);
    gradientStroke(cr, 2, height - 2, top, bottom, ink::outline, 3);
    // The sheen covers 45% of the inner height: on a button 40 high it runs from y 5 to 18.5.
    roundRect(cr, 6, 5, width - 12, (height - 10) * 0.45, r * 0.7);
    setColor(cr, withAlpha(hex(0xffffff), 0.14));
    cairo_fill(cr);
    // The dark outline reaches 3.5 pixels in from the edge and the gold line starts at 4.4, so a
    // thin strip of the face separates them.
    roundRect(cr, 5, 5, width - 10, height - 10, r * 0.8);
    setColor(cr, withAlpha(ink::gold, 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Long labels shrink to leave 10 pixels on each side: a button 220 wide gives the text 200.
    fittedCaption(cr, text, width / 2.0, height / 2.0, textSize, width - 20, ink::uiText, ink::outline, 2.5);
    return img;
}

std::vector<Frame> gameMenuFrames() {
    std::vector<Frame> frames = controlButtons();
    // An Image owns its surface through a unique_ptr and can't be copied, so the frames are moved
    // out. The returned vector lives until its loop ends, and the groups keep their order in the
    // result.
    for (Frame& f : statusFrames()) frames.push_back(std::move(f));
    for (Frame& f : effectFrames()) frames.push_back(std::move(f));
    for (Frame& f : pauseMenuFrames()) frames.push_back(std::move(f));
    return frames;
}

}  // namespace assetgen
