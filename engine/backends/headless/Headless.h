#pragma once
// The headless backend: silence for audio, fixed 1/60 s frames as fast as the
// machine can, and the processor clock following the simulated time.
#include <memory>

#include "../../Services.h"

namespace engine::headless {

// Silence; records nothing (the AudioEngine already traces every call).
std::unique_ptr<AudioBackend> silentAudio();

// Switches the engine to simulated time and advances `frames` frames of 1/60 s.
void stepFrames(long frames);

}  // namespace engine::headless
