// lilysceneshot --assets DIR --scene FILE --out PNG [--frames N] [--screen WxH]
// Loads one scene file the way the app does (background load job, every engine module, the
// archives of the assets folder), runs N frames (30 by default) offscreen and writes the last
// frame as a PNG: a look at a scene without a window.

#include <cstdio>
#include <string>

#include "engine/app/EngineModules.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "game/GameComponents.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lilysceneshot --assets DIR --scene FILE --out PNG [--frames N] "
                 "[--screen WxH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assetsFolder, scene, out;
    int frames = 30;
    int width = 1080, height = 1920;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--assets") {
            assetsFolder = value;
        } else if (arg == "--scene") {
            scene = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--frames") {
            frames = std::atoi(value.c_str());
        } else if (arg == "--screen") {
            if (std::sscanf(value.c_str(), "%dx%d", &width, &height) != 2) return Usage();
        } else {
            return Usage();
        }
    }
    if (argc % 2 == 0 || assetsFolder.empty() || scene.empty() || out.empty() || frames < 1 ||
        width < 1 || height < 1) {
        return Usage();
    }

    engine::EngineModules::RegisterComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::Runtime runtime;
    engine::EngineModules::Setup setup;
    setup.screenSize = {width, height};
    setup.offscreen = true;
    setup.assetsFolder = assetsFolder;
    auto modules = engine::EngineModules::Create(runtime, setup);
    if (!modules) return 1;

    runtime.SetBuildList({scene});
    runtime.SetSceneLoader(
        [](int, const std::string& path) { return engine::MakeSceneLoadJob(path); });
    auto load = runtime.LoadSceneAsync(0);
    for (int i = 0; i < 600 && !load->isDone; ++i)
        runtime.Frame(1.0f / 60.0f);
    if (!load->isDone || load->failed) {
        std::fprintf(stderr, "lilysceneshot: %s did not load\n", scene.c_str());
        return 1;
    }
    for (int i = 0; i < frames; ++i)
        runtime.Frame(1.0f / 60.0f);
    return modules->SaveScreenshot(out) ? 0 : 1;
}
