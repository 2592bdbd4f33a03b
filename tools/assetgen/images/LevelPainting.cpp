// Painting a level's battlefield from its scene and layout: sky or back wall,
// ground, buildings with their windows and doorways, ledges, props, weather;
// and the cover picture cut from it.
#include "LevelPainting.h"

#include "Art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Works in pixels with y growing downwards, so the sky runs from 0 to py(s.horizon). The stars and
// the clouds draw from one Dice, so changing the number of draws for the stars also moves the
// clouds at night.
void drawSky(cairo_t* cr, const Scene& s) {
    // Two pixels past the horizon leave no gap where drawGround starts.
    cairo_rectangle(cr, 0, 0, kPicW, py(s.horizon) + 2);
    verticalGradient(cr, 0, py(s.horizon), s.skyTop, s.skyBottom);
    cairo_fill(cr);
    Dice dice(s.seed);
    switch (s.light) {
        case Light::Night:
            for (int i = 0; i < 140; ++i) {
                // Stars keep to the upper four fifths of the sky, clear of the horizon.
                const double x = dice.range(0, kPicW), y = dice.range(0, py(s.horizon) * 0.8);
                ellipse(cr, x, y, 0.9, 0.9);
                setColor(cr, withAlpha(hex(0xffffff), dice.range(0.3, 0.9)));
                cairo_fill(cr);
            }
            // The glow fades to alpha 0, so painting it across the whole picture tints just the
            // area round the moon. The disc follows so that it stays crisp on top.
            radialGlow(cr, 980, 70, 90, withAlpha(hex(0xeef4ff), 0.35), withAlpha(hex(0xeef4ff), 0));
            cairo_paint(cr);
            ellipse(cr, 980, 70, 30, 30);
            fillStroke(cr, hex(0xeef0e0), withAlpha(hex(0xffffff), 0.3), 2);
            break;
        case Light::Day:
            radialGlow(cr, 1050, 60, 140, withAlpha(hex(0xfffbe0), 0.8), withAlpha(hex(0xfffbe0), 0));
            cairo_paint(cr);
            ellipse(cr, 1050, 60, 34, 34);
            setColor(cr, hex(0xfffbea));
            cairo_fill(cr);
            break;
        case Light::Dusk: {
            // The sun's centre is 30 above the horizon and its radius 46, so 16 pixels hang below
            // the line. drawGround covers them later, which makes the sun look half set.
            const double sy = py(s.horizon) - 30;
            radialGlow(cr, 300, sy, 260, withAlpha(hex(0xffc070), 0.75), withAlpha(hex(0xff8040), 0));
            cairo_paint(cr);
            ellipse(cr, 300, sy, 46, 46);
            setColor(cr, hex(0xffe0a0));
            cairo_fill(cr);
            break;
        }
        case Light::Overcast:
            break;
    }
    // Cloud bands, flat and soft.
    const int clouds = s.light == Light::Overcast ? 9 : 5;
    for (int i = 0; i < clouds; ++i) {
        // The max keeps the range the right way round under a high horizon: at 400 the sky is 80
        // pixels deep and 80 - 120 would fall below the lower bound of 20.
        const double x = dice.range(-100, kPicW), y = dice.range(20, std::max(40.0, py(s.horizon) - 120));
        const double w = dice.range(120, 300);
        const Color c = s.light == Light::Night ? withAlpha(hex(0x90a0b0), 0.12) : withAlpha(hex(0xffffff), 0.35);
        // Four ellipses a quarter width apart overlap into one cloud. They are filled one by one,
        // so the overlaps come out denser than the rims.
        for (int k = 0; k < 4; ++k) {
            ellipse(cr, x + k * w / 4, y + dice.range(-6, 6), w / 3, dice.range(10, 20));
            setColor(cr, c);
            cairo_fill(cr);
        }
    }
}

// Builds one closed outline for the whole row of blocks and fills it once, so the translucent
// colour shows no seams between neighbours. A height of 0 or less means no skyline.
void drawSkyline(cairo_t* cr, const Scene& s) {
    if (s.skylineHeight <= 0) return;
    Dice dice(s.seed * 7 + 3);
    const Color c = s.skyline;
    cairo_move_to(cr, 0, py(s.horizon));
    double x = -20;
    // The outline starts 20 pixels left of the picture and runs at least 20 past its right edge,
    // so the ends of the row stay out of view.
    while (x < kPicW + 20) {
        const double w = dice.range(30, 90);
        const double h = s.skylineHeight * dice.range(0.35, 1.0);
        cairo_line_to(cr, x, py(s.horizon + h));
        // Some blocks get a narrow peak between 45 and 55 percent of their width, its two corners
        // at separately drawn heights.
        if (dice.pick(4) == 0) {
            cairo_line_to(cr, x + w * 0.45, py(s.horizon + h + dice.range(8, 20)));
            cairo_line_to(cr, x + w * 0.55, py(s.horizon + h + dice.range(8, 20)));
        }
        cairo_line_to(cr, x + w, py(s.horizon + h));
        x += w;
    }
    cairo_line_to(cr, kPicW + 20, py(s.horizon));
    cairo_close_path(cr);
    setColor(cr, withAlpha(c, 0.85));
    cairo_fill(cr);
}

void drawIndoorBack(cairo_t* cr, const Scene& s) {
    const double top = 0, bottom = py(s.horizon);
    cairo_rectangle(cr, 0, top, kPicW, bottom + 2);
    verticalGradient(cr, top, bottom, s.skyTop, s.skyBottom);
    cairo_fill(cr);
    // Concrete panels with tall dusty windows high up, steel columns.
    for (int x = 0; x < kPicW; x += 160) {
        cairo_rectangle(cr, x + 30, 30, 100, 90);
        verticalGradient(cr, 30, 120, withAlpha(hex(0xf4f8e8), 0.8), withAlpha(hex(0xc8d0b8), 0.6));
        // The path is kept so that the outline below follows the same rectangle.
        cairo_fill_preserve(cr);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 80, 30);
        cairo_line_to(cr, x + 80, 120);
        cairo_move_to(cr, x + 30, 75);
        cairo_line_to(cr, x + 130, 75);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The column is centred on the panel's left edge, so the first one shows only its right
        // half.
        cairo_rectangle(cr, x - 8, 0, 16, bottom);
        gradientStroke(cr, 0, bottom, shade(s.skyTop, -0.3), shade(s.skyTop, -0.5), ink::outline, 2);
    }
    // The ceiling beam comes after the columns and covers their upper ends.
    cairo_rectangle(cr, 0, 0, kPicW, 14);
    setColor(cr, shade(s.skyTop, -0.5));
    cairo_fill(cr);
    // Light shafts from the windows.
    for (int x = 0; x < kPicW; x += 160) {
        cairo_move_to(cr, x + 30, 120);
        cairo_line_to(cr, x + 130, 120);
        cairo_line_to(cr, x + 200, bottom);
        cairo_line_to(cr, x + 60, bottom);
        cairo_close_path(cr);
        setColor(cr, withAlpha(hex(0xffffff), 0.06));
        cairo_fill(cr);
    }
}

