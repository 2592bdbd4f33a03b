// The title screen in both of its roles: a scene of its own, and the overlay
// the pause menu's home button lays over a paused battle.
#include "LSAdHandler.h"
#include "LSGameSettingView.h"
#include "LSGameViewLayer.h"
#include "LSLobbyViewLayer.h"
#include "LSOpeningView.h"
#include "LSOpeningViewLayer.h"
#include "LSShop.h"
#include "ScreenFixture.h"

namespace {

using screens::find;
using screens::findByName;

// Button centres (the pictures are centred on their positions).
constexpr engine::Vec2 kNewGame{550, 250}, kContinue{600, 150}, kShare{390, 50}, kShop{530, 50}, kOptions{670, 50};

// Each test starts with the opening screen up as its own scene, on a save in which no gun has been
// chosen.
class OpeningScreen : public screens::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        show(LSOpeningView::scene());
    }
    // Runs after `SetUp` has already shown the screen. A test that then taps without showing it
    // again relies on the opening screen looking at the save when a button is tapped, not when it
    // is built.
    void chooseRifle(int currentLevel) {
        h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=120 where weaponNo=1");
        h.sqlExec("update gameInfo set awpNo=1, currentLevel=" + std::to_string(currentLevel));
    }
};

TEST_F(OpeningScreen, EnteringReportsTwo) {
    // Run directly and not through `show`, because the code lists in these tests leave out the
    // entry of a screen brought up by `show`.
    h.runScene(LSOpeningView::scene());
    EXPECT_EQ(topName(), "LSOpeningViewLayer");
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusOpening}));
}

TEST_F(OpeningScreen, FreshSaveSendsContinueNewGameAndShopToTheShopScene) {
    for (const engine::Vec2 button : {kContinue, kNewGame, kShop}) {
        SCOPED_TRACE(testing::Message() << "button at " << button.x << "," << button.y);
        show(LSOpeningView::scene());
        // `mytag` is static and would still hold `kAsScene` from the round before. Overwriting it
        // first proves that this very tap set it.
        LSShop::setMytag(7);
        h.tap(button);
        h.step();
        EXPECT_EQ(topName(), "LSShop");
        EXPECT_EQ(LSShop::mytag, LSShop::kAsScene);
        EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusShop}));
        // The stand-alone shop leads back to a new opening screen.
        h.back();
        h.step();
        EXPECT_EQ(topName(), "LSOpeningViewLayer");
        // The trace is not cleared between the two checks, so the shop's code still leads the
        // list.
        EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusShop, kStatusOpening}));
    }
}

TEST_F(OpeningScreen, WithAGunChosenContinueStartsTheLastLevelAndNewGameOpensTheLobby) {
    // The 3 goes into the save as the current level, and `getLevel` must return it once continue
    // has started the battle.
    chooseRifle(3);
    h.tap(kNewGame);
    h.step();
    EXPECT_EQ(topName(), "LSLobbyViewLayer");
    EXPECT_EQ(LSLobbyViewLayer::mytag, LSLobbyViewLayer::kAsScene);

    // New game has replaced the opening scene with the lobby, so continue needs a new opening
    // screen to be tapped on.
    show(LSOpeningView::scene());
    h.tap(kContinue);
    h.step();
    EXPECT_EQ(topName(), "LSGameViewLayer");
    EXPECT_EQ(LSGameViewLayer::getLevel(), 3);
}

TEST_F(OpeningScreen, ShareOnlyReportsTenAndBackOnlyReportsOne) {
    h.tap(kShare);
    h.step();
    h.back();
    h.step();
    // Both actions only report a code. Neither opens a screen, which is why the opening layer is
    // still on top below.
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusShare, kStatusOpeningBackKey}));
    EXPECT_TRUE(h.traced("log Android- KeyBackClicked!"));
    EXPECT_EQ(topName(), "LSOpeningViewLayer");
    // The title and the background are no buttons.
    h.tap({550, 380});
    h.tap({100, 400});
    h.step();
    // The same list as before: the two extra taps reported nothing.
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusShare, kStatusOpeningBackKey}));
}

TEST_F(OpeningScreen, OptionsOverTheSceneCloseIntoANewOpeningScene) {
    // Kept to be compared with the layer on top after the settings close.
    auto* opening = top();
    h.tap(kOptions);
    h.step();
    auto* settings = find<LSGameSettingView>(opening, "LSGameSettingView");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(LSGameSettingView::mytag, LSGameSettingView::kOverOpeningScene);
    // The settings lie on the opening layer as its child, so that layer must stop taking touches
    // while they are open.
    EXPECT_FALSE(static_cast<engine::Layer*>(opening)->isTouchEnabled());
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusSettings}));
    h.back();
    h.step();
    // The old and the new screen share a name, so only the pointers show that closing the settings
    // built a new one.
    EXPECT_NE(top(), opening);
    EXPECT_EQ(topName(), "LSOpeningViewLayer");
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusSettings, kStatusOpening}));
}

