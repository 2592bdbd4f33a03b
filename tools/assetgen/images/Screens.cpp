// Pictures loaded as files: screen backgrounds, panels and overlays.
//
// Panels carry the captions of the switches that the screens place on them:
// the pause panel (360 x 390, centred 45 points below the middle) holds the
// music and effect switches at x = 480; the settings panel (420 x 360) holds
// its three switches 235 points right of its left edge, 112, 182 and 252
// points below its top. Result panels (680 x 360) leave room for the award
// rows (captions from x = 203, amounts from x = 571, rows 300..180) and the
// button row at y = 130.
#include "Art.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr int kW = 800;
constexpr int kH = 480;

Image canvas(int w, int h, const auto& draw) {
    Image img(w, h);
    Pen pen(img);
    draw(pen.cr());
    return img;
}

void vignette(cairo_t* cr, double w, double h, Color edge, double inner) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * inner, w / 2, h / 2, w * 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, edge.r, edge.g, edge.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, edge.a);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void panel(cairo_t* cr, double w, double h, const std::string& heading, Color headColor) {
    roundRect(cr, 4, 4, w - 8, h - 8, 22);
    gradientStroke(cr, 4, h - 4, hex(0x2e3236), hex(0x121416), ink::outline, 5);
    roundRect(cr, 12, 12, w - 24, h - 24, 16);
    setColor(cr, withAlpha(ink::uiRed, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Scratches and a blood smear for the mood.
    Dice dice(unsigned(w * 7 + h));
    for (int i = 0; i < 5; ++i) {
        const double x = dice.range(30, w - 60), y = dice.range(30, h - 30);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dice.range(20, 50), y + dice.range(-6, 6));
    }
    setColor(cr, withAlpha(hex(0xffffff), 0.05));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    ellipse(cr, w - 40, 30, 24, 9);
    setColor(cr, withAlpha(ink::blood, 0.5));
    cairo_fill(cr);
    if (!heading.empty()) caption(cr, heading, w / 2, 44, 34, headColor, ink::outline, 4);
}

// A ruined town against a moonlit sky, shared by the story and title screens.
// The silhouettes stand on `ground`; below it the picture stays dark.
struct NightTown {
    unsigned seed;
    Color skyTop, skyBottom;
    double moonX, moonY;
    double ground;
    bool nearRow = true;  // a second, darker row of houses in front
};

void nightTown(cairo_t* cr, double w, double h, const NightTown& t) {
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, t.ground, t.skyTop, t.skyBottom);
    cairo_fill(cr);
    radialGlow(cr, t.moonX, t.moonY, 120, withAlpha(hex(0xfff4d0), 0.5), withAlpha(hex(0xfff4d0), 0));
    cairo_paint(cr);
    ellipse(cr, t.moonX, t.moonY, 46, 46);
    fillStroke(cr, hex(0xf3ead0), withAlpha(hex(0xfff8e0), 0.4), 3);
    ellipse(cr, t.moonX - 14, t.moonY - 8, 9, 8);
    ellipse(cr, t.moonX + 12, t.moonY + 12, 6, 5);
    setColor(cr, withAlpha(hex(0xc9bd98), 0.7));
    cairo_fill(cr);
    Dice dice(t.seed);
    for (int layer = 0; layer < (t.nearRow ? 2 : 1); ++layer) {
        const Color c = layer == 0 ? hex(0x24202a) : hex(0x0f0d12);
        double x = -10;
        cairo_move_to(cr, -10, t.ground);
        while (x < w + 10) {
            const double bw = dice.range(40, 110);
            const double top = t.ground * (layer == 0 ? dice.range(0.42, 0.62) : dice.range(0.58, 0.75));
            cairo_line_to(cr, x, top);
            if (dice.pick(3) == 0) {  // broken roof
                cairo_line_to(cr, x + bw * 0.4, top - 14);
                cairo_line_to(cr, x + bw * 0.55, top + 8);
            }
            cairo_line_to(cr, x + bw, top);
            x += bw;
        }
        cairo_line_to(cr, w + 10, t.ground);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
        if (layer == 0) {
            for (int i = 0; i < 30; ++i) {
                cairo_rectangle(cr, dice.range(0, w), t.ground * dice.range(0.62, 0.9), 6, 8);
            }
            setColor(cr, withAlpha(hex(0xffb84a), 0.5));
            cairo_fill(cr);
        }
    }
    cairo_rectangle(cr, 0, t.ground, w, h - t.ground);
    setColor(cr, hex(0x0f0d12));
    cairo_fill(cr);
}

