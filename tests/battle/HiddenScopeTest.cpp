// Switching into and out of the sniper scope behind the wall: the view lands
// where the same switch in the open puts it, raised by the wall's 50 points
// for as long as the player stays hidden.
#include "BattleFixture.h"

namespace battletest {
namespace {

constexpr float kCoverLift = 50;

// The parameter is when, in the wall's 0.45 s rise, the switch comes: once
// it is up, or while the map is still rising.
class HiddenScope : public BattleTest, public ::testing::WithParamInterface<double> {
protected:
    void toggleCover() { tapButton(battle->getHideButton()); }
    void switchWeapon() { tapButton(battle->getSwitchWeaponButton()); }
    engine::Vec2 crosshair() const { return battle->getGunFocus()->getPosition(); }
    void expectMapAt(engine::Vec2 p) const {
        EXPECT_NEAR(map->getPositionX(), p.x, 1e-3);
        EXPECT_NEAR(map->getPositionY(), p.y, 1e-3);
    }
};

TEST_P(HiddenScope, LeavingTheScopeKeepsTheFieldInView) {
    start(1, sniper());
    // The scope looks far to the right: the field sits at x -1500.
    h.down(1, {300, 300});
    h.move(1, {425, 300});
    h.up(1, {425, 300});
    ASSERT_EQ(map->getPosition(), engine::Vec2(-1500, 0));
    toggleCover();
    h.wait(GetParam());
    switchWeapon();
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kGrenadeSlot);
    h.wait(0.5);
    // In the open: the crosshair goes 1500 / 3 to the right, stops at the
    // edge, and the 100 points left over pan the field.
    EXPECT_EQ(map->getScale(), 1.0f);
    EXPECT_EQ(crosshair(), engine::Vec2(800, 240));
    expectMapAt({-100, kCoverLift});
    toggleCover();
    h.wait(0.5);
    EXPECT_FALSE(battle->getIsHidden());
    expectMapAt({-100, 0});
}

TEST_P(HiddenScope, EnteringTheScopeCentresItsCrosshair) {
    Loadout l = sniper();
    l.machineGunNo = 2;
    start(1, l);
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kMachineGunSlot);
    placeCrosshair({500, 300});
    toggleCover();
    h.wait(GetParam());
    switchWeapon();
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kAwpSlot);
    h.wait(0.5);
    // In the open: the point under the crosshair, (100, 60) from the
    // centre, comes under the scope's centre three times larger.
    EXPECT_EQ(map->getScale(), 3.0f);
    EXPECT_EQ(crosshair(), engine::Vec2(400, 240));
    expectMapAt({-300, -180 + kCoverLift});
    // A shot goes to the scope's centre.
    std::vector<engine::Vec2> aims;
    Observer watch("Shoot", [&] { aims.push_back(crosshair()); });
    tapButton(battle->getShootButton());
    EXPECT_EQ(aims, std::vector<engine::Vec2>({{400, 240}}));
    h.wait(0.3);
    toggleCover();
    h.wait(0.5);
    expectMapAt({-300, -180});
}

// Between the other guns and the grenade, behind the wall, the view stays.
class HiddenSwitch : public BattleTest {};

TEST_F(HiddenSwitch, LeavesTheViewOfTheOtherGuns) {
    start(1, machineGun());
    placeCrosshair({795, 240});
    h.down(1, {300, 300});
    h.move(1, {330, 300});
    h.up(1, {330, 300});
    ASSERT_EQ(map->getPositionX(), -240);
    placeCrosshair({400, 240});
    tapButton(battle->getHideButton());
    h.wait(0.5);
    tapButton(battle->getSwitchWeaponButton());
    ASSERT_EQ(battle->getWeaponSlot(), LSGameViewLayer::kGrenadeSlot);
    EXPECT_EQ(map->getPosition(), engine::Vec2(-240, kCoverLift));
    EXPECT_EQ(battle->getGunFocus()->getPosition(), engine::Vec2(400, 240));
}

INSTANTIATE_TEST_SUITE_P(WallUpOrRising, HiddenScope, ::testing::Values(0.5, 0.1));

}  // namespace
}  // namespace battletest