// The overlay: the pause menu's home button over a running battle.
class OpeningScreenOverlay : public screens::ScreenTest {
protected:
    // Walks to the overlay the way a player does: battle, pause menu, home. The save and the level
    // are set before the battle scene is made, and each step asserts that its screen is up before
    // the next one uses it.
    void SetUp() override {
        ScreenTest::SetUp();
        h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=120 where weaponNo=1");
        h.sqlExec("update gameInfo set awpNo=1");
        LSGameViewLayer::setLevel(1);
        show(LSGameViewLayer::scene());
        battle = LSGameViewLayer::sharedLSGameViewLayer();
        ASSERT_NE(battle, nullptr);
        // Lets the countdown drop below its starting value. Without this a new battle would show
        // the same time as the paused one and `isNewBattle` could not tell them apart.
        h.wait(2.5);
        pausedTimeLeft = battle->getTimeLeft();
        battle->onBackKey();  // the pause menu, as the back key opens it
        h.step();
        ASSERT_NE(findByName(battle, "LSGameMenu"), nullptr);
        h.tap(screens::centreOf(findByName(battle, "LSGameMenu")->getChildByTag(4)));  // home
        h.step();
        overlay = find<LSOpeningViewLayer>(battle, "LSOpeningViewLayer");
        ASSERT_NE(overlay, nullptr);
        // Leaves the trace empty, so the tests see only what happens from the overlay on.
        h.clearTrace();
    }
    // A battle started afresh shows more time than the paused one.
    bool isNewBattle() const {
        // Asks for the current battle layer instead of using `battle`, which may be gone once
        // another scene runs. If the old battle paused at 57, a new one showing 60 counts as new.
        // Ask soon after the start, before the new countdown has fallen to the paused value.
        LSGameViewLayer* now = LSGameViewLayer::sharedLSGameViewLayer();
        return now && now->getTimeLeft() > pausedTimeLeft;
    }
    LSGameViewLayer* battle = nullptr;
    LSOpeningViewLayer* overlay = nullptr;
    // The time at the moment of pausing, the mark that both the resume test and `isNewBattle`
    // measure against.
    int pausedTimeLeft = 0;
};

TEST_F(OpeningScreenOverlay, ContinueResumesTheSameBattle) {
    EXPECT_EQ(LSOpeningViewLayer::mytag, LSOpeningViewLayer::kOverPausedBattle);
    // Time passes under the overlay first, so a countdown that kept running would show up in the
    // next check.
    h.wait(2.0);
    EXPECT_EQ(battle->getTimeLeft(), pausedTimeLeft) << "the battle stays paused under the overlay";
    h.tap(kContinue);
    h.step();
    EXPECT_EQ(findByName(battle, "LSOpeningViewLayer"), nullptr);
    // The running scene is still the battle's own parent, so continue removed the overlay and did
    // not start another scene.
    EXPECT_EQ(h.runningScene(), battle->getParent());
    EXPECT_TRUE(battle->isTouchEnabled());
    EXPECT_TRUE(battle->isKeypadEnabled());
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusBattle}));
    h.wait(2.0);
    // A falling countdown shows that the battle really runs again, beyond having its input back.
    EXPECT_LT(battle->getTimeLeft(), pausedTimeLeft);
}

// Each screen the overlay opens lies on it, turns its input off and hands it back when closed.
TEST_F(OpeningScreenOverlay, ScreensOpenedOverItGiveControlBack) {
    struct Case {
        engine::Vec2 button;
        const char* screen;
        int enterCode;
    };
    for (const Case c : {Case{kNewGame, "LSLobbyViewLayer", kStatusLobby},
                         Case{kOptions, "LSGameSettingView", kStatusSettings}, Case{kShop, "LSShop", kStatusShop}}) {
        SCOPED_TRACE(c.screen);
        // Cleared in each round, so the list at the end holds just this screen's entry and the
        // return to the overlay.
        h.clearTrace();
        h.tap(c.button);
        h.step();
        // Searched for under the overlay, not in the scene, which proves that the screen was
        // opened as a child of it.
        engine::Node* screen = findByName(overlay, c.screen);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getZOrder(), 3);
        EXPECT_FALSE(overlay->isTouchEnabled());
        EXPECT_FALSE(overlay->isKeypadEnabled());
        h.back();
        h.step();
        EXPECT_EQ(findByName(overlay, c.screen), nullptr);
        EXPECT_TRUE(overlay->isTouchEnabled());
        EXPECT_TRUE(overlay->isKeypadEnabled());
        EXPECT_EQ(h.statusCodes(), std::vector<int>({c.enterCode, kStatusOpening}));
    }
    // The tags are static and outlive the screens that used them, so all three can be checked
    // after the loop. They are what sends each screen back to the overlay and not to a new opening
    // scene.
    EXPECT_EQ(LSLobbyViewLayer::mytag, LSLobbyViewLayer::kOverOpeningOverlay);
    EXPECT_EQ(LSGameSettingView::mytag, LSGameSettingView::kOverOpeningOverlay);
    EXPECT_EQ(LSShop::mytag, LSShop::kOverOpeningOverlay);
}

TEST_F(OpeningScreenOverlay, ALevelTappedInTheLobbyOverItStartsANewBattle) {
    h.tap(kNewGame);
    h.step();
    auto* lobby = find<LSLobbyViewLayer>(overlay, "LSLobbyViewLayer");
    ASSERT_NE(lobby, nullptr);
    engine::TableViewCell* row = lobby->getTableView()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // Level 1 is also the level of the paused battle, so the level number could not show a
    // restart. The time left does.
    h.tap(screens::centreOf(row->getChildByTag(1)));
    h.step();
    EXPECT_EQ(topName(), "LSGameViewLayer");
    EXPECT_TRUE(isNewBattle());
}

// After the overlay, the next opening scene is a scene of its own again.
TEST_F(OpeningScreenOverlay, AnOpeningSceneReachedAfterwardsStartsANewBattle) {
    // Replaces the paused battle and its overlay with a fresh opening scene. The tag still says
    // `kOverPausedBattle` from the overlay and has to return to `kAsScene`, or continue would try
    // to resume a battle that is no longer there.
    show(LSOpeningView::scene());
    EXPECT_EQ(LSOpeningViewLayer::mytag, LSOpeningViewLayer::kAsScene);
    h.tap(kContinue);
    h.step();
    EXPECT_EQ(topName(), "LSGameViewLayer");
    EXPECT_TRUE(isNewBattle());
}

}  // namespace
