/*
 * Builds finished audio in a fixed order: it sizes the buffer, mixes the voices in, runs the mix
 * effects over the whole buffer, trims or fades the end, and sets the peak last. Effects and
 * layers alone go through the mixing code here, while songs are handed to PlaySong. A loop is
 * rendered as two plays of which the second is kept, then its seam is measured on the finished
 * samples. One Audio buffer is changed in place by each stage, so the order of the stages matters.
 */
#include "tools/synth/Render.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/synth/Limiter.h"
#include "tools/synth/MixEffects.h"
#include "tools/synth/Sequencer.h"
#include "tools/synth/Voice.h"

namespace synth {
namespace {

// Ringing kept by default after the last layer when mix effects are present, and after a
// jingle's last bar.
constexpr double EFFECT_TAIL = 0.5;
constexpr double SONG_TAIL = 1.0;
// The fade that keeps a sound cut short from ending in a click.
constexpr double END_FADE = 0.005;
constexpr double SEAM_WINDOW = 0.05;
// Below this a window counts as silent for the seam check.
constexpr double SILENT_DB = -60.0;

// Gate 0 is passed because a layer outside a song has no note to hold it. The start delay counts,
// so a 0.3 s layer delayed by 0.5 s ends at 0.8 s.
double LayersEnd(const std::vector<LayerDef>& layers) {
    double end = 0.0;
    for (const LayerDef& layer : layers)
        end = std::max(end, layer.delay + LayerLength(layer, 0.0));
    return end;
}

// Rounds up so that a part of a sample is kept: 0.005 s is 220.5 samples and gives 221.
std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::ceil(seconds * SAMPLE_RATE));
}

void MixLayers(const Recipe& recipe, Audio& audio) {
    for (std::size_t l = 0; l < recipe.layers.size(); ++l) {
        const LayerDef& layer = recipe.layers[l];
        VoiceStart start;
        // The layer's index goes into its seed, so moving a layer within the recipe changes the
        // seed it renders with.
        start.seed = MixSeed(recipe.seed, static_cast<std::uint32_t>(l));
        const std::vector<float> voice = RenderLayer(layer, start);
        double left = 1.0, right = 1.0;
        if (audio.ChannelCount() == 2) PanGains(layer.pan, left, right);
        const double gains[2] = {left, right};
        const std::size_t at = static_cast<std::size_t>(std::llround(layer.delay * SAMPLE_RATE));
        for (int c = 0; c < audio.ChannelCount(); ++c) {
            auto& channel = audio.channels[static_cast<std::size_t>(c)];
            // A set duration may end before the voice does; what lies past the buffer is dropped.
            for (std::size_t i = 0; i < voice.size() && at + i < channel.size(); ++i) {
                channel[at + i] += static_cast<float>(gains[c] * voice[i]);
            }
        }
    }
}

// Works backwards from the end: i = 0 is the last sample and is multiplied by 0, and the factor
// rises towards 1 going back. A sound shorter than the fade is faded over its whole length.
void FadeEnd(Audio& audio) {
    const std::size_t fade = std::min(audio.Frames(), Frames(END_FADE));
    for (auto& channel : audio.channels) {
        for (std::size_t i = 0; i < fade; ++i) {
            channel[channel.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
}

// Averages over all channels together. The caller keeps `from + count` within the audio and
// `count` above 0; pure zeros give -200 rather than the logarithm of 0.
double RmsDb(const Audio& audio, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (const auto& channel : audio.channels) {
        for (std::size_t i = from; i < from + count; ++i)
            sum += channel[i] * channel[i];
    }
    const double mean = sum / static_cast<double>(count * audio.channels.size());
    return mean > 0.0 ? 10.0 * std::log10(mean) : -200.0;
}

}  // namespace

double SeamLevelChangeDb(const Audio& audio, std::size_t window) {
    // Half the audio at most, so that the two windows never overlap.
    window = std::min(window, audio.Frames() / 2);
    if (window == 0) return 0.0;
    const double before = RmsDb(audio, audio.Frames() - window, window);
    const double after = RmsDb(audio, 0, window);
    // Both sides must be silent to count as joined; silence on just one side still shows up as a
    // large change.
    if (before < SILENT_DB && after < SILENT_DB) return 0.0;
    return after - before;
}

Audio Render(const Recipe& recipe) {
    Audio audio;
    std::size_t loopFrames = 0;
    if (recipe.song) {
        const SongDef& song = *recipe.song;
        const std::size_t songFrames = SongFrames(song);
        if (song.loop) {
            // Two plays back to back; the second, which starts with the first's tails ringing
            // into it, is the loop.
            loopFrames = songFrames;
            // The length comes from the bars alone, as the tail has to ring into the next play
            // instead of lengthening the loop.
            audio = Audio(recipe.channels, 2 * loopFrames);
            PlaySong(song, recipe.seed, 2, loopFrames, audio);
        } else {
            const double seconds = recipe.duration.value_or(
                static_cast<double>(songFrames) / SAMPLE_RATE + recipe.tail.value_or(SONG_TAIL));
            audio = Audio(recipe.channels, Frames(seconds));
            PlaySong(song, recipe.seed, 1, songFrames, audio);
        }
    } else {
        // For example, layers ending at 0.8 s with an echo and no `tail` give 1.3 s. A `duration`
        // replaces the whole sum.
        const double defaultTail = recipe.effects.empty() ? 0.0 : EFFECT_TAIL;
        const double seconds =
            recipe.duration.value_or(LayersEnd(recipe.layers) + recipe.tail.value_or(defaultTail));
        audio = Audio(recipe.channels, Frames(seconds));
        MixLayers(recipe, audio);
    }

    for (const ProcessorDef& effect : recipe.effects)
        ApplyEffect(effect, audio);

    // The first play is cut only after the effects have run, so their ringing is carried over the
    // seam too. A loop gets no end fade, which would leave a dip at each repeat.
    if (loopFrames > 0) {
        for (auto& channel : audio.channels) {
            channel.erase(channel.begin(),
                          channel.begin() + static_cast<std::ptrdiff_t>(loopFrames));
        }
    } else {
        FadeEnd(audio);
    }
    // Comes after the cut, so the peak is taken from the samples that are kept.
    if (!Normalize(audio, recipe.peakDb, recipe.drive)) {
        throw Error("", "renders only silence");
    }
    if (loopFrames > 0) {
        const double change = SeamLevelChangeDb(audio, Frames(SEAM_WINDOW));
        if (std::abs(change) > MAX_SEAM_LEVEL_DB) {
            std::ostringstream reason;
            reason.precision(2);
            reason << std::fixed << "the loop's level jumps by " << change
                   << " dB where its end joins its start (at most " << MAX_SEAM_LEVEL_DB << " dB)";
            throw Error("/song", reason.str());
        }
    }
    return audio;
}

}  // namespace synth
