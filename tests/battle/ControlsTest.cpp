// Aiming fingers, the speed factor, crosshair and map-drag modes with their
// pan limits, hiding, and the weapon cycle with its zoom.
#include "BattleFixture.h"

namespace battletest {
namespace {

using ControlsTest = BattleTest;

constexpr engine::Vec2 kAimStart{300, 300};  // away from every button

// A finger that begins in the aiming area and moves by `delta` after
// `seconds` of processor time.
void drag(GameHarness& h, engine::Vec2 delta, double seconds = 0, int id = 1) {
    // The clock is advanced between the touch and the move because the time between them sets the
    // speed factor. With 0 seconds the factor is at its highest, 12, which the other tests count
    // on.
    h.down(id, kAimStart);
    if (seconds > 0) engine::Clock::advance(seconds);
    h.move(id, kAimStart + delta);
    h.up(id, kAimStart + delta);
}

// The expected factors fit 2 + 0.005 / seconds, capped at 12: 0.001 s gives 7 and 1 s gives 2.005,
// while 0.0004 s would give 14.5 and is held at 12. At factor 7 the move (2, 1) takes the
// crosshair from (400, 240) to (414, 247).
TEST_F(ControlsTest, SpeedFactorFollowsTheProcessorClock) {
    start(1, machineGun());
    const struct {
        double seconds;
        float factor;
    } cases[] = {{0.0, 12.0f}, {0.0004, 12.0f}, {0.001, 7.0f}, {1.0, 2.005f}};
    for (const auto& c : cases) {
        // Each case starts from the same point, so the factors do not add up.
        placeCrosshair({400, 240});
        drag(h, {2, 1}, c.seconds);
        EXPECT_FLOAT_EQ(battle->getGunFocus()->getPositionX(), 400 + 2 * c.factor) << c.seconds << " s";
        EXPECT_FLOAT_EQ(battle->getGunFocus()->getPositionY(), 240 + 1 * c.factor) << c.seconds << " s";
        EXPECT_EQ(battle->getMoveDeltaX(), 0.0f) << "a lifted finger leaves no displacement";
    }
}

TEST_F(ControlsTest, CrosshairAtTheEdgePansTheMap) {
    start(1, machineGun());
    // Scaled displacement (30, 10): 2.5 x 12.
    placeCrosshair({790, 200});
    drag(h, {2.5f, 10.0f / 12});
    // 790 + 30 is 820: the crosshair stops at the edge, 800, and the 20 left over pan the map to
    // -20. The vertical 10 is dropped in this step, so y stays at 200.
    EXPECT_FLOAT_EQ(battle->getGunFocus()->getPositionX(), 800);
    EXPECT_FLOAT_EQ(battle->getGunFocus()->getPositionY(), 200);
    EXPECT_FLOAT_EQ(map->getPositionX(), -20);
    EXPECT_FLOAT_EQ(map->getPositionY(), 0);
    // The pan stops at 240 either way and never moves vertically.
    const struct {
        engine::Vec2 crosshair, delta;
        engine::Vec2 map;
    } cases[] = {{{795, 240}, {100, 0}, {-240, 0}}, {{5, 240}, {-100, 0}, {240, 0}}, {{400, 475}, {0, 50}, {240, 0}}};
    // The cases depend on their order, since the map keeps its pan from one to the next. The last
    // case moves only upwards and expects the 240 that the second one left.
    for (const auto& c : cases) {
        placeCrosshair(c.crosshair);
        drag(h, c.delta);
        EXPECT_EQ(map->getPosition(), c.map);
    }
    EXPECT_FLOAT_EQ(battle->getGunFocus()->getPositionY(), 480);
}

// Through the scope the crosshair stays at the centre and the field moves instead: 5 x 12 gives
// -60. The two long drags go far past the limits and show where the field stops, which vertically
// is 550 one way and -720 the other.
TEST_F(ControlsTest, SniperDragMovesTheFieldTheOtherWayWithinItsLimits) {
    start(1, sniper());
    ASSERT_EQ(map->getScale(), 3.0f);
    drag(h, {5, 0});
    EXPECT_FLOAT_EQ(map->getPositionX(), -60);
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(400, 240));
    drag(h, {-1000, -1000});
    EXPECT_EQ(map->getPosition(), engine::Vec2(1750, 550));
    drag(h, {1000, 1000});
    EXPECT_EQ(map->getPosition(), engine::Vec2(-1750, -720));
}

TEST_F(ControlsTest, OnlyFingersThatBeganOffTheButtonsAim) {
    start(1, machineGun(2, 0));  // an empty gun: the fire press only clicks
    placeCrosshair({400, 240});
    h.down(1, battle->getShootButton()->getPosition());
    // Finger 1 began on the fire button, so it does not aim even after sliding into the aiming
    // area.
    h.move(1, {300, 300});
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(400, 240));
    // A second finger aims while the first holds the fire button.
    h.down(2, kAimStart);
    h.move(2, kAimStart + engine::Vec2(1, 0));
    // 400 + 1 x 12: the second finger aims on its own while the first is still down.
    EXPECT_FLOAT_EQ(battle->getGunFocus()->getPositionX(), 412);
    h.up(1, {300, 300});
    h.up(2, kAimStart);
}

