// The dump says what the battle's nodes are for and shows the game's state as
// it stands: the autopilot and every script that reads the screen rely on it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "BattleFixture.h"
#include "LSAdytum.h"
#include "LSGameNPC.h"
#include "LSGameViewLayer.h"
#include "LSGameViewMapLayer.h"

namespace {

using Json = nlohmann::json;

const Json* findRole(const Json& node, const std::string& role) {
    if (node.value("role", std::string()) == role) return &node;
    for (const Json& child : node["children"])
        if (const Json* found = findRole(child, role)) return found;
    return nullptr;
}

std::vector<const Json*> allWithRole(const Json& node, const std::string& role) {
    std::vector<const Json*> out;
    if (node.value("role", std::string()) == role) out.push_back(&node);
    for (const Json& child : node["children"])
        for (const Json* found : allWithRole(child, role)) out.push_back(found);
    return out;
}

const Json* findName(const Json& node, const std::string& name) {
    if (node.value("name", std::string()) == name) return &node;
    for (const Json& child : node["children"])
        if (const Json* found = findName(child, name)) return found;
    return nullptr;
}

class DumpFields : public battletest::BattleTest {
protected:
    Json dump() const { return Json::parse(engine::dumpTree(h.runningScene(), false)); }
};

TEST_F(DumpFields, TheHudIsNamedAndTheBattleStateIsTheGames) {
    start(1, battletest::machineGun());
    battle->setLife(37);
    const Json scene = dump();
    const Json& b = *findName(scene, "LSGameViewLayer");
    for (const char* role :
         {"hideButton", "shootButton", "loadBulletButton", "switchWeaponButton", "menuButton", "weaponIcon",
          "bulletLabel", "lifeBarBack", "lifeBar", "timeLabel", "npcNumLabel", "moneyLabel", "gunFocus", "mapLayer"})
        EXPECT_NE(findRole(b, role), nullptr) << role;
    EXPECT_EQ((*findRole(b, "timeLabel"))["text"], battle->getTimeLabel()->getString());
    EXPECT_EQ((*findRole(b, "moneyLabel"))["text"], battle->getMoneyLabel()->getString());
    EXPECT_EQ((*findRole(b, "lifeBar"))["percentage"], 37.0);
    const Json& s = b["state"];
    EXPECT_EQ(s["life"], 37);
    EXPECT_EQ(s["weaponSlot"], 2);
    EXPECT_EQ(s["weaponNo"], 2);
    EXPECT_EQ(s["magazine"], battle->getMachineGunBulletNum());
    EXPECT_EQ(s["enemiesLeft"], battle->getEnemiesLeft());
    EXPECT_EQ(s["timeLeft"], battle->getTimeLeft());
    EXPECT_EQ(s["hidden"], false);
    EXPECT_EQ(s["doorsShown"], false);
}

TEST_F(DumpFields, EnemiesSayTheirTypeAndWhetherTheyAreFar) {
    start(1, battletest::machineGun());
    const Json scene = dump();
    const Json& mapNode = *findRole(scene, "mapLayer");
    std::size_t i = 0;
    for (const Json& child : mapNode["children"]) {
        if (!child.contains("state") || !child["state"].contains("type")) continue;
        ASSERT_LT(i, map->getNpcs().size());
        const LSGameNPC* npc = map->getNpcs()[i++];
        EXPECT_EQ(child["state"]["type"], npc->getNPCType());
        EXPECT_EQ(child["state"]["far"], npc->getScale() < 1.0f);
        EXPECT_EQ(child.contains("state") && child["state"].contains("out"), npc->getNPCType() == 1);
    }
    EXPECT_EQ(i, map->getNpcs().size());
    // Seven cover boxes, on the screen: the cover test agrees with each one's centre.
    ASSERT_EQ(mapNode["state"]["covers"].size(), 7u);
    for (const Json& c : mapNode["state"]["covers"]) {
        const engine::Vec2 centre(c[0].get<float>() + c[2].get<float>() / 2, c[1].get<float>() + c[3].get<float>() / 2);
        EXPECT_TRUE(map->shootTheCover(centre)) << c;
    }
}

TEST_F(DumpFields, DoorsAndRoomsSayTheirKindAndTheOpenRoomIsShown) {
    start(1, battletest::machineGun());
    battle->showDoors();
    battle->doorOpen(1);
    h.step();
    const Json scene = dump();
    const std::vector<const Json*> doors = allWithRole(scene, "door");
    const std::vector<const Json*> rooms = allWithRole(scene, "room");
    ASSERT_EQ(doors.size(), 3u);
    ASSERT_EQ(rooms.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*doors[i])["state"]["door"], i + 1);
        EXPECT_EQ((*doors[i])["state"]["kind"], battle->getDoorKinds()[i]);
        EXPECT_EQ((*rooms[i])["state"]["door"], i + 1);
        EXPECT_EQ((*rooms[i])["state"]["kind"], battle->getRooms()[static_cast<std::size_t>(i)]->getMode());
        EXPECT_EQ((*rooms[i])["state"]["open"], i == 1);
    }
    EXPECT_EQ((*findName(scene, "LSGameViewLayer"))["state"]["currentDoor"], 2);
    EXPECT_NE(findRole(*rooms[1], "backButton"), nullptr);
}

}  // namespace
