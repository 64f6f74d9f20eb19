// lilydatacheck: checks the game's data files before the content build packs them (see
// DataCheck.h).
//
//   lilydatacheck [--stamp FILE] skins FILE...
//   lilydatacheck [--stamp FILE] table --skins COUNT FILE
//   lilydatacheck [--stamp FILE] store FILE
//   lilydatacheck [--stamp FILE] materials --images ARCHIVE FILE...
//
// Each problem is one line on standard error naming the file and the field; the exit code is 1
// when there is any, 2 for a wrong command line. On success the stamp file (if given) is
// written, so the build can tell the check has passed for these files.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"
#include "tools/datacheck/DataCheck.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lilydatacheck [--stamp FILE] skins FILE...\n"
                 "       lilydatacheck [--stamp FILE] table --skins COUNT FILE\n"
                 "       lilydatacheck [--stamp FILE] store FILE\n"
                 "       lilydatacheck [--stamp FILE] materials --images ARCHIVE FILE...\n");
    return 2;
}

bool Read(const std::string& path, std::vector<lily::DataFile>& files) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "lilydatacheck: error: %s: cannot be read\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back({std::filesystem::path(path).filename().string(), text.str()});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string stamp;
    std::string kind;
    std::string images;
    int skinCount = -1;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stamp" && i + 1 < argc) {
            stamp = argv[++i];
        } else if (arg == "--images" && i + 1 < argc) {
            images = argv[++i];
        } else if (arg == "--skins" && i + 1 < argc) {
            try {
                skinCount = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                return Usage();
            }
        } else if (kind.empty()) {
            kind = arg;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) return Usage();

    std::vector<lily::DataFile> files;
    for (const std::string& path : paths) {
        if (!Read(path, files)) return 1;
    }

    std::vector<std::string> problems;
    if (kind == "skins") {
        problems = lily::CheckSkins(files);
    } else if (kind == "table" && skinCount >= 0 && files.size() == 1) {
        problems = lily::CheckLocalization(files.front(), skinCount);
    } else if (kind == "store" && files.size() == 1) {
        problems = lily::CheckStore(files.front());
    } else if (kind == "materials" && !images.empty()) {
        engine::SetLogSink([](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error)
                std::fprintf(stderr, "lilydatacheck: error: %s\n", line.c_str());
        });
        std::shared_ptr<const engine::Archive> archive = engine::Archive::Open(images);
        if (!archive) return 1;  // logged
        engine::SetLogSink({});
        const std::string scratch =
            (stamp.empty() ? std::string("materials") : stamp) + ".check.zip";
        problems = lily::CheckMaterials(files, archive, scratch);
    } else {
        return Usage();
    }

    for (const std::string& line : problems)
        std::fprintf(stderr, "lilydatacheck: error: %s\n", line.c_str());
    if (!problems.empty()) return 1;
    if (!stamp.empty()) {
        std::ofstream out(stamp, std::ios::trunc);
        out << files.size() << " files checked\n";
        if (!out) {
            std::fprintf(stderr, "lilydatacheck: error: %s: cannot be written\n", stamp.c_str());
            return 1;
        }
    }
    return 0;
}
