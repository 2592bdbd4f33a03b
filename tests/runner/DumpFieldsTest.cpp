// The dump says what the battle's nodes are for and shows the game's state as
// it stands: the autopilot and every script that reads the screen rely on it.
#include <gtest/gtest.h>

#include <array>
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

    // Every field of the battle layer's state, against the battle's own
    // (at() fails the test where a field is missing).
    void expectBattleState(const std::string& moment) const {
        SCOPED_TRACE(moment);
        const Json scene = dump();
        const Json& s = (*findName(scene, "LSGameViewLayer")).at("state");
        LSWeapon* weapon = battle->getWeapon();
        EXPECT_EQ(s.at("life"), battle->getLife());
        EXPECT_EQ(s.at("weaponSlot"), battle->getWeaponSlot());
        EXPECT_EQ(s.at("weaponNo"), weapon ? weapon->getWeaponNo() : 0);
        EXPECT_EQ(s.at("magazine"), weapon ? weapon->getBulletNum() : 0);
        EXPECT_EQ(s.at("coolDown"), weapon != nullptr && !weapon->getCanShoot());
        EXPECT_EQ(s.at("pistolNo"), battle->getPistolNo());
        EXPECT_EQ(s.at("machineGunNo"), battle->getMachineGunNo());
        EXPECT_EQ(s.at("awpNo"), battle->getAwpNo());
        EXPECT_EQ(s.at("shooting"), battle->getIsShooting());
        EXPECT_EQ(s.at("reloading"), battle->getIsReloading());
        EXPECT_EQ(s.at("hidden"), battle->getIsHidden());
        EXPECT_EQ(s.at("hideReady"), battle->getIsHideReady());
        EXPECT_EQ(s.at("enemiesLeft"), battle->getEnemiesLeft());
        EXPECT_EQ(s.at("timeLeft"), battle->getTimeLeft());
        EXPECT_EQ(s.at("headshots"), battle->getHeadshotCount());
        EXPECT_EQ(s.at("doorsShown"), battle->getIsDoorsShown());
        EXPECT_EQ(s.at("currentDoor"), battle->getCurrentDoors());
        // The HUD nodes the battle has at this moment, each under its role and on its own box.
        const std::pair<const engine::Node*, const char*> named[] = {
            {battle->getGunSprite(), "gunSprite"},   {battle->getAwpMask(), "awpMask"},
            {battle->getShootSpark(), "shootSpark"}, {battle->getReloadTimer(), "reloadTimer"},
            {battle->getLeftHint(), "leftHint"},     {battle->getRightHint(), "rightHint"},
            {battle->getAfvSprite(), "afvSprite"},   {battle->getLifeBar(), "lifeBar"},
        };
        for (const auto& [node, role] : named) {
            const Json* found = findRole(scene, role);
            EXPECT_EQ(found != nullptr, node != nullptr) << role;
            if (found && node) {
                EXPECT_EQ((*found).at("visible"), node->isVisible()) << role;
            }
        }
    }
};

