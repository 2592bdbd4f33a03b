#pragma once

// The two looping battle tracks. Each returns exactly one loop: every note
// and every reverb tail that runs past the end wraps around to the start,
// so playing the file on repeat has no seam.

#include "Dsp.h"

namespace soundgen {

// A minor, 96 BPM, 16 bars (40 s): odd levels and the menus.
Samples battleTheme(Rng& rng);
// E minor, 120 BPM, 16 bars (32 s): even levels.
Samples pursuitTheme(Rng& rng);

}  // namespace soundgen
