// The battlefield: slot drawing and replacements, screen geometry, and the
// hit tests (far enemies, pistols, cover boxes, head zones, blast squares,
// bullet marks) with their kill kinds and rewards.
#include <set>

#include "BattleFixture.h"
#include "tables/LevelTables.h"

namespace battletest {
namespace {

using MapTest = BattleTest;

// Shoots the enemy at position `index` of the field through the map's test,
// at the centre of its screen box.
bool shootAt(LSGameViewMapLayer* map, std::size_t index, int weaponNo) {
    return map->playerShoot(centreOf(map->getNodeBoundingBox(map->getNpcs()[index])), weaponNo);
}

// Every enemy of the field pinned at `at`, as drawn.
void pinAll(const LSGameViewMapLayer* map, engine::Vec2 at) {
    for (std::size_t i = 0; i < map->getNpcs().size(); ++i) pin(map->getNpcs()[i], at);
}

// Every enemy at scale 1, so that its box is its picture's, pinned in a row
// from `first`, `step` apart (0: all on one point).
void lineUp(const LSGameViewMapLayer* map, engine::Vec2 first, float step) {
    for (std::size_t i = 0; i < map->getNpcs().size(); ++i) {
        map->getNpcs()[i]->setScale(1.0f);
        pin(map->getNpcs()[i], {first.x + step * static_cast<float>(i), first.y});
    }
}

std::set<int> occupied(const LSGameViewMapLayer* map) {
    return {map->getNpcSlots(), map->getNpcSlots() + map->getNpcs().size()};
}

TEST_F(MapTest, FieldStartsWithSixEnemiesOnDistinctSlotsNeverThirteen) {
    start(1, sniper());
    ASSERT_EQ(map->getNpcs().size(), 6u);
    EXPECT_EQ(occupied(map).size(), 6u);
    // The draw at level start cannot reach the last eligible slot.
    for (int i = 0; i < 300; ++i) {
        const int slot = map->getRandomIndexOfTheArray(-1);
        EXPECT_NE(slot, 13);
        EXPECT_FALSE(occupied(map).count(slot));
    }
    // A replacement's draw (the vacated slot is free again and excluded)
    // covers every other free slot, 13 included.
    int vacated = 0;
    while (occupied(map).count(vacated)) ++vacated;
    std::set<int> seen, expected;
    for (int i = 0; i < 400; ++i) seen.insert(map->getRandomIndexOfTheArray(vacated));
    for (int s = 0; s < 14; ++s)
        if (!occupied(map).count(s) && s != vacated) expected.insert(s);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(seen.count(13));
}

TEST_F(MapTest, ScalesFollowHeightAndPlacement) {
    start(1, sniper());
    for (std::size_t i = 0; i < map->getNpcs().size(); ++i) {
        const LSGameNPC* npc = map->getNpcs()[i];
        const int slot = map->getNpcSlots()[i];
        const float* g = gangsterPos[0];
        const float y = slot < 7 ? g[3 * slot + 1] : g[22 + 4 * (slot - 7)];
        const float expected = y > 240 ? 0.4f : (slot < 7 ? 1.0f : 0.95f);
        EXPECT_EQ(npc->getScale(), expected) << "slot " << slot;
        EXPECT_EQ(npc->getNPCType(), slot < 7 ? 0 : 1);
        EXPECT_EQ(npc->getZOrder(), slot < 7 ? 3 : 1);
    }
}

TEST_F(MapTest, KillsAreReplacedUntilTheReserveIsUsed) {
    start(1, sniper());
    map->setScale(1.0f);
    const int start = money();
    int expectedMoney = start;
    for (int kill = 1; kill <= 12; ++kill) {
        const std::size_t last = map->getNpcs().size() - 1;
        LSGameNPC* target = map->getNpcs()[last];
        const bool far = target->getScale() < 1.0f;
        const int vacated = map->getNpcSlots()[last];
        // Most window enemies hide behind cover: bring the target out in the open.
        pin(target, {400, 100});
        ASSERT_TRUE(shootAt(map, last, 1)) << "kill " << kill;
        expectedMoney += far ? 20 : 10;
        EXPECT_EQ(money(), expectedMoney);
        EXPECT_EQ(map->getNPCNum(), 12 - kill);
        EXPECT_EQ(battle->getEnemiesLeft(), 12 - kill);
        EXPECT_EQ(map->getNpcs().size(), kill <= 6 ? 6u : static_cast<std::size_t>(12 - kill));
        EXPECT_EQ(occupied(map).size(), map->getNpcs().size());
        if (kill <= 6) {
            EXPECT_NE(map->getNpcSlots()[5], vacated) << "a replacement never takes the slot it replaces";
            // Replacements are near unless high on the field, window enemies included.
            const LSGameNPC* fresh = map->getNpcs().back();
            const int slot = map->getNpcSlots()[5];
            const float* g = gangsterPos[0];
            const float y = slot < 7 ? g[3 * slot + 1] : g[22 + 4 * (slot - 7)];
            EXPECT_EQ(fresh->getScale(), y > 240 ? 0.4f : 1.0f);
        }
    }
    EXPECT_TRUE(battle->getIsDoorsShown());
    EXPECT_EQ(map->getDoors().size(), 3u);
}

TEST_F(MapTest, TheLaterOfTwoOverlappingEnemiesDies) {
    start(1, sniper());
    map->setScale(1.0f);
    lineUp(map, {100, 60}, 110);
    LSGameNPC* earlier = map->getNpcs()[1];
    LSGameNPC* later = map->getNpcs()[4];
    pin(later, earlier->getPosition());
    const engine::RefPtr<LSGameNPC> keepEarlier(earlier), keepLater(later);
    ASSERT_TRUE(map->playerShoot(earlier->getPosition(), 1));
    EXPECT_EQ(later->getParent(), nullptr);
    EXPECT_EQ(earlier->getParent(), map);
}

struct FarCase {
    float scale;
    int weaponNo;
    bool dies;
    int reward;
};

class MapFarEnemyTest : public BattleTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(MapFarEnemyTest, PistolsPassThroughFarEnemies) {
    const FarCase& c = GetParam();
    start(1, sniper());
    map->setScale(1.0f);
    pinAll(map, {-500, 100});
    LSGameNPC* target = map->getNpcs()[0];
    target->setScale(c.scale);
    pin(target, {400, 150});
    const int before = money();
    EXPECT_EQ(map->playerShoot({400, 150}, c.weaponNo), c.dies);
    EXPECT_EQ(map->getNPCNum(), c.dies ? 11 : 12);
    EXPECT_EQ(money(), before + c.reward);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MapFarEnemyTest,
                         ::testing::Values(FarCase{0.4f, 3, false, 0}, FarCase{0.95f, 9, false, 0},
                                           FarCase{0.95f, 1, true, 20}, FarCase{0.4f, 5, true, 20},
                                           FarCase{1.0f, 3, true, 10}, FarCase{1.0f, 7, true, 10},
                                           FarCase{0.4f, 11, false, 0}));

TEST_F(MapTest, HeadZoneIsTheTopTwentyFiveNinetyFirsts) {
    start(1, sniper());
    const engine::Rect box(0, 0, 91, 91);
    const struct {
        float y;
        bool head;
    } cases[] = {{91, true}, {66.01f, true}, {65.9f, false}, {10, false}};
    for (const auto& c : cases) EXPECT_EQ(map->hasShootTheHead(box, {45, c.y}), c.head) << c.y;
    EXPECT_FALSE(map->hasShootTheHead(box, {92, 80}));
}

TEST_F(MapTest, HeadshotsCountOnlyInTheHeadZone) {
    start(1, sniper());
    map->setScale(1.0f);
    lineUp(map, {60, 110}, 130);
    const engine::Rect top = map->getNodeBoundingBox(map->getNpcs()[5]);
    ASSERT_TRUE(map->playerShoot({top.getMidX(), top.getMaxY() - 1}, 1));
    EXPECT_EQ(battle->getHeadshotCount(), 1);
    pin(map->getNpcs().back(), {-900, 100});  // the replacement, out of the way
    const engine::Rect next = map->getNodeBoundingBox(map->getNpcs()[3]);
    const float belowHead = next.getMaxY() - next.size.height * 25.0f / 91.0f - 1;
    ASSERT_TRUE(map->playerShoot({next.getMidX(), belowHead}, 1));
    EXPECT_EQ(battle->getHeadshotCount(), 1);
}

TEST_F(MapTest, CoverBoxesStopShotsAtWindowEnemies) {
    start(1, sniper());
    map->setScale(1.0f);
    const float* g = gangsterPos[0];
    // Every window slot's hide point is covered, occupied or not; open ground is not.
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(map->shootTheCover({g[23 + 4 * k], g[24 + 4 * k]})) << k;
    EXPECT_FALSE(map->shootTheCover({400, 20}));
    // A window enemy standing on a covered point cannot be shot there.
    LSGameNPC* target = map->getNpcs()[0];
    for (std::size_t i = 0; i < map->getNpcs().size(); ++i) pin(map->getNpcs()[i], {-500, 100});
    const engine::Vec2 covered(g[23], g[24]);
    pin(target, covered);
    target->setScale(1.0f);
    const bool window = target->getNPCType() == 1;
    EXPECT_EQ(map->playerShoot(covered, 1), !window);
}

TEST_F(MapTest, BulletMarks) {
    start(1, sniper());
    map->setScale(1.0f);
    pinAll(map, {-500, 100});
    // Ground below the level's line (300 at level 1), never for the grenade,
    // never above half height for a pistol.
    const struct {
        engine::Vec2 p;
        int weaponNo;
        bool mark;
    } cases[] = {{{400, 290}, 1, true},
                 {{400, 310}, 1, false},
                 {{400, 250}, 3, false},
                 {{400, 200}, 3, true},
                 {{400, 100}, 11, false}};
    for (const auto& c : cases) EXPECT_EQ(map->shootFoot(c.p, c.weaponNo), c.mark) << c.p.x << "," << c.p.y;
    // Around a patrol enemy's feet, even above the ground line.
    for (std::size_t i = 0; i < map->getNpcs().size(); ++i) {
        LSGameNPC* npc = map->getNpcs()[i];
        if (npc->getNPCType() != 0) continue;
        npc->setScale(1.0f);
        pin(npc, {400, 400});
        const engine::Rect b = map->getNodeBoundingBox(npc);
        EXPECT_TRUE(map->shootFoot({b.getMinX() - b.size.width * 0.9f, b.getMinY()}, 1));
        EXPECT_FALSE(map->shootFoot({b.getMidX(), b.getMaxY()}, 1));
        break;
    }
}

TEST_F(MapTest, BlastSquareIsCutAtHalfHeight) {
    start(1, sniper());
    map->setScale(1.0f);
    lineUp(map, {-900, 100}, 0);
    LSGameNPC* a = map->getNpcs()[0];
    LSGameNPC* b = map->getNpcs()[1];
    const float halfHeight = a->getContentSize().height / 2;
    pin(a, {300, 250 + halfHeight});  // box bottom at 250, above the cut
    pin(b, {360, 100});
    const engine::RefPtr<LSGameNPC> keepA(a), keepB(b);
    // The square reaches 200 + 75 = 275, but is cut at 240.
    EXPECT_FALSE(map->playerShoot({320, 200}, 11)) << "a grenade reports no gun kill";
    EXPECT_EQ(a->getParent(), map);
    EXPECT_EQ(b->getParent(), nullptr);
    // One blast can kill several; replacements placed meanwhile are not hit.
    lineUp(map, {400, 120}, 0);
    const int before = money();
    map->playerShoot({400, 120}, 11);
    EXPECT_EQ(map->getNPCNum(), 11 - 6);
    EXPECT_EQ(money(), before + 60);
    EXPECT_EQ(map->getNpcs().size(), 5u);
}

TEST_F(MapTest, ScreenGeometryZoomsAboutTheCentre) {
    start(1, sniper());
    engine::Node* probe = engine::Node::create();
    map->addChild(probe);
    probe->setPosition(410, 240);
    map->setScale(3.0f);
    EXPECT_EQ(map->getNodePosition(probe), engine::Vec2(430, 240));
    map->setScale(1.0f);
    EXPECT_EQ(map->getNodePosition(probe), engine::Vec2(410, 240));
    map->setPosition(-100, 20);
    probe->setContentSize({40, 60});
    EXPECT_EQ(map->getNodeBoundingBox(probe), engine::Rect(410 - 20 - 100, 240 - 30 + 20, 40, 60));
}

TEST_F(MapTest, DeathsHighOnTheFieldAreDrawnSmaller) {
    start(1, sniper());
    const std::size_t before = map->getChildrenCount();
    map->npcDied(0, {100, 240}, 3);
    map->npcDied(1, {100, 240.5f}, 1);
    ASSERT_EQ(map->getChildrenCount(), before + 2);
    for (const engine::Sprite* s : childrenOf<engine::Sprite>(map)) {
        if (s->getFrameName() == "LSNpcDied11.png") {
            EXPECT_EQ(s->getScale(), 1.0f);
        }
        if (s->getFrameName() == "LSNpcDied21.png") {
            EXPECT_EQ(s->getScale(), 0.4f);
        }
    }
    h.wait(3.1);
    EXPECT_EQ(map->getChildrenCount(), before);
}

TEST_F(MapTest, ArrowsBlinkForEnemiesBeyondTheView) {
    start(1, machineGun());
    pinAll(map, {400, 100});
    pin(map->getNpcs()[0], {-50, 100});
    h.step();
    EXPECT_GT(battle->getLeftHint()->numberOfRunningActions(), 0u);
    EXPECT_EQ(battle->getRightHint()->numberOfRunningActions(), 0u);
    pin(map->getNpcs()[0], {400, 100});
    h.step();
    EXPECT_EQ(battle->getLeftHint()->numberOfRunningActions(), 0u);
    EXPECT_FALSE(battle->getLeftHint()->isVisible());
}

}  // namespace
}  // namespace battletest
