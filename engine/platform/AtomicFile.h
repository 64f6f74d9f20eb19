#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary
// file of a name no other writer uses ("<path>.tmp-<process>-<n>") in the same folder, are
// flushed to disk, and only then renamed over `path`. A crash or a full disk at any point leaves
// either the old file or the new one, never a mix; temporary files of writers that died are
// swept away by the next write.
//
// A `path` that is a symbolic link is written through: its target gets the new bytes and the
// link stays. Anything else that is not a file (a folder, a named pipe) is refused.

#include <string>
#include <string_view>

namespace engine {

enum class WriteOutcome {
    Written,     // the new bytes are in place and on disk
    NotFlushed,  // the new bytes are in place, but the folder could not be flushed after the
                 // rename: a power cut may still bring the old file back
    NotWritten,  // nothing changed: the old file, if there was one, is as it was
};

struct AtomicWriteOptions {
    // Keeps the file being replaced as "<path>.bak" (FileRecovery.h), when the file system
    // allows a hard link; without one the write goes ahead without a backup.
    bool keepBackup = false;
};

// Replaces `path` with `bytes`. Unless Written, `error` is one sentence naming the file and the
// reason.
WriteOutcome WriteFileAtomic(const std::string& path, std::string_view bytes,
                             const AtomicWriteOptions& options, std::string& error);

// The same without a backup; true only when Written.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
