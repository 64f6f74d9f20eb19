// The game binary: reads the command line (the engine's options and the game's development
// tools), sets up the game's scenes, runs the app and returns its exit code.

#include <cstdio>
#include <string>

#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/app/EngineModules.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/services/Services.h"
#include "game/GameComponents.h"
#include "game/data/PlayerDataStore.h"
#include "game/dev/DevOptions.h"

namespace {

// The splash is build index 0 and the game scene 1; the splash loads the game behind its cover.
void SetUpGame(engine::App& app, const DevOptions& dev) {
    RegisterGameComponents(engine::ComponentRegistry::Global());
    app.SetWindowIcon("app_icon");  // headless there is no window to wear it
    engine::ServiceRequest services;
    services.ads = app.Options().ads;
    services.assetsFolder = engine::AssetsFolder();
    services.store = app.Options().store;
    services.dataFolder = engine::DataFolder();
    // The store judges whether a purchase's grant reached the disk by the save file.
    services.grantFile = SavePath(engine::DataFolder());
    services.pushMessageFile = app.Options().pushMessage;
    services.alertBoxes = !app.Options().headless;
    // A designers' run is no player's session: no consent panel over the patterns, nothing
    // collected, scheduled or opened.
    if (dev.IsDesignRun())
        services.analytics = services.push = services.notifications = services.webView = "scripted";
    engine::InstallServices(app.GetRuntime(), services);
    // The house advertisements' panel and the consent panel live in the runtime: gone before it
    // is.
    app.AddQuitCallback([&app] { engine::UninstallServices(app.GetRuntime()); });
    const std::string scenes = engine::AssetsFolder() + "/scenes";
    app.SetScenes({scenes + "/splash.json", scenes + "/game.json"},
                  [](int, const std::string& path) { return engine::MakeSceneLoadJob(path); });
}

}  // namespace

int main(int argc, char** argv) {
    DevOptions dev;
    engine::CommandLineExtension extension;
    extension.about = "Press, drag and release anywhere to throw the frog up the stage.";
    // What the game and its autoplay player print on the state log.
    extension.stateLogKeys =
        "F state NAME, F ui NAME, F stage N, F coins N, F language NAME, F skin N, F skins N";
    extension.options = dev.CommandLineOptions();

    std::string error;
    std::optional<engine::CommandLine> options =
        engine::CommandLine::Parse(argc, argv, &error, &extension);
    if (!options) {
        engine::LogError("%s", error.c_str());
        return engine::EXIT_BAD_COMMAND_LINE;
    }
    if (options->help) {
        std::fputs(engine::CommandLine::Usage(&extension).c_str(), stdout);
        return engine::EXIT_CLEAN;
    }
    if (int exitCode = engine::EXIT_CLEAN; !dev.Prepare(*options, &exitCode)) return exitCode;
    engine::App app(std::move(*options));
    app.SetGameSetup([&dev](engine::App& run) {
        SetUpGame(run, dev);
        dev.Install(run);
    });
    return app.Run();
}
