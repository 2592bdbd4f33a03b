// A room's back button closes the room and does nothing else: it lies over
// the hide button and over the part of the battlefield where a door may be,
// and the engine hands a touch first to whichever layer switched its touches
// on last. Each case runs with the room's touches switched on last (it was
// just opened) and with the battle's or the map's switched on after it.
#include <algorithm>

#include "../screens/ScreenFixture.h"
#include "BattleFixture.h"
#include "LSGameMenu.h"

namespace {

using battletest::childrenOf;

enum class LastOn { Room, Battle, Map };

struct OrderCase {
    const char* name;
    LastOn lastOn;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class BackButton : public battletest::BattleTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    void clearTheField() {
        battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
        ASSERT_EQ(battle->getRooms().size(), 3u);
        battle->RevursivelyPauseAllChildren(map);  // the field is empty; no helicopter either
    }
    int doorOf(int mode) const {
        for (std::size_t i = 0; i < battle->getRooms().size(); ++i)
            if (battle->getRooms()[i]->getMode() == mode) return static_cast<int>(i);
        return -1;
    }
    // Opens the room, then switches the touches of the layer the case names
    // on again, the way the game does it: continuing from the pause menu
    // gives the battle its touches back.
    LSAdytum* openAndReorder(int door) {
        battle->doorOpen(door);
        LSAdytum* room = battle->getRooms()[static_cast<std::size_t>(door)];
        switch (GetParam().lastOn) {
            case LastOn::Room:
                break;
            case LastOn::Battle: {
                tapButton(battle->getMenuButton());
                const std::vector<LSGameMenu*> menus = childrenOf<LSGameMenu>(battle);
                if (menus.size() != 1u) return nullptr;
                h.tap(screens::centreOf(menus[0]->getChildByTag(LSGameMenu::kContinue)));
                h.step();
                if (!childrenOf<LSGameMenu>(battle).empty()) return nullptr;
                break;
            }
            case LastOn::Map:
                map->setTouchEnabled(false);
                map->setTouchEnabled(true);
                break;
        }
        return room;
    }
    void expectEveryRoomClosed() {
        EXPECT_EQ(battle->getCurrentDoors(), 0);
        for (const auto& r : battle->getRooms()) EXPECT_FALSE(r->isVisible());
    }
};

TEST_P(BackButton, OverTheHideButtonClosesTheRoomWithoutHidingAndTheNextPressHides) {
    start(1, battletest::machineGunner());
    clearTheField();
    LSAdytum* room = openAndReorder(doorOf(LSAdytum::kBanditRoom));
    ASSERT_NE(room, nullptr) << "the pause menu did not come and go";
    const engine::Rect back = screens::worldBox(room->getBackButton());
    const engine::Rect hide = screens::worldBox(battle->getHideButton());
    const engine::Vec2 overlap(
        (std::max(back.getMinX(), hide.getMinX()) + std::min(back.getMaxX(), hide.getMaxX())) / 2,
        (std::max(back.getMinY(), hide.getMinY()) + std::min(back.getMaxY(), hide.getMaxY())) / 2);
    ASSERT_TRUE(back.containsPoint(overlap) && hide.containsPoint(overlap))
        << "the back button no longer lies over the hide button";
    h.clearTrace();

    h.tap(overlap);
    h.wait(0.5);
    expectEveryRoomClosed();
    EXPECT_FALSE(battle->getIsHidden());
    EXPECT_FALSE(h.traced("effect hide.mp3"));

    // The next real press is the player's own.
    tapButton(battle->getHideButton());
    EXPECT_TRUE(battle->getIsHidden());
    EXPECT_EQ(h.countTraced("effect hide.mp3"), 1);
}

// The scope in hand zooms the field three times, so a door's touch box is
// large; the field is panned so that one lies under the corner of the back
// button that the hide button leaves free.
TEST_P(BackButton, OverAnotherDoorClosesTheBombRoomAndOpensNothing) {
    start(1, battletest::sniper());
    clearTheField();
    const int bombDoor = doorOf(LSAdytum::kBombRoom);
    const int otherDoor = (bombDoor + 1) % 3;
    const engine::Vec2 corner(10, 10);
    ASSERT_FALSE(screens::worldBox(battle->getHideButton()).containsPoint(corner));
    ASSERT_FALSE(battle->isOnControl(corner));
    ASSERT_EQ(map->getScale(), 3.0f);
    const engine::Vec2 onScreen = map->convertToWorldSpace(map->getDoors()[otherDoor]->getPosition());
    map->setPosition(map->getPosition() + corner - onScreen);

    LSAdytum* room = openAndReorder(bombDoor);
    ASSERT_NE(room, nullptr) << "the pause menu did not come and go";
    ASSERT_TRUE(screens::worldBox(room->getBackButton()).containsPoint(corner));
    h.tap(corner);
    h.wait(0.5);
    expectEveryRoomClosed();

    // Lifted and pressed again, the same spot opens the door below it.
    h.tap(corner);
    EXPECT_EQ(battle->getCurrentDoors(), otherDoor + 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, BackButton,
                         ::testing::Values(OrderCase{"RoomLast", LastOn::Room}, OrderCase{"BattleLast", LastOn::Battle},
                                           OrderCase{"MapLast", LastOn::Map}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
