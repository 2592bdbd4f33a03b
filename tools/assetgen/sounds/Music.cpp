#include "Music.h"

#include "Instruments.h"

#include <array>
#include <cmath>
#include <span>

namespace soundgen {

namespace {

constexpr int kBeatsPerBar = 4;

// Places sounds on a beat grid inside one loop, wrapping at the end.
class Loop {
public:
    Loop(double bpm, int bars)
        : secondsPerBeat_(60.0 / bpm), length_(samplesFor(bars * kBeatsPerBar * secondsPerBeat_)) {}

    Samples silence() const { return Samples(length_, 0.0F); }
    double seconds(double beats) const { return beats * secondsPerBeat_; }

    void place(Samples& bus, std::span<const float> sound, int bar, double beat, double gain = 1.0) const {
        mixWrapped(bus, sound, samplesFor(seconds(bar * kBeatsPerBar + beat)), gain);
    }

private:
    double secondsPerBeat_;
    std::size_t length_;
};

// Runs a stateful effect over the loop twice and keeps the second pass, so
// the state carried across the seam is the one the loop itself leaves behind.
template <typename Effect>
void processLooped(Samples& bus, Effect&& effect) {
    for (const float sample : bus) effect(sample);
    for (float& sample : bus) sample = static_cast<float>(effect(sample));
}

void addLoopedReverb(Samples& bus, const Samples& send, double roomSize, double wet) {
    Samples tail = send;
    Reverb reverb(roomSize, 0.5);
    processLooped(tail, [&reverb](double x) { return reverb.process(x); });
    mixWrapped(bus, tail, 0, wet);
}

void addLoopedEcho(Samples& bus, double delaySeconds, double feedback, double mix) {
    std::vector<float> line(samplesFor(delaySeconds), 0.0F);
    std::size_t index = 0;
    OnePoleLowpass darken(2500.0);
    processLooped(bus, [&](double x) {
        const double delayed = line[index];
        line[index] = static_cast<float>(x + darken.process(delayed) * feedback);
        index = (index + 1) % line.size();
        return x + mix * delayed;
    });
}

struct Chord {
    int bassRoot;
    std::array<int, 3> voicing;
};

struct Note {
    double beat;
    double beats;
    int pitch;
};

// One bar's melody; bars without melody are empty.
using BarMelody = std::span<const Note>;

enum class Voice { Lead, Brass };

void playMelody(const Loop& loop, Samples& bus, std::span<const BarMelody> bars, int firstBar, int transpose,
                Voice voice, Rng& rng) {
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        for (const Note& note : bars[bar]) {
            const double hz = midiToHz(note.pitch + transpose);
            const double held = loop.seconds(note.beats) * 0.92;
            const Samples sound = voice == Voice::Brass ? brassNote(hz, held, 0.6, rng) : leadNote(hz, held, rng);
            loop.place(bus, sound, firstBar + static_cast<int>(bar), note.beat);
        }
    }
}

void playPads(const Loop& loop, Samples& bus, std::span<const Chord> chords, Rng& rng) {
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        for (const int pitch : chords[bar].voicing) {
            loop.place(bus, padNote(midiToHz(pitch), loop.seconds(kBeatsPerBar) - 0.3, rng), static_cast<int>(bar),
                       0.0);
        }
    }
}

Samples mixDown(std::span<const Samples* const> buses, std::span<const double> gains) {
    Samples master(buses.front()->size(), 0.0F);
    for (std::size_t b = 0; b < buses.size(); ++b) mixWrapped(master, *buses[b], 0, gains[b]);
    OnePoleHighpass dcBlocker(20.0);
    processLooped(master, [&dcBlocker](double x) { return dcBlocker.process(x); });
    // Only the loudest drum hits reach the knee of this gentle limiter.
    normalizePeak(master, 1.0);
    softClip(master, 1.0);
    return master;
}

// ---------------------------------------------------------------- bkMusic

