/*
 * Turns a song's beats into sample positions and mixes its notes into a buffer the caller has
 * sized. PlaySong walks tracks, patterns, notes, chord notes and layers, renders one voice for
 * each combination, and adds that voice once per cycle. Nothing is kept between calls, and the
 * buffer is added to, not cleared.
 */
#include "tools/synth/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "tools/synth/Voice.h"

namespace synth {
namespace {

// Three significant digits, not three decimals: 12.3456 becomes "12.3 s".
std::string Seconds(double value) {
    std::ostringstream out;
    out.precision(3);
    out << value << " s";
    return out.str();
}

// Adds `voice` into `into` from frame `at` with one gain per channel.
void MixIn(const std::vector<float>& voice, std::size_t at, const double* gains, Audio& into) {
    // A start at or past the end must return before the subtraction below, since `frames - at` is
    // unsigned and would wrap to a huge count.
    const std::size_t frames = into.Frames();
    if (at >= frames) return;
    const std::size_t count = std::min(voice.size(), frames - at);
    for (int c = 0; c < into.ChannelCount(); ++c) {
        float* out = into.channels[static_cast<std::size_t>(c)].data() + at;
        const auto gain = static_cast<float>(gains[c]);
        for (std::size_t i = 0; i < count; ++i)
            out[i] += gain * voice[i];
    }
}

}  // namespace

// For example, 2 bars of 4 beats at 120 beats per minute last 4 s, which is 176400 samples.
std::size_t SongFrames(const SongDef& song) {
    return static_cast<std::size_t>(
        std::llround(song.Beats() * song.SecondsPerBeat() * SAMPLE_RATE));
}

void PlaySong(const SongDef& song, std::uint32_t seed, int cycles, std::size_t cycleFrames,
              Audio& into) {
    const double secondsPerBeat = song.SecondsPerBeat();
    const double loopSeconds = static_cast<double>(cycleFrames) / SAMPLE_RATE;
    for (std::size_t t = 0; t < song.tracks.size(); ++t) {
        const TrackDef& track = song.tracks[t];
        const InstrumentDef& instrument = song.instruments[track.instrument];
        // Counts the track's notes across patterns and repeats without being reset, so a pattern
        // played again gets new seeds.
        std::uint32_t event = 0;
        double beat = 0.0;
        // The small margin absorbs rounding in the summed beats: ten patterns of 0.1 add up to
        // slightly less than 1 and would otherwise start one more pass. The test is made between
        // whole passes of the sequence, which must add up to more than 0 beats for the loop to
        // end.
        while (beat < song.Beats() - 1e-9) {
            for (std::size_t patternIndex : track.sequence) {
                const PatternDef& pattern = song.patterns[patternIndex];
                for (const NoteDef& note : pattern.notes) {
                    const double gate = note.beats * secondsPerBeat;
                    // Rounded from the beat counted from the song's start, so rounding errors
                    // don't pile up from note to note. At 120 beats per minute, beat 1 of a
                    // pattern starting at beat 4 falls on 2.5 s, frame 110250.
                    const auto noteFrame = static_cast<std::size_t>(
                        std::llround((beat + note.beat) * secondsPerBeat * SAMPLE_RATE));
                    for (std::size_t chord = 0; chord < note.frequencies.size(); ++chord) {
                        for (std::size_t l = 0; l < instrument.layers.size(); ++l) {
                            const LayerDef& layer = instrument.layers[l];
                            const double rings = layer.delay + LayerLength(layer, gate);
                            // Two cycles are enough only under this limit: a note that starts at
                            // 7.5 s in an 8 s loop and rings for less than 8 s ends before 15.5 s,
                            // inside the second cycle.
                            if (song.loop && rings >= loopSeconds) {
                                throw Error("/song/instruments/" + instrument.name + "/layers/" +
                                                std::to_string(l),
                                            "rings for " + Seconds(rings) +
                                                ", longer than the loop (" + Seconds(loopSeconds) +
                                                ")");
                            }
                            VoiceStart start;
                            start.baseFrequency = note.frequencies[chord];
                            start.gate = gate;
                            start.velocity = note.velocity;
                            // Mixes track, note and chord note with layer into one seed; chord
                            // note 1 with layer 2 gives 66, and the numbers stay distinct while an
                            // instrument has at most 64 layers. The cycle is left out, as one
                            // voice serves them all.
                            start.seed = MixSeed(
                                MixSeed(MixSeed(seed, static_cast<std::uint32_t>(t)), event),
                                static_cast<std::uint32_t>(chord * 64 + l));
                            const std::vector<float> voice = RenderLayer(layer, start);
                            double left = 1.0, right = 1.0;
                            PanGains(instrument.pan + layer.pan, left, right);
                            const double level = track.gain * instrument.gain;
                            // Mono ignores the pan and takes the plain level.
                            const double gains[2] = {
                                level * (into.ChannelCount() == 2 ? left : 1.0),
                                level * (into.ChannelCount() == 2 ? right : 1.0)};
                            const auto delayFrames =
                                static_cast<std::size_t>(std::llround(layer.delay * SAMPLE_RATE));
                            for (int cycle = 0; cycle < cycles; ++cycle) {
                                MixIn(voice,
                                      noteFrame + delayFrames +
                                          static_cast<std::size_t>(cycle) * cycleFrames,
                                      gains, into);
                            }
                        }
                    }
                    ++event;
                }
                beat += pattern.beats;
            }
        }
    }
}

}  // namespace synth
