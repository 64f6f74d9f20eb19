/*
 * Owns the sound device and answers clip requests by name. Modules register themselves in a list
 * on construction and leave it on destruction, so a source can keep a serial number and ask later
 * whether its module still lives. Clip lookups go to the cache first and then through the
 * archives, and both hits and misses are stored. Each frame Animate passes elapsed time to the
 * backend.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>

#include "engine/assets/Archive.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Starts at 1, so a source's initial serial of 0 matches no module.
std::uint64_t nextSerial = 1;
// Pointers only, not owners; the destructor must remove its entry or FindBySerial would read a
// dead module.
std::vector<AudioModule*> liveModules;
AudioModule* current = nullptr;

}  // namespace

// A null backend is replaced by the silent one, so Backend() can dereference without a check.
AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      serial_(nextSerial++) {
    liveModules.push_back(this);
}

AudioModule::~AudioModule() {
    liveModules.erase(std::remove(liveModules.begin(), liveModules.end(), this), liveModules.end());
    if (current == this) current = nullptr;
}

std::unique_ptr<AudioModule> AudioModule::CreateDefault() {
    std::string reason;
    if (auto openAl = OpenAlAudioBackend::Create(&reason))
        return std::make_unique<AudioModule>(std::move(openAl));
    LogInfo("Audio: %s; playing silently", reason.c_str());
    return std::make_unique<AudioModule>(std::make_unique<NullAudioBackend>());
}

AudioModule& AudioModule::Current() {
    if (current) return *current;
    // Built on the first call that finds no current module and then kept, so sources that opened
    // channels on it can still find it by serial.
    static AudioModule silent(std::make_unique<NullAudioBackend>());
    return silent;
}

void AudioModule::MakeCurrent() {
    current = this;
}

AudioModule* AudioModule::FindBySerial(std::uint64_t serial) {
    for (AudioModule* module : liveModules) {
        if (module->serial_ == serial) return module;
    }
    return nullptr;
}

// Replaces a clip of the same name, and also a remembered miss. Sources that already hold the old
// clip keep it.
void AudioModule::AddClip(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    const std::string name = clip->Name();
    clips_[name] = std::move(clip);
}

// Add archives before their clips are first asked for: a name already looked up is answered from
// the cache.
void AudioModule::AddClipArchive(std::shared_ptr<const Archive> archive) {
    if (archive) archives_.push_back(std::move(archive));
}

std::shared_ptr<AudioClip> AudioModule::Clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;  // may be null
    for (const auto& archive : archives_) {
        if (!archive->Has(name)) continue;
        std::shared_ptr<AudioClip> clip = AudioClip::Load(*archive, name);
        // An entry that fails to decode does not end the search; a later archive may hold a
        // playable one.
        if (clip) {
            clips_[name] = clip;
            return clip;
        }
    }
    // Remembered, so a missing clip costs one lookup and one line however often it is asked for.
    clips_[name] = nullptr;
    LogError("Audio: no playable clip \"%s\" in any sound archive", name.c_str());
    return nullptr;
}

void AudioModule::Animate(float) {
    backend_->Advance(Time::unscaledDeltaTime);
}

}  // namespace engine
