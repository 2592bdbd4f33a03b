// Text on the phone: stb_truetype over the fonts the desktop maps the game's
// font names to. Its sizes must agree with the desktop's SDL_ttf, or labels
// would sit elsewhere on a phone than the screens were laid out for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "PhoneText.h"
#include "SdlText.h"
#include "engine/Engine.h"

using dunmarrow::android::PhoneFonts;

namespace {

class PhoneText : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::FileUtils::instance().setResourceRoot(DUNMARROW_ASSET_DIR);
        engine::Trace::setSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        engine::Trace::setSink(nullptr);
        engine::Director::reset();
    }
    int countTraced(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(trace.begin(), trace.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
    }

    PhoneFonts fonts;
    std::vector<std::string> trace;
};

struct Sample {
    const char* text;
    const char* font;
    float size;
};

class PhoneTextSizes : public PhoneText, public ::testing::WithParamInterface<Sample> {};

// What the screens show: HUD numbers, labels in both fonts, a two-line text.
// SDL_ttf hints glyph advances to whole pixels and stb_truetype does not, so
// widths may part by a pixel or two (a centred label moves by one at most).
TEST_P(PhoneTextSizes, AgreeWithTheDesktops) {
    const Sample& s = GetParam();
    auto desktop = engine::sdl::FontLibrary::shared();
    ASSERT_TRUE(desktop->isReady());
    const engine::Size want = desktop->measure(s.text, s.font, s.size);
    const engine::Size got = fonts.measure(s.text, s.font, s.size);
    EXPECT_NEAR(got.width, want.width, std::max(2.0f, 0.03f * want.width)) << s.text;
    EXPECT_NEAR(got.height, want.height, 1.0f) << s.text;
}

INSTANTIATE_TEST_SUITE_P(Screens, PhoneTextSizes,
                         ::testing::Values(Sample{"20000", "Verdana", 20}, Sample{"Level 17", "Arial", 24},
                                           Sample{"Sniper rifle AWP", "Verdana", 14},
                                           Sample{"Rescue the official\nbefore time runs out", "Arial", 18},
                                           Sample{"04:39", "Verdana", 30}));

TEST_F(PhoneText, FontNamesMapAsOnTheDesktop) {
    EXPECT_EQ(dunmarrow::android::fontAssetFor("Verdana"), "fonts/" + engine::sdl::fontFileFor("Verdana"));
    EXPECT_EQ(dunmarrow::android::fontAssetFor("Arial"), "fonts/" + engine::sdl::fontFileFor("Arial"));
    EXPECT_EQ(dunmarrow::android::fontAssetFor("Helvetica"), "fonts/" + engine::sdl::fontFileFor("Helvetica"));
    EXPECT_NE(fonts.measure("Shop", "Verdana", 40).width, fonts.measure("Shop", "Arial", 40).width);
}

int inkColumns(const engine::TextImage& b, int row0, int row1, int& first, int& last) {
    first = b.width;
    last = -1;
    for (int y = row0; y < row1; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4 + 3] > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last - first + 1;
}

TEST_F(PhoneText, APictureIsTheMeasuredSizeWithWhiteInk) {
    const engine::TextImage b = fonts.rasterise({"Lobby", "Verdana", 32, 0, engine::TextAlignment::Center});
    const engine::Size measured = fonts.measure("Lobby", "Verdana", 32);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.width, static_cast<int>(std::ceil(measured.width)));
    EXPECT_EQ(b.height, static_cast<int>(std::ceil(measured.height)));
    int first = 0, last = 0;
    EXPECT_GT(inkColumns(b, 0, b.height, first, last), b.width * 3 / 4);
    for (std::size_t i = 0; i < b.rgba.size(); i += 4) ASSERT_EQ(b.rgba[i] & b.rgba[i + 1] & b.rgba[i + 2], 255);
}

TEST_F(PhoneText, ShortLinesSitWhereTheAlignmentPutsThem) {
    const std::string text = "a much longer first line\nshort";
    int firstLeft = 0, lastLeft = 0, firstRight = 0, lastRight = 0;
    const engine::TextImage left = fonts.rasterise({text, "Arial", 20, 0, engine::TextAlignment::Left});
    const engine::TextImage right = fonts.rasterise({text, "Arial", 20, 0, engine::TextAlignment::Right});
    ASSERT_EQ(left.width, right.width);
    inkColumns(left, left.height / 2, left.height, firstLeft, lastLeft);
    inkColumns(right, right.height / 2, right.height, firstRight, lastRight);
    EXPECT_LT(firstLeft, 3);
    EXPECT_GT(lastRight, right.width - 4);
    EXPECT_GT(firstRight, right.width / 2);
}

TEST_F(PhoneText, WrappingKeepsEveryLineInsideTheBox) {
    const std::string text = "Kill the zombies in the field, then storm the rooms behind the doors";
    const engine::TextImage one = fonts.rasterise({text, "Verdana", 16, 0, engine::TextAlignment::Left});
    const engine::TextImage boxed = fonts.rasterise({text, "Verdana", 16, 200, engine::TextAlignment::Left});
    EXPECT_EQ(boxed.width, 200);
    EXPECT_GE(boxed.height, 3 * one.height);
    int first = 0, last = 0;
    inkColumns(boxed, 0, boxed.height, first, last);
    EXPECT_LT(last, 200);
}

TEST_F(PhoneText, BrokenTextOrAMissingFontNeverStopsTheGame) {
    // Cut multi-byte sequences, a stray continuation byte, a lone lead byte at the end.
    const std::string broken = std::string("caf\xC3") + "\x80\x80 " + "\xE2\x82" + "x" + "\xF0";
    EXPECT_GT(fonts.measure(broken, "Verdana", 20).width, 0.0f);
    EXPECT_FALSE(fonts.rasterise({broken, "Verdana", 20, 0, engine::TextAlignment::Center}).empty());

    std::string empty = (std::filesystem::temp_directory_path() / "dunmarrow-no-fonts-XXXXXX").string();
    ASSERT_NE(mkdtemp(empty.data()), nullptr);
    engine::FileUtils::instance().setResourceRoot(empty);
    PhoneFonts none;
    const engine::Size estimate = none.measure("Shop", "Verdana", 20);
    EXPECT_GT(estimate.width, 0.0f);
    EXPECT_TRUE(none.rasterise({"Shop", "Verdana", 20, 0, engine::TextAlignment::Center}).empty());
    none.measure("Lobby", "Verdana", 20);
    EXPECT_EQ(countTraced("log no usable font fonts/DejaVuSans.ttf"), 1);
    std::filesystem::remove(empty);
}

}  // namespace
