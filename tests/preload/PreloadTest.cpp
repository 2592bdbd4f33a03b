// Textures readied ahead of their first use: decoded on worker threads,
// handed to the drawing backend on scene changes, never decoded for nothing.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "SdlOffscreen.h"
#include "SdlTestSupport.h"

namespace {

using namespace engine;

class Preload : public sdltest::SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        writeSolidPicture("red.png", 64, 32, {255, 0, 0, 255});
        writeSolidPicture("green.png", 16, 16, {0, 255, 0, 255});
        writeSolidPicture("atlas.png", 128, 128, {0, 0, 255, 255});
        target_ = std::make_unique<sdl::OffscreenRenderer>(800, 480);
        ASSERT_TRUE(target_->isValid());
    }
    void TearDown() override {
        target_.reset();
        SdlFixture::TearDown();
    }
    void useTargetAsUploader() { TextureCache::instance().setUploader(&target_->resources().textures()); }
    // A scene drawing red.png and green.png.
    static Scene* twoPictureScene() {
        Scene* scene = Scene::create();
        for (const char* file : {"red.png", "green.png"}) {
            Sprite* s = Sprite::create(file);
            s->setPosition(200, 200);
            scene->addChild(s);
        }
        return scene;
    }
    std::size_t uploaded() const { return target_->resources().textures().size(); }

    std::unique_ptr<sdl::OffscreenRenderer> target_;
};

TEST_F(Preload, EverythingCachedIsUploadedWhenTheSceneStartsAndTheFirstFrameAddsNothing) {
    useTargetAsUploader();
    Texture2D* atlas = TextureCache::instance().addImage("atlas.png");  // shown only later
    ASSERT_NE(atlas, nullptr);
    Director::instance().runWithScene(twoPictureScene());
    EXPECT_EQ(uploaded(), 3u);
    // The backend holds its own copy; the decoded pixels are gone.
    EXPECT_FALSE(atlas->hasPixels());

    target_->drawScene();
    EXPECT_EQ(uploaded(), 3u);
    EXPECT_NE(target_->resources().textures().textureFor(*atlas).texture, nullptr);

    // A replacement scene with a new picture gets it before its first frame too.
    writeSolidPicture("late.png", 8, 8, {255, 255, 0, 255});
    Scene* next = Scene::create();
    next->addChild(Sprite::create("late.png"));
    Director::instance().replaceScene(next);
    Director::instance().mainLoop(1.0 / 60.0);
    EXPECT_EQ(uploaded(), 4u);
}

TEST_F(Preload, TheLaunchPathUploadsOnlyTheRunningScenesOwnPictures) {
    TextureCache::instance().setDecodeOnAdd(true);
    TextureCache::instance().addImage("atlas.png");
    Director::instance().runWithScene(twoPictureScene());  // before the window: nothing to upload to
    EXPECT_EQ(uploaded(), 0u);
    useTargetAsUploader();
    EXPECT_EQ(Director::instance().preloadRunningScene(), 2);
    EXPECT_EQ(uploaded(), 2u);
    EXPECT_EQ(TextureCache::instance().preloadAll(), 0);  // the rest waits for the frames after the first
    // One picture a frame at most, once its decode is done; no frame waits for one.
    for (int frame = 0; frame < 600 && TextureCache::instance().waitingToUpload() > 0; ++frame) {
        Director::instance().mainLoop(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(uploaded(), 3u);
    EXPECT_EQ(TextureCache::instance().preloadAll(), 0);  // each texture is handed over once
}

TEST_F(Preload, PicturesLeftForLaterFramesGoOneAFrameAndAllBeforeTheNextScene) {
    for (int i = 0; i < 5; ++i) writeSolidPicture("later" + std::to_string(i) + ".png", 32, 32, {0, 0, 255, 255});
    TextureCache::instance().setDecodeOnAdd(true);
    for (int i = 0; i < 5; ++i) TextureCache::instance().addImage("later" + std::to_string(i) + ".png");
    Director::instance().runWithScene(twoPictureScene());
    useTargetAsUploader();
    Director::instance().preloadRunningScene();
    std::vector<std::size_t> counts;
    for (int frame = 0; frame < 600 && TextureCache::instance().waitingToUpload() > 0; ++frame) {
        const std::size_t before = uploaded();
        Director::instance().mainLoop(1.0 / 60.0);
        EXPECT_LE(uploaded() - before, 1u);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(uploaded(), 7u);

    // Left waiting when the scene changes, they are all there for its first frame.
    writeSolidPicture("next.png", 8, 8, {255, 255, 0, 255});
    TextureCache::instance().addImage("next.png");
    writeSolidPicture("waiting.png", 8, 8, {255, 0, 255, 255});
    Texture2D* waiting = TextureCache::instance().addImage("waiting.png");
    TextureCache::instance().preloadOverFrames({waiting});
    Scene* next = Scene::create();
    next->addChild(Sprite::create("next.png"));
    Director::instance().replaceScene(next);
    Director::instance().mainLoop(1.0 / 60.0);
    EXPECT_EQ(uploaded(), 9u);
    EXPECT_EQ(TextureCache::instance().waitingToUpload(), 0u);
}

TEST_F(Preload, WithoutABackendNothingIsDecoded) {
    Texture2D* red = TextureCache::instance().addImage("red.png");
    Director::instance().runWithScene(twoPictureScene());
    Director::instance().mainLoop(1.0 / 60.0);
    EXPECT_EQ(TextureCache::instance().preloadAll(), 0);
    EXPECT_FALSE(red->hasPixels());
    // Sizes come from the header alone; pixels still decode on demand.
    EXPECT_EQ(red->getPixelsWide(), 64);
    ASSERT_NE(red->pixels(), nullptr);
    EXPECT_EQ(red->pixels()[0], 255);  // RGBA, row 0 at the top
    EXPECT_EQ(red->pixels()[3], 255);
}

TEST_F(Preload, APictureThatCannotBeDecodedIsLoggedAndTheSceneStillDraws) {
    // A valid header with the image data cut off: the size is known, decoding fails.
    writeSolidPicture("whole.png", 64, 64, {10, 20, 30, 255});
    {
        std::ifstream in(path("whole.png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(path("cut.png"), std::ios::binary);
        out.write(bytes.data(), 40);
    }
    std::vector<std::string> logged;
    Trace::setSink([&logged](const std::string& line) { logged.push_back(line); });
    TextureCache::instance().setDecodeOnAdd(true);
    useTargetAsUploader();
    Scene* scene = twoPictureScene();
    Sprite* cut = Sprite::create("cut.png");
    ASSERT_NE(cut, nullptr);
    scene->addChild(cut);
    Director::instance().runWithScene(scene);
    target_->drawScene();
    target_->drawScene();
    Trace::setSink(nullptr);
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& l) { return l.find("cannot decode image") != std::string::npos; }),
              1);
    EXPECT_EQ(uploaded(), 3u);
}

TEST_F(Preload, TexturesGoingAwayWhileDecodingAreSafe) {
    TextureCache::instance().setDecodeOnAdd(true);
    for (const char* file : {"red.png", "green.png", "atlas.png"}) TextureCache::instance().addImage(file);
    TextureCache::instance().removeAll();  // the decodes still run; each is waited for and freed
    AutoreleasePool::drain();
    SUCCEED();
}

}  // namespace
