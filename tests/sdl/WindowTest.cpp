// Without a display the window says so and the game can fall back to headless.
#include "SdlPlatform.h"
#include "SdlTestSupport.h"

namespace {

using namespace engine;

class WindowNoDisplay : public sdltest::SdlFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowNoDisplay, OpenFailsWithAReason) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (*GetParam())
        ::setenv("SDL_VIDEODRIVER", GetParam(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    sdl::Window window;
    std::string error;
    int backgrounds = 0;
    EXPECT_FALSE(window.open("Dunmarrow", 800, 480, {[&] { ++backgrounds; }, [] {}}, error));
    EXPECT_FALSE(error.empty());
    if (!*GetParam()) {
        EXPECT_NE(error.find("DISPLAY is not set"), std::string::npos) << error;
    }
    EXPECT_FALSE(window.pumpEvents());
    window.present();  // harmless
    EXPECT_FALSE(window.saveScreenshot(path("none.png")));
    EXPECT_EQ(backgrounds, 0);
}

// SDL's own choice (which ends at its invisible "offscreen" driver) and X11 asked for by name.
INSTANTIATE_TEST_SUITE_P(Drivers, WindowNoDisplay, ::testing::Values("", "x11"));

}  // namespace
