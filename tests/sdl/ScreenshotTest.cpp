// Headless screenshots: the software renderer draws the running scene into an
// off-screen surface, stretched over the requested size with exact fit.
#include <cmath>
#include <string>

#include "SdlPlatform.h"
#include "SdlTestSupport.h"

namespace {

using namespace engine;
using sdltest::Image;

class Screenshot : public sdltest::SdlFixture {
protected:
    // Blue window, a 40 x 40 red box centred at (200, 100), white "HELLO" at (600, 400).
    void showScene() {
        writeSolidPicture("box.png", 40, 40, {255, 0, 0, 255});
        Scene* scene = Scene::create();
        // Added first, so that the box and the label are drawn over it.
        scene->addChild(LayerColor::create({0, 0, 255, 255}));
        Sprite* box = Sprite::create("box.png");
        // A failed ASSERT returns from this helper alone, which has to stay void for that; the
        // calling test carries on.
        ASSERT_NE(box, nullptr);
        box->setPosition(200, 100);
        scene->addChild(box);
        Label* hello = Label::create("HELLO", "Verdana", 32);
        hello->setPosition(600, 400);
        scene->addChild(hello);
        show(scene);
    }
};

// Without these two variables SDL has no X11 or Wayland server to go to, so the picture must come
// from off-screen drawing.
TEST_F(Screenshot, DrawsTheRunningSceneWithoutAnyDisplay) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    showScene();
    ASSERT_TRUE(sdl::renderScreenshot(path("shot.png")));

    const Image shot(path("shot.png"));
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 480);
    EXPECT_TRUE(sdltest::isBlue(shot.at(10, 10)));
    EXPECT_TRUE(sdltest::isRed(shot.at(200, 380)));  // y flipped: design 100 is row 380
    // The box covers columns 180 to 219 and rows 360 to 399, and all 1600 pixels must be red: at
    // scale 1 its edges are not blended.
    EXPECT_EQ(shot.count(180, 360, 220, 400, sdltest::isRed), 40 * 40);
    EXPECT_TRUE(sdltest::isBlue(shot.at(178, 380)));
    // The label's glyphs around (600, 80), nothing bright anywhere else.
    EXPECT_GT(shot.count(540, 60, 660, 100, sdltest::isBright), 100);
    // The two areas overlap and together leave out only columns 500 to 799 of rows 0 to 119, the
    // corner that holds the label.
    EXPECT_EQ(shot.count(0, 0, 500, 480, sdltest::isBright), 0);
    EXPECT_EQ(shot.count(0, 120, 800, 480, sdltest::isBright), 0);
}

struct OutputCase {
    int width, height;
};

// Takes showScene from Screenshot and adds the output size as the parameter.
class ScreenshotExactFit : public Screenshot, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(ScreenshotExactFit, StretchesEachAxisByItsOwnFactor) {
    const auto [w, h] = GetParam();
    showScene();
    ASSERT_TRUE(sdl::renderScreenshot(path("shot.png"), w, h));
    const Image shot(path("shot.png"));
    ASSERT_EQ(shot.width, w);
    ASSERT_EQ(shot.height, h);

    // For 1000 x 240 the factors are 1.25 and 0.5, so the box spans columns 225 to 275 and rows
    // 180 to 200.
    const float sx = static_cast<float>(w) / 800, sy = static_cast<float>(h) / 480;
    const int left = static_cast<int>(std::lround(180 * sx)), right = static_cast<int>(std::lround(220 * sx));
    const int top = static_cast<int>(std::lround((480 - 120) * sy)),
              bottom = static_cast<int>(std::lround((480 - 80) * sy));
    // One pixel along each edge is left out, since scaling may blend it with the blue. The rest
    // must be wholly red: 48 * 18 = 864 pixels for 1000 x 240.
    const int inside = shot.count(left + 1, top + 1, right - 1, bottom - 1, sdltest::isRed);
    EXPECT_EQ(inside, (right - left - 2) * (bottom - top - 2));
    EXPECT_TRUE(sdltest::isBlue(shot.at(left - 2, (top + bottom) / 2)));
    EXPECT_TRUE(sdltest::isBlue(shot.at(right + 2, (top + bottom) / 2)));
    EXPECT_TRUE(sdltest::isBlue(shot.at((left + right) / 2, top - 2)));
    EXPECT_TRUE(sdltest::isBlue(shot.at((left + right) / 2, bottom + 2)));
}

// The design size itself, an even halving, and two sizes whose axes scale differently, which a
// renderer keeping the aspect ratio would fail.
INSTANTIATE_TEST_SUITE_P(OutputSizes, ScreenshotExactFit,
                         ::testing::Values(OutputCase{800, 480}, OutputCase{400, 240}, OutputCase{1000, 240},
                                           OutputCase{640, 960}),
                         [](const auto& tc) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence "1000x240".
                             return std::to_string(tc.param.width) + "x" + std::to_string(tc.param.height);
                         });

TEST_F(Screenshot, KeepsWorkingAfterTheTexturesItDrewAreGone) {
    showScene();
    ASSERT_TRUE(sdl::renderScreenshot(path("first.png")));
    // Every texture the renderer uploaded is released with the old Director.
    Director::reset();
    FileUtils::instance().setResourceRoot(dir_.string());
    // The same file name now holds a blue picture, so a texture or picture kept from before the
    // reset would show up as red.
    writeSolidPicture("box.png", 40, 40, {0, 0, 255, 255});
    Scene* scene = Scene::create();
    Sprite* box = Sprite::create("box.png");
    box->setPosition(400, 240);
    scene->addChild(box);
    show(scene);
    ASSERT_TRUE(sdl::renderScreenshot(path("second.png")));
    const Image shot(path("second.png"));
    EXPECT_TRUE(sdltest::isBlue(shot.at(400, 240)));
    EXPECT_EQ(shot.count(0, 0, 800, 480, sdltest::isRed), 0);
}

TEST_F(Screenshot, AnUnwritablePathFailsWithALogLine) {
    showScene();
    std::vector<std::string> lines;
    Trace::setSink([&lines](const std::string& line) { lines.push_back(line); });
    // The fixture's folder is new and has no such subfolder, so the file cannot be opened for
    // writing.
    EXPECT_FALSE(sdl::renderScreenshot(path("no-such-dir/shot.png")));
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only there, which makes this a test for a
    // prefix.
    EXPECT_EQ(lines[0].rfind("log screenshot failed", 0), 0u) << lines[0];
}

}  // namespace
