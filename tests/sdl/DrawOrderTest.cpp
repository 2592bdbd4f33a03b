// Drawing order, seen in pixels: a node's own picture lies above its children
// below z-order 0 and beneath those of z-order 0 and above, which stack by
// z-order whatever order they were added in.
#include "SdlPlatform.h"
#include "SdlTestSupport.h"

namespace {

using namespace engine;
using sdltest::Rgb;

bool isGreen(Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; }

class DrawOrder : public sdltest::SdlFixture {};

TEST_F(DrawOrder, ANodeLiesBetweenItsChildrenBelowZeroAndTheRest) {
    writeSolidPicture("red.png", 60, 60, {255, 0, 0, 255});
    writeSolidPicture("blue.png", 100, 100, {0, 0, 255, 255});
    writeSolidPicture("green.png", 30, 30, {0, 255, 0, 255});
    writeSolidPicture("white.png", 10, 10, {255, 255, 255, 255});
    Scene* scene = Scene::create();
    Sprite* parent = Sprite::create("red.png");
    ASSERT_NE(parent, nullptr) << "the pictures were not found";
    parent->setPosition(200, 200);
    scene->addChild(parent);
    // All centred on the parent; the one above the rest is added first.
    const std::pair<const char*, int> children[] = {{"white.png", 1}, {"green.png", 0}, {"blue.png", -1}};
    for (const auto& [file, z] : children) {
        Sprite* child = Sprite::create(file);
        child->setPosition(30, 30);
        parent->addChild(child, z);
    }
    show(scene);
    ASSERT_TRUE(sdl::renderScreenshot(path("shot.png")));
    const sdltest::Image shot(path("shot.png"));
    ASSERT_EQ(shot.height, 480);

    // Rows count from the top: design y 200 is row 280. From the centre outwards:
    EXPECT_TRUE(sdltest::isBright(shot.at(200, 280))) << "z-order 1 lies above z-order 0";
    EXPECT_TRUE(isGreen(shot.at(210, 280))) << "z-order 0 lies above its parent";
    EXPECT_TRUE(sdltest::isRed(shot.at(225, 280))) << "the parent lies above z-order -1";
    EXPECT_TRUE(sdltest::isBlue(shot.at(240, 280))) << "z-order -1 is still drawn";
}

}  // namespace
