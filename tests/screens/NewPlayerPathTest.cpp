// A new player's whole path, from an empty data directory: the story, the
// opening screen, the shop with 20000, a gun bought and chosen, the lobby,
// level 1, the pause menu and its continue, the opening overlay, the end of
// the level, the shop from the result screen and the lobby again.
#include "LSFailure.h"
#include "LSGameMenu.h"
#include "LSGameViewLayer.h"
#include "LSLobbyViewLayer.h"
#include "LSOpeningViewLayer.h"
#include "LSShop.h"
#include "ScreenFixture.h"
#include "StatusCodes.h"

namespace {

using screens::find;

class NewPlayerPath : public screens::ScreenTest {
protected:
    void SetUp() override {}  // the launch is the first step of the path
    void expectSave(int money, int awpNo, int highestLevel, int currentLevel) {
        EXPECT_EQ(gameInfo("money"), money);
        EXPECT_EQ(gameInfo("awpNo"), awpNo);
        EXPECT_EQ(gameInfo("level"), highestLevel);
        EXPECT_EQ(gameInfo("currentLevel"), currentLevel);
        EXPECT_EQ(h.sqlInt("select count(*) from gameInfo"), 1);
    }
};

TEST_F(NewPlayerPath, FromTheStoryToTheLobbyAgain) {
    h.launch();
    h.step();
    ASSERT_EQ(topName(), "HelloWorld");
    expectSave(20000, 0, 1, 1);

    // The story, cut short by a touch, shrinks into the opening screen.
    h.wait(2.0);
    h.tap({400, 240});
    h.wait(1.2);
    ASSERT_EQ(topName(), "LSOpeningViewLayer");

    // No gun yet: continue opens the shop.
    h.tap({600, 150});
    h.step();
    auto* shop = dynamic_cast<LSShop*>(top());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getMoney(), 20000);
    tapNode(shop->getTableView()->cellAtIndex(0)->getChildByTag(1));  // buy the first sniper rifle
    expectSave(14500, 0, 1, 1);
    EXPECT_EQ(weaponInfo("hasBuy", 1), 1);
    EXPECT_EQ(weaponInfo("bulletNum", 1), 120);
    tapNode(shop->getTableView()->cellAtIndex(0)->getChildByTag(10));  // and use it
    expectSave(14500, 1, 1, 1);
    tapNode(screens::findFrame(shop, "LSBack.png"));
    ASSERT_EQ(topName(), "LSOpeningViewLayer");

    // New game opens the lobby now; level 1 starts the battle.
    h.tap({550, 250});
    h.step();
    auto* lobby = dynamic_cast<LSLobbyViewLayer*>(top());
    ASSERT_NE(lobby, nullptr);
    tapNode(lobby->getTableView()->cellAtIndex(0)->getChildByTag(1));
    ASSERT_EQ(topName(), "LSGameViewLayer");
    LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer();
    ASSERT_NE(battle, nullptr);
    expectSave(14500, 1, 1, 1);

    // Pause and continue, then the back key, home and the overlay's continue.
    h.wait(1.0);
    tapNode(battle->getMenuButton());
    auto* menu = find<LSGameMenu>(battle, "LSGameMenu");
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getChildByTag(LSGameMenu::kContinue));
    h.wait(1.0);
    h.back();
    h.step();
    menu = find<LSGameMenu>(battle, "LSGameMenu");
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getChildByTag(LSGameMenu::kHome));
    ASSERT_NE(find<LSOpeningViewLayer>(battle, "LSOpeningViewLayer"), nullptr);
    h.tap({600, 150});
    h.step();
    EXPECT_EQ(find<LSOpeningViewLayer>(battle, "LSOpeningViewLayer"), nullptr);

    // The level ends, lost at the latest when the countdown runs out.
    LSFailure* failure = nullptr;
    for (int second = 0; second < 300 && !failure; ++second) {
        h.wait(1.0);
        failure = find<LSFailure>(battle, "LSFailure");
        ASSERT_EQ(find<engine::Node>(battle, "LSVictory"), nullptr) << "nobody fired a shot";
    }
    ASSERT_NE(failure, nullptr);
    const int moneyAfterLevel = gameInfo("money");
    EXPECT_GE(moneyAfterLevel, 14500);

    // The failure screen's shop, and back to the same failure screen.
    tapNode(screens::findFrame(failure, "LSGameOverShop.png"));
    auto* resultShop = find<LSShop>(failure, "LSShop");
    ASSERT_NE(resultShop, nullptr);
    EXPECT_EQ(resultShop->getMoney(), moneyAfterLevel);
    h.back();
    h.step();
    EXPECT_EQ(find<LSShop>(failure, "LSShop"), nullptr);

    // Select leads to the lobby, where only level 1 is open.
    tapNode(screens::findFrame(failure, "LSGameOverSelect.png"));
    ASSERT_EQ(topName(), "LSLobbyViewLayer");
    expectSave(moneyAfterLevel, 1, 1, 1);

    EXPECT_EQ(screenCodes(h.statusCodes()),
              std::vector<int>({kStatusOpening, kStatusShop, kStatusOpening, kStatusLobby, kStatusBattle,
                                kStatusPauseMenu, kStatusBattle, kStatusPauseMenu, kStatusOpening, kStatusBattle,
                                kStatusFailure, kStatusShop, kStatusFailure, kStatusLobby}));
}

}  // namespace
