// The settings panel over the opening scene: three switches stored at once, and closing it.
#include "LSAdHandler.h"
#include "LSGameSettingView.h"
#include "LSOpeningView.h"
#include "ScreenFixture.h"

namespace {

using screens::centreOf;
using screens::find;
using screens::frameOf;

// Fixture that opens the settings panel over the opening scene by tapping its options corner.
// `opening` keeps the layer that was on top then, so that a test can tell whether closing the
// panel brought a new one.
class Settings : public screens::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        show(LSOpeningView::scene());
        opening = top();
        h.tap({670, 50});  // options
        h.step();
        settings = find<LSGameSettingView>(opening, "LSGameSettingView");
        ASSERT_NE(settings, nullptr);
        // Comes last, so opening the panel leaves nothing in the trace that the tests read.
        h.clearTrace();
    }
    // Falls back to false, so a missing key reads as switched off.
    static bool stored(const char* key) { return engine::UserDefault::instance().getBoolForKey(key, false); }

    engine::Node* opening = nullptr;
    LSGameSettingView* settings = nullptr;
};

// Takes each switch from on to off and back. A tap replaces the node with one under the
// neighbouring tag, so every step looks the switch up again.
TEST_F(Settings, EachSwitchFlipsItsPictureAndItsStoredValueBothWays) {
    struct Case {
        // The off state sits at onTag + 1, which gives the pairs 1 and 2, 3 and 4, 5 and 6.
        int onTag;
        const char* key;
        const char* onPicture;
        const char* offPicture;
    };
    // Effect and vibration use the same pictures, so the stored key is what tells these two cases
    // apart.
    for (const Case c : {Case{1, "hasMusic", "LSGameMenuMusic.png", "LSGameMenuNoMusic.png"},
                         Case{3, "hasEffect", "LSGameMenuEffect.png", "LSGameMenuNoEffect.png"},
                         Case{5, "hasVibration", "LSGameMenuEffect.png", "LSGameMenuNoEffect.png"}}) {
        SCOPED_TRACE(c.key);
        engine::Node* on = settings->getChildByTag(c.onTag);
        ASSERT_NE(on, nullptr);
        // Copied before the tap, because the tap takes this node out of the panel and its
        // successor must appear at the same place.
        const engine::Vec2 at = on->getPosition();
        EXPECT_TRUE(stored(c.key));
        tapNode(on);
        engine::Node* off = settings->getChildByTag(c.onTag + 1);
        ASSERT_NE(off, nullptr);
        EXPECT_EQ(settings->getChildByTag(c.onTag), nullptr);
        EXPECT_EQ(frameOf(off), c.offPicture);
        EXPECT_EQ(off->getPosition(), at);
        EXPECT_FALSE(stored(c.key));
        tapNode(off);
        ASSERT_NE(settings->getChildByTag(c.onTag), nullptr);
        EXPECT_EQ(frameOf(settings->getChildByTag(c.onTag)), c.onPicture);
        EXPECT_TRUE(stored(c.key));
    }
    // The other switches stayed where they were.
    for (int tag : {1, 3, 5}) EXPECT_NE(settings->getChildByTag(tag), nullptr) << tag;
}

// Written through at once: a second reader of the settings file sees the switch.
TEST_F(Settings, StoredValuesAreInTheSettingsFileAtOnce) {
    // Flips music and vibration and leaves effects alone, so the reader below must find both
    // changed and unchanged values.
    tapNode(settings->getChildByTag(1));
    tapNode(settings->getChildByTag(5));
    engine::UserDefault fromFile;
    // Each fallback is the opposite of what is expected, so a value missing from the file cannot
    // pass by default.
    EXPECT_FALSE(fromFile.getBoolForKey("hasMusic", true));
    EXPECT_TRUE(fromFile.getBoolForKey("hasEffect", false));
    EXPECT_FALSE(fromFile.getBoolForKey("hasVibration", true));
}

TEST_F(Settings, MusicAndVibrationCodes) {
    tapNode(settings->getChildByTag(1));  // music off
    EXPECT_TRUE(h.traced("music stop"));
    tapNode(settings->getChildByTag(2));  // music on
    EXPECT_TRUE(h.traced("music bkMusic.mp3"));
    tapNode(settings->getChildByTag(5));  // vibration off: no code
    // The trace has not been cleared since SetUp, so this also shows that the two music taps
    // reported no code.
    EXPECT_TRUE(h.statusCodes().empty());
    tapNode(settings->getChildByTag(6));  // vibration on: once
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusBlastVibration}));
}

TEST_F(Settings, APressThatSlidesOffItsSwitchChangesNothing) {
    const engine::Vec2 p = centreOf(settings->getChildByTag(1));
    h.down(0, p);
    h.step();
    // The release lands 200 points to the right of the press, so the switch gets a beginning
    // without a matching end.
    h.up(0, {p.x + 200, p.y});
    h.step();
    EXPECT_NE(settings->getChildByTag(1), nullptr);
    EXPECT_TRUE(stored("hasMusic"));
}

// Closing happens when a touch begins outside the panel, wherever it ends.
TEST_F(Settings, ATouchBeginningOutsideThePanelClosesIntoANewOpeningScene) {
    const engine::Rect panel = screens::worldBox(settings->getBackground());
    // The press below is at y = 1, so the panel has to start higher for that point to lie outside
    // it. This stops the test if the layout changes.
    ASSERT_GT(panel.getMinY(), 2.0f) << "the panel leaves no room below it";
    const engine::Vec2 musicSwitch = centreOf(settings->getChildByTag(1));
    h.down(0, {400, 1});
    h.step();
    // Released on the music switch on purpose: the stored value must stay on, because the touch
    // did not begin there.
    h.up(0, musicSwitch);
    h.step();
    EXPECT_TRUE(stored("hasMusic"));
    // Only the pointer values are compared; the old layer is not used again, as the new scene has
    // replaced it.
    EXPECT_NE(top(), opening);
    EXPECT_EQ(topName(), "LSOpeningViewLayer");
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusOpening}));
}

TEST_F(Settings, ATouchInsideThePanelBesideTheSwitchesDoesNothing) {
    const engine::Rect panel = screens::worldBox(settings->getBackground());
    // Five points in from the bottom right corner: inside the panel, where no switch lies.
    h.tap({panel.getMaxX() - 5, panel.getMinY() + 5});
    h.step();
    EXPECT_EQ(top(), opening);
    EXPECT_NE(find<LSGameSettingView>(opening, "LSGameSettingView"), nullptr);
}

}  // namespace
