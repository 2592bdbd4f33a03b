// Text with SDL_ttf: which font stands in for a name, real measurements for
// labels, and boxed text that wraps, aligns and stays inside its box.
#include <filesystem>

#include "RendererResources.h"
#include "SdlCanvas.h"
#include "SdlOffscreen.h"
#include "SdlPlatform.h"
#include "SdlTestSupport.h"
#include "SdlText.h"

namespace {

using namespace engine;

// fontFileFor gives a bare file name and no folder; finding the file is left to
// FontLibrary::pathFor. Case does not matter: "arial" and "Arial" give the same file.
TEST(TextFontMapping, NamesThePhoneFontsByTheirFreeStandIns) {
    const std::pair<const char*, const char*> cases[] = {{"Verdana", "DejaVuSans.ttf"},
                                                         {"Arial", "LiberationSans-Regular.ttf"},
                                                         {"arial", "LiberationSans-Regular.ttf"},
                                                         {"Marker Felt", "DejaVuSans.ttf"},
                                                         {"", "DejaVuSans.ttf"}};
    for (const auto& [name, file] : cases) EXPECT_EQ(sdl::fontFileFor(name), file) << name;
}

class Text : public sdltest::SdlFixture {};

TEST_F(Text, PrefersTheBundledFontAndFallsBackToTheSystem) {
    sdl::FontLibrary system;
    const std::string fallback = system.pathFor("Arial");
    ASSERT_FALSE(fallback.empty());
    EXPECT_TRUE(std::filesystem::exists(fallback));
    EXPECT_FALSE(system.pathFor("Verdana").empty());

    std::filesystem::create_directories(dir_ / "fonts");
    // The system's own file serves as the bundled one, under the name that Arial maps to. Only the
    // folder differs, so the path alone tells which copy was chosen.
    std::filesystem::copy_file(fallback, dir_ / "fonts" / "LiberationSans-Regular.ttf");
    // A second library, made once the file is in place, so the answer cannot come from anything
    // the first one remembered.
    sdl::FontLibrary bundled;
    EXPECT_EQ(bundled.pathFor("Arial"), path("fonts/LiberationSans-Regular.ttf"));
}

TEST_F(Text, TheMeasurerGivesLabelsTheirRealSize) {
    // Installed before the labels are created, so that their sizes come from the real font.
    sdl::installTextMeasurer();
    Label* wide = Label::create("WWWW", "Verdana", 20);
    Label* narrow = Label::create("iiii", "Verdana", 20);
    Label* twoLines = Label::create("iiii\nWWWW", "Verdana", 20);
    EXPECT_GT(wide->getContentSize().width, 2 * narrow->getContentSize().width);
    EXPECT_NEAR(wide->getContentSize().height, 23, 3);  // DejaVu's line at 20 px
    // The widest line sets the width, so adding the narrow line above changes only the height.
    EXPECT_EQ(twoLines->getContentSize().width, wide->getContentSize().width);
    EXPECT_GT(twoLines->getContentSize().height, 1.8f * wide->getContentSize().height);
    // The measurer belongs to the Label class and not to one label, so it is cleared here to keep
    // it out of later tests.
    Label::setMeasurer(nullptr);
}

class BoxedText : public sdltest::SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        // The target has the design size, so one point is one pixel and only y has to be flipped.
        target_ = std::make_unique<sdl::OffscreenRenderer>(800, 480);
        ASSERT_TRUE(target_->isValid());
    }
    void TearDown() override {
        // Let go before the base class resets the Director, the reverse of the order in SetUp.
        target_.reset();
        SdlFixture::TearDown();
    }
    // Draws the label with its box's bottom-left corner at (100, 200) and reads the screen back.
    sdltest::Image draw(Label* label) {
        label->setAnchorPoint({0, 0});
        label->setPosition(100, 200);
        Scene* scene = Scene::create();
        scene->addChild(label);
        show(scene);
        target_->drawScene();
        EXPECT_TRUE(sdl::writeRendererPng(target_->renderer(), path("text.png")));
        // Image copies the pixels out of the file, so a later draw may overwrite text.png without
        // changing a picture already returned.
        return sdltest::Image(path("text.png"));
    }
    std::unique_ptr<sdl::OffscreenRenderer> target_;
};

