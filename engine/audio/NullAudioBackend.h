#pragma once
// The backend of headless runs and tests: no device, but voices keep time as a device would
// (a clip of L seconds at pitch p sounds for L / p seconds of real time, as the frames pass),
// and every play and stop is recorded with its frame, source, clip, pitch and volume.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioRecord {
    enum class Kind { Play, PlayOneShot, Stop };
    Kind kind = Kind::Play;
    int frame = 0;       // Time::frameCount when it happened
    std::string source;  // the channel's name
    std::string clip;    // empty for Stop
    float pitch = 1.0f;
    float volume = 1.0f;  // what it sounds at: the channel's volume, times the scale of a one-shot
    bool muted = false;

    friend bool operator==(const AudioRecord&, const AudioRecord&) = default;
};

class NullAudioBackend final : public AudioBackend {
public:
    // A long headless run keeps no records: they would grow with every sound played.
    explicit NullAudioBackend(bool keepRecords = true) : keepRecords_(keepRecords) {}

    const char* Name() const override { return "null"; }

    AudioChannel OpenChannel(const std::string& name) override;
    void CloseChannel(AudioChannel channel) override;
    void Configure(AudioChannel channel, const ChannelSettings& settings) override;
    void Play(AudioChannel channel, std::shared_ptr<const AudioClip> clip) override;
    void PlayOneShot(AudioChannel channel, std::shared_ptr<const AudioClip> clip,
                     float volumeScale) override;
    void Stop(AudioChannel channel) override;
    bool IsPlaying(AudioChannel channel) const override;
    void Advance(float realSeconds) override;

    const std::vector<AudioRecord>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    // Voices sounding now on the channel (main and one-shots).
    int VoiceCount(AudioChannel channel) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // seconds into the clip
        float volumeScale = 1.0f;
    };
    struct Channel {
        std::string name;
        ChannelSettings settings;
        bool hasMain = false;
        Voice main;
        std::vector<Voice> oneShots;
    };
    void Record(AudioRecord::Kind kind, const Channel& channel, const AudioClip* clip,
                float volumeScale);

    std::unordered_map<AudioChannel, Channel> channels_;
    AudioChannel nextChannel_ = 1;
    std::vector<AudioRecord> records_;
    bool keepRecords_ = true;
};

}  // namespace engine
