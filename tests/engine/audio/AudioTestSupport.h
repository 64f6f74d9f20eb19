/*
 * Bytes lays typed values out as raw memory, Wav puts a 44-byte header in front of such bytes, and
 * Tone goes straight to samples without any WAV step. WAV fields are little-endian and the helpers
 * copy values in the machine's own byte order, so they rely on a little-endian host.
 */
#pragma once
// Shared by the audio tests: WAV files made in memory, clips of a known length, and a log sink.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace audiotest {

using testsupport::LogCapture;

// WAV format tags.
inline constexpr std::uint16_t WAVE_PCM = 1;
inline constexpr std::uint16_t WAVE_FLOAT = 3;

// A RIFF/WAVE file around `data`, the sample bytes as they are stored.
inline std::vector<std::uint8_t> Wav(std::uint16_t format, int channels, int frequency,
                                     int bitsPerSample, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // 12 bytes for RIFF, size and WAVE, 24 for the format chunk and 8 for the data chunk's header.
    out.reserve(44 + data.size());
    auto put = [&out](const void* p, std::size_t n) {
        const auto* bytes = static_cast<const std::uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(bytes[i]);
    };
    auto u32 = [&put](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&put](std::uint16_t v) { put(&v, 2); };
    // Bytes per frame: 2 channels of 16 bits give 4. Zero channels give 0, which the refusal test
    // uses.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    put("RIFF", 4);
    // The RIFF size leaves out its own tag and size field, so it is 44 - 8 = 36 plus the data.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    put("WAVE", 4);
    put("fmt ", 4);
    u32(16);
    u16(format);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(frequency));
    u32(static_cast<std::uint32_t>(frequency * blockAlign));
    u16(blockAlign);
    u16(static_cast<std::uint16_t>(bitsPerSample));
    put("data", 4);
    u32(static_cast<std::uint32_t>(data.size()));
    for (std::uint8_t byte : data)
        out.push_back(byte);
    return out;
}

template <class T>
std::vector<std::uint8_t> Bytes(const std::vector<T>& values) {
    std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A mono sine clip lasting `seconds` at 8000 Hz.
inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, double seconds) {
    const int frequency = 8000;
    // With one channel, samples equal frames: 0.2 s gives 1600.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * frequency));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(12000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / frequency));
    return engine::AudioClip::FromSamples(name, std::move(samples), 1, frequency);
}

}  // namespace audiotest
