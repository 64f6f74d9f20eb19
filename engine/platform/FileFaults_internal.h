#pragma once
// Failures and delays injected into the platform's file calls, for tests of what the player's
// files go through on a sick or slow disk. Nothing is injected unless a test sets an injector;
// a forked child process keeps its parent's.

#include <functional>
#include <string>

namespace engine::filefaults {

enum class Call {
    Open,         // opening a file to read or to create
    Inspect,      // fstat of an open file
    Read,         // each read
    Write,        // each write
    Flush,        // fsync of a file
    Rename,       // a rename into place
    FlushFolder,  // fsync of the folder after a rename
};

// Called before each file call with the path it touches: returns 0 to let the call run, or the
// errno it fails with. It may sleep first, to play a slow disk.
using Injector = std::function<int(Call call, const std::string& path)>;

// An empty injector removes it.
void SetInjector(Injector injector);

// For the platform's file code: 0, or the injected errno (also left in errno).
int Inject(Call call, const std::string& path);

}  // namespace engine::filefaults
