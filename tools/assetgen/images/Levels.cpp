// Draws each level's battlefield ("GameBk%d.png") and cover ("Cover%d.png")
// from its scene and its rows of the level tables, and the lobby cells that
// show a miniature of each battlefield.
//
// The pictures are 1280 x 480, centred on the 800 x 480 window: map point
// (x, y) is pixel (x + 240, 480 - y). A window enemy waits at its hide point
// behind the cover picture; the cover is the battlefield itself, cut out
// where the enemy's picture lies at the hide point (the game blocks bullets
// with the same box: the size of "NPC2.png", scaled 0.4 for far slots), so it
// vanishes behind a sill, a pillar, a parapet or a prop and shows above it
// when it pops up to its display point.
#include "Art.h"
#include "LevelScene.h"
#include "tables/LevelTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace assetgen {

namespace {

constexpr int kPicW = 1280;
constexpr int kPicH = 480;
constexpr double kMapLeft = -240;
constexpr double kHalfH = 240;
// Sizes the slots are laid out for: the walking enemy and the window enemy frames.
constexpr double kWalkerW = 64, kWalkerH = 100;
constexpr double kWindowW = 64, kWindowH = 90;
constexpr double kDoorW = 44, kDoorH = 64;

// A rectangle in map coordinates (y up).
struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box grown(double m) const { return {x0 - m, y0 - m, x1 + m, y1 + m}; }
    double cx() const { return (x0 + x1) / 2; }
};

double px(double x) { return x - kMapLeft; }
double py(double y) { return kPicH - y; }

void mapRect(cairo_t* cr, const Box& b) { cairo_rectangle(cr, px(b.x0), py(b.y1), b.x1 - b.x0, b.y1 - b.y0); }

enum class SlotKind { Window, Beside, Parapet, Prop };

struct WindowSlot {
    double dx, dy, hx, hy, scale;
    Box hide;     // the enemy's picture at the hide point: also the game's cover box
    Box display;  // the enemy's picture at the display point
    SlotKind kind = SlotKind::Prop;
    int building = -1;
    Box opening{};        // dark opening in the wall (Window, Beside)
    Box cover{};          // part of the battlefield copied into the cover picture
    double propBase = 0;  // for props: the surface the prop stands on
};

struct PatrolSlot {
    double cx, cy, range, scale;
    double feet() const { return cy - 3 - kWalkerH * scale / 2; }
    double head() const { return cy - 3 + kWalkerH * scale / 2; }
    double left() const { return cx - range / 2 - 18 * scale; }
    double right() const { return cx + range / 2 + 18 * scale; }
};

// How a doorway is reached from below.
enum class Access { Step, Stairs, Balcony };

struct DoorSlot {
    double x, y;
    int building = -1;
    Access access = Access::Step;
    double foot = 0;                       // where the stairs start (the wall's foot)
    double spread = 4;                     // how much wider each stair is than the one above
    double wingLeft = 18, wingRight = 18;  // balcony beyond the doorway on each side
    Box box() const { return {x - kDoorW / 2, y - kDoorH / 2, x + kDoorW / 2, y + kDoorH / 2}; }
    double sill() const { return y - kDoorH / 2 - 3; }
    int stairSteps() const { return std::max(1, int(std::ceil((sill() - foot) / 10))); }
    // Everything drawn around the doorway: frame, step, stairs or balcony.
    Box footprint() const {
        switch (access) {
            case Access::Balcony:
                return {x - kDoorW / 2 - 3 - wingLeft, sill() - 14, x + kDoorW / 2 + 3 + wingRight, y + kDoorH / 2 + 3};
            case Access::Stairs: {
                const double half = kDoorW / 2 + 5 + stairSteps() * spread;
                return {x - half, foot, x + half, y + kDoorH / 2 + 3};
            }
            default:
                return {x - kDoorW / 2 - 7, sill() - 4, x + kDoorW / 2 + 7, y + kDoorH / 2 + 3};
        }
    }
};

// Stairs climb at most this high to a doorway; higher ones open onto a balcony.
constexpr double kMaxStairs = 64;

struct Layout {
    Scene scene;
    std::vector<PatrolSlot> patrols;
    std::vector<WindowSlot> windows;
    std::vector<DoorSlot> doors;
    std::vector<std::string> problems;
};

bool inside(const Box& inner, const Building& b, double margin) {
    return inner.x0 >= b.x0 + margin && inner.x1 <= b.x1 - margin && inner.y0 >= b.base && inner.y1 <= b.top - margin;
}

