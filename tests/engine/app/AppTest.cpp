/*
 * Runs whole App instances, headless or with a window on SDL's dummy video driver, and checks what
 * a run leaves behind: exit code, frame count, logged state changes, error lines, saved settings
 * and screenshots. Each test builds a CommandLine, often with a script file of timed input, and
 * may replace the built-in test scene through SetGameSetup before calling Run. The fixture gives
 * each test its own temporary folder and catches errors and state changes through process-wide
 * hooks, which are put back afterwards. A probe object inside the game acts on chosen frames and
 * writes application callbacks into a journal, so their order can be compared as one list.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/StateLog.h"
#include "engine/app/TestScene.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

using engine::App;
using engine::CommandLine;
using engine::StateLog;

// The game's side of a run: writes what the app calls into a journal and acts on given frames.
class GameProbe : public engine::Behaviour {
public:
    // Borrowed from the test and used without a null check by the application callbacks, so it
    // must be set before the first of them can arrive and must outlive the run.
    std::vector<std::string>* journal = nullptr;
    std::function<void(int frame)> onFrame;

    // The frame number handed on is the engine's own count, so a test can act at an exact frame;
    // without a function set, the probe only listens.
    void Update() override {
        if (onFrame) onFrame(engine::Time::frameCount);
    }
    void OnApplicationQuit() override { journal->push_back("quit"); }
    void OnApplicationPause(bool paused) override {
        journal->push_back(paused ? "pause" : "resume");
    }
    void OnApplicationFocus(bool focused) override {
        journal->push_back(focused ? "focus" : "blur");
    }
};

class AppTest : public testing::Test {
protected:
    // Everything hooked up here captures the fixture or points into the temporary folder, so each
    // step has its counterpart in TearDown or in a member's destructor.
    void SetUp() override {
        // Window runs open the sound device: OpenAL's silent output keeps a machine without a
        // sound card from filling the log with the sound library's complaints.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // mkdtemp overwrites the X's in place, which is why the pattern is a mutable string;
        // afterwards it holds the name of the folder that was created.
        std::string pattern = (fs::temp_directory_path() / "app-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Only lines of level Error are kept; other levels are dropped while the test's sink is in
        // place. The old sink is stored so that later tests log as before.
        previousSink = engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
        // Each change is flattened to "key value", for example "pointer DOWN", which lets a test
        // compare the whole history with a list of strings. The subscription object is held as a
        // member, so it lasts as long as the fixture does.
        subscription =
            StateLog::Subscribe([this](int frame, std::string_view key, std::string_view value) {
                const std::string change = std::string(key) + " " + std::string(value);
                heard.push_back(change);
                frameOf.emplace(change, frame);  // the first time only
            });
    }
    // The sink goes back first because the test's own one writes into this fixture. The main
    // settings store is replaced by one in memory before its folder is deleted, so nothing later
    // works on a file that is gone.
    void TearDown() override {
        engine::SetLogSink(previousSink);
        engine::ResetFolderOverrides();
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        fs::remove_all(folder);
    }

    // A base of options that can run, which tests then alter one by one. Data and assets both lie
    // under the temporary folder, so a run leaves nothing outside it and two runs in one test
    // share their settings file.
    CommandLine Headless(int frames) const {
        CommandLine options;
        options.headless = true;
        options.frames = frames;
        options.dataDir = folder.string();
        // An assets folder with no archives: the test scene draws its own pictures.
        options.assetsDir = (folder / "assets").string();
        return options;
    }
    // The stream is a temporary that closes at the end of its statement, so the text is flushed to
    // disk before the path is handed to an App. Binary mode keeps the bytes exactly as given.
    std::string Write(const char* name, const std::string& text) const {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Opens the file afresh instead of asking the live store, so it proves what reached the disk.
    // A key that was not saved reads as -1, which no test expects as a value.
    int SavedSetting(const char* key) const {
        return engine::SettingsStore::Open((folder / engine::SETTINGS_FILE_NAME).string())
            ->GetInt(key, -1);
    }
    // A game of one probe object, with two quit callbacks that write the journal (and a setting).
    App::GameSetup Game(std::function<void(int frame, App& app)> onFrame) {
        // The setup keeps its own copy of onFrame, so it may outlive the call that made it. The
        // probe's function, however, refers to the app by reference and the journal belongs to the
        // fixture, so both must live until the run is over.
        return [this, onFrame](App& app) {
            auto* probe = engine::GameObject::Create("Game")->AddComponent<GameProbe>();
            probe->journal = &journal;
            probe->onFrame = [onFrame, &app](int frame) {
                if (onFrame) onFrame(frame, app);
            };
            // Writing a setting from inside a quit callback shows the order of shutdown: the 7 is
            // on disk only if the settings are saved after the callbacks have run.
            app.AddQuitCallback([this] {
                journal.push_back("callback 1");
                engine::SettingsStore::Main().SetInt("SavedAtQuit", 7);
            });
            app.AddQuitCallback([this] { journal.push_back("callback 2"); });
        };
    }

    fs::path folder;
    engine::LogSink previousSink;
    StateLog::Subscription subscription;
    std::vector<std::string> heard, errors, journal;
    // Looking up a change that was not heard with [] inserts it and yields frame 0, so absence has
    // to be tested with count().
    std::map<std::string, int> frameOf;
};

// Follows one complete life of the test scene: load, tap, timed events, reload and quit. Times are
// checked relative to the frame the scene became ready, so they stay right when the scene gains or
// loses root objects.
TEST_F(AppTest, HeadlessRunPlaysTheTestSceneWithScriptedInput) {
    CommandLine options = Headless(120);
    // A script line is a frame number, an event and, where it needs one, a position in pixels;
    // lines starting with # are comments. The tap lasts from frame 15 to frame 20, with a move
    // between that must add no entry to the heard list.
    options.script =
        Write("tap.txt", "# a tap in the middle\n15 down 540 960\n17 move 600 900\n20 up\n");
    App app(options);
    EXPECT_EQ(app.Run(), engine::EXIT_CLEAN);
    EXPECT_EQ(app.FramesRun(), 120);
    EXPECT_EQ(engine::Time::frameCount, 120);
    // The whole list is compared, so an extra, missing or reordered change fails as surely as a
    // wrong one.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"scene 1", "state TEST", "pointer DOWN", "pointer UP",
                                        "counter 1", "gone Doomed", "scene 2", "state QUIT"}));
    const int loaded = engine::TEST_SCENE_ROOTS + 1;
    EXPECT_EQ(frameOf["scene 1"], loaded) << "the root objects built one a frame, then the swap";
    EXPECT_EQ(frameOf["state TEST"], loaded);
    EXPECT_EQ(frameOf["pointer DOWN"], 15);
    EXPECT_EQ(frameOf["pointer UP"], 20);
    // The counter waits on summed frame times, so it may tip over one frame early or late; hence
    // the tolerance of 1.
    EXPECT_NEAR(frameOf["counter 1"] - frameOf["state TEST"], 60, 1) << "one second at 60 fps";
    EXPECT_NEAR(frameOf["gone Doomed"] - frameOf["state TEST"], 60 * engine::DOOMED_SECONDS, 1);
    // The reload is asked for after RELOAD_SECONDS and takes as many frames again.
    EXPECT_NEAR(frameOf["scene 2"] - frameOf["state TEST"], 60 * engine::RELOAD_SECONDS + loaded,
                1);
    EXPECT_EQ(frameOf["state QUIT"], 120);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list here or in the similar checks below.
    EXPECT_TRUE(errors.empty()) << errors.front();

    // The settings were saved in the data folder and are read back by the next run.
    EXPECT_EQ(SavedSetting(engine::TEST_SCENE_RUNS_KEY), 1);
    // Uses the same data folder as the first run. Its count can reach 2 only if the saved 1 was
    // read back before being raised.
    App again(Headless(loaded));  // long enough for the scene to load
    EXPECT_EQ(again.Run(), engine::EXIT_CLEAN);
    EXPECT_EQ(SavedSetting(engine::TEST_SCENE_RUNS_KEY), 2);
}

// A screenshot as SDL2_image reads it back.
class Picture {
public:
    // A file that is missing or unreadable leaves the surface null, which Loaded() reports. The
    // conversion to RGBA32 fixes the byte order as red, green, blue, alpha on every machine, which
    // Near relies on when it indexes the bytes.
    explicit Picture(const fs::path& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The surface is freed by the destructor, so a copy would free it twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return surface_ != nullptr; }
    // Like Near, this reads the surface directly and so needs Loaded() to have been checked first.
    std::pair<int, int> Size() const { return {surface_->w, surface_->h}; }
    // Whether the pixel at (x, y) from the top-left is within a few steps of `rgb` (0..1).
    testing::AssertionResult Near(int x, int y, const float (&rgb)[3]) const {
        // Rows are stepped by the pitch, in bytes, because SDL may pad a row beyond its width
        // times four.
        const auto* p =
            static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        for (int c = 0; c < 3; ++c) {
            // The expected channel is rounded to a byte before comparing: 0.5 becomes 128, so 120
            // to 136 pass. Alpha is not compared.
            if (std::abs(p[c] - static_cast<int>(rgb[c] * 255.0f + 0.5f)) > 8) {
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is rgb(" << int(p[0]) << ", "
                       << int(p[1]) << ", " << int(p[2]) << "), expected rgb("
                       << int(rgb[0] * 255.0f + 0.5f) << ", " << int(rgb[1] * 255.0f + 0.5f) << ", "
                       << int(rgb[2] * 255.0f + 0.5f) << ")";
            }
        }
        return testing::AssertionSuccess();
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Samples three points chosen to show three layers: empty background, a sprite in the world and
// the interface on top. The sample points are computed from the scene's constants and the
// picture's height, so the same checks serve both screen sizes.
TEST_F(AppTest, ScreenshotShowsTheWorldAndTheInterface) {
    // SDL's dummy video driver gives a window without a screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Case {
        const char* name;
        bool headless;
        int width, height;  // the screen
    };
    const Case cases[] = {
        {"headless, drawn in memory every frame", true, 1080, 1920},
        {"window, its last frame drawn again", false, 540, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        const fs::path shot = folder / (std::string(c.headless ? "headless" : "window") + ".png");
        CommandLine options = Headless(30);  // the scene is complete well before
        // Headless() has set this to true; the window case turns it off again and keeps the other
        // options.
        options.headless = c.headless;
        options.screenshot = shot.string();
        App app(options);
        EXPECT_EQ(app.Run(), engine::EXIT_CLEAN);
        EXPECT_TRUE(errors.empty()) << errors.front();

        const Picture picture(shot);
        ASSERT_TRUE(picture.Loaded()) << IMG_GetError();
        EXPECT_EQ(picture.Size(), std::pair(c.width, c.height));
        // The camera shows the pond's middle at the screen's centre; its height is twice
        // TEST_SCENE_HALF_HEIGHT world units.
        const float pixelsPerUnit = c.height / (2.0f * engine::TEST_SCENE_HALF_HEIGHT);
        // World y grows upwards and picture rows grow downwards, so y is subtracted from the
        // centre while x is added.
        auto worldToPixel = [&](const float(&world)[2]) {
            return std::pair(static_cast<int>(c.width * 0.5f + world[0] * pixelsPerUnit),
                             static_cast<int>(c.height * 0.5f - world[1] * pixelsPerUnit));
        };
        const auto [padX, padY] = worldToPixel(engine::TEST_SCENE_LILYPAD_AT);
        EXPECT_TRUE(picture.Near(c.width - 4, 4, engine::TEST_SCENE_BACKGROUND))
            << "the camera's background in the top-right corner";
        EXPECT_TRUE(picture.Near(padX, padY, engine::TEST_SCENE_LILYPAD_COLOR))
            << "the lilypad sprite";
        // The canvas is 1080 x 1920 units scaled to the screen; the left part of the button,
        // clear of its caption.
        const float scale = c.height / 1920.0f;
        // Four fifths of the way from the button's centre to its left edge. On the 960 pixel high
        // window the scale is 0.5, so canvas distances halve; on the headless screen it is 1.
        const int buttonX = static_cast<int>(c.width * 0.5f -
                                             0.8f * engine::TEST_SCENE_BUTTON_HALF_SIZE[0] * scale);
        // The button's centre is given as a height above the bottom of the canvas, so it is taken
        // from the picture's height.
        const int buttonY = static_cast<int>(c.height - engine::TEST_SCENE_BUTTON_CENTER_Y * scale);
        EXPECT_TRUE(picture.Near(buttonX, buttonY, engine::TEST_SCENE_BUTTON_COLOR))
            << "the interface's button, drawn over the world";
    }

    // A screenshot that cannot be written fails the run, after a proper shutdown.
    errors.clear();
    // The two runs above left their count in this file. With it removed, the 1 checked at the end
    // can only have been saved by the failing run.
    fs::remove(folder / engine::SETTINGS_FILE_NAME);
    CommandLine options = Headless(15);
    const fs::path nowhere = folder / "no such folder" / "shot.png";
    options.screenshot = nowhere.string();
    App app(options);
    EXPECT_EQ(app.Run(), engine::EXIT_CANNOT_RUN);
    // The unwritable path does not cut the run short: all 15 frames are played, and the failure
    // shows in the exit code and one error line.
    EXPECT_EQ(app.FramesRun(), 15);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("screenshot not saved: cannot write " + nowhere.string()),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(SavedSetting(engine::TEST_SCENE_RUNS_KEY), 1) << "the settings were still saved";
}

// Desktop conventions of a window run: F11 switches fullscreen on and off (the game never sees
// the key), and the window wears the game's icon, a sprite of the image archive.
TEST_F(AppTest, F11TogglesFullscreenAndTheWindowWearsItsIcon) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The image archive has to exist before Run, since the icon is looked up by name during the
    // game's setup.
    fs::create_directories(folder / "assets" / "respack");
    engine::ArchiveWriter images;
    // Four bytes a pixel, all 200, for a plain 32 by 32 picture.
    std::vector<std::uint8_t> rgba(32 * 32 * 4, 200);
    images.Add("icon.png", *engine::EncodePng(32, 32, rgba.data(), nullptr));
    ASSERT_TRUE(images.Write((folder / "assets" / "respack" / "images").string()));

    CommandLine options = Headless(12);
    options.headless = false;
    App app(options);
    std::vector<bool> fullscreen;
    bool iconSet = false, missingIconRefused = false;
    // Wraps the usual setup: the icon calls come first, then Game() builds its setup function,
    // which is called at once with the same app.
    app.SetGameSetup([&](App& run) {
        iconSet = run.SetWindowIcon("icon");
        missingIconRefused = !run.SetWindowIcon("no_such_icon");
        Game([&](int frame, App& running) {
            // Key presses go through SDL's own queue, so they take the path a real key would. Two
            // pushes, at frames 3 and 7, switch fullscreen on and then off.
            if (frame == 3 || frame == 7) {
                SDL_Event press{};
                press.type = SDL_KEYDOWN;
                press.key.keysym.sym = SDLK_F11;
                SDL_PushEvent(&press);
            }
            // One entry is added per probe update. The entries checked below, 1, 5 and 9, lie
            // before, between and after the two presses with frames to spare, so it does not
            // matter if a switch shows a frame after its press.
            fullscreen.push_back(running.IsFullscreen());
        })(run);
    });
    EXPECT_EQ(app.Run(), engine::EXIT_CLEAN);
    EXPECT_TRUE(iconSet);
    // Asking for an icon that does not exist came second and was refused, so the name must still
    // be that of the first.
    EXPECT_EQ(app.WindowIcon(), "icon");
    EXPECT_TRUE(missingIconRefused);
    ASSERT_GE(fullscreen.size(), 10u);
    EXPECT_FALSE(fullscreen[1]) << "a window opens windowed";
    EXPECT_TRUE(fullscreen[5]) << "F11 goes fullscreen";
    EXPECT_FALSE(fullscreen[9]) << "F11 again comes back";
}

TEST_F(AppTest, AScriptedClickReachesTheInterfaceButton) {
    // The button's centre on the default 1080 x 1920 screen, in script pixels from the top-left.
    const int x = 540, y = static_cast<int>(1920 - engine::TEST_SCENE_BUTTON_CENTER_Y);
    // The button's left edge; the script moves the pointer 50 pixels beyond it before letting go.
    const int left = static_cast<int>(540 - engine::TEST_SCENE_BUTTON_HALF_SIZE[0]);
    auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py); };
    const std::vector<std::string> lines = {
        "# two clicks on the button, the second on its caption",
        "20 down " + at(x, y),
        "21 up",
        "30 down " + at(x + 100, y),
        "31 up",
        "# pressed on it, released beside it: no click",
        "40 down " + at(x, y),
        "41 move " + at(left - 50, y),
        "42 up",
        "# a press on the pond is the marker's",
        "50 down 540 960",
        "51 up",
    };
    std::string script;
    for (const std::string& line : lines)
        script += line + "\n";
    // The scene must be loaded before the first press at frame 20, and the last event at frame 51
    // leaves some frames for its effect.
    CommandLine options = Headless(60);
    options.script = Write("click.txt", script);
    App app(options);
    EXPECT_EQ(app.Run(), engine::EXIT_CLEAN);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(frameOf.count("clicks 1"), 1u);
    // A click counts on the frame of the release, not the press: down at 20, up at 21.
    EXPECT_EQ(frameOf["clicks 1"], 21);
    EXPECT_EQ(frameOf["clicks 2"], 31);
    EXPECT_EQ(frameOf.count("clicks 3"), 0u) << "released off the button";
    // Only the first "pointer DOWN" is remembered, so 50 also proves that the presses at 20, 30
    // and 40 were not passed on to the scene.
    EXPECT_EQ(frameOf["pointer DOWN"], 50) << "presses on the interface are not the pond's";
    EXPECT_EQ(frameOf["pointer UP"], 51);
}

// Every way out must leave the same journal, saved setting and frame count, so code that relies on
// the shutdown need not know what caused it.
TEST_F(AppTest, EveryWayOutEndsInTheSameShutdown) {
    struct Way {
        const char* name;
        int frames;                          // --frames
        std::function<void(App&)> onFrame5;  // what happens on frame 5
    };
    // The limit of 100 frames in the last three is a backstop: a request that was ignored would
    // show as 100 frames run instead of 5. The signals are raised in the test's own process, so
    // the app must have its handlers installed by then or the test program itself would be ended.
    const Way ways[] = {
        {"--frames reached", 5, nullptr},
        {"the game asks", 100, [](App& app) { app.RequestQuit(); }},
        {"Ctrl+C", 100, [](App&) { std::raise(SIGINT); }},
        {"SIGTERM", 100, [](App&) { std::raise(SIGTERM); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        journal.clear();
        heard.clear();
        // Otherwise the 7 saved by the previous way would still be there and pass for this one's.
        fs::remove(folder / engine::SETTINGS_FILE_NAME);
        struct sigaction before {};
        // A null new action only reads the current one, so nothing is changed by looking.
        sigaction(SIGINT, nullptr, &before);

        App app(Headless(way.frames));
        app.SetGameSetup(Game([&way](int frame, App& a) {
            if (frame == 5 && way.onFrame5) way.onFrame5(a);
        }));
        EXPECT_EQ(app.Run(), engine::EXIT_CLEAN);
        // The frame that asks to stop is finished and counted, and no further one begins.
        EXPECT_EQ(app.FramesRun(), 5);
        EXPECT_EQ(journal, (std::vector<std::string>{"quit", "callback 1", "callback 2"}));
        EXPECT_EQ(SavedSetting("SavedAtQuit"), 7) << "saved after the quit callbacks";
        EXPECT_TRUE(heard.empty()) << "a game replaces the test scene: " << heard.front();

        struct sigaction after {};
        sigaction(SIGINT, nullptr, &after);
        // The app is still alive here, so it is Run that restores the handlers and not the
        // destructor.
        EXPECT_EQ(after.sa_handler, before.sa_handler) << "the signal handlers are given back";
    }
}

TEST_F(AppTest, HeadlessScreenFrameTimeAndSeedReachTheGame) {
    // The starting values are ones a proper run does not produce, so a probe that was not called
    // on frame 1 shows up in the comparisons.
    struct Seen {
        glm::vec3 pointer{-1.0f};
        float frameTime = 0.0f;
        int draw = -1;
    };
    // The options are taken by value, so setting the script here does not alter the caller's copy,
    // which is used again for the next run.
    auto run = [this](CommandLine options, Seen& seen) {
        options.script = Write("press.txt", "1 down 100 200\n");
        App app(options);
        app.SetGameSetup([&seen](App& a) {
            auto* probe = engine::GameObject::Create("Game")->AddComponent<GameProbe>();
            // The probe writes "quit" at shutdown and needs a list to write to, though nobody
            // reads this one. Being static, it outlives every run.
            static std::vector<std::string> ignored;
            probe->journal = &ignored;
            probe->onFrame = [&seen](int frame) {
                if (frame != 1) return;
                seen.pointer = engine::Input::MousePosition();
                seen.frameTime = engine::Time::unscaledDeltaTime;
                // The range is wide so that two different seeds are very unlikely to give the same
                // number by chance.
                seen.draw = engine::Random::Range(0, 1 << 30);
            };
            EXPECT_GT(a.ScreenWidth(), 0) << "the screen is known before the game starts";
        });
        EXPECT_EQ(app.Run(), engine::EXIT_CLEAN);
        return std::pair(app.ScreenWidth(), app.ScreenHeight());
    };

    CommandLine options = Headless(2);
    options.screenWidth = 720;
    options.screenHeight = 1280;
    options.fps = 30.0f;
    options.seed = 42;
    Seen first, repeat, otherSeed, defaults;
    EXPECT_EQ(run(options, first), std::pair(720, 1280));
    EXPECT_EQ(first.pointer, glm::vec3(100, 1280 - 200, 0)) << "y flipped on the --screen height";
    EXPECT_FLOAT_EQ(first.frameTime, 1.0f / 30.0f);

    // Both runs share one process and one global random generator, so equal draws mean that each
    // run seeds it anew instead of carrying on from where the last one stopped.
    run(options, repeat);
    EXPECT_EQ(repeat.draw, first.draw) << "the same seed repeats the run";
    options.seed = 43;
    run(options, otherSeed);
    EXPECT_NE(otherSeed.draw, first.draw);

    EXPECT_EQ(run(Headless(2), defaults), std::pair(1080, 1920));
    EXPECT_FLOAT_EQ(defaults.frameTime, 1.0f / 60.0f);
}

// Events are pushed into SDL's queue during a frame and read from it by a later one. The journal
// therefore records both their order and the frame in which the game saw the press.
TEST_F(AppTest, WindowReportsPlatformEventsToTheGame) {
    // No screen needed: SDL's dummy video driver gives a window without one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    CommandLine options;
    options.frames = 100;
    options.dataDir = folder.string();
    App app(options);
    app.SetGameSetup(Game([this](int frame, App&) {
        SDL_Event event{};
        // All four events go in during frame 2 and are seen in frame 3, which is why the journal
        // expects "press 3".
        if (frame == 2) {
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&event);
            // SDL_Event is a union, so it is cleared before it is reused for another kind; fields
            // of the window event would otherwise remain in it.
            event = {};
            event.type = SDL_APP_WILLENTERBACKGROUND;
            SDL_PushEvent(&event);
            event.type = SDL_APP_DIDENTERFOREGROUND;
            SDL_PushEvent(&event);
            event = {};
            event.type = SDL_MOUSEBUTTONDOWN;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = SDL_PRESSED;
            event.button.x = 100;
            event.button.y = 200;
            SDL_PushEvent(&event);
        }
        if (engine::Input::GetMouseButtonDown()) {
            const glm::vec3 p = engine::Input::MousePosition();
            journal.push_back("press " + std::to_string(frame) + " at " + std::to_string(int(p.x)) +
                              "," + std::to_string(int(p.y)));
        }
        // Closing the window during frame 4 stops the run before a fifth frame starts.
        if (frame == 4) {
            event = {};
            event.type = SDL_QUIT;  // the window closed
            SDL_PushEvent(&event);
        }
    }));
    EXPECT_EQ(app.Run(), engine::EXIT_CLEAN) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(app.FramesRun(), 4);
    EXPECT_EQ(app.ScreenWidth(), CommandLine::DEFAULT_WINDOW_WIDTH);
    EXPECT_EQ(app.ScreenHeight(), CommandLine::DEFAULT_WINDOW_HEIGHT);
    // The press 200 pixels below the top of a 960 pixel high window arrives as y 760, since the
    // game counts y from the bottom.
    EXPECT_EQ(journal, (std::vector<std::string>{"blur", "pause", "resume", "press 3 at 100,760",
                                                 "quit", "callback 1", "callback 2"}));
}

// Each case spoils a single option of a working set, so the one expected sentence can only come
// from that option. None of them may get as far as starting the game.
TEST_F(AppTest, RefusesWhatItCannotRunWithOneSentence) {
    // A plain file, so creating "blocker/x" beneath it fails with "Not a directory" whatever
    // rights the user has.
    Write("blocker", "a file where the data folder should be");
    struct Case {
        const char* name;
        std::function<void(CommandLine&)> change;
        std::string message;
    };
    const std::string scriptPath = Write("bad.txt", "1 down 5 5\n2 jump\n");
    const Case cases[] = {
        {"malformed script", [&](CommandLine& o) { o.script = scriptPath; },
         scriptPath +
             ":2: unknown event 'jump' (expected down, move, up, fingers, key, wheel or tap)"},
        {"missing script", [&](CommandLine& o) { o.script = (folder / "none.txt").string(); },
         "cannot read input script " + (folder / "none.txt").string() +
             ": No such file or directory"},
        {"screenshot of a screen too large for an image",
         [&](CommandLine& o) {
             // One side over the limit is enough for a refusal: 9000 is above 8192 although 100 is
             // far below it.
             o.screenWidth = 9000;
             o.screenHeight = 100;
             o.screenshot = (folder / "shot.png").string();
         },
         "--screenshot takes images up to 8192 pixels a side, not a 9000x100 --screen"},
        {"data folder blocked",
         [&](CommandLine& o) { o.dataDir = (folder / "blocker/x").string(); },
         "data folder '" + (folder / "blocker/x").string() +
             "' cannot be created: Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        journal.clear();
        CommandLine options = Headless(10);
        c.change(options);
        App app(options);
        app.SetGameSetup(Game(nullptr));
        EXPECT_EQ(app.Run(), engine::EXIT_CANNOT_RUN);
        EXPECT_EQ(app.FramesRun(), 0);
        // Comparing the whole list demands exactly one error line, not merely that the right one
        // is among them.
        EXPECT_EQ(errors, std::vector<std::string>{c.message});
        EXPECT_TRUE(journal.empty()) << "the game never started";
    }

    App twice(Headless(1));
    EXPECT_EQ(twice.Run(), engine::EXIT_CLEAN);
    EXPECT_EQ(twice.Run(), engine::EXIT_CANNOT_RUN) << "an app runs once";
}

TEST_F(AppTest, AGameAlreadyRunningOnTheDataFolderKeepsItsFilesToItself) {
    // The stored 5 stands for the other game's data: a run that loaded, raised and saved it would
    // leave a different text.
    const std::string settings = Write(engine::SETTINGS_FILE_NAME, "TestSceneRuns=i:5\n");
    std::string error;
    {
        // Another game on the folder (a lock of this process's own: flock keeps them apart).
        engine::InstanceLock::Result result;
        // The lock lasts as long as this object, so it needs a name and its own block; leaving the
        // block is what ends the "other game" for the second half of the test.
        const auto other = engine::InstanceLock::Acquire(folder.string(), result, error);
        ASSERT_EQ(result, engine::InstanceLock::Result::Held) << error;
        App app(Headless(10));
        app.SetGameSetup(Game(nullptr));
        EXPECT_EQ(app.Run(), engine::EXIT_CANNOT_RUN);
        EXPECT_EQ(app.FramesRun(), 0);
        // The lock was taken by this very process, so the number in the message is the test's own.
        EXPECT_EQ(errors, std::vector<std::string>{
                              "Lilyvault is already running on the data folder '" +
                              folder.string() + "' (process " + std::to_string(::getpid()) +
                              "); close it first, or give another folder with --data-dir"});
        EXPECT_TRUE(journal.empty()) << "the game never started";
        std::ifstream file(settings);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "TestSceneRuns=i:5\n")
            << "nor touched the other game's settings";
        EXPECT_FALSE(fs::exists(settings + ".bak"));
    }
    // Once that game is gone, the folder is free again.
    errors.clear();
    App app(Headless(10));
    app.SetGameSetup(Game(nullptr));
    EXPECT_EQ(app.Run(), engine::EXIT_CLEAN);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Here the game does start and fails later, while loading its scene, so unlike the refused command
// lines its quit callbacks run and its settings are saved.
TEST_F(AppTest, AGameWhoseScenesCannotLoadEndsWithOneSentence) {
    const std::string missing = (folder / "game.json").string();
    // The text stops in the middle of an object, so the file can be read but not parsed; the other
    // case names a file that is not written at all.
    const std::string broken = Write("broken.json", "{\"objects\": [ {\"name\": ");
    struct Case {
        const char* what;
        std::string scene;
        std::string message;
    };
    const Case cases[] = {
        {"missing", missing, "the game cannot run: scene game: " + missing + ": cannot be read"},
        {"corrupt", broken, "the game cannot run: scene broken: " + broken + ": not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        journal.clear();
        App app(Headless(600));
        // The probe and quit callbacks are set up first, then the scene list with a function that
        // makes a load job from a path; the index it is given goes unused.
        app.SetGameSetup([&](App& app) {
            Game(nullptr)(app);
            app.SetScenes({c.scene}, [](int, const std::string& path) {
                return engine::MakeSceneLoadJob(path);
            });
        });
        EXPECT_EQ(app.Run(), engine::EXIT_CANNOT_RUN);
        // Far below the 600 frames asked for, so the end comes from the failed load and not from
        // the frame limit.
        EXPECT_LT(app.FramesRun(), 10) << "the run ends as soon as the load fails";
        ASSERT_EQ(errors.size(), 1u);
        // A search from position 0 that must match at 0 tests for a beginning, which leaves room
        // for further detail after the expected sentence.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
        EXPECT_EQ(journal, (std::vector<std::string>{"quit", "callback 1", "callback 2"}))
            << "the same shutdown as any other way out";
        EXPECT_EQ(SavedSetting("SavedAtQuit"), 7);
    }
}

}  // namespace