TEST_F(ControlsTest, TouchIdsBeyondTheClockTableDoNotAim) {
    start(1, machineGun());
    placeCrosshair({400, 240});
    // Ids from 10 up and a negative one: they must leave no touch point behind and not move the
    // crosshair, although down, move and up come in the usual order.
    for (int id : {10, 25, -1, 1 << 20}) {
        h.down(id, kAimStart);
        h.move(id, kAimStart + engine::Vec2(3, 3));
        h.up(id, kAimStart);
    }
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(400, 240));
    EXPECT_TRUE(battle->getTouchPoints().empty());
    // The buttons still answer such fingers.
    h.down(42, battle->getSwitchWeaponButton()->getPosition());
    h.up(42, battle->getSwitchWeaponButton()->getPosition());
    EXPECT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kGrenadeSlot);
}

// The hidden flag is set at the tap, the ready flag only when the wall is up. Between the two a
// further tap is ignored; had it counted, the player would be out again after the half second.
TEST_F(ControlsTest, HidingFreezesAimAndTakesTheWallsTime) {
    start(1, machineGun());
    tapButton(battle->getHideButton());
    EXPECT_TRUE(battle->getIsHidden());
    EXPECT_FALSE(battle->getIsHideReady());
    tapButton(battle->getHideButton());  // while the wall rises: ignored
    h.wait(0.5);
    EXPECT_TRUE(battle->getIsHidden());
    EXPECT_TRUE(battle->getIsHideReady());
    // The raised wall lifts the map by 50, and coming out takes the lift away again.
    EXPECT_FLOAT_EQ(map->getPositionY(), 50);
    placeCrosshair({400, 240});
    drag(h, {5, 5});
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(400, 240));
    tapButton(battle->getHideButton());
    h.wait(0.4);
    EXPECT_FALSE(battle->getIsHidden());
    EXPECT_FLOAT_EQ(map->getPositionY(), 0);
    EXPECT_EQ(countPictures(battle, "Wall.png"), 0);
}

// The slots run 1 pistol, 2 machine gun, 3 sniper rifle, 4 grenade and back to 1. Guns not in the
// loadout are passed over, but the grenade is always there, so without any gun the cycle stays on
// 4.
struct CycleCase {
    const char* name;
    Loadout loadout;
    std::vector<int> slots;  // after each switch
};

class ControlsCycleTest : public BattleTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ControlsCycleTest, SwitchingSkipsGunsNotChosen) {
    start(1, GetParam().loadout);
    for (int slot : GetParam().slots) {
        tapButton(battle->getSwitchWeaponButton());
        EXPECT_EQ(battle->getWeaponSlot(), slot);
        ASSERT_NE(battle->getWeapon(), nullptr);
        // Only the sniper slot enlarges the map and lays the mask over it; both must be gone after
        // the next switch.
        EXPECT_EQ(map->getScale(), slot == 3 ? 3.0f : 1.0f);
        EXPECT_EQ(battle->getAwpMask() != nullptr, slot == 3);
    }
    // Counts one sound per tap, even where the slot stays the same, as it does without a gun.
    EXPECT_EQ(h.countTraced("effect SwitchWeapon1.mp3"), static_cast<int>(GetParam().slots.size()));
}

