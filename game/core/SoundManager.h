#pragma once
// SoundManager: every sound effect of the game goes through here. Ordinary effects take the
// first free source of a small set, at a slightly random pitch; one separate source carries the
// effect that must never overlap with itself; the music has its own source. It also holds the
// player's sound and vibration switches, kept in the settings store.
//
// One instance for the run: the first one created registers itself and survives scene loads, a
// later copy removes its own object.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/SettingsKeys.h"

namespace engine {
class AudioClip;
class AudioSource;
class FieldVisitor;
class GameObject;
}  // namespace engine

class SoundManager final : public engine::Behaviour {
public:
    // The registered instance; null before one is created or once it is destroyed.
    static SoundManager* Instance() { return instance_.Get(); }

    // Scene data.
    std::vector<engine::Ref<engine::AudioSource>> EffectSources;
    engine::Ref<engine::AudioSource> SeparatedSources;
    engine::Ref<engine::AudioSource> MusicSource;
    float LowPitchRange = 0.95f;
    float HighPitchRange = 1.05f;
    // [0] shown while the switch is on, [1] while it is off.
    std::vector<engine::Ref<engine::GameObject>> toggleSoundBtn;
    std::vector<engine::Ref<engine::GameObject>> toggleHapticBtn;

    bool isAudioOn = true;
    bool isViberationOn = true;

    // Settings-store keys: 1 on, 0 off.
    const std::string USER_AUDIO_TOGGLE = SettingsKeys::USER_AUDIO_TOGGLE;
    const std::string USER_VIBRATION_TOGGLE = SettingsKeys::USER_VIBRATION_TOGGLE;

    bool IsAudioOn() const { return isAudioOn; }
    bool IsViberationOn() const { return isViberationOn; }

    // An ordinary effect on the first effect source that is not playing; with every source busy
    // the first one is stopped and reused. `volume` 0 plays at the source's own volume, any
    // other value plays the clip once at that volume scale. Nothing while sound is off.
    void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    // On the separate source, cutting off what it played before.
    void PlayProtected(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    // Starts the music source; a clip replaces its clip, a non-zero volume its volume.
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, float volume);

    // The option buttons' actions: store the choice (and save the store) and show the matching
    // object of the pair. Sound off mutes the music; effects already sounding play on.
    void ToggleAudio(bool toggle);
    void ToggleVibration(bool toggle);
    // Applies the stored choices; an absent key means on and is written as 1.
    void UpdateUserPrefs();

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    // The effect source to use next (stopped if it had to be taken over); null without any.
    engine::AudioSource* NextEffectSource();
    float RandomPitch() const;
    static void PlayOn(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip,
                       float pitch, float volume);
    // Logs what the scene left out or got wrong, naming the object and the field.
    void CheckSceneData() const;
    bool HasClip(const std::shared_ptr<engine::AudioClip>& clip);

    static inline engine::Ref<SoundManager> instance_;
    bool reportedNoSource_ = false;
    bool reportedNoClip_ = false;
};
