#pragma once
// The processor clock, real or simulated.
#include <cstdint>

namespace engine {

// Processor time in microseconds, like clock() on the target but 64-bit on
// every processor: a 32-bit clock_t of microseconds wraps after 36 minutes.
// In simulated mode (headless runs, tests) it advances with the frames, so
// touch timing is deterministic; tests may also set it.
class Clock {
public:
    static std::int64_t processorMicros();
    static void setSimulated(bool simulated);
    static bool isSimulated();
    static void advance(double seconds);         // simulated mode only
    static void setMicros(std::int64_t micros);  // simulated mode only
};

}  // namespace engine
