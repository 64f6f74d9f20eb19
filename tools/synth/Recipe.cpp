/*
 * Turns recipe JSON into a checked Recipe, throwing an Error at the first thing wrong, with a path
 * to the offending value. LoadRecipe reads the file, ParseRecipe parses its text, and ReadRecipe
 * walks down the tree, handing each nested reader the JSON value and its path. Objects with fixed
 * field names go through Fields, where taking a field marks it as known and Done, called last,
 * rejects the leftovers. Songs refer to instruments and patterns by name in the JSON but by index
 * in the result, so both are read before the tracks.
 */
#include "tools/synth/Recipe.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tools/synth/Synth.h"

namespace synth {
namespace {

using Json = nlohmann::json;

// Limits that catch typing slips (a gain of 80, a 3000-second delay) long before they matter.
constexpr double MAX_SECONDS = 60.0;
constexpr double MIN_HZ = 1.0;
constexpr double MAX_HZ = 20000.0;
constexpr double MAX_GAIN = 10.0;
// A song longer than this is a slip in its tempo or bars, not music for this game.
constexpr double MAX_SONG_SECONDS = 600.0;

// Renders a value for the "got ..." part of a message. Objects and arrays are only named by kind,
// so a large one cannot flood the line.
std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::null:
            return "null";
        case Json::value_t::string: {
            std::string text = value.get<std::string>();
            // A text of 31 characters or more becomes its first 27 plus three dots, 30 in all.
            if (text.size() > 30) text = text.substr(0, 27) + "...";
            return "\"" + text + "\"";
        }
        default:
            return value.dump();
    }
}

// Stream formatting drops trailing zeros: 0.1 prints as "0.1", where std::to_string would give
// "0.100000".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Escapes a key for use in a JSON Pointer: "a/b" becomes "a~1b". Going character by character
// means the "~" of an escape just written is not escaped a second time.
std::string PointerPart(std::string_view key) {
    std::string part;
    for (char c : key) {
        if (c == '~') {
            part += "~0";
        } else if (c == '/') {
            part += "~1";
        } else {
            part += c;
        }
    }
    return part;
}

std::string Child(const std::string& path, std::string_view key) {
    return path + "/" + PointerPart(key);
}

std::string Child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

// Both bounds are inclusive. The finite test is needed because a NaN would pass both comparisons.
double ReadNumber(const Json& value, const std::string& path, double lo, double hi) {
    if (!value.is_number()) {
        throw Error(path, "must be a number, got " + Describe(value));
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < lo || number > hi) {
        throw Error(path,
                    "must be from " + Number(lo) + " to " + Number(hi) + ", got " + Number(number));
    }
    return number;
}

// One JSON object being read: every field read is ticked off, and Done() refuses the rest, so a
// misspelt field name is an error rather than a silently ignored setting.
class Fields {
public:
    // Taking "about" here ticks it off, which is why every object read through Fields accepts that
    // field without its reader mentioning it. Members are used through `this->path` below because
    // the parameter of the same name has been moved from.
    Fields(const Json& value, std::string path) : value(value), path(std::move(path)) {
        if (!value.is_object()) {
            throw Error(this->path, "must be an object, got " + Describe(value));
        }
        // Free text for whoever edits the recipe.
        if (const Json* about = Take("about"); about && !about->is_string()) {
            throw Error(PathOf("about"), "must be text, got " + Describe(*about));
        }
    }

    // Does not tick the field off. Readers use it to test for conflicts or missing fields; a field
    // that is only tested still fails in Done.
    bool Has(const char* key) const { return value.contains(key); }
    std::string PathOf(std::string_view key) const { return Child(path, key); }
    const std::string& Path() const { return path; }

    // Returns a pointer into the JSON document, valid as long as that document is, or nullptr when
    // the key is absent. A field written as null counts as present, so it goes on to fail the type
    // check of whoever asked for it instead of falling back to the default.
    const Json* Take(const char* key) {
        const auto found = value.find(key);
        if (found == value.end()) return nullptr;
        used.insert(key);
        return &*found;
    }

    const Json& Require(const char* key) {
        const Json* found = Take(key);
        if (found == nullptr) throw Error(PathOf(key), "is required");
        return *found;
    }

