// The twenty battlefields. Buildings are listed back to front and sized so
// that each window slot's opening, each door and each patrol line of the
// level tables lands on a wall, a roof, a ledge or open ground.
#include "LevelScene.h"

#include <cstddef>

namespace assetgen {

namespace {

using W = WallKind;
using R = RoofKind;

Building b(float x0, float x1, float base, float top, WallKind wall, unsigned color, RoofKind roof = R::Flat) {
    return {x0, x1, base, top, wall, hex(color), roof};
}

// A tower further away, its foot hidden behind the ground line.
Building distant(float x0, float x1, float base, float top, WallKind wall, unsigned color) {
    Building d = b(x0, x1, base, top, wall, color);
    d.distant = true;
    return d;
}

Ledge ledge(float x0, float x1, float y, float faceTo, unsigned color) { return {x0, x1, y, faceTo, hex(color)}; }

Decor d(DecorKind kind, float x, float y, float size) { return {kind, x, y, size}; }

// Another block like building k, dx further along and behind every other: the
// roof of a patrol line that had to move out from under the HUD. Each call
// puts its block first, so later calls count it.
void addBlockLike(Scene& s, std::size_t k, float dx) {
    Building block = s.buildings[k];
    block.x0 += dx;
    block.x1 += dx;
    s.buildings.insert(s.buildings.begin(), block);
}

Scene townStreet() {
    Scene s;
    s.light = Light::Overcast;
    s.skyTop = hex(0x8f95ad);
    s.skyBottom = hex(0xcfcfdc);
    s.horizon = 300;
    s.ground = GroundKind::Asphalt;
    s.groundFar = hex(0x8a8a92);
    s.groundNear = hex(0x45454c);
    s.skyline = hex(0x7c7f92);
    s.seed = 101;
    s.windowGlow = withAlpha(hex(0xffd890), 0);
    s.buildings = {b(60, 180, 300, 450, W::Plaster, 0x8e8aa0),   b(180, 300, 250, 423, W::Brick, 0x8a6a62),
                   b(540, 760, 220, 420, W::Concrete, 0x9a9aa8), b(760, 1040, 140, 330, W::Brick, 0x7a5a50),
                   b(-240, -100, 40, 280, W::Brick, 0x6e4a40),   b(-40, 170, 60, 310, W::Plaster, 0xa89a88),
                   b(240, 350, 110, 288, W::Plaster, 0xb0a088),  b(350, 540, 110, 288, W::Brick, 0x8c5a48)};
    s.ledges = {ledge(250, 490, 141, 110, 0x8d8780)};
    s.decor = {d(DecorKind::Lamp, 205, 12, 1), d(DecorKind::Lamp, 930, 14, 1), d(DecorKind::Pole, 720, 130, 0.8)};
    return s;
}

Scene desertVillage() {
    Scene s;
    s.light = Light::Day;
    s.skyTop = hex(0x9cc3e0);
    s.skyBottom = hex(0xf5f1d1);
    s.horizon = 338;
    s.ground = GroundKind::Sand;
    s.groundFar = hex(0xe6cf98);
    s.groundNear = hex(0xc49a5a);
    s.skyline = hex(0xd8b98a);
    s.skylineHeight = 30;
    s.seed = 202;
    s.cover = PropKind::Crates;
    s.buildings = {b(420, 560, 300, 380, W::Plaster, 0xd8b486),  b(300, 380, 200, 430, W::Plaster, 0xcfa36e, R::Dome),
                   b(870, 1040, 250, 400, W::Plaster, 0xc89a66), b(-240, -10, 140, 380, W::Plaster, 0xd6a872),
                   b(40, 260, 120, 280, W::Plaster, 0xe0bc86),   b(600, 840, 120, 300, W::Plaster, 0xcf9f66)};
    s.decor = {d(DecorKind::Palm, 470, 140, 1.1), d(DecorKind::Palm, 880, 150, 0.9), d(DecorKind::Pole, 560, 30, 1)};
    return s;
}

Scene rainyHarbour() {
    Scene s;
    s.light = Light::Overcast;
    s.skyTop = hex(0x5f6f72);
    s.skyBottom = hex(0xa4b2b3);
    s.horizon = 378;
    s.ground = GroundKind::Concrete;
    s.groundFar = hex(0x7d8a8a);
    s.groundNear = hex(0x3e4747);
    s.weather = Weather::Rain;
    s.skyline = hex(0x6b7a7c);
    s.skylineHeight = 40;
    s.seed = 303;
    s.cover = PropKind::Barrels;
    s.buildings = {b(80, 360, 260, 420, W::Metal, 0x6c7d80),  b(420, 500, 260, 417, W::Concrete, 0x8a8f88),
                   b(560, 760, 250, 360, W::Metal, 0x8a4a3a), b(820, 1040, 60, 300, W::Brick, 0x6a4c42),
                   b(-240, 0, 40, 260, W::Metal, 0x3f6a7a),   b(280, 520, 80, 230, W::Wood, 0x7a6a52)};
    s.decor = {d(DecorKind::Crane, 560, 360, 1), d(DecorKind::Lamp, 250, 20, 1), d(DecorKind::Lamp, 780, 18, 1)};
    addBlockLike(s, 0, -286);
    return s;
}

Scene sunsetSuburb() {
    Scene s;
    s.light = Light::Dusk;
    s.skyTop = hex(0x6a5a8a);
    s.skyBottom = hex(0xffd7a0);
    s.horizon = 254;
    s.ground = GroundKind::Grass;
    s.groundFar = hex(0x8a8a4a);
    s.groundNear = hex(0x4a5a2a);
    s.skyline = hex(0x7a5a6a);
    s.seed = 404;
    s.cover = PropKind::Car;
    s.windowGlow = withAlpha(hex(0xffd080), 0.6);
    s.buildings = {
        b(-230, -20, 250, 340, W::Wood, 0x8a6a5a, R::Gable), b(270, 420, 200, 360, W::Brick, 0x9a5a4a, R::Gable),
        b(440, 620, 220, 340, W::Plaster, 0xd0b090),         b(920, 1040, 240, 330, W::Wood, 0x7a8a9a),
        b(80, 260, 100, 260, W::Wood, 0xc8a878, R::Gable),   b(660, 900, 60, 240, W::Brick, 0xa0604a, R::Gable),
        b(-240, 0, 40, 250, W::Plaster, 0xe0c8a0, R::Gable)};
    s.decor = {d(DecorKind::Tree, 300, 120, 1.2), d(DecorKind::Fence, 560, 8, 1), d(DecorKind::Tree, 1000, 140, 1.0),
               d(DecorKind::Pole, 40, 20, 1)};
    return s;
}

Scene foggyFarm() {
    Scene s;
    s.light = Light::Overcast;
    s.skyTop = hex(0xb8c4b8);
    s.skyBottom = hex(0xe4ece0);
    s.horizon = 420;
    s.ground = GroundKind::Grass;
    s.groundFar = hex(0xa8b898);
    s.groundNear = hex(0x5a7040);
    s.weather = Weather::Fog;
    s.skyline = hex(0xb0bcb0);
    s.skylineHeight = 30;
    s.seed = 505;
    s.cover = PropKind::Hay;
    s.buildings = {
        b(-100, 150, 300, 400, W::Wood, 0x8a5a4a),          b(870, 1040, 320, 410, W::Plaster, 0xb8b0a0, R::Gable),
        b(740, 830, 200, 440, W::Metal, 0x9aa0a0, R::Dome), b(500, 700, 180, 300, W::Plaster, 0xd8d0c0),
        b(230, 480, 120, 330, W::Wood, 0xa8403a, R::Gable), b(-240, -40, 40, 240, W::Wood, 0x7a6a5a)};
    s.decor = {d(DecorKind::Tree, 200, 300, 0.8), d(DecorKind::Fence, 620, 10, 1.2), d(DecorKind::DeadTree, 60, 60, 1)};
    return s;
}

Scene snowTown() {
    Scene s;
    s.light = Light::Overcast;
    s.skyTop = hex(0xa9aeb8);
    s.skyBottom = hex(0xe6e3de);
    s.horizon = 310;
    s.ground = GroundKind::Snow;
    s.groundFar = hex(0xdfe4ec);
    s.groundNear = hex(0xb8c2d0);
    s.weather = Weather::Snow;
    s.skyline = hex(0xb9bcc4);
    s.seed = 606;
    s.windowGlow = withAlpha(hex(0xffd890), 0.5);
    s.buildings = {b(660, 740, 240, 420, W::Stone, 0x8a8f98, R::Spire),
                   b(230, 400, 180, 360, W::Stone, 0x9a9aa0, R::Gable),
                   b(-60, 140, 200, 340, W::Wood, 0x7a4a3a),
                   b(780, 980, 220, 350, W::Brick, 0x8a5a4a),
                   b(440, 640, 60, 260, W::Brick, 0x6a4a44),
                   b(-240, -80, 40, 240, W::Plaster, 0x9aa8b0)};
    s.decor = {d(DecorKind::Pine, 180, 150, 1.2), d(DecorKind::Pine, 990, 130, 1.0), d(DecorKind::Lamp, 380, 20, 1)};
    addBlockLike(s, 2, -97);
    addBlockLike(s, 1, -49);
    return s;
}

Scene nightCity() {
    Scene s;
    s.light = Light::Night;
    s.skyTop = hex(0x0c1a22);
    s.skyBottom = hex(0x24394a);
    s.horizon = 300;
    s.ground = GroundKind::Asphalt;
    s.groundFar = hex(0x2c3a40);
    s.groundNear = hex(0x15191c);
    s.skyline = hex(0x14222a);
    s.skylineHeight = 120;
    s.seed = 707;
    s.cover = PropKind::Car;
    s.windowGlow = withAlpha(hex(0xffcf6a), 0.8);
    s.buildings = {b(400, 520, 240, 440, W::Concrete, 0x3a4a54), b(-40, 160, 150, 330, W::Brick, 0x4a3a3a),
                   b(200, 360, 180, 380, W::Concrete, 0x404c58), b(560, 760, 190, 400, W::Brick, 0x503a34),
                   b(800, 1040, 50, 280, W::Concrete, 0x36444e), b(-240, -60, 30, 260, W::Brick, 0x3e3030)};
    s.decor = {d(DecorKind::Lamp, 150, 12, 1), d(DecorKind::Lamp, 620, 14, 1), d(DecorKind::Fire, 360, 30, 0.8)};
    addBlockLike(s, 1, -117);
    addBlockLike(s, 3, 42);
    return s;
}

Scene marketTown() {
    Scene s;
    s.light = Light::Day;
    s.skyTop = hex(0xb0c8d8);
    s.skyBottom = hex(0xfff8dc);
    s.horizon = 400;
    s.ground = GroundKind::Dirt;
    s.groundFar = hex(0xd8c49a);
    s.groundNear = hex(0x9a7a52);
    s.skyline = hex(0xd0c0a0);
    s.skylineHeight = 30;
    s.seed = 808;
    s.cover = PropKind::Crates;
    s.buildings = {b(820, 1040, 280, 440, W::Plaster, 0xc8a070),
                   b(-200, 60, 240, 360, W::Plaster, 0xd8b890),
                   b(540, 760, 260, 380, W::Plaster, 0xe0c8a0, R::Dome),
                   b(80, 300, 120, 300, W::Plaster, 0xc89068),
                   b(330, 520, 170, 330, W::Brick, 0xa86a4a),
                   b(620, 790, -10, 190, W::Wood, 0x8a6a48)};
    s.decor = {d(DecorKind::Palm, 310, 120, 0.9), d(DecorKind::Pole, -60, 40, 1), d(DecorKind::Palm, 810, 100, 1)};
    return s;
}

Scene seafront() {
    Scene s;
    s.light = Light::Day;
    s.skyTop = hex(0x7ab8e0);
    s.skyBottom = hex(0xfff1cb);
    s.horizon = 370;
    s.ground = GroundKind::Sand;
    s.groundFar = hex(0xf0dca8);
    s.groundNear = hex(0xd8b878);
    s.skyline = hex(0x6aa0c0);
    s.skylineHeight = 12;
    s.seed = 909;
    s.cover = PropKind::Sandbags;
    s.buildings = {b(0, 200, 240, 410, W::Plaster, 0xf0e0c8),   b(500, 700, 200, 420, W::Concrete, 0xe8e8e0),
                   b(720, 920, 180, 330, W::Plaster, 0x8ac0c8), b(320, 420, 200, 320, W::Wood, 0xd84a3a),
                   b(-240, -60, 40, 230, W::Wood, 0x5aa0b0),    b(940, 1040, 50, 260, W::Wood, 0xe0a050)};
    s.decor = {d(DecorKind::Palm, 460, 200, 1.2), d(DecorKind::Palm, 240, 190, 1.0), d(DecorKind::Fence, 0, 6, 1)};
    addBlockLike(s, 0, -166);
    return s;
}

Scene factoryHall() {
    Scene s;
    s.backdrop = Backdrop::Indoor;
    s.light = Light::Overcast;
    s.skyTop = hex(0x5f685c);
    s.skyBottom = hex(0x9aa294);
    s.horizon = 240;
    s.ground = GroundKind::Concrete;
    s.groundFar = hex(0x8d9486);
    s.groundNear = hex(0x555b50);
    s.seed = 1010;
    s.cover = PropKind::Crates;
    s.buildings = {b(-200, -60, 250, 343, W::Metal, 0x5d6a64),   b(-10, 240, 200, 400, W::Concrete, 0x8f9690),
                   b(300, 430, 240, 420, W::Metal, 0x6d7a80),    b(480, 580, 240, 360, W::Brick, 0x7a5a4a),
                   b(420, 480, 240, 305, W::Metal, 0x6a6f70),    b(590, 690, 240, 317, W::Metal, 0x5f6668),
                   b(820, 1040, 90, 271, W::Concrete, 0x9a9a8a), b(560, 760, 60, 134, W::Concrete, 0x7d8078),
                   b(-240, -15, 40, 250, W::Brick, 0x6b4a3e),    b(260, 420, 20, 200, W::Metal, 0x7b3b2b)};
    s.ledges = {ledge(700, 840, 302, 292, 0x4a5052)};
    s.decor = {d(DecorKind::Pipe, 0, 460, 1), d(DecorKind::Lamp, 760, 250, 0.8)};
    return s;
}

Scene quarry() {
    Scene s;
    s.backdrop = Backdrop::Canyon;
    s.light = Light::Day;
    s.skyTop = hex(0xc8d8e8);
    s.skyBottom = hex(0xf5f5d3);
    s.horizon = 250;
    s.ground = GroundKind::Dirt;
    s.groundFar = hex(0xd8cca0);
    s.groundNear = hex(0x9a8458);
    s.skyline = hex(0xb8a078);
    s.seed = 1111;
    s.cover = PropKind::Rocks;
    s.buildings = {b(60, 260, 300, 460, W::Stone, 0xb09a70),  b(40, 340, 180, 300, W::Stone, 0xa08a62),
                   b(480, 680, 300, 420, W::Wood, 0x8a6a48),  b(760, 860, 200, 440, W::Metal, 0x9a7a3a),
                   b(-240, -40, 30, 250, W::Metal, 0xc0a040), b(880, 1040, 40, 260, W::Wood, 0x7a5a40)};
    // The wooden shed stands on a shelf cut into the quarry wall.
    s.ledges = {ledge(466, 694, 300, 250, 0x9a8058)};
    s.decor = {d(DecorKind::Pole, 420, 250, 1), d(DecorKind::Crane, 700, 250, 0.8)};
    return s;
}

Scene graveyard() {
    Scene s;
    s.light = Light::Dusk;
    s.skyTop = hex(0x3a2a4a);
    s.skyBottom = hex(0xb89aa8);
    s.horizon = 346;
    s.ground = GroundKind::Grass;
    s.groundFar = hex(0x6a6a5a);
    s.groundNear = hex(0x2e3a2a);
    s.weather = Weather::Fog;
    s.skyline = hex(0x5a4a60);
    s.seed = 1212;
    s.cover = PropKind::Tomb;
    s.windowGlow = withAlpha(hex(0xffb060), 0.4);
    s.buildings = {b(100, 340, 300, 440, W::Stone, 0x6a5a6a), b(-100, 100, 250, 360, W::Stone, 0x7a7a80, R::Gable),
                   b(860, 1040, 240, 380, W::Stone, 0x8a8a8a, R::Gable), b(380, 700, 150, 320, W::Stone, 0x8a7a7a),
                   b(-240, -60, 30, 250, W::Stone, 0x5a5a5a, R::Broken)};
    s.decor = {d(DecorKind::Cross, 120, 60, 1), d(DecorKind::Cross, 640, 40, 1), d(DecorKind::DeadTree, 960, 100, 1.3),
               d(DecorKind::Cross, 330, 110, 0.8)};
    addBlockLike(s, 1, -57);
    addBlockLike(s, 1, -236);
    return s;
}

Scene rainySlum() {
    Scene s;
    s.light = Light::Night;
    s.skyTop = hex(0x1c2224);
    s.skyBottom = hex(0x4a5254);
    s.horizon = 256;
    s.ground = GroundKind::Asphalt;
    s.groundFar = hex(0x3a4042);
    s.groundNear = hex(0x1a1e20);
    s.weather = Weather::Rain;
    s.skyline = hex(0x2a3032);
    s.skylineHeight = 90;
    s.seed = 1313;
    s.cover = PropKind::Dumpster;
    s.windowGlow = withAlpha(hex(0xd0e0a0), 0.6);
    s.buildings = {b(520, 660, 256, 400, W::Metal, 0x4a5a5a), b(-200, 40, 240, 440, W::Concrete, 0x545a5a),
                   b(300, 480, 200, 380, W::Brick, 0x5a4038), b(680, 900, 160, 360, W::Concrete, 0x5a6060),
                   b(80, 260, 40, 230, W::Metal, 0x4a4a3a)};
    s.decor = {d(DecorKind::Pole, 300, 30, 1), d(DecorKind::Lamp, 960, 12, 1)};
    return s;
}

Scene armyBase() {
    Scene s;
    s.light = Light::Day;
    s.skyTop = hex(0xa8c0d0);
    s.skyBottom = hex(0xf7f1d4);
    s.horizon = 360;
    s.ground = GroundKind::Concrete;
    s.groundFar = hex(0xc8c0a0);
    s.groundNear = hex(0x8a8468);
    s.skyline = hex(0x98a088);
    s.skylineHeight = 20;
    s.seed = 1414;
    s.cover = PropKind::Sandbags;
    s.buildings = {b(-180, 80, 260, 340, W::Concrete, 0x8a8a6a), b(620, 820, 250, 330, W::Concrete, 0x7a7a5a),
                   b(180, 300, 200, 440, W::Concrete, 0xb0b0a0), b(300, 560, 120, 300, W::Metal, 0x6a7050, R::Dome),
                   b(880, 1040, 120, 280, W::Brick, 0x8a7058)};
    s.decor = {d(DecorKind::Fence, 580, 20, 1.2), d(DecorKind::Pole, 860, 30, 1.1)};
    return s;
}

Scene burningCity() {
    Scene s;
    s.light = Light::Night;
    s.skyTop = hex(0x1a1014);
    s.skyBottom = hex(0x8a3a20);
    s.horizon = 294;
    s.ground = GroundKind::Asphalt;
    s.groundFar = hex(0x4a3430);
    s.groundNear = hex(0x1a1414);
    s.weather = Weather::Embers;
    s.skyline = hex(0x2a1818);
    s.skylineHeight = 110;
    s.seed = 1515;
    s.cover = PropKind::Car;
    s.windowGlow = withAlpha(hex(0xff7a2a), 0.7);
    s.buildings = {b(680, 800, 240, 440, W::Concrete, 0x4a3a3a),
                   b(840, 1040, 260, 380, W::Brick, 0x503030),
                   b(420, 620, 250, 360, W::Brick, 0x4a3430, R::Broken),
                   b(-120, 100, 200, 380, W::Concrete, 0x4a4040),
                   b(120, 360, 100, 360, W::Brick, 0x5a3a30),
                   b(-240, -110, 30, 260, W::Concrete, 0x3a3232)};
    s.decor = {d(DecorKind::Fire, 560, 362, 1.2), d(DecorKind::Fire, 400, 30, 1), d(DecorKind::Fire, 980, 382, 0.8)};
    addBlockLike(s, 0, 79);
    return s;
}

Scene metroStation() {
    Scene s;
    s.backdrop = Backdrop::Indoor;
    s.light = Light::Overcast;
    s.skyTop = hex(0x8a887a);
    s.skyBottom = hex(0xc4c2b3);
    s.horizon = 240;
    s.ground = GroundKind::Concrete;
    s.groundFar = hex(0xb0ae9e);
    s.groundNear = hex(0x6a685a);
    s.seed = 1616;
    s.cover = PropKind::Bench;
    s.windowGlow = withAlpha(hex(0xfff0c0), 0.7);
    s.buildings = {b(-120, 1040, 300, 440, W::Concrete, 0xa8a490), b(300, 900, 60, 240, W::Metal, 0x4a7a5a)};
    s.ledges = {ledge(-120, 1040, 300, 286, 0x6a6858)};
    s.decor = {d(DecorKind::Lamp, 120, 200, 0.9), d(DecorKind::Pipe, 0, 470, 1)};
    return s;
}

Scene swampCabins() {
    Scene s;
    s.light = Light::Overcast;
    s.skyTop = hex(0x5a6a64);
    s.skyBottom = hex(0xa8b4ae);
    s.horizon = 418;
    s.ground = GroundKind::Grass;
    s.groundFar = hex(0x7a8a70);
    s.groundNear = hex(0x2e3a28);
    s.weather = Weather::Fog;
    s.skyline = hex(0x4a5a4a);
    s.skylineHeight = 40;
    s.seed = 1717;
    s.cover = PropKind::Log;
    s.windowGlow = withAlpha(hex(0xffc060), 0.5);
    s.buildings = {b(680, 800, 330, 440, W::Wood, 0x6a5038), b(-140, 100, 260, 380, W::Wood, 0x5a4a38),
                   b(700, 960, 180, 300, W::Wood, 0x7a6048), b(260, 420, 180, 340, W::Wood, 0x6a5040, R::Gable),
                   b(-240, -60, 30, 240, W::Wood, 0x5a4030), b(540, 660, 50, 250, W::Wood, 0x4a5a48)};
    s.decor = {d(DecorKind::DeadTree, 480, 300, 1.2), d(DecorKind::Pine, 150, 200, 1.1),
               d(DecorKind::Reeds, 250, 10, 1), d(DecorKind::Reeds, 980, 12, 1)};
    addBlockLike(s, 0, 79);
    return s;
}

Scene hospital() {
    Scene s;
    s.light = Light::Night;
    s.skyTop = hex(0x10181c);
    s.skyBottom = hex(0x3a4a50);
    s.horizon = 336;
    s.ground = GroundKind::Asphalt;
    s.groundFar = hex(0x3a4448);
    s.groundNear = hex(0x181c1e);
    s.skyline = hex(0x1c262a);
    s.skylineHeight = 70;
    s.seed = 1818;
    s.cover = PropKind::Car;
    s.windowGlow = withAlpha(hex(0xc8f0e8), 0.6);
    s.buildings = {b(780, 1040, 250, 440, W::Concrete, 0xa0a8a8), b(420, 620, 200, 330, W::Concrete, 0x8a9494),
                   b(-200, 150, 120, 420, W::Concrete, 0xb0b8b4), b(640, 760, 40, 260, W::Brick, 0x6a4a44)};
    s.decor = {d(DecorKind::Lamp, 200, 14, 1), d(DecorKind::Lamp, 620, 16, 1), d(DecorKind::Pole, 400, 200, 0.8)};
    return s;
}

Scene docks() {
    Scene s;
    s.light = Light::Overcast;
    s.skyTop = hex(0x5a6270);
    s.skyBottom = hex(0xb0b8c2);
    s.horizon = 250;
    s.ground = GroundKind::Water;
    s.groundFar = hex(0x5a7080);
    s.groundNear = hex(0x1e2a34);
    s.skyline = hex(0x6a7480);
    s.skylineHeight = 40;
    s.seed = 1919;
    s.cover = PropKind::Crates;
    s.windowGlow = withAlpha(hex(0xffd890), 0.3);
    s.buildings = {b(560, 1040, 80, 200, W::Hull, 0x6a2a2a),  b(660, 1000, 170, 320, W::Metal, 0xd8d8d0),
                   b(580, 640, 200, 330, W::Metal, 0xc8a040), b(-200, -60, 20, 400, W::Metal, 0xd8a030),
                   b(250, 520, 20, 350, W::Metal, 0x5a6a70),  b(530, 650, 20, 87, W::Hull, 0x3a5a7a)};
    s.ledges = {ledge(-240, 1040, 20, 0, 0x6a5038)};
    s.decor = {d(DecorKind::Pole, 200, 20, 0.9)};
    addBlockLike(s, 5, -378);
    return s;
}

Scene ministryRoofs() {
    Scene s;
    s.light = Light::Dusk;
    s.skyTop = hex(0x4a3a7a);
    s.skyBottom = hex(0xd8c8e8);
    s.horizon = 160;
    s.ground = GroundKind::Roof;
    s.groundFar = hex(0xe8e0f0);
    s.groundNear = hex(0xb0a8d0);
    s.weather = Weather::Fog;
    s.skyline = hex(0x8a80b0);
    s.skylineHeight = 160;
    s.seed = 2020;
    s.cover = PropKind::Vents;
    s.windowGlow = withAlpha(hex(0xfff0b0), 0.6);
    s.buildings = {b(-240, 1040, 0, 30, W::Concrete, 0x7a7898),
                   b(500, 700, 160, 400, W::Stone, 0xc8c0d0),
                   distant(780, 1040, 160, 360, W::Concrete, 0x9a94b0),
                   b(-240, -20, 30, 380, W::Stone, 0xb0a8c0),
                   b(200, 420, 30, 360, W::Stone, 0xd0c8d8),
                   b(630, 770, 30, 97, W::Metal, 0x6a6888),
                   b(-20, 200, 30, 57, W::Concrete, 0x8a88a8)};
    s.decor = {d(DecorKind::Pole, 460, 30, 1.4), d(DecorKind::Pole, 990, 360, 0.6)};
    return s;
}

}  // namespace

Scene sceneFor(int level) {
    switch (level) {
        case 1:
            return townStreet();
        case 2:
            return desertVillage();
        case 3:
            return rainyHarbour();
        case 4:
            return sunsetSuburb();
        case 5:
            return foggyFarm();
        case 6:
            return snowTown();
        case 7:
            return nightCity();
        case 8:
            return marketTown();
        case 9:
            return seafront();
        case 10:
            return factoryHall();
        case 11:
            return quarry();
        case 12:
            return graveyard();
        case 13:
            return rainySlum();
        case 14:
            return armyBase();
        case 15:
            return burningCity();
        case 16:
            return metroStation();
        case 17:
            return swampCabins();
        case 18:
            return hospital();
        case 19:
            return docks();
        default:
            return ministryRoofs();
    }
}

}  // namespace assetgen
