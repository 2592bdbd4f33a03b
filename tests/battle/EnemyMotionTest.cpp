// How the battlefield's enemies move: patrols walk at 40 points a second and
// stand at the ends; a window enemy pops out for 0.5 s, waits 1.0 s or 4.0 s
// by its mode and goes back in 0.5 s.
#include "BattleFixture.h"

namespace battletest {
namespace {

constexpr int kPatrol = 0, kWindow = 1;

class EnemyMotion : public BattleTest {
protected:
    // A field enemy of `type`, quiet: it neither seeks nor fires while the test runs.
    LSGameNPC* quietEnemy(int type) {
        start(1, pistol());
        for (std::size_t i = 0; i < map->getNpcs().size(); ++i)
            if (LSGameNPC* npc = map->getNpcs()[i]; npc->getNPCType() == type) {
                npc->unscheduleAllCallbacks();
                npc->stopAllActions();
                return npc;
            }
        return nullptr;
    }
};

struct PatrolCase {
    const char* label;
    void (LSGameNPC::*walk)();
    float direction;
};
void PrintTo(const PatrolCase& c, std::ostream* os) { *os << c.label; }

class EnemyMotionPatrol : public EnemyMotion, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(EnemyMotionPatrol, WalksFortyPointsASecondToTheEndOfItsLineAndStands) {
    LSGameNPC* npc = quietEnemy(kPatrol);
    ASSERT_NE(npc, nullptr) << "level 1 places no patrol enemy";
    npc->setCenterPos({400, 100});
    npc->setRange(200);  // 100 points either way: 2.5 s of walking
    npc->setPosition(400, 100);
    (npc->*GetParam().walk)();
    const float d = GetParam().direction;
    h.wait(1.0);
    EXPECT_NEAR(npc->getPositionX(), 400 + d * 40, 0.5f);
    h.wait(1.0);
    EXPECT_NEAR(npc->getPositionX(), 400 + d * 80, 0.5f);
    h.wait(0.6);  // arrived at 2.5 s; stands for at least a second
    EXPECT_NEAR(npc->getPositionX(), 400 + d * 100, 1e-3f);
    EXPECT_EQ(npc->getPositionY(), 100);
    h.wait(0.3);
    EXPECT_NEAR(npc->getPositionX(), 400 + d * 100, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Directions, EnemyMotionPatrol,
                         ::testing::Values(PatrolCase{"left", &LSGameNPC::patrolLeftSide, -1.0f},
                                           PatrolCase{"right", &LSGameNPC::patrolRightSide, 1.0f}),
                         [](const auto& tc) { return std::string(tc.param.label); });

struct PopOutCase {
    const char* label;
    int mode;
    double wait;  // out of cover between the two moves
};
void PrintTo(const PopOutCase& c, std::ostream* os) { *os << c.label; }

class EnemyMotionPopOut : public EnemyMotion, public ::testing::WithParamInterface<PopOutCase> {};

TEST_P(EnemyMotionPopOut, OutInHalfASecondWaitsByItsModeAndBackInHalfASecond) {
    LSGameNPC* npc = quietEnemy(kWindow);
    ASSERT_NE(npc, nullptr) << "level 1 places no window enemy";
    const engine::Vec2 hidden(300, 200), shown(300, 260);
    npc->setHidePos(hidden);
    npc->setDisplayPos(shown);
    npc->setPosition(hidden);
    npc->startHide(GetParam().mode);
    const double wait = GetParam().wait;

    h.wait(0.25);
    EXPECT_NEAR(npc->getPositionY(), 230, 0.5f) << "half-way out";
    h.wait(0.25);
    EXPECT_EQ(npc->getPosition(), shown);
    h.wait(wait - 0.1);
    EXPECT_EQ(npc->getPosition(), shown) << "still out just before the wait ends";
    h.wait(0.35);
    EXPECT_NEAR(npc->getPositionY(), 230, 0.5f) << "half-way back";
    h.wait(0.25);
    EXPECT_EQ(npc->getPosition(), hidden);
}

INSTANTIATE_TEST_SUITE_P(Modes, EnemyMotionPopOut,
                         ::testing::Values(PopOutCase{"noShot", 0, 1.0}, PopOutCase{"shot", 1, 4.0}),
                         [](const auto& tc) { return std::string(tc.param.label); });

TEST_F(EnemyMotion, AnUnknownPopOutModeStopsTheEnemyWhereItStands) {
    LSGameNPC* npc = quietEnemy(kWindow);
    ASSERT_NE(npc, nullptr) << "level 1 places no window enemy";
    npc->setHidePos({300, 200});
    npc->setDisplayPos({300, 260});
    npc->setPosition(300, 210);
    npc->runAction(engine::MoveBy::create(1.0, {0, 30}));
    npc->startHide(2);
    h.wait(2.0);
    EXPECT_EQ(npc->getPosition(), engine::Vec2(300, 210));
}

}  // namespace
}  // namespace battletest
