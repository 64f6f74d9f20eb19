// lilyartcheck: checks the art's data files against each other and against the images before
// the content build packs them (see ArtCheck.h).
//
//   lilyartcheck [--stamp FILE] FILE...
//
// FILE.svg and FILE.png name images (the sprite name is the file name without its ending);
// every .json file is data. Each problem is one line on standard error naming the file; the
// exit code is 1 when there is any. On success the stamp file (if given) is written, so the
// build can tell the check has passed for these files.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/artcheck/ArtCheck.h"

int main(int argc, char** argv) {
    std::string stamp;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stamp" && i + 1 < argc) {
            stamp = argv[++i];
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: lilyartcheck [--stamp FILE] FILE...\n");
        return 2;
    }
    artcheck::ArtCheck check;
    for (const auto& file : files) {
        const std::string ext = file.extension().string();
        if (ext == ".svg" || ext == ".png") {
            check.AddImage(file.stem().string());
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "lilyartcheck: error: %s: cannot be read\n", file.c_str());
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        check.AddData(file.filename().string(), text.str());
    }
    const std::vector<std::string> problems = check.Check();
    for (const auto& line : problems)
        std::fprintf(stderr, "lilyartcheck: error: %s\n", line.c_str());
    if (!problems.empty()) return 1;
    if (!stamp.empty()) {
        std::ofstream out(stamp, std::ios::trunc);
        out << files.size() << " files checked\n";
        if (!out) {
            std::fprintf(stderr, "lilyartcheck: error: %s: cannot be written\n", stamp.c_str());
            return 1;
        }
    }
    return 0;
}
