// The real time between the phone's frames, as the engine's main loop takes
// it: time spent away (in the background, or before the surface existed) is
// no game time, or the battle's countdown would jump on coming back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FrameClock.h"

using dunmarrow::android::FrameClock;

namespace {

constexpr double kInterval = 1.0 / 60.0;

TEST(PhoneFrameClock, AfterARestartTheFirstStepIsOneInterval) {
    FrameClock clock;
    EXPECT_DOUBLE_EQ(clock.next(kInterval), kInterval) << "the very first frame";
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_GE(clock.next(kInterval), 0.05) << "between frames, the real time";

    clock.restart();  // the app was away
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_DOUBLE_EQ(clock.next(kInterval), kInterval);
}

}  // namespace
