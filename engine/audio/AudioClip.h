#pragma once
// AudioClip: a decoded sound, kept as 16-bit interleaved samples, mono or stereo. Clips are
// shared (std::shared_ptr) between the sources that play them and the module's clip cache.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Archive;

class AudioClip {
    struct Key {};

public:
    // Decodes WAV bytes (PCM of 8, 16, 24 or 32 bits, float, A-law, mu-law or IMA ADPCM, as SDL
    // reads them; more than two channels are mixed down to stereo). Null, with `error` set to
    // a sentence naming `name`, for data that is not a WAV, is damaged or holds no samples.
    static std::shared_ptr<AudioClip> FromWav(std::string name,
                                              const std::vector<std::uint8_t>& bytes,
                                              std::string* error);
    // A clip from samples already decoded. Null (with `error`) for no samples, a channel count
    // other than 1 or 2, a frequency that is not positive, or a sample count that is not a
    // whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name,
                                                  std::vector<std::int16_t> samples, int channels,
                                                  int frequency, std::string* error = nullptr);
    // The archive's entry `assetName` ("jump" finds "jump.wav"), decoded; null with one
    // logged line naming the archive and the entry when it is missing or not a usable WAV.
    static std::shared_ptr<AudioClip> Load(const Archive& archive, const std::string& assetName);

    AudioClip(Key, std::string name, std::vector<std::int16_t> samples, int channels,
              int frequency);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(FrameCount()) / frequency_; }
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    // Unique for the run, for backends that keep per-clip buffers.
    std::uint64_t Id() const { return id_; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int frequency_;
    std::uint64_t id_;
};

}  // namespace engine
