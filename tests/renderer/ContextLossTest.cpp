// The GLES 2.0 renderer through a lost context, as on a phone that went to
// the background: the old context is destroyed with every object in it, a
// new one is made, the renderer rebuilds, and the next frame is the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "BattleFixture.h"
#include "EglOffscreen.h"
#include "GameHarness.h"
#include "GlesRenderer.h"
#include "SdlText.h"

namespace {

using engine::gles2::EglOffscreen;
using engine::gles2::GlesRenderer;

class ContextLoss : public ::testing::Test {
protected:
    void SetUp() override {
        battletest::writeSave(h, battletest::machineGunner());
        h.launch(1);
        h.wait(1);
        if (!gl.isValid()) GTEST_SKIP() << "no GLES 2.0 context without a display on this machine";
        renderer = std::make_unique<GlesRenderer>(std::make_shared<engine::sdl::SdlTextRasteriser>());
        ASSERT_TRUE(renderer->isValid());
    }
    std::vector<unsigned char> frame() {
        renderer->drawRunningScene(gl.width(), gl.height());
        return gl.readRgb();
    }

    // Destroyed in reverse: the renderer's names go while their context is current.
    GameHarness h;
    EglOffscreen gl{800, 480};
    std::unique_ptr<GlesRenderer> renderer;
};

TEST_F(ContextLoss, TheFrameAfterRebuildingIsIdentical) {
    const std::vector<unsigned char> before = frame();
    ASSERT_GT(renderer->textureCount(), 0u);

    renderer->contextLost();
    ASSERT_TRUE(gl.recreateContext());
    ASSERT_TRUE(renderer->restoreContext());
    const std::vector<unsigned char> after = frame();

    ASSERT_EQ(before.size(), after.size());
    EXPECT_TRUE(before == after) << "the rebuilt frame differs";
    // Not a black frame that happens to match: the battlefield is drawn.
    EXPECT_GT(std::count_if(after.begin(), after.end(), [](unsigned char c) { return c > 40; }),
              static_cast<long>(after.size() / 4));
}

TEST_F(ContextLoss, TheFirstFrameUploadsWhatItShowsAndTheRestFollowsOneAFrame) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.setUploader(renderer.get());
    cache.preloadAll();
    frame();
    const std::size_t textures = renderer->textureCount();
    const auto shown = engine::texturesIn(*h.runningScene()).size();
    ASSERT_GT(textures, shown);  // the atlases the battle shows only later

    renderer->contextLost();
    ASSERT_TRUE(gl.recreateContext());
    ASSERT_TRUE(renderer->restoreContext());
    const auto first = renderer->drawRunningScene(gl.width(), gl.height());
    EXPECT_LE(first.textureUploads, static_cast<int>(shown + renderer->textCacheSize()));
    EXPECT_GT(cache.waitingToUpload(), 0u);
    const auto held = [&] {
        const auto all = cache.all();
        return std::count_if(all.begin(), all.end(), [&](engine::Texture2D* t) { return renderer->holds(*t); });
    };
    for (int i = 0; i < 600 && cache.waitingToUpload() > 0; ++i) {
        const auto before = held();
        h.step();
        renderer->drawRunningScene(gl.width(), gl.height());
        EXPECT_LE(held() - before, 1);
    }
    EXPECT_EQ(cache.waitingToUpload(), 0u);
    for (engine::Texture2D* t : cache.all()) EXPECT_TRUE(renderer->holds(*t)) << t->getPath();
}

// What the battle shows comes back from the pixels kept for it, without a
// decode; after a memory warning they are gone and it comes back decoded,
// the same either way.
TEST_F(ContextLoss, ARebuildUsesTheKeptPixelsAndAfterAMemoryWarningDecodesAgain) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.setUploader(renderer.get());
    cache.preloadAll();
    const std::vector<engine::Texture2D*> shown = engine::texturesIn(*h.runningScene());
    const auto keepsAllShown = [&] {
        return std::all_of(shown.begin(), shown.end(), [&](engine::Texture2D* t) { return renderer->keeps(*t); });
    };
    std::vector<unsigned char> before = frame();
    for (int i = 0; i < 2000 && !keepsAllShown(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        before = frame();
    }
    ASSERT_TRUE(keepsAllShown()) << "the shown pictures' pixels were never kept";
    EXPECT_LE(renderer->keptBytes(), GlesRenderer::kDefaultKeptBudget);

    const auto rebuild = [&] {
        renderer->contextLost();
        EXPECT_TRUE(gl.recreateContext());
        EXPECT_TRUE(renderer->restoreContext());
    };
    rebuild();
    for (engine::Texture2D* t : shown) EXPECT_TRUE(t->hasPixels()) << t->getPath() << " is decoded again";
    EXPECT_TRUE(frame() == before) << "the frame rebuilt from kept pixels differs";
    EXPECT_TRUE(keepsAllShown()) << "kept again for the next lost context";
    cache.finishPreloading();  // the others back too: nothing holds the renderer from keeping more

    renderer->releaseKeptPixels();
    EXPECT_EQ(renderer->keptBytes(), 0u);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(renderer->keptBytes(), 0u) << "kept again in the same scene after the warning";
    rebuild();
    EXPECT_TRUE(frame() == before) << "the frame rebuilt from decoded pictures differs";
}

TEST_F(ContextLoss, AnUnreadablePictureIsNotPrepared) {
    const std::string path = h.dataDir() + "NotAPicture.png";
    std::ofstream(path) << "not a png";
    engine::RefPtr<engine::Texture2D> broken(engine::allocate<engine::Texture2D>(path, 16, 16));
    broken->release();
    EXPECT_FALSE(renderer->prepare(*broken));
    EXPECT_FALSE(renderer->prepare(*broken));  // tried once, logged once
}

}  // namespace
