// lilysynth: renders one sound recipe (README.md) to a 16-bit WAV file.
//
//   lilysynth [--stats] RECIPE.json OUT.wav
//
// A recipe that cannot be read or rendered is one line on standard error naming the file, the
// JSON path of the field at fault and the reason, and exit code 1; nothing is written then.
// A command line that makes no sense is exit code 2.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/Limiter.h"
#include "tools/synth/Recipe.h"
#include "tools/synth/Render.h"
#include "tools/synth/Wav.h"

namespace {

constexpr const char* USAGE = "usage: lilysynth [--stats] RECIPE.json OUT.wav";

double Db(double gain) {
    return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0;
}

void PrintStats(const std::string& path, const synth::Audio& audio, bool loop) {
    double sum = 0.0;
    for (const auto& channel : audio.channels) {
        for (float sample : channel)
            sum += double(sample) * sample;
    }
    const double rms = std::sqrt(sum / double(audio.Frames() * audio.channels.size()));
    std::printf("%s: %.3f s, %d channel%s, peak %.2f dBFS, rms %.1f dBFS", path.c_str(),
                audio.Seconds(), audio.ChannelCount(), audio.ChannelCount() == 1 ? "" : "s",
                Db(synth::PeakOf(audio)), Db(rms));
    if (loop) {
        std::printf(", level change at the seam %+.2f dB",
                    synth::SeamLevelChangeDb(audio, synth::SAMPLE_RATE / 20));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool stats = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--stats") {
            stats = true;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("%s\n", USAGE);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "lilysynth: unknown option %s\n%s\n", argv[i], USAGE);
            return 2;
        } else {
            paths.emplace_back(arg);
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "lilysynth: expected a recipe and an output file\n%s\n", USAGE);
        return 2;
    }
    const std::string& recipePath = paths[0];
    const std::string& outPath = paths[1];
    synth::Audio audio;
    bool loop = false;
    try {
        const synth::Recipe recipe = synth::LoadRecipe(recipePath);
        loop = recipe.song && recipe.song->loop;
        audio = synth::Render(recipe);
    } catch (const synth::Error& error) {
        const synth::Error located = error.File().empty() ? error.InFile(recipePath) : error;
        std::fprintf(stderr, "lilysynth: error: %s\n", located.what());
        return 1;
    }
    std::string writeError;
    if (!synth::WriteWav(audio, outPath, writeError)) {
        std::fprintf(stderr, "lilysynth: error: %s\n", writeError.c_str());
        return 1;
    }
    if (stats) PrintStats(outPath, audio, loop);
    return 0;
}