    // The fallback is returned as it is, without a range check; the limits apply only to what the
    // recipe gives.
    double Num(const char* key, double fallback, double lo, double hi) {
        const Json* found = Take(key);
        return found ? ReadNumber(*found, PathOf(key), lo, hi) : fallback;
    }

    // For settings where absence means something different from any number, so no fallback can
    // stand in for it.
    std::optional<double> OptionalNum(const char* key, double lo, double hi) {
        const Json* found = Take(key);
        if (!found) return std::nullopt;
        return ReadNumber(*found, PathOf(key), lo, hi);
    }

    int Int(const char* key, int fallback, int lo, int hi) {
        const Json* found = Take(key);
        if (!found) return fallback;
        // A number written with a decimal point is a float to the parser, so 4 passes and 4.0 is
        // refused.
        if (!found->is_number_integer()) {
            throw Error(PathOf(key), "must be a whole number, got " + Describe(*found));
        }
        // Read wide and checked before narrowing, so 3000000000 is reported as out of range and
        // not wrapped into an int.
        const auto number = found->get<long long>();
        if (number < lo || number > hi) {
            throw Error(PathOf(key), "must be from " + std::to_string(lo) + " to " +
                                         std::to_string(hi) + ", got " + std::to_string(number));
        }
        return static_cast<int>(number);
    }

    bool Bool(const char* key, bool fallback) {
        const Json* found = Take(key);
        if (!found) return fallback;
        if (!found->is_boolean()) {
            throw Error(PathOf(key), "must be true or false, got " + Describe(*found));
        }
        return found->get<bool>();
    }

    // The index of the chosen word among `options`, or `fallback` when the field is absent.
    std::size_t Choice(const char* key, std::size_t fallback,
                       std::initializer_list<const char*> options) {
        // Builds the list for the error message while searching, so it is complete only if nothing
        // matched. Three options come out as "a", "b" or "c": no separator at index 0, a comma at
        // 1, " or " before the last. Callers turn the returned index into an enum, so the order of
        // the words matters to them. A value that is not text matches nothing and gets the same
        // error.
        const Json* found = Take(key);
        if (!found) return fallback;
        std::string list;
        std::size_t index = 0;
        for (const char* option : options) {
            if (found->is_string() && found->get<std::string>() == option) return index;
            list += (index == 0 ? "" : index + 1 == options.size() ? " or " : ", ");
            list += std::string("\"") + option + "\"";
            ++index;
        }
        throw Error(PathOf(key), "must be " + list + ", got " + Describe(*found));
    }

    // Must come after every Take the reader can make: a valid field not yet taken would be
    // reported as unknown.
    void Done() const {
        for (const auto& [key, unused] : value.items()) {
            if (!used.contains(key)) throw Error(PathOf(key), "is not a known field");
        }
    }

private:
    // A reference, not a copy: the JSON must outlive this object.
    const Json& value;
    std::string path;
    // Keys that were found and taken; absent keys are not recorded.
    std::set<std::string> used;
};

// Hands back the value it was given, so it can wrap a Require call. A `minSize` of 0 checks the
// type only and lets an empty array through.
const Json& ArrayAt(const Json& value, const std::string& path, std::size_t minSize) {
    if (!value.is_array()) throw Error(path, "must be an array, got " + Describe(value));
    if (value.size() < minSize) {
        throw Error(path, "must hold at least " + std::to_string(minSize) +
                              (minSize == 1 ? " entry" : " entries"));
    }
    return value;
}

// A pitch: Hz, or a note name.
double ReadFrequency(const Json& value, const std::string& path) {
    if (value.is_string()) {
        // Needs no range check: the names NoteFrequency accepts run from "Cb-1", about 7.7 Hz, to
        // "B#9", about 16744 Hz, inside the limits for plain numbers.
        const auto hz = NoteFrequency(value.get<std::string>());
        if (!hz)
            throw Error(path,
                        "is not a note name (like \"C4\", \"F#5\" or \"Bb3\"): " + Describe(value));
        return *hz;
    }
    if (!value.is_number()) {
        throw Error(path, "must be a frequency in Hz or a note name, got " + Describe(value));
    }
    return ReadNumber(value, path, MIN_HZ, MAX_HZ);
}

