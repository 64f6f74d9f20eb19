/*
 * Checks how the sound manager picks sources, volumes and pitches, and how it stores its two
 * switches, by comparing what the audio backend recorded with what each call should cause. A
 * typical test builds the sound objects, runs one frame so the manager starts, makes calls and
 * reads the records as short strings of action, source and clip. Reading them through Heard also
 * empties them, so each expectation covers only the calls since the last one. Tests that need
 * several starts go through Restart, and those about stored switches reopen the settings store
 * first, since the manager takes its switches from there when it starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "tests/game/core/SoundSceneFixture.h"
#include "tests/support/LogCapture.h"

using gametest::SoundObjects;
using Strings = std::vector<std::string>;

namespace {

class SoundManagerTest : public gametest::SoundScene {};

// The search goes by index, not by which source has sounded longest: with 0 and 2 busy it takes 1,
// and with all three busy it stops 0 and reuses it.
TEST_F(SoundManagerTest, EffectTakesTheFirstFreeSourceOrStopsTheFirstWhenAllAreBusy) {
    SoundObjects s = Build();
    Frames(1);
    struct Case {
        std::vector<int> busy;  // effect sources already sounding
        Strings heard;
    };
    const std::vector<Case> cases = {
        {{}, {"play Effect0 jump"}},     {{0}, {"play Effect1 jump"}},
        {{1}, {"play Effect0 jump"}},    {{0, 1}, {"play Effect2 jump"}},
        {{0, 2}, {"play Effect1 jump"}}, {{0, 1, 2}, {"stop Effect0", "play Effect0 jump"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "busy sources: " << testing::PrintToString(c.busy));
        // Silences what the previous case left playing, so that only the sources listed as busy
        // are sounding.
        for (engine::AudioSource* effect : s.effects)
            effect->Stop();
        for (int i : c.busy) {
            s.effects[i]->SetClip(long_);
            s.effects[i]->Play();
        }
        // Throws away the stops and plays of the set-up, leaving only what the manager does next.
        Heard();
        s.manager->Play(jump_, 0.0f);
        EXPECT_EQ(Heard(), c.heard);
        // The taken-over source now sounds the new effect only.
        for (engine::AudioSource* effect : s.effects)
            EXPECT_LE(Backend().VoiceCount(effect->Channel()), 1);
    }
}

TEST_F(SoundManagerTest, SourceIsFreeAgainOnceItsEffectHasEnded) {
    SoundObjects s = Build();
    Frames(1);
    s.manager->Play(short_, 0.0f);
    s.manager->Play(long_, 0.0f);
    s.manager->Play(long_, 0.0f);
    EXPECT_EQ(Heard(), (Strings{"play Effect0 short", "play Effect1 long", "play Effect2 long"}));
    // 0.1 s at a pitch of at most 1.05 is over after 6 frames of 0.02 s.
    Frames(6);
    // By now 0.12 s have passed, which ends a 0.1 s clip at any pitch above about 0.84. The two
    // long clips still sound, so Effect0 is the only free source and nothing has to be stopped.
    s.manager->Play(jump_, 0.0f);
    EXPECT_EQ(Heard(), (Strings{"play Effect0 jump"}));
}

// A volume of zero does not mean silence: it selects a plain play at the source's own volume. Any
// other value here goes through a one-shot scaled by the source, so 0.5 on a source at 0.8 is
// heard at 0.4.
TEST_F(SoundManagerTest, VolumeZeroPlaysAtTheSourceVolumeOtherwiseOnceAtThatScale) {
    struct Case {
        float volume;
        engine::AudioRecord::Kind kind;
        float heardVolume;  // the source's volume is 0.8
    };
    SoundObjects s = Build();
    Frames(1);
    for (const Case& c : {Case{0.0f, engine::AudioRecord::Kind::Play, 0.8f},
                          Case{0.5f, engine::AudioRecord::Kind::PlayOneShot, 0.4f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume);
        for (engine::AudioSource* effect : s.effects) {
            effect->Stop();
            effect->SetVolume(0.8f);
        }
        // The stops above may have been recorded too; without this the count of exactly one record
        // would not hold.
        Backend().ClearRecords();
        s.manager->Play(jump_, c.volume);
        ASSERT_EQ(Backend().Records().size(), 1u);
        const engine::AudioRecord& r = Backend().Records()[0];
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.clip, "jump");
        EXPECT_FLOAT_EQ(r.volume, c.heardVolume);
        // The clip is set on the source in the one-shot case as well, not only for a plain play.
        EXPECT_EQ(s.effects[0]->Clip(), jump_);
    }
}

TEST_F(SoundManagerTest, ProtectedEffectCutsOffThePreviousOne) {
    // Zero and non-zero volumes take different playing calls, and both must cut off the effect
    // before.
    for (float volume : {0.0f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "volume " << volume);
        Restart();
        SoundObjects s = Build();
        Frames(1);
        s.manager->PlayProtected(long_, volume);
        const char* kind = volume == 0.0f ? "play" : "shot";
        EXPECT_EQ(Heard(), (Strings{std::string(kind) + " Separated long"}));
        // Only 0.04 s go by, so the long effect is still sounding and there is something to cut
        // off.
        Frames(2);
        s.manager->PlayProtected(jump_, volume);
        EXPECT_EQ(Heard(), (Strings{"stop Separated", std::string(kind) + " Separated jump"}));
        // A one-shot could sound over an earlier one on the same source; a single voice shows that
        // the old one really ended.
        EXPECT_EQ(Backend().VoiceCount(s.separated->Channel()), 1);
        // Ordinary effects never go to the separate source.
        s.manager->Play(jump_, 0.0f);
        EXPECT_EQ(Heard(), (Strings{"play Effect0 jump"}));
    }
}

TEST_F(SoundManagerTest, SoundOffStartsNothingMutesOnlyTheMusicAndLetsEffectsPlayOn) {
    SoundObjects s = Build();
    Frames(1);
    // A null clip with zero volume starts the music with the clip and volume the source already
    // has.
    s.manager->PlayMusic(nullptr, 0.0f);
    s.manager->Play(long_, 0.0f);
    EXPECT_EQ(Heard(), (Strings{"play Music bgm", "play Effect0 long"}));

    s.manager->ToggleAudio(false);
    s.manager->Play(jump_, 0.0f);
    s.manager->Play(jump_, 0.7f);
    s.manager->PlayProtected(jump_, 0.0f);
    s.manager->PlayMusic(jump_, 0.5f);
    EXPECT_TRUE(s.music->Mute());
    EXPECT_TRUE(s.music->IsPlaying());
    // A music request made while sound is off is dropped whole: the clip is not even swapped for
    // later.
    EXPECT_EQ(s.music->Clip(), bgm_);
    EXPECT_FALSE(s.effects[0]->Mute());
    // The effect sounding when sound went off is heard to its end, 1 s at pitch <= 1.05.
    Frames(45);
    // 45 frames are 0.9 s, and at pitch 1.05 a clip of 1 s lasts about 0.95 s, so it must still be
    // sounding. Ten more frames reach 1.1 s, past its end at any pitch above about 0.91.
    EXPECT_TRUE(s.effects[0]->IsPlaying());
    Frames(10);
    EXPECT_FALSE(s.effects[0]->IsPlaying());
    // Covers the four requests made while sound was off, and shows that an effect running out by
    // itself records no stop.
    EXPECT_EQ(Heard(), Strings{});
    EXPECT_FALSE(s.manager->IsAudioOn());

    s.manager->ToggleAudio(true);
    EXPECT_FALSE(s.music->Mute());
    // The music kept running while muted, so unmuting is enough. The next expectation lists only
    // the effect, which proves the music was not started again.
    EXPECT_TRUE(s.music->IsPlaying());
    s.manager->Play(jump_, 0.0f);
    EXPECT_EQ(Heard(), (Strings{"play Effect0 jump"}));
}

// Null and zero each mean "leave as it is", so the first call keeps bgm at 0.6 and the second sets
// both clip and volume.
TEST_F(SoundManagerTest, PlayMusicReplacesClipAndVolumeOnlyWhenGiven) {
    SoundObjects s = Build();
    Frames(1);
    s.music->SetVolume(0.6f);
    s.manager->PlayMusic(nullptr, 0.0f);
    EXPECT_EQ(s.music->Clip(), bgm_);
    EXPECT_FLOAT_EQ(s.music->Volume(), 0.6f);
    s.manager->PlayMusic(long_, 0.3f);
    EXPECT_EQ(s.music->Clip(), long_);
    EXPECT_FLOAT_EQ(s.music->Volume(), 0.3f);
    EXPECT_EQ(Heard(), (Strings{"play Music bgm", "play Music long"}));
}

TEST_F(SoundManagerTest, PitchIsDrawnInsideTheSceneRange) {
    struct Case {
        float low, high;
        bool reportsRange;
    };
    // Besides two ordinary ranges there is one with equal ends, which allows a single pitch and is
    // no error, and one with its ends reversed, which is reported once and still gives pitches
    // between the two.
    for (const Case& c : {Case{0.95f, 1.05f, false}, Case{0.5f, 2.0f, false},
                          Case{1.2f, 1.2f, false}, Case{1.1f, 0.9f, true}}) {
        SCOPED_TRACE(testing::Message() << "range " << c.low << " to " << c.high);
        Restart();
        testsupport::LogCapture log(engine::LogLevel::Error);
        SoundObjects s = Build();
        // The range is set before the first frame, because the manager checks it when it starts.
        s.manager->LowPitchRange = c.low;
        s.manager->HighPitchRange = c.high;
        Frames(1);
        EXPECT_EQ(log.Count("LowPitchRange"), c.reportsRange ? 1 : 0) << log.Joined();

        Backend().ClearRecords();
        for (int i = 0; i < 300; ++i) {
            // Alternates the two ways of playing, 150 calls each, so both must draw their pitch
            // from the range.
            if (i % 2 == 0) {
                s.manager->Play(jump_, 0.0f);
            } else {
                s.manager->PlayProtected(jump_, 0.0f);
            }
        }
        const float lo = std::min(c.low, c.high), hi = std::max(c.low, c.high);
        // Each starts at the opposite end of the range, so the pitches seen pull them apart.
        float seenLow = hi, seenHigh = lo;
        int plays = 0;
        for (const engine::AudioRecord& r : Backend().Records()) {
            // Calls come faster than clips end, so busy sources are stopped on the way; those
            // records are not plays.
            if (r.kind == engine::AudioRecord::Kind::Stop) continue;
            ++plays;
            EXPECT_GE(r.pitch, lo);
            EXPECT_LE(r.pitch, hi);
            seenLow = std::min(seenLow, r.pitch);
            seenHigh = std::max(seenHigh, r.pitch);
        }
        EXPECT_EQ(plays, 300);
        // Spread over the whole range, not stuck at one end.
        EXPECT_LE(seenLow, lo + 0.1f * (hi - lo));
        // For 0.5 to 2.0 the lowest pitch must be at most 0.65 and the highest at least 1.85. If
        // pitches are drawn evenly, 300 draws miss one of these end tenths with a chance of 0.9 to
        // the power 300, about 2 in 10^14, so the test does not fail by bad luck.
        EXPECT_GE(seenHigh, hi - 0.1f * (hi - lo));
    }
}

// The stored switches as the store file holds them when the game starts.
TEST_F(SoundManagerTest, StoredSwitchesSetSoundVibrationAndTheShownObjects) {
    // OTHER is an integer that is neither 0 nor 1, and TEXT is a string under a key that should
    // hold an integer.
    enum class Stored { ABSENT, OFF, ON, OTHER, TEXT };
    struct Case {
        Stored audio, vibration;
        bool audioOn, vibrationOn;
    };
    // A missing value and one of the wrong type both count as on, while of the integers only 1
    // does: a stored 2 means off.
    const std::vector<Case> cases = {
        {Stored::ABSENT, Stored::ABSENT, true, true}, {Stored::OFF, Stored::ON, false, true},
        {Stored::ON, Stored::OFF, true, false},       {Stored::OTHER, Stored::OTHER, false, false},
        {Stored::TEXT, Stored::ABSENT, true, true},
    };
    // ABSENT matches none of the conditions, so the key is never written.
    auto write = [](engine::SettingsStore& store, const std::string& key, Stored value) {
        if (value == Stored::OFF) store.SetInt(key, 0);
        if (value == Stored::ON) store.SetInt(key, 1);
        if (value == Stored::OTHER) store.SetInt(key, 2);
        if (value == Stored::TEXT) store.SetString(key, "on");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored audio " << static_cast<int>(c.audio)
                                        << ", vibration " << static_cast<int>(c.vibration));
        // Without this the file saved by the previous case would supply values for a key meant to
        // be absent.
        std::filesystem::remove(StorePath());
        {
            auto store = engine::SettingsStore::Open(StorePath());
            write(*store, SettingsKeys::USER_AUDIO_TOGGLE, c.audio);
            write(*store, SettingsKeys::USER_VIBRATION_TOGGLE, c.vibration);
            ASSERT_TRUE(store->Save());
        }
        // The order counts: the file is loaded into the main store first, then the new run starts
        // and its manager reads the switches from it.
        OpenStore();
        Restart();
        SoundObjects s = Build();
        Frames(1);

        EXPECT_EQ(s.manager->IsAudioOn(), c.audioOn);
        EXPECT_EQ(s.manager->IsViberationOn(), c.vibrationOn);
        EXPECT_EQ(s.soundOn->ActiveSelf(), c.audioOn);
        EXPECT_EQ(s.soundOff->ActiveSelf(), !c.audioOn);
        EXPECT_EQ(s.hapticOn->ActiveSelf(), c.vibrationOn);
        EXPECT_EQ(s.hapticOff->ActiveSelf(), !c.vibrationOn);
        EXPECT_EQ(s.music->Mute(), !c.audioOn);
        // What is applied is written back, and the file is saved at once.
        auto reread = engine::SettingsStore::Open(StorePath());
        // The fallback of -1 tells a key that was never written from one stored as 0. A stored 2
        // comes back as 0, an absent key as 1.
        EXPECT_EQ(reread->GetInt(SettingsKeys::USER_AUDIO_TOGGLE, -1), c.audioOn ? 1 : 0);
        EXPECT_EQ(reread->GetInt(SettingsKeys::USER_VIBRATION_TOGGLE, -1), c.vibrationOn ? 1 : 0);

        s.manager->Play(jump_, 0.0f);
        EXPECT_EQ(Heard().size(), c.audioOn ? 1u : 0u);
    }
}

TEST_F(SoundManagerTest, SwitchesChosenInOneRunHoldInTheNext) {
    {
        SoundObjects s = Build();
        Frames(1);
        s.manager->ToggleAudio(false);
        s.manager->ToggleVibration(false);
        EXPECT_FALSE(s.soundOn->ActiveSelf());
        EXPECT_TRUE(s.soundOff->ActiveSelf());
        EXPECT_FALSE(s.hapticOn->ActiveSelf());
        EXPECT_TRUE(s.hapticOff->ActiveSelf());
    }
    // Loads the store from its file again, so the switches can only have survived if toggling them
    // saved them.
    OpenStore();
    Restart();
    SoundObjects s = Build();
    Frames(1);
    EXPECT_FALSE(s.manager->IsAudioOn());
    EXPECT_FALSE(s.manager->IsViberationOn());
    EXPECT_TRUE(s.soundOff->ActiveSelf());
    EXPECT_TRUE(s.hapticOff->ActiveSelf());

    s.manager->ToggleVibration(true);
    OpenStore();
    EXPECT_EQ(engine::SettingsStore::Main().GetInt(SettingsKeys::USER_VIBRATION_TOGGLE), 1);
    // Changing one switch must leave the other stored value alone.
    EXPECT_EQ(engine::SettingsStore::Main().GetInt(SettingsKeys::USER_AUDIO_TOGGLE), 0);
}

TEST_F(SoundManagerTest, OneInstanceSurvivesLoadsAndALaterCopyRemovesItsOwnObject) {
    SoundObjects first = Build("Sound");
    EXPECT_EQ(SoundManager::Instance(), first.manager);
    // Living in the persistent scene is what lets the object outlast the loading of another scene.
    EXPECT_EQ(first.root->GetScene(), &Runtime().PersistentScene());
    Frames(1);

    // The copy must not apply the switches: it would read 2 as off and write 0.
    engine::SettingsStore::Main().SetInt(SettingsKeys::USER_AUDIO_TOGGLE, 2);
    SoundObjects copy = Build("SoundCopy");
    // A Ref turns false once its object is destroyed, while the raw pointer in copy would dangle
    // after the next frame.
    engine::Ref<engine::GameObject> copyRoot = copy.root;
    EXPECT_EQ(SoundManager::Instance(), first.manager);
    Frames(1);
    EXPECT_FALSE(copyRoot);
    EXPECT_EQ(SoundManager::Instance(), first.manager);
    EXPECT_TRUE(first.manager->IsAudioOn());
    // Still 2: had the copy applied the switches before it was removed, this would be 0.
    EXPECT_EQ(engine::SettingsStore::Main().GetInt(SettingsKeys::USER_AUDIO_TOGGLE), 2);
    EXPECT_EQ(Runtime().Find("Sound"), first.root);

    // Once the registered one is gone, the next one created registers.
    Runtime().DestroyImmediate(first.root);
    // Destroying the registered manager clears the instance; otherwise the next one would take
    // itself for a copy.
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundObjects next = Build("SoundNext");
    EXPECT_EQ(SoundManager::Instance(), next.manager);
}

TEST_F(SoundManagerTest, BrokenSceneDataIsReportedAndNeverCrashes) {
    testsupport::LogCapture log(engine::LogLevel::Warning);
    SoundObjects s = Build("Sound", 2);
    // All the damage is done before the first frame, since that is when the manager checks its
    // references. The destroyed source stays in the list as a dead reference at index 0.
    Runtime().DestroyImmediate(s.effects[0]->gameObject);
    s.manager->SeparatedSources.Reset();
    s.manager->MusicSource.Reset();
    s.manager->toggleSoundBtn.pop_back();
    s.manager->toggleHapticBtn.clear();
    Frames(1);
    for (const char* field : {"EffectSources[0]", "SeparatedSources", "MusicSource",
                              "toggleSoundBtn needs 2", "toggleHapticBtn needs 2"}) {
        // Each broken field gets one message of its own, and the manager's total of five shows
        // that nothing else is reported.
        EXPECT_EQ(log.Count(field), 1) << field << "\n" << log.Joined();
        EXPECT_EQ(log.Count("SoundManager Sound"), 5) << log.Joined();
    }
    // Only the sound-on object is left in its list, and it still follows the switch without its
    // partner.
    EXPECT_TRUE(s.soundOn->ActiveSelf());

    // The dead source is skipped; what is missing plays nothing.
    s.manager->Play(jump_, 0.0f);
    s.manager->PlayProtected(jump_, 0.0f);
    s.manager->PlayMusic(jump_, 0.0f);
    EXPECT_EQ(Heard(), (Strings{"play Effect1 jump"}));
    s.manager->ToggleAudio(false);
    EXPECT_FALSE(s.soundOn->ActiveSelf());
    s.manager->ToggleAudio(true);

    // No clip: one warning, however often it is asked.
    log.lines.clear();
    for (int i = 0; i < 3; ++i) {
        s.manager->Play(nullptr, 0.0f);
        s.manager->PlayProtected(nullptr, 0.0f);
    }
    // Six requests without a clip play nothing, stop nothing and share a single warning between
    // both methods.
    EXPECT_EQ(Heard(), Strings{});
    EXPECT_EQ(log.Count("without a clip"), 1) << log.Joined();

    // No effect source at all: one warning, nothing played.
    s.manager->EffectSources.clear();
    log.lines.clear();
    s.manager->Play(jump_, 0.0f);
    s.manager->Play(jump_, 0.0f);
    EXPECT_EQ(Heard(), Strings{});
    EXPECT_EQ(log.Count("no effect source"), 1) << log.Joined();
}

TEST_F(SoundManagerTest, SceneDataCanNameTheSoundManager) {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    RegisterGameComponents(registry);
    // Scene data refers to components by text, so the registered name must stay exactly this; the
    // check at the end covers the way back, from a component to its name.
    const engine::ComponentRegistry::TypeInfo* type = registry.Find("SoundManager");
    ASSERT_NE(type, nullptr);
    SoundObjects s = Build();
    EXPECT_EQ(registry.NameOf(*s.manager), "SoundManager");
}

}  // namespace
