// The game binary: reads the command line, sets up the game's scenes, runs the app and returns
// its exit code.

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/app/EngineModules.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/services/Services.h"
#include "game/core/GameComponents.h"
#include "game/player/AutoPlayer.h"
#include "game/stage/PatternTrial.h"

namespace {

// The splash is build index 0 and the game scene 1; the splash loads the game behind its cover.
void SetUpGame(engine::App& app) {
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::InstallServices(app.GetRuntime(), {app.Options().ads, engine::AssetsFolder()});
    // The house advertisements' panel lives in the runtime: gone before it is.
    app.AddQuitCallback([&app] { engine::UninstallServices(app.GetRuntime()); });
    const std::string scenes = engine::AssetsFolder() + "/scenes";
    app.SetScenes({scenes + "/splash.json", scenes + "/game.json"},
                  [](int, const std::string& path) { return engine::MakeSceneLoadJob(path); });
    if (!app.Options().pattern.empty() || app.Options().design) {
        // A headless autoplay trial is a check: it is done once the pattern is cleared.
        std::function<void()> onFirstClear;
        if (app.Options().headless && app.Options().autoplay)
            onFirstClear = [&app] { app.RequestQuit(); };
        PatternTrial::Install(app.Options().pattern, app.Options().design, std::move(onFirstClear));
    }
    if (app.Options().autoplay) {
        AutoPlayer::Settings settings;
        if (app.Options().seed) {
            settings.seed = *app.Options().seed;
        } else {
            settings.seed = std::random_device{}();
            engine::LogInfo("autoplay: seed %llu (give --seed to play the same way again)",
                            static_cast<unsigned long long>(settings.seed));
        }
        auto player = std::make_shared<AutoPlayer>(settings);
        app.SetInputSource([player](int frame, std::vector<engine::InputEvent>& events) {
            player->EventsForFrame(frame, events);
        });
    }
}

// A pattern trial names a shipped pattern, and keeps its player files apart from the player's
// unless --data-dir names a folder. False with *exitCode when the pattern is not there.
bool PreparePatternTrial(engine::CommandLine& options, int* exitCode) {
    if (options.pattern.empty()) return true;
    // The archives are looked up where the run will read them.
    if (!options.assetsDir.empty() && !engine::SetAssetsFolder(options.assetsDir)) {
        *exitCode = engine::EXIT_CANNOT_RUN;
        return false;
    }
    const std::string problem = PatternTrial::Check(options.pattern, exitCode);
    if (!problem.empty()) {
        engine::LogError("%s", problem.c_str());
        return false;
    }
    if (options.dataDir.empty())
        options.dataDir = engine::DataFolder() + "/" + std::string(PatternTrial::DATA_FOLDER);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<engine::CommandLine> options = engine::CommandLine::Parse(argc, argv, &error);
    if (!options) {
        engine::LogError("%s", error.c_str());
        return engine::EXIT_BAD_COMMAND_LINE;
    }
    if (options->help) {
        std::fputs(engine::CommandLine::Usage().c_str(), stdout);
        return engine::EXIT_CLEAN;
    }
    if (int exitCode = engine::EXIT_CLEAN; !PreparePatternTrial(*options, &exitCode))
        return exitCode;
    engine::App app(std::move(*options));
    app.SetGameSetup(SetUpGame);
    return app.Run();
}
