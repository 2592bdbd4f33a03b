#include "Clock.h"

#include <cmath>
#include <ctime>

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

long Clock::processorMicros() {
    const SimulatedClock& c = simulatedClock();
    if (c.simulated) return std::lround(c.seconds * 1e6);
    return static_cast<long>(static_cast<double>(std::clock()) * (1e6 / CLOCKS_PER_SEC));
}

void Clock::setSimulated(bool simulated) { simulatedClock().simulated = simulated; }

bool Clock::isSimulated() { return simulatedClock().simulated; }

void Clock::advance(double seconds) {
    if (simulatedClock().simulated) simulatedClock().seconds += seconds;
}

void Clock::setMicros(long micros) {
    if (simulatedClock().simulated) simulatedClock().seconds = static_cast<double>(micros) / 1e6;
}

}  // namespace engine
