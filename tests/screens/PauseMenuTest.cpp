// The pause menu over a running battle: its buttons, its switches and what it swallows.
#include "LSAdHandler.h"
#include "LSGameMenu.h"
#include "LSGameViewLayer.h"
#include "LSOpeningViewLayer.h"
#include "LSShop.h"
#include "ScreenFixture.h"

namespace {

using screens::centreOf;
using screens::find;

// Counts the touches that reach the multi-touch handlers.
class TouchProbe : public engine::Layer {
public:
    // Touches are enabled only after the base class has initialised, and a failed base init is
    // passed on so that create can report it.
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Adds the number of touches rather than one per call, so two fingers landing together count
    // as 2. Moves and ends are not counted.
    void onTouchesBegan(const engine::TouchList& touches) override { began += static_cast<int>(touches.size()); }
    int began = 0;
};

// Fixture that starts a battle and opens the pause menu through the battle's own button. The node
// pointers are borrowed from the scene tree. `menu` refers to the menu pause() found last, so once
// a button has closed it the tests search by name again instead of using the pointer.
class PauseMenu : public screens::ScreenTest {
protected:
    void startBattle(int level) {
        // Both updates go in before the scene is built, so the new battle finds weapon 1 bought,
        // with 120 bullets, and named in awpNo.
        h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=120 where weaponNo=1");
        h.sqlExec("update gameInfo set awpNo=1");
        // The level is static state, so it is set before scene() creates the battle.
        LSGameViewLayer::setLevel(level);
        show(LSGameViewLayer::scene());
        battle = LSGameViewLayer::sharedLSGameViewLayer();
        // A failing ASSERT returns from the enclosing function, which is why the helpers that use
        // it return void.
        ASSERT_NE(battle, nullptr);
        // Lets the countdown drop before the pause. The replay test relies on this: a restarted
        // level must show more time than pausedTimeLeft.
        h.wait(2.5);
        pause();
    }
    // Through the battle's own menu button.
    void pause() {
        ASSERT_NE(battle->getMenuButton(), nullptr);
        // Cleared right before the tap, so the status codes a test reads begin with the one the
        // pause itself reports.
        h.clearTrace();
        tapNode(battle->getMenuButton());
        menu = find<LSGameMenu>(battle, "LSGameMenu");
        ASSERT_NE(menu, nullptr);
        // Read with the menu already open; this is the mark that resumed() compares against.
        pausedTimeLeft = battle->getTimeLeft();
    }
    engine::Node* button(int tag) const { return menu->getChildByTag(tag); }
    // Runs the game for 2 seconds and checks that the countdown has fallen below the mark. An
    // equal value means the battle is still paused. The call itself moves the game on, and the
    // mark stays as pause() left it.
    bool resumed() {
        h.wait(2.0);
        return battle->getTimeLeft() < pausedTimeLeft;
    }

    LSGameViewLayer* battle = nullptr;
    LSGameMenu* menu = nullptr;
    int pausedTimeLeft = 0;
};

TEST_F(PauseMenu, OpeningReportsSevenAndTakesTheBattlesInput) {
    startBattle(1);
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusPauseMenu}));
    EXPECT_EQ(menu->getZOrder(), 4);
    EXPECT_FALSE(battle->isTouchEnabled());
    EXPECT_FALSE(battle->isKeypadEnabled());
    h.wait(2.0);
    EXPECT_EQ(battle->getTimeLeft(), pausedTimeLeft);
    for (int tag = 1; tag <= 4; ++tag) EXPECT_NE(button(tag), nullptr) << tag;
}

// Continue and the back key resume the battle where it stood, once.
TEST_F(PauseMenu, ContinueAndTheBackKeyResumeTheBattle) {
    // Each round needs a battle of its own, because leaving the menu ends the paused state that
    // the other way out has to start from.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "continue");
        startBattle(1);
        // Drops the code reported on opening, so the list below must hold a single kStatusBattle;
        // resuming twice would add a second one.
        h.clearTrace();
        backBy(byKey, button(LSGameMenu::kContinue));
        EXPECT_EQ(find<LSGameMenu>(battle, "LSGameMenu"), nullptr);
        EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusBattle}));
        EXPECT_TRUE(battle->isTouchEnabled());
        EXPECT_TRUE(battle->isKeypadEnabled());
        EXPECT_TRUE(resumed());
    }
}

// The menu claims every touch and nothing beneath it sees one.
TEST_F(PauseMenu, TheMenuSwallowsEveryTouch) {
    startBattle(1);
    auto* probe = engine::create<TouchProbe>();
    // Order -1 puts the probe beneath the battle in the running scene, so a touch counts there
    // only if the layers above let it through.
    h.runningScene()->addChild(probe, -1);
    h.tap({400, 10});
    h.tap({10, 470});
    h.step();
    EXPECT_EQ(probe->began, 0);
    // The probe goes before Continue is tapped, and a new one with a zero count is added after the
    // menu has closed. The tap on the button therefore cannot count towards the 1 expected below.
    probe->removeFromParent();
    tapNode(button(LSGameMenu::kContinue));
    h.runningScene()->addChild(probe = engine::create<TouchProbe>(), -1);
    h.tap({400, 10});
    EXPECT_EQ(probe->began, 1) << "once the menu is gone, touches reach the layers again";
}

