// The sniper rifle's dip at the field's lowest pans: it stops at -550, and
// below that there is no room for one; the view never kicks upward.
#include <algorithm>

#include "BattleFixture.h"

namespace battletest {
namespace {

class ScopeRecoil : public BattleTest {
protected:
    // The lowest and highest map y while one shot's dip runs.
    std::pair<float, float> dipRange() {
        tapButton(battle->getShootButton());
        float low = map->getPositionY(), high = low;
        for (int frame = 0; frame < 18; ++frame) {
            h.step();
            low = std::min(low, map->getPositionY());
            high = std::max(high, map->getPositionY());
        }
        return {low, high};
    }
    void waitForTheRifle() {
        while (!battle->getWeapon()->getCanShoot()) h.step();
    }
};

TEST_F(ScopeRecoil, TheDipFitsAboveTheLowestPan) {
    start(1, sniper());
    // The lowest a drag reaches.
    h.down(1, {300, 300});
    h.move(1, {300, 400});
    h.up(1, {300, 400});
    ASSERT_EQ(map->getPositionY(), -720);
    EXPECT_EQ(dipRange(), std::make_pair(-720.0f, -720.0f));
    EXPECT_EQ(map->getPositionY(), -720);

    // Rifle 1 kicks 25: from -540 only 10 fit, from -560 none.
    const struct { float y, low; } cases[] = {{-560, -560}, {-540, -550}, {-500, -525}};
    for (const auto& c : cases) {
        waitForTheRifle();
        map->setPosition(0, c.y);
        EXPECT_EQ(dipRange(), std::make_pair(c.low, c.y)) << "from " << c.y;
        EXPECT_FLOAT_EQ(map->getPositionY(), c.y);
    }
}

}  // namespace
}  // namespace battletest
