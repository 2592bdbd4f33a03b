// The doors of a cleared field against the HUD: a door's touch box is twice
// its picture and reaches under the controls, which keep their touches.
#include "../screens/ScreenFixture.h"
#include "BattleFixture.h"
#include "LSFailure.h"
#include "LSGameMenu.h"
#include "LSShop.h"

namespace battletest {
namespace {

class DoorTouch : public BattleTest {
protected:
    // Pushes the crosshair past a side edge until the field stops at its pan
    // limit: -1 pans it left (the right part in view), +1 right.
    void panFully(int side) {
        placeCrosshair({side < 0 ? 795.0f : 5.0f, 240});
        h.down(1, {300, 300});
        h.move(1, {300.0f - 100.0f * static_cast<float>(side), 300});
        h.up(1, {300.0f - 100.0f * static_cast<float>(side), 300});
        ASSERT_EQ(map->getPositionX(), 240.0f * static_cast<float>(side));
    }
    void clearField() {
        battle->updateNPCNum(0, LSGameViewLayer::kOrdinaryKill);
        ASSERT_EQ(map->getDoors().size(), 3u);
    }
    // Whether a screen point falls in a door's touch box, as the map sees it.
    bool underADoor(engine::Vec2 p) const {
        const engine::Vec2 q = map->convertToNodeSpace(p);
        for (const auto& door : map->getDoors()) {
            const engine::Rect b = door->boundingBox();
            if (std::abs(q.x - b.getMidX()) <= b.size.width && std::abs(q.y - b.getMidY()) <= b.size.height)
                return true;
        }
        return false;
    }
    // A tap on the centre of each door's picture, through whatever lies over
    // it, except where one of `buttons` would take it. Returns the taps made.
    int tapEveryDoor(const std::vector<const engine::Node*>& buttons = {}) {
        int taps = 0;
        for (const auto& door : map->getDoors()) {
            const engine::Vec2 p = map->convertToWorldSpace(door->getPosition());
            bool onAButton = false;
            for (const engine::Node* b : buttons) onAButton = onAButton || screens::worldBox(b).containsPoint(p);
            if (onAButton) continue;
            h.tap(p);
            h.step();
            ++taps;
        }
        return taps;
    }
    void expectNoRoomOpen() {
        EXPECT_EQ(battle->getCurrentDoors(), 0);
        for (const auto& room : battle->getRooms()) EXPECT_FALSE(room->isVisible());
    }
};

TEST_F(DoorTouch, ThePauseButtonOverADoorOnlyPauses) {
    start(1, pistol());
    panFully(+1);
    clearField();
    ASSERT_TRUE(underADoor(battle->getMenuButton()->getPosition())) << "the fixture needs a door under the button";
    tapButton(battle->getMenuButton());
    EXPECT_EQ(childrenOf<LSGameMenu>(battle).size(), 1u);
    expectNoRoomOpen();
    // Nothing of a room goes on behind the menu: no bomb countdown, no blast.
    h.wait(12);
    expectNoRoomOpen();
    EXPECT_FALSE(h.traced("effect Grenade.mp3"));
}

TEST_F(DoorTouch, TheReloadButtonOverADoorOnlyReloads) {
    start(14, pistol());
    panFully(-1);
    clearField();
    tapButton(battle->getShootButton());
    h.wait(1.1);
    ASSERT_TRUE(underADoor(battle->getLoadBulletButton()->getPosition()));
    tapButton(battle->getLoadBulletButton());
    EXPECT_TRUE(battle->getIsReloading());
    expectNoRoomOpen();
}

TEST_F(DoorTouch, ATouchNoControlTakesOpensTheDoor) {
    start(1, pistol());
    panFully(+1);
    clearField();
    // The third door, next to the pause button, just off it.
    const engine::Vec2 door = map->convertToWorldSpace(map->getDoors()[2]->getPosition());
    ASSERT_FALSE(battle->isOnControl(door));
    h.tap(door);
    EXPECT_EQ(battle->getCurrentDoors(), 3);
    EXPECT_TRUE(battle->getRooms()[2]->isVisible());
}

// Overlays over the battle (here the shop opened from the pause menu, and the
// failure screen) leave the doors under them shut.
TEST_F(DoorTouch, TheShopOverThePausedBattleKeepsTheDoorsShut) {
    start(1, pistol());
    clearField();
    tapButton(battle->getMenuButton());
    const std::vector<LSGameMenu*> menus = childrenOf<LSGameMenu>(battle);
    ASSERT_EQ(menus.size(), 1u);
    h.tap(screens::centreOf(menus[0]->getChildByTag(LSGameMenu::kShop)));
    h.step();
    ASSERT_NE(screens::find<LSShop>(battle, "LSShop"), nullptr);
    EXPECT_EQ(tapEveryDoor(), 3);
    expectNoRoomOpen();
}

TEST_F(DoorTouch, TheFailureScreenKeepsTheDoorsShut) {
    start(1, pistol());
    clearField();
    battle->gameOver(nullptr);
    h.wait(3.5);
    const std::vector<LSFailure*> failure = childrenOf<LSFailure>(battle);
    ASSERT_EQ(failure.size(), 1u);
    EXPECT_GT(tapEveryDoor({failure[0]->getReplayButton(), failure[0]->getShopButton(), failure[0]->getSelectButton()}),
              0);
    expectNoRoomOpen();
    // No bomb goes off under the screen, and no second one comes.
    h.wait(12);
    EXPECT_EQ(childrenOf<LSFailure>(battle).size(), 1u);
}

}  // namespace
}  // namespace battletest
