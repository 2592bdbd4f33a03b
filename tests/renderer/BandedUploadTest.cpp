// A large picture uploaded in bands of rows over several frames, in both
// renderers: never drawn half uploaded; a frame that shows it first puts in
// the rest.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "EglOffscreen.h"
#include "GlesRenderer.h"
#include "SdlOffscreen.h"
#include "SdlTestSupport.h"
#include "SdlText.h"

namespace {

using namespace engine;

constexpr int kWidth = 800, kHeight = 480;

class Target {
public:
    virtual ~Target() = default;
    virtual bool valid() const = 0;
    virtual TextureUploader& uploader() = 0;
    // The running scene drawn, RGB, row 0 at the top.
    virtual std::vector<unsigned char> frameRgb() = 0;
};

class SoftwareTarget : public Target {
public:
    bool valid() const override { return target_.isValid(); }
    TextureUploader& uploader() override { return target_.resources().textures(); }
    std::vector<unsigned char> frameRgb() override {
        target_.drawScene();
        std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
        if (SDL_RenderReadPixels(target_.renderer(), nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), kWidth * 3) != 0)
            rgb.clear();
        return rgb;
    }

private:
    sdl::OffscreenRenderer target_{kWidth, kHeight};
};

class GlesTarget : public Target {
public:
    GlesTarget() {
        if (gl_.isValid())
            renderer_ = std::make_unique<gles2::GlesRenderer>(std::make_shared<sdl::SdlTextRasteriser>());
    }
    ~GlesTarget() override { renderer_.reset(); }  // its names go while the context is current
    GlesTarget(const GlesTarget&) = delete;
    GlesTarget& operator=(const GlesTarget&) = delete;
    bool valid() const override { return renderer_ && renderer_->isValid(); }
    TextureUploader& uploader() override { return *renderer_; }
    std::vector<unsigned char> frameRgb() override {
        renderer_->drawRunningScene(kWidth, kHeight);
        return gl_.readRgb();
    }

private:
    gles2::EglOffscreen gl_{kWidth, kHeight};
    std::unique_ptr<gles2::GlesRenderer> renderer_;
};

enum class Renderer { Software, Gles };

class BandedUpload : public sdltest::SdlFixture, public ::testing::WithParamInterface<Renderer> {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        if (GetParam() == Renderer::Software)
            target_ = std::make_unique<SoftwareTarget>();
        else
            target_ = std::make_unique<GlesTarget>();
        if (!target_->valid()) GTEST_SKIP() << "this renderer cannot be made on this machine";
        // Two bands at least: red rows above blue ones.
        writePicture("tall.png", 512, kRows, [](int, int y) {
            return y < kRows / 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
        });
        TextureCache::instance().setUploader(&target_->uploader());
    }
    void TearDown() override {
        TextureCache::instance().setUploader(nullptr);
        target_.reset();
        SdlFixture::TearDown();
    }
    sdltest::Rgb at(const std::vector<unsigned char>& rgb, int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    static constexpr int kRows = 1024;
    std::unique_ptr<Target> target_;
};

TEST_P(BandedUpload, APictureShownBeforeItsLastBandIsDrawnWhole) {
    TextureCache& cache = TextureCache::instance();
    Texture2D* tall = cache.addImage("tall.png");
    ASSERT_NE(tall, nullptr);
    ASSERT_GT(static_cast<std::size_t>(512) * kRows * 4, TextureCache::kBandBytes);
    cache.preloadOverFrames({tall});
    while (!tall->pixelsReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(cache.uploadSome(), 0);  // the first band only
    EXPECT_FALSE(target_->uploader().holds(*tall));
    EXPECT_EQ(cache.waitingToUpload(), 1u);

    // Shown now: a quarter of its size, centred; its top half red, its bottom half blue.
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(tall);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(0.25f);
    sprite->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(sprite);
    Director::instance().runWithScene(scene);  // no frame of the Director's: it would upload the next band
    const std::vector<unsigned char> rgb = target_->frameRgb();
    ASSERT_FALSE(rgb.empty());
    EXPECT_TRUE(sdltest::isRed(at(rgb, kWidth / 2, kHeight / 2 - 64))) << "the first band";
    EXPECT_TRUE(sdltest::isBlue(at(rgb, kWidth / 2, kHeight / 2 + 64))) << "the rows not yet uploaded";
    EXPECT_TRUE(target_->uploader().holds(*tall));
    cache.uploadSome();
    EXPECT_EQ(cache.waitingToUpload(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, BandedUpload, ::testing::Values(Renderer::Software, Renderer::Gles),
                         [](const ::testing::TestParamInfo<Renderer>& param) {
                             return param.param == Renderer::Software ? "Software" : "Gles";
                         });

}  // namespace
