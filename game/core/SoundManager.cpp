/*
 * Plays clips on the scene's audio sources and keeps the sound and vibration switches in step with
 * the settings store and the option buttons. Start checks the scene data, then applies the stored
 * switches; from then on isAudioOn gates each play call. Effects pass through a clip check, a
 * choice of source and PlayOn, while music drives its own source directly. Problems in the scene
 * are logged, and playback skips what is missing.
 */
#include "game/core/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/SettingsStore.h"

namespace {

// [0] active while on, [1] while off; missing entries were reported at start.
void ShowPair(const std::vector<engine::Ref<engine::GameObject>>& pair, bool on) {
    // Each entry is checked for itself, so a pair with one object still shows or hides that one.
    if (!pair.empty()) {
        if (engine::GameObject* shown = pair[0].Get()) shown->SetActive(on);
    }
    if (pair.size() > 1) {
        if (engine::GameObject* shown = pair[1].Get()) shown->SetActive(!on);
    }
}

void StoreSwitch(const std::string& key, bool on) {
    engine::SettingsStore& store = engine::SettingsStore::Main();
    store.SetInt(key, on ? 1 : 0);
    store.Save();  // logs its own failure; the choice stays in memory for the next save
}

}  // namespace

void SoundManager::Fields(engine::FieldVisitor& f) {
    f.Field("EffectSources", EffectSources);
    f.Field("SeparatedSources", SeparatedSources);
    f.Field("MusicSource", MusicSource);
    f.Optional("LowPitchRange", LowPitchRange);
    f.Optional("HighPitchRange", HighPitchRange);
    f.Field("toggleSoundBtn", toggleSoundBtn);
    f.Field("toggleHapticBtn", toggleHapticBtn);
}

void SoundManager::Awake() {
    // Settles which copy stays before Start runs, since Start's IsDestroyPending test depends on
    // the outcome.
    engine::KeepSingleInstance(*this, instance_);
}

void SoundManager::Start() {
    // A copy on its way out must not touch the switches or the store.
    if (gameObject->IsDestroyPending()) return;
    CheckSceneData();
    UpdateUserPrefs();
}

// Only reports; nothing is repaired or switched off here, so the playback methods do their own
// null checks.
void SoundManager::CheckSceneData() const {
    const std::string path = gameObject->Path();
    if (EffectSources.empty())
        engine::LogError("SoundManager %s: EffectSources holds no audio source", path.c_str());
    for (std::size_t i = 0; i < EffectSources.size(); ++i) {
        if (!EffectSources[i])
            engine::LogError("SoundManager %s: EffectSources[%zu] is not an audio source",
                             path.c_str(), i);
    }
    if (!SeparatedSources)
        engine::LogError("SoundManager %s: SeparatedSources is not an audio source", path.c_str());
    if (!MusicSource)
        engine::LogError("SoundManager %s: MusicSource is not an audio source", path.c_str());
    // The finiteness tests are needed besides the comparison: comparing with NaN is false, so
    // LowPitchRange > HighPitchRange alone would let a NaN through.
    if (!std::isfinite(LowPitchRange) || !std::isfinite(HighPitchRange) ||
        LowPitchRange > HighPitchRange)
        engine::LogError(
            "SoundManager %s: LowPitchRange %g and HighPitchRange %g are not a range (low to "
            "high); pitches are drawn between them anyway",
            path.c_str(), LowPitchRange, HighPitchRange);
    // The table refers to the two vectors without copying them, so both pairs share one set of
    // checks and each message can name its field.
    const struct {
        const char* name;
        const std::vector<engine::Ref<engine::GameObject>>& pair;
    } pairs[] = {{"toggleSoundBtn", toggleSoundBtn}, {"toggleHapticBtn", toggleHapticBtn}};
    for (const auto& [name, pair] : pairs) {
        if (pair.size() != 2)
            engine::LogError("SoundManager %s: %s needs 2 objects (on, off), has %zu", path.c_str(),
                             name, pair.size());
        // Runs over the entries present, not a fixed two, so a list of the wrong length still has
        // each of its entries checked.
        for (std::size_t i = 0; i < pair.size(); ++i) {
            if (!pair[i])
                engine::LogError("SoundManager %s: %s[%zu] is not an object", path.c_str(), name,
                                 i);
        }
    }
}

