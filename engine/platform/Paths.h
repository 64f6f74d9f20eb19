#pragma once
// Where the game keeps the player's files and where it finds its resource archives. Both folders
// are returned without a trailing slash, so callers append "/name".

#include <string>

namespace engine {

// The per-user data folder: the platform's preference folder for Velkra/Lilyvault (XDG on Linux),
// or the folder given to SetDataFolder. Falls back to the current folder, with one logged line,
// when the platform has none (no home folder).
std::string DataFolder();

// Uses `dir` as the data folder from now on, creating it (and its parents) when missing
// (--data-dir). Returns false with one logged line when it cannot be created; the old folder
// stays in use.
bool SetDataFolder(const std::string& dir);

// The folder "assets" next to the running binary, or the folder given to SetAssetsFolder.
std::string AssetsFolder();

// Uses `dir` as the assets folder from now on (--assets). It is not created: a missing folder
// shows up as missing archives when they are opened. An empty name is refused with one logged
// line (it would turn every archive path into one at the file system root).
bool SetAssetsFolder(const std::string& dir);

// Forgets both overrides, back to the platform folders (tests use it to clean up).
void ResetFolderOverrides();

}  // namespace engine