// What a curve's values stand for, which decides their limits and whether note names are allowed.
enum class ValueKind { FREQUENCY, RATIO, LEVEL, INDEX };

double ReadValue(const Json& value, const std::string& path, ValueKind kind) {
    switch (kind) {
        case ValueKind::FREQUENCY:
            return ReadFrequency(value, path);
        case ValueKind::RATIO:
            return ReadNumber(value, path, 0.01, 64.0);
        case ValueKind::LEVEL:
            return ReadNumber(value, path, 0.0, 4.0);
        case ValueKind::INDEX:
            return ReadNumber(value, path, 0.0, 50.0);
    }
    return 0.0;
}

// A curve: a plain value, {"from", "to", "time", "start", "shape"} for one glide, or
// {"points": [[t, v], ...], "shape"}.
Curve ReadCurve(const Json& value, const std::string& path, ValueKind kind,
                CurveShape defaultShape) {
    // Anything but an object is taken as a constant, so a wrong type is reported at the curve's
    // own path.
    if (!value.is_object()) return Curve(ReadValue(value, path, kind));
    Fields fields(value, path);
    // The cast relies on CurveShape numbering linear as 0 and exponential as 1, matching the order
    // of the words.
    const auto shape = static_cast<CurveShape>(
        fields.Choice("shape", defaultShape == CurveShape::LINEAR ? 0 : 1, {"linear", "exp"}));
    std::vector<std::pair<double, double>> points;
    if (fields.Has("points")) {
        // Tested by hand so the message names the conflict; Done would only call these fields
        // unknown.
        for (const char* glideKey : {"from", "to", "time", "start"}) {
            if (fields.Has(glideKey)) {
                throw Error(fields.PathOf(glideKey), "cannot be given together with points");
            }
        }
        const std::string pointsPath = fields.PathOf("points");
        const Json& list = ArrayAt(fields.Require("points"), pointsPath, 1);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string pointPath = Child(pointsPath, i);
            if (!list[i].is_array() || list[i].size() != 2) {
                throw Error(pointPath, "must be [seconds, value], got " + Describe(list[i]));
            }
            const double t = ReadNumber(list[i][0], Child(pointPath, 0), 0.0, MAX_SECONDS);
            // Only a step backwards is refused; two points may share the same time.
            if (!points.empty() && t < points.back().first) {
                throw Error(Child(pointPath, 0), "goes back in time (" + Number(t) +
                                                     " s comes after " +
                                                     Number(points.back().first) + " s)");
            }
            points.push_back({t, ReadValue(list[i][1], Child(pointPath, 1), kind)});
        }
    } else {
        const double from = ReadValue(fields.Require("from"), fields.PathOf("from"), kind);
        const double to = ReadValue(fields.Require("to"), fields.PathOf("to"), kind);
        const double time = fields.Num("time", 0.1, 0.0, MAX_SECONDS);
        const double start = fields.Num("start", 0.0, 0.0, MAX_SECONDS);
        // From 880 to 220 with time 0.2 and start 0.1 gives the points (0.1, 880) and (0.3, 220).
        // `time` is the length of the glide, not the moment it ends.
        points = {{start, from}, {start + time, to}};
    }
    fields.Done();
    return Curve(std::move(points), shape);
}

// Reads one of two forms, told apart by the presence of "points". The field "shape" belongs to
// both with different words: "linear" or "exp" for points, "bend" or "linear" for ADSR.
EnvelopeDef ReadEnvelope(const Json& value, const std::string& path) {
    Fields fields(value, path);
    EnvelopeDef def;
    if (fields.Has("points")) {
        for (const char* adsrKey : {"attack", "decay", "sustain", "release"}) {
            if (fields.Has(adsrKey)) {
                throw Error(fields.PathOf(adsrKey), "cannot be given together with points");
            }
        }
        def.kind = EnvelopeDef::Kind::POINTS;
        // ReadCurve gets the same object and opens its own Fields on it. Calling Done on the one
        // here would fail, since it has not taken "points".
        def.points = ReadCurve(value, path, ValueKind::LEVEL, CurveShape::LINEAR);
        return def;  // ReadCurve checked every field
    }
    // `def` still holds the defaults from EnvelopeDef, so passing each member as its own fallback
    // keeps those defaults in one place.
    def.attack = fields.Num("attack", def.attack, 0.0, MAX_SECONDS);
    def.decay = fields.Num("decay", def.decay, 0.0, MAX_SECONDS);
    def.sustain = fields.Num("sustain", def.sustain, 0.0, 1.0);
    def.release = fields.Num("release", def.release, 0.0, MAX_SECONDS);
    def.linear = fields.Choice("shape", 0, {"bend", "linear"}) == 1;
    fields.Done();
    return def;
}

