#include "engine/app/App.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <exception>
#include <fstream>

#include "engine/app/EngineModules.h"
#include "engine/app/StateLog.h"
#include "engine/app/TestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A script's tap lands on the centre of the interface element at an object path, wherever the
// layout has put it this frame; nothing for a path that names no interface element.
std::optional<glm::vec2> FindInterfaceElement(const std::string& path, int screenHeight) {
    if (!Runtime::HasCurrent()) return std::nullopt;
    GameObject* object = Runtime::Current().Find(path);
    const auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    // Interface corners count from the bottom-left, script positions from the top-left.
    return glm::vec2(centre.x, static_cast<float>(screenHeight) - centre.y);
}

// While the app is in the background it checks for events this often (milliseconds).
constexpr Uint32 BACKGROUND_WAIT_MS = 100;

// Ctrl+C and SIGTERM only raise this flag; the loop sees it between frames and shuts down
// cleanly. Nothing else is safe inside a signal handler.
std::atomic<bool> quitSignal{false};
// A lock-based atomic could deadlock if the signal arrived while the interrupted thread held the
// lock, so the build fails on such a platform.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnQuitSignal(int) {
    // Relaxed order is enough because the flag announces no other data that the loop would have to
    // see with it.
    quitSignal.store(true, std::memory_order_relaxed);
}

// Remembers how both signals were handled before the run. `installed` makes Restore do nothing
// before Install or on a second call, so Shutdown and the destructor can both call it.
struct SignalHandlers {
    struct sigaction previousInt {};
    struct sigaction previousTerm {};
    bool installed = false;

    void Install() {
        // Cleared before the handlers go in: a signal left from an earlier run cannot end this
        // one, and one that arrives right after installation is not wiped out.
        quitSignal.store(false);
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        Take(SIGINT, action, previousInt);
        Take(SIGTERM, action, previousTerm);
        installed = true;
    }
    // A signal the parent chose to ignore (a background job's Ctrl+C) stays ignored.
    static void Take(int signal, const struct sigaction& action, struct sigaction& previous) {
        // With a null action this call changes nothing and only reads the current handling, which
        // Restore later writes back.
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
    // Gives the signals back, so a second Ctrl+C during a stuck shutdown still ends the program.
    void Restore() {
        if (!installed) return;
        sigaction(SIGINT, &previousInt, nullptr);
        sigaction(SIGTERM, &previousTerm, nullptr);
        installed = false;
    }
};

// One instance for the whole process, since signal handling belongs to the process and not to a
// single App.
SignalHandlers& Handlers() {
    static SignalHandlers handlers;
    return handlers;
}

}  // namespace

App::App(CommandLine options) : options_(std::move(options)) {}

App::~App() {
    // Run always shuts down before it returns; this covers an App that never ran.
    Handlers().Restore();
}

void App::SetScenes(std::vector<std::string> buildList, SceneLoaderFactory loader) {
    // Only stored here. Prepare passes both to the runtime straight after the setup hook, so a
    // later call no longer changes what is loaded.
    buildList_ = std::move(buildList);
    sceneLoader_ = std::move(loader);
}

void App::AddQuitCallback(std::function<void()> callback) {
    // An empty function is dropped here because calling it in Shutdown would throw.
    if (callback) quitCallbacks_.push_back(std::move(callback));
}

int App::Run() {
    if (ran_) {
        LogError("the app has already run; make a new App for another run");
        return EXIT_CANNOT_RUN;
    }
    // Set before Prepare, so a run that failed to start also counts and cannot be tried again on
    // the same App.
    ran_ = true;
    try {
        if (Prepare()) Loop();
    } catch (const std::exception& error) {
        // Still shut down properly: the player's settings are saved on the way out.
        LogError("the game stopped on an unexpected error: %s", error.what());
        exitCode_ = EXIT_CANNOT_RUN;
    }
    Shutdown();
    // Read after Shutdown, which can still turn a clean exit into EXIT_CANNOT_RUN when the
    // settings or the screenshot cannot be written.
    return exitCode_;
}

