#pragma once
// EngineModules: every engine system of a run, made and joined up in one place. The app makes
// it right after the runtime and destroys it before the runtime. It
//   - registers every engine component type for scene data (once; later calls do nothing),
//   - makes the modules and adds them to the runtime in frame order: physics (fixed step),
//     animation (animators), audio, then rendering (particles in the animate step; world,
//     blur and overlays, the interface last, in the render step),
//   - opens the resource archives under the assets folder: images, materials, sounds,
//     animation data and the data archive's localization table. A missing archive is one
//     logged line and the run goes on without it; a broken one is the archive's error line.
//
// Drawing goes to the window's SDL renderer, or headless to nowhere, or (for screenshots) into
// an image in memory.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Renderer;

namespace engine {

class AnimationModule;
class Archive;
class AudioModule;
class ComponentRegistry;
class OffscreenBackend;
class Physics2D;
class RenderBackend;
class RenderModule;
class Runtime;
class UiOverlay;

class EngineModules {
    struct Key {};

public:
    struct Setup {
        // The window's renderer (borrowed; it must outlive the modules). Null: headless.
        SDL_Renderer* renderer = nullptr;
        // Headless: the screen in pixels, and whether to draw it into memory.
        glm::ivec2 screenSize{1080, 1920};
        bool offscreen = false;
        std::string assetsFolder;
    };

    // Null, with one logged line, when drawing cannot be set up (an offscreen image too large).
    // Needs a current runtime: the modules serve it.
    static std::unique_ptr<EngineModules> Create(Runtime& runtime, const Setup& setup);
    EngineModules(Key, Runtime& runtime, std::unique_ptr<RenderBackend> backend,
                  OffscreenBackend* offscreen, bool headless);
    // Leaves the runtime first.
    ~EngineModules();
    EngineModules(const EngineModules&) = delete;
    EngineModules& operator=(const EngineModules&) = delete;

    // Every engine module's component types, and the app's own.
    static void RegisterComponents(ComponentRegistry& registry);

    RenderModule& Render() { return *render_; }
    Physics2D& Physics() { return *physics_; }
    AnimationModule& Animation() { return *animation_; }
    AudioModule& Audio() { return *audio_; }
    UiOverlay& Interface() { return *interface_; }
    // The image archive, or null when it is missing.
    const std::shared_ptr<const Archive>& Images() const { return images_; }
    // The backend drawing into memory, in headless runs made with `offscreen`.
    OffscreenBackend* Offscreen() const { return offscreen_; }

    // Writes the latest frame as a PNG: the offscreen image, or else the latest frame drawn
    // again into one. False with one logged line (no frame drawn yet, an unwritable path).
    bool SaveScreenshot(const std::string& path);

private:
    void OpenArchives(const std::string& assetsFolder);

    Runtime& runtime_;
    std::unique_ptr<RenderBackend> backend_;
    OffscreenBackend* offscreen_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<AnimationModule> animation_;
    std::unique_ptr<AudioModule> audio_;
    std::unique_ptr<RenderModule> render_;
    std::unique_ptr<UiOverlay> interface_;
    std::shared_ptr<const Archive> images_;
};

}  // namespace engine