// Starts from the sniper loadout, so adding the other two guns gives all three.
Loadout all() {
    Loadout l = sniper();
    l.machineGunNo = 2;
    l.pistolNo = 3;
    return l;
}

INSTANTIATE_TEST_SUITE_P(Loadouts, ControlsCycleTest,
                         ::testing::Values(CycleCase{"pistolOnly", pistol(), {4, 1, 4}},
                                           CycleCase{"allGuns", all(), {2, 3, 4, 1}},
                                           CycleCase{"sniperOnly", sniper(), {4, 3, 4}},
                                           CycleCase{"noGun", Loadout{}, {4, 4}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ControlsTest, ZoomKeepsTheBattlefieldPointUnderTheCrosshair) {
    Loadout l = sniper();
    l.machineGunNo = 2;
    start(1, l);
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kMachineGunSlot);
    // Map point (350, 300) is under the crosshair ...
    placeCrosshair({450, 300});
    map->setPosition(100, 0);
    tapButton(battle->getSwitchWeaponButton());
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kAwpSlot);
    // ... and then under the screen centre, three times larger.
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(400, 240));
    // Point (350, 300) lies (-50, 60) from the screen centre. At three times the size that is
    // (-150, 180), so the map must move by (150, -180) to bring it to the centre.
    EXPECT_EQ(map->getPosition(), engine::Vec2(150, -180));
    // Back to scale 1 with the map re-centred: the crosshair is on it again.
    tapButton(battle->getSwitchWeaponButton());
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kGrenadeSlot);
    EXPECT_EQ(map->getPosition(), engine::Vec2(0, 0));
    // The way back at scale 1: the centre (400, 240) plus (-50, 60) is (350, 300).
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(350, 300));
}

// A burst makes the crosshair climb and the release lets it sink back. If that return were still
// running once the scope is up, it would pull the crosshair off the centre, so neither crosshair
// nor field may move in the next half second.
TEST_F(ControlsTest, ScopeCrosshairStaysCentredAfterABurst) {
    Loadout l = sniper();
    l.machineGunNo = 2;
    start(1, l);
    placeCrosshair({400, 200});
    press(battle->getShootButton());
    h.wait(0.55);
    release(battle->getShootButton());           // the climb starts to come back ...
    tapButton(battle->getSwitchWeaponButton());  // ... as the scope goes up
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kAwpSlot);
    // Taken after the switch, so it already holds the zoomed position.
    const engine::Vec2 field = map->getPosition();
    h.wait(0.5);
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(400, 240));
    EXPECT_EQ(map->getPosition(), field);
}

TEST_F(ControlsTest, ZoomOutFromAPannedGunKeepsTheCrosshairOnItsPoint) {
    start(1, pistol());
    placeCrosshair({300, 200});
    map->setPosition(120, 0);
    tapButton(battle->getSwitchWeaponButton());  // pistol -> grenade
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kGrenadeSlot);
    EXPECT_EQ(map->getPosition(), engine::Vec2(0, 0));
    // The map goes back from 120 to 0, so the crosshair moves by the same 120: 300 - 120 is 180.
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(180, 200));
}

// Zooming must work while aiming is frozen behind the wall, and must keep the wall's lift.
TEST_F(ControlsTest, SwitchingToTheSniperWhileHiddenCentresTheScope) {
    Loadout l = sniper();
    l.pistolNo = 3;
    start(1, l);
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kPistolSlot);
    tapButton(battle->getHideButton());
    h.wait(0.5);
    placeCrosshair({100, 100});
    tapButton(battle->getSwitchWeaponButton());
    EXPECT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kAwpSlot);
    EXPECT_EQ(map->getScale(), 3.0f);
    EXPECT_NE(battle->getAwpMask(), nullptr);
    // As in the open, (-300, -140) from the centre comes under the scope's
    // centre, and the wall's lift stays on the map.
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(400, 240));
    // -300 x -3 is 900 and -140 x -3 is 420. The lift of 50 is added afterwards and not scaled,
    // which gives 470.
    EXPECT_EQ(map->getPosition(), engine::Vec2(900, 420 + 50));
}

}  // namespace
}  // namespace battletest
