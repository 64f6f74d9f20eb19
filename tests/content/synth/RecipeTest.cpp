/*
 * Checks how recipe JSON becomes a synth::Recipe, and what is reported when it can't. Broken
 * recipes go through ParseRecipe, which must throw a synth::Error holding the JSON pointer of the
 * field and a reason; one full effect recipe is then read back field by field, with some defaults.
 * Note names are tested directly through NoteFrequency. The last test goes through LoadRecipe,
 * whose errors must also carry the file's path.
 */
#include "tools/synth/Recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>

#include "tools/synth/Synth.h"

namespace {

// One broken recipe and the error it must give. The path is compared whole, the reason only as a
// substring, so its wording can grow around the quoted part. An empty path stands for the document
// as a whole.
struct Malformed {
    const char* name;
    const char* json;
    const char* path;    // JSON pointer of the field at fault
    const char* reason;  // part of the reason
};

// A tone that is fine on its own, for recipes that break something else.
#define TONE R"({"freq": 440})"

TEST(Recipe, MalformedRecipesNameTheFieldAndTheReason) {
    // Some expected texts hold derived numbers. 256 bars of 4 beats at tempo 20 last 1024 * 60 /
    // 20 = 3072 s. Two bars are 8 beats, which a 3-beat sequence can't fill evenly. A 4-beat
    // pattern takes notes starting before beat 4, so a start at 4 is already past its end. JSON
    // pointers write "~" as "~0" and "/" as "~1", so the pattern key "p~/q" appears as "p~0~1q".
    const Malformed cases[] = {
        {"not JSON", R"({"layers": [)", "", "is not valid JSON: parse error at line 1"},
        {"not an object", R"([1, 2])", "", "must be an object, got an array"},
        {"no sound", R"({"peak": -3})", "", "needs \"layers\" (an effect) or \"song\""},
        {"both kinds", R"({"layers": [)" TONE R"(], "song": {}})", "", "has both"},
        {"empty layers", R"({"layers": []})", "/layers", "at least 1 entry"},
        {"misspelt field", R"({"layers": [{"freq": 440, "gian": 0.5}]})", "/layers/0/gian",
         "is not a known field"},
        {"unknown wave", R"({"layers": [{"wave": "sawtooth", "freq": 440}]})", "/layers/0/wave",
         "must be \"sine\", \"triangle\", \"square\", \"saw\" or \"noise\", got \"sawtooth\""},
        {"effect tone without pitch", R"({"layers": [{"wave": "square"}]})", "/layers/0/freq",
         "is required"},
        {"bad note name", R"({"layers": [{"freq": "H4"}]})", "/layers/0/freq",
         "is not a note name"},
        {"pitch of the wrong type", R"({"layers": [{"freq": true}]})", "/layers/0/freq",
         "must be a frequency in Hz or a note name, got true"},
        {"inaudible pitch", R"({"layers": [{"freq": 30000}]})", "/layers/0/freq",
         "must be from 1 to 20000, got 30000"},
        {"negative decay", R"({"layers": [{"freq": 440, "envelope": {"decay": -1}}]})",
         "/layers/0/envelope/decay", "must be from 0 to 60, got -1"},
        {"ADSR mixed with points",
         R"({"layers": [{"freq": 440, "envelope": {"attack": 0.1, "points": [[0, 1]]}}]})",
         "/layers/0/envelope/attack", "cannot be given together with points"},
        {"points back in time",
         R"({"layers": [{"freq": {"points": [[0, 400], [0.2, 500], [0.1, 600]]}}]})",
         "/layers/0/freq/points/2/0", "goes back in time"},
        {"point not a pair", R"({"layers": [{"freq": {"points": [[0, 400, 1]]}}]})",
         "/layers/0/freq/points/0", "must be [seconds, value]"},
        {"glide without an end", R"({"layers": [{"freq": {"from": 400}}]})", "/layers/0/freq/to",
         "is required"},
        {"filter without a type", R"({"layers": [{"freq": 440, "filters": [{"cutoff": 800}]}]})",
         "/layers/0/filters/0/type", "is required"},
        {"pulse width on a sine", R"({"layers": [{"freq": 440, "pulseWidth": 0.3}]})",
         "/layers/0/pulseWidth", "only applies to \"wave\": \"square\""},
        {"ratio in an effect", R"({"layers": [{"freq": 440, "ratio": 2}]})", "/layers/0/ratio",
         "cannot be given together with freq"},
        {"peak too hot", R"({"peak": -0.5, "layers": [)" TONE "]}", "/peak",
         "must be from -40 to -1, got -0.5"},
        {"fractional channels", R"({"channels": 1.5, "layers": [)" TONE "]}", "/channels",
         "must be a whole number"},
        {"unknown effect", R"({"layers": [)" TONE R"(], "effects": [{"type": "chorus"}]})",
         "/effects/0/type", "must be \"echo\" or \"reverb\""},
        {"track of a missing instrument",
         R"({"song": {"bars": 1, "instruments": {"a": {"layers": [{}]}},
                      "patterns": {"p": {"beats": 4, "notes": []}},
                      "tracks": [{"instrument": "b", "sequence": ["p"]}]}})",
         "/song/tracks/0/instrument", "names no instrument of the song: \"b\""},
        {"sequence that does not fit",
         R"({"song": {"bars": 2, "instruments": {"a": {"layers": [{}]}},
                      "patterns": {"p": {"beats": 3, "notes": []}},
                      "tracks": [{"instrument": "a", "sequence": ["p"]}]}})",
         "/song/tracks/0/sequence", "lasts 3 beats, which does not divide the song's 8 beats"},
        {"note past its pattern",
         R"({"song": {"bars": 1, "instruments": {"a": {"layers": [{}]}},
                      "patterns": {"p": {"beats": 4, "notes": [[4, "C4", 1]]}},
                      "tracks": [{"instrument": "a", "sequence": ["p"]}]}})",
         "/song/patterns/p/notes/0/0", "past the end of its 4-beat pattern"},
        {"note with a bad chord",
         R"({"song": {"bars": 1, "instruments": {"a": {"layers": [{}]}},
                      "patterns": {"p~/q": {"beats": 4, "notes": [[0, ["C4", "X"], 1]]}},
                      "tracks": [{"instrument": "a", "sequence": ["p~/q"]}]}})",
         "/song/patterns/p~0~1q/notes/0/1/1", "is not a note name"},
        {"song far too long",
         R"({"song": {"tempo": 20, "bars": 256, "instruments": {"a": {"layers": [{}]}},
                      "patterns": {"p": {"beats": 4, "notes": []}},
                      "tracks": [{"instrument": "a", "sequence": ["p"]}]}})",
         "/song/bars", "make the song 3072 s long, more than 600 s"},
        {"note held far too long",
         R"({"song": {"tempo": 60, "bars": 1, "instruments": {"a": {"layers": [{}]}},
                      "patterns": {"p": {"beats": 4, "notes": [[0, "C4", 100]]}},
                      "tracks": [{"instrument": "a", "sequence": ["p"]}]}})",
         "/song/patterns/p/notes/0/2", "must be from 0 to 60, got 100"},
        {"notes that are not text", R"({"about": 5, "layers": [)" TONE "]}", "/about",
         "must be text"},
        {"loop given a duration",
         R"({"duration": 3, "song": {"bars": 1, "loop": true, "instruments": {"a": {"layers": [{}]}},
                      "patterns": {"p": {"beats": 4, "notes": []}},
                      "tracks": [{"instrument": "a", "sequence": ["p"]}]}})",
         "/duration", "cannot be given for a loop"},
    };
    for (const Malformed& c : cases) {
        try {
            // Must throw. If it returns, the next line records a failure without ending the loop,
            // so the remaining cases still run. An exception of another type is not caught here
            // and would end the whole test.
            synth::ParseRecipe(c.json);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const synth::Error& error) {
            // The path must match exactly, down to the array index: in the points that go back in
            // time, "/2/0" is the time of the third point, not the point itself.
            EXPECT_EQ(error.Path(), c.path) << c.name << ": " << error.what();
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos)
                << c.name << ": reason \"" << error.Reason() << "\"";
        }
    }
}