constexpr Chord kAm1{45, {57, 60, 64}};
constexpr Chord kDm1{38, {57, 62, 65}};
constexpr Chord kF1{41, {53, 57, 60}};
constexpr Chord kE1{40, {56, 59, 64}};

constexpr std::array<Note, 4> kTheme4{{{0, 1.5, 76}, {1.5, 0.5, 72}, {2, 1, 74}, {3, 1, 76}}};
constexpr std::array<Note, 4> kTheme5{{{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 69}}};
constexpr std::array<Note, 5> kTheme6{{{0, 1, 72}, {1, 0.5, 69}, {1.5, 0.5, 72}, {2, 1, 77}, {3, 1, 76}}};
constexpr std::array<Note, 3> kTheme7{{{0, 2, 71}, {2, 1, 68}, {3, 1, 64}}};
constexpr std::array<Note, 5> kTheme8{{{0, 1, 81}, {1, 0.5, 76}, {1.5, 0.5, 81}, {2, 1.5, 84}, {3.5, 0.5, 83}}};
constexpr std::array<Note, 3> kTheme9{{{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 2, 76}}};
constexpr std::array<Note, 4> kTheme10{{{0, 1, 77}, {1, 1, 81}, {2, 1, 84}, {3, 1, 81}}};
constexpr std::array<Note, 3> kTheme11{{{0, 1.5, 80}, {1.5, 0.5, 83}, {2, 2, 76}}};
constexpr std::array<Note, 4> kTheme12{{{0, 1, 74}, {1, 1, 77}, {2, 1.5, 81}, {3.5, 0.5, 79}}};
constexpr std::array<Note, 4> kTheme13{{{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 71}}};
constexpr std::array<Note, 5> kTheme14{{{0, 1, 68}, {1, 1, 71}, {2, 1, 74}, {3, 0.5, 72}, {3.5, 0.5, 71}}};
constexpr std::array<Note, 1> kTheme15{{{0, 2, 71}}};

void battleDrums(const Loop& loop, Samples& drums, int bars, Rng& rng) {
    for (int bar = 0; bar < bars; ++bar) {
        const bool intro = bar < 4;
        loop.place(drums, kickDrum(1.0, rng), bar, 0.0);
        loop.place(drums, kickDrum(0.9, rng), bar, 2.0);
        if (bar % 2 == 1) loop.place(drums, kickDrum(0.7, rng), bar, 3.5);
        if (bar % 4 == 0) loop.place(drums, tomDrum(50.0, 1.0, rng), bar, 0.0);  // the big drum marks each phrase
        if (!intro) {
            loop.place(drums, snareDrum(0.8, rng), bar, 1.0);
            loop.place(drums, snareDrum(0.2, rng), bar, 1.75);
        }
        loop.place(drums, snareDrum(intro ? 0.6 : 0.8, rng), bar, 3.0);
        for (int eighth = 0; eighth < 8; ++eighth)
            loop.place(drums, hiHat(eighth % 2 == 0 ? 0.25 : 0.35, 0.03, rng), bar, eighth * 0.5);
        if (bar == bars - 1) {
            // Tom fill leading back to the top of the loop.
            constexpr std::array<double, 8> toms{170.0, 160.0, 140.0, 130.0, 115.0, 105.0, 95.0, 85.0};
            for (std::size_t step = 0; step < toms.size(); ++step) {
                loop.place(drums, tomDrum(toms[step], 0.5 + 0.05 * static_cast<double>(step), rng), bar,
                           2.0 + 0.25 * static_cast<double>(step));
            }
        } else if (bar % 4 == 3) {
            // Military roll into the next phrase.
            for (int stroke = 0; stroke < 4; ++stroke)
                loop.place(drums, snareDrum(0.3 + 0.13 * stroke, rng), bar, 3.0 + 0.25 * stroke);
        }
    }
    loop.place(drums, cymbal(2.0, rng), 0, 0.0, 0.3);
    loop.place(drums, cymbal(2.0, rng), 8, 0.0, 0.3);
}

