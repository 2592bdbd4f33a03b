// What hits the player: battlefield enemies, room enemies, helicopters and
// the armoured vehicle, with and without the wall; and how a level ends.
#include "BattleFixture.h"
#include "LSAdHandler.h"
#include "LSAdytum.h"
#include "LSFailure.h"
#include "LSGameMenu.h"
#include "LSVictory.h"

namespace battletest {
namespace {

using AttackersTest = BattleTest;

// The button is a toggle: called while the player is hidden, this brings him out again. The half
// second lets the wall finish rising, because taps during the rise are ignored.
void hideAndWait(GameHarness& h, LSGameViewLayer* battle) {
    h.down(5, battle->getHideButton()->getPosition());
    h.up(5, battle->getHideButton()->getPosition());
    h.wait(0.5);
}

// One shot takes 100 to 95 in the open. The same call behind the wall must leave life, sound and
// vibration untouched.
TEST_F(AttackersTest, EnemyShotsCostFiveAndNothingBehindTheWall) {
    engine::UserDefault::instance().setBoolForKey("hasVibration", true);
    start(1, pistol());
    battle->npcShoot1({100, 100});
    EXPECT_EQ(battle->getLife(), 95);
    EXPECT_FLOAT_EQ(battle->getLifeBar()->getPercentage(), 95);
    EXPECT_TRUE(h.traced("effect player_injured.mp3"));
    EXPECT_EQ(countPictures(battle, "LSHurt.png"), 1);
    EXPECT_EQ(h.statusCodes().back(), kStatusHitVibration);
    h.wait(1.4);
    EXPECT_EQ(countPictures(battle, "LSHurt.png"), 0);

    hideAndWait(h, battle);
    // The first shot has already left its sound in the trace, so the trace is emptied after
    // hiding; otherwise the check for silence below could not hold.
    h.clearTrace();
    battle->npcShoot1({100, 100});
    EXPECT_EQ(battle->getLife(), 95);
    EXPECT_TRUE(h.trace().empty()) << "no sound, no vibration while hidden";
}

TEST_F(AttackersTest, TwentyHitsKillAndTheLevelIsLostOnce) {
    start(1, pistol());
    // 19 hits of 5 take 95 and leave 5. The twentieth reaches 0 and plays the death sound; the one
    // after it only logs, so the ending is not started again.
    for (int i = 0; i < 19; ++i) battle->npcShoot1({100, 100});
    EXPECT_EQ(battle->getLife(), 5);
    battle->npcShoot1({100, 100});
    EXPECT_EQ(battle->getLife(), 0);
    EXPECT_EQ(h.countTraced("effect player_killed.mp3"), 1);
    battle->npcShoot1({100, 100});
    EXPECT_TRUE(h.traced("log you are dead"));
    // Picture for 1.3 s, then the red picture for 3 s, then the failure screen.
    h.wait(4.2);
    // The two pictures add up to 4.3 s, so nothing may show at 4.2 s and exactly one screen must
    // be there at 4.5 s.
    EXPECT_TRUE(childrenOf<LSFailure>(battle).empty());
    h.wait(0.3);
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), 1u);
    EXPECT_TRUE(h.traced("effect game_over.mp3"));
    EXPECT_FALSE(battle->isTouchEnabled());
    EXPECT_FALSE(battle->isKeypadEnabled()) << "an ended battle opens no pause menu";
}

// One shot takes the whole life, wall or not, unlike the 5 points of a battlefield shot.
TEST_F(AttackersTest, RoomEnemyKillsEvenBehindTheWall) {
    start(1, pistol());
    hideAndWait(h, battle);
    battle->adytumNpcShoot();
    EXPECT_EQ(battle->getLife(), 0);
    EXPECT_EQ(battle->getLifeBar()->getPercentage(), 0);
    battle->adytumNpcShoot();
    // The first shot kills without this line; only the second, which finds the player dead, writes
    // it.
    EXPECT_EQ(h.countTraced("log you are dead"), 1);
}

// A helicopter hit costs 80 and life stops at 0: 100 becomes 20, 80 becomes 0, and 30 becomes 0
// rather than -50. A hidden player loses nothing.
struct HelicopterCase {
    int life;
    bool hidden;
    int lifeAfter;
};

