#include "Clock.h"

#include <time.h>

#include <cmath>

namespace engine {

namespace {
struct SimulatedClock {
    bool simulated = false;
    double seconds = 0;
};
SimulatedClock& simulatedClock() {
    static SimulatedClock clock;
    return clock;
}
}  // namespace

std::int64_t Clock::processorMicros() {
    const SimulatedClock& c = simulatedClock();
    if (c.simulated) return std::llround(c.seconds * 1e6);
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void Clock::setSimulated(bool simulated) { simulatedClock().simulated = simulated; }

bool Clock::isSimulated() { return simulatedClock().simulated; }

void Clock::advance(double seconds) {
    if (simulatedClock().simulated) simulatedClock().seconds += seconds;
}

void Clock::setMicros(std::int64_t micros) {
    if (simulatedClock().simulated) simulatedClock().seconds = static_cast<double>(micros) / 1e6;
}

}  // namespace engine