TEST_F(DumpFields, EveryNodeFieldIsTheNodesOwn) {
    start(1, battletest::machineGun());
    engine::Sprite* button = battle->getShootButton();
    button->setOpacity(77);
    button->setRotation(30);
    button->setScale(1.5f);
    button->setVisible(false);
    button->setTag(42);
    const Json scene = dump();
    const Json& b = *findRole(scene, "shootButton");
    EXPECT_EQ(b.at("kind"), "Sprite");
    EXPECT_EQ(b.at("frame"), button->getFrameName());
    EXPECT_EQ(b.at("tag"), 42);
    EXPECT_EQ(b.at("z"), button->getZOrder());
    EXPECT_EQ(b.at("opacity"), 77);
    EXPECT_EQ(b.at("rotation"), 30.0);
    EXPECT_EQ(b.at("scale"), 1.5);
    EXPECT_EQ(b.at("visible"), false);
    // The HUD's parents stand at the screen's origin: the anchor and the box are the button's own.
    EXPECT_FLOAT_EQ(b.at("position")[0].get<float>(), button->getPosition().x);
    EXPECT_FLOAT_EQ(b.at("position")[1].get<float>(), button->getPosition().y);
    const engine::Rect box = button->boundingBox();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(b.at("box")[i].get<float>(),
                    (std::array{box.origin.x, box.origin.y, box.size.width, box.size.height})[i], 0.001)
            << i;
    // The batch the HUD buttons are drawn from names its texture file.
    const Json* batch = nullptr;
    for (const Json& child : findName(scene, "LSGameViewLayer")->at("children"))
        if (child.at("kind") == "SpriteBatchNode" && findRole(child, "shootButton")) batch = &child;
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->at("file"), dynamic_cast<const engine::SpriteBatchNode*>(button->getParent())->getTextureFile());
    // A sprite of its own image file: the map's background.
    const Json& mapNode = *findRole(scene, "mapLayer");
    EXPECT_EQ(mapNode.at("children")[0].at("file"), "GameBk1.png");
    // Enemies: the box is the one the map's hit test uses.
    std::size_t i = 0;
    for (const Json& child : mapNode.at("children")) {
        if (child.value("name", std::string()) != "LSGameNPC") continue;
        const engine::Rect hit = map->getNodeBoundingBox(map->getNpcs()[i++]);
        EXPECT_NEAR(child.at("box")[0].get<float>(), hit.origin.x, 0.001);
        EXPECT_NEAR(child.at("box")[1].get<float>(), hit.origin.y, 0.001);
        EXPECT_NEAR(child.at("box")[2].get<float>(), hit.size.width, 0.001);
        EXPECT_NEAR(child.at("box")[3].get<float>(), hit.size.height, 0.001);
    }
    EXPECT_EQ(i, map->getNpcs().size());
    EXPECT_EQ(findName(scene, "LSGameViewLayer")->at("children").size(), battle->getChildren().size());
}

TEST_F(DumpFields, TheBattleStateIsTheGamesAtEveryMoment) {
    battletest::Loadout all = battletest::machineGun();
    all.awpNo = 1;
    all.pistolNo = 3;
    start(1, all);
    expectBattleState("at the start");
    battle->shootHeadNumIncreased();
    battle->shootHeadNumIncreased();
    press(battle->getShootButton());
    h.step(3);
    ASSERT_TRUE(battle->getIsShooting());
    ASSERT_FALSE(battle->getWeapon()->getCanShoot()) << "between two rounds";
    expectBattleState("firing, two headshots");
    release(battle->getShootButton());
    tapButton(battle->getLoadBulletButton());
    h.step(2);
    ASSERT_TRUE(battle->getIsReloading());
    expectBattleState("reloading");
    h.wait(3);
    tapButton(battle->getHideButton());
    h.step(2);
    ASSERT_TRUE(battle->getIsHidden() || !battle->getIsHideReady());
    expectBattleState("going behind the wall");
    EXPECT_NE(findRole(dump(), "wall"), nullptr);
    const int slot = battle->getWeaponSlot();
    tapButton(battle->getSwitchWeaponButton());
    h.step(2);
    ASSERT_NE(battle->getWeaponSlot(), slot);
    expectBattleState("another gun");
}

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

TEST_F(DumpFields, RoomsNameTheirNodesAndTheBombRoomCountsDown) {
    start(1, battletest::machineGun());
    battle->showDoors();
    int bombDoor = -1;
    for (int i = 0; i < 3; ++i)
        if (battle->getDoorKinds()[i] == LSAdytum::kBombRoom) bombDoor = i;
    ASSERT_GE(bombDoor, 0);
    battle->doorOpen(bombDoor);
    h.wait(2.5);
    const Json scene = dump();
    const std::vector<const Json*> rooms = allWithRole(scene, "room");
    ASSERT_EQ(rooms.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const LSAdytum* room = battle->getRooms()[i];
        const Json& r = *rooms[i];
        SCOPED_TRACE(room->getMode());
        EXPECT_EQ(r.at("state").contains("secondsLeft"), room->getMode() == LSAdytum::kBombRoom);
        if (room->getMode() == LSAdytum::kBombRoom) {
            ASSERT_LT(room->getSecondsLeft(), 10) << "the bomb's clock should run";
            EXPECT_EQ(r.at("state").at("secondsLeft"), room->getSecondsLeft());
            EXPECT_NE(findRole(r, "bomb"), nullptr);
            EXPECT_EQ(findRole(r, "timeLabel")->at("text"), room->getTimeLabel()->getString());
        }
        if (room->getMode() == LSAdytum::kHostageRoom) {
            EXPECT_NE(findRole(r, "hostage"), nullptr);
        }
        EXPECT_NE(findRole(r, "gunFocus"), nullptr);
    }
}

}  // namespace
