#pragma once
// 16-bit PCM WAV files: written by the synthesizer, read back by the sound checks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/synth/Synth.h"

namespace synth {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved

    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// The file's bytes for `audio` (rounded to 16 bits, clamped to full scale).
std::vector<std::uint8_t> EncodeWav(const Audio& audio);

// Writes through a temporary file beside `path` that replaces it only when complete, so a
// failed write never leaves half a sound behind. False with `error` set on failure.
bool WriteWav(const Audio& audio, const std::string& path, std::string& error);

// nullopt with `error` set for anything but a well-formed 16-bit PCM WAV.
std::optional<WavData> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& error);
std::optional<WavData> ReadWav(const std::string& path, std::string& error);

}  // namespace synth
