// Text through the GLES 2.0 renderer: one picture per text and size from the
// platform's rasteriser, tinted per draw, so a label drawn in two colours
// (a shadow under the text) costs one rasterisation and shows both; and
// placed on whole pixels as the software renderer's blit places it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "EglOffscreen.h"
#include "GameHarness.h"
#include "GlesRenderer.h"
#include "SdlOffscreen.h"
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

// Text alone, compared pixel for pixel with the software renderer's: text a
// fraction of a pixel off the grid is smeared by linear filtering over every
// glyph edge, which the whole-frame match (a pixel may match any neighbour)
// lets through.
TEST(GlesText, LandsOnTheSamePixelsAsTheSoftwareRenderersText) {
    GameHarness h;
    engine::gles2::EglOffscreen gl(800, 480);
    if (!gl.isValid()) GTEST_SKIP() << "no GLES 2.0 context without a display on this machine";
    engine::gles2::GlesRenderer renderer(std::make_shared<engine::sdl::SdlTextRasteriser>());
    engine::sdl::OffscreenRenderer software(800, 480);
    ASSERT_TRUE(software.isValid());

    struct Case {
        float x, y, scale;
        bool boxed;  // a text box, filled from its top
    };
    const Case cases[] = {
        {100.0f, 400.0f, 1.0f, false},  // on the grid
        {300.5f, 400.5f, 1.0f, false},  // half a pixel off both ways
        {500.25f, 400.75f, 1.0f, false}, {700.7f, 400.3f, 1.0f, false},
        {150.3f, 250.6f, 1.3f, false},  // scaled, as a growing banner
        {450.6f, 250.2f, 0.7f, false},   {650.45f, 100.55f, 1.0f, true},
        {250.5f, 100.5f, 1.0f, true},
    };
    engine::Scene* scene = engine::Scene::create();
    std::vector<Label*> labels;
    for (const Case& c : cases) {
        Label* label =
            c.boxed ? Label::create("Kills 3/10 in the street", "Arial", 22, {150, 60}, engine::TextAlignment::Left)
                    : Label::create("Kills 3/10", "Arial", 22);
        label->setPosition(c.x, c.y);
        label->setScale(c.scale);
        scene->addChild(label);
        labels.push_back(label);
    }
    h.runScene(scene);
    h.step();

    renderer.drawRunningScene(800, 480);
    const std::vector<unsigned char> gles = gl.readRgb();
    software.drawScene();
    std::vector<unsigned char> soft(800 * 480 * 3);
    ASSERT_EQ(SDL_RenderReadPixels(software.renderer(), nullptr, SDL_PIXELFORMAT_RGB24, soft.data(), 800 * 3), 0);

    const auto bright = [](Rgb c) { return c.r + c.g + c.b > 300; };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(::testing::Message()
                     << "label at " << cases[i].x << ", " << cases[i].y << " scaled " << cases[i].scale);
        engine::Rect box = labels[i]->boundingBox();
        box = engine::Rect(box.getMinX() - 2, box.getMinY() - 2, box.size.width + 4, box.size.height + 4);
        int differing = 0, lit = 0;
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const Rgb a = at(gles, x, 479 - y), b = at(soft, x, 479 - y);
                lit += bright(b) ? 1 : 0;
                differing += std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24;
            }
        ASSERT_GT(lit, 30) << "the text is not drawn";
        // Rounding of blending and of the rasteriser's two colour paths only.
        EXPECT_LE(differing, lit / 20) << differing << " of " << lit << " lit pixels differ";
    }
}

}  // namespace
