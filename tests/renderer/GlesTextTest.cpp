// Text through the GLES 2.0 renderer: one picture per text and size from the
// platform's rasteriser, tinted per draw, so a label drawn in two colours
// (a shadow under the text) costs one rasterisation and shows both.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EglOffscreen.h"
#include "GameHarness.h"
#include "GlesRenderer.h"
#include "SdlText.h"

namespace {

using engine::Color3B;
using engine::Label;

struct Rgb {
    int r, g, b;
};

Rgb at(const std::vector<unsigned char>& rgb, int x, int yFromTop) {
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * 800 + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// Pixels inside a design-point box (origin bottom-left) for which `test` holds.
template <class Test>
int count(const std::vector<unsigned char>& rgb, const engine::Rect& box, Test test) {
    int n = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
            n += test(at(rgb, x, 479 - y)) ? 1 : 0;
    return n;
}

TEST(GlesText, OneRasterisationServesEveryColourOfTheSameText) {
    GameHarness h;
    engine::gles2::EglOffscreen gl(800, 480);
    if (!gl.isValid()) GTEST_SKIP() << "no GLES 2.0 context without a display on this machine";
    engine::gles2::GlesRenderer renderer(std::make_shared<engine::sdl::SdlTextRasteriser>());

    engine::Scene* scene = engine::Scene::create();
    Label* red = Label::create("SHOP", "Arial", 40);
    red->setColor(Color3B{255, 0, 0});
    red->setPosition(200, 240);
    Label* blue = Label::create("SHOP", "Arial", 40);
    blue->setColor(Color3B{0, 0, 255});
    blue->setPosition(600, 240);
    scene->addChild(red);
    scene->addChild(blue);
    h.runScene(scene);
    h.step();

    const auto stats = renderer.drawRunningScene(800, 480);
    const std::vector<unsigned char> rgb = gl.readRgb();
    EXPECT_EQ(renderer.textCacheSize(), 1u);
    EXPECT_EQ(stats.textureUploads, 1);
    const auto isRed = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    const auto isBlue = [](Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    EXPECT_GT(count(rgb, red->boundingBox(), isRed), 100);
    EXPECT_EQ(count(rgb, red->boundingBox(), isBlue), 0);
    EXPECT_GT(count(rgb, blue->boundingBox(), isBlue), 100);
    EXPECT_EQ(count(rgb, blue->boundingBox(), isRed), 0);
}

// A text wider than the GPU's largest texture (a story page on a large
// phone screen) is still drawn, from a smaller texture, where it belongs.
TEST(GlesText, TextWiderThanTheLargestTextureIsStillShown) {
    GameHarness h;
    engine::gles2::EglOffscreen gl(800, 480);
    if (!gl.isValid()) GTEST_SKIP() << "no GLES 2.0 context without a display on this machine";
    engine::gles2::GlesRenderer renderer(std::make_shared<engine::sdl::SdlTextRasteriser>());
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);

    std::string line;
    while (static_cast<int>(line.size()) * 20 < maxSize * 5 / 4) line += "MOUNTAINS ";
    engine::Scene* scene = engine::Scene::create();
    Label* wide = Label::create(line, "Arial", 60);
    wide->setPosition(400, 240);
    scene->addChild(wide);
    h.runScene(scene);
    h.step();
    ASSERT_GT(wide->getContentSize().width, static_cast<float>(maxSize)) << "not wider than the GPU allows";

    renderer.drawRunningScene(800, 480);
    const std::vector<unsigned char> rgb = gl.readRgb();
    const auto isWhite = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    // The middle of the line fills the screen's width with letters.
    EXPECT_GT(count(rgb, engine::Rect(0, 200, 800, 80), isWhite), 2000);
}

}  // namespace
