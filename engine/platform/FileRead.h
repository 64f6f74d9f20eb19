#pragma once
// Reads a small file of the player's (the save, the settings) whole: without hanging on a special
// file, without allocating a size it cannot use, and without taking a passing read error for a
// damaged file.

#include <cstddef>
#include <string>

namespace engine {

struct SmallFile {
    enum class Status {
        Read,        // `bytes` holds the whole file
        Missing,     // nothing of that name (a first run)
        NotAFile,    // a folder, named pipe, device or socket: neither read nor to be written over
        TooLarge,    // larger than the caller can use: not one of ours, left unread
        Unreadable,  // it is there, but opening or reading it failed even after retries
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string reason;  // why it is not Read, as a clause: "it is a named pipe, not a file"
};

// Opens without blocking, refuses anything but a regular file, refuses a file of more than
// `maxBytes`, and tries a failed open or read again a few times before it reports Unreadable.
// A symlink is followed.
SmallFile ReadSmallFile(const std::string& path, std::size_t maxBytes);

// "a named pipe", "a folder"...: what a file type is called in messages.
const char* KindOfFile(unsigned mode);

}  // namespace engine