// Where a prop hiding the box [bottom, top] at x stands: the highest roof or
// ledge reaching into the box, else open ground at the box's bottom, else a
// roof or ledge up to `reach` below it.
std::optional<double> propFooting(const Scene& s, double x, double bottom, double top, double reach) {
    std::optional<double> inBox, below;
    auto consider = [&](double surface) {
        if (surface <= top - 2 && surface >= bottom && (!inBox || surface > *inBox)) inBox = surface;
        if (surface < bottom && surface >= bottom - reach && (!below || surface > *below)) below = surface;
    };
    for (const Building& b : s.buildings) {
        if (x >= b.x0 && x <= b.x1 && b.roof != RoofKind::Gable && b.roof != RoofKind::Dome) consider(b.top);
    }
    for (const Ledge& l : s.ledges) {
        if (x >= l.x0 && x <= l.x1) consider(l.y);
    }
    if (inBox) return inBox;
    if (s.ground != GroundKind::Water && bottom <= s.horizon) return bottom;
    return below;
}

void classifyWindow(const Scene& s, WindowSlot& w) {
    const double sill = w.hide.y1;
    for (int i = int(s.buildings.size()) - 1; i >= 0; --i) {
        const Building& b = s.buildings[size_t(i)];
        if (w.hide.x0 < b.x0 - 1 || w.hide.x1 > b.x1 + 1 || sill < b.base + 5 || sill > b.top + 3) continue;
        w.building = i;
        if (sill >= b.top - 4) {
            w.kind = SlotKind::Parapet;
        } else if (w.hy == w.dy) {
            w.kind = SlotKind::Beside;
        } else {
            w.kind = SlotKind::Window;
        }
        break;
    }
    const double m = 3 * w.scale;
    switch (w.kind) {
        case SlotKind::Window:
            w.opening = {w.hide.x0 - m, sill, w.hide.x1 + m, w.display.y1 + 4 * w.scale};
            w.cover = {w.hide.x0 - m, w.hide.y0 - m, w.hide.x1 + m, sill};
            break;
        case SlotKind::Beside: {
            const Box u{std::min(w.hide.x0, w.display.x0), w.hide.y0, std::max(w.hide.x1, w.display.x1), w.hide.y1};
            w.opening = u.grown(2 * w.scale);
            w.cover = w.hide.grown(m);
            break;
        }
        case SlotKind::Parapet:
            w.cover = {w.hide.x0 - m, w.hide.y0 - m, w.hide.x1 + m, sill};
            break;
        case SlotKind::Prop: {
            const auto base = propFooting(s, w.hx, w.hide.y0 - m, sill, 150);
            w.propBase = base ? *base : w.hide.y0 - m;
            w.cover = {w.hide.x0 - m, std::min(w.propBase, w.hide.y0 - m), w.hide.x1 + m, sill};
            break;
        }
    }
}

// Whether a doorway whose threshold is at y can be walked up to: its wall's
// foot, a roof or ledge in front of the wall, or open ground.
bool standsOnSomething(const Scene& s, int building, double x, double y) {
    const Building& own = s.buildings[size_t(building)];
    if (std::fabs(y - own.base) <= 10) return true;
    for (size_t j = size_t(building) + 1; j < s.buildings.size(); ++j) {
        const Building& o = s.buildings[j];
        if (x >= o.x0 && x <= o.x1 && std::fabs(y - o.top) <= 10) return true;
    }
    for (const Ledge& l : s.ledges) {
        if (x >= l.x0 && x <= l.x1 && std::fabs(y - l.y) <= 10) return true;
    }
    return false;
}

// Narrows stairs and balcony wings until they keep off the window openings
// and the other doorways.
void fitDoorAccess(Layout& L) {
    std::vector<Box> keepOff;
    for (const WindowSlot& w : L.windows) {
        if (w.kind == SlotKind::Window || w.kind == SlotKind::Beside)
            keepOff.push_back(w.opening.grown(4 * w.scale + 1));
        else
            keepOff.push_back(w.cover);
    }
    for (size_t i = 0; i < L.doors.size(); ++i) {
        DoorSlot& d = L.doors[i];
        std::vector<Box> others = keepOff;
        for (size_t j = 0; j < L.doors.size(); ++j) {
            if (j < i) others.push_back(L.doors[j].footprint());  // already fitted
            if (j > i) others.push_back(L.doors[j].box().grown(4));
        }
        auto clear = [&] {
            for (const Box& o : others) {
                if (d.footprint().overlaps(o)) return false;
            }
            return true;
        };
        if (d.access == Access::Stairs) {
            while (!clear() && d.spread > 0) d.spread -= 1;
        } else if (d.access == Access::Balcony) {
            const double cx = d.x;
            for (int guard = 0; guard < 40 && !clear(); ++guard) {
                // Trim the wing on the side of whatever is in the way.
                bool trimmed = false;
                for (const Box& o : others) {
                    if (!d.footprint().overlaps(o)) continue;
                    double& wing = o.cx() < cx ? d.wingLeft : d.wingRight;
                    if (wing > 0) {
                        wing = std::max(0.0, wing - 2);
                        trimmed = true;
                    }
                }
                if (!trimmed) break;
            }
        }
    }
}