// A shambling zombie silhouette, feet at (x, ground), `size` tall.
void zombieSilhouette(cairo_t* cr, double x, double ground, double size, double lean, Color c) {
    Saved keep(cr);
    cairo_translate(cr, x, ground);
    cairo_scale(cr, size / 100, size / 100);
    cairo_rotate(cr, lean);
    setColor(cr, c);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 11);
    cairo_move_to(cr, -10, 0);
    cairo_line_to(cr, -4, -44);
    cairo_move_to(cr, 10, 0);
    cairo_line_to(cr, 4, -44);
    cairo_stroke(cr);
    cairo_move_to(cr, -14, -44);
    cairo_line_to(cr, 14, -44);
    cairo_line_to(cr, 18, -76);
    cairo_line_to(cr, -12, -78);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 6, -88, 11, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 14, -72);
    cairo_line_to(cr, 44, -70);
    cairo_move_to(cr, -8, -72);
    cairo_line_to(cr, 30, -62);
    cairo_stroke(cr);
}

// The typed story fills the lower half (from 15 to 225 points above the
// bottom), so the town and its dead stay above it and the ground under the
// text is a plain dark field.
Image storyBackground() {
    return canvas(kW, kH, [](cairo_t* cr) {
        nightTown(cr, kW, kH, {5, hex(0x0d1220), hex(0x4a2436), kW * 0.8, 78, 232, false});
        for (int i = 0; i < 7; ++i) {
            zombieSilhouette(cr, 60 + i * 110 + (i % 2) * 20, 236 + (i % 3) * 3, 84 + (i % 3) * 10, 0.1 * (i % 3 - 1),
                             hex(0x07060a));
        }
        // A thin mist on the ground line, then darkness for the text.
        cairo_rectangle(cr, 0, 218, kW, 40);
        verticalGradient(cr, 218, 258, withAlpha(hex(0x6a5a70), 0), withAlpha(hex(0x6a5a70), 0.18));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 246, kW, kH - 246);
        verticalGradient(cr, 246, kH, withAlpha(hex(0x000000), 0.35), withAlpha(hex(0x000000), 0.9));
        cairo_fill(cr);
        cairo_move_to(cr, 10, 246);
        cairo_line_to(cr, kW - 10, 246);
        setColor(cr, withAlpha(ink::uiRed, 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        leftText(cr, "DUNMARROW  -  CASE FILE 001", 14, 22, 16, withAlpha(hex(0xd8d0b8), 0.85), ink::outline, 2);
    });
}

Image openingBackground() {
    return canvas(kW, kH, [](cairo_t* cr) {
        nightTown(cr, kW, kH, {9, hex(0x1a0d12), hex(0x5a1f1a), 150, 92, kH});
        // A crowd of the dead on the left under the moon, clear of the title on the right.
        for (int i = 0; i < 9; ++i) {
            zombieSilhouette(cr, 20 + i * 38, 470 - (i % 3) * 10, 150 + (i % 4) * 20, 0.12 * ((i % 3) - 1),
                             hex(0x08050a));
        }
        cairo_rectangle(cr, 0, 440, kW, 40);
        setColor(cr, hex(0x08050a));
        cairo_fill(cr);
        vignette(cr, kW, kH, withAlpha(hex(0x000000), 0.75), 0.3);
    });
}

Image lobbyBackground() {
    return canvas(kW, kH, [](cairo_t* cr) {
        // A briefing board: dark metal with a grid, a top bar for the buttons.
        cairo_rectangle(cr, 0, 0, kW, kH);
        verticalGradient(cr, 0, kH, hex(0x2a2f33), hex(0x121517));
        cairo_fill(cr);
        setColor(cr, withAlpha(hex(0x6fae4a), 0.08));
        cairo_set_line_width(cr, 1);
        for (int x = 0; x <= kW; x += 40) {
            cairo_move_to(cr, x, 100);
            cairo_line_to(cr, x, kH);
        }
        for (int y = 100; y <= kH; y += 40) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, kW, y);
        }
        cairo_stroke(cr);
        cairo_rectangle(cr, 0, 0, kW, 100);
        verticalGradient(cr, 0, 100, hex(0x40140f), hex(0x1a0605));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 96, kW, 4);
        setColor(cr, ink::uiRed);
        cairo_fill(cr);
        caption(cr, "SELECT MISSION", kW / 2.0, 50, 34, ink::uiText, ink::outline, 4);
    });
}

