// The native entry glue's logic: the first renderer initialisation launches
// the game, a later one only reloads the drawing state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GameHarness.h"
#include "RendererGlue.h"
#include "engine/Engine.h"

using dunmarrow::android::DrawingStateReload;
using dunmarrow::android::RendererGlue;

namespace {

int scenesEntered(const GameHarness& h) {
    int n = 0;
    for (const auto& line : h.trace()) n += line.rfind("scene ", 0) == 0;
    return n;
}

TEST(RendererGlueTest, FirstInitialisationLaunchesLaterOnesReloadTheDrawingState) {
    GameHarness harness;
    std::vector<std::string> steps;
    int applicationsMade = 0;
    const engine::RefPtr<engine::Node> observer(engine::Node::create());
    engine::NotificationCenter::instance().addObserver(observer.get(), "event_come_to_foreground",
                                                       [&](engine::Ref*) { steps.push_back("notified"); });
    RendererGlue glue(
        [&] {
            ++applicationsMade;
            LaunchOptions options;
            options.seed = 7;
            return std::make_unique<AppDelegate>(options);
        },
        DrawingStateReload{[&] { steps.push_back("reinitialise"); }, [&] { steps.push_back("reloadShaders"); },
                           [&] { steps.push_back("reloadTextures"); }, [&] { steps.push_back("restoreDefaults"); }});

    glue.surfaceCreated(1280, 720);
    EXPECT_EQ(applicationsMade, 1);
    EXPECT_EQ(engine::Director::instance().getFrameSize().width, 1280);
    EXPECT_EQ(engine::Director::instance().getFrameSize().height, 720);
    EXPECT_EQ(scenesEntered(harness), 1);
    EXPECT_NE(engine::Director::instance().getRunningScene(), nullptr);
    EXPECT_TRUE(steps.empty());

    glue.surfaceCreated(1920, 1080);
    glue.surfaceCreated(1920, 1080);
    EXPECT_EQ(applicationsMade, 1);
    const std::vector<std::string> reload{"reinitialise", "reloadShaders", "reloadTextures", "notified",
                                          "restoreDefaults"};
    std::vector<std::string> twice = reload;
    twice.insert(twice.end(), reload.begin(), reload.end());
    EXPECT_EQ(steps, twice);
    EXPECT_EQ(engine::Director::instance().getFrameSize().width, 1280);
    EXPECT_EQ(scenesEntered(harness), 1);

    glue.enterBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    glue.enterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    engine::NotificationCenter::instance().removeAllObservers(observer.get());
}

}  // namespace
