// The battle's set-up and HUD: the weapon in hand for each choice in the save,
// the labels, the countdown, the helicopter times, kill rewards and the doors.
#include <algorithm>

#include "BattleFixture.h"
#include "LSAdHandler.h"
#include "LSAdytum.h"
#include "tables/LevelTables.h"

namespace battletest {
namespace {

using SetupTest = BattleTest;

struct HandCase {
    const char* name;
    Loadout loadout;
    int slot;
    const char* picture;  // held-gun frame, "" for none
    bool crosshairVisible;
    float mapScale;
    const char* magazine;
};

class SetupHandTest : public BattleTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(SetupHandTest, PutsTheFirstChosenGunInHand) {
    const HandCase& c = GetParam();
    start(1, c.loadout);
    EXPECT_EQ(battle->getWeaponSlot(), c.slot);
    if (*c.picture) {
        ASSERT_NE(battle->getGunSprite(), nullptr);
        EXPECT_EQ(battle->getGunSprite()->getFrameName(), c.picture);
    } else {
        EXPECT_EQ(battle->getGunSprite(), nullptr);
    }
    EXPECT_EQ(battle->getGunFocus()->isVisible(), c.crosshairVisible);
    EXPECT_EQ(map->getScale(), c.mapScale);
    EXPECT_EQ(battle->getAwpMask() != nullptr, c.slot == 3);
    EXPECT_EQ(battle->getBulletLabel()->getString(), c.magazine);
}

Loadout everything() {
    Loadout l = sniper(4, 90);
    l.machineGunNo = 5;
    l.pistolNo = 6;
    l.pistolStock = 30;
    return l;
}
Loadout grenadesOnly() {
    Loadout l;
    l.grenades = 4;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SetupHandTest,
    ::testing::Values(HandCase{"pistol", pistol(3, 1000), 1, "Pistol1.png", false, 1.0f, "12/1000"},
                      HandCase{"shortStock", pistol(9, 7), 1, "Pistol3.png", false, 1.0f, "7/7"},
                      HandCase{"pistolFirst", everything(), 1, "Pistol2.png", false, 1.0f, "12/30"},
                      HandCase{"machineGun", machineGun(8, 450), 2, "MachineGun3.png", false, 1.0f, "50/450"},
                      HandCase{"sniper", sniper(7, 25), 3, "", false, 3.0f, "25/25"},
                      HandCase{"noGun", grenadesOnly(), 4, "Grenade.png", true, 1.0f, "4/4"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SetupTest, PistolHudAtLevelOne) {
    start(1, pistol());
    ASSERT_NE(battle->getGunSprite(), nullptr);
    EXPECT_EQ(battle->getGunSprite()->getPosition(), engine::Vec2(400, 240));
    EXPECT_EQ(battle->getGunSprite()->getOpacity(), 204);
    EXPECT_EQ(battle->getTimeLabel()->getString(), "04:40");
    EXPECT_EQ(battle->getNpcNumLabel()->getString(), "12");
    EXPECT_EQ(battle->getMoneyLabel()->getString(), "20000");
    EXPECT_EQ(h.sqlInt("select currentLevel from gameInfo"), 1);
    EXPECT_EQ(h.statusCodes(), std::vector<int>{kStatusBattle});
    EXPECT_TRUE(h.traced("log LSWeaponPistol::print"));
    EXPECT_TRUE(h.traced("log bulletNum = 0;"));
    // Odd levels play the first tune.
    EXPECT_TRUE(h.traced("music bkMusic.mp3"));
}

TEST_F(SetupTest, EvenLevelPlaysTheSecondTune) {
    start(10, pistol());
    EXPECT_TRUE(h.traced("music bkMusic2.mp3"));
    EXPECT_EQ(h.sqlInt("select currentLevel from gameInfo"), 10);
    EXPECT_EQ(battle->getTimeLabel()->getString(), "03:55");
}

TEST_F(SetupTest, CountdownTicksOncePerSecond) {
    start(1, pistol());
    h.wait(1.0);
    EXPECT_EQ(battle->getTimeLeft(), 279);
    EXPECT_EQ(battle->getTimeLabel()->getString(), "04:39");
    h.wait(30.0);
    EXPECT_EQ(battle->getTimeLabel()->getString(), "04:09");
    EXPECT_EQ(battle->getSecondsElapsed(), 31);
}

TEST_F(SetupTest, ACorruptLevelIsKeptInsideTheTables) {
    LSGameViewLayer::setLevel(99);
    EXPECT_EQ(LSGameViewLayer::getLevel(), 20);
    EXPECT_EQ(LSGameViewMapLayer::level, 20);
    EXPECT_EQ(LSGameNPC::level, 20);
    LSGameViewLayer::setLevel(-3);
    EXPECT_EQ(LSGameViewLayer::getLevel(), 1);
}

TEST_F(SetupTest, AGunOfTheWrongKindInASaveColumnCountsAsNone) {
    Loadout l = pistol();
    l.awpNo = 5;  // a machine gun in the sniper rifle's column
    start(1, l);
    EXPECT_EQ(battle->getAwpNo(), 0);
    EXPECT_EQ(battle->getPistolNo(), 3);
}

// Helicopter times fall inside the level's shares of seconds 10 .. T - 60.
TEST(SetupHelicopterTimes, EachFallsIntoItsOwnShare) {
    for (int level : {1, 7, 8, 14, 15, 20}) {
        for (long seed : {1L, 7L, 99L}) {
            GameHarness h(seed);
            writeSave(h, pistol());
            h.launch(level);
            h.step();
            const LSGameViewLayer* b = LSGameViewLayer::sharedLSGameViewLayer();
            const int t = levelTime[level - 1];
            const int* times = b->getHelicopterTimes();
            if (level <= 7) {
                EXPECT_GE(times[0], 10);
                EXPECT_LT(times[0], t - 50);
            } else if (level <= 14) {
                const int share = (t - 70) / 2;
                EXPECT_GE(times[0], 10);
                EXPECT_LT(times[0], 10 + share);
                EXPECT_GE(times[1], 10 + share);
                EXPECT_LT(times[1], 10 + 2 * share);
            } else {
                const int share = (t - 70) / 3;
                for (int i = 0; i < 3; ++i) {
                    const int from = 10 + (i == 2 ? (2 * (t - 70)) / 3 : i * share);
                    EXPECT_GE(times[i], from) << "level " << level << " helicopter " << i;
                    EXPECT_LT(times[i], from + share);
                }
            }
        }
    }
}

TEST_F(SetupTest, KillReportsPayByKindAndCount) {
    start(1, pistol());
    battle->updateNPCNum(12, LSGameViewLayer::kStartingCount);
    EXPECT_EQ(money(), 20000);
    EXPECT_EQ(battle->getNpcNumLabel()->getString(), "12");
    const struct { int count, kind, paid; } reports[] = {{11, 1, 20}, {9, 0, 20}, {8, 2, 30}, {7, 3, 100}};
    int expected = 20000;
    for (const auto& r : reports) {
        battle->updateNPCNum(r.count, r.kind);
        expected += r.paid;
        EXPECT_EQ(money(), expected) << "report " << r.count;
        EXPECT_EQ(battle->getMoneyLabel()->getString(), std::to_string(expected));
        EXPECT_EQ(battle->getNpcNumLabel()->getString(), std::to_string(r.count));
    }
}

TEST_F(SetupTest, DoorsAndRoomsAppearOnce) {
    start(1, pistol());
    battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
    ASSERT_TRUE(battle->getIsDoorsShown());
    EXPECT_EQ(map->getDoors().size(), 3u);
    ASSERT_EQ(battle->getRooms().size(), 3u);
    std::vector<int> kinds(battle->getDoorKinds(), battle->getDoorKinds() + 3);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(battle->getRooms()[i]->getMode(), battle->getDoorKinds()[i]);
    EXPECT_EQ(h.countTraced("effect enemy_cleared.mp3"), 1);
    battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
    EXPECT_EQ(map->getDoors().size(), 3u);
    EXPECT_EQ(battle->getRooms().size(), 3u);
    EXPECT_EQ(h.countTraced("effect enemy_cleared.mp3"), 1);
}

TEST_F(SetupTest, DoorsOpenAndCloseTheirRooms) {
    start(1, pistol());
    battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
    ASSERT_EQ(map->getDoors().size(), 3u) << "the last kill shows no doors";
    // A touch within twice the door's picture opens its room.
    engine::Sprite* door = map->getDoors()[1];
    const engine::Rect box = door->boundingBox();
    h.tap({box.getMaxX() + box.size.width * 0.4f, box.getMidY()});
    EXPECT_EQ(battle->getCurrentDoors(), 2);
    // While a room is open, door touches do nothing and the hide toggle is off.
    h.tap(map->getDoors()[0]->getPosition());
    EXPECT_EQ(battle->getCurrentDoors(), 2);
    tapButton(battle->getHideButton());
    EXPECT_FALSE(battle->getIsHidden());
    battle->doorClosed();
    EXPECT_EQ(battle->getCurrentDoors(), 0);
    // Closed, the room leaves the hide toggle to the player (its back button's
    // own touch is tried in the rooms' tests).
    tapButton(battle->getHideButton());
    EXPECT_TRUE(battle->getIsHidden());
}

}  // namespace
}  // namespace battletest