// `depth` is the only required field. Its upper limit comes from the caller, as vibrato allows up
// to 12 and tremolo up to 1.
LfoDef ReadLfo(const Json& value, const std::string& path, double maxDepth) {
    Fields fields(value, path);
    LfoDef def;
    def.rate = fields.Num("rate", 5.0, 0.01, 100.0);
    def.depth = ReadNumber(fields.Require("depth"), fields.PathOf("depth"), 0.0, maxDepth);
    def.delay = fields.Num("delay", 0.0, 0.0, MAX_SECONDS);
    def.fade = fields.Num("fade", 0.0, 0.0, MAX_SECONDS);
    def.decay = fields.Num("decay", 0.0, 0.0, MAX_SECONDS);
    fields.Done();
    return def;
}

FilterDef ReadFilter(const Json& value, const std::string& path) {
    Fields fields(value, path);
    FilterDef def;
    // Indexed by the result of Choice below, so the order must match the list of words there.
    static constexpr FilterType TYPES[] = {FilterType::LOWPASS, FilterType::HIGHPASS,
                                           FilterType::BANDPASS, FilterType::LOWPASS_1,
                                           FilterType::HIGHPASS_1};
    // Choice would quietly fall back to the low pass for a missing type, so its presence is tested
    // first.
    if (!fields.Has("type")) throw Error(fields.PathOf("type"), "is required");
    def.type = TYPES[fields.Choice("type", 0,
                                   {"lowpass", "highpass", "bandpass", "lowpass1", "highpass1"})];
    def.cutoff = ReadCurve(fields.Require("cutoff"), fields.PathOf("cutoff"), ValueKind::FREQUENCY,
                           CurveShape::EXPONENTIAL);
    def.resonance = fields.Num("resonance", 0.0, 0.0, 1.0);
    fields.Done();
    return def;
}