// The sky is painted in full first because the jagged rim leaves an irregular strip of it, 18 to
// 60 pixels deep, open above the cliffs.
void drawCanyon(cairo_t* cr, const Scene& s) {
    drawSky(cr, s);
    Dice dice(s.seed);
    // Cliff faces rising from the quarry floor to near the top of the picture.
    cairo_move_to(cr, 0, py(s.horizon));
    // Rim points stand 40 pixels apart, 33 of them from 0 to 1280, so the last one meets the right
    // edge exactly.
    for (double x = 0; x <= kPicW; x += 40) cairo_line_to(cr, x, dice.range(18, 60));
    cairo_line_to(cr, kPicW, py(s.horizon));
    cairo_close_path(cr);
    gradientStroke(cr, 0, py(s.horizon), hex(0xc8b088), hex(0xa08860), ink::outline, 3);
    for (int i = 0; i < 7; ++i) {
        // Seven rock layers divide the cliff evenly. The first starts at 70 and wavers by 8, so it
        // stays under the rim, which comes down to 60 at the lowest.
        const double y = 70 + i * (py(s.horizon) - 70) / 7;
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= kPicW; x += 60) cairo_line_to(cr, x, y + dice.range(-8, 8));
        setColor(cr, withAlpha(hex(0x6a5838), 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Fills from the horizon to the bottom of the picture and then adds marks that suit the ground
// kind. The horizon must be above 0, since grass, dirt and water divide by the depth.
void drawGround(cairo_t* cr, const Scene& s) {
    const double top = py(s.horizon);
    cairo_rectangle(cr, 0, top, kPicW, kPicH - top);
    verticalGradient(cr, top, kPicH, s.groundFar, s.groundNear);
    cairo_fill(cr);
    cairo_move_to(cr, 0, top);
    cairo_line_to(cr, kPicW, top);
    setColor(cr, withAlpha(ink::outline, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Dice dice(s.seed * 13 + 5);
    const double depth = kPicH - top;
    switch (s.ground) {
        case GroundKind::Asphalt:
            // A road across the front with a dashed centre line and a kerb.
            cairo_rectangle(cr, 0, kPicH - 64, kPicW, 4);
            setColor(cr, withAlpha(hex(0xb8b8b0), 0.6));
            cairo_fill(cr);
            // The dashes are gathered into one path and filled together afterwards.
            for (double x = 20; x < kPicW; x += 90) cairo_rectangle(cr, x, kPicH - 28, 46, 5);
            setColor(cr, withAlpha(hex(0xe8d86a), 0.7));
            cairo_fill(cr);
            break;
        case GroundKind::Concrete:
        case GroundKind::Roof:
            for (int i = 1; i < 8; ++i) {
                const double y = top + depth * std::pow(i / 8.0, 1.6);
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, kPicW, y);
            }
            // Joints 40 apart at the horizon fan out to 200 apart at the bottom, which gives the
            // slab its perspective. The outer ones leave the picture on the way down.
            for (int i = -8; i <= 8; ++i) {
                cairo_move_to(cr, kPicW / 2.0 + i * 40, top);
                cairo_line_to(cr, kPicW / 2.0 + i * 200, kPicH);
            }
            setColor(cr, withAlpha(ink::outline, 0.18));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        case GroundKind::Sand:
        case GroundKind::Snow:
            for (int i = 0; i < 12; ++i) {
                // Drift lines are stroked one at a time, so crossing ones darken each other a
                // little.
                const double y = top + depth * dice.range(0.05, 1.0);
                const double x = dice.range(-100, kPicW);
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + 80, y - 10, x + 160, y - 10, x + 260, y);
                setColor(cr,
                         s.ground == GroundKind::Snow ? withAlpha(hex(0x8a9ab8), 0.35) : withAlpha(hex(0x8a6a3a), 0.3));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            break;
        case GroundKind::Grass:
        case GroundKind::Dirt:
            for (int i = 0; i < 260; ++i) {
                // The square root shifts the marks towards the viewer, where there is more ground
                // to fill; an even draw of 0.25 lands at half the depth.
                const double y = top + depth * std::sqrt(dice.uniform());
                const double x = dice.range(0, kPicW);
                // Blades grow from 2 pixels at the horizon to 10 at the bottom edge, again for
                // perspective.
                const double h = 2 + 8 * (y - top) / depth;
                cairo_move_to(cr, x, y);
                if (s.ground == GroundKind::Grass) {
                    cairo_line_to(cr, x - h * 0.3, y - h);
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x + h * 0.3, y - h);
                } else {
                    cairo_line_to(cr, x + h * 0.6, y);
                }
            }
            // One stroke for the 260 marks, so the translucent colour does not build up where they
            // cross.
            setColor(cr, withAlpha(shade(s.groundNear, -0.4), 0.45));
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            break;
        case GroundKind::Water:
            for (int i = 0; i < 90; ++i) {
                // A power just under 1 moves the ripples slightly towards the front, and their
                // width grows with depth from 8 to 48.
                const double y = top + depth * std::pow(dice.uniform(), 0.8);
                const double x = dice.range(0, kPicW);
                const double w = 8 + 40 * (y - top) / depth;
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + w / 3, y - 3, x + 2 * w / 3, y - 3, x + w, y);
            }
            setColor(cr, withAlpha(hex(0xd0e0f0), 0.35));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
    }
}

// Far buildings get half-size wall patterns, smaller windows and thinner outlines. A base above
// 220 counts as far even without the flag.
bool isFar(const Building& b) { return b.distant || b.base > 220; }

// Lays the wall's pattern over the given area, which may be a whole face, a pillar or a patch over
// an opening. The pattern starts at that area's own lower left corner, so a pillar or patch does
// not line up with the courses behind it.
void wallTexture(cairo_t* cr, const Building& b, const Box& area) {
    // The clip set below must end with this function, or later drawing would be cut to this wall.
    Saved keep(cr);
    mapRect(cr, area);
    cairo_clip(cr);
    const double s = isFar(b) ? 0.5 : 1.0;
    const Color line = withAlpha(shade(b.color, -0.45), 0.45);
    setColor(cr, line);
    cairo_set_line_width(cr, 1.2);
    // Turned into pixels the rectangle flips: y0 is the upper edge and y1 the lower.
    const double x0 = px(area.x0), x1 = px(area.x1), y0 = py(area.y1), y1 = py(area.y0);
    switch (b.wall) {
        case WallKind::Brick: {
            const double bh = 9 * s, bw = 22 * s;
            int row = 0;
            // Courses are laid from the foot up, so a partial one ends under the roof where the
            // clip trims it. Odd rows shift by half a brick, 11 pixels on a near wall.
            for (double y = y1; y > y0; y -= bh, ++row) {
                cairo_move_to(cr, x0, y);
                cairo_line_to(cr, x1, y);
                for (double x = x0 + (row % 2) * bw / 2; x < x1; x += bw) {
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x, y - bh);
                }
            }
            cairo_stroke(cr);
            break;
        }
        case WallKind::Concrete:
            for (double y = y1; y > y0; y -= 60 * s) {
                cairo_move_to(cr, x0, y);
                cairo_line_to(cr, x1, y);
            }
            for (double x = x0; x < x1; x += 90 * s) {
                cairo_move_to(cr, x, y0);
                cairo_line_to(cr, x, y1);
            }
            cairo_stroke(cr);
            break;
        case WallKind::Wood:
            for (double x = x0; x < x1; x += 12 * s) {
                cairo_move_to(cr, x, y0);
                cairo_line_to(cr, x, y1);
            }
            cairo_stroke(cr);
            break;
        case WallKind::Metal:
        case WallKind::Hull:
            // Metal and hull share the narrow ribs; the hull then gets its pale band below, which
            // needs the stroke finished first so the ribs are not part of its path.
            for (double x = x0; x < x1; x += 8 * s) {
                cairo_move_to(cr, x, y0);
                cairo_line_to(cr, x, y1);
            }
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            if (b.wall == WallKind::Hull) {
                cairo_rectangle(cr, x0, y0 + (y1 - y0) * 0.15, x1 - x0, 8 * s);
                setColor(cr, withAlpha(hex(0xe8e0d0), 0.6));
                cairo_fill(cr);
            }
            break;
        case WallKind::Stone: {
            Dice dice(unsigned(b.x0 * 3 + b.base));
            const double sh = 16 * s;
            int row = 0;
            for (double y = y1; y > y0; y -= sh, ++row) {
                cairo_move_to(cr, x0, y);
                cairo_line_to(cr, x1, y);
                // Joints restart at a new offset in each course and 20 to 40 pixels apart, scaled,
                // so the stones look uneven.
                for (double x = x0 + dice.range(0, 20 * s); x < x1; x += dice.range(20, 40) * s) {
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x, y - sh);
                }
            }
            cairo_stroke(cr);
            break;
        }
        case WallKind::Plaster: {
            Dice dice(unsigned(b.x0 * 5 + b.top));
            // The number of stains follows the area: a face of 300 by 180 gets 54000 / 9000 + 2 =
            // 8, and even a tiny one gets 2. The clip trims those that cross the edge.
            for (int i = 0; i < int((x1 - x0) * (y1 - y0) / 9000) + 2; ++i) {
                ellipse(cr, dice.range(x0, x1), dice.range(y0, y1), dice.range(8, 26) * s, dice.range(5, 14) * s);
                setColor(cr, withAlpha(shade(b.color, -0.25), 0.25));
                cairo_fill(cr);
            }
            break;
        }
    }
}

