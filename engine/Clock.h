#pragma once
// The processor clock, real or simulated.
namespace engine {

// Processor time in microseconds, like clock() on the target. In simulated
// mode (headless runs, tests) it advances with the frames, so touch timing is
// deterministic; tests may also set it.
class Clock {
public:
    static long processorMicros();
    static void setSimulated(bool simulated);
    static bool isSimulated();
    static void advance(double seconds);  // simulated mode only
    static void setMicros(long micros);   // simulated mode only
};

}  // namespace engine
