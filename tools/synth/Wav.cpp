/*
 * Converts between audio buffers and 16-bit PCM WAV bytes, in memory and on disk. Encoding
 * computes the full size first, then fills the buffer front to back with a fixed 44-byte header
 * and interleaved samples. Decoding walks the chunk list instead of assuming that layout, so it
 * skips chunks it does not know, but it needs the format chunk before the data chunk. The file
 * functions wrap these two and report failure through the error string.
 */
#include "tools/synth/Wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace synth {
namespace {

// Writes little-endian fields into a buffer sized up front.
class ByteWriter {
public:
    // Keeps a reference, so the vector must outlive the writer. Nothing here grows the vector or
    // checks bounds: the caller has to size it for every field written.
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out(out) {}
    void U16(std::uint32_t value) {
        out[at++] = static_cast<std::uint8_t>(value & 0xff);
        out[at++] = static_cast<std::uint8_t>((value >> 8) & 0xff);
    }
    void U32(std::uint32_t value) {
        U16(value & 0xffff);
        U16(value >> 16);
    }
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<std::uint8_t>(tag[i]);
    }

private:
    std::vector<std::uint8_t>& out;
    std::size_t at = 0;
};

// Assembling the value from single bytes makes the result independent of host byte order and
// alignment. The caller must have checked that the bytes exist.
std::uint32_t Get16(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8;
}

std::uint32_t Get32(const std::uint8_t* at) {
    return Get16(at) | Get16(at + 2) << 16;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Audio& audio) {
    const auto channels = static_cast<std::uint32_t>(audio.ChannelCount());
    const auto frames = static_cast<std::uint32_t>(audio.Frames());
    const std::uint32_t dataBytes = frames * channels * 2;
    // The 44 bytes are 12 for RIFF/WAVE, 24 for the format chunk and 8 for the data chunk's
    // header. The RIFF size below leaves out its own tag and size field, hence 36: 100 stereo
    // frames give 400 data bytes, a RIFF size of 436 and a 444-byte vector.
    std::vector<std::uint8_t> out(44 + std::size_t{dataBytes});
    ByteWriter write(out);
    write.Tag("RIFF");
    write.U32(36 + dataBytes);
    write.Tag("WAVE");
    write.Tag("fmt ");
    write.U32(16);
    write.U16(1);  // PCM
    write.U16(channels);
    write.U32(SAMPLE_RATE);
    write.U32(SAMPLE_RATE * channels * 2);
    write.U16(channels * 2);
    write.U16(16);
    write.Tag("data");
    write.U32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Channels form the inner loop because WAV interleaves samples frame by frame. Every
        // channel needs at least `frames` samples.
        for (const auto& channel : audio.channels) {
            // Scaling by 32767 keeps both ends within int16: 1.0 becomes 32767 and -1.0 becomes
            // -32767. Clamping has to come first, since a louder sample would not fit the cast.
            const double scaled = std::round(std::clamp(double(channel[i]), -1.0, 1.0) * 32767.0);
            write.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled)));
        }
    }
    return out;
}

bool WriteWav(const Audio& audio, const std::string& path, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodeWav(audio);
    const std::string temporary = path + ".part";
    {
        // The enclosing block closes the stream before the rename below, so the file is no longer
        // open here when it is moved.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = temporary + ": cannot be written: " + std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a write error shows in the stream state tested
        // next rather than going unnoticed in the destructor.
        out.flush();
        if (!out) {
            error = temporary + ": cannot be written";
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": cannot be replaced: " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<WavData> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    WavData wav;
    bool haveFormat = false;
    std::size_t at = 12;
    // Each pass needs a full 8-byte chunk header; fewer leftover bytes end the walk.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = Get32(chunk + 4);
        // The loop condition guarantees that this subtraction cannot wrap, whereas adding an
        // untested size to the offset might.
        if (size > bytes.size() - at - 8) {
            error = "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "\" runs past the end of the file";
            return std::nullopt;
        }
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "format chunk too short";
                return std::nullopt;
            }
            const std::uint32_t format = Get16(body);
            const std::uint32_t bits = Get16(body + 14);
            wav.channels = static_cast<int>(Get16(body + 2));
            wav.sampleRate = static_cast<int>(Get32(body + 4));
            // A sample rate too large for int turns negative in the cast and is rejected here too.
            // Requiring at least one channel keeps the frame size below from being zero.
            if (format != 1 || bits != 16 || wav.channels < 1 || wav.sampleRate <= 0) {
                error = "not 16-bit PCM (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits, " + std::to_string(wav.channels) +
                        " channels)";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return std::nullopt;
            }
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(wav.channels);
            if (size % frameBytes != 0) {
                error = "data chunk is not a whole number of frames";
                return std::nullopt;
            }
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i) {
                // The cast restores the sign: 0xffff reads back as -1.
                wav.samples[i] = static_cast<std::int16_t>(Get16(body + 2 * i));
            }
            // The first data chunk ends the decode; whatever follows it is not looked at.
            return wav;
        }
        // A 5-byte chunk advances by 8 + 5 + 1 = 14. If the final pad byte is absent, the offset
        // passes the end and the loop simply stops.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::optional<WavData> ReadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto wav = DecodeWav(bytes, error);
    // The decoder knows nothing of the path, so it is put in front of its message here.
    if (!wav) error = path + ": " + error;
    return wav;
}

}  // namespace synth
