#pragma once

#include "Dsp.h"
#include "Loudness.h"

#include <span>
#include <string_view>

namespace soundgen {

enum class SoundKind { Effect, MusicLoop };

// Sounds that tell the player to act now, held to the phone speaker's band.
enum class Urgency { None, Warning, Blast };

struct SoundRecipe {
    std::string_view file;  // the name the game asks the audio engine for
    Samples (*build)(Rng&);
    SoundKind kind;
    Category category;  // sets how loud it plays
    Urgency urgency = Urgency::None;
};

// The warning every other warning is measured against on the phone's speaker.
inline constexpr std::string_view kReferenceWarning = "helicopter.mp3";

inline constexpr int kMp3Kbps = 128;
// The background loops must run at least this long before repeating.
inline constexpr double kMinimumLoopSeconds = 30.0;

std::span<const SoundRecipe> soundCatalogue();

}  // namespace soundgen