Image shopBackground() {
    return canvas(kW, kH, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, kW, kH);
        verticalGradient(cr, 0, kH, hex(0x2b2620), hex(0x110e0b));
        cairo_fill(cr);
        // Pegboard of the armoury.
        setColor(cr, withAlpha(hex(0x000000), 0.35));
        for (int y = 70; y < kH; y += 22) {
            for (int x = 10 + (y / 22 % 2) * 11; x < kW; x += 22) {
                cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        // Top bar with the balance (label written from x = 410, 24 below the top).
        cairo_rectangle(cr, 0, 0, kW, 50);
        verticalGradient(cr, 0, 50, hex(0x40140f), hex(0x1a0605));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 48, kW, 3);
        setColor(cr, ink::uiRed);
        cairo_fill(cr);
        caption(cr, "ARMOURY", 240, 25, 26, ink::uiText, ink::outline, 3);
        ellipse(cr, 388, 24, 14, 14);
        gradientStroke(cr, 10, 38, hex(0xffe27a), hex(0xc48a12), ink::outline, 2);
        caption(cr, "$", 388, 24.5, 15, hex(0x8a5a06), ink::outline, 0);
        // A frame behind the catalogue (245..765, 120..360); the ammunition
        // section below it brings its own plate, so the pegboard shows there
        // when no gun of the tab is chosen.
        roundRect(cr, 237, kH - 368, 536, 256, 16);
        fillStroke(cr, withAlpha(hex(0x000000), 0.45), withAlpha(ink::uiRed, 0.7), 2);
    });
}

Image settingsPanel() {
    return canvas(420, 360, [](cairo_t* cr) {
        panel(cr, 420, 360, "OPTIONS", ink::uiText);
        const char* labels[] = {"MUSIC", "SOUND FX", "VIBRATION"};
        for (int i = 0; i < 3; ++i) leftText(cr, labels[i], 34, 112 + 70 * i, 22, ink::uiText, ink::outline, 2.5);
        caption(cr, "tap outside to close", 210, 330, 14, withAlpha(ink::uiText, 0.6), ink::outline, 0, Weight::Normal);
    });
}

Image pausePanel() {
    return canvas(360, 390, [](cairo_t* cr) {
        panel(cr, 360, 390, "PAUSED", ink::gold);
        // Switch rows at y = 84.5 and 41 on the screen; the panel's top is at 390.
        leftText(cr, "MUSIC", 50, 390 - 84.5, 20, ink::uiText, ink::outline, 2.5);
        leftText(cr, "SOUND", 50, 390 - 41, 20, ink::uiText, ink::outline, 2.5);
    });
}