TEST(Recipe, ReadsEveryPartOfAnEffect) {
    // Numbers, note names, a from/to glide and a point list are mixed on purpose, so that each way
    // of writing a value is read at least once. The tremolo leaves out its rate, and the fm index
    // its curve shape, to bring out the defaults checked below.
    const synth::Recipe recipe = synth::ParseRecipe(R"({
        "about": "a test", "channels": 2, "peak": -3, "drive": 2, "seed": 9, "tail": 0.2,
        "layers": [{
            "wave": "square", "pulseWidth": 0.25, "freq": {"from": "A4", "to": 880, "time": 0.5},
            "detune": 5, "gain": 0.5, "delay": 0.1, "length": 0.3, "pan": -0.5,
            "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.4, "release": 0.3},
            "vibrato": {"rate": 6, "depth": 0.5, "delay": 0.1, "fade": 0.2, "decay": 0.5},
            "tremolo": {"depth": 0.3},
            "fm": {"ratio": 2, "index": {"points": [[0, 3], [0.2, 0]]}},
            "filters": [{"type": "bandpass", "cutoff": "C6", "resonance": 0.5}]
        }],
        "effects": [{"type": "echo", "time": 0.1}, {"type": "reverb", "mix": 0.5}]
    })");
    // Plain numbers are compared exactly, since the parsed value and the literal here are the same
    // double. Tolerances appear only where a value is computed.
    EXPECT_EQ(recipe.channels, 2);
    EXPECT_EQ(recipe.peakDb, -3.0);
    EXPECT_EQ(recipe.drive, 2.0);
    EXPECT_EQ(recipe.seed, 9u);
    EXPECT_EQ(recipe.tail, 0.2);
    // The size check is fatal because the next line takes a reference to the first layer.
    ASSERT_EQ(recipe.layers.size(), 1u);
    const synth::LayerDef& layer = recipe.layers[0];
    EXPECT_EQ(layer.wave, synth::Wave::SQUARE);
    EXPECT_EQ(layer.pulseWidth, 0.25);
    // A layer may have no pitch of its own, so freq is tested before it is dereferenced.
    ASSERT_TRUE(layer.freq);
    EXPECT_DOUBLE_EQ(layer.freq->At(0.0), 440.0);
    // Half way through the 0.5 s glide from 440 to 880 Hz, the pitch is 440 * sqrt(2), about 622
    // Hz. A linear glide would give 660.
    EXPECT_NEAR(layer.freq->At(0.25), 440.0 * std::sqrt(2.0), 1e-9);  // even steps in pitch
    EXPECT_EQ(layer.length, 0.3);
    EXPECT_EQ(layer.envelope.sustain, 0.4);
    EXPECT_EQ(layer.vibrato.decay, 0.5);
    // The recipe sets only the tremolo's depth, so this is the default rate.
    EXPECT_EQ(layer.tremolo.rate, 5.0);
    ASSERT_TRUE(layer.fm);
    // The index falls from 3 to 0 over 0.2 s, so a straight line is at 1.5 after 0.1 s.
    EXPECT_DOUBLE_EQ(layer.fm->index.At(0.1), 1.5);  // the index is linear by default
    ASSERT_EQ(layer.filters.size(), 1u);
    EXPECT_EQ(layer.filters[0].type, synth::FilterType::BANDPASS);
    // C6 lies 15 semitones above A4: 440 * 2^(15/12) is about 1046.502, hence the tolerance around
    // the rounded literal.
    EXPECT_NEAR(layer.filters[0].cutoff.At(0.0), 1046.5, 0.01);
    ASSERT_EQ(recipe.effects.size(), 2u);
    // Effects are kept in the order the recipe lists them, each as the variant alternative for its
    // type.
    EXPECT_TRUE(std::holds_alternative<synth::EchoDef>(recipe.effects[0]));
    EXPECT_TRUE(std::holds_alternative<synth::ReverbDef>(recipe.effects[1]));
}