class AttackersHelicopterTest : public BattleTest, public ::testing::WithParamInterface<HelicopterCase> {};

TEST_P(AttackersHelicopterTest, HitIsDecidedWhenTheApproachEnds) {
    const HelicopterCase& c = GetParam();
    start(1, pistol());
    battle->setLife(c.life);
    if (c.hidden) hideAndWait(h, battle);
    battle->helicopterAppear();
    EXPECT_TRUE(h.traced("effect helicopter.mp3"));
    // Just past the end of the approach, when the fire starts and the hit has already been
    // counted.
    h.wait(2.05);
    EXPECT_TRUE(h.traced("effect Helicopter_fire.mp3"));
    EXPECT_EQ(battle->getLife(), c.lifeAfter);
    if (c.hidden) {
        // Coming out during the two seconds of fire changes nothing.
        h.down(5, battle->getHideButton()->getPosition());
        // This second tap on the toggle brings the player out while the fire is still going on.
        h.up(5, battle->getHideButton()->getPosition());
        h.wait(1.0);
        EXPECT_EQ(battle->getLife(), c.lifeAfter);
    }
    EXPECT_EQ(h.countTraced("effect player_killed.mp3"), c.lifeAfter == 0 ? 1 : 0);
    // Long enough for both outcomes: a death at about 2 s shows its failure screen 4.3 s later,
    // before the 7.05 s reached here.
    h.wait(5.0);
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), c.lifeAfter == 0 ? 1u : 0u);
    if (c.lifeAfter == 0) return;  // an ended level stops the helicopter where it is
    // The pass is over and the helicopter gone.
    int helicopters = 0;
    // rfind with position 0 tests for a prefix, so frames of both series, "LSHelicopter%d" and
    // "LSHelicopter2%d", are counted.
    for (const engine::Sprite* s : childrenOf<engine::Sprite>(map))
        helicopters += s->getFrameName().rfind("LSHelicopter", 0) == 0;
    EXPECT_EQ(helicopters, 0);
}

INSTANTIATE_TEST_SUITE_P(Passes, AttackersHelicopterTest,
                         ::testing::Values(HelicopterCase{100, false, 20}, HelicopterCase{80, false, 0},
                                           HelicopterCase{30, false, 0}, HelicopterCase{100, true, 100}));

TEST_F(AttackersTest, HelicopterComesAtItsTime) {
    start(1, pistol());
    hideAndWait(h, battle);  // so that nothing ends the level before
    const int when = battle->getHelicopterTimes()[0];
    // Hiding has already used 0.5 s. For a helicopter due at 30, this wait ends at 29.5 and the
    // next one at 30.5, on either side of its second.
    h.wait(when - 1.0);  // 0.5 s before its second
    EXPECT_FALSE(h.traced("effect helicopter.mp3"));
    h.wait(1.0);
    EXPECT_TRUE(h.traced("effect helicopter.mp3"));
}

// The room is open from 2.5 s before the helicopter's second until 0.5 s after it. The battle
// clock runs on meanwhile, but the helicopter is skipped, not postponed.
TEST_F(AttackersTest, HelicopterTimeIsLostWhileARoomIsOpen) {
    start(1, pistol());
    hideAndWait(h, battle);
    const int when = battle->getHelicopterTimes()[0];
    // Reporting zero enemies left is what brings up the three doors and their rooms, without
    // shooting anyone.
    battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
    ASSERT_EQ(battle->getRooms().size(), 3u) << "the last kill shows no doors and rooms";
    // The bomb room holds no enemy; it is left again before its bomb goes off.
    int bombDoor = 0;
    while (bombDoor < 3 && battle->getDoorKinds()[bombDoor] != 1) ++bombDoor;
    ASSERT_LT(bombDoor, 3) << "no door leads to the bomb room";
    h.wait(when - 3.0);  // 2.5 s before its second
    battle->doorOpen(bombDoor);
    h.wait(3.0);
    battle->getRooms()[static_cast<std::size_t>(bombDoor)]->runInBackground();
    battle->doorClosed();
    h.wait(8.0);
    EXPECT_FALSE(h.traced("effect helicopter.mp3"));
    // 0.5 + (when - 3) + 3 + 8 is when + 8.5, which the clock counts as when + 8 whole seconds.
    EXPECT_EQ(battle->getSecondsElapsed(), when + 8);
}