void battleBass(const Loop& loop, Samples& bass, std::span<const Chord> chords, Rng& rng) {
    constexpr std::array<int, 8> steady{0, 0, 12, 0, 0, 0, 12, 0};
    // The flat second on the turnaround bars keeps the tension up.
    constexpr std::array<int, 8> turnaround{0, 0, 12, 0, 1, 0, 12, 1};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const auto& pattern = bar % 4 == 3 ? turnaround : steady;
        for (std::size_t eighth = 0; eighth < pattern.size(); ++eighth) {
            const double hz = midiToHz(chords[bar].bassRoot + pattern[eighth]);
            const double gain = eighth % 2 == 0 ? 1.0 : 0.8;
            loop.place(bass, bassNote(hz, loop.seconds(0.42), rng), static_cast<int>(bar),
                       0.5 * static_cast<double>(eighth), gain);
        }
    }
}

// ---------------------------------------------------------------- bkMusic2

constexpr Chord kEm2{40, {59, 64, 67}};
constexpr Chord kC2{36, {60, 64, 67}};
constexpr Chord kAm2{45, {57, 60, 64}};
constexpr Chord kB2{35, {59, 63, 66}};
constexpr Chord kD2{38, {57, 62, 66}};

constexpr std::array<Note, 3> kCall4{{{0, 2, 71}, {2, 1, 67}, {3, 1, 69}}};
constexpr std::array<Note, 2> kCall5{{{0, 2, 67}, {2, 2, 64}}};
constexpr std::array<Note, 4> kCall6{{{0, 1.5, 69}, {1.5, 0.5, 71}, {2, 1, 72}, {3, 1, 71}}};
constexpr std::array<Note, 3> kCall7{{{0, 1, 69}, {1, 1, 66}, {2, 2, 63}}};
constexpr std::array<Note, 6> kRun8{
    {{0, 0.5, 76}, {0.5, 0.5, 76}, {1, 0.5, 71}, {1.5, 0.5, 76}, {2, 1, 79}, {3, 1, 78}}};
constexpr std::array<Note, 3> kRun9{{{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 71}}};
constexpr std::array<Note, 5> kRun10{{{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 1, 79}, {2, 1, 76}, {3, 1, 72}}};
constexpr std::array<Note, 4> kRun11{{{0, 1, 74}, {1, 1, 78}, {2, 1.5, 81}, {3.5, 0.5, 78}}};
constexpr std::array<Note, 3> kRun12{{{0, 1.5, 79}, {1.5, 0.5, 76}, {2, 2, 72}}};
constexpr std::array<Note, 4> kRun13{{{0, 1, 81}, {1, 1, 76}, {2, 1, 72}, {3, 1, 69}}};
constexpr std::array<Note, 3> kRun14{{{0, 1, 71}, {1, 1, 75}, {2, 2, 78}}};
constexpr std::array<Note, 1> kRun15{{{0, 2, 78}}};

void pursuitDrums(const Loop& loop, Samples& drums, int bars, Rng& rng) {
    for (int bar = 0; bar < bars; ++bar) {
        const bool intro = bar < 4;
        for (int beat = 0; beat < kBeatsPerBar; ++beat)
            if (!intro || beat % 2 == 0) loop.place(drums, kickDrum(beat == 0 ? 1.0 : 0.85, rng), bar, beat);
        loop.place(drums, kickDrum(0.6, rng), bar, 2.75);
        loop.place(drums, snareDrum(0.8, rng), bar, 1.0);
        loop.place(drums, snareDrum(0.8, rng), bar, 3.0);
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
            loop.place(drums, hiHat(sixteenth % 2 == 0 ? 0.3 : 0.15, 0.025, rng), bar, 0.25 * sixteenth);
        if (bar == bars - 1) {
            // Snare roll swelling into the loop point.
            for (int stroke = 0; stroke < 8; ++stroke)
                loop.place(drums, snareDrum(0.25 + 0.08 * stroke, rng), bar, 2.0 + 0.25 * stroke);
        } else if (bar % 2 == 1) {
            constexpr std::array<double, 4> toms{180.0, 150.0, 120.0, 100.0};
            for (std::size_t step = 0; step < toms.size(); ++step)
                loop.place(drums, tomDrum(toms[step], 0.6, rng), bar, 3.0 + 0.25 * static_cast<double>(step));
        }
    }
    loop.place(drums, cymbal(2.0, rng), 0, 0.0, 0.3);
    loop.place(drums, cymbal(2.0, rng), 8, 0.0, 0.3);
}

