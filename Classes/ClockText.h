#pragma once
// The "mm:ss" text of the battle's countdown and the bomb's: minutes get a
// leading 0 below 600 seconds, seconds below 10.
#include <string>

#include "engine/Format.h"

inline std::string clockText(int totalSeconds) {
    const int minutes = totalSeconds / 60, seconds = totalSeconds % 60;
    const char* format =
        totalSeconds < 600 ? (seconds < 10 ? "0%d:0%d" : "0%d:%d") : (seconds < 10 ? "%d:0%d" : "%d:%d");
    return engine::stringf(format, minutes, seconds);
}