// A full burst costs 40, which is 20 ticks of 2 points within two seconds. A life of 30 is used up
// after 15 ticks and stays at 0.
struct VehicleCase {
    int life;
    bool hidden;
    int lifeAfter;
};

class AttackersVehicleTest : public BattleTest, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(AttackersVehicleTest, BurstCostsTwoPerTickForTwoSeconds) {
    const VehicleCase& c = GetParam();
    start(1, pistol());
    battle->setLife(c.life);
    if (c.hidden) hideAndWait(h, battle);
    battle->AFVAppear();
    ASSERT_NE(battle->getAfvSprite(), nullptr);
    EXPECT_TRUE(h.traced("effect vehicle.mp3"));
    // The latest burst starts at 4 s and ends at 6 s, so 7 s covers it whatever delay was drawn.
    h.wait(7.0);  // the burst starts 1..4 s after it came and lasts 2 s
    EXPECT_TRUE(h.traced("effect armored_car_fire.mp3"));
    EXPECT_EQ(battle->getLife(), c.lifeAfter);
    EXPECT_EQ(h.countTraced("effect player_killed.mp3"), c.lifeAfter == 0 ? 1 : 0);
    if (c.lifeAfter == 0) return;  // an ended level stops the vehicle where it is
    // 800 points at 80 a second take 10 s; together with the 7 s above this makes 11.
    h.wait(4.0);
    EXPECT_EQ(battle->getAfvSprite(), nullptr) << "gone after 800 points at 80 a second";
}

INSTANTIATE_TEST_SUITE_P(Bursts, AttackersVehicleTest,
                         ::testing::Values(VehicleCase{100, false, 60}, VehicleCase{30, false, 0},
                                           VehicleCase{100, true, 100}));

TEST_F(AttackersTest, VehicleComesOnTheFifteenthSecondWhereTheLevelHasOne) {
    start(2, pistol());
    // The 0.05 s keeps the checks off the exact tick: the clock reads 14 here and 15 after the
    // next wait.
    h.wait(14.05);
    EXPECT_EQ(battle->getAfvSprite(), nullptr);
    h.wait(1.0);
    EXPECT_NE(battle->getAfvSprite(), nullptr);
    // The vehicle has been driving for about 0.05 s, some 4 points at 80 a second, hence the
    // tolerance of 10.
    EXPECT_NEAR(battle->getAfvSprite()->getPositionX(), 300, 10);
    EXPECT_EQ(battle->getAfvSprite()->getPositionY(), 100);
}

TEST(AttackersVehicle, NeverComesWhereTheThresholdIsNotPositive) {
    for (int level : {1, 20}) {
        // Each level gets its own harness, so the trace of one cannot answer for the other. The
        // save is written before the launch.
        GameHarness h(7);
        writeSave(h, pistol());
        h.launch(level);
        h.wait(40);
        EXPECT_FALSE(h.traced("effect vehicle.mp3")) << "level " << level;
    }
}

// Both calls add their picture, but the screens would fall due about 3 s and 4 s after the first
// call. The checks at 3.05 s and 5.05 s see the same single screen.
TEST_F(AttackersTest, TwoEndingsShowOneResultScreen) {
    start(1, pistol());
    battle->gameOver(nullptr);
    h.wait(1.0);
    battle->gameOver(nullptr);
    EXPECT_EQ(countPictures(battle, "LSGetHurt.png"), 2);
    h.wait(2.05);
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), 1u);
    h.wait(2.0);
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), 1u);
    EXPECT_TRUE(childrenOf<LSVictory>(battle).empty());
}

TEST_F(AttackersTest, TimeUpShowsTheFailureFourSecondsLater) {
    start(1, pistol());
    hideAndWait(h, battle);  // nothing else may end the level first
    // With the half second spent hiding, this makes 280 s, when the countdown stands at 0.
    h.wait(279.5);
    EXPECT_EQ(battle->getTimeLeft(), 0);
    bool label = false;
    for (const engine::Label* l : childrenOf<engine::Label>(battle)) label |= l->getString() == "Time's Up";
    EXPECT_TRUE(label);
    h.wait(3.9);
    // Checked at 3.9 s and again at 4.1 s, which pins the delay to four seconds.
    EXPECT_TRUE(childrenOf<LSFailure>(battle).empty());
    h.wait(0.2);
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), 1u);
}