Layout layoutFor(int level) {
    Layout L{sceneFor(level), {}, {}, {}, {}};
    const float* g = gangsterPos[level - 1];
    for (int s = 0; s < 7; ++s) {
        PatrolSlot p{g[3 * s], g[3 * s + 1], g[3 * s + 2], g[3 * s + 1] > kHalfH ? 0.4 : 1.0};
        L.patrols.push_back(p);
    }
    for (int k = 0; k < 7; ++k) {
        WindowSlot w{};
        w.dx = g[21 + 4 * k];
        w.dy = g[22 + 4 * k];
        w.hx = g[23 + 4 * k];
        w.hy = g[24 + 4 * k];
        w.scale = w.dy > kHalfH ? 0.4 : 1.0;
        const double hw = kWindowW * w.scale / 2, hh = kWindowH * w.scale / 2;
        w.hide = {w.hx - hw, w.hy - hh, w.hx + hw, w.hy + hh};
        w.display = {w.dx - hw, w.dy - hh, w.dx + hw, w.dy + hh};
        classifyWindow(L.scene, w);
        L.windows.push_back(w);
    }
    const float* dp = doorsPos[level - 1];
    for (int i = 0; i < 3; ++i) {
        DoorSlot door{dp[2 * i], dp[2 * i + 1]};
        const Box box = door.box();
        for (int j = int(L.scene.buildings.size()) - 1; j >= 0; --j) {
            const Building& b = L.scene.buildings[size_t(j)];
            if (box.cx() >= b.x0 && box.cx() <= b.x1 && door.y >= b.base && door.y <= b.top) {
                door.building = j;
                break;
            }
        }
        if (door.building >= 0 && !standsOnSomething(L.scene, door.building, door.x, door.sill())) {
            door.foot = L.scene.buildings[size_t(door.building)].base;
            door.access = door.sill() - door.foot <= kMaxStairs ? Access::Stairs : Access::Balcony;
        }
        L.doors.push_back(door);
    }
    fitDoorAccess(L);
    return L;
}

