// Matching the level tables' slots and doors to the scene's buildings.
#include "LevelLayout.h"

#include "tables/LevelTables.h"

#include <optional>

namespace assetgen {

namespace {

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

// Whether a building in front of the roof a patrol line walks rises over the
// line, so that its enemies would seem to float before that building's wall.
bool roofHiddenInFront(const Scene& s, const PatrolSlot& p, double feet) {
    auto carries = [&](const Building& b) {
        return std::fabs(b.top - feet) <= 5 && p.left() >= b.x0 - 2 && p.right() <= b.x1 + 2;
    };
    bool onRoofBehind = false;
    for (const Building& b : s.buildings) {
        if (carries(b)) {
            onRoofBehind = true;
        } else if (onRoofBehind && p.right() > b.x0 && p.left() < b.x1 && feet > b.base + 5 && feet < b.top - 5) {
            return true;
        }
    }
    return false;
}

}  // namespace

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
        for (size_t j = size_t(owner) + 1; j < s.buildings.size(); ++j) {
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
        if (onRoofOrLedge) {
            if (roofHiddenInFront(s, p, feet)) problem(name + " stands on a roof hidden by a building in front");
            continue;
        }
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

}  // namespace assetgen
