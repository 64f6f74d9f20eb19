#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to `<path>.tmp`
// in the same folder, are flushed to disk, and only then renamed over `path`. A crash or a full
// disk at any point leaves either the old file or the new one, never a mix.

#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `bytes`. On failure returns false, sets `error` to one sentence naming the
// file and the reason, removes the temporary file and leaves the old file as it was. The one
// exception is a folder that cannot be flushed after the rename: the new file is then in place
// but may not survive a power cut, and the call still reports false.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
