#pragma once
// The copies a player's file leaves beside itself so that nothing the player owns is lost: the
// backup of the last good version ("<path>.bak", kept by WriteFileAtomic on request) and the
// damaged files moved out of the way ("<path>.bad-<UTC time>", never overwritten, never deleted).

#include <string>
#include <vector>

namespace engine {

// "<path>.bak".
std::string BackupPath(const std::string& path);

// Renames `path` to "<path>.bad-20250131T235959Z" (with "-2", "-3"... when that name is taken),
// never replacing another file. True with the new name in `aside`; false with the reason in
// `error`, the file left where it was.
bool MoveAside(const std::string& path, std::string& aside, std::string& error);

// The backup and the moved-aside copies of `path` that exist as files, the most recently
// written first: what to try, in order, when `path` is missing or damaged.
std::vector<std::string> RecoveryCandidates(const std::string& path);

}  // namespace engine