Image resultPanel(bool victory) {
    return canvas(680, 360, [victory](cairo_t* cr) {
        panel(cr, 680, 360, victory ? "MISSION COMPLETE" : "MISSION FAILED", victory ? ink::gold : ink::uiRedLight);
        // Award table ruled under the rows (screen y 300..180 => panel 120..240).
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 130, 140 + 40 * i);
            cairo_line_to(cr, 590, 140 + 40 * i);
        }
        setColor(cr, withAlpha(hex(0xffffff), 0.1));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

// Shown over the battle while the rescue animation plays, and left behind the
// victory panel (680 x 360, centred), so its banner sits above the panel.
Image victoryScene() {
    return canvas(kW, kH, [](cairo_t* cr) {
        // The open room or the battlefield recedes into the dark.
        cairo_rectangle(cr, 0, 0, kW, kH);
        setColor(cr, withAlpha(hex(0x000000), 0.55));
        cairo_fill(cr);
        radialGlow(cr, kW / 2.0, kH / 2.0, 200, withAlpha(ink::gold, 0.35), withAlpha(ink::gold, 0));
        cairo_paint(cr);
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            cairo_move_to(cr, kW / 2.0, kH / 2.0);
            cairo_line_to(cr, kW / 2.0 + std::cos(a) * 700, kH / 2.0 + std::sin(a) * 700);
            cairo_line_to(cr, kW / 2.0 + std::cos(a + 0.18) * 700, kH / 2.0 + std::sin(a + 0.18) * 700);
            cairo_close_path(cr);
        }
        setColor(cr, withAlpha(ink::gold, 0.18));
        cairo_fill(cr);
        vignette(cr, kW, kH, withAlpha(hex(0x000000), 0.6), 0.25);
        // The panel that follows carries the title; this only says what just happened.
        caption(cr, "HOSTAGE RESCUED", kW / 2.0, 32, 40, ink::gold, ink::outline, 4);
    });
}

Image hostageDiedScene() {
    return canvas(kW, kH, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, kW, kH);
        setColor(cr, withAlpha(hex(0x3a0000), 0.55));
        cairo_fill(cr);
        vignette(cr, kW, kH, withAlpha(hex(0x000000), 0.85), 0.2);
        caption(cr, "THE HOSTAGE IS DEAD", kW / 2.0, kH / 2.0, 50, ink::uiRedLight, ink::outline, 5);
    });
}

void splatter(cairo_t* cr, double cx, double cy, double size, unsigned seed, double alpha) {
    Dice dice(seed);
    for (int i = 0; i < 14; ++i) {
        const double a = dice.range(0, 2 * M_PI);
        const double d = dice.range(0.3, 1.0) * size;
        const double r = dice.range(0.05, 0.18) * size;
        ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r, r);
        setColor(cr, withAlpha(ink::blood, alpha));
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        cairo_set_line_width(cr, r * 0.8);
        cairo_stroke(cr);
    }
    ellipse(cr, cx, cy, size * 0.38, size * 0.34);
    setColor(cr, withAlpha(ink::bloodDark, alpha));
    cairo_fill(cr);
}