// `inInstrument`: the layer plays a note it is given, so it needs no pitch of its own.
LayerDef ReadLayer(const Json& value, const std::string& path, bool inInstrument) {
    Fields fields(value, path);
    LayerDef def;
    static constexpr Wave WAVES[] = {Wave::SINE, Wave::TRIANGLE, Wave::SQUARE, Wave::SAW,
                                     Wave::NOISE};
    def.wave = WAVES[fields.Choice("wave", 0, {"sine", "triangle", "square", "saw", "noise"})];
    // Checked before the field is read, because reading it would tick it off and the setting would
    // then be accepted without having any effect on this wave.
    if (fields.Has("noise") && def.wave != Wave::NOISE) {
        throw Error(fields.PathOf("noise"), "only applies to \"wave\": \"noise\"");
    }
    if (fields.Has("pulseWidth") && def.wave != Wave::SQUARE) {
        throw Error(fields.PathOf("pulseWidth"), "only applies to \"wave\": \"square\"");
    }
    def.noise =
        fields.Choice("noise", 0, {"white", "pink"}) == 0 ? NoiseColor::WHITE : NoiseColor::PINK;
    def.pulseWidth = fields.Num("pulseWidth", 0.5, 0.01, 0.99);
    // An instrument's layer may give a fixed `freq`, a `ratio`, or neither; an effect's layer must
    // give `freq` unless it is noise. The test for `ratio` sits inside this branch so that giving
    // both is reported as a conflict.
    if (const Json* freq = fields.Take("freq")) {
        if (fields.Has("ratio")) {
            throw Error(fields.PathOf("ratio"), "cannot be given together with freq");
        }
        def.freq =
            ReadCurve(*freq, fields.PathOf("freq"), ValueKind::FREQUENCY, CurveShape::EXPONENTIAL);
    } else if (!inInstrument && def.wave != Wave::NOISE) {
        throw Error(fields.PathOf("freq"), "is required (an effect's layer has no note to play)");
    }
    if (const Json* ratio = fields.Take("ratio")) {
        if (!inInstrument) {
            throw Error(fields.PathOf("ratio"), "only applies to an instrument's layers");
        }
        def.ratio =
            ReadCurve(*ratio, fields.PathOf("ratio"), ValueKind::RATIO, CurveShape::EXPONENTIAL);
    }
    def.detuneCents = fields.Num("detune", 0.0, -2400.0, 2400.0);
    def.gain = fields.Num("gain", 1.0, 0.0, MAX_GAIN);
    def.delay = fields.Num("delay", 0.0, 0.0, MAX_SECONDS);
    def.length = fields.OptionalNum("length", 0.0, MAX_SECONDS);
    def.pan = fields.Num("pan", 0.0, -1.0, 1.0);
    if (const Json* envelope = fields.Take("envelope")) {
        def.envelope = ReadEnvelope(*envelope, fields.PathOf("envelope"));
        // Has to wait until the envelope is read, since its kind decides. With no envelope field
        // the default is ADSR, so `length` is allowed.
        if (def.length && def.envelope.kind == EnvelopeDef::Kind::POINTS) {
            throw Error(fields.PathOf("length"),
                        "only applies to an ADSR envelope (points set their own length)");
        }
    }
    if (const Json* vibrato = fields.Take("vibrato")) {
        def.vibrato = ReadLfo(*vibrato, fields.PathOf("vibrato"), 12.0);
    }
    if (const Json* tremolo = fields.Take("tremolo")) {
        def.tremolo = ReadLfo(*tremolo, fields.PathOf("tremolo"), 1.0);
    }
    if (const Json* fm = fields.Take("fm")) {
        // A second Fields, so that a misspelt name inside "fm" is caught and reported under the fm
        // path.
        Fields fmFields(*fm, fields.PathOf("fm"));
        FmDef fmDef;
        fmDef.ratio = fmFields.Num("ratio", 1.0, 0.01, 64.0);
        fmDef.index = ReadCurve(fmFields.Require("index"), fmFields.PathOf("index"),
                                ValueKind::INDEX, CurveShape::LINEAR);
        fmFields.Done();
        if (def.wave == Wave::NOISE) {
            throw Error(fields.PathOf("fm"), "does not apply to \"wave\": \"noise\"");
        }
        def.fm = std::move(fmDef);
    }
    if (const Json* filters = fields.Take("filters")) {
        const std::string filtersPath = fields.PathOf("filters");
        // An empty list is fine and means no filtering. The filters keep the order in which they
        // are written.
        ArrayAt(*filters, filtersPath, 0);
        for (std::size_t i = 0; i < filters->size(); ++i) {
            def.filters.push_back(ReadFilter((*filters)[i], Child(filtersPath, i)));
        }
    }
    fields.Done();
    return def;
}

// Shared by effects and instruments; both need at least one layer.
std::vector<LayerDef> ReadLayers(const Json& value, const std::string& path, bool inInstrument) {
    ArrayAt(value, path, 1);
    std::vector<LayerDef> layers;
    for (std::size_t i = 0; i < value.size(); ++i) {
        layers.push_back(ReadLayer(value[i], Child(path, i), inInstrument));
    }
    return layers;
}