TEST_F(PauseMenu, OnlyAPressThatBeginsAndEndsOnAButtonActs) {
    startBattle(1);
    const engine::Vec2 on = centreOf(button(LSGameMenu::kContinue));
    const engine::Vec2 off{on.x + 300, on.y};
    // The first round presses on Continue and releases 300 points to the right; the second does
    // the reverse. Neither may close the menu, which lets the second round reuse the same one.
    for (const auto& [from, to] : {std::pair{on, off}, std::pair{off, on}}) {
        h.down(0, from);
        h.step();
        h.up(0, to);
        h.step();
        EXPECT_NE(find<LSGameMenu>(battle, "LSGameMenu"), nullptr);
    }
    EXPECT_FALSE(resumed());
}

TEST_F(PauseMenu, MusicComesBackByTheLevelsParity) {
    // Level 4 stands for the even levels and level 5 for the odd ones, each with its own track.
    for (const auto& [level, music] : {std::pair{4, "music bkMusic2.mp3"}, std::pair{5, "music bkMusic.mp3"}}) {
        SCOPED_TRACE(level);
        startBattle(level);
        tapNode(button(LSGameMenu::kMusicOn));
        EXPECT_TRUE(h.traced("music stop"));
        // The fallback is the opposite of the expected value, here and in the later check, so a
        // missing key fails the test too.
        EXPECT_FALSE(engine::UserDefault::instance().getBoolForKey("hasMusic", true));
        // Switching replaces the button with one under another tag, so it is looked up again
        // rather than kept from before the tap.
        ASSERT_NE(button(LSGameMenu::kMusicOff), nullptr);
        EXPECT_EQ(button(LSGameMenu::kMusicOn), nullptr);
        h.clearTrace();
        tapNode(button(LSGameMenu::kMusicOff));
        EXPECT_TRUE(h.traced(music));
        EXPECT_TRUE(engine::UserDefault::instance().getBoolForKey("hasMusic", false));
    }
}

// The switches stay with the settings, and the next menu is built from them.
TEST_F(PauseMenu, SwitchValuesSurviveTheMenu) {
    startBattle(1);
    tapNode(button(LSGameMenu::kEffectOn));
    EXPECT_FALSE(engine::UserDefault::instance().getBoolForKey("hasEffect", true));
    EXPECT_NE(find<LSGameMenu>(battle, "LSGameMenu"), nullptr) << "the switches leave the menu open";
    tapNode(button(LSGameMenu::kContinue));
    // Opens a second menu and points `menu` at it, so the checks below look at buttons built after
    // the switch was changed.
    pause();
    EXPECT_NE(button(LSGameMenu::kEffectOff), nullptr);
    EXPECT_EQ(button(LSGameMenu::kEffectOn), nullptr);
    EXPECT_NE(button(LSGameMenu::kMusicOn), nullptr);
}

TEST_F(PauseMenu, TheShopOverTheBattleResumesItWhenLeft) {
    startBattle(1);
    tapNode(button(LSGameMenu::kShop));
    auto* shop = find<LSShop>(battle, "LSShop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(find<LSGameMenu>(battle, "LSGameMenu"), nullptr);
    EXPECT_EQ(LSShop::mytag, LSShop::kOverPausedBattle);
    EXPECT_EQ(shop->getZOrder(), 4);
    EXPECT_FALSE(battle->isTouchEnabled());
    // Spends 2 seconds with the shop open to show that closing the menu this way does not restart
    // the clock. The same mark serves again after the shop is left.
    EXPECT_FALSE(resumed());
    h.back();
    h.step();
    EXPECT_EQ(find<LSShop>(battle, "LSShop"), nullptr);
    // Nothing has cleared the trace since pause(), so the list starts with the menu's own code.
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusPauseMenu, kStatusShop, kStatusBattle}));
    EXPECT_TRUE(battle->isTouchEnabled());
    EXPECT_TRUE(battle->isKeypadEnabled());
    EXPECT_TRUE(resumed());
}

TEST_F(PauseMenu, HomeLaysTheOpeningOverlayOnThePausedBattle) {
    startBattle(1);
    tapNode(button(LSGameMenu::kHome));
    auto* opening = find<LSOpeningViewLayer>(battle, "LSOpeningViewLayer");
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->getZOrder(), 4);
    EXPECT_EQ(LSOpeningViewLayer::mytag, LSOpeningViewLayer::kOverPausedBattle);
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusPauseMenu, kStatusOpening}));
    // The opening overlay replaces the menu, but the battle beneath it must stay paused.
    EXPECT_FALSE(resumed());
}

TEST_F(PauseMenu, ReplayStartsTheLevelAgain) {
    startBattle(3);
    tapNode(button(LSGameMenu::kReplay));
    EXPECT_EQ(topName(), "LSGameViewLayer");
    EXPECT_EQ(LSGameViewLayer::getLevel(), 3);
    // Asks for the shared battle again, since `battle` still holds the one from before the replay.
    // More time left than at the pause shows that the countdown started afresh.
    EXPECT_GT(LSGameViewLayer::sharedLSGameViewLayer()->getTimeLeft(), pausedTimeLeft);
}

}  // namespace
