/*
 * Checks the WAV encoder and decoder against each other and feeds the decoder damaged input, which
 * must give no result and an error that names the fault.
 */
#include "tools/synth/Wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/Synth.h"

namespace {

TEST(Wav, WritesWhatItReadsBack) {
    synth::Audio audio(2, 4);
    audio.channels[0] = {0.0f, 0.5f, -0.5f, 1.0f};
    audio.channels[1] = {2.0f, -2.0f, 0.25f, -1.0f};  // beyond full scale clamps
    std::string error;
    const auto wav = synth::DecodeWav(synth::EncodeWav(audio), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->sampleRate, 44100);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->Frames(), 4u);
    // Frames are stored left, right, left, right. Samples scale by 32767 and round: 0.5 gives
    // 16383.5, stored as 16384, and 0.25 gives 8191.75, stored as 8192. The lowest value is
    // -32767, not -32768.
    const std::vector<std::int16_t> interleaved = {0,      32767, 16384, -32767,
                                                   -16384, 8192,  32767, -32767};
    EXPECT_EQ(wav->samples, interleaved);
}

// The clip checks read whatever the build left behind; a damaged file must be a clear error.
TEST(Wav, RefusesDamagedFiles) {
    synth::Audio audio(1, 8);
    const std::vector<std::uint8_t> good = synth::EncodeWav(audio);
    struct Damage {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // Eight mono frames make 16 data bytes, and the header still says 16 after three are gone.
    auto truncated = good;
    truncated.resize(good.size() - 3);
    auto eightBit = good;
    eightBit[34] = 8;  // bits per sample
    auto oddData = good;
    // The extra byte makes the file long enough for a data size of 17. Without it the chunk would
    // run past the end and the truncation error would come instead.
    oddData.push_back(0);
    oddData[40] = 17;  // data size: eight and a half samples
    auto noFormat = good;
    noFormat[12] = 'x';  // the "fmt " chunk becomes an unknown one, skipped
    const Damage cases[] = {
        {"empty", {}, "not a WAV file"},
        {"not RIFF", std::vector<std::uint8_t>(good.size(), 'A'), "not a WAV file"},
        {"truncated data", truncated, "chunk \"data\" runs past the end of the file"},
        {"8-bit samples", eightBit, "not 16-bit PCM"},
        {"half a frame", oddData, "not a whole number of frames"},
        {"no format chunk", noFormat, "data chunk before the format chunk"},
    };
    for (const Damage& damage : cases) {
        std::string error;
        EXPECT_FALSE(synth::DecodeWav(damage.bytes, error)) << damage.name;
        EXPECT_NE(error.find(damage.error), std::string::npos) << damage.name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(synth::ReadWav("/nonexistent/clip.wav", error));
    EXPECT_NE(error.find("/nonexistent/clip.wav: cannot be read"), std::string::npos) << error;
}

}  // namespace