bool App::Prepare() {
    auto fail = [this] {
        exitCode_ = EXIT_CANNOT_RUN;
        return false;
    };
    StateLog::Clear();
    StateLog::SetPrinting(options_.stateLog);
    if (options_.seed) Random::Seed(*options_.seed);

    // SetDataFolder and SetAssetsFolder log what is wrong.
    if (!options_.dataDir.empty() && !SetDataFolder(options_.dataDir)) return fail();
    if (!options_.assetsDir.empty() && !SetAssetsFolder(options_.assetsDir)) return fail();
    if (!options_.script.empty()) {
        std::string error;
        std::optional<ScriptedInput> script = ScriptedInput::LoadFile(options_.script, &error);
        if (!script) {
            LogError("%s", error.c_str());
            return fail();
        }
        script_ = std::make_unique<ScriptedInput>(std::move(*script));
    }
    if (!options_.recordScript.empty()) {
        recording_ = std::make_unique<std::ofstream>(options_.recordScript, std::ios::trunc);
        if (!*recording_) {
            LogError("cannot write the input record %s", options_.recordScript.c_str());
            return fail();
        }
        *recording_ << "# input of a lilyvault run, replayable with --script\n";
    }

    // One quit path: our own handlers, not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (options_.headless) {
        if (SDL_Init(0) != 0) {
            LogError("cannot start SDL: %s", SDL_GetError());
            return fail();
        }
    } else {
        SdlInput::ConfigureHints();
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            LogError("cannot open a window: SDL video does not start (%s); try --headless",
                     SDL_GetError());
            return fail();
        }
    }
    sdlStarted_ = true;

    // Before any player file is read: a second game on the folder would save over this one's.
    if (!LockDataFolder()) return fail();
    SettingsStore::SetMain(SettingsStore::Open(DataFolder() + "/" + SETTINGS_FILE_NAME));
    settingsOpen_ = true;

    if (options_.headless) {
        SetScreenSize(
            options_.screenWidth > 0 ? options_.screenWidth : CommandLine::DEFAULT_HEADLESS_WIDTH,
            options_.screenHeight > 0 ? options_.screenHeight
                                      : CommandLine::DEFAULT_HEADLESS_HEIGHT);
    } else if (!OpenWindow()) {
        return fail();
    }

    runtime_ = std::make_unique<Runtime>();
    EngineModules::Setup setup;
    setup.renderer = renderer_;
    setup.screenSize = {screenWidth_, screenHeight_};
    // The screenshot is the last frame's draw list drawn again into memory at the end, so a
    // long headless run does not pay for a software picture of every frame.
    setup.offscreen = false;
    setup.assetsFolder = AssetsFolder();
    const bool shot = options_.headless && !options_.screenshot.empty();
    if (shot && (screenWidth_ > MAX_IMAGE_SIDE || screenHeight_ > MAX_IMAGE_SIDE)) {
        LogError("--screenshot takes images up to %d pixels a side, not a %dx%d --screen",
                 MAX_IMAGE_SIDE, screenWidth_, screenHeight_);
        return fail();
    }
    modules_ = EngineModules::Create(*runtime_, setup);
    if (!modules_) return fail();  // the reason is logged
    Input::Reset();
    Handlers().Install();

    if (gameSetup_ && !options_.testScene) {
        gameSetup_(*this);
    } else {
        BuildTestScene(*this);
    }
    if (!buildList_.empty()) {
        // The scenes are the game: without one of them there is nothing to play.
        runtime_->SetSceneLoadFailureHandler([this](int, const std::string& error) {
            LogError("the game cannot run: %s", error.c_str());
            ShowNotice("The game cannot run: " + error);
            exitCode_ = EXIT_CANNOT_RUN;
            quitRequested_ = true;
        });
        runtime_->SetBuildList(buildList_);
        runtime_->SetSceneLoader(sceneLoader_);
        runtime_->LoadSceneAsync(0);
    }
    return true;
}

bool App::LockDataFolder() {
    InstanceLock::Result result = InstanceLock::Result::Held;
    std::string error;
    instanceLock_ = InstanceLock::Acquire(DataFolder(), result, error);
    switch (result) {
        case InstanceLock::Result::Held:
            return true;
        case InstanceLock::Result::Taken:
            LogError("%s", error.c_str());
            ShowNotice("Lilyvault is already open.");
            return false;
        case InstanceLock::Result::Unlockable:
            // A file system without locks: the saves stay whole, only two games at once go
            // unnoticed.
            LogWarning("%s; playing on without the lock", error.c_str());
            return true;
    }
    return true;
}

