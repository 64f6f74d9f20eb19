#pragma once
// App: the program around the frame loop. It owns the runtime, the window and its renderer (or,
// headless, a fixed frame time and scripted input), the input backend, the settings store and
// the way out. One frame:
//
//   pump platform events (window close, background and foreground, focus, resize, F11 for
//   fullscreen, input)
//   -> Input::BeginFrame(this frame's events) -> runtime.Frame(elapsed)
//
// The engine's modules (EngineModules) join the runtime as soon as it exists; the render module
// draws and presents each frame. With --screenshot the last frame is written as a PNG at
// shutdown.
//
// Every way out (the window closed, Ctrl+C or SIGTERM, --frames reached, RequestQuit) ends in
// the same shutdown: every behaviour's OnApplicationQuit, then every quit callback in the order
// added, then the settings store is saved, the screenshot written, the modules and the runtime
// destroyed and SDL shut down.
//
// What runs is chosen in one place: the game's setup hook when one is set, the built-in test
// scene otherwise.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/app/CommandLine.h"
#include "engine/core/Runtime.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class EngineModules;
class InstanceLock;
class ScriptedInput;
class SdlInput;
struct InputEvent;

// Process exit codes.
inline constexpr int EXIT_CLEAN = 0;
inline constexpr int EXIT_CANNOT_RUN = 1;  // a file, folder or window the run needs is missing
inline constexpr int EXIT_BAD_COMMAND_LINE = 2;

class App {
public:
    // Builds the game's scenes once the runtime exists: sets the scene list, adds quit
    // callbacks, keeps the App reference for RequestQuit.
    using GameSetup = std::function<void(App&)>;

    explicit App(CommandLine options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Call before Run. Without a setup the app runs the built-in test scene.
    void SetGameSetup(GameSetup setup) { gameSetup_ = std::move(setup); }

    // Scenes by build index and how to load them; Run starts loading build index 0 once setup
    // is done. Call from the setup hook.
    void SetScenes(std::vector<std::string> buildList, SceneLoaderFactory loader);

    // Runs once, at shutdown, after every OnApplicationQuit and before the settings are saved.
    void AddQuitCallback(std::function<void()> callback);

    // A player that is not a person (a game's own autoplay): called once a frame with the frame
    // number (from 1), after the platform's events are in, to append its own; with a --script it
    // takes over after the script's last frame (a hand-made start, then play goes on by
    // itself). Call from the setup hook.
    using InputSource = std::function<void(int frame, std::vector<InputEvent>& events)>;
    void SetInputSource(InputSource source) { inputSource_ = std::move(source); }

    // Ends the run after the current frame.
    void RequestQuit() { quitRequested_ = true; }

    // The window's icon: a sprite of the image archive by name (the window manager shows it in
    // the title bar and the task switcher). Call from the setup hook; headless it does nothing.
    // False, with one logged line, when the sprite is missing.
    bool SetWindowIcon(const std::string& spriteName);
    // The sprite the window shows as its icon; empty without one.
    const std::string& WindowIcon() const { return windowIcon_; }
    // F11 switches the window between fullscreen (the desktop's resolution) and windowed.
    void ToggleFullscreen();
    bool IsFullscreen() const;

    // Runs the program until it quits; returns the process exit code. Errors (a malformed
    // script, a data folder that cannot be made or that another running game holds, no window,
    // a scene of the build list that cannot load) are one sentence on standard error, in a
    // window also a message box, and EXIT_CANNOT_RUN. Runs once only.
    int Run();

    const CommandLine& Options() const { return options_; }
    // The runtime of the run and its engine modules; valid from the setup hook until shutdown.
    Runtime& GetRuntime() { return *runtime_; }
    EngineModules& Modules() { return *modules_; }
    // Frames run so far.
    int FramesRun() const { return framesRun_; }
    // The screen in pixels: the window's output size, or the headless --screen.
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

private:
    bool Prepare();
    bool LockDataFolder();
    bool OpenWindow();
    void Loop();
    void Shutdown();
    void PumpWindowEvents(std::vector<InputEvent>& events);
    void HandleWindowEvent(const SDL_Event& event, std::vector<InputEvent>& events);
    void SetScreenSize(int width, int height);
    void RefreshOutputSize();
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void Record(int frame, const std::vector<InputEvent>& events);
    std::string PressedElement(glm::vec2 topLeft);

    CommandLine options_;
    GameSetup gameSetup_;
    std::vector<std::string> buildList_;
    SceneLoaderFactory sceneLoader_;
    std::vector<std::function<void()>> quitCallbacks_;
    InputSource inputSource_;

    std::unique_ptr<InstanceLock> instanceLock_;  // held from before the settings open to the end
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<ScriptedInput> script_;
    std::unique_ptr<std::ofstream> recording_;  // --record-script
    // A recorded press on an interface element, written as a tap if let go the next frame.
    struct PendingTap {
        int frame;
        std::string path;
        std::string pressLine;
    };
    std::optional<PendingTap> pendingTap_;
    std::unique_ptr<SdlInput> sdlInput_;
    std::unique_ptr<EngineModules> modules_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool sdlStarted_ = false;
    bool settingsOpen_ = false;

    bool ran_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;  // in the background: frames wait
    bool focused_ = true;
    int framesRun_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    int exitCode_ = EXIT_CLEAN;
    std::string windowIcon_;
};

}  // namespace engine