// [beat, note or [notes], beats] or [beat, note, beats, velocity]
NoteDef ReadNote(const Json& value, const std::string& path, double patternBeats,
                 double secondsPerBeat) {
    // Positions carry the meaning here, so the length is checked before any index is used. [0,
    // ["C4", "E4"], 2, 0.8] is two pitches at beat 0, held for 2 beats at velocity 0.8.
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        throw Error(path, "must be [beat, note, beats] or [beat, note, beats, velocity], got " +
                              Describe(value));
    }
    NoteDef note;
    note.beat = ReadNumber(value[0], Child(path, 0), 0.0, patternBeats);
    // ReadNumber's upper bound is inclusive, so a start at beat 4 of a 4-beat pattern gets past it
    // and is refused here.
    if (note.beat >= patternBeats) {
        throw Error(Child(path, 0), "starts at beat " + Number(note.beat) +
                                        ", past the end of its " + Number(patternBeats) +
                                        "-beat pattern");
    }
    const std::string pitchPath = Child(path, 1);
    if (value[1].is_array()) {
        ArrayAt(value[1], pitchPath, 1);
        for (std::size_t i = 0; i < value[1].size(); ++i) {
            note.frequencies.push_back(ReadFrequency(value[1][i], Child(pitchPath, i)));
        }
    } else {
        note.frequencies.push_back(ReadFrequency(value[1], pitchPath));
    }
    // The limit in seconds is converted to beats: at 0.5 s per beat a note may last 120 beats. It
    // is not tied to the pattern's length, so a note may ring on past the end of its pattern.
    note.beats = ReadNumber(value[2], Child(path, 2), 0.0, MAX_SECONDS / secondsPerBeat);
    if (value.size() == 4) note.velocity = ReadNumber(value[3], Child(path, 3), 0.0, 1.0);
    return note;
}

// Reads the timing first, as the notes need the seconds per beat, then instruments and patterns,
// then the tracks that name them. This order is independent of how the fields are arranged in the
// JSON.
SongDef ReadSong(const Json& value, const std::string& path) {
    Fields fields(value, path);
    SongDef song;
    song.tempo = fields.Num("tempo", song.tempo, 20.0, 400.0);
    song.beatsPerBar = fields.Int("beatsPerBar", song.beatsPerBar, 1, 16);
    if (!fields.Has("bars")) throw Error(fields.PathOf("bars"), "is required");
    song.bars = fields.Int("bars", 1, 1, 256);
    // Tempo, beats per bar and bars are each in range by now, but together they can still make a
    // song that is far too long.
    if (song.Beats() * song.SecondsPerBeat() > MAX_SONG_SECONDS) {
        throw Error(fields.PathOf("bars"),
                    "make the song " + Number(song.Beats() * song.SecondsPerBeat()) +
                        " s long, more than " + Number(MAX_SONG_SECONDS) + " s");
    }
    song.loop = fields.Bool("loop", false);

    // Maps each name to its position in song.instruments. Tracks store positions, which stay valid
    // while the vector grows, as pointers into it would not.
    std::map<std::string, std::size_t> instrumentIndex;
    const std::string instrumentsPath = fields.PathOf("instruments");
    const Json& instruments = fields.Require("instruments");
    if (!instruments.is_object() || instruments.empty()) {
        throw Error(instrumentsPath, "must be an object of named instruments");
    }
    for (const auto& [name, body] : instruments.items()) {
        const std::string instrumentPath = Child(instrumentsPath, name);
        Fields instrumentFields(body, instrumentPath);
        InstrumentDef instrument;
        instrument.name = name;
        instrument.layers =
            ReadLayers(instrumentFields.Require("layers"), instrumentFields.PathOf("layers"), true);
        instrument.gain = instrumentFields.Num("gain", 1.0, 0.0, MAX_GAIN);
        instrument.pan = instrumentFields.Num("pan", 0.0, -1.0, 1.0);
        instrumentFields.Done();
        // Taken before the push, when the current size is the slot the new instrument is about to
        // get.
        instrumentIndex[name] = song.instruments.size();
        song.instruments.push_back(std::move(instrument));
    }

    std::map<std::string, std::size_t> patternIndex;
    const std::string patternsPath = fields.PathOf("patterns");
    const Json& patterns = fields.Require("patterns");
    if (!patterns.is_object() || patterns.empty()) {
        throw Error(patternsPath, "must be an object of named patterns");
    }
    for (const auto& [name, body] : patterns.items()) {
        const std::string patternPath = Child(patternsPath, name);
        Fields patternFields(body, patternPath);
        PatternDef pattern;
        pattern.name = name;
        // Read ahead of the notes, which are checked against it. The minimum of 0.25 also keeps
        // the sum of a track's sequence above zero, and that sum is a divisor further down.
        pattern.beats =
            ReadNumber(patternFields.Require("beats"), patternFields.PathOf("beats"), 0.25, 1024.0);
        const std::string notesPath = patternFields.PathOf("notes");
        // A pattern without notes is allowed, which gives a track a way to rest.
        const Json& notes = ArrayAt(patternFields.Require("notes"), notesPath, 0);
        for (std::size_t i = 0; i < notes.size(); ++i) {
            pattern.notes.push_back(
                ReadNote(notes[i], Child(notesPath, i), pattern.beats, song.SecondsPerBeat()));
        }
        patternFields.Done();
        patternIndex[name] = song.patterns.size();
        song.patterns.push_back(std::move(pattern));
    }

    const std::string tracksPath = fields.PathOf("tracks");
    const Json& tracks = ArrayAt(fields.Require("tracks"), tracksPath, 1);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string trackPath = Child(tracksPath, i);
        Fields trackFields(tracks[i], trackPath);
        TrackDef track;
        const Json& instrument = trackFields.Require("instrument");
        // A value that is not text is sent to end() as well, so a wrong type and an unknown name
        // share one error.
        const auto foundInstrument = instrument.is_string()
                                         ? instrumentIndex.find(instrument.get<std::string>())
                                         : instrumentIndex.end();
        if (foundInstrument == instrumentIndex.end()) {
            throw Error(trackFields.PathOf("instrument"),
                        "names no instrument of the song: " + Describe(instrument));
        }
        track.instrument = foundInstrument->second;
        const std::string sequencePath = trackFields.PathOf("sequence");
        const Json& sequence = ArrayAt(trackFields.Require("sequence"), sequencePath, 1);
        double sequenceBeats = 0.0;
        for (std::size_t j = 0; j < sequence.size(); ++j) {
            const auto foundPattern = sequence[j].is_string()
                                          ? patternIndex.find(sequence[j].get<std::string>())
                                          : patternIndex.end();
            if (foundPattern == patternIndex.end()) {
                throw Error(Child(sequencePath, j),
                            "names no pattern of the song: " + Describe(sequence[j]));
            }
            track.sequence.push_back(foundPattern->second);
            // Added for every entry, so a pattern listed twice counts twice.
            sequenceBeats += song.patterns[foundPattern->second].beats;
        }
        // The sequence repeats to fill the song; a remainder would cut a pattern in two.
        const double repeats = song.Beats() / sequenceBeats;
        // A 32-beat song takes an 8-beat sequence 4 times; 12 beats would give 2.67 and are
        // refused, as are 64 beats, at 0.5. The small tolerance absorbs rounding when patterns
        // have fractional lengths.
        if (std::abs(repeats - std::round(repeats)) > 1e-9 || std::round(repeats) < 1.0) {
            throw Error(sequencePath, "lasts " + Number(sequenceBeats) +
                                          " beats, which does not divide the song's " +
                                          Number(song.Beats()) + " beats");
        }
        track.gain = trackFields.Num("gain", 1.0, 0.0, MAX_GAIN);
        trackFields.Done();
        song.tracks.push_back(std::move(track));
    }
    fields.Done();
    return song;
}