bool App::OpenWindow() {
    const int width =
        options_.screenWidth > 0 ? options_.screenWidth : CommandLine::DEFAULT_WINDOW_WIDTH;
    const int height =
        options_.screenHeight > 0 ? options_.screenHeight : CommandLine::DEFAULT_WINDOW_HEIGHT;
    window_ = SDL_CreateWindow("Lilyvault", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        LogError("cannot open a window: %s; try --headless", SDL_GetError());
        return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        // No GPU (a remote desktop, a virtual screen): the software renderer still draws.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        LogError("cannot draw in the window: %s", SDL_GetError());
        return false;
    }
    sdlInput_ = std::make_unique<SdlInput>();
    SetNoticeWindow(window_);
    RefreshOutputSize();
    return true;
}

bool App::SetWindowIcon(const std::string& spriteName) {
    if (!window_ || !modules_) return false;
    const std::shared_ptr<const Sprite> sprite = modules_->Render().Sprites().Get(spriteName);
    if (!sprite || sprite->placeholder || !sprite->texture) {
        LogError("the window has no icon: sprite \"%s\" is missing", spriteName.c_str());
        return false;
    }
    const Texture& texture = *sprite->texture;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(texture.Pixels().data()), texture.Width(), texture.Height(), 32,
        texture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        LogError("the window has no icon: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
    windowIcon_ = spriteName;
    return true;
}

bool App::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void App::ToggleFullscreen() {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogWarning("the window cannot change to or from fullscreen: %s", SDL_GetError());
    RefreshOutputSize();
}

// The one place that changes the size, which keeps the App, Input and Canvas in agreement.
void App::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    Input::SetScreenSize(width, height);
    Canvas::SetScreenSize(width, height);
}

void App::RefreshOutputSize() {
    // High-DPI screens have more pixels than window units: the game works in pixels.
    int width = 0, height = 0;
    // A 400x800 window on a screen with two pixels per unit gives 800x1600 here. If the query
    // fails, window units serve instead.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        SDL_GetWindowSize(window_, &width, &height);
    }
    SetScreenSize(width, height);
}

void App::SetPaused(bool paused) {
    // Repeated platform events for the same state reach the behaviours as one notification.
    if (paused == paused_) return;
    paused_ = paused;
    if (runtime_) runtime_->SendApplicationPause(paused);
}

// What a press at a point (pixels from the top-left) would reach: the interface element that
// handles it, by object path; empty for the pond, the frog or nothing.
std::string App::PressedElement(glm::vec2 topLeft) {
    EventSystem* system = EventSystem::Current();
    if (!system) return {};
    std::vector<RaycastHit> hits;
    system->RaycastAll({topLeft.x, static_cast<float>(screenHeight_) - topLeft.y}, hits);
    if (hits.empty()) return {};
    Component* handler = FindEventHandler<PointerHandler>(hits.front().gameObject);
    return handler ? handler->gameObject->Path() : std::string();
}

// A press on an interface element let go the next frame is written as a tap by path, so a
// recorded script goes on pressing the same buttons when the layout moves them.
void App::Record(int frame, const std::vector<InputEvent>& events) {
    std::size_t first = 0;
    if (pendingTap_) {
        const bool released = !events.empty() && events[0].type == InputEvent::Type::PointerUp;
        if (released) {
            *recording_ << pendingTap_->frame << " tap " << pendingTap_->path << '\n';
            first = 1;
        } else {
            *recording_ << pendingTap_->pressLine << '\n';
        }
        pendingTap_.reset();
    }
    for (std::size_t i = first; i < events.size(); ++i) {
        const InputEvent& event = events[i];
        const std::string line = ScriptedInput::FormatLine(frame, event);
        if (line.empty()) continue;
        if (event.type == InputEvent::Type::PointerDown && i + 1 == events.size()) {
            if (std::string path = PressedElement(event.position); !path.empty()) {
                pendingTap_ = PendingTap{frame, std::move(path), line};
                continue;
            }
        }
        *recording_ << line << '\n';
    }
}

void App::SetFocused(bool focused) {
    // Unlike a pause, lost focus does not stop the frames; the field only filters out repeated
    // notifications.
    if (focused == focused_) return;
    focused_ = focused;
    if (runtime_) runtime_->SendApplicationFocus(focused);
}

