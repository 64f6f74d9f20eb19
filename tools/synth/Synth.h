#pragma once
// Shared basics of the synthesizer: the sample rate every sound renders at, the error every stage
// reports, and the rendered audio.

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

inline constexpr int SAMPLE_RATE = 44100;

// A recipe that cannot be read or rendered. `path` is the JSON pointer of the field at fault
// ("/layers/2/freq"), empty when the fault is the whole recipe; `file` is filled in by whoever
// knows it. what() is the full sentence: "FILE: PATH: REASON".
class Error : public std::runtime_error {
public:
    Error(std::string path, std::string reason, std::string file = {});

    const std::string& File() const { return file; }
    const std::string& Path() const { return path; }
    const std::string& Reason() const { return reason; }

    // The same error, told about the file it came from.
    Error InFile(const std::string& fileName) const { return Error(path, reason, fileName); }

private:
    std::string path;
    std::string reason;
    std::string file;
};

// Rendered sound: one vector of samples per channel, all the same length, full scale = 1.
struct Audio {
    std::vector<std::vector<float>> channels;

    Audio() = default;
    Audio(int channelCount, std::size_t frames);

    int ChannelCount() const { return static_cast<int>(channels.size()); }
    std::size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
    double Seconds() const { return static_cast<double>(Frames()) / SAMPLE_RATE; }
};

inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

}  // namespace synth
