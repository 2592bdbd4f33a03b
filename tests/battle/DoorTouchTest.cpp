// The doors of a cleared field against the HUD: a door's touch box is twice
// its picture and reaches under the controls, which keep their touches.
#include "BattleFixture.h"
#include "LSGameMenu.h"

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

}  // namespace
}  // namespace battletest