// A hit: cracked glass and blood where the bullet landed.
Image hurt() {
    return canvas(160, 160, [](cairo_t* cr) {
        splatter(cr, 80, 80, 60, 3, 0.8);
        Dice dice(4);
        for (int i = 0; i < 9; ++i) {
            const double a = dice.range(0, 2 * M_PI);
            double x = 80, y = 80;
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 3; ++k) {
                x += std::cos(a + dice.range(-0.4, 0.4)) * 24;
                y += std::sin(a + dice.range(-0.4, 0.4)) * 24;
                cairo_line_to(cr, x, y);
            }
        }
        setColor(cr, withAlpha(hex(0xffffff), 0.75));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

// A heavy hit: the whole view floods red at the edges.
Image getHurt() {
    return canvas(kW, kH, [](cairo_t* cr) {
        vignette(cr, kW, kH, withAlpha(hex(0xb00000), 0.9), 0.15);
        cairo_rectangle(cr, 0, 0, kW, kH);
        setColor(cr, withAlpha(hex(0x900000), 0.25));
        cairo_fill(cr);
        splatter(cr, 90, 70, 90, 8, 0.7);
        splatter(cr, 720, 400, 110, 9, 0.7);
        splatter(cr, 690, 60, 60, 10, 0.6);
    });
}

// The sniper scope: black around a clear lens centred on the screen, with a reticle.
Image scopeMask() {
    return canvas(kW, kH, [](cairo_t* cr) {
        const double cx = kW / 2.0, cy = kH / 2.0, r = 228;
        cairo_rectangle(cr, 0, 0, kW, kH);
        cairo_arc_negative(cr, cx, cy, r, 2 * M_PI, 0);
        setColor(cr, hex(0x000000));
        cairo_fill(cr);
        // The scope lies over the hide button (both sit at the same depth
        // and the scope comes later), so leave a window where the button is
        // drawn: 100 x 100 centred at (70, 70) from the bottom-left corner.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        ellipse(cr, 70, kH - 70, 49, 49);
        cairo_fill(cr);
        cairo_restore(cr);
        // Lens edge shading.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.85);
        cairo_set_source(cr, p);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Reticle: thick outer posts, fine centre cross, range marks.
        setColor(cr, hex(0x000000));
        cairo_set_line_width(cr, 6);
        cairo_move_to(cr, cx - r, cy);
        cairo_line_to(cr, cx - 60, cy);
        cairo_move_to(cr, cx + 60, cy);
        cairo_line_to(cr, cx + r, cy);
        cairo_move_to(cr, cx, cy + r);
        cairo_line_to(cr, cx, cy + 60);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, cx - 60, cy);
        cairo_line_to(cr, cx + 60, cy);
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx, cy + 60);
        cairo_stroke(cr);
        for (int i = 1; i <= 4; ++i) {
            cairo_move_to(cr, cx - 6, cy + i * 12);
            cairo_line_to(cr, cx + 6, cy + i * 12);
            cairo_move_to(cr, cx - i * 12, cy - 5);
            cairo_line_to(cr, cx - i * 12, cy + 5);
            cairo_move_to(cr, cx + i * 12, cy - 5);
            cairo_line_to(cr, cx + i * 12, cy + 5);
        }
        cairo_stroke(cr);
        ellipse(cr, cx, cy, 2.2, 2.2);
        setColor(cr, hex(0xff2020));
        cairo_fill(cr);
    });
}

// The cover the player ducks behind: sandbags on a concrete barrier.
Image wall() {
    return canvas(kW, 330, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 90, kW, 240);
        verticalGradient(cr, 90, 330, hex(0x8d8a82), hex(0x4a4843));
        cairo_fill_preserve(cr);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        for (int x = 0; x < kW; x += 200) {
            cairo_move_to(cr, x, 92);
            cairo_line_to(cr, x, 330);
        }
        setColor(cr, withAlpha(ink::outline, 0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Dice dice(77);
        for (int i = 0; i < 40; ++i) {
            ellipse(cr, dice.range(0, kW), dice.range(110, 320), dice.range(2, 6), dice.range(2, 5));
            setColor(cr, withAlpha(hex(0x2a2825), 0.4));
            cairo_fill(cr);
        }
        // A worn hazard band across the barrier.
        {
            Saved keep(cr);
            cairo_rectangle(cr, 0, 196, kW, 34);
            cairo_clip(cr);
            setColor(cr, withAlpha(hex(0xd8b42a), 0.85));
            cairo_paint(cr);
            for (double x = -40; x < kW + 40; x += 48) {
                cairo_move_to(cr, x, 230);
                cairo_line_to(cr, x + 24, 230);
                cairo_line_to(cr, x + 58, 196);
                cairo_line_to(cr, x + 34, 196);
                cairo_close_path(cr);
            }
            setColor(cr, withAlpha(hex(0x1c1a17), 0.85));
            cairo_fill(cr);
            for (int i = 0; i < 24; ++i) {
                ellipse(cr, dice.range(0, kW), dice.range(198, 228), dice.range(2, 5), dice.range(1.5, 3));
                setColor(cr, withAlpha(hex(0x77746c), 0.6));
                cairo_fill(cr);
            }
        }
        cairo_move_to(cr, 0, 196);
        cairo_line_to(cr, kW, 196);
        cairo_move_to(cr, 0, 230);
        cairo_line_to(cr, kW, 230);
        setColor(cr, withAlpha(ink::outline, 0.7));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int row = 0; row < 2; ++row) {
            for (int i = -1; i < 11; ++i) {
                const double x = i * 80 + row * 40 + dice.range(-4, 4);
                const double y = 50 - row * 36 + dice.range(-3, 3);
                roundRect(cr, x, y + 4, 86, 46, 18);
                gradientStroke(cr, y, y + 50, hex(0xcdb47a), hex(0x8a7448), ink::outline, 3.5);
                cairo_move_to(cr, x + 14, y + 16);
                cairo_line_to(cr, x + 72, y + 16);
                setColor(cr, withAlpha(ink::outline, 0.3));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
        }
    });
}

