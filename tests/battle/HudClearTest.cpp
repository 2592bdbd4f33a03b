// Nothing of the battlefield's enemies hides under the HUD at the view a
// level starts with: every patrol line, walked end to end, and every window
// enemy shown at its display point stay clear of every control, plate and
// label, as the dump gives them. Levels 1 and 10 keep their records as
// they were first laid out, controls or not.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "tables/LevelTables.h"

namespace battletest {
namespace {

using Json = nlohmann::json;

engine::Rect rectOf(const Json& box) {
    return {box[0].get<float>(), box[1].get<float>(), box[2].get<float>(), box[3].get<float>()};
}

// Overlapping by more than a touching edge.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

struct HudBox {
    std::string what;
    engine::Rect box;
};

// The battle's visible pictures and labels over the field: the HUD batch's
// and the layer's own, without the field, the crosshair and the held gun.
void collectHud(const Json& node, std::vector<HudBox>& out) {
    for (const Json& child : node["children"]) {
        const std::string role = child.value("role", std::string());
        if (role == "mapLayer" || role == "gunFocus" || role == "gunSprite" || !child["visible"].get<bool>()) continue;
        const engine::Rect box = rectOf(child["box"]);
        if (box.size.width > 0 && box.size.height > 0) {
            const std::string name =
                !role.empty() ? role : child.value("frame", child.value("text", child["kind"].get<std::string>()));
            out.push_back({name, box});
        }
        if (child.value("file", std::string()) == "GameMenu.png") collectHud(child, out);
    }
}

const Json* findName(const Json& node, const std::string& name) {
    if (node.value("name", std::string()) == name) return &node;
    for (const Json& child : node["children"])
        if (const Json* found = findName(child, name)) return found;
    return nullptr;
}

class HudClear : public BattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(HudClear, PatrolLinesAndWindowSlotsStayClearOfTheHud) {
    const int level = GetParam();
    start(level, machineGunner(20));
    ASSERT_EQ(map->getPosition(), engine::Vec2(0, 0));
    ASSERT_EQ(map->getScale(), 1.0f);
    const Json scene = Json::parse(engine::dumpTree(h.runningScene(), false));
    const Json* battleNode = findName(scene, "LSGameViewLayer");
    ASSERT_NE(battleNode, nullptr);
    std::vector<HudBox> hud;
    collectHud(*battleNode, hud);
    ASSERT_GE(hud.size(), 12u) << "the HUD is not all in the dump";
    const Json* mapNode = findName(*battleNode, "LSGameViewMapLayer");
    ASSERT_NE(mapNode, nullptr);
    for (const char* kind : {"patrolLines", "windowSlots"}) {
        const Json& slots = (*mapNode)["state"][kind];
        ASSERT_EQ(slots.size(), 7u) << kind;
        for (std::size_t s = 0; s < slots.size(); ++s)
            for (const HudBox& control : hud)
                EXPECT_FALSE(overlaps(rectOf(slots[s]), control.box))
                    << "level " << level << " " << kind << " " << s << " lies under " << control.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HudClear,
                         ::testing::Values(2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20),
                         [](const auto& tc) { return "Level" + std::to_string(tc.param); });

// Patrol slots as (centre x, centre y, range), window slots as (display x,
// display y, hide x, hide y): the two records every other level follows.
TEST(FirstLaidOutLevels, KeepTheirRecords) {
    const std::vector<float> levelOne = {692, 95,  400,    218, 94,  250, 994, 143,    5,      371, 194,  200, 430,
                                         311, 100, 342,    310, 5,   195, 446, 5,      -178,   169, -178, 124, 67,
                                         191, 67,  146,    310, 232, 310, 187, 414,    290.5f, 414, 270,  248, 316.5f,
                                         248, 296, 247.5f, 376, 230, 376, 678, 372.5f, 678,    352};
    const std::vector<float> levelTen = {865, 109,  5,   646,    187, 0,    932, 294,    5,      768, 325, 70,     635,
                                         340, 5,    457, 328,    5,   -135, 366, 5,      325,    121, 325, 76,     -61,
                                         189, -101, 189, 88.5f,  260, 106,  260, 348,    340.5f, 348, 320, 175.5f, 321,
                                         193, 321,  69,  357.5f, 69,  337,  -27, 258.5f, -27,    238};
    EXPECT_EQ(std::vector<float>(gangsterPos[0], gangsterPos[0] + 49), levelOne);
    EXPECT_EQ(std::vector<float>(gangsterPos[9], gangsterPos[9] + 49), levelTen);
}

}  // namespace
}  // namespace battletest