// Called before the wall face is painted, so shapes reach a pixel or two below the wall top and
// the face hides the joint.
void drawRoof(cairo_t* cr, const Building& b) {
    const double x0 = px(b.x0), x1 = px(b.x1), y = py(b.top);
    const double w = x1 - x0;
    const Color roofColor = shade(b.color, -0.35);
    switch (b.roof) {
        case RoofKind::Flat:
            cairo_rectangle(cr, x0 - 3, y - 5, w + 6, 7);
            fillStroke(cr, shade(b.color, 0.15), ink::outline, 2.5);
            break;
        case RoofKind::Gable:
            cairo_move_to(cr, x0 - 10, y + 1);
            // The ridge rises 32 percent of the width but at most 90: a wall 200 wide gets 64, and
            // the cap applies from about 281.
            cairo_line_to(cr, (x0 + x1) / 2, y - std::min(w * 0.32, 90.0));
            cairo_line_to(cr, x1 + 10, y + 1);
            cairo_close_path(cr);
            fillStroke(cr, roofColor, ink::outline, 3);
            break;
        case RoofKind::Dome: {
            // Round on narrow towers, a low vault on wide halls.
            const double rise = std::min(w / 2, 60.0);
            // cairo_arc joins itself to an existing current point with a line, so the path has to
            // start empty.
            cairo_new_path(cr);
            {
                // The unit arc is stretched only while the path is built. The scale is gone again
                // before stroking, so the outline keeps an even thickness instead of being
                // squashed with the vault.
                Saved keep(cr);
                cairo_translate(cr, (x0 + x1) / 2, y);
                cairo_scale(cr, w / 2, rise);
                // With y growing downwards, the angles from pi to 2 pi run over the top.
                cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
            }
            cairo_close_path(cr);
            gradientStroke(cr, y - rise, y, shade(b.color, 0.2), roofColor, ink::outline, 3);
            break;
        }
        case RoofKind::Spire:
            cairo_move_to(cr, x0 - 4, y + 1);
            cairo_line_to(cr, (x0 + x1) / 2, y - w * 0.9);
            cairo_line_to(cr, x1 + 4, y + 1);
            cairo_close_path(cr);
            fillStroke(cr, roofColor, ink::outline, 3);
            break;
        case RoofKind::Broken: {
            Dice dice(unsigned(b.x0 + 7));
            cairo_move_to(cr, x0, y + 2);
            // The torn edge wanders from 10 pixels above the wall top to 6 below. The face painted
            // afterwards covers the low parts, so just the teeth sticking up remain.
            for (double x = x0; x < x1; x += 14) cairo_line_to(cr, x, y + dice.range(-10, 6));
            cairo_line_to(cr, x1, y + 2);
            cairo_close_path(cr);
            fillStroke(cr, b.color, ink::outline, 2.5);
            break;
        }
    }
}

