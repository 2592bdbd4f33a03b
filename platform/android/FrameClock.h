#pragma once
// The real time between frames, as the engine's main loop takes it.
#include <chrono>
#include <optional>

namespace dunmarrow::android {

class FrameClock {
public:
    using Clock = std::chrono::steady_clock;
    // The next frame counts as one interval, not as the time since the last
    // one (the surface was just made, or the app was in the background).
    void restart() { last_.reset(); }
    // Seconds since the previous call; `interval` for the first after a restart.
    double next(double interval) {
        const Clock::time_point now = Clock::now();
        const double seconds = last_ ? std::chrono::duration<double>(now - *last_).count() : interval;
        last_ = now;
        return seconds;
    }

private:
    std::optional<Clock::time_point> last_;
};

}  // namespace dunmarrow::android