Image roomCrosshair() {
    return canvas(90, 90, [](cairo_t* cr) {
        for (int pass = 0; pass < 2; ++pass) {
            setColor(cr, pass == 0 ? ink::outline : hex(0x7dff5a));
            cairo_set_line_width(cr, pass == 0 ? 6 : 2.5);
            cairo_arc(cr, 45, 45, 30, 0, 2 * M_PI);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 2;
                cairo_move_to(cr, 45 + std::cos(a) * 14, 45 + std::sin(a) * 14);
                cairo_line_to(cr, 45 + std::cos(a) * 42, 45 + std::sin(a) * 42);
            }
            cairo_stroke(cr);
        }
        ellipse(cr, 45, 45, 3, 3);
        setColor(cr, hex(0xff3030));
        cairo_fill(cr);
    });
}

// The place-choosing menu, centred at (650, 166): its clickable place lies at
// x 25..236 and y 52..244 of the picture.
Image placeMenu() {
    return canvas(300, 300, [](cairo_t* cr) {
        roundRect(cr, 4, 4, 292, 292, 18);
        gradientStroke(cr, 4, 296, hex(0xd9caa0), hex(0x9c8a5e), ink::outline, 4);
        roundRect(cr, 25, 52, 211, 192, 10);
        gradientStroke(cr, 52, 244, hex(0x56613e), hex(0x2c331f), ink::outline, 3);
        for (int i = 0; i < 5; ++i) {
            cairo_rectangle(cr, 45 + i * 36, 150 - (i % 3) * 22, 26, 80 + (i % 3) * 22);
        }
        setColor(cr, hex(0x1a1d14));
        cairo_fill(cr);
        ellipse(cr, 130, 110, 14, 14);
        fillStroke(cr, ink::uiRed, ink::outline, 3);
        caption(cr, "CHOOSE A PLACE", 150, 28, 20, ink::outline, ink::outline, 0);
        caption(cr, "DUNMARROW CITY", 130, 268, 18, ink::outline, ink::outline, 0);
    });
}

}  // namespace

void writeScreenImages(const std::filesystem::path& dir, Manifest& manifest) {
    writeImageFile(storyBackground(), "HelloWorld.png", dir, manifest);
    writeImageFile(openingBackground(), "OpeningViewLayerBk.png", dir, manifest);
    writeImageFile(lobbyBackground(), "LobbyBk.png", dir, manifest);
    writeImageFile(shopBackground(), "LSShopBk.png", dir, manifest);
    writeImageFile(settingsPanel(), "GameSettingBk.png", dir, manifest);
    writeImageFile(pausePanel(), "LSGameMenuBk.png", dir, manifest);
    writeImageFile(placeMenu(), "LSPlaceChoosingViewMenu.png", dir, manifest);
    writeImageFile(resultPanel(true), "GameVictoryBk.png", dir, manifest);
    writeImageFile(resultPanel(false), "GameFailureBk.png", dir, manifest);
    writeImageFile(victoryScene(), "LSGameVictoryScene.png", dir, manifest);
    writeImageFile(hostageDiedScene(), "LSHostageDiedScene.png", dir, manifest);
    writeImageFile(hurt(), "LSHurt.png", dir, manifest);
    writeImageFile(getHurt(), "LSGetHurt.png", dir, manifest);
    writeImageFile(scopeMask(), "AWPMask.png", dir, manifest);
    writeImageFile(wall(), "Wall.png", dir, manifest);
    writeImageFile(roomCrosshair(), "LSAdytumGunFocus.png", dir, manifest);
}

}  // namespace assetgen
