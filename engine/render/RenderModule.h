#pragma once
// RenderModule: the frame's rendering (step 9 of the frame) and the owner of the image and
// material libraries. Each frame it advances trails, then for every active camera in depth
// order clears the screen, draws the renderers the camera sees (sorting order, then depth,
// then creation order) and the camera's ScreenBlur; then the overlays (the interface) draw;
// then the backend draws the whole list and presents it. Particle systems advance in the
// animation step (step 7), so game code sees this frame's particles in LateUpdate.
//
//   engine::NullBackend backend;               // or SdlBackend(renderer), OffscreenBackend
//   engine::RenderModule render(backend);
//   render.OpenArchives(engine::AssetsFolder());
//   runtime.AddModule(render);
//
// One module is current at a time (the latest one alive); renderers resolve sprite and
// material names through it. A module draws and advances only the objects of its runtime (the
// one current when the module was made), so runtimes side by side (tests, benchmarks) keep to
// their own.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class Camera;
class Renderer;

struct RenderStats {
    int cameras = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;  // left out for lying outside a camera's view (per camera)
    int batches = 0;          // triangle batches in the list
    int runs = 0;             // runs of equal texture-and-material in draw order
    int drawCalls = 0;        // as the backend reports
    int vertices = 0;
    int particles = 0;
};

class RenderModule final : public FrameModule {
public:
    explicit RenderModule(RenderBackend& backend);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    // The latest module alive, or nullptr.
    static RenderModule* Current();

    // Opens "respack/images" and "respack/materials" under the assets folder. False when either
    // is missing or broken (logged); lookups then fall back to placeholders.
    bool OpenArchives(const std::string& assetsFolder);
    SpriteLibrary& Sprites() { return sprites_; }
    MaterialLibrary& Materials() { return materials_; }

    RenderBackend& Backend() { return *backend_; }
    void SetBackend(RenderBackend& backend) { backend_ = &backend; }

    // Overlays draw after the world, lower `order` first (equal orders: as added). The overlay
    // must be removed before it is destroyed.
    void AddOverlay(Overlay& overlay, int order = 0);
    void RemoveOverlay(Overlay& overlay);

    void Animate(float deltaTime) override;
    void Render() override;

    // The list the last frame was drawn from, and what it took.
    const DrawList& LastFrame() const { return list_; }
    const RenderStats& Stats() const { return stats_; }

private:
    struct Item {
        Renderer* renderer;
        int sortingOrder;
        float depth;
        std::uint64_t creation;
    };

    void DrawCamera(Camera& camera);
    // Objects of the runtime this module serves.
    template <class T>
    bool Mine(const T& object) const {
        return !runtime_ || object.OwnerRuntime() == runtime_;
    }

    RenderBackend* backend_;
    const Runtime* runtime_;
    SpriteLibrary sprites_;
    MaterialLibrary materials_{sprites_};
    std::vector<std::pair<int, Overlay*>> overlays_;

    DrawList list_;
    DrawContext context_{list_, glm::mat4(1.0f)};
    OverlayCanvas canvas_{list_};
    RenderStats stats_;
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<ObjectId> simulating_;
    std::vector<std::pair<int, Overlay*>> overlaysNow_;
};

}  // namespace engine
