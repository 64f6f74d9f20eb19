#pragma once
// A sound recipe read from JSON into plain definitions (README.md beside this file describes the
// format). Either a list of layers sounding together (an effect), or a song: instruments playing
// patterns of notes at a tempo, once (a jingle) or as a seamless loop (the music).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/synth/Curve.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Oscillator.h"

namespace synth {

struct FilterDef {
    FilterType type = FilterType::LOWPASS;
    Curve cutoff{1000.0};  // Hz over the layer's time
    double resonance = 0.0;
};

// Vibrato (depth in semitones) or tremolo (depth 0..1 of the level), after `delay` seconds,
// growing to full depth over `fade` seconds, then, with a `decay`, dying away with that time
// constant (a spring's wobble).
struct LfoDef {
    double rate = 0.0;
    double depth = 0.0;
    double delay = 0.0;
    double fade = 0.0;
    double decay = 0.0;
    bool On() const { return rate > 0.0 && depth > 0.0; }
};

// A sine modulator on the layer's phase: its frequency is the layer's times `ratio`, its depth
// `index` (radians of phase swing) follows a curve.
struct FmDef {
    double ratio = 1.0;
    Curve index{1.0};
};

struct LayerDef {
    Wave wave = Wave::SINE;
    double pulseWidth = 0.5;
    NoiseColor noise = NoiseColor::WHITE;
    // Absolute pitch in Hz; without it the layer plays the note it is given times `ratio`.
    std::optional<Curve> freq;
    Curve ratio{1.0};
    double detuneCents = 0.0;
    double gain = 1.0;
    double delay = 0.0;  // seconds after the sound (or note) starts
    // Gate of an ADSR envelope; without it the note's length, or attack + decay for an effect.
    std::optional<double> length;
    double pan = 0.0;  // -1 left .. 1 right
    EnvelopeDef envelope;
    LfoDef vibrato;
    LfoDef tremolo;
    std::optional<FmDef> fm;
    std::vector<FilterDef> filters;
};

struct InstrumentDef {
    std::string name;
    std::vector<LayerDef> layers;
    double gain = 1.0;
    double pan = 0.0;
};

struct NoteDef {
    double beat = 0.0;
    std::vector<double> frequencies;  // one, or several for a chord
    double beats = 1.0;               // how long it is held
    double velocity = 1.0;
};

struct PatternDef {
    std::string name;
    double beats = 4.0;
    std::vector<NoteDef> notes;
};

struct TrackDef {
    std::size_t instrument = 0;
    std::vector<std::size_t> sequence;  // pattern indexes, played back to back
    double gain = 1.0;
};

struct SongDef {
    double tempo = 120.0;  // beats per minute
    int beatsPerBar = 4;
    int bars = 1;
    bool loop = false;
    std::vector<InstrumentDef> instruments;
    std::vector<PatternDef> patterns;
    std::vector<TrackDef> tracks;

    double SecondsPerBeat() const { return 60.0 / tempo; }
    double Beats() const { return static_cast<double>(bars) * beatsPerBar; }
};

struct EchoDef {
    double time = 0.2;  // seconds between repeats
    double feedback = 0.3;
    double mix = 0.3;
    double damping = 0.3;  // how much each repeat loses its highs
};

struct ReverbDef {
    double size = 0.6;
    double damping = 0.4;
    double mix = 0.25;
    double width = 1.0;
};

using ProcessorDef = std::variant<EchoDef, ReverbDef>;

struct Recipe {
    int channels = 1;
    double peakDb = -1.5;  // the loudest sample after normalizing
    double drive = 1.0;    // above 1 the loudest parts are softly squeezed under the peak
    std::uint32_t seed = 1;
    std::optional<double> duration;  // seconds; without it, from the layers or the song
    std::optional<double> tail;      // seconds of ringing kept after the last note or layer
    std::vector<LayerDef> layers;    // an effect...
    std::optional<SongDef> song;     // ...or a song
    std::vector<ProcessorDef> effects;
};

// The highest target peak a recipe may ask for, in dBFS.
inline constexpr double MAX_PEAK_DB = -1.0;

// Throws Error (with the JSON path) when the text is not JSON or not a valid recipe.
Recipe ParseRecipe(std::string_view text);
// Reads and parses a file; the Error names the file.
Recipe LoadRecipe(const std::string& path);

// A note name ("C4", "F#5", "Bb3"; A4 = 440 Hz) as Hz, or nullopt.
std::optional<double> NoteFrequency(std::string_view name);

}  // namespace synth
