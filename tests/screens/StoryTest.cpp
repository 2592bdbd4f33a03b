// The story of the first launch, typed one character per frame on two pages.
#include <filesystem>

#include "HelloWorld.h"
#include "LSAdHandler.h"
#include "ScreenFixture.h"

namespace {

class Story : public screens::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        h.clearTrace();
        h.runScene(HelloWorld::scene());
        story = dynamic_cast<HelloWorld*>(top());
        ASSERT_NE(story, nullptr);
    }
    std::string shown() const { return story->getTextLabel()->getString(); }
    // Frames until the label shows exactly `text`; -1 when it never does.
    long framesUntil(const std::string& text, long limit = 600) {
        for (long n = 0; n <= limit; ++n) {
            if (shown() == text) return n;
            h.step();
        }
        return -1;
    }
    HelloWorld* story = nullptr;
};

TEST_F(Story, TheTextIsTheFourParagraphs) {
    const std::string& text = story->getStoryText();
    ASSERT_EQ(text.size(), 490u);
    EXPECT_EQ(text.substr(0, 4), "The ");
    EXPECT_EQ(text.find('\n'), 157u);
    EXPECT_EQ(text.substr(152, 6), ".....\n");
    EXPECT_EQ(text.find("hostage.\n"), 258u);
    EXPECT_EQ(text.find("sniper\nrifle"), 420u);
    EXPECT_EQ(text.substr(text.size() - 12), "luck to you.");
}

TEST_F(Story, TwoPagesOneCharacterPerFrame) {
    const std::string& text = story->getStoryText();
    const std::string page1 = text.substr(0, 322), page2 = text.substr(322);
    ASSERT_EQ(page1.substr(page1.size() - 8), "suitable");
    ASSERT_EQ(page2.substr(0, 8), " weapons");

    // Growing by one character a frame from the first.
    const std::size_t start = shown().size();
    ASSERT_LE(start, 2u);
    h.step(10);
    EXPECT_EQ(shown(), text.substr(0, start + 10));
    EXPECT_EQ(framesUntil(page1), static_cast<long>(322 - start - 10));
    h.step();
    EXPECT_EQ(shown(), " ") << "the page turns: page 2 starts with the space before weapons";
    EXPECT_EQ(framesUntil(page2), static_cast<long>(page2.size() - 1));
    h.step(120);
    EXPECT_EQ(shown(), page2) << "the last page stays";
    EXPECT_FALSE(story->isScheduled("typing"));
    EXPECT_FALSE(story->isScheduled("updateEffect"));
}

TEST_F(Story, TheTypewriterSoundsEveryFourSecondsUntilTheEnd) {
    // Effects are on after a launch: the sound plays when the story is built,
    // then every 4 s while typing lasts (about 8.2 s).
    h.wait(12.0);
    EXPECT_EQ(h.countTraced("effect type_writer.mp3"), 3);
}

TEST_F(Story, WithEffectsOffItIsSilent) {
    engine::UserDefault::instance().setBoolForKey("hasEffect", false);
    h.clearTrace();
    h.runScene(HelloWorld::scene());
    h.wait(12.0);
    EXPECT_EQ(h.countTraced("effect type_writer.mp3"), 0);
}

TEST_F(Story, ATouchLeadsToTheOpeningScreenThroughTheShrinkAndGrow) {
    h.step(30);
    h.tap({400, 240});
    EXPECT_FALSE(story->isScheduled("typing"));
    EXPECT_FALSE(story->isScheduled("updateEffect"));
    h.step(55);
    EXPECT_FALSE(h.traced("scene LSOpeningViewLayer")) << "still shrinking and growing";
    h.step(10);
    EXPECT_TRUE(h.traced("scene LSOpeningViewLayer"));
    EXPECT_EQ(h.statusCodes(), std::vector<int>({kStatusOpening}));
}

}  // namespace

namespace {

// Without its picture the story cannot be built; the game goes on from the title screen.
TEST(StoryWithoutItsPicture, TheFirstLaunchOpensTheTitleScreen) {
    GameHarness h;
    const std::string noAssets = h.dataDir() + "no-assets/";
    std::filesystem::create_directories(noAssets);
    engine::FileUtils::instance().setResourceRoot(noAssets);
    h.launch();
    h.step();
    EXPECT_EQ(h.mainLayer() ? h.mainLayer()->getName() : "", "LSOpeningViewLayer");
    EXPECT_TRUE(h.traced("log HelloWorld: story picture missing, opening the title screen"));
    EXPECT_EQ(h.sqlInt("select money from gameInfo"), 20000);
}

}  // namespace
