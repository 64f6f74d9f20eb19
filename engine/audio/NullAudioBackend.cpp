/*
 * Plays nothing but keeps the books as a device would: which voices each channel has, how far each
 * has run, and what was asked for. Play, PlayOneShot and Stop write a record and change the
 * voices, and Advance moves positions and drops the voices that reach their end. IsPlaying
 * therefore follows clip length and pitch. Calls that name an unknown channel are ignored.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

AudioChannel NullAudioBackend::OpenChannel(const std::string& name) {
    const AudioChannel id = nextChannel_++;
    channels_[id].name = name;
    return id;
}

// Drops the channel's voices too, and with them their shared hold on the clips. No Stop record is
// written.
void NullAudioBackend::CloseChannel(AudioChannel channel) {
    channels_.erase(channel);
}

void NullAudioBackend::Configure(AudioChannel channel, const ChannelSettings& settings) {
    if (auto it = channels_.find(channel); it != channels_.end()) it->second.settings = settings;
}

void NullAudioBackend::Record(AudioRecord::Kind kind, const Channel& channel, const AudioClip* clip,
                              float volumeScale) {
    if (!keepRecords_) return;
    AudioRecord record;
    record.kind = kind;
    record.frame = Time::frameCount;
    record.source = channel.name;
    record.clip = clip ? clip->Name() : std::string();
    record.pitch = channel.settings.pitch;
    record.volume = channel.settings.volume * volumeScale;
    record.muted = channel.settings.mute;
    records_.push_back(std::move(record));
}

void NullAudioBackend::Play(AudioChannel channel, std::shared_ptr<const AudioClip> clip) {
    auto it = channels_.find(channel);
    if (it == channels_.end() || !clip) return;
    // Must come before the move below, which empties `clip`. One-shots already running are left
    // alone.
    Record(AudioRecord::Kind::Play, it->second, clip.get(), 1.0f);
    it->second.main = {std::move(clip), 0.0, 1.0f};
    it->second.hasMain = true;
}

void NullAudioBackend::PlayOneShot(AudioChannel channel, std::shared_ptr<const AudioClip> clip,
                                   float volumeScale) {
    auto it = channels_.find(channel);
    if (it == channels_.end() || !clip) return;
    Record(AudioRecord::Kind::PlayOneShot, it->second, clip.get(), volumeScale);
    // Repeated calls with the same clip stack up as separate voices.
    it->second.oneShots.push_back({std::move(clip), 0.0, volumeScale});
}

void NullAudioBackend::Stop(AudioChannel channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    // Recorded even if the channel was already quiet.
    Record(AudioRecord::Kind::Stop, it->second, nullptr, 1.0f);
    it->second.hasMain = false;
    it->second.main = {};
    it->second.oneShots.clear();
}

bool NullAudioBackend::IsPlaying(AudioChannel channel) const {
    return VoiceCount(channel) > 0;
}

int NullAudioBackend::VoiceCount(AudioChannel channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return 0;
    return (it->second.hasMain ? 1 : 0) + static_cast<int>(it->second.oneShots.size());
}

// Positions are in clip seconds, so 0.5 s of real time at pitch 2 moves a voice by 1.0.
void NullAudioBackend::Advance(float realSeconds) {
    if (realSeconds <= 0.0f) return;
    for (auto& [id, channel] : channels_) {
        const double step = static_cast<double>(realSeconds) * channel.settings.pitch;
        if (channel.hasMain) {
            channel.main.position += step;
            // hasMain implies a clip: Play sets both, and Stop and the end of the clip clear both.
            const double length = channel.main.clip->Length();
            if (channel.main.position >= length) {
                if (channel.settings.loop && length > 0.0) {
                    // Keeps the overshoot, so a loop stays in time over long frames: position 1.0
                    // in a 0.8 s clip continues at 0.2. The length check above keeps fmod from
                    // dividing by zero.
                    channel.main.position = std::fmod(channel.main.position, length);
                } else {
                    channel.hasMain = false;
                    channel.main = {};
                }
            }
        }
        for (Voice& voice : channel.oneShots)
            voice.position += step;
        // One-shots ignore the loop setting and go once they reach their clip's length.
        std::erase_if(channel.oneShots,
                      [](const Voice& voice) { return voice.position >= voice.clip->Length(); });
    }
}

}  // namespace engine