// Pitches are equal-tempered from A4 = 440 Hz: C4 is nine semitones lower, 440 * 2^(-9/12) =
// 261.6256. The octave number belongs to the letter before the accidental is applied, so B#3 is
// one semitone above B3 and equals C4, not C3.
TEST(Recipe, NoteNames) {
    const std::pair<const char*, double> names[] = {
        {"A4", 440.0},     {"C4", 261.6256}, {"C#4", 277.1826}, {"Bb3", 233.0819},
        {"F#5", 739.9888}, {"A0", 27.5},     {"C-1", 8.1758},   {"B#3", 261.6256},
    };
    for (const auto& [name, hz] : names) {
        const auto parsed = synth::NoteFrequency(name);
        ASSERT_TRUE(parsed) << name;
        // The table is rounded to four decimals, so the match is to a thousandth of a hertz.
        EXPECT_NEAR(*parsed, hz, 1e-3) << name;
    }
    // The whole text must be a note name: an upper-case letter from A to G and an octave are
    // required, and a second octave digit, an octave of -2 or a trailing space is refused.
    for (const char* bad : {"", "A", "H4", "a4", "C#", "C44", "C-2", "Cx4", "C4 "}) {
        EXPECT_FALSE(synth::NoteFrequency(bad)) << "\"" << bad << "\"";
    }
}

TEST(Recipe, LoadingNamesTheFile) {
    // The directory name is fixed, and create_directories accepts one that already exists, so
    // leftovers from an interrupted run do no harm.
    const auto dir = std::filesystem::temp_directory_path() / "lily_recipe_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "BROKEN.json").string();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before LoadRecipe opens it; a named stream could still hold the text in its buffer.
    std::ofstream(path) << R"({"layers": [{"freq": 440, "envelope": {"release": "long"}}]})";
    try {
        synth::LoadRecipe(path);
        ADD_FAILURE() << "accepted";
    } catch (const synth::Error& error) {
        // Pins the full message as file, JSON pointer and reason, joined by ": ".
        EXPECT_EQ(std::string(error.what()),
                  path + ": /layers/0/envelope/release: must be a number, got \"long\"");
    }
    // This file is never created, so loading fails before there is any JSON to parse. The error
    // must still name the file.
    const std::string missing = (dir / "MISSING.json").string();
    try {
        synth::LoadRecipe(missing);
        ADD_FAILURE() << "accepted";
    } catch (const synth::Error& error) {
        EXPECT_EQ(error.File(), missing);
        EXPECT_NE(error.Reason().find("cannot be read"), std::string::npos);
    }
    // Reached even when an expectation above has failed, since none of them is fatal.
    std::filesystem::remove_all(dir);
}

}  // namespace
