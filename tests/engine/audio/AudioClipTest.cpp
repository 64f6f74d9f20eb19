/*
 * Checks the three ways a clip comes into being: from WAV bytes, from raw samples, and by asset
 * name out of an archive. The WAV input is built in memory, and the table cases carry a
 * description that ends up in the failure messages. Refused WAV bytes must give no clip and an
 * error that names it, whereas the archive route is given no error string and is checked through
 * the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace fs = std::filesystem;
using audiotest::Bytes;
using audiotest::Wav;
using engine::AudioClip;

namespace {

TEST(AudioClipWav, DecodesEverySampleFormatToSixteenBitsAtMostStereo) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        int channels;
        int frequency;
        std::size_t frames;
        std::int16_t firstSample;  // after conversion, with a tolerance of 1 for rescaling
    };
    // Frames are samples divided by channels, so four stereo values make 2 frames. In 8-bit data
    // 0x80 is the midpoint, hence silence. Float 0.5 scales to about half the 16-bit range; 16383
    // with the tolerance of 1 also accepts 16384.
    const std::vector<Case> cases = {
        {"16-bit mono", Wav(audiotest::WAVE_PCM, 1, 22050, 16, Bytes<std::int16_t>({1000, -5, 7})),
         1, 22050, 3, 1000},
        {"16-bit stereo",
         Wav(audiotest::WAVE_PCM, 2, 44100, 16, Bytes<std::int16_t>({-300, 300, 1, 2})), 2, 44100,
         2, -300},
        {"8-bit unsigned mono", Wav(audiotest::WAVE_PCM, 1, 8000, 8, {0x80, 0xC0, 0x40, 0xFF}), 1,
         8000, 4, 0},
        {"32-bit float stereo",
         Wav(audiotest::WAVE_FLOAT, 2, 48000, 32, Bytes<float>({0.5f, -0.5f, 0.25f, 0.0f})), 2,
         48000, 2, 16383},
        {"four channels mix down to stereo",
         Wav(audiotest::WAVE_PCM, 4, 8000, 16,
             Bytes<std::int16_t>({100, 100, 100, 100, 200, 200, 200, 200})),
         2, 8000, 2, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::FromWav(c.what, c.file, &error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->Channels(), c.channels) << c.what;
        EXPECT_EQ(clip->Frequency(), c.frequency) << c.what;
        EXPECT_EQ(clip->FrameCount(), c.frames) << c.what;
        EXPECT_NEAR(clip->Length(), static_cast<double>(c.frames) / c.frequency, 1e-9) << c.what;
        // An expected value of 0 means the sample is not compared, as in the 8-bit case and the
        // four-channel mix.
        if (c.firstSample != 0) {
            EXPECT_NEAR(clip->Samples()[0], c.firstSample, 1) << c.what;
        }
    }
}

TEST(AudioClipWav, RefusesDataThatIsNoPlayableWav) {
    // The intact file has 44 header bytes and 8 sample bytes, so cutting it at 30 ends inside the
    // format chunk.
    const std::vector<std::uint8_t> good =
        Wav(audiotest::WAVE_PCM, 1, 8000, 16, Bytes<std::int16_t>({1, 2, 3, 4}));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"no samples", Wav(audiotest::WAVE_PCM, 1, 8000, 16, {})},
        {"no channels", Wav(audiotest::WAVE_PCM, 0, 8000, 16, {1, 2})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav("broken", c.file, &error)) << c.what;
        EXPECT_NE(error.find("broken"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClipSamples, RefusesShapesNoDeviceCanPlay) {
    std::string error;
    // Three samples over two channels make one and a half frames.
    EXPECT_FALSE(AudioClip::FromSamples("c", {1, 2, 3}, 2, 8000, &error)) << "half a frame";
    EXPECT_FALSE(AudioClip::FromSamples("c", {1, 2}, 3, 8000, &error)) << "three channels";
    EXPECT_FALSE(AudioClip::FromSamples("c", {1, 2}, 1, 0, &error)) << "no sample rate";
    EXPECT_FALSE(AudioClip::FromSamples("c", {}, 1, 8000, &error)) << "no samples";
    EXPECT_TRUE(AudioClip::FromSamples("c", {1, 2}, 2, 8000, &error)) << error;
}

TEST(AudioClipArchive, LoadsByAssetNameAndNamesTheArchiveWhenItCannot) {
    const fs::path path = fs::temp_directory_path() / "lily_audio_clips";
    engine::ArchiveWriter writer;
    // Entries are stored with the .wav ending, while Load is given the name without it.
    writer.Add("jump.wav", Wav(audiotest::WAVE_PCM, 1, 8000, 16, Bytes<std::int16_t>({1, 2})));
    writer.AddText("broken.wav", "not a wav");
    ASSERT_TRUE(writer.Write(path.string()));
    auto archive = engine::Archive::Open(path.string());
    ASSERT_TRUE(archive);

    auto jump = AudioClip::Load(*archive, "jump");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->Name(), "jump");
    EXPECT_EQ(jump->FrameCount(), 2u);

    // Capturing starts after the good load, so the two expected lines come from the two failing
    // ones.
    audiotest::LogCapture log;
    EXPECT_FALSE(AudioClip::Load(*archive, "broken"));
    EXPECT_FALSE(AudioClip::Load(*archive, "absent"));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("lily_audio_clips"), std::string::npos) << log.lines[0];
    fs::remove(path);
}

}  // namespace
