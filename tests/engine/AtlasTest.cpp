// Images and sprite-frame atlases read headless from files the test writes.
#include <fstream>

#include "EngineFixture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace engine;

namespace enginetest {
namespace {

// Points the resource root at the test's own data directory, so the bare names the tests pass,
// such as "sheet.png", resolve to files written there. The picture is 64 x 32, and the frame
// rectangles below are chosen against that size.
class engineAtlas : public EngineTest {
protected:
    // The base SetUp must run first: it empties and creates dataDir_, which the root setting and
    // the PNG writer both need.
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::instance().setResourceRoot(dataDir_.string());
        // 64 x 32, left half red, right half blue.
        std::vector<unsigned char> rgba(64 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                // Rows are packed without padding, four bytes to a pixel: x 40, y 1 gives (64 +
                // 40) * 4 = 416. The green byte is not written because the vector starts out
                // zeroed.
                unsigned char* p = &rgba[static_cast<std::size_t>(y * 64 + x) * 4];
                p[0] = x < 32 ? 255 : 0;
                p[2] = x < 32 ? 0 : 255;
                p[3] = 255;
            }
        // stbi_write_png returns 0 on failure, and its last argument is the row stride in bytes,
        // here 256. A fatal failure in SetUp makes gtest skip the test body, so no test goes on
        // without its picture.
        ASSERT_NE(stbi_write_png((dataDir_ / "sheet.png").c_str(), 64, 32, 4, rgba.data(), 64 * 4), 0);
    }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the file can be read by the very next call.
    void writeText(const std::string& name, const std::string& text) { std::ofstream(dataDir_ / name) << text; }
};

// Three shapes of frame entry: a full one, one with spaces inside the braces and neither offset
// nor sourceSize, and one that gives x, y, width and height as separate integers. The first test
// expects each to load without a log line.
const char* const kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>red.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{32,32}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{32,32}</string>
    </dict>
    <key>blueStrip.png</key>
    <dict>
      <key>frame</key><string>{{32, 8}, {20, 10}}</string>
      <key>rotated</key><false/>
    </dict>
    <key>legacy.png</key>
    <dict>
      <key>x</key><integer>4</integer><key>y</key><integer>6</integer>
      <key>width</key><integer>8</integer><key>height</key><integer>9</integer>
    </dict>
  </dict>
  <key>metadata</key>
  <dict><key>format</key><integer>2</integer></dict>
</dict>
</plist>
)";

TEST_F(engineAtlas, FramesComeFromThePropertyListWithTheirRectangles) {
    writeText("sheet.plist", kPlist);
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheet.plist", "sheet.png"));
    ASSERT_TRUE(cache.hasFrame("red.png"));
    EXPECT_EQ(cache.spriteFrameByName("blueStrip.png")->getRect(), Rect(32, 8, 20, 10));
    EXPECT_EQ(cache.spriteFrameByName("legacy.png")->getRect(), Rect(4, 6, 8, 9));

    // A sprite made from a frame takes the size of the frame, 20 x 10, not that of the 64 x 32
    // sheet, and a later change of frame resizes it.
    Sprite* sprite = Sprite::createWithSpriteFrameName("blueStrip.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getFrameName(), "blueStrip.png");
    EXPECT_TRUE(sprite->setSpriteFrame("red.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
    EXPECT_EQ(traced("log"), 0u);
}

// A frame must lie inside its 64 x 32 texture; one that does not is refused
// with one line, as any missing frame, and the good ones are kept.
TEST_F(engineAtlas, FramesOutsideTheirTextureAreRefusedWithOneLineEach) {
    // Each rectangle breaks the limits in its own way: 60 + 8 = 68 passes the width of 64, 30 + 8
    // = 38 passes the height of 32, and 32.5 is over by half a pixel, which a check on truncated
    // integers would let through.
    const char* const outside[] = {"{{0,0},{99999999,32}}", "{{0,0},{64,99999999}}", "{{-1,0},{8,8}}",
                                   "{{60,0},{8,8}}",        "{{0,30},{8,8}}",        "{{0,0},{-8,8}}",
                                   "{{0,0},{64,32.5}}"};
    // The good frame ends exactly on the far corner, 56 + 8 = 64 and 24 + 8 = 32, so it pins the
    // limits as inclusive.
    std::string frames = "<key>good.png</key><dict><key>frame</key><string>{{56,24},{8,8}}</string></dict>";
    // The index goes into the key, bad0.png to bad6.png, so the loop below can ask for each name
    // again beside its rectangle.
    for (std::size_t i = 0; i < std::size(outside); ++i)
        frames += "<key>bad" + std::to_string(i) + ".png</key><dict><key>frame</key><string>" + outside[i] +
                  "</string></dict>";
    writeText("outside.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
                                   "</dict></dict></plist>");
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    // Refused frames do not fail the load: the call still returns true for the list as a whole.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("outside.plist", "sheet.png"));
    EXPECT_EQ(traced("log sprite-frame list outside.plist: frame bad"), std::size(outside));
    for (std::size_t i = 0; i < std::size(outside); ++i) {
        SCOPED_TRACE(outside[i]);
        EXPECT_FALSE(cache.hasFrame("bad" + std::to_string(i) + ".png"));
        EXPECT_EQ(Sprite::createWithSpriteFrameName("bad" + std::to_string(i) + ".png"), nullptr);
    }
    // Asking for the refused names in the loop has added nothing: the count of log lines of any
    // kind is still seven.
    EXPECT_EQ(traced("log"), std::size(outside)) << "told once, when the list was read";
    EXPECT_EQ(cache.spriteFrameByName("good.png")->getRect(), Rect(56, 24, 8, 8));
}

TEST_F(engineAtlas, ImageSizesAreKnownBeforeDecodingAndPixelsAreRgbaFromTheTop) {
    Texture2D* texture = TextureCache::instance().addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 64);
    EXPECT_EQ(texture->getPixelsHigh(), 32);
    // A second request for the same name must give back the same texture object, not another copy.
    EXPECT_EQ(TextureCache::instance().addImage("sheet.png"), texture);
    const unsigned char* pixels = texture->pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 255);             // red at the left
    // Column 40 of the top row lies in the blue half; adding 2 picks the third byte of that pixel.
    EXPECT_EQ(pixels[(40 * 4) + 2], 255);  // blue at the right
    Sprite* sprite = Sprite::create("sheet.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFileName(), "sheet.png");
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
}

TEST_F(engineAtlas, MissingOrBrokenPicturesGiveNullAndOneLogLineEach) {
    // The list stops right after a key, with no value and no closing tags, so it cannot be parsed.
    writeText("broken.plist", "<plist><dict><key>frames</key><dict><key>a.png</key>");
    writeText("notapng.png", "hello");
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("nothere.plist", "sheet.png"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("broken.plist", "sheet.png"));
    EXPECT_EQ(traced("log"), 2u);
    // The second round repeats the same three names. The log may grow only from two lines to five,
    // so a name already reported as missing has to stay silent.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Sprite::createWithSpriteFrameName("ghost.png"), nullptr);
        EXPECT_EQ(Sprite::create("nothere.png"), nullptr);
        EXPECT_EQ(Sprite::create("notapng.png"), nullptr);
    }
    EXPECT_EQ(traced("log"), 5u);
    // An unknown frame name is left out of the animation, which is still created but holds no
    // frames.
    EXPECT_EQ(Animation::createWithFrameNames({"ghost.png"}, 0.1f)->getFrames().size(), 0u);
}

}  // namespace
}  // namespace enginetest