// The box spans x 100..300 and design y 200..260, rows 220..280 of the image.
TEST_F(BoxedText, WrapsInsideItsBoxAndClipsWhatFallsBelow) {
    const std::string text = "a long line of words that cannot fit in one line of this box at all";
    const auto shot = draw(Label::create(text, "Arial", 20, {200, 60}, TextAlignment::Left));
    const int rowsOfInk = [&] {
        int rows = 0;
        // Each row adds 1 if it has at least one bright pixel, whatever their number, so the
        // result is at most 60.
        for (int y = 220; y < 280; ++y) rows += shot.count(100, y, 300, y + 1, sdltest::isBright) > 0;
        return rows;
    }();
    EXPECT_GT(rowsOfInk, 30);  // more than one line
    EXPECT_GT(shot.count(100, 220, 300, 245, sdltest::isBright), 50);
    EXPECT_GT(shot.count(100, 250, 300, 280, sdltest::isBright), 50);
    // Nothing outside the box: the rest of the text is clipped.
    EXPECT_EQ(shot.count(0, 0, 800, 220, sdltest::isBright), 0);
    EXPECT_EQ(shot.count(0, 280, 800, 480, sdltest::isBright), 0);
    EXPECT_EQ(shot.count(0, 220, 100, 280, sdltest::isBright), 0);
    // Starts at 301, so a stray pixel in column 300, just past the right edge, is tolerated; the
    // left edge is held exactly.
    EXPECT_EQ(shot.count(301, 220, 800, 280, sdltest::isBright), 0);
}

TEST_F(BoxedText, AlignsLinesInsideTheBox) {
    struct Case {
        TextAlignment alignment;
        int inkFrom, inkTo;  // columns where all the ink must be
    };
    // The box is 200 wide and "Hi" is short, so the three column ranges can be kept apart, and ink
    // that passes for one alignment fails for the others.
    for (const Case c : {Case{TextAlignment::Left, 100, 160}, Case{TextAlignment::Center, 170, 230},
                         Case{TextAlignment::Right, 240, 300}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const auto shot = draw(Label::create("Hi", "Arial", 20, {200, 60}, c.alignment));
        const int all = shot.count(0, 0, 800, 480, sdltest::isBright);
        EXPECT_GT(all, 20);
        // Comparing with the count for the whole picture proves that no ink lies elsewhere. Rows
        // 220 to 249 also hold the line to the upper half of the box.
        EXPECT_EQ(shot.count(c.inkFrom, 220, c.inkTo, 250, sdltest::isBright), all);
    }
}

TEST_F(BoxedText, RendersEachTextOnceWhileItStaysTheSame) {
    Label* label = Label::create("SCORE 10", "Verdana", 20);
    draw(label);
    target_->drawScene();
    // Read before the string changes: draw() made the first frame and drawScene the second, yet
    // the text was rendered once. The new string then brings the count to 2.
    const int afterTwoFrames = target_->resources().text().renderCount();
    label->setString("SCORE 20");
    target_->drawScene();
    EXPECT_EQ(afterTwoFrames, 1);
    EXPECT_EQ(target_->resources().text().renderCount(), 2);
}

// White text on a white wall is invisible; its outline is what the player reads.
TEST_F(BoxedText, AnOutlineKeepsWhiteTextReadableOnAPaleWall) {
    const auto darkRim = [](sdltest::Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    // Like draw(), but over a white layer, which goes into the scene first so that the label lies
    // on top of it.
    auto drawOnWhite = [&](bool outlined) {
        Label* label = Label::create("20000", "Verdana", 20);
        if (outlined) label->enableOutline({0, 0, 0}, 1.5f);
        label->setAnchorPoint({0, 0});
        label->setPosition(100, 200);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({255, 255, 255, 255}));
        scene->addChild(label);
        show(scene);
        target_->drawScene();
        EXPECT_TRUE(sdl::writeRendererPng(target_->renderer(), path("text.png")));
        return sdltest::Image(path("text.png"));
    };
    // The control case: without an outline nothing is dark, so dark pixels in the second picture
    // can come only from the outline.
    EXPECT_EQ(drawOnWhite(false).count(0, 0, 800, 480, darkRim), 0);
    const auto shot = drawOnWhite(true);
    // The label's bottom-left corner is at column 100, row 280. The area reaches 5 pixels beyond
    // it on both sides to take in the rim.
    EXPECT_GT(shot.count(95, 250, 170, 285, darkRim), 100);
    // The rim stays round the text: a couple of points, not a smear.
    EXPECT_EQ(shot.count(0, 0, 800, 240, darkRim), 0);
    EXPECT_EQ(shot.count(180, 0, 800, 480, darkRim), 0);
}

}  // namespace
