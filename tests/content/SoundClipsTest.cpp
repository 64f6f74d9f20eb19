// The game's sounds as the content build left them: one WAV per entry of the sound table, each
// within the level and length the game expects, the music a loop that joins its start, and all
// of them packed into respack/sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/Archive.h"
#include "game/core/Enums.h"
#include "tests/content/synth/Measure.h"
#include "tools/synth/Wav.h"

namespace {

struct Clip {
    SoundType type;
    const char* name;
};

// In table order: a clip's index in the game's sound table is its SoundType value.
constexpr Clip CLIPS[] = {
    {SoundType::COIN_0, "COIN_0"},
    {SoundType::COIN_1, "COIN_1"},
    {SoundType::COIN_2, "COIN_2"},
    {SoundType::COIN_3, "COIN_3"},
    {SoundType::BUTTON_0, "BUTTON_0"},
    {SoundType::BUTTON_1, "BUTTON_1"},
    {SoundType::BUTTON_CLOSE, "BUTTON_CLOSE"},
    {SoundType::BOUNCE_0, "BOUNCE_0"},
    {SoundType::BOUNCE_1, "BOUNCE_1"},
    {SoundType::JUMPING_BLOCK, "JUMPING_BLOCK"},
    {SoundType::JUMP_0, "JUMP_0"},
    {SoundType::JUMP_1, "JUMP_1"},
    {SoundType::JUMP_2, "JUMP_2"},
    {SoundType::JUMP_3, "JUMP_3"},
    {SoundType::GAME_CLEAR_0, "GAME_CLEAR_0"},
    {SoundType::GAME_CLEAR_1, "GAME_CLEAR_1"},
    {SoundType::GAME_OVER, "GAME_OVER"},
    {SoundType::PURCHASE, "PURCHASE"},
    {SoundType::SKIN_SCROLL, "SKIN_SCROLL"},
    {SoundType::FROG_FALL_0, "FROG_FALL_0"},
    {SoundType::FROG_FALL_1, "FROG_FALL_1"},
    {SoundType::MOON_DROP, "MOON_DROP"},
    {SoundType::BGM, "BGM"},
};
static_assert(std::size(CLIPS) == SOUND_TYPE_COUNT, "one clip per entry of the sound table");

void PrintTo(const Clip& clip, std::ostream* out) {
    *out << clip.name;
}

constexpr double MAX_PEAK_DBFS = -1.0;
// Quieter than this over its whole length, a clip would be lost under the music.
constexpr double MIN_RMS_DBFS = -40.0;
constexpr double MAX_EFFECT_SECONDS = 2.0;
constexpr double MIN_MUSIC_SECONDS = 30.0;
constexpr double MAX_MUSIC_SECONDS = 60.0;
constexpr double FULL_SCALE = 32768.0;

std::string WavPath(const std::string& name) {
    return std::string(LILY_SOUND_DIR) + "/" + name + ".wav";
}

// One channel of an interleaved file.
std::vector<double> Channel(const synth::WavData& wav, int channel) {
    std::vector<double> out(wav.Frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = wav.samples[i * wav.channels + channel] / FULL_SCALE;
    }
    return out;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundTable, ClipsAreInSoundTypeOrder) {
    for (std::size_t i = 0; i < std::size(CLIPS); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(CLIPS[i].type), i) << CLIPS[i].name;
    }
}

class SoundClip : public testing::TestWithParam<Clip> {};

TEST_P(SoundClip, IsWithinTheGamesLevelsAndLength) {
    const Clip clip = GetParam();
    std::string error;
    const auto wav = synth::ReadWav(WavPath(clip.name), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->sampleRate, 44100);
    const bool music = clip.type == SoundType::BGM;
    EXPECT_EQ(wav->channels, music ? 2 : 1);
    ASSERT_GT(wav->Frames(), 0u);

    int peak = 0;
    for (std::int16_t sample : wav->samples)
        peak = std::max(peak, std::abs(int{sample}));
    EXPECT_LE(measure::Db(peak / FULL_SCALE), MAX_PEAK_DBFS) << "peak sample " << peak;
    const double rms = measure::Rms(wav->samples, 0, wav->samples.size(), FULL_SCALE);
    EXPECT_GT(measure::Db(rms), MIN_RMS_DBFS);

    if (music) {
        EXPECT_GE(wav->Seconds(), MIN_MUSIC_SECONDS);
        EXPECT_LE(wav->Seconds(), MAX_MUSIC_SECONDS);
    } else {
        EXPECT_LE(wav->Seconds(), MAX_EFFECT_SECONDS);
    }
}

INSTANTIATE_TEST_SUITE_P(Content, SoundClip, testing::ValuesIn(CLIPS),
                         [](const testing::TestParamInfo<Clip>& info) {
                             return std::string(info.param.name);
                         });

// Variants are picked at random to sound alike but not the same; a recipe copied and never
// changed would pass every other check.
TEST(SoundTable, NoTwoClipsAreTheSame) {
    std::map<std::vector<std::int16_t>, std::string> seen;
    for (const Clip& clip : CLIPS) {
        std::string error;
        const auto wav = synth::ReadWav(WavPath(clip.name), error);
        ASSERT_TRUE(wav) << error;
        const auto [at, added] = seen.emplace(wav->samples, clip.name);
        EXPECT_TRUE(added) << clip.name << " is the same sound as " << at->second;
    }
}

// The music plays on repeat: where its end runs into its start there must be no jump in level
// (short-window RMS on either side) and no click (a sample step larger than the music's own
// steps nearby).
TEST(Music, EndJoinsItsStart) {
    std::string error;
    const auto wav = synth::ReadWav(WavPath("BGM"), error);
    ASSERT_TRUE(wav) << error;
    constexpr double MAX_LEVEL_CHANGE_DB = 3.0;
    for (int c = 0; c < wav->channels; ++c) {
        const std::vector<double> samples = Channel(*wav, c);
        const std::size_t n = samples.size();
        for (std::size_t window : {441u, 2205u}) {  // 10 ms and 50 ms
            const double before = measure::Rms(samples, n - window, window);
            const double after = measure::Rms(samples, 0, window);
            EXPECT_NEAR(measure::Db(after), measure::Db(before), MAX_LEVEL_CHANGE_DB)
                << "channel " << c << ", " << window << "-sample windows";
        }
        constexpr std::size_t NEAR = 441;
        double nearbyStep = 0.0;
        for (std::size_t i = 1; i < NEAR; ++i) {
            nearbyStep = std::max({nearbyStep, std::abs(samples[i] - samples[i - 1]),
                                   std::abs(samples[n - i] - samples[n - i - 1])});
        }
        const double seamStep = std::abs(samples[0] - samples[n - 1]);
        EXPECT_LE(seamStep, 1.5 * nearbyStep) << "channel " << c;
    }
}

// The game reads its sounds from the archive, so what the archive holds must be exactly the
// rendered clips, under their table names.
TEST(SoundArchive, HoldsEveryClipAsRendered) {
    const auto archive = engine::Archive::Open(LILY_SOUND_ARCHIVE);
    ASSERT_TRUE(archive);
    std::vector<std::string> expected;
    for (const Clip& clip : CLIPS)
        expected.push_back(std::string(clip.name) + ".wav");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(archive->EntryNames(), expected);
    for (const Clip& clip : CLIPS) {
        const auto bytes = archive->LoadBytes(clip.name);
        ASSERT_TRUE(bytes) << clip.name;
        EXPECT_TRUE(*bytes == ReadBytes(WavPath(clip.name))) << clip.name;
    }
}

}  // namespace
