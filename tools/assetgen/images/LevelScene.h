// What each level's battlefield is made of. The enemy slots and doors come
// from the level tables; a scene adds the buildings, ledges and props they
// stand in, on and behind. All coordinates are map points (y up, x from
// -240 to 1040 across the 1280-wide picture).
#pragma once

#include "Draw.h"

#include <vector>

namespace assetgen {

enum class Backdrop { Sky, Indoor, Canyon };
enum class Light { Day, Overcast, Dusk, Night };
enum class GroundKind { Asphalt, Sand, Snow, Grass, Concrete, Water, Dirt, Roof };
enum class Weather { Clear, Rain, Snow, Fog, Embers };
enum class WallKind { Brick, Plaster, Concrete, Wood, Metal, Stone, Hull };
enum class RoofKind { Flat, Gable, Dome, Broken, Spire };
enum class PropKind { Sandbags, Crates, Barrels, Car, Hay, Rocks, Tomb, Dumpster, Vents, Log, Bench };
enum class DecorKind { Tree, Pine, DeadTree, Palm, Lamp, Pole, Fence, Cross, Fire, Crane, Pipe, Reeds };

struct Building {
    float x0, x1, base, top;
    WallKind wall;
    Color color;
    RoofKind roof = RoofKind::Flat;
    bool distant = false;  // drawn with the small windows of far buildings wherever its base is
};

// A walkway (balcony, catwalk, pier, porch) whose top is at y; its front face
// reaches down to `faceTo`.
struct Ledge {
    float x0, x1, y, faceTo;
    Color color;
};

struct Decor {
    DecorKind kind;
    float x, y, size;
};

struct Scene {
    Backdrop backdrop = Backdrop::Sky;
    Light light = Light::Day;
    Color skyTop, skyBottom;
    float horizon = 300;  // where the ground plane meets the sky or the back wall
    GroundKind ground = GroundKind::Asphalt;
    Color groundFar, groundNear;
    Weather weather = Weather::Clear;
    Color skyline;  // distant silhouettes on the horizon
    float skylineHeight = 60;
    unsigned seed = 1;
    PropKind cover = PropKind::Sandbags;  // what window enemies hide behind out of doors
    Color windowGlow;                     // colour of lit decorative windows (alpha 0: none lit)
    std::vector<Building> buildings;      // back to front
    std::vector<Ledge> ledges;
    std::vector<Decor> decor;
};

// The scene of level 1..20.
Scene sceneFor(int level);

}  // namespace assetgen
