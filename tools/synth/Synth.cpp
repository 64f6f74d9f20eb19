/*
 * Builds the one-line error sentence and allocates silent audio buffers.
 */
#include "tools/synth/Synth.h"

namespace synth {
namespace {

std::string Sentence(const std::string& file, const std::string& path, const std::string& reason) {
    std::string text;
    if (!file.empty()) text += file + ": ";
    if (!path.empty()) text += path + ": ";
    return text + reason;
}

}  // namespace

// The base class is initialized first, so the sentence is built from the strings before they are
// moved into the members. Empty file or path parts are left out.
Error::Error(std::string path, std::string reason, std::string file)
    : std::runtime_error(Sentence(file, path, reason)),
      path(std::move(path)),
      reason(std::move(reason)),
      file(std::move(file)) {}

Audio::Audio(int channelCount, std::size_t frames)
    : channels(static_cast<std::size_t>(channelCount), std::vector<float>(frames, 0.0f)) {}

}  // namespace synth
