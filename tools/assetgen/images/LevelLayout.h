// How a level's enemy slots and doors sit on its battlefield: each slot of
// the level tables matched to the building, ledge or prop it stands in, on
// or behind, and the checks that every one has a believable place.
//
// The pictures are 1280 x 480, centred on the 800 x 480 window: map point
// (x, y) is pixel (x + 240, 480 - y). A window enemy waits at its hide point
// behind the cover picture; the cover is the battlefield itself, cut out
// where the enemy's picture lies at the hide point (the game blocks bullets
// with the same box: the size of "NPC2.png", scaled 0.4 for far slots), so it
// vanishes behind a sill, a pillar, a parapet or a prop and shows above it
// when it pops up to its display point.
#pragma once

#include "LevelScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kPicW = 1280;
constexpr int kPicH = 480;
constexpr double kMapLeft = -240;
constexpr double kHalfH = 240;
// Sizes the slots are laid out for: the walking enemy's height, the window enemy's frame.
constexpr double kWalkerH = 100;
constexpr double kWindowW = 64, kWindowH = 90;
constexpr double kDoorW = 44, kDoorH = 64;

// A rectangle in map coordinates (y up).
struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box grown(double m) const { return {x0 - m, y0 - m, x1 + m, y1 + m}; }
    double cx() const { return (x0 + x1) / 2; }
};

inline double px(double x) { return x - kMapLeft; }
inline double py(double y) { return kPicH - y; }

inline void mapRect(cairo_t* cr, const Box& b) { cairo_rectangle(cr, px(b.x0), py(b.y1), b.x1 - b.x0, b.y1 - b.y0); }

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

// The slots and doors of level 1..20 on its scene.
Layout layoutFor(int level);
// Records in `L.problems` every slot or door without a believable place.
void validate(Layout& L, int level);

}  // namespace assetgen
