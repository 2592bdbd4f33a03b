#pragma once

#include <span>
#include <string>
#include <vector>

namespace soundgen {

struct Mp3Result {
    std::vector<unsigned char> bytes;
    std::string error;  // empty on success
};

// Encodes mono float PCM (full scale +-1) as constant-bitrate MP3 with a LAME
// "Info" tag, which carries the encoder delay and padding so that gapless
// decoders play exactly the original samples and loops stay seamless.
Mp3Result encodeMp3(std::span<const float> samples, int sampleRate, int kbps);

// Peak (full scale 1.0) of the stream as LAME's own decoder plays it back:
// filtering in the encoder can push transients above the PCM peak. Returns
// a negative value when the stream does not decode.
double decodedPeak(std::span<const unsigned char> mp3);

// LAME's encoder fills a shared lookup table the first time one is set up,
// without locking; one encode before any worker thread starts leaves the
// parallel encoders only reading it. (Its decoder shares buffers between
// instances outright, so decodedPeak must only ever run on one thread.)
void prepareEncoder(int sampleRate, int kbps);

}  // namespace soundgen
