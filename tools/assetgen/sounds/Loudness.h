#pragma once
// What the player hears of a generated sound: the MP3 decoded as the game's
// mixer decodes it (libmpg123, gapless), and the figures soundgen holds every
// sound to.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace soundgen {

// Loudness targets: sounds of one category play at one level, so a reload
// cue is not lost under gunfire and the music stays under both.
enum class Category { Weapon, HitOrAlarm, Cue, Music };

struct LoudnessRange {
    double lowestDb, highestDb;  // gated loudness, dBFS
    double middleDb() const { return (lowestDb + highestDb) / 2; }
};

LoudnessRange targetFor(Category category);
const char* nameOf(Category category);

// A cue must sound no more than this far below the loudest weapon.
inline constexpr double kMostCueShortfallDb = 6.0;
// A decoded sample at or above this is clipped by the 16-bit output.
inline constexpr double kClipLevel = 0.999;
// In a shot or a music loop, the first sample at least this loud must come
// within kLongestOnsetSeconds.
inline constexpr double kOnsetDb = -40.0;
inline constexpr double kLongestOnsetSeconds = 0.005;

// What a phone's small speaker plays well: roughly 300 Hz to 4 kHz. A warning
// or a blast heard only below that band is lost on the phone, so each must
// carry at least this share of its energy inside it; and the warnings sound
// there within this many dB of the helicopter's alarm, so none of them is
// the quiet one.
inline constexpr double kSpeakerLowHz = 300.0, kSpeakerHighHz = 4000.0;
inline constexpr double kLeastSpeakerShare = 0.5;
inline constexpr double kMostWarningSpreadDb = 3.0;

struct SpeakerBand {
    double share = 0.0;          // of the sound's energy, 0..1
    double loudnessDb = -200.0;  // gated loudness of the band alone
};

// The sound through a 300 Hz - 4 kHz band-pass (fourth order at each edge).
SpeakerBand speakerBand(std::span<const float> samples, int sampleRate);

struct Heard {
    std::vector<float> samples;  // mono, full scale +-1
    double peak = 0.0;
    double loudnessDb = -200.0;  // gated loudness (see gatedLoudnessDb)
    double onsetSeconds = 0.0;   // time to the first sample above kOnsetDb
    SpeakerBand speaker;         // what a phone's speaker carries of it
    std::string error;           // empty when the stream decoded
};

// Decodes the MP3 file with libmpg123 honouring the encoder's gapless tag.
Heard hear(const std::filesystem::path& mp3);

// Loudness over the sounding part: the mean energy of the 20 ms blocks
// within 20 dB of the loudest block, so a shot's tail or a pause between
// notes does not make a sound seem quieter than it plays.
double gatedLoudnessDb(std::span<const float> samples, int sampleRate);

// Scales the samples to the gated loudness `targetDb`; where that would lift
// a peak past `ceiling`, a soft limiter rounds the peaks off instead.
void bringToLoudness(std::vector<float>& samples, int sampleRate, double targetDb, double ceiling);

}  // namespace soundgen
