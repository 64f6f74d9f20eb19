#pragma once
// Canvas: the root of an interface. A root canvas covers the screen: it is laid out at its
// reference resolution (1080 x 1920 by default) and scaled to the screen by its match mode:
// blending between matching the width and matching the height (0 = width, 1 = height,
// logarithmically, so a screen twice as wide and half as tall as the reference scales by 1 at
// 0.5); expanding (the reference fits inside the screen, which is at least as large as the
// reference in both directions: a layout made for it holds on any shape); or shrinking (the
// screen fits inside the reference). Its object's
// Transform is placed at the screen centre with that scale, so interface world space is screen
// pixels from the bottom-left, the space Input::MousePosition reports.
//
// Root canvases draw in sorting order (then in the order they were enabled); inside a canvas,
// objects draw depth first in sibling order, each object's graphics in component order, later
// on top. A canvas below another canvas is part of it, drawn in place. A ScreenBlur on an object
// of the interface, while enabled, blurs and dims everything drawn before that object (the
// world and the interface below it), so what follows stands sharp over it.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;
class ScreenBlur;

// One graphic under a point.
struct RaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    const class Canvas* canvas = nullptr;
    // Levels below the canvas's own object: the canvas object is 0, its children 1, theirs 2.
    int depth = 0;
    int drawOrder = 0;     // position in its canvas's drawing order; higher draws on top
    int sortingOrder = 0;  // its canvas's

    const std::string& Name() const;
};

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Behaviour {
public:
    static constexpr glm::vec2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    // The output size in pixels; the app sets it at start and on every resize. 1080 x 1920
    // until set; sizes below 1 pixel count as 1.
    static void SetScreenSize(int width, int height);
    static glm::ivec2 ScreenSize();
    // Every enabled, active root canvas, in drawing order.
    static void RootCanvases(std::vector<Canvas*>& out);
    // Lays out every root canvas and appends what each draws to `list`, in drawing order (the
    // interface's part of a frame).
    static void DrawAll(DrawList& list);

    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution);
    ScreenMatchMode MatchMode() const { return matchMode_; }
    void SetMatchMode(ScreenMatchMode mode);
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's size in canvas units (the screen divided by the scale factor).
    glm::vec2 Size() const;
    bool IsRootCanvas() const { return isRoot_; }
    RectTransform* Rect() const;

    // Places a root canvas on the screen and brings every RectTransform below up to date.
    void ApplyLayout();
    // Lays out and appends every graphic that draws. The canvas keeps what it built and appends
    // that again while nothing it was made from has changed: the same graphics drawing in the
    // same order, each with its revision and its Transform's version, the layout, the screen.
    void Build(DrawList& list);
    // What the last Build appended.
    const DrawRecording& Built() const { return built_; }
    // Appends every raycast-target graphic under a screen point (pixels from the bottom-left)
    // in drawing order, bottom first.
    void Raycast(glm::vec2 screenPoint, std::vector<RaycastHit>& hits);

    // Leaves the list of enabled canvases even when freed without callbacks (runtime teardown).
    ~Canvas() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& fields) override;

private:
    void RefreshRoot();
    void PlaceOnScreen();
    template <class Visit>
    void Walk(GameObject& object, int depth, Visit& visit);
    // Whether the graphics below `object` still draw what they drew at the last build;
    // `next` counts the ones compared.
    bool StillAsBuilt(const GameObject& object, std::size_t& next) const;
    void Rebuild();
    // Appends one graphic's vertices and indices, kept in `from`, to `to`, block by block as
    // its mesh writer made them; `block` (with the vertex and index it starts at) is where to
    // start looking in `from`, as graphics are copied in order.
    struct BlockCursor {
        std::size_t block = 0, firstVertex = 0, firstIndex = 0;
    };
    static void AppendGraphic(const DrawRecording& from, std::size_t firstVertex,
                              std::size_t vertexCount, std::size_t firstIndex,
                              std::size_t indexCount, BlockCursor& cursor, DrawRecording& to);

    // One graphic of a build (or a blur), what it was drawn from and where its triangles are.
    struct Drawn {
        const Graphic* graphic = nullptr;
        std::uint64_t revision = 0;
        std::uint32_t transformVersion = 0;
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        const ScreenBlur* blur = nullptr;
        int iterations = 0;
        float spread = 0.0f;
        glm::vec4 dim{0.0f};
        bool Same(const Graphic& other) const;
        bool SameBlur(const ScreenBlur& other) const;
    };
    // Whether a blur in the interface draws now.
    static bool Blurs(const ScreenBlur& blur);

    glm::vec2 referenceResolution_ = DEFAULT_REFERENCE_RESOLUTION;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.5f;
    int sortingOrder_ = 0;
    bool isRoot_ = true;
    mutable float scale_ = 1.0f;
    mutable std::uint64_t scaleEpoch_ = 0;
    std::uint64_t enabledSerial_ = 0;
    mutable Ref<RectTransform> rect_;

    // The last build (indices from its own first vertex) and the one before, kept for its
    // memory and for the graphics that did not change.
    DrawRecording built_, previousBuild_;
    std::vector<Drawn> drawn_, previousDrawn_;
    bool hasBuild_ = false;
    std::uint64_t builtLayout_ = 0;  // the layout revision it was built at
    glm::ivec2 builtScreen_{0};
};

}  // namespace engine
