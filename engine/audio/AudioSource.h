#pragma once
// AudioSource: a voice of the game. Play starts its clip from the beginning (replacing what it
// played), PlayOneShot plays a clip once on top of whatever it plays, Stop silences both.
// Volume (0..1), pitch, mute and loop apply at once, also to one-shots already sounding.
// A muted source keeps playing silently and still counts as playing. Disabling the component
// or its object stops it; with playOnAwake it starts its clip each time it is enabled.
// Sound runs in real time: slow motion does not stretch it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class AudioClip;
class AudioModule;

class AudioSource final : public Behaviour {
public:
    // Pitch is kept above this: a device cannot play at zero or negative speed.
    static constexpr float MIN_PITCH = 0.01f;

    const std::shared_ptr<AudioClip>& Clip();
    void SetClip(std::shared_ptr<AudioClip> clip);
    // By name, through the current audio module; an unknown name leaves no clip (logged once).
    void SetClip(const std::string& name);

    float Volume() const { return settings_.volume; }
    void SetVolume(float volume);
    float Pitch() const { return settings_.pitch; }
    void SetPitch(float pitch);
    bool Mute() const { return settings_.mute; }
    void SetMute(bool mute);
    bool Loop() const { return settings_.loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Nothing happens without a clip, or while the source is disabled or inactive.
    void Play();
    // `volumeScale` multiplies the source's volume for this sound only (clamped to 0..1).
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying();

    // The backend channel (tests look at the recording backend with it); 0 before first use.
    AudioChannel Channel() const { return channel_; }

    ~AudioSource() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& fields) override;

private:
    // The channel on the current module, opened (again) when needed; null backend when the
    // module it was opened on is gone.
    AudioBackend* Backend();
    void Configure();

    AssetName clipName_;
    std::shared_ptr<AudioClip> clip_;
    bool clipResolved_ = false;
    ChannelSettings settings_;
    bool playOnAwake_ = false;

    std::uint64_t moduleSerial_ = 0;
    AudioChannel channel_ = 0;
    bool reportedDisabled_ = false;
};

}  // namespace engine
