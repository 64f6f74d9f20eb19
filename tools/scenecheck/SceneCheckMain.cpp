// lilyscenecheck [--assets DIR] [--stamp FILE] SCENE.json...
// Builds every scene file with the game's component types and, with --assets, looks up the
// images, skeletons and controllers it names in the built archives. Any problem is printed
// (file, object path, field) and the exit code is 1; with no problem the stamp file is written.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/EngineModules.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/GameComponents.h"
#include "tools/scenecheck/SceneCheck.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: lilyscenecheck [--assets DIR] [--stamp FILE] SCENE.json...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assetsFolder;
    std::string stamp;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--assets" || arg == "--stamp") && i + 1 < argc) {
            (arg == "--assets" ? assetsFolder : stamp) = argv[++i];
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return Usage();

    engine::EngineModules::RegisterComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::Runtime runtime;

    std::unique_ptr<lily::SceneAssets> assets;
    if (!assetsFolder.empty()) {
        std::string error;
        assets = lily::SceneAssets::Open(assetsFolder, &error);
        if (!assets) {
            std::fprintf(stderr, "lilyscenecheck: %s\n", error.c_str());
            return 1;
        }
    }

    bool ok = true;
    for (const std::string& file : files) {
        for (const std::string& problem : lily::CheckSceneFile(file, runtime, assets.get())) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            ok = false;
        }
    }
    if (!ok) return 1;
    if (!stamp.empty()) {
        std::ofstream out(stamp, std::ios::trunc);
        out << "scenes checked\n";
        if (!out) {
            std::fprintf(stderr, "lilyscenecheck: cannot write %s\n", stamp.c_str());
            return 1;
        }
    }
    return 0;
}
