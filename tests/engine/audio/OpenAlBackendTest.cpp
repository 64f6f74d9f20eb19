#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/OpenAlAudioBackend.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

constexpr int RATE = 8000;

// The real OpenAL mixer, rendering into memory so no sound card is needed and time moves only
// as the test mixes.
class OpenAlLoopback : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        backend_ = engine::OpenAlAudioBackend::CreateLoopback(RATE, &reason);
        if (!backend_) GTEST_SKIP() << reason;
        channel_ = backend_->OpenChannel("Effects");
    }
    // The loudest sample of `frames` mixed frames.
    int Mix(int frames) {
        if (frames <= 0) return 0;
        std::vector<std::int16_t> out;
        EXPECT_TRUE(backend_->RenderLoopback(frames, out));
        int peak = 0;
        for (std::int16_t s : out)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    // A voice that was just replaced or stopped fades out over a few milliseconds: mix past it.
    void Settle() { Mix(RATE / 50); }
    static constexpr int SILENT = 2;  // the mixer's dither

    std::unique_ptr<engine::OpenAlAudioBackend> backend_;
    engine::AudioChannel channel_ = 0;
    std::shared_ptr<engine::AudioClip> tone_ = audiotest::Tone("tone", 0.25);
};

TEST_F(OpenAlLoopback, PlaysUntilTheClipIsMixedAndStopsOnRequest) {
    backend_->Play(channel_, tone_);
    EXPECT_TRUE(backend_->IsPlaying(channel_));
    EXPECT_GT(Mix(RATE / 10), 1000);
    EXPECT_TRUE(backend_->IsPlaying(channel_));
    Mix(RATE / 5);  // past the end of 0.25 s
    EXPECT_FALSE(backend_->IsPlaying(channel_));
    Settle();
    EXPECT_LE(Mix(RATE / 20), SILENT);

    backend_->Play(channel_, tone_);
    backend_->Stop(channel_);
    EXPECT_FALSE(backend_->IsPlaying(channel_));
}

TEST_F(OpenAlLoopback, PitchShortensTheSoundAndMuteSilencesIt) {
    backend_->Configure(channel_, {1.0f, 2.0f, false, false});
    backend_->Play(channel_, tone_);
    EXPECT_FLOAT_EQ(backend_->MainPitch(channel_), 2.0f);
    Mix(RATE / 10 + RATE / 40);  // 0.125 s of clip at twice the speed, and a little
    EXPECT_FALSE(backend_->IsPlaying(channel_));

    backend_->Configure(channel_, {1.0f, 1.0f, true, true});
    backend_->Play(channel_, tone_);
    EXPECT_FLOAT_EQ(backend_->MainGain(channel_), 0.0f);
    Settle();
    EXPECT_LE(Mix(RATE), SILENT);
    EXPECT_TRUE(backend_->IsPlaying(channel_)) << "muted and looping, it plays on";
    backend_->Configure(channel_, {0.5f, 1.0f, false, true});
    EXPECT_FLOAT_EQ(backend_->MainGain(channel_), 0.5f);
    Settle();
    const int half = Mix(RATE / 10);
    backend_->Configure(channel_, {1.0f, 1.0f, false, true});
    Settle();
    EXPECT_NEAR(Mix(RATE / 10), 2 * half, half / 20) << "gain follows the volume";
}

TEST_F(OpenAlLoopback, OneShotsOverlapAndGiveTheirVoicesBack) {
    backend_->Play(channel_, audiotest::Tone("long", 2.0));
    audiotest::LogCapture log;
    for (int i = 0; i < 200; ++i)  // more than the device has voices: the surplus is dropped
        backend_->PlayOneShot(channel_, tone_, 0.5f);
    EXPECT_TRUE(backend_->IsPlaying(channel_));
    EXPECT_EQ(log.lines.size(), 1u) << "running out of voices is said once";
    Mix(RATE / 2);
    backend_->Advance(0.5f);
    backend_->PlayOneShot(channel_, tone_, 0.5f);  // a voice is free again
    EXPECT_TRUE(backend_->IsPlaying(channel_));
    backend_->Stop(channel_);
    EXPECT_FALSE(backend_->IsPlaying(channel_));
    backend_->CloseChannel(channel_);
    EXPECT_FALSE(backend_->IsPlaying(channel_));
}

}  // namespace
