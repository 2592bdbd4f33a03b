// The fire control: shots, recoil and sway, the reload, magazines and stock,
// the weapons' sounds and cool-downs, and the geometry helpers.
#include <algorithm>
#include <cmath>

#include "BattleFixture.h"
#include "LSWeaponMachineGun.h"

namespace battletest {
namespace {

using FireTest = BattleTest;

// The stock counts the loaded rounds too, so one shot lowers both numbers of the label: 100 in
// stock becomes 29 loaded and 99 in all.
TEST_F(FireTest, EachShotTakesOneBulletFromMagazineAndStock) {
    start(1, sniper(1, 100));
    press(battle->getShootButton());
    release(battle->getShootButton());
    EXPECT_EQ(battle->getAwpBulletNum(), 29);
    EXPECT_EQ(stock(1), 99);
    EXPECT_EQ(battle->getBulletLabel()->getString(), "29/99");
    EXPECT_TRUE(h.traced("effect AWP1.mp3"));
    // The cool-down: a press 1 s later does nothing, 2 s later fires.
    h.wait(1.0);
    tapButton(battle->getShootButton());
    EXPECT_EQ(stock(1), 99);
    // With the second before it this makes 2.1 s, just past the 2 s cool-down. The tap in between
    // was dropped, not queued, so the stock falls by one here and not by two.
    h.wait(1.1);
    tapButton(battle->getShootButton());
    EXPECT_EQ(stock(1), 98);
}

// One weapon variant with the sound its shot must play and the seconds before it may fire again.
struct CoolDownCase {
    Loadout loadout;
    const char* sound;
    double coolDown;
};

class FireCoolDownTest : public BattleTest, public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(FireCoolDownTest, SoundAndCoolDownFollowTheVariant) {
    start(1, GetParam().loadout);
    tapButton(battle->getShootButton());
    EXPECT_TRUE(h.traced(std::string("effect ") + GetParam().sound));
    // The two waits bracket the cool-down: for 2.0 s the gun must still be blocked at 1.9 s and
    // ready at 2.05 s, so a cool-down that is clearly too short or too long fails.
    h.wait(GetParam().coolDown - 0.1);
    EXPECT_FALSE(battle->getWeapon()->getCanShoot());
    h.wait(0.15);
    EXPECT_TRUE(battle->getWeapon()->getCanShoot());
}

// The silencer changes the sound alone: pistols 3 and 6 both play Muffler.mp3 in the cases below,
// yet keep their own cool-downs of 1 s and 2 s.
Loadout silenced(int no) {
    Loadout l = pistol(no);
    l.silencer = true;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Guns, FireCoolDownTest,
    ::testing::Values(CoolDownCase{sniper(1), "AWP1.mp3", 2.0}, CoolDownCase{sniper(4), "AWP2.mp3", 2.0},
                      CoolDownCase{sniper(7), "AWP3.mp3", 4.0}, CoolDownCase{pistol(3), "Pistol1.mp3", 1.0},
                      CoolDownCase{pistol(6), "Pistol2.mp3", 2.0}, CoolDownCase{pistol(9), "Pistol3.mp3", 1.0},
                      CoolDownCase{silenced(3), "Muffler.mp3", 1.0}, CoolDownCase{silenced(6), "Muffler.mp3", 2.0}));

TEST_F(FireTest, WithoutEffectsNoSoundButEveryWrite) {
    engine::UserDefault::instance().setBoolForKey("hasEffect", false);
    start(1, machineGun(5, 450));
    // Set again after the start, so that effects are off while firing as well as during the
    // launch.
    engine::UserDefault::instance().setBoolForKey("hasEffect", false);
    h.clearTrace();
    press(battle->getShootButton());
    h.wait(1.05);
    release(battle->getShootButton());
    // The first bullet leaves on the press and ten more follow at 0.1 s steps within 1.05 s: 450 -
    // 11 = 439.
    EXPECT_EQ(stock(5), 439);
    // rfind with position 0 matches only at the start of the line, so a result of 0 would mean an
    // effect was played.
    for (const std::string& line : h.trace()) EXPECT_NE(line.rfind("effect ", 0), 0u) << line;
}

TEST_F(FireTest, EmptyMagazineClicksAndFiresNothing) {
    start(1, pistol(3, 0));
    tapButton(battle->getShootButton());
    EXPECT_TRUE(h.traced("effect Dry Fire.mp3"));
    EXPECT_EQ(stock(3), 0);
    EXPECT_FALSE(battle->getIsShooting());
}

TEST_F(FireTest, GrenadeThrowSavesOneLess) {
    Loadout l;
    // With no gun in the loadout the grenade is in hand from the start. It has no separate
    // magazine, so both numbers of its label are the stock.
    l.grenades = 3;
    start(1, l);
    tapButton(battle->getShootButton());
    EXPECT_EQ(stock(11), 2);
    EXPECT_TRUE(h.traced("effect throw_gernade.mp3"));
    EXPECT_EQ(battle->getBulletLabel()->getString(), "2/2");
    // No cool-down, no reload, and with none left only a click.
    tapButton(battle->getShootButton());
    tapButton(battle->getShootButton());
    EXPECT_EQ(stock(11), 0);
    tapButton(battle->getLoadBulletButton());
    EXPECT_FALSE(battle->getIsReloading());
    tapButton(battle->getShootButton());
    EXPECT_EQ(stock(11), 0);
    EXPECT_TRUE(h.traced("effect Dry Fire.mp3"));
}

TEST_F(FireTest, ReloadCompletesOnTheSeventhTick) {
    start(1, pistol(3, 100));
    tapButton(battle->getShootButton());
    ASSERT_EQ(battle->getPistolBulletNum(), 11);
    tapButton(battle->getLoadBulletButton());
    ASSERT_TRUE(battle->getIsReloading());
    ASSERT_NE(battle->getReloadTimer(), nullptr);
    EXPECT_FLOAT_EQ(battle->getReloadTimer()->getPercentage(), 10);
    tapButton(battle->getLoadBulletButton());  // ignored while reloading
    // The timer starts at 10 and six ticks fit into this wait. Rounding leaves the sum a hair
    // under 110, so a seventh tick, within the next 0.15 s, is needed to finish the reload.
    h.wait(1.3);
    ASSERT_TRUE(battle->getIsReloading()) << "six ticks reach 109.99999, not 110";
    EXPECT_LT(battle->getReloadTimer()->getPercentage(), 110.0f);
    EXPECT_GT(battle->getReloadTimer()->getPercentage(), 109.9f);
    h.wait(0.15);
    EXPECT_FALSE(battle->getIsReloading());
    EXPECT_EQ(battle->getReloadTimer(), nullptr);
    EXPECT_EQ(battle->getPistolBulletNum(), 12);
    EXPECT_EQ(battle->getBulletLabel()->getString(), "12/99");
    EXPECT_EQ(h.countTraced("effect LoadBullet.mp3"), 1);
}

// Bullets owned at the start, shots fired before the reload, and the magazine expected after it.
struct ReloadCase {
    int stock, shots, magazine;
};

class FireReloadStockTest : public BattleTest, public ::testing::WithParamInterface<ReloadCase> {};

// The magazine refills from the stock, which already holds the loaded bullets.
TEST_P(FireReloadStockTest, RefillsToTheSmallerOfStockAndClip) {
    const ReloadCase& c = GetParam();
    start(1, pistol(3, c.stock));
    for (int i = 0; i < c.shots; ++i) {
        tapButton(battle->getShootButton());
        // Longer than this pistol's 1 s cool-down; with a shorter wait the next tap would be
        // ignored and the shot count would be wrong.
        h.wait(1.05);
    }
    tapButton(battle->getLoadBulletButton());
    h.wait(1.5);
    EXPECT_EQ(battle->getPistolBulletNum(), c.magazine);
    EXPECT_EQ(stock(3), c.stock - c.shots);
}

// The result is the smaller of 12 and what is left: 13 - 1 fills the clip with 12, 12 - 1 gives
// only 11, and 3 - 3 leaves it empty.
INSTANTIATE_TEST_SUITE_P(Stocks, FireReloadStockTest,
                         ::testing::Values(ReloadCase{13, 1, 12}, ReloadCase{14, 2, 12}, ReloadCase{12, 1, 11},
                                           ReloadCase{3, 3, 0}));

TEST_F(FireTest, ReloadWithAFullMagazineDoesNothing) {
    start(1, pistol(3, 100));
    tapButton(battle->getLoadBulletButton());
    EXPECT_FALSE(battle->getIsReloading());
    EXPECT_EQ(battle->getReloadTimer(), nullptr);
}

TEST_F(FireTest, PistolRecoilStopsAtTheTopEdge) {
    start(1, pistol());
    // Only 5 points remain below the edge at 480. The way back must undo the distance really
    // moved, or the crosshair would end lower than 475.
    placeCrosshair({400, 475});
    tapButton(battle->getShootButton());
    h.wait(0.1);
    EXPECT_FLOAT_EQ(battle->getGunFocus()->getPositionY(), 480);
    h.wait(0.1);
    EXPECT_FLOAT_EQ(battle->getGunFocus()->getPositionY(), 475);
}

TEST_F(FireTest, SniperDipStopsAtTheLowerPanLimit) {
    start(1, sniper());
    // Leaves 20 points of travel before the limit at -550; as with the pistol, the return must
    // match the shortened dip.
    map->setPosition(0, -530);
    tapButton(battle->getShootButton());
    h.wait(0.1);
    EXPECT_FLOAT_EQ(map->getPositionY(), -550);
    h.wait(0.1);
    EXPECT_FLOAT_EQ(map->getPositionY(), -530);
}

TEST_F(FireTest, MachineGunClimbsThenSwaysAndComesBackOnLift) {
    start(1, machineGun());
    placeCrosshair({400, 200});
    std::vector<float> sway, climb, recoil;
    // Samples the offsets inside each Shoot notification, so every vector gets one entry per
    // bullet.
    Observer watch("Shoot", [&] {
        sway.push_back(battle->getSwayOffset());
        climb.push_back(battle->getRecoilOffset());
        recoil.push_back(battle->getWeapon()->getRecoil());
    });
    press(battle->getShootButton());
    EXPECT_TRUE(battle->getIsShooting());
    EXPECT_TRUE(battle->getShootSpark()->isVisible());
    h.wait(1.45);  // 15 bullets
    ASSERT_EQ(sway.size(), 15u);
    // The recoil of a bullet is read before the gun updates it.
    EXPECT_EQ(recoil[0], 5.0f);
    EXPECT_EQ(recoil[1], 10.0f);
    EXPECT_EQ(recoil[3], 30.0f);
    // From the fifth bullet on the gun no longer climbs but sways, so the climb stays at the 60
    // reached by the fourth.
    EXPECT_EQ(recoil[4], 0.0f);
    EXPECT_EQ(climb[3], 60.0f);
    // Sway moves in steps of 20 and is cut at 50 either way: 40 + 20 becomes 50, then it turns. On
    // the other side -30 - 20 lands exactly on -50, so the next step is cut to -50 again before it
    // turns, which is why that value appears twice.
    const std::vector<float> expected = {20, 40, 50, 30, 10, -10, -30, -50, -50, -30, -10};
    EXPECT_EQ(std::vector<float>(sway.begin() + 4, sway.end()), expected);

    // Lift after a burst that climbed 60 and swayed to 40.
    release(battle->getShootButton());
    // Lets the return movement of the first burst end before the crosshair is placed, since it
    // would otherwise shift the new starting point.
    h.wait(0.5);
    placeCrosshair({400, 200});
    sway.clear();
    climb.clear();
    press(battle->getShootButton());
    h.wait(0.55);  // 6 bullets
    ASSERT_EQ(sway.size(), 6u);
    ASSERT_EQ(sway.back(), 40.0f);
    ASSERT_EQ(climb.back(), 60.0f);
    release(battle->getShootButton());
    EXPECT_FALSE(battle->getIsShooting());
    // The offsets are cleared during the release itself, while the crosshair needs a little longer
    // to travel back.
    EXPECT_EQ(battle->getSwayOffset(), 0.0f);
    EXPECT_EQ(battle->getRecoilOffset(), 0.0f);
    EXPECT_FALSE(battle->getShootSpark()->isVisible());
    EXPECT_EQ(battle->getWeapon()->getRecoil(), 5.0f);
    // Climb and sway are taken back: the crosshair ends where the burst began.
    h.wait(0.3);
    EXPECT_NEAR(battle->getGunFocus()->getPositionX(), 400, 1e-3);
    EXPECT_NEAR(battle->getGunFocus()->getPositionY(), 200, 1e-3);
}

TEST_F(FireTest, MachineGunRunningDryStopsInTheSameCall) {
    start(1, machineGun(2, 1));
    std::vector<std::string> order;
    Observer a("BulletNumUpdate", [&] { order.push_back("BulletNumUpdate"); });
    Observer b("Shoot", [&] { order.push_back("Shoot"); });
    Observer c("StopShoot", [&] { order.push_back("StopShoot"); });
    press(battle->getShootButton());
    EXPECT_EQ(order, (std::vector<std::string>{"BulletNumUpdate", "Shoot", "StopShoot"}));
    EXPECT_EQ(stock(2), 0);
    // Long enough for several more bullets at the firing rate, so a repeat left running would show
    // up as a second Shoot.
    h.wait(0.5);
    EXPECT_EQ(std::count(order.begin(), order.end(), "Shoot"), 1);
    EXPECT_FALSE(battle->getIsShooting());
    release(battle->getShootButton());
}

TEST_F(FireTest, TriangleTestToleratesLessThanOneUnitOfArea) {
    start(1, pistol());
    // Triangle (0, 10), (0, 0), (10, 0); a point d below the bottom edge adds 10 d.
    const struct {
        float px, py;
        bool inside;
    } cases[] = {{2, 2, true}, {5, -0.09f, true}, {5, -0.12f, false}, {20, 20, false}, {0, 0, true}, {5, 0, true}};
    // The triangle's area is 50. Seen from (5, -0.09) the three part triangles add up to 50.9,
    // from (5, -0.12) to 51.2, one on each side of the tolerance.
    for (const auto& c : cases)
        EXPECT_EQ(battle->triangleContainPoint(0, 10, 0, 0, 10, 0, c.px, c.py), c.inside) << c.px << ", " << c.py;
    EXPECT_FLOAT_EQ(battle->heronsformula(0, 0, 3, 0, 0, 4), 6.0f);
    EXPECT_DOUBLE_EQ(battle->distance({0, 0}, {3, 4}), 5.0);
    EXPECT_EQ(battle->intersection({0, 0}, {2, 2}, {0, 2}, {2, 0}), engine::Vec2(1, 1));
    engine::Vec2 a, b;
    // The line y = 3 cuts a circle of radius 5 at x = 4 and x = -4, as 25 - 9 = 16. The checks
    // accept the two points in either order.
    battle->intersection_line_circle({0, 0}, 5.0, {-10, 3}, {10, 3}, a, b);
    EXPECT_NEAR(std::fabs(a.x), 4.0f, 1e-4);
    EXPECT_NEAR(a.x, -b.x, 1e-4);
    EXPECT_NEAR(a.y, 3.0f, 1e-4);
}

}  // namespace
}  // namespace battletest
