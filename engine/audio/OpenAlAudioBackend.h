#pragma once
// The backend that plays sound: OpenAL Soft on the default output device. Sources are 2D
// (no distance attenuation). Each channel has one OpenAL source for its main voice; one-shots
// borrow sources from a shared pool and give them back when they finish. Clips become OpenAL
// buffers on first play and are released once no clip object and no voice uses them.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace engine {

class OpenAlAudioBackend final : public AudioBackend {
    struct Key {};

public:
    // Null when there is no output device or no context can be made; `reason` says why.
    static std::unique_ptr<OpenAlAudioBackend> Create(std::string* reason);
    // OpenAL mixing into memory instead of a device (OpenAL Soft's loopback): nothing sounds
    // and time stands still until RenderLoopback mixes more. For offline rendering and tests
    // on machines without a sound card. Null when the library cannot do it.
    static std::unique_ptr<OpenAlAudioBackend> CreateLoopback(int frequency, std::string* reason);

    OpenAlAudioBackend(Key, ALCdevice* device, ALCcontext* context, bool loopback);
    ~OpenAlAudioBackend() override;

    const char* Name() const override { return "OpenAL"; }
    AudioChannel OpenChannel(const std::string& name) override;
    void CloseChannel(AudioChannel channel) override;
    void Configure(AudioChannel channel, const ChannelSettings& settings) override;
    void Play(AudioChannel channel, std::shared_ptr<const AudioClip> clip) override;
    void PlayOneShot(AudioChannel channel, std::shared_ptr<const AudioClip> clip,
                     float volumeScale) override;
    void Stop(AudioChannel channel) override;
    bool IsPlaying(AudioChannel channel) const override;
    void Advance(float realSeconds) override;

    // Mixes `frames` stereo frames of a loopback backend into `out` (16-bit, interleaved);
    // false for a backend on a device.
    bool RenderLoopback(int frames, std::vector<std::int16_t>& out);

    // What OpenAL reports for a channel's main voice (tests): gain, pitch.
    float MainGain(AudioChannel channel) const;
    float MainPitch(AudioChannel channel) const;

private:
    struct OneShot {
        unsigned source = 0;
        float volumeScale = 1.0f;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer alive while it sounds
    };
    struct Channel {
        std::string name;
        ChannelSettings settings;
        unsigned main = 0;
        std::shared_ptr<const AudioClip> mainClip;
        std::vector<OneShot> oneShots;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    void MakeCurrent() const;
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    unsigned NewSource();
    void ReleaseSource(unsigned source);
    void ApplySettings(const Channel& channel) const;
    void Reap(Channel& channel);

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    std::unordered_map<AudioChannel, Channel> channels_;
    AudioChannel nextChannel_ = 1;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    std::vector<unsigned> freeSources_;
    int liveSources_ = 0;
    bool reportedNoSources_ = false;
};

}  // namespace engine
