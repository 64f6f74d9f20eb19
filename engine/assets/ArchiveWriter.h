#pragma once
// Builds a resource archive: a zip of named entries written in name order, which is the order the
// game reads them back in (start patterns are named 01_... to 10_... for that reason). The content
// build makes the shipped archives with it; tests make theirs.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ArchiveWriter {
public:
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    void AddText(std::string name, std::string_view text);

    // Writes every entry to `path` (compressed, in name order, with a fixed time stamp so the same
    // content gives the same bytes) through a temporary file that replaces the old archive only
    // when complete. False with one logged line when a name is empty, repeated, absolute, has a
    // ".." part or ends in '/', or when writing fails; the old file is then left as it was.
    bool Write(const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::string>> entries;
};

}  // namespace engine