// The type decides which fields exist: "width" on an echo, for example, is never taken and so
// fails in Done.
ProcessorDef ReadProcessor(const Json& value, const std::string& path) {
    Fields fields(value, path);
    if (!fields.Has("type")) throw Error(fields.PathOf("type"), "is required");
    if (fields.Choice("type", 0, {"echo", "reverb"}) == 0) {
        EchoDef echo;
        echo.time = fields.Num("time", echo.time, 0.01, 2.0);
        // Capped below 1 so that each repeat is quieter than the one before and the echo dies out.
        echo.feedback = fields.Num("feedback", echo.feedback, 0.0, 0.95);
        echo.mix = fields.Num("mix", echo.mix, 0.0, 1.0);
        echo.damping = fields.Num("damping", echo.damping, 0.0, 1.0);
        fields.Done();
        return echo;
    }
    ReverbDef reverb;
    reverb.size = fields.Num("size", reverb.size, 0.0, 1.0);
    reverb.damping = fields.Num("damping", reverb.damping, 0.0, 1.0);
    reverb.mix = fields.Num("mix", reverb.mix, 0.0, 1.0);
    reverb.width = fields.Num("width", reverb.width, 0.0, 1.0);
    fields.Done();
    return reverb;
}

// Reads the common settings, then exactly one of layers or song, then the effects. The root path
// is empty, so the paths of top-level fields start with a single slash.
Recipe ReadRecipe(const Json& root) {
    Fields fields(root, "");
    Recipe recipe;
    recipe.channels = fields.Int("channels", 1, 1, 2);
    recipe.peakDb = fields.Num("peak", recipe.peakDb, -40.0, MAX_PEAK_DB);
    recipe.drive = fields.Num("drive", recipe.drive, 1.0, 16.0);
    // The upper limit is the largest value a 32-bit int can hold, because the seed is read through
    // Int before the cast to unsigned.
    recipe.seed = static_cast<std::uint32_t>(fields.Int("seed", 1, 0, 0x7fffffff));
    recipe.duration = fields.OptionalNum("duration", 0.001, 600.0);
    recipe.tail = fields.OptionalNum("tail", 0.0, MAX_SECONDS);
    const bool hasLayers = fields.Has("layers");
    const bool hasSong = fields.Has("song");
    // Equal flags mean both or neither; the message then tells the two apart.
    if (hasLayers == hasSong) {
        throw Error("", hasLayers ? "has both \"layers\" and \"song\"; give one"
                                  : "needs \"layers\" (an effect) or \"song\" (music)");
    }
    if (hasLayers) {
        recipe.layers = ReadLayers(fields.Require("layers"), fields.PathOf("layers"), false);
    } else {
        recipe.song = ReadSong(fields.Require("song"), fields.PathOf("song"));
        if (recipe.song->loop && recipe.duration) {
            throw Error(fields.PathOf("duration"), "cannot be given for a loop (its bars set it)");
        }
        if (recipe.song->loop && recipe.tail) {
            throw Error(fields.PathOf("tail"), "cannot be given for a loop (its end wraps around)");
        }
    }
    if (const Json* effects = fields.Take("effects")) {
        const std::string effectsPath = fields.PathOf("effects");
        ArrayAt(*effects, effectsPath, 0);
        // The effects keep the order in which they are written.
        for (std::size_t i = 0; i < effects->size(); ++i) {
            recipe.effects.push_back(ReadProcessor((*effects)[i], Child(effectsPath, i)));
        }
    }
    fields.Done();
    return recipe;
}

}  // namespace

