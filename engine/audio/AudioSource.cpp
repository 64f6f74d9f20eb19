/*
 * Connects a component's settings and clip to a channel on the current audio module. The channel
 * is opened lazily: setters store values and forward them if a channel exists, while Play and
 * PlayOneShot go through Backend(), which opens one when needed. Backend() may replace channel_,
 * so it must run before channel_ is read for a call. Enabling, disabling and destroying the
 * component start, stop and close its sound.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

float Clamp01(float value) {
    if (!(value > 0.0f)) return 0.0f;  // also not-a-number
    return std::min(value, 1.0f);
}

// Infinity and not-a-number become 1, while 0 or -2 become MIN_PITCH, 0.01.
float SanePitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::max(pitch, AudioSource::MIN_PITCH);
}

}  // namespace

void AudioSource::Fields(FieldVisitor& f) {
    f.Optional("clip", clipName_);
    f.Optional("volume", settings_.volume);
    f.Optional("pitch", settings_.pitch);
    f.Optional("mute", settings_.mute);
    f.Optional("loop", settings_.loop);
    f.Optional("playOnAwake", playOnAwake_);
    // Data may hold out-of-range values, so they are clamped as the setters would. The clip is
    // marked unresolved so that the name just read is looked up on next use.
    if (f.IsReading()) {
        settings_.volume = Clamp01(settings_.volume);
        settings_.pitch = SanePitch(settings_.pitch);
        clipResolved_ = false;
    }
}

// Compares the module that owns the channel with the current one. On first use, or when the old
// module is gone, the lookup gives null and there is nothing to close. The fresh channel is
// configured at once, because settings changed before it existed were only stored.
AudioBackend* AudioSource::Backend() {
    AudioModule* module = AudioModule::FindBySerial(moduleSerial_);
    AudioModule& now = AudioModule::Current();
    if (module != &now) {
        // First use, or the current module changed: a channel on the current one.
        if (module && channel_) module->Backend().CloseChannel(channel_);
        moduleSerial_ = now.Serial();
        channel_ = now.Backend().OpenChannel(gameObject->Path());
        now.Backend().Configure(channel_, settings_);
    }
    return &now.Backend();
}

void AudioSource::Configure() {
    if (channel_) Backend()->Configure(channel_, settings_);
}

const std::shared_ptr<AudioClip>& AudioSource::Clip() {
    if (!clipResolved_) {
        // Set before the lookup, so a name that finds nothing is not asked for again until the
        // clip is changed.
        clipResolved_ = true;
        if (!clipName_.name.empty()) clip_ = AudioModule::Current().Clip(clipName_.name);
    }
    return clip_;
}

// Takes effect at the next Play; a voice already sounding keeps its clip.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    clipName_.name = clip_ ? clip_->Name() : std::string();
    clipResolved_ = true;
}

// Only stores the name; the lookup waits for Clip().
void AudioSource::SetClip(const std::string& name) {
    clipName_.name = name;
    clip_.reset();
    clipResolved_ = false;
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = Clamp01(volume);
    Configure();
}

void AudioSource::SetPitch(float pitch) {
    settings_.pitch = SanePitch(pitch);
    Configure();
}

void AudioSource::SetMute(bool mute) {
    settings_.mute = mute;
    Configure();
}

void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    Configure();
}

// The clip is resolved before Backend() is called, so a source without one opens no channel. The
// disabled warning comes once per source, sharing its flag with PlayOneShot.
void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        if (!reportedDisabled_) {
            reportedDisabled_ = true;
            LogWarning("AudioSource %s: cannot play while disabled", gameObject->Path().c_str());
        }
        return;
    }
    const std::shared_ptr<AudioClip>& clip = Clip();
    if (!clip) return;
    AudioBackend* backend = Backend();
    backend->Play(channel_, clip);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        if (!reportedDisabled_) {
            reportedDisabled_ = true;
            LogWarning("AudioSource %s: cannot play while disabled", gameObject->Path().c_str());
        }
        return;
    }
    AudioBackend* backend = Backend();
    backend->PlayOneShot(channel_, std::move(clip), Clamp01(volumeScale));
}

void AudioSource::Stop() {
    if (channel_) Backend()->Stop(channel_);
}

// A source that has never opened a channel reports false without opening one.
bool AudioSource::IsPlaying() {
    return channel_ && Backend()->IsPlaying(channel_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Looks the module up directly, since Backend() could open a new channel during teardown. Zeroing
// channel_ makes a second call, from the destructor, do nothing.
void AudioSource::OnDestroy() {
    if (AudioModule* module = AudioModule::FindBySerial(moduleSerial_); module && channel_)
        module->Backend().CloseChannel(channel_);
    channel_ = 0;
}

AudioSource::~AudioSource() {
    // Freed without OnDestroy when the runtime goes away.
    OnDestroy();
}

}  // namespace engine