void pursuitBass(const Loop& loop, Samples& bass, std::span<const Chord> chords, Rng& rng) {
    // Galloping eighth-two-sixteenths on every beat.
    constexpr std::array<double, 3> gallop{0.0, 0.5, 0.75};
    constexpr std::array<double, 3> lengths{0.45, 0.2, 0.2};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        for (int beat = 0; beat < kBeatsPerBar; ++beat) {
            for (std::size_t hit = 0; hit < gallop.size(); ++hit) {
                const int pitch = chords[bar].bassRoot + (beat == 2 && hit == 0 ? 12 : 0);
                loop.place(bass, bassNote(midiToHz(pitch), loop.seconds(lengths[hit]), rng), static_cast<int>(bar),
                           beat + gallop[hit], hit == 0 ? 1.0 : 0.75);
            }
        }
    }
}

void pursuitArpeggio(const Loop& loop, Samples& bus, std::span<const Chord> chords, Rng& rng) {
    constexpr std::array<std::size_t, 8> order{0, 1, 2, 1, 0, 1, 2, 1};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        for (std::size_t eighth = 0; eighth < order.size(); ++eighth) {
            const double hz = midiToHz(chords[bar].voicing[order[eighth]] + 12);
            loop.place(bus, pluckNote(hz, loop.seconds(0.4), rng), static_cast<int>(bar),
                       0.5 * static_cast<double>(eighth), eighth % 2 == 0 ? 1.0 : 0.7);
        }
    }
}

}  // namespace

Samples battleTheme(Rng& rng) {
    constexpr int bars = 16;
    const Loop loop(96.0, bars);
    const std::array<Chord, bars> chords{kAm1, kAm1, kF1, kE1, kAm1, kDm1, kF1, kE1,
                                         kAm1, kAm1, kF1, kE1, kDm1, kAm1, kE1, kE1};
    const std::array<BarMelody, bars> theme{BarMelody{}, BarMelody{}, BarMelody{}, BarMelody{}, kTheme4,  kTheme5,
                                            kTheme6,     kTheme7,     kTheme8,     kTheme9,     kTheme10, kTheme11,
                                            kTheme12,    kTheme13,    kTheme14,    kTheme15};

    Samples drums = loop.silence();
    Samples bass = loop.silence();
    Samples pads = loop.silence();
    Samples lead = loop.silence();
    Samples brass = loop.silence();
    Samples bells = loop.silence();

    battleDrums(loop, drums, bars, rng);
    battleBass(loop, bass, chords, rng);
    playPads(loop, pads, chords, rng);
    playMelody(loop, lead, theme, 0, 0, Voice::Lead, rng);
    // The second half doubles the tune an octave down on brass.
    playMelody(loop, brass, std::span(theme).subspan(8), 8, -12, Voice::Brass, rng);
    for (int bar = 0; bar < 4; ++bar) {
        const auto& voicing = chords[static_cast<std::size_t>(bar)].voicing;
        loop.place(bells, bellNote(midiToHz(voicing[2] + 12), 2.0), bar, 0.0);
        loop.place(bells, bellNote(midiToHz(voicing[0] + 12), 2.0), bar, 1.5, 0.7);
        loop.place(bells, bellNote(midiToHz(voicing[1] + 24), 2.0), bar, 3.0, 0.5);
    }
    addLoopedEcho(lead, loop.seconds(0.75), 0.3, 0.25);

    Samples send = loop.silence();
    mixWrapped(send, drums, 0, 0.2);
    mixWrapped(send, pads, 0, 0.5);
    mixWrapped(send, lead, 0, 0.5);
    mixWrapped(send, brass, 0, 0.4);
    mixWrapped(send, bells, 0, 0.8);
    Samples reverb = loop.silence();
    addLoopedReverb(reverb, send, 0.8, 0.7);

    const std::array<const Samples*, 7> buses{&drums, &bass, &pads, &lead, &brass, &bells, &reverb};
    constexpr std::array<double, 7> gains{1.0, 0.6, 0.25, 0.3, 0.3, 0.3, 1.0};
    return mixDown(buses, gains);
}

