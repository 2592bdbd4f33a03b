// Every screen's back key first writes the one platform log line, once, and
// only the screen on top hears it.
#include <functional>

#include "LSGameViewLayer.h"
#include "LSLobbyView.h"
#include "LSLobbyViewLayer.h"
#include "LSOpeningView.h"
#include "LSOpeningViewLayer.h"
#include "LSPlaceChoosingView.h"
#include "LSShop.h"
#include "ScreenFixture.h"

namespace {

using screens::findByName;

// One screen to test. `bringUp` runs after the fixture's set-up and has to leave the layer named
// in `hears` in the running scene.
struct BackKeyCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* label;
    const char* hears;  // the layer whose back key it is
    std::function<void(GameHarness&)> bringUp;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `BackKeyCase`. Without it a failing case would be printed as raw bytes.
void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.label; }

// Puts weapon 1 into the save and sets the level before the scene is made, then lets the battle
// run for a second. It serves both the battle case and the pause menu case.
void battle(GameHarness& h) {
    h.sqlExec("update weaponInfo set hasBuy=1, bulletNum=120 where weaponNo=1");
    h.sqlExec("update gameInfo set awpNo=1");
    LSGameViewLayer::setLevel(1);
    h.runScene(LSGameViewLayer::scene());
    h.wait(1.0);
}

// Shows the opening screen as its own scene and taps one point on it. `mytag` is static and may
// still hold the role an earlier test gave it, so it is set before the scene is made.
void openingWith(GameHarness& h, engine::Vec2 button) {
    LSOpeningViewLayer::setMytag(LSOpeningViewLayer::kAsScene);
    h.runScene(LSOpeningView::scene());
    h.tap(button);
    h.step();
}

class BackKey : public screens::ScreenTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, LogsTheLineOnceFromTheScreenOnTop) {
    GetParam().bringUp(h);
    engine::Node* hearer = findByName(h.runningScene(), GetParam().hears);
    ASSERT_NE(hearer, nullptr) << GetParam().hears << " is not up";
    // Drops whatever was traced while the screen came up, so that the count below covers the one
    // key press.
    h.clearTrace();
    h.back();
    h.step();
    // The exact count is what proves that the screens underneath stay silent: with the settings
    // open over the title screen, a second listener would make it 2.
    EXPECT_EQ(h.countTraced("log Android- KeyBackClicked!"), 1);
}

// Each label ends up in the test name, as in
// Screens/BackKey.LogsTheLineOnceFromTheScreenOnTop/shop.
INSTANTIATE_TEST_SUITE_P(Screens, BackKey,
                         ::testing::Values(BackKeyCase{"opening", "LSOpeningViewLayer",
                                                       [](GameHarness& h) {
                                                           // A point off the screen hits no button, so the
                                                           // opening screen itself stays on top.
                                                           openingWith(h, {-100, -100});
                                                       }},
                                           BackKeyCase{"settings", "LSGameSettingView",
                                                       [](GameHarness& h) {
                                                           // The centre of the options button, which opens the
                                                           // settings over the opening screen.
                                                           openingWith(h, {670, 50});
                                                       }},
                                           BackKeyCase{"lobby", "LSLobbyViewLayer",
                                                       [](GameHarness& h) {
                                                           LSLobbyViewLayer::setMytag(LSLobbyViewLayer::kAsScene);
                                                           h.runScene(LSLobbyView::scene());
                                                       }},
                                           BackKeyCase{
                                               "placeChoosing", "LSPlaceChoosingViewLayer",
                                               [](GameHarness& h) { h.runScene(LSPlaceChoosingView::scene()); }},
                                           BackKeyCase{"shop", "LSShop",
                                                       [](GameHarness& h) {
                                                           LSShop::setMytag(LSShop::kAsScene);
                                                           h.runScene(LSShop::scene());
                                                       }},
                                           BackKeyCase{"battle", "LSGameViewLayer", battle},
                                           BackKeyCase{"pauseMenu", "LSGameMenu",
                                                       [](GameHarness& h) {
                                                           battle(h);
                                                           LSGameViewLayer* layer =
                                                               LSGameViewLayer::sharedLSGameViewLayer();
                                                           // A failed assertion here leaves only this lambda;
                                                           // the test body then stops at its own check that the
                                                           // hearer is up.
                                                           ASSERT_NE(layer, nullptr);
                                                           h.tap(screens::centreOf(layer->getMenuButton()));
                                                           h.step();
                                                       }}),
                         [](const auto& tc) { return std::string(tc.param.label); });

}  // namespace