void App::HandleWindowEvent(const SDL_Event& event, std::vector<InputEvent>& events) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quitRequested_ = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quitRequested_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    RefreshOutputSize();
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN:
            // The desktop's own key for fullscreen; the game never sees it.
            if (event.key.keysym.sym == SDLK_F11) {
                if (!event.key.repeat) ToggleFullscreen();
                return;
            }
            [[fallthrough]];
        default: {
            int windowWidth = 0, windowHeight = 0;
            SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
            sdlInput_->Translate(event, events, windowWidth, windowHeight, screenWidth_,
                                 screenHeight_);
            return;
        }
    }
}

void App::PumpWindowEvents(std::vector<InputEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleWindowEvent(event, events);
}

void App::Loop() {
    const int limit = options_.FrameLimit();
    const double frameTime = 1.0 / static_cast<double>(options_.fps);
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    std::vector<InputEvent> events;
    events.reserve(64);
    Uint64 lastFrame = 0;
    const ScriptedInput::TapFinder findTap = [this](const std::string& path) {
        return FindInterfaceElement(path, screenHeight_);
    };

    while (!quitRequested_ && (limit == 0 || framesRun_ < limit)) {
        events.clear();
        if (window_) PumpWindowEvents(events);
        if (quitSignal.load(std::memory_order_relaxed)) quitRequested_ = true;
        if (quitRequested_) break;
        if (paused_) {
            SDL_WaitEventTimeout(nullptr, BACKGROUND_WAIT_MS);
            lastFrame = 0;  // the time away is no frame time
            continue;
        }
        if (script_) {
            std::string problem;
            if (!script_->EventsForFrame(framesRun_ + 1, events, findTap, &problem)) {
                LogError("%s", problem.c_str());
                exitCode_ = EXIT_CANNOT_RUN;
                break;
            }
        }
        // A script plays first; a player that is not a person takes over after its last line.
        if (inputSource_ && (!script_ || framesRun_ + 1 > script_->LastFrame()))
            inputSource_(framesRun_ + 1, events);
        if (recording_) Record(framesRun_ + 1, events);
        // A full-screen advertisement or a checkout takes the touches meant for what lies under
        // it.
        if (Services::HasAds()) Services::Ads().FilterInput(events);
        // So does the rating dialog.
        if (Services::HasRating()) Services::Rating().FilterInput(events);
        if (Services::HasStore()) Services::Store().FilterInput(events);
        Input::BeginFrame(events);

        float elapsed = static_cast<float>(frameTime);
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        if (window_) {
            if (lastFrame != 0) {
                elapsed = static_cast<float>(static_cast<double>(frameStart - lastFrame) /
                                             ticksPerSecond);
            }
            lastFrame = frameStart;
        }
        // The render module draws and presents during the frame.
        runtime_->Frame(elapsed);
        ++framesRun_;
        if (window_) {
            // Vsync paces most screens; this holds --fps where it does not (virtual screens).
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
            if (spent < frameTime) SDL_Delay(static_cast<Uint32>((frameTime - spent) * 1000.0));
        }
    }
    if (quitSignal.load(std::memory_order_relaxed)) LogInfo("quitting on a signal");
}

void App::Shutdown() {
    Handlers().Restore();
    if (recording_ && pendingTap_) *recording_ << pendingTap_->pressLine << '\n';
    if (runtime_) runtime_->SendApplicationQuit();
    // Callbacks may add callbacks; those run too, each once.
    for (std::size_t i = 0; i < quitCallbacks_.size(); ++i) {
        std::function<void()> callback = std::move(quitCallbacks_[i]);
        callback();
    }
    quitCallbacks_.clear();
    if (settingsOpen_ && !SettingsStore::Main().Save()) exitCode_ = EXIT_CANNOT_RUN;
    if (modules_ && !options_.screenshot.empty() && !modules_->SaveScreenshot(options_.screenshot))
        exitCode_ = EXIT_CANNOT_RUN;
    // The modules before the runtime they serve, and before the renderer they draw with.
    modules_.reset();
    runtime_.reset();
    sdlInput_.reset();
    SetNoticeWindow(nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
    // Last: everything this run writes to the data folder is written.
    instanceLock_.reset();
}

}  // namespace engine
