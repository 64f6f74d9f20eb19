/*
 * Drives audio sources against a backend that records calls and keeps time without a device. A
 * test sets up a source, plays it, advances the runtime by fixed frames, then reads either the
 * source's state or the backend's records and voice counts. The sources play through whichever
 * module is current, so the fixture makes its own module current before a test creates any. The
 * last test leaves the fixture out and checks which backend the default module picks.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/core/Probe.h"

using engine::AudioRecord;
using engine::AudioSource;
using Kind = engine::AudioRecord::Kind;

namespace {

// At 0.02 s a frame, the 0.2 s clip lasts 10 frames and the 1 s clip 50 at pitch 1.
constexpr float FRAME = 1.0f / 50.0f;  // whole frames divide the clip lengths below

// A scene with sources on the recording backend, driven through the real frame loop.
class AudioFrames : public testing::Test {
protected:
    // The time scale is global, so it is set here and again in the destructor to keep one test
    // from affecting the next.
    AudioFrames() : module_(std::make_unique<engine::NullAudioBackend>()) {
        module_.MakeCurrent();
        fixture_.runtime.AddModule(module_);
        engine::Time::timeScale = 1.0f;
    }
    // module_ is declared after fixture_ and so is destroyed first; it leaves the runtime here,
    // while both still exist.
    ~AudioFrames() override {
        fixture_.runtime.RemoveModule(module_);
        engine::Time::timeScale = 1.0f;
    }

    // The cast holds because the constructor hands module_ a NullAudioBackend.
    engine::NullAudioBackend& Backend() {
        return static_cast<engine::NullAudioBackend&>(module_.Backend());
    }
    AudioSource* Source(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<AudioSource>();
    }
    void Frames(int count) { fixture_.Frames(count, FRAME); }
    // Returns a copy, so a list taken earlier does not grow with later calls.
    std::vector<AudioRecord> Records() { return Backend().Records(); }

    enginetest::RuntimeFixture fixture_;
    engine::AudioModule module_;
    std::shared_ptr<engine::AudioClip> long_ = audiotest::Tone("long", 1.0);
    std::shared_ptr<engine::AudioClip> short_ = audiotest::Tone("short", 0.2);
};

TEST_F(AudioFrames, PlayRecordsSourceClipPitchAndFrameAndEndsAfterTheClip) {
    AudioSource* source = Source("Effects");
    source->SetClip(short_);
    source->SetPitch(1.04f);
    source->SetVolume(0.5f);
    Frames(3);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // No frame runs between Play and this line, so frameCount still has the value it had when the
    // record was made.
    const std::vector<AudioRecord> expected = {
        {Kind::Play, engine::Time::frameCount, "Effects", "short", 1.04f, 0.5f, false}};
    EXPECT_EQ(Records(), expected);

    // 0.2 s at pitch 1.04 lasts 0.1923 s: sounding after 9 frames (0.18 s), done after 10.
    Frames(9);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFrames, PitchSetsHowLongAClipSounds) {
    struct Case {
        float pitch;
        int soundingAfter, endedAfter;  // frames, for the 0.2 s clip at 50 frames a second
    };
    // The clip lasts 0.2 s divided by the pitch: 10 frames at 1, 5 at 2 and 20 at 0.5. Checking
    // one frame before and one after keeps rounding at the exact end from deciding the result.
    for (const Case& c : std::vector<Case>{{1.0f, 9, 11}, {2.0f, 4, 6}, {0.5f, 19, 21}}) {
        AudioSource* source = Source("Pitched");
        source->SetClip(short_);
        source->SetPitch(c.pitch);
        source->Play();
        Frames(c.soundingAfter);
        EXPECT_TRUE(source->IsPlaying()) << "pitch " << c.pitch;
        Frames(c.endedAfter - c.soundingAfter);
        EXPECT_FALSE(source->IsPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioFrames, StopSilencesTheClipAndItsOneShots) {
    AudioSource* source = Source("Music");
    source->SetClip(long_);
    source->Play();
    source->PlayOneShot(short_, 0.5f);
    Frames(2);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Backend().VoiceCount(source->Channel()), 0);
    EXPECT_EQ(Records().back().kind, Kind::Stop);
    // 60 frames are 1.2 s, longer than either clip, so nothing may start again by itself.
    Frames(60);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFrames, PlayOnceOverlapsWhatTheSourcePlaysAndScalesItsVolume) {
    AudioSource* source = Source("Effects");
    source->SetVolume(0.8f);
    source->SetClip(long_);
    source->Play();
    source->PlayOneShot(short_, 0.5f);
    source->PlayOneShot(short_, 2.0f);  // scales above 1 are clamped
    // One voice for the main clip and one for each of the two one-shots.
    EXPECT_EQ(Backend().VoiceCount(source->Channel()), 3);
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_EQ(Records()[1].kind, Kind::PlayOneShot);
    // The source volume times the scale: 0.8 x 0.5 = 0.4, and 0.8 x 1 once the 2.0 is clamped.
    EXPECT_FLOAT_EQ(Records()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(Records()[2].volume, 0.8f);

    // The one-shots end on their own; the clip plays on.
    Frames(11);
    EXPECT_EQ(Backend().VoiceCount(source->Channel()), 1);
    EXPECT_TRUE(source->IsPlaying());

    // Play restarts the main clip only; a one-shot playing meanwhile is left alone.
    source->PlayOneShot(short_, 1.0f);
    source->Play();
    // The restarted clip and the new one-shot make 2; had Play stacked a second main voice, there
    // would be 3.
    EXPECT_EQ(Backend().VoiceCount(source->Channel()), 2);
    // A one-shot alone still counts as playing.
    source->SetClip(short_);
    // The 11 frames outlast both this short clip and the one-shot started before it, leaving the
    // source silent for the next check.
    source->Play();
    Frames(11);
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(long_, 1.0f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioFrames, MutedSourceKeepsPlayingSilentlyAndLoopsNeverEnd) {
    AudioSource* music = Source("Music");
    music->SetClip(short_);
    music->SetLoop(true);
    music->SetMute(true);
    music->Play();
    EXPECT_TRUE(Records().back().muted);
    // 100 frames are 2 s, ten lengths of the clip.
    Frames(100);
    EXPECT_TRUE(music->IsPlaying());
    music->SetMute(false);
    music->SetLoop(false);
    // With looping off, at most one pass of 10 frames is left to sound.
    Frames(11);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioFrames, SoundRunsInRealTimeWhateverTheTimeScale) {
    AudioSource* source = Source("Effects");
    source->SetClip(short_);
    engine::Time::timeScale = 0.05f;
    source->Play();
    // These frames are 0.22 s of real time but only 0.011 s of game time, so a clip that followed
    // the time scale would still be sounding.
    Frames(11);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFrames, DisabledSourcesDoNotPlayAndDisablingStops) {
    AudioSource* source = Source("Effects");
    source->SetClip(long_);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    // Both refused calls together may write only one line.
    audiotest::LogCapture log;
    source->Play();
    source->PlayOneShot(short_);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.lines.size(), 1u);

    // The second way to stop: the component stays enabled but its object is deactivated.
    source->SetEnabled(true);
    source->Play();
    source->gameObject->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFrames, PlayOnAwakeStartsTheClipWhenEnabled) {
    engine::GameObject* object = engine::GameObject::Create("Ambience");
    // A component added to an active object is enabled at once, before its clip and flag could be
    // set. Starting inactive puts the enabling after the setup.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(long_);
    source->SetPlayOnAwake(true);
    EXPECT_TRUE(Records().empty());
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioFrames, OutOfRangeSettingsAreBroughtIntoRange) {
    AudioSource* source = Source("Effects");
    source->SetPitch(0.0f);
    EXPECT_FLOAT_EQ(source->Pitch(), AudioSource::MIN_PITCH);
    source->SetPitch(-2.0f);
    EXPECT_FLOAT_EQ(source->Pitch(), AudioSource::MIN_PITCH);
    // NaN is neither below nor above a limit, so it has a result of its own: pitch 1, not the
    // minimum.
    source->SetPitch(std::nanf(""));
    EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
}

TEST_F(AudioFrames, ClipsByNameComeFromTheModuleArchivesAndAMissOnlyLogsOnce) {
    const auto path = std::filesystem::temp_directory_path() / "lily_audio_sounds";
    engine::ArchiveWriter writer;
    writer.Add("coin_0.wav", audiotest::Wav(audiotest::WAVE_PCM, 1, 8000, 16,
                                            audiotest::Bytes(std::vector<std::int16_t>(800, 7))));
    ASSERT_TRUE(writer.Write(path.string()));
    module_.AddClipArchive(engine::Archive::Open(path.string()));

    AudioSource* source = Source("Effects");
    source->SetClip("coin_0");
    source->Play();
    ASSERT_TRUE(source->Clip());
    // Compares the clip handles, so an equal but separately decoded clip would not pass.
    EXPECT_EQ(source->Clip(), module_.Clip("coin_0")) << "decoded once, shared";
    EXPECT_EQ(Records().back().clip, "coin_0");

    audiotest::LogCapture log;
    // Asking for the same missing name again must not add more lines.
    for (int i = 0; i < 3; ++i) {
        source->SetClip("coin_9");
        source->Play();
    }
    EXPECT_FALSE(source->IsPlaying() && Records().back().clip == "coin_9");
    EXPECT_EQ(log.lines.size(), 1u);
    std::filesystem::remove(path);
}

TEST_F(AudioFrames, SourcesOutliveAModuleThatGoesAway) {
    AudioSource* source = Source("Effects");
    source->SetClip(long_);
    {
        // This module is destroyed at the end of the block while the source still has a clip
        // playing on it.
        engine::AudioModule other(std::make_unique<engine::NullAudioBackend>());
        other.MakeCurrent();
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
    }
    // The source moves to whatever is current now (the silent default) without a crash.
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // Once the fixture's module is current again, the same source can play through it without
    // being set up anew.
    module_.MakeCurrent();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioModuleDefault, FallsBackToSilenceWithOneLineWhenThereIsNoDevice) {
    audiotest::LogCapture log;
    auto module = engine::AudioModule::CreateDefault();
    ASSERT_TRUE(module);
    // The outcome depends on the machine: with a working device there is no fallback to check.
    if (std::string(module->Backend().Name()) == "OpenAL") {
        GTEST_SKIP() << "this machine has a sound device";
    }
    EXPECT_STREQ(module->Backend().Name(), "null");
    std::vector<std::string> ours;
    // Only lines mentioning Audio are counted, so other output logged meanwhile does not matter.
    for (const auto& line : log.lines) {
        if (line.find("Audio") != std::string::npos) ours.push_back(line);
    }
    EXPECT_EQ(ours.size(), 1u);
}

}  // namespace