Samples pursuitTheme(Rng& rng) {
    constexpr int bars = 16;
    const Loop loop(120.0, bars);
    const std::array<Chord, bars> chords{kEm2, kC2,  kAm2, kB2, kEm2, kC2,  kAm2, kB2,
                                         kEm2, kEm2, kC2,  kD2, kC2,  kAm2, kB2,  kB2};
    const std::array<BarMelody, bars> calls{
        BarMelody{}, BarMelody{}, BarMelody{}, BarMelody{}, kCall4, kCall5, kCall6, kCall7,
        BarMelody{}, BarMelody{}, BarMelody{}, BarMelody{}, kRun12, kRun13, kRun14, kRun15};
    const std::array<BarMelody, bars> runs{BarMelody{}, BarMelody{}, BarMelody{}, BarMelody{}, BarMelody{}, BarMelody{},
                                           BarMelody{}, BarMelody{}, kRun8,       kRun9,       kRun10,      kRun11,
                                           kRun12,      kRun13,      kRun14,      kRun15};

    Samples drums = loop.silence();
    Samples bass = loop.silence();
    Samples pads = loop.silence();
    Samples arpeggio = loop.silence();
    Samples lead = loop.silence();
    Samples brass = loop.silence();
    Samples drone = loop.silence();

    pursuitDrums(loop, drums, bars, rng);
    pursuitBass(loop, bass, chords, rng);
    playPads(loop, pads, chords, rng);
    pursuitArpeggio(loop, arpeggio, chords, rng);
    playMelody(loop, brass, calls, 0, -12, Voice::Brass, rng);
    playMelody(loop, lead, runs, 0, 0, Voice::Lead, rng);
    // A low swell opening each half, the horde on the horizon.
    loop.place(drone, droneNote(midiToHz(40), loop.seconds(6.0), rng), 0, 0.0);
    loop.place(drone, droneNote(midiToHz(40), loop.seconds(6.0), rng), 8, 0.0);

    addLoopedEcho(lead, loop.seconds(0.75), 0.3, 0.25);

    Samples send = loop.silence();
    mixWrapped(send, drums, 0, 0.2);
    mixWrapped(send, pads, 0, 0.5);
    mixWrapped(send, arpeggio, 0, 0.4);
    mixWrapped(send, lead, 0, 0.5);
    mixWrapped(send, brass, 0, 0.4);
    mixWrapped(send, drone, 0, 0.5);
    Samples reverb = loop.silence();
    addLoopedReverb(reverb, send, 0.75, 0.6);

    const std::array<const Samples*, 8> buses{&drums, &bass, &pads, &arpeggio, &lead, &brass, &drone, &reverb};
    constexpr std::array<double, 8> gains{1.0, 0.55, 0.2, 0.15, 0.28, 0.35, 0.3, 1.0};
    return mixDown(buses, gains);
}

}  // namespace soundgen
