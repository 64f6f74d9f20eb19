#pragma once
// AudioModule: the sound device of the run (a backend), the clips by name, and the per-frame
// housekeeping. One module is current; audio sources play through it.
//
//   auto audio = engine::AudioModule::CreateDefault();   // OpenAL, or silent without a device
//   audio->MakeCurrent();
//   audio->AddClipArchive(soundsArchive);
//   runtime.AddModule(*audio);

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"

namespace engine {

class Archive;
class AudioClip;

class AudioModule final : public FrameModule {
public:
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // OpenAL Soft on the default device; without one (a machine with no sound card, CI) the
    // recording null backend, with one logged line.
    static std::unique_ptr<AudioModule> CreateDefault();

    // The current module. Until one is made current, a silent module of its own.
    static AudioModule& Current();
    void MakeCurrent();
    // A number that tells modules apart for the life of the run.
    std::uint64_t Serial() const { return serial_; }
    // The live module with that serial, or null once it is gone.
    static AudioModule* FindBySerial(std::uint64_t serial);

    AudioBackend& Backend() { return *backend_; }

    // Clips by name: those added here first, then the archives in the order added. A clip is
    // decoded once and shared. A name found nowhere is logged once and gives null.
    void AddClip(std::shared_ptr<AudioClip> clip);
    void AddClipArchive(std::shared_ptr<const Archive> archive);
    std::shared_ptr<AudioClip> Clip(const std::string& name);

    // Advances the backend by the frame's real time (sound does not slow down with the game).
    void Animate(float deltaTime) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::uint64_t serial_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::vector<std::shared_ptr<const Archive>> archives_;
};

}  // namespace engine