void SoundManager::UpdateUserPrefs() {
    // Absent reads as 1; anything stored other than 1 is off.
    const engine::SettingsStore& store = engine::SettingsStore::Main();
    // The toggles also write the value back, which normalises the store: a stored 3 is not 1, so
    // it reads as off and is saved as 0.
    ToggleAudio(store.GetInt(USER_AUDIO_TOGGLE, 1) == 1);
    ToggleVibration(store.GetInt(USER_VIBRATION_TOGGLE, 1) == 1);
}

void SoundManager::ToggleAudio(bool toggle) {
    isAudioOn = toggle;
    ShowPair(toggleSoundBtn, toggle);
    StoreSwitch(USER_AUDIO_TOGGLE, toggle);
    // Muting leaves the track playing silently, so turning sound on again does not restart it.
    if (engine::AudioSource* music = MusicSource.Get()) music->SetMute(!toggle);
}

void SoundManager::ToggleVibration(bool toggle) {
    isViberationOn = toggle;
    ShowPair(toggleHapticBtn, toggle);
    StoreSwitch(USER_VIBRATION_TOGGLE, toggle);
}

float SoundManager::RandomPitch() const {
    // A reversed range from the scene (reported at start) still gives pitches inside it.
    return engine::Random::Range(std::min(LowPitchRange, HighPitchRange),
                                 std::max(LowPitchRange, HighPitchRange));
}

bool SoundManager::HasClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip) return true;
    // One warning per manager is enough; a clip missing from a frequent effect would otherwise
    // fill the log.
    if (!reportedNoClip_) {
        reportedNoClip_ = true;
        engine::LogWarning(
            "SoundManager %s: asked to play without a clip (an empty entry in the "
            "clip table?)",
            gameObject->Path().c_str());
    }
    return false;
}

engine::AudioSource* SoundManager::NextEffectSource() {
    engine::AudioSource* first = nullptr;
    // A single pass finds the first idle source and remembers the first usable one as a fallback.
    // Null entries are skipped: with null, busy, busy, the second entry is stopped and returned.
    // Null comes back only when no entry resolves to a source.
    for (const engine::Ref<engine::AudioSource>& ref : EffectSources) {
        engine::AudioSource* source = ref.Get();
        if (!source) continue;
        if (!source->IsPlaying()) return source;
        if (!first) first = source;
    }
    if (first) {
        first->Stop();
    } else if (!reportedNoSource_) {
        reportedNoSource_ = true;
        engine::LogWarning("SoundManager %s: no effect source to play on",
                           gameObject->Path().c_str());
    }
    return first;
}

void SoundManager::PlayOn(engine::AudioSource& source,
                          const std::shared_ptr<engine::AudioClip>& clip, float pitch,
                          float volume) {
    // Play() is given no clip and uses the one set on the source, so SetClip has to come first. A
    // volume of 0.5 goes to PlayOneShot as a scale and leaves the source's own volume alone.
    source.SetClip(clip);
    source.SetPitch(pitch);
    if (volume != 0.0f) {
        source.PlayOneShot(clip, volume);
    } else {
        source.Play();
    }
}

void SoundManager::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    // The clip is checked before a source is chosen, because NextEffectSource may stop a sounding
    // effect, and an empty clip must not cut one off. With sound off, the missing clip is not
    // reported either.
    if (!isAudioOn || !HasClip(clip)) return;
    const float pitch = RandomPitch();
    if (engine::AudioSource* source = NextEffectSource()) PlayOn(*source, clip, pitch, volume);
}

void SoundManager::PlayProtected(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!isAudioOn || !HasClip(clip)) return;
    // Ordinary effects do not interrupt this source as long as the scene does not list it in
    // EffectSources as well.
    engine::AudioSource* source = SeparatedSources.Get();
    if (!source) return;  // reported at start
    if (source->IsPlaying()) source->Stop();
    PlayOn(*source, clip, RandomPitch(), volume);
}

void SoundManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!isAudioOn) return;
    engine::AudioSource* music = MusicSource.Get();
    if (!music) return;  // reported at start
    // A null clip is a valid request here, meaning the track already on the source, so HasClip is
    // not used. Unlike an effect's volume scale, a volume set here stays on the source for later
    // calls that pass 0.
    if (clip) music->SetClip(clip);
    if (volume != 0.0f) music->SetVolume(volume);
    music->Play();
}
