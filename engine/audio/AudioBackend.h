#pragma once
// What a sound device does for the audio sources. Each AudioSource owns one channel: its main
// voice (Play replaces it) plus any number of one-shot voices (PlayOneShot adds one that plays
// to its end alongside the rest). Channel settings apply to every voice of the channel at once:
// a one-shot sounds at the channel's volume times its own scale, at the channel's pitch, and
// falls silent with the channel's mute.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

using AudioChannel = std::uint32_t;  // 0 is never a channel

struct ChannelSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // > 0; speed and frequency factor
    bool mute = false;
    bool loop = false;  // the main voice only
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // `name` says whose channel it is (the source's object path), for records and messages.
    virtual AudioChannel OpenChannel(const std::string& name) = 0;
    // Stops the channel's voices and forgets it.
    virtual void CloseChannel(AudioChannel channel) = 0;
    virtual void Configure(AudioChannel channel, const ChannelSettings& settings) = 0;

    // Starts `clip` as the main voice from its start, replacing what the main voice played.
    virtual void Play(AudioChannel channel, std::shared_ptr<const AudioClip> clip) = 0;
    // Adds a voice that plays `clip` once at the channel's volume times `volumeScale`.
    virtual void PlayOneShot(AudioChannel channel, std::shared_ptr<const AudioClip> clip,
                             float volumeScale) = 0;
    // Stops every voice of the channel.
    virtual void Stop(AudioChannel channel) = 0;
    // Whether any voice of the channel is sounding (muted voices count).
    virtual bool IsPlaying(AudioChannel channel) const = 0;

    // Called once per frame with the real time elapsed, for housekeeping.
    virtual void Advance(float realSeconds) = 0;
};

}  // namespace engine