TEST_F(AttackersTest, WinningUnlocksTheNextLevelOnlyFromTheHighest) {
    start(1, pistol());
    engine::NotificationCenter::instance().postNotification("MissionSuccess");
    EXPECT_TRUE(h.traced("effect level_up.mp3"));
    h.wait(3.05);
    EXPECT_EQ(childrenOf<LSVictory>(battle).size(), 1u);
    EXPECT_EQ(h.sqlInt("select level from gameInfo"), 2);
    // Winning an older level unlocks nothing.
    battle->missionSuccess1(nullptr);
    // The save already stands at 2 while this battle is still level 1, so a second win must not
    // raise it to 3.
    EXPECT_EQ(h.sqlInt("select level from gameInfo"), 2);
}

TEST_F(AttackersTest, BombRoomExplosionStopsTheBattleAndLoses) {
    start(1, pistol());
    engine::NotificationCenter::instance().postNotification("AdytumExplosion");
    EXPECT_FALSE(battle->isTouchEnabled());
    // Read after the explosion: a countdown still running would lose three seconds during the wait
    // below.
    const int left = battle->getTimeLeft();
    h.wait(3.05);
    EXPECT_EQ(battle->getTimeLeft(), left) << "the countdown stopped";
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), 1u);
}

TEST_F(AttackersTest, PauseFreezesAndContinueResumes) {
    start(1, pistol());
    h.back();
    EXPECT_TRUE(h.traced("log Android- KeyBackClicked!"));
    EXPECT_EQ(childrenOf<LSGameMenu>(battle).size(), 1u);
    const int left = battle->getTimeLeft();
    const engine::Vec2 enemy = map->getNpcs()[0]->getPosition();
    h.wait(3.0);
    EXPECT_EQ(battle->getTimeLeft(), left);
    EXPECT_EQ(map->getNpcs()[0]->getPosition(), enemy);
    // The shop changed the pistol while the battle was paused.
    h.sqlExec("update weaponInfo set hasBuy=1,bulletNum=5 where weaponNo=6");
    h.sqlExec("update gameInfo set pistolNo=6");
    h.back();  // the menu's back key continues
    EXPECT_TRUE(childrenOf<LSGameMenu>(battle).empty());
    // The new number is taken over at once, but the weapon in hand is still number 3 with its 12
    // rounds. Only a switch builds the new pistol.
    EXPECT_EQ(battle->getPistolNo(), 6);
    EXPECT_EQ(battle->getPistolBulletNum(), 12) << "the pistol in hand keeps its magazine";
    h.wait(1.05);
    EXPECT_EQ(battle->getTimeLeft(), left - 1);
    // The pistol in hand stays until the next switch.
    EXPECT_EQ(battle->getWeapon()->getWeaponNo(), 3);
    // With only a pistol in the loadout the cycle is pistol, grenade, pistol, so two taps return
    // to the pistol slot and load number 6 with its 5 rounds.
    tapButton(battle->getSwitchWeaponButton());
    tapButton(battle->getSwitchWeaponButton());
    EXPECT_EQ(battle->getWeapon()->getWeaponNo(), 6);
    EXPECT_EQ(battle->getPistolBulletNum(), 5) << "the new pistol comes loaded from its own stock";
    EXPECT_EQ(battle->getGunSprite()->getFrameName(), "Pistol2.png");
}

// Only the first room was opened. A resume that simply showed every room again would uncover the
// other two.
TEST_F(AttackersTest, ClosedRoomsStayClosedAfterAResume) {
    start(1, pistol());
    battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
    battle->doorOpen(0);
    battle->gamePause();
    battle->gameContinue();
    EXPECT_TRUE(battle->getRooms()[0]->isVisible());
    EXPECT_FALSE(battle->getRooms()[1]->isVisible());
    EXPECT_FALSE(battle->getRooms()[2]->isVisible());
}

}  // namespace
}  // namespace battletest