// Accepts a capital letter A to G, an optional "#" or "b", and an octave from -1 to 9. Anything
// else gives nullopt and leaves the error message to the caller.
std::optional<double> NoteFrequency(std::string_view name) {
    static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    // Semitones above C, because octave numbers change at C and not at A.
    int semitone = SEMITONES[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        // May fall to -1: "Cb4" works out as 12 * 5 - 1 = 59, the same pitch as "B3".
        --semitone;
        ++at;
    }
    bool negative = false;
    if (at < name.size() && name[at] == '-') {
        negative = true;
        ++at;
    }
    // Exactly one character must be left and it must be a digit, so "C10" and "C4x" fail. For "C#"
    // nothing is left, and the length test stops the condition before name[at] is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
    const int octave = (negative ? -1 : 1) * (name[at] - '0');
    if (octave < -1) return std::nullopt;
    // MIDI numbering, where A4 is 12 * 5 + 9 = 69 and gives 440 Hz. "Bb3" is 48 + 10 = 58, which
    // comes to about 233.1 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Works on text alone, so its errors carry no file name; LoadRecipe adds that.
Recipe ParseRecipe(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // "[json.exception.parse_error.101] parse error at line 2, ..." without the bracket.
        std::string message = error.what();
        const auto bracket = message.find("] ");
        if (bracket != std::string::npos) message = message.substr(bracket + 2);
        throw Error("", "is not valid JSON: " + message);
    }
    return ReadRecipe(root);
}

Recipe LoadRecipe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // These two errors pass the path themselves, as they are thrown outside the try block below.
    if (!in) throw Error("", std::string("cannot be read: ") + std::strerror(errno), path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reading simply stops on a device error, which would otherwise look like a short file and
    // surface as a confusing JSON error.
    if (in.bad()) throw Error("", "cannot be read", path);
    try {
        return ParseRecipe(text);
    } catch (const Error& error) {
        throw error.InFile(path);
    }
}

}  // namespace synth
