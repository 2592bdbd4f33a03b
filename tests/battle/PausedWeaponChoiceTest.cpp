// Another gun of the kind in hand chosen in the shop from the pause menu: the
// gun in hand keeps its own magazine until it is put away, and the new one
// comes loaded at its next draw.
#include "../screens/ScreenFixture.h"
#include "BattleFixture.h"
#include "LSGameMenu.h"
#include "LSShop.h"

namespace battletest {
namespace {

class PausedWeaponChoice : public BattleTest {
protected:
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h.tap(screens::centreOf(node));
        h.step();
    }
    // Through the pause menu into the shop, "use" on a row of the pistol
    // tab, and back to the battle.
    void choosePistolInTheShop(int row) {
        tapButton(battle->getMenuButton());
        std::vector<LSGameMenu*> menus = childrenOf<LSGameMenu>(battle);
        ASSERT_EQ(menus.size(), 1u);
        tapNode(menus[0]->getChildByTag(LSGameMenu::kShop));
        auto* shop = screens::find<LSShop>(battle, "LSShop");
        ASSERT_NE(shop, nullptr);
        tapNode(screens::findFrame(shop, "pistolUnselected.png"));
        engine::TableView* table = shop->getTableView();
        table->setScrollOffset(static_cast<float>(row) * shop->cellSizeForTable(table).height);
        engine::TableViewCell* cell = table->cellAtIndex(static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr);
        tapNode(cell->getChildByTag(kUseButton));
        h.back();
        h.step();
        ASSERT_EQ(screens::find<LSShop>(battle, "LSShop"), nullptr);
    }
    void fire(int shots) {
        for (int i = 0; i < shots; ++i) {
            while (!battle->getWeapon()->getCanShoot()) h.step();
            tapButton(battle->getShootButton());
        }
    }
    std::string label() const { return battle->getBulletLabel()->getString(); }

    static constexpr int kUseButton = 10;
};

TEST_F(PausedWeaponChoice, TheGunInHandKeepsItsMagazine) {
    start(1, pistol(3, 500));
    h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=1000 where weaponNo=6");
    fire(7);
    ASSERT_EQ(label(), "5/493");
    choosePistolInTheShop(1);
    ASSERT_EQ(h.sqlInt("select pistolNo from gameInfo"), 6);

    EXPECT_EQ(battle->getWeapon()->getWeaponNo(), 3);
    EXPECT_EQ(battle->getWeapon()->getBulletNum(), 5);
    EXPECT_EQ(label(), "5/493");
    // The half-empty magazine reloads.
    tapButton(battle->getLoadBulletButton());
    h.wait(1.5);
    EXPECT_EQ(label(), "12/493");
    fire(1);
    EXPECT_EQ(label(), "11/492");

    // Put away and drawn again (through the grenade), the new pistol comes
    // loaded from its own stock.
    tapButton(battle->getSwitchWeaponButton());
    tapButton(battle->getSwitchWeaponButton());
    EXPECT_EQ(battle->getWeapon()->getWeaponNo(), 6);
    EXPECT_EQ(battle->getWeapon()->getBulletNum(), 12);
    EXPECT_EQ(label(), "12/1000");
    EXPECT_EQ(stock(3), 492);
}

}  // namespace
}  // namespace battletest