// Plain windows on the facade, skipping the slots' openings, covers and doors.
void decorativeWindows(cairo_t* cr, const Scene& s, const Building& b, const std::vector<Box>& keepClear) {
    const bool far = isFar(b);
    const double ww = far ? 18 : 40, wh = far ? 22 : 50, sx = far ? 36 : 80, sy = far ? 42 : 95;
    Dice dice(unsigned(b.x0 * 11 + b.top));
    // Leaves 12 units free at either end of the wall.
    const double usable = b.x1 - b.x0 - 24;
    const int cols = std::max(0, int(usable / sx));
    if (cols == 0) return;
    // Centres the row of windows. On a near wall 300 wide, 276 / 80 gives 3 columns and the first
    // centre lies 70 from the left, followed by 150 and 230.
    const double startX = b.x0 + (b.x1 - b.x0 - (cols - 1) * sx) / 2;
    // Rows go down from the roof while the window's lower edge stays clear of the foot. A near
    // wall 200 high gets two: the second ends 25 above the base, just over the required 24.
    for (double y = b.top - (far ? 18 : 30); y - wh > b.base + (far ? 10 : 24); y -= sy) {
        for (int c = 0; c < cols; ++c) {
            const double cx = startX + c * sx;
            const Box w{cx - ww / 2, y - wh, cx + ww / 2, y};
            bool clear = true;
            // One obstacle within 6 units drops the window altogether; it is not moved.
            for (const Box& k : keepClear) clear = clear && !w.grown(6).overlaps(k);
            if (!clear) continue;
            mapRect(cr, w);
            // The chance of a lit window is 0.6 times the glow's alpha, so 0.5 lights about three
            // in ten. Dice are drawn just for windows that are really painted, so moving a slot
            // can change which of the others are lit.
            const bool lit = s.windowGlow.a > 0 && dice.uniform() < s.windowGlow.a * 0.6;
            if (lit) {
                fillStroke(cr, s.windowGlow.a > 0 ? withAlpha(s.windowGlow, 1) : hex(0), ink::outline, far ? 1.5 : 2.5);
            } else {
                gradientStroke(cr, py(w.y1), py(w.y0), shade(s.skyTop, -0.55), shade(s.skyBottom, -0.65), ink::outline,
                               far ? 1.5 : 2.5);
            }
            // Far windows are too small for a middle bar.
            if (!far) {
                cairo_move_to(cr, px(cx), py(y));
                cairo_line_to(cr, px(cx), py(y - wh));
                setColor(cr, withAlpha(ink::outline, 0.6));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
        }
    }
}

void drawOpening(cairo_t* cr, const WindowSlot& w, const Building& b) {
    const double lw = 3 * w.scale + 0.5;
    // Frame, then the dark room behind.
    mapRect(cr, w.opening.grown(4 * w.scale));
    fillStroke(cr, shade(b.color, -0.3), ink::outline, lw);
    mapRect(cr, w.opening);
    gradientStroke(cr, py(w.opening.y1), py(w.opening.y0), hex(0x0c0c0e), shade(b.color, -0.8), ink::outline, lw);
    // A Window slot hides the enemy behind the wall under the sill, which is already painted; a
    // Beside slot needs the pillar drawn, as its cover lies inside the dark opening.
    if (w.kind == SlotKind::Window) {
        // Sill just under the opening, on the cover side.
        const Box sill{w.opening.x0 - 5 * w.scale, w.opening.y0 - 6 * w.scale, w.opening.x1 + 5 * w.scale,
                       w.opening.y0};
        mapRect(cr, sill);
        fillStroke(cr, shade(b.color, 0.25), ink::outline, lw);
    } else {
        // A pillar the enemy steps out from behind.
        const Box pillar = w.cover;
        mapRect(cr, pillar);
        gradientStroke(cr, py(pillar.y1), py(pillar.y0), shade(b.color, 0.1), shade(b.color, -0.2), ink::outline, lw);
        wallTexture(cr, b, pillar);
    }
}

// An iron balcony under a door high on its wall: a slab on two brackets and a
// railing on either side of the doorway, none across it, where the game puts
// the door picture.
void drawBalcony(cairo_t* cr, const DoorSlot& d) {
    const Color iron = hex(0x2c2e31);
    // Takes its width from the fitted footprint, so wings trimmed by fitDoorAccess narrow the slab
    // and railings too.
    const Box bb = d.footprint();
    const double slabTop = d.sill() + 1;
    // Brackets sit 8 units in from the slab's ends and taper to the footprint's lower edge, 15
    // under the slab top. With both wings at 0 the slab is still 50 wide, so they stay apart.
    for (const double x : {bb.x0 + 8, bb.x1 - 8}) {
        cairo_move_to(cr, px(x - 4), py(slabTop));
        cairo_line_to(cr, px(x + 4), py(slabTop));
        cairo_line_to(cr, px(x), py(bb.y0));
        cairo_close_path(cr);
        fillStroke(cr, iron, ink::outline, 1.5);
    }
    const Box slab{bb.x0, slabTop - 6, bb.x1, slabTop};
    mapRect(cr, slab);
    fillStroke(cr, hex(0x4a4d52), ink::outline, 2);
    const double railTop = slabTop + 22;
    // The two spans run from the slab's ends to the door frame, which makes them as long as
    // wingLeft and wingRight.
    for (const auto& [from, to] : {std::pair{bb.x0, d.box().x0 - 3}, std::pair{d.box().x1 + 3, bb.x1}}) {
        // A wing trimmed to less than 4 has no room for bars and gets no railing.
        if (to - from < 4) continue;
        // Bars stand 6 apart, starting 2 from the outer or frame side: an untrimmed wing of 18
        // gets three, at 2, 8 and 14.
        for (double x = from + 2; x <= to - 1; x += 6) {
            cairo_move_to(cr, px(x), py(slabTop));
            cairo_line_to(cr, px(x), py(railTop));
        }
        setColor(cr, iron);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_rectangle(cr, px(from), py(railTop) - 2, to - from, 4);
        fillStroke(cr, iron, ink::outline, 1.2);
    }
}

// Paints the frame, then the dark doorway on it, then what leads up to it. Each access kind stays
// within the footprint that fitDoorAccess and validate work with, so a change of size here has to
// be made in DoorSlot::footprint as well.
void drawDoorway(cairo_t* cr, const DoorSlot& d, const Building& b) {
    const Box frame = d.box().grown(3);
    mapRect(cr, frame);
    fillStroke(cr, shade(b.color, -0.35), ink::outline, 3);
    mapRect(cr, d.box());
    gradientStroke(cr, py(d.box().y1), py(d.box().y0), hex(0x3a3430), hex(0x1a1614), ink::outline, 2);
    if (d.access == Access::Balcony) {
        drawBalcony(cr, d);
        // A balcony replaces the step; nothing goes under the sill but the slab.
        return;
    }
    if (d.access == Access::Stairs) {
        // Front steps from the foot of the wall, each one wider than the one above.
        const int n = d.stairSteps();
        // Step height is the climb divided evenly, so the last tread ends exactly on the wall's
        // foot. A climb of 55 gives 6 steps of about 9.2 rather than five of 10 and a rest.
        const double rise = (d.sill() - d.foot) / n;
        for (int k = 0; k < n; ++k) {
            // The lowest step, k = n - 1, has the same half width as the stairs' footprint. With
            // the spread fitted down to 0 the steps form a straight block.
            const double half = kDoorW / 2 + 5 + (k + 1) * d.spread;
            // Step 0 is the one right below the sill; later ones go down and outwards.
            const Box tread{d.x - half, d.sill() - (k + 1) * rise, d.x + half, d.sill() - k * rise};
            mapRect(cr, tread);
            gradientStroke(cr, py(tread.y1), py(tread.y0), shade(b.color, 0.15), shade(b.color, -0.2), ink::outline, 2);
        }
        return;
    }
    // The frame's lower edge equals the sill, so this slab matches the default footprint, 7 beyond
    // the doorway at the sides and 4 below the sill.
    const Box step{frame.x0 - 4, frame.y0 - 4, frame.x1 + 4, frame.y0};
    mapRect(cr, step);
    fillStroke(cr, shade(b.color, 0.1), ink::outline, 2);
}

// Order matters: the face covers the roof's lower edge, the texture lies on the face, plain
// windows on the texture, and the slots' openings and doors come last so nothing of the facade
// covers them.
void drawBuilding(cairo_t* cr, const Layout& L, int index) {
    const Scene& s = L.scene;
    const Building& b = s.buildings[size_t(index)];
    const Box face{b.x0, b.base, b.x1, b.top};
    drawRoof(cr, b);
    mapRect(cr, face);
    gradientStroke(cr, py(b.top), py(b.base), shade(b.color, 0.12), shade(b.color, -0.25), ink::outline,
                   isFar(b) ? 2.5 : 3.5);
    wallTexture(cr, b, face);
    // Gathers boxes from the whole level, not just this building's slots, since a prop or stair
    // belonging elsewhere can stand in front of this wall.
    std::vector<Box> keepClear;
    for (const WindowSlot& w : L.windows) {
        keepClear.push_back(w.cover);
        if (w.kind == SlotKind::Window || w.kind == SlotKind::Beside) keepClear.push_back(w.opening.grown(4));
    }
    for (const DoorSlot& d : L.doors) keepClear.push_back(d.footprint().grown(4));
    decorativeWindows(cr, s, b, keepClear);
    for (const WindowSlot& w : L.windows) {
        // Openings are painted in a loop of their own, so that the patches of the next loop land
        // on finished openings and none is painted over by a later one.
        if (w.building == index && (w.kind == SlotKind::Window || w.kind == SlotKind::Beside)) drawOpening(cr, w, b);
    }
    // Where another slot's cover box reaches into an opening, the wall closes
    // over it: the enemy seen there stands behind that corner of the wall.
    for (const WindowSlot& w : L.windows) {
        if (w.building != index || (w.kind != SlotKind::Window && w.kind != SlotKind::Beside)) continue;
        for (const WindowSlot& other : L.windows) {
            if (&other == &w || !other.cover.overlaps(w.opening)) continue;
            // The patch is the common part of both boxes. overlaps is strict, so it has a real
            // width and height here; boxes that merely share an edge never get this far.
            const Box cut{std::max(other.cover.x0, w.opening.x0), std::max(other.cover.y0, w.opening.y0),
                          std::min(other.cover.x1, w.opening.x1), std::min(other.cover.y1, w.opening.y1)};
            mapRect(cr, cut);
            fillStroke(cr, b.color, ink::outline, 2);
            // The texture is laid again because the plain fill has just wiped out the pattern.
            wallTexture(cr, b, cut);
        }
    }
    for (const DoorSlot& d : L.doors) {
        if (d.building == index) drawDoorway(cr, d, b);
    }
    // Base shadow on the ground.
    cairo_rectangle(cr, px(b.x0), py(b.base), b.x1 - b.x0, 5);
    setColor(cr, withAlpha(hex(0x000000), 0.25));
    cairo_fill(cr);
}

// A ledge is a face from its walking surface l.y down to l.faceTo with a lip along the top. The
// lip is centred on l.y, the height propFooting and validate use for standing on it.
void drawLedge(cairo_t* cr, const Ledge& l) {
    const Box face{l.x0, l.faceTo, l.x1, l.y};
    mapRect(cr, face);
    gradientStroke(cr, py(l.y), py(l.faceTo), shade(l.color, 0.1), shade(l.color, -0.35), ink::outline, 3);
    cairo_rectangle(cr, px(l.x0) - 3, py(l.y) - 3, l.x1 - l.x0 + 6, 6);
    fillStroke(cr, shade(l.color, 0.3), ink::outline, 2);
    // Seams start 30 in and repeat every 70, and are stroked together after the lip.
    for (double x = l.x0 + 30; x < l.x1; x += 70) {
        cairo_move_to(cr, px(x), py(l.y));
        cairo_line_to(cr, px(x), py(l.faceTo));
    }
    setColor(cr, withAlpha(ink::outline, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The decor's point is its foot for most kinds, and parts are placed upwards from it by
// subtracting from y. Lengths scale with d.size, while many outline widths stay fixed.
void drawDecor(cairo_t* cr, const Decor& d) {
    const double x = px(d.x), y = py(d.y), s = d.size;
    switch (d.kind) {
        case DecorKind::Tree:
        case DecorKind::Pine:
        case DecorKind::Palm:
        case DecorKind::DeadTree: {
            // The four tree kinds share this tapering trunk, 70 high at size 1, and differ in what
            // is put on it.
            cairo_move_to(cr, x - 5 * s, y);
            cairo_line_to(cr, x - 3 * s, y - 70 * s);
            cairo_line_to(cr, x + 3 * s, y - 70 * s);
            cairo_line_to(cr, x + 5 * s, y);
            cairo_close_path(cr);
            fillStroke(cr, hex(0x4a3424), ink::outline, 2);
            if (d.kind == DecorKind::Tree) {
                for (int i = 0; i < 4; ++i) {
                    // Four clumps at -24, -8, 8 and 24 from the trunk alternate between 80 and 96
                    // above the foot, which gives the crown its uneven outline.
                    ellipse(cr, x + (i - 1.5) * 16 * s, y - (80 + (i % 2) * 16) * s, 26 * s, 22 * s);
                    fillStroke(cr, hex(0x4a6a30), ink::outline, 2);
                }
            } else if (d.kind == DecorKind::Pine) {
                // Tiers go from the bottom up, so each upper one overlaps the tip of the one
                // below. Their half widths are 36, 27 and 18 at size 1.
                for (int i = 0; i < 3; ++i) {
                    const double ty = y - (40 + i * 26) * s;
                    cairo_move_to(cr, x - (36 - i * 9) * s, ty);
                    cairo_line_to(cr, x, ty - 40 * s);
                    cairo_line_to(cr, x + (36 - i * 9) * s, ty);
                    cairo_close_path(cr);
                    fillStroke(cr, hex(0x2e4a34), ink::outline, 2);
                    // A pale line just inside the left slope, drawn per tier so the next tier can
                    // cover its upper end.
                    cairo_move_to(cr, x - (30 - i * 9) * s, ty - 2);
                    cairo_line_to(cr, x, ty - 36 * s);
                    setColor(cr, withAlpha(hex(0xffffff), 0.5));
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                }
            } else if (d.kind == DecorKind::Palm) {
                for (int i = 0; i < 6; ++i) {
                    // The angles run from 1.05 pi to 1.95 pi, the upper half circle with y
                    // downwards. The sine is negative there, so the middle fronds end higher than
                    // the outer ones.
                    const double a = M_PI * (1.05 + i * 0.18);
                    cairo_move_to(cr, x, y - 70 * s);
                    cairo_curve_to(cr, x + std::cos(a) * 25 * s, y - 90 * s, x + std::cos(a) * 45 * s, y - 80 * s,
                                   x + std::cos(a) * 55 * s, y - (60 - std::sin(a) * 10) * s);
                    setColor(cr, ink::outline);
                    cairo_set_line_width(cr, 7 * s);
                    // The path is kept and stroked again in green with a thinner line, so 1.5 * s
                    // of outline shows along both edges of the frond.
                    cairo_stroke_preserve(cr);
                    setColor(cr, hex(0x5a8a3a));
                    cairo_set_line_width(cr, 4 * s);
                    cairo_stroke(cr);
                }
            } else {
                for (int i = 0; i < 4; ++i) {
                    // Branches fan out evenly round straight up, at 0.25 and 0.75 radians to
                    // either side, and leave the trunk at staggered heights.
                    const double a = -M_PI / 2 + (i - 1.5) * 0.5;
                    cairo_move_to(cr, x, y - (50 + i * 5) * s);
                    cairo_line_to(cr, x + std::cos(a) * 40 * s, y - 50 * s + std::sin(a) * 40 * s);
                }
                setColor(cr, hex(0x2a2420));
                cairo_set_line_width(cr, 4 * s);
                cairo_stroke(cr);
            }
            break;
        }
        case DecorKind::Lamp:
            cairo_rectangle(cr, x - 2.5 * s, y - 110 * s, 5 * s, 110 * s);
            fillStroke(cr, hex(0x2a2d30), ink::outline, 1.5);
            cairo_rectangle(cr, x - 2.5 * s, y - 110 * s, 24 * s, 5 * s);
            fillStroke(cr, hex(0x2a2d30), ink::outline, 1.5);
            radialGlow(cr, x + 20 * s, y - 100 * s, 40 * s, withAlpha(hex(0xffe8a0), 0.55),
                       withAlpha(hex(0xffe8a0), 0));
            // The glow is painted through a circle of its own radius, so only the light's
            // surroundings are touched.
            cairo_arc(cr, x + 20 * s, y - 100 * s, 40 * s, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case DecorKind::Pole:
            cairo_rectangle(cr, x - 3 * s, y - 150 * s, 6 * s, 150 * s);
            fillStroke(cr, hex(0x5a4434), ink::outline, 1.5);
            cairo_rectangle(cr, x - 22 * s, y - 140 * s, 44 * s, 5 * s);
            fillStroke(cr, hex(0x5a4434), ink::outline, 1.5);
            break;
        case DecorKind::Fence:
            // Here x is the left end, not the middle. At size 1 the run of 220 holds 16 pickets,
            // joined into one path before painting.
            for (double fx = x; fx < x + 220 * s; fx += 14 * s) {
                cairo_rectangle(cr, fx, y - 30 * s, 8 * s, 30 * s);
            }
            fillStroke(cr, hex(0x8a6a48), ink::outline, 1.5);
            break;
        case DecorKind::Cross:
            cairo_rectangle(cr, x - 4 * s, y - 40 * s, 8 * s, 40 * s);
            cairo_rectangle(cr, x - 14 * s, y - 32 * s, 28 * s, 7 * s);
            fillStroke(cr, hex(0x8a8a8a), ink::outline, 2);
            break;
        case DecorKind::Fire:
            for (int i = 0; i < 3; ++i) {
                // Three flames stand 14 * s apart and grow from left to right, 60, 68 and 76 high
                // at size 1, with the yellow one in the middle.
                cairo_move_to(cr, x - 20 * s + i * 14 * s, y);
                cairo_curve_to(cr, x - 30 * s + i * 14 * s, y - 30 * s, x - 5 * s + i * 14 * s, y - 40 * s,
                               x - 8 * s + i * 14 * s, y - (60 + i * 8) * s);
                cairo_curve_to(cr, x + 10 * s + i * 14 * s, y - 30 * s, x + 2 * s + i * 14 * s, y - 10 * s,
                               x + i * 14 * s, y);
                cairo_close_path(cr);
                fillStroke(cr, i == 1 ? hex(0xffd040) : hex(0xff6a20), withAlpha(hex(0xa02010), 0.8), 1.5);
            }
            break;
        case DecorKind::Crane:
            cairo_rectangle(cr, x - 6 * s, y - 200 * s, 12 * s, 200 * s);
            // Mast and jib go into one path and are filled together; with a translucent colour,
            // two fills would leave a darker patch at the joint. The jib reaches further right,
            // where the cable hangs.
            cairo_rectangle(cr, x - 60 * s, y - 200 * s, 220 * s, 10 * s);
            fillStroke(cr, withAlpha(hex(0xc89a30), 0.7), withAlpha(ink::outline, 0.7), 2);
            cairo_move_to(cr, x + 140 * s, y - 190 * s);
            cairo_line_to(cr, x + 140 * s, y - 120 * s);
            setColor(cr, withAlpha(ink::outline, 0.7));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        case DecorKind::Pipe:
            // A pipe crosses the whole picture, so d.x has no effect, and d.y marks its upper edge
            // instead of a foot.
            cairo_rectangle(cr, 0, y, kPicW, 14 * s);
            gradientStroke(cr, y, y + 14 * s, hex(0x8a8a80), hex(0x4a4a44), ink::outline, 2);
            break;
        case DecorKind::Reeds:
            for (int i = 0; i < 9; ++i) {
                cairo_move_to(cr, x + i * 7 * s, y);
                // The remainders vary nine stalks without dice: they lean left, stand straight or
                // lean right in turn, and their heights cycle through 30, 38, 46 and 54 at size 1.
                cairo_line_to(cr, x + i * 7 * s + (i % 3 - 1) * 6 * s, y - (30 + (i % 4) * 8) * s);
            }
            setColor(cr, hex(0x5a6a30));
            cairo_set_line_width(cr, 2.5 * s);
            cairo_stroke(cr);
            break;
    }
}

// Out-of-doors cover that hides a window enemy; drawn over its cover box.
void drawProp(cairo_t* cr, PropKind kind, const WindowSlot& w) {
    // Starts at propBase and not at the cover's lower edge, which can be lower: on a roof inside
    // the box the prop stands on that roof, and the strip of cover below it shows plain
    // battlefield. The top is the sill, so the enemy shows above the prop when it pops up.
    const Box c{w.cover.x0, w.propBase, w.cover.x1, w.cover.y1};
    const double s = w.scale;
    const double lw = 3 * s + 0.5;
    const double x0 = px(c.x0), x1 = px(c.x1), y0 = py(c.y1), y1 = py(c.y0);
    const double wdt = x1 - x0, hgt = y1 - y0;
    switch (kind) {
        case PropKind::Sandbags:
        case PropKind::Hay: {
            const double rowH = 16 * s;
            const Color fill = kind == PropKind::Hay ? hex(0xd8b84a) : hex(0xcdb47a);
            int row = 0;
            // Rows are stacked from the ground and go on while at least half a row is still
            // missing. A full-size pile 80 high takes five rows of 16.
            for (double y = y1 - rowH; y > y0 - rowH * 0.5; y -= rowH, ++row) {
                for (double x = x0 - (row % 2) * 12 * s; x < x1; x += 26 * s) {
                    // Bags are cut off at the prop's sides so that none sticks out of the cover
                    // box; odd rows start 12 * s further left to break the joints.
                    const double l = std::max(x, x0), r = std::min(x + 28 * s, x1);
                    // Cutting can leave a sliver narrower than a bag's rounded corners, which is
                    // left out.
                    if (r - l < 6 * s) continue;
                    roundRect(cr, l, std::max(y, y0), r - l, rowH + 2, 6 * s);
                    gradientStroke(cr, y, y + rowH, fill, shade(fill, -0.3), ink::outline, lw);
                }
            }
            break;
        }
        case PropKind::Crates:
        case PropKind::Dumpster:
        case PropKind::Vents: {
            const Color fill = kind == PropKind::Crates     ? hex(0xa87a44)
                               : kind == PropKind::Dumpster ? hex(0x3a6a4a)
                                                            : hex(0x9a98b0);
            cairo_rectangle(cr, x0, y0, wdt, hgt);
            gradientStroke(cr, y0, y1, shade(fill, 0.15), shade(fill, -0.3), ink::outline, lw);
            if (kind == PropKind::Crates) {
                // The minimum of 6 keeps the boards apart and the loop moving however small the
                // scale.
                for (double y = y1; y > y0 + 4; y -= std::max(20 * s, 6.0)) {
                    cairo_move_to(cr, x0, y);
                    cairo_line_to(cr, x1, y);
                }
                cairo_move_to(cr, x0, y1);
                cairo_line_to(cr, x1, y0);
            } else {
                // Dumpster and vents get level slats instead of boards and a brace.
                for (double y = y0 + 6 * s; y < y1; y += 8 * s) {
                    cairo_move_to(cr, x0 + 4 * s, y);
                    cairo_line_to(cr, x1 - 4 * s, y);
                }
            }
            // Either branch has left its lines in the current path, and this one stroke draws
            // them.
            setColor(cr, withAlpha(ink::outline, 0.6));
            cairo_set_line_width(cr, 1.5 * s + 0.5);
            cairo_stroke(cr);
            break;
        }
        case PropKind::Barrels:
            // The last barrel is cut at the right edge, and a rest of 4 pixels or less gets none.
            // A full-size cover 70 wide holds three, the last one 22 wide.
            for (double x = x0; x < x1 - 4; x += 24 * s) {
                const double r = std::min(x + 24 * s, x1);
                roundRect(cr, x, y0, r - x, hgt, 5 * s);
                gradientStroke(cr, y0, y1, hex(0x4a7ab0), hex(0x1a3a60), ink::outline, lw);
            }
            break;
        case PropKind::Car:
            roundRect(cr, x0, y0 + hgt * 0.25, wdt, hgt * 0.75, 10 * s);
            gradientStroke(cr, y0, y1, hex(0x8a3a30), hex(0x3a1410), ink::outline, lw);
            // The cabin comes second and reaches 10 percent of the height into the body, so the
            // two shapes join without a gap.
            roundRect(cr, x0 + wdt * 0.15, y0, wdt * 0.7, hgt * 0.35, 8 * s);
            fillStroke(cr, hex(0x2a3a44), ink::outline, lw);
            break;
        case PropKind::Rocks:
        case PropKind::Tomb:
        case PropKind::Log:
        case PropKind::Bench: {
            const Color fill = kind == PropKind::Rocks  ? hex(0x9a8a6a)
                               : kind == PropKind::Tomb ? hex(0x8a8a90)
                               : kind == PropKind::Log  ? hex(0x5a4030)
                                                        : hex(0x6a6a5a);
            cairo_move_to(cr, x0, y1);
            cairo_line_to(cr, x0 + wdt * 0.05, y0 + hgt * 0.2);
            // The control points lie 2 above y0, but a curve stays short of its control points: a
            // mound 80 high crests about 2.5 pixels below the prop's top edge.
            cairo_curve_to(cr, x0 + wdt * 0.2, y0 - 2, x1 - wdt * 0.2, y0 - 2, x1 - wdt * 0.05, y0 + hgt * 0.2);
            cairo_line_to(cr, x1, y1);
            cairo_close_path(cr);
            gradientStroke(cr, y0, y1, shade(fill, 0.2), shade(fill, -0.3), ink::outline, lw);
            if (kind == PropKind::Tomb)
                caption(cr, "R.I.P", (x0 + x1) / 2, y0 + hgt * 0.35, 12 * s + 2, withAlpha(ink::outline, 0.6),
                        ink::outline, 0);
            break;
        }
    }
}

// Has its own Dice with its own seed, so changing the weather leaves stars, clouds and skyline
// where they are.
void drawWeather(cairo_t* cr, const Scene& s) {
    Dice dice(s.seed * 31 + 9);
    switch (s.weather) {
        case Weather::Clear:
            break;
        case Weather::Rain:
            // The 500 drops form one path with one stroke, so crossing streaks do not get
            // brighter.
            for (int i = 0; i < 500; ++i) {
                const double x = dice.range(0, kPicW), y = dice.range(0, kPicH);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x - 4, y + 14);
            }
            setColor(cr, withAlpha(hex(0xc8d8e0), 0.3));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            break;
        case Weather::Snow:
            for (int i = 0; i < 400; ++i) {
                // Flakes are filled singly because each has its own opacity, and their two radii
                // are drawn apart, so many are slightly oval.
                ellipse(cr, dice.range(0, kPicW), dice.range(0, kPicH), dice.range(1, 2.6), dice.range(1, 2.6));
                setColor(cr, withAlpha(hex(0xffffff), dice.range(0.5, 0.9)));
                cairo_fill(cr);
            }
            break;
        case Weather::Fog:
            for (int i = 0; i < 6; ++i) {
                // Bands 60 high gather round the horizon, from 80 above to 120 below. Each fades
                // in from nothing at its upper edge to 12 percent white at the lower, and
                // overlapping ones add up.
                const double y = py(s.horizon) + dice.range(-80, 120);
                cairo_rectangle(cr, 0, y - 30, kPicW, 60);
                verticalGradient(cr, y - 30, y + 30, withAlpha(hex(0xffffff), 0), withAlpha(hex(0xffffff), 0.12));
                cairo_fill(cr);
            }
            break;
        case Weather::Embers:
            for (int i = 0; i < 160; ++i) {
                ellipse(cr, dice.range(0, kPicW), dice.range(0, kPicH), 1.6, 1.6);
                setColor(cr, withAlpha(hex(0xffa040), dice.range(0.4, 0.9)));
                cairo_fill(cr);
            }
            break;
    }
}

}  // namespace

// Paints from back to front, since later layers hide earlier ones. Buildings must stay in list
// order because classifyWindow, layoutFor and validate take a later building to be in front.
Image drawBattlefield(const Layout& L) {
    const Scene& s = L.scene;
    Image img(kPicW, kPicH);
    Pen pen(img);
    cairo_t* cr = pen;
    switch (s.backdrop) {
        case Backdrop::Sky:
            drawSky(cr, s);
            drawSkyline(cr, s);
            break;
        case Backdrop::Indoor:
            drawIndoorBack(cr, s);
            break;
        case Backdrop::Canyon:
            drawCanyon(cr, s);
            break;
    }
    drawGround(cr, s);
    for (const Decor& d : s.decor) {
        // Decor whose foot is above 150 counts as background and goes behind the buildings. The
        // second loop tests the opposite, so each piece is drawn once.
        if (d.y > 150) drawDecor(cr, d);
    }
    for (size_t i = 0; i < s.buildings.size(); ++i) drawBuilding(cr, L, int(i));
    // Ledges go over the buildings, and near decor may then stand in front of both.
    for (const Ledge& l : s.ledges) drawLedge(cr, l);
    for (const Decor& d : s.decor) {
        if (d.y <= 150) drawDecor(cr, d);
    }
    for (const WindowSlot& w : L.windows) {
        // Props come after the scenery so that nothing but weather covers them. The other slot
        // kinds hide behind walls that are already painted.
        if (w.kind == SlotKind::Prop) drawProp(cr, s.cover, w);
    }
    // Weather goes on before the picture is handed out, so the part cut out by cutCover carries
    // the same rain or snow and does not stand out when laid over the battlefield.
    drawWeather(cr, s);
    return img;
}

// Copies the finished battlefield through the slots' cover boxes, which must come from the same
// layout the battlefield was drawn from, or the cut would miss the sills, pillars and props.
Image cutCover(const Layout& L, const Image& battlefield) {
    Image img(kPicW, kPicH);
    Pen pen(img);
    cairo_t* cr = pen;
    // The boxes join one path before the clip is set. Clipping box by box would leave just what
    // they have in common, which for separate slots is nothing. They wind the same way, so
    // overlapping covers stay whole under cairo's default fill rule.
    for (const WindowSlot& w : L.windows) mapRect(cr, w.cover);
    cairo_clip(cr);
    // Both pictures have the same size and origin, so the copied pixels keep their places and the
    // cover fits the battlefield without an offset.
    cairo_set_source_surface(cr, battlefield.surface(), 0, 0);
    cairo_paint(cr);
    return img;
}

}  // namespace assetgen
