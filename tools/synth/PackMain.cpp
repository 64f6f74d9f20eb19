// lilypack: packs files into one resource archive (a zip), each entry named after its file's
// name, entries in name order.
//
//   lilypack ARCHIVE FILE...
//
// A file that cannot be read, two files with the same name, or an archive that cannot be
// written is one line on standard error and exit code 1; the old archive is then left as it was.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/ArchiveWriter.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "lilypack: expected an archive and at least one file\n"
                     "usage: lilypack ARCHIVE FILE...\n");
        return 2;
    }
    engine::SetLogSink([](engine::LogLevel, const std::string& line) {
        std::fprintf(stderr, "lilypack: error: %s\n", line.c_str());
    });
    engine::ArchiveWriter writer;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "lilypack: error: %s: cannot be read: %s\n", argv[i],
                         std::strerror(errno));
            return 1;
        }
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
        if (in.bad()) {
            std::fprintf(stderr, "lilypack: error: %s: cannot be read\n", argv[i]);
            return 1;
        }
        writer.Add(path.filename().string(), std::move(bytes));
    }
    return writer.Write(argv[1]) ? 0 : 1;
}