// Checks that every slot and door has a believable place on the picture.
void validate(Layout& L, int level) {
    auto problem = [&](const std::string& what) {
        L.problems.push_back("level " + std::to_string(level) + ": " + what);
    };
    const Scene& s = L.scene;
    auto laterBuildingOver = [&](int owner, const Box& box) {
        for (size_t j = size_t(owner + 1); j < s.buildings.size(); ++j) {
            const Building& b = s.buildings[j];
            if (box.overlaps({b.x0, b.base, b.x1, b.top})) return true;
        }
        return false;
    };
    // A building stands on the ground, on a roof or on a ledge.
    for (size_t j = 0; j < s.buildings.size(); ++j) {
        const Building& b = s.buildings[j];
        bool supported = b.base <= s.horizon + 1;
        for (const Building& o : s.buildings) {
            if (&o != &b && std::fabs(o.top - b.base) <= 3 && o.x0 < b.x1 && b.x0 < o.x1) supported = true;
        }
        for (const Ledge& l : s.ledges) {
            if (std::fabs(l.y - b.base) <= 3 && l.x0 < b.x1 && b.x0 < l.x1) supported = true;
        }
        if (!supported) problem("building " + std::to_string(j) + " floats above the ground");
    }
    std::vector<Box> openings;  // wall openings and doors, which must stay apart
    std::vector<std::string> openingNames;
    std::vector<Box> reserved;  // prop and parapet covers, which must keep off doors
    for (size_t k = 0; k < L.windows.size(); ++k) {
        const WindowSlot& w = L.windows[k];
        const std::string name = "window " + std::to_string(k);
        if (w.display.y1 > 480) problem(name + " shows above the picture");
        if (w.dx < -200 || w.dx > 1010) problem(name + " is outside the panned view");
        if (w.kind == SlotKind::Window || w.kind == SlotKind::Beside) {
            const Building& b = s.buildings[size_t(w.building)];
            if (!inside(w.opening, b, 1)) problem(name + " opening leaves its wall");
            if (laterBuildingOver(w.building, w.opening)) problem(name + " opening is hidden by a building in front");
            openings.push_back(w.opening);
            openingNames.push_back(name);
        } else if (w.kind == SlotKind::Prop) {
            if (!propFooting(s, w.hx, w.hide.y0 - 3 * w.scale, w.hide.y1, 150))
                problem(name + " prop has nothing to stand on");
            reserved.push_back(w.cover);
        } else {
            reserved.push_back(w.cover);
        }
    }
    for (size_t i = 0; i < L.doors.size(); ++i) {
        const DoorSlot& d = L.doors[i];
        const std::string name = "door " + std::to_string(i);
        if (d.building < 0) {
            problem(name + " is on no wall");
            continue;
        }
        if (!inside(d.box().grown(2), s.buildings[size_t(d.building)], 0)) problem(name + " leaves its wall");
        if (laterBuildingOver(d.building, d.box())) problem(name + " is hidden by a building in front");
        const Box box = d.footprint();
        for (const Box& r : reserved) {
            if (r.overlaps(box)) problem(name + " is blocked by a cover");
        }
        openings.push_back(box);
        openingNames.push_back(name);
    }
    for (size_t i = 0; i < openings.size(); ++i) {
        for (size_t j = i + 1; j < openings.size(); ++j) {
            if (openings[i].overlaps(openings[j])) problem(openingNames[i] + " and " + openingNames[j] + " overlap");
        }
    }
    for (size_t k = 0; k < L.patrols.size(); ++k) {
        const PatrolSlot& p = L.patrols[k];
        const std::string name = "patrol " + std::to_string(k);
        const double feet = p.feet();
        if (p.head() > 480) problem(name + " stands above the picture");
        if (feet < 0) problem(name + " stands below the picture");
        if (p.cx < -200 || p.cx > 1010) problem(name + " is outside the panned view");
        bool onRoofOrLedge = false;
        for (const Building& b : s.buildings) {
            if (std::fabs(b.top - feet) <= 5 && p.left() >= b.x0 - 2 && p.right() <= b.x1 + 2) onRoofOrLedge = true;
        }
        for (const Ledge& l : s.ledges) {
            if (std::fabs(l.y - feet) <= 5 && p.left() >= l.x0 - 2 && p.right() <= l.x1 + 2) onRoofOrLedge = true;
        }
        if (onRoofOrLedge) continue;
        if (s.ground == GroundKind::Water || feet > s.horizon) {
            problem(name + " stands on nothing");
            continue;
        }
        for (const Building& b : s.buildings) {
            if (p.right() > b.x0 && p.left() < b.x1 && feet > b.base + 5 && feet < b.top - 5) {
                problem(name + " stands against a wall instead of in front of it");
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- drawing

void drawSky(cairo_t* cr, const Scene& s) {
    cairo_rectangle(cr, 0, 0, kPicW, py(s.horizon) + 2);
    verticalGradient(cr, 0, py(s.horizon), s.skyTop, s.skyBottom);
    cairo_fill(cr);
    Dice dice(s.seed);
    switch (s.light) {
        case Light::Night:
            for (int i = 0; i < 140; ++i) {
                const double x = dice.range(0, kPicW), y = dice.range(0, py(s.horizon) * 0.8);
                ellipse(cr, x, y, 0.9, 0.9);
                setColor(cr, withAlpha(hex(0xffffff), dice.range(0.3, 0.9)));
                cairo_fill(cr);
            }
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
        const double x = dice.range(-100, kPicW), y = dice.range(20, std::max(40.0, py(s.horizon) - 120));
        const double w = dice.range(120, 300);
        const Color c = s.light == Light::Night ? withAlpha(hex(0x90a0b0), 0.12) : withAlpha(hex(0xffffff), 0.35);
        for (int k = 0; k < 4; ++k) {
            ellipse(cr, x + k * w / 4, y + dice.range(-6, 6), w / 3, dice.range(10, 20));
            setColor(cr, c);
            cairo_fill(cr);
        }
    }
}

void drawSkyline(cairo_t* cr, const Scene& s) {
    if (s.skylineHeight <= 0) return;
    Dice dice(s.seed * 7 + 3);
    const Color c = s.skyline;
    cairo_move_to(cr, 0, py(s.horizon));
    double x = -20;
    while (x < kPicW + 20) {
        const double w = dice.range(30, 90);
        const double h = s.skylineHeight * dice.range(0.35, 1.0);
        cairo_line_to(cr, x, py(s.horizon + h));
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
        cairo_rectangle(cr, x - 8, 0, 16, bottom);
        gradientStroke(cr, 0, bottom, shade(s.skyTop, -0.3), shade(s.skyTop, -0.5), ink::outline, 2);
    }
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

void drawCanyon(cairo_t* cr, const Scene& s) {
    drawSky(cr, s);
    Dice dice(s.seed);
    // Cliff faces rising from the quarry floor to near the top of the picture.
    cairo_move_to(cr, 0, py(s.horizon));
    for (double x = 0; x <= kPicW; x += 40) cairo_line_to(cr, x, dice.range(18, 60));
    cairo_line_to(cr, kPicW, py(s.horizon));
    cairo_close_path(cr);
    gradientStroke(cr, 0, py(s.horizon), hex(0xc8b088), hex(0xa08860), ink::outline, 3);
    for (int i = 0; i < 7; ++i) {
        const double y = 70 + i * (py(s.horizon) - 70) / 7;
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= kPicW; x += 60) cairo_line_to(cr, x, y + dice.range(-8, 8));
        setColor(cr, withAlpha(hex(0x6a5838), 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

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
                const double y = top + depth * std::sqrt(dice.uniform());
                const double x = dice.range(0, kPicW);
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
            setColor(cr, withAlpha(shade(s.groundNear, -0.4), 0.45));
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            break;
        case GroundKind::Water:
            for (int i = 0; i < 90; ++i) {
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

bool isFar(const Building& b) { return b.distant || b.base > 220; }

void wallTexture(cairo_t* cr, const Building& b, const Box& area) {
    Saved keep(cr);
    mapRect(cr, area);
    cairo_clip(cr);
    const double s = isFar(b) ? 0.5 : 1.0;
    const Color line = withAlpha(shade(b.color, -0.45), 0.45);
    setColor(cr, line);
    cairo_set_line_width(cr, 1.2);
    const double x0 = px(area.x0), x1 = px(area.x1), y0 = py(area.y1), y1 = py(area.y0);
    switch (b.wall) {
        case WallKind::Brick: {
            const double bh = 9 * s, bw = 22 * s;
            int row = 0;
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
            for (int i = 0; i < int((x1 - x0) * (y1 - y0) / 9000) + 2; ++i) {
                ellipse(cr, dice.range(x0, x1), dice.range(y0, y1), dice.range(8, 26) * s, dice.range(5, 14) * s);
                setColor(cr, withAlpha(shade(b.color, -0.25), 0.25));
                cairo_fill(cr);
            }
            break;
        }
    }
}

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
            cairo_line_to(cr, (x0 + x1) / 2, y - std::min(w * 0.32, 90.0));
            cairo_line_to(cr, x1 + 10, y + 1);
            cairo_close_path(cr);
            fillStroke(cr, roofColor, ink::outline, 3);
            break;
        case RoofKind::Dome: {
            // Round on narrow towers, a low vault on wide halls.
            const double rise = std::min(w / 2, 60.0);
            cairo_new_path(cr);
            {
                Saved keep(cr);
                cairo_translate(cr, (x0 + x1) / 2, y);
                cairo_scale(cr, w / 2, rise);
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
    const double usable = b.x1 - b.x0 - 24;
    const int cols = std::max(0, int(usable / sx));
    if (cols == 0) return;
    const double startX = b.x0 + (b.x1 - b.x0 - (cols - 1) * sx) / 2;
    for (double y = b.top - (far ? 18 : 30); y - wh > b.base + (far ? 10 : 24); y -= sy) {
        for (int c = 0; c < cols; ++c) {
            const double cx = startX + c * sx;
            const Box w{cx - ww / 2, y - wh, cx + ww / 2, y};
            bool clear = true;
            for (const Box& k : keepClear) clear = clear && !w.grown(6).overlaps(k);
            if (!clear) continue;
            mapRect(cr, w);
            const bool lit = s.windowGlow.a > 0 && dice.uniform() < s.windowGlow.a * 0.6;
            if (lit) {
                fillStroke(cr, s.windowGlow.a > 0 ? withAlpha(s.windowGlow, 1) : hex(0), ink::outline, far ? 1.5 : 2.5);
            } else {
                gradientStroke(cr, py(w.y1), py(w.y0), shade(s.skyTop, -0.55), shade(s.skyBottom, -0.65), ink::outline,
                               far ? 1.5 : 2.5);
            }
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
    const Box bb = d.footprint();
    const double slabTop = d.sill() + 1;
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
    for (const auto& [from, to] : {std::pair{bb.x0, d.box().x0 - 3}, std::pair{d.box().x1 + 3, bb.x1}}) {
        if (to - from < 4) continue;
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

void drawDoorway(cairo_t* cr, const DoorSlot& d, const Building& b) {
    const Box frame = d.box().grown(3);
    mapRect(cr, frame);
    fillStroke(cr, shade(b.color, -0.35), ink::outline, 3);
    mapRect(cr, d.box());
    gradientStroke(cr, py(d.box().y1), py(d.box().y0), hex(0x3a3430), hex(0x1a1614), ink::outline, 2);
    if (d.access == Access::Balcony) {
        drawBalcony(cr, d);
        return;
    }
    if (d.access == Access::Stairs) {
        // Front steps from the foot of the wall, each one wider than the one above.
        const int n = d.stairSteps();
        const double rise = (d.sill() - d.foot) / n;
        for (int k = 0; k < n; ++k) {
            const double half = kDoorW / 2 + 5 + (k + 1) * d.spread;
            const Box tread{d.x - half, d.sill() - (k + 1) * rise, d.x + half, d.sill() - k * rise};
            mapRect(cr, tread);
            gradientStroke(cr, py(tread.y1), py(tread.y0), shade(b.color, 0.15), shade(b.color, -0.2), ink::outline, 2);
        }
        return;
    }
    const Box step{frame.x0 - 4, frame.y0 - 4, frame.x1 + 4, frame.y0};
    mapRect(cr, step);
    fillStroke(cr, shade(b.color, 0.1), ink::outline, 2);
}

void drawBuilding(cairo_t* cr, const Layout& L, int index) {
    const Scene& s = L.scene;
    const Building& b = s.buildings[size_t(index)];
    const Box face{b.x0, b.base, b.x1, b.top};
    drawRoof(cr, b);
    mapRect(cr, face);
    gradientStroke(cr, py(b.top), py(b.base), shade(b.color, 0.12), shade(b.color, -0.25), ink::outline,
                   isFar(b) ? 2.5 : 3.5);
    wallTexture(cr, b, face);
    std::vector<Box> keepClear;
    for (const WindowSlot& w : L.windows) {
        keepClear.push_back(w.cover);
        if (w.kind == SlotKind::Window || w.kind == SlotKind::Beside) keepClear.push_back(w.opening.grown(4));
    }
    for (const DoorSlot& d : L.doors) keepClear.push_back(d.footprint().grown(4));
    decorativeWindows(cr, s, b, keepClear);
    for (const WindowSlot& w : L.windows) {
        if (w.building == index && (w.kind == SlotKind::Window || w.kind == SlotKind::Beside)) drawOpening(cr, w, b);
    }
    // Where another slot's cover box reaches into an opening, the wall closes
    // over it: the enemy seen there stands behind that corner of the wall.
    for (const WindowSlot& w : L.windows) {
        if (w.building != index || (w.kind != SlotKind::Window && w.kind != SlotKind::Beside)) continue;
        for (const WindowSlot& other : L.windows) {
            if (&other == &w || !other.cover.overlaps(w.opening)) continue;
            const Box cut{std::max(other.cover.x0, w.opening.x0), std::max(other.cover.y0, w.opening.y0),
                          std::min(other.cover.x1, w.opening.x1), std::min(other.cover.y1, w.opening.y1)};
            mapRect(cr, cut);
            fillStroke(cr, b.color, ink::outline, 2);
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

void drawLedge(cairo_t* cr, const Ledge& l) {
    const Box face{l.x0, l.faceTo, l.x1, l.y};
    mapRect(cr, face);
    gradientStroke(cr, py(l.y), py(l.faceTo), shade(l.color, 0.1), shade(l.color, -0.35), ink::outline, 3);
    cairo_rectangle(cr, px(l.x0) - 3, py(l.y) - 3, l.x1 - l.x0 + 6, 6);
    fillStroke(cr, shade(l.color, 0.3), ink::outline, 2);
    for (double x = l.x0 + 30; x < l.x1; x += 70) {
        cairo_move_to(cr, px(x), py(l.y));
        cairo_line_to(cr, px(x), py(l.faceTo));
    }
    setColor(cr, withAlpha(ink::outline, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawDecor(cairo_t* cr, const Decor& d) {
    const double x = px(d.x), y = py(d.y), s = d.size;
    switch (d.kind) {
        case DecorKind::Tree:
        case DecorKind::Pine:
        case DecorKind::Palm:
        case DecorKind::DeadTree: {
            cairo_move_to(cr, x - 5 * s, y);
            cairo_line_to(cr, x - 3 * s, y - 70 * s);
            cairo_line_to(cr, x + 3 * s, y - 70 * s);
            cairo_line_to(cr, x + 5 * s, y);
            cairo_close_path(cr);
            fillStroke(cr, hex(0x4a3424), ink::outline, 2);
            if (d.kind == DecorKind::Tree) {
                for (int i = 0; i < 4; ++i) {
                    ellipse(cr, x + (i - 1.5) * 16 * s, y - (80 + (i % 2) * 16) * s, 26 * s, 22 * s);
                    fillStroke(cr, hex(0x4a6a30), ink::outline, 2);
                }
            } else if (d.kind == DecorKind::Pine) {
                for (int i = 0; i < 3; ++i) {
                    const double ty = y - (40 + i * 26) * s;
                    cairo_move_to(cr, x - (36 - i * 9) * s, ty);
                    cairo_line_to(cr, x, ty - 40 * s);
                    cairo_line_to(cr, x + (36 - i * 9) * s, ty);
                    cairo_close_path(cr);
                    fillStroke(cr, hex(0x2e4a34), ink::outline, 2);
                    cairo_move_to(cr, x - (30 - i * 9) * s, ty - 2);
                    cairo_line_to(cr, x, ty - 36 * s);
                    setColor(cr, withAlpha(hex(0xffffff), 0.5));
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                }
            } else if (d.kind == DecorKind::Palm) {
                for (int i = 0; i < 6; ++i) {
                    const double a = M_PI * (1.05 + i * 0.18);
                    cairo_move_to(cr, x, y - 70 * s);
                    cairo_curve_to(cr, x + std::cos(a) * 25 * s, y - 90 * s, x + std::cos(a) * 45 * s, y - 80 * s,
                                   x + std::cos(a) * 55 * s, y - (60 - std::sin(a) * 10) * s);
                    setColor(cr, ink::outline);
                    cairo_set_line_width(cr, 7 * s);
                    cairo_stroke_preserve(cr);
                    setColor(cr, hex(0x5a8a3a));
                    cairo_set_line_width(cr, 4 * s);
                    cairo_stroke(cr);
                }
            } else {
                for (int i = 0; i < 4; ++i) {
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
            cairo_rectangle(cr, x - 60 * s, y - 200 * s, 220 * s, 10 * s);
            fillStroke(cr, withAlpha(hex(0xc89a30), 0.7), withAlpha(ink::outline, 0.7), 2);
            cairo_move_to(cr, x + 140 * s, y - 190 * s);
            cairo_line_to(cr, x + 140 * s, y - 120 * s);
            setColor(cr, withAlpha(ink::outline, 0.7));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        case DecorKind::Pipe:
            cairo_rectangle(cr, 0, y, kPicW, 14 * s);
            gradientStroke(cr, y, y + 14 * s, hex(0x8a8a80), hex(0x4a4a44), ink::outline, 2);
            break;
        case DecorKind::Reeds:
            for (int i = 0; i < 9; ++i) {
                cairo_move_to(cr, x + i * 7 * s, y);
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
            for (double y = y1 - rowH; y > y0 - rowH * 0.5; y -= rowH, ++row) {
                for (double x = x0 - (row % 2) * 12 * s; x < x1; x += 26 * s) {
                    const double l = std::max(x, x0), r = std::min(x + 28 * s, x1);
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
                for (double y = y1; y > y0 + 4; y -= std::max(20 * s, 6.0)) {
                    cairo_move_to(cr, x0, y);
                    cairo_line_to(cr, x1, y);
                }
                cairo_move_to(cr, x0, y1);
                cairo_line_to(cr, x1, y0);
            } else {
                for (double y = y0 + 6 * s; y < y1; y += 8 * s) {
                    cairo_move_to(cr, x0 + 4 * s, y);
                    cairo_line_to(cr, x1 - 4 * s, y);
                }
            }
            setColor(cr, withAlpha(ink::outline, 0.6));
            cairo_set_line_width(cr, 1.5 * s + 0.5);
            cairo_stroke(cr);
            break;
        }
        case PropKind::Barrels:
            for (double x = x0; x < x1 - 4; x += 24 * s) {
                const double r = std::min(x + 24 * s, x1);
                roundRect(cr, x, y0, r - x, hgt, 5 * s);
                gradientStroke(cr, y0, y1, hex(0x4a7ab0), hex(0x1a3a60), ink::outline, lw);
            }
            break;
        case PropKind::Car:
            roundRect(cr, x0, y0 + hgt * 0.25, wdt, hgt * 0.75, 10 * s);
            gradientStroke(cr, y0, y1, hex(0x8a3a30), hex(0x3a1410), ink::outline, lw);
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

void drawWeather(cairo_t* cr, const Scene& s) {
    Dice dice(s.seed * 31 + 9);
    switch (s.weather) {
        case Weather::Clear:
            break;
        case Weather::Rain:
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
                ellipse(cr, dice.range(0, kPicW), dice.range(0, kPicH), dice.range(1, 2.6), dice.range(1, 2.6));
                setColor(cr, withAlpha(hex(0xffffff), dice.range(0.5, 0.9)));
                cairo_fill(cr);
            }
            break;
        case Weather::Fog:
            for (int i = 0; i < 6; ++i) {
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
        if (d.y > 150) drawDecor(cr, d);
    }
    for (size_t i = 0; i < s.buildings.size(); ++i) drawBuilding(cr, L, int(i));
    for (const Ledge& l : s.ledges) drawLedge(cr, l);
    for (const Decor& d : s.decor) {
        if (d.y <= 150) drawDecor(cr, d);
    }
    for (const WindowSlot& w : L.windows) {
        if (w.kind == SlotKind::Prop) drawProp(cr, s.cover, w);
    }
    drawWeather(cr, s);
    return img;
}

// The cover picture: the battlefield cut out at every window slot's cover box.
Image cutCover(const Layout& L, const Image& battlefield) {
    Image img(kPicW, kPicH);
    Pen pen(img);
    cairo_t* cr = pen;
    for (const WindowSlot& w : L.windows) mapRect(cr, w.cover);
    cairo_clip(cr);
    cairo_set_source_surface(cr, battlefield.surface(), 0, 0);
    cairo_paint(cr);
    return img;
}

// Lobby cell: a miniature of the battlefield in a frame, with a light plate in
// the middle for the red level number (or the lock).
Image lobbyCell(const Image* battlefield, int level) {
    Image img(340, 150);
    Pen pen(img);
    cairo_t* cr = pen;
    roundRect(cr, 3, 3, 334, 144, 14);
    fillStroke(cr, hex(0x1d2024), ink::outline, 4);
    if (battlefield) {
        Saved keep(cr);
        roundRect(cr, 10, 10, 320, 130, 10);
        cairo_clip(cr);
        cairo_translate(cr, 10, 10);
        cairo_scale(cr, 320.0 / kPicW, 130.0 / kPicH);
        cairo_set_source_surface(cr, battlefield->surface(), 0, 0);
        cairo_paint(cr);
    }
    roundRect(cr, 10, 10, 320, 130, 10);
    setColor(cr, withAlpha(ink::uiRed, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, 170, 75, 56, 46);
    fillStroke(cr, withAlpha(hex(0xf4efe4), 0.82), ink::outline, 3);
    if (level > 0) {
        roundRect(cr, 14, 14, 82, 22, 6);
        fillStroke(cr, withAlpha(hex(0x000000), 0.6), withAlpha(ink::outline, 0.8), 1);
        leftText(cr, "MISSION", 22, 25, 13, ink::gold, ink::outline, 1.5);
    }
    return img;
}

Image lock() {
    Image img(70, 84);
    Pen pen(img);
    cairo_t* cr = pen;
    cairo_set_line_width(cr, 10);
    setColor(cr, ink::outline);
    cairo_arc(cr, 35, 34, 20, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0xb8bcc4));
    cairo_arc(cr, 35, 34, 20, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    roundRect(cr, 6, 34, 58, 46, 8);
    gradientStroke(cr, 34, 80, hex(0xf2c230), hex(0xa87410), ink::outline, 3.5);
    ellipse(cr, 35, 52, 6, 6);
    fillStroke(cr, ink::outline, ink::outline, 0);
    cairo_rectangle(cr, 32.5, 54, 5, 14);
    setColor(cr, ink::outline);
    cairo_fill(cr);
    return img;
}

std::string levelName(const char* pattern, int level) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, level);
    return name;
}

// The frames the slots are laid out for, drawn into the check pictures.
struct DebugSprites {
    std::vector<Frame> frames = npcFrames();
    const Image& get(const std::string& name) const {
        for (const Frame& f : frames) {
            if (f.name == name) return f.image;
        }
        return frames.front().image;
    }
};

void paintSprite(cairo_t* cr, const Image& sprite, double x, double y, double scale) {
    Saved keep(cr);
    cairo_translate(cr, px(x), py(y));
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, sprite.surface(), -sprite.width() / 2.0, -sprite.height() / 2.0);
    cairo_paint(cr);
}

void outline(cairo_t* cr, const Box& b, Color c) {
    mapRect(cr, b);
    setColor(cr, c);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

void writeLevelImages(const std::filesystem::path& dir, Manifest& manifest, Atlas& cells1, Atlas& cells2) {
    for (int level = 1; level <= 20; ++level) {
        Layout L = layoutFor(level);
        validate(L, level);
        for (const std::string& p : L.problems) std::fprintf(stderr, "assetgen: %s\n", p.c_str());
        const Image battlefield = drawBattlefield(L);
        writeImageFile(battlefield, levelName("GameBk%d.png", level), dir, manifest);
        writeImageFile(cutCover(L, battlefield), levelName("Cover%d.png", level), dir, manifest);
        Atlas& cells = level <= 10 ? cells1 : cells2;
        cells.add(Frame{levelName("TableCellSprite%d.png", level), lobbyCell(&battlefield, level)});
    }
    cells1.add(Frame{"TableCellSprite.png", lobbyCell(nullptr, 0)});
    cells1.add(Frame{"LSLock.png", lock()});
}

void writeLevelDebugImages(const std::filesystem::path& dir) {
    const DebugSprites sprites;
    for (int level = 1; level <= 20; ++level) {
        Layout L = layoutFor(level);
        validate(L, level);
        for (const std::string& p : L.problems) std::printf("%s\n", p.c_str());
        const Image battlefield = drawBattlefield(L);
        const Image cover = cutCover(L, battlefield);
        Image check(kPicW, kPicH);
        Pen pen(check);
        cairo_t* cr = pen;
        cairo_set_source_surface(cr, battlefield.surface(), 0, 0);
        cairo_paint(cr);
        // Window enemies popped up to their display points, then the cover over them.
        for (const WindowSlot& w : L.windows) paintSprite(cr, sprites.get("NPC21.png"), w.dx, w.dy, w.scale);
        cairo_set_source_surface(cr, cover.surface(), 0, 0);
        cairo_paint(cr);
        for (const PatrolSlot& p : L.patrols) {
            paintSprite(cr, sprites.get("LSNpcAnim10.png"), p.cx - p.range / 2, p.cy - 3, p.scale);
            paintSprite(cr, sprites.get("LSNpcAnim09.png"), p.cx + p.range / 2, p.cy - 3, p.scale);
            cairo_move_to(cr, px(p.cx - p.range / 2), py(p.feet()));
            cairo_line_to(cr, px(p.cx + p.range / 2), py(p.feet()));
            setColor(cr, hex(0x00ff40));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        for (const WindowSlot& w : L.windows) {
            outline(cr, w.hide, hex(0xff2020));
            outline(cr, w.display, hex(0x2080ff));
        }
        for (const DoorSlot& d : L.doors) outline(cr, d.box(), hex(0xffe020));
        const double ground = bulletTrailRange[level - 1];
        cairo_move_to(cr, 0, py(ground));
        cairo_line_to(cr, kPicW, py(ground));
        setColor(cr, withAlpha(hex(0x00ffff), 0.7));
        const double dash[] = {8, 6};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        check.writePng((dir / levelName("check%02d.png", level)).string());
    }
}

}  // namespace assetgen
