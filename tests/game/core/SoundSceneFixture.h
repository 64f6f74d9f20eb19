#pragma once
// A sound manager on the recording audio backend, with a settings store in a file of its own,
// driven through the real frame loop. Restart() begins a new run on the same store file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/SoundManager.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/core/Probe.h"

namespace gametest {

// What one sound scene holds, as the scene file would lay it out.
struct SoundObjects {
    SoundManager* manager = nullptr;
    engine::GameObject* root = nullptr;
    std::vector<engine::AudioSource*> effects;
    engine::AudioSource* separated = nullptr;
    engine::AudioSource* music = nullptr;
    engine::GameObject* soundOn = nullptr;
    engine::GameObject* soundOff = nullptr;
    engine::GameObject* hapticOn = nullptr;
    engine::GameObject* hapticOff = nullptr;
};

class SoundScene : public testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 50.0f;

    SoundScene() {
        std::filesystem::create_directories(folder_);
        engine::Random::Seed(7);
        OpenStore();
        Restart();
    }
    ~SoundScene() override {
        StopRun();
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Ends the current run and starts an empty one; the store file stays.
    void Restart() {
        StopRun();
        fixture_ = std::make_unique<enginetest::RuntimeFixture>();
        audio_ =
            std::make_unique<engine::AudioModule>(std::make_unique<engine::NullAudioBackend>());
        audio_->MakeCurrent();
        fixture_->runtime.AddModule(*audio_);
    }
    // The store as the game would open it at start-up, from the file.
    void OpenStore() { engine::SettingsStore::SetMain(engine::SettingsStore::Open(StorePath())); }
    std::string StorePath() const { return (folder_ / "settings.txt").string(); }

    // A sound object with `effectCount` effect sources, the separate and music sources and both
    // switch pairs, built inactive and then activated as a scene loader does. Start runs with
    // the next frame.
    SoundObjects Build(const std::string& name = "Sound", int effectCount = 3) {
        SoundObjects s;
        s.root = engine::GameObject::Create(name);
        s.root->SetActive(false);
        auto child = [&](const std::string& childName) {
            return engine::GameObject::Create(childName, s.root->transform);
        };
        auto source = [&](const std::string& childName) {
            return child(childName)->AddComponent<engine::AudioSource>();
        };
        for (int i = 0; i < effectCount; ++i)
            s.effects.push_back(source("Effect" + std::to_string(i)));
        s.separated = source("Separated");
        s.music = source("Music");
        s.music->SetClip(bgm_);
        s.music->SetLoop(true);
        s.soundOn = child("SoundOn");
        s.soundOff = child("SoundOff");
        s.hapticOn = child("HapticOn");
        s.hapticOff = child("HapticOff");

        s.manager = s.root->AddComponent<SoundManager>();
        for (engine::AudioSource* effect : s.effects)
            s.manager->EffectSources.push_back(effect);
        s.manager->SeparatedSources = s.separated;
        s.manager->MusicSource = s.music;
        s.manager->toggleSoundBtn = {s.soundOn, s.soundOff};
        s.manager->toggleHapticBtn = {s.hapticOn, s.hapticOff};
        s.root->SetActive(true);
        return s;
    }

    void Frames(int count) { fixture_->Frames(count, FRAME); }
    engine::Runtime& Runtime() { return fixture_->runtime; }
    engine::NullAudioBackend& Backend() {
        return static_cast<engine::NullAudioBackend&>(audio_->Backend());
    }
    // The records from here on, as "play Effect1 jump", "shot Separated block", "stop Music".
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        for (const engine::AudioRecord& r : Backend().Records()) {
            const char* kind = r.kind == engine::AudioRecord::Kind::Play          ? "play"
                               : r.kind == engine::AudioRecord::Kind::PlayOneShot ? "shot"
                                                                                  : "stop";
            const std::string source = r.source.substr(r.source.find('/') + 1);
            out.push_back(std::string(kind) + " " + source + (r.clip.empty() ? "" : " " + r.clip));
        }
        Backend().ClearRecords();
        return out;
    }

    std::shared_ptr<engine::AudioClip> long_ = audiotest::Tone("long", 1.0);
    std::shared_ptr<engine::AudioClip> short_ = audiotest::Tone("short", 0.1);
    std::shared_ptr<engine::AudioClip> jump_ = audiotest::Tone("jump", 0.5);
    std::shared_ptr<engine::AudioClip> bgm_ = audiotest::Tone("bgm", 2.0);

private:
    void StopRun() {
        if (fixture_ && audio_) fixture_->runtime.RemoveModule(*audio_);
        fixture_.reset();
        audio_.reset();
    }

    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() /
        ("lilyvault-sound-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<enginetest::RuntimeFixture> fixture_;
    std::unique_ptr<engine::AudioModule> audio_;
};

}  // namespace gametest
