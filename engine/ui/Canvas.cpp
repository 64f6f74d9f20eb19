/*
 * Lays out, draws and hit-tests the interface below a canvas object. DrawAll refreshes sizes,
 * gathers the root canvases in order and has each one Build: it places itself on the screen,
 * compares the tree with what it drew last, then replays the kept recording or makes a new one in
 * Rebuild. Layout, drawing and raycasting share Walk, which brings an object's rectangle up to
 * date before visiting it and then its children. The screen size, the list of enabled canvases and
 * the table of component kinds are file-level state common to all canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ScreenBlur.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields_internal.h"
#include "engine/ui/UiLayout_internal.h"
#include "engine/ui/UiMeshWriter.h"

namespace engine {

namespace {

// SetScreenSize keeps both sides at 1 or more, so the ratios in ScaleFactor stay positive and
// their logarithms finite.
glm::ivec2 screenSize{1080, 1920};
// Roots and nested canvases alike, in the order they were enabled. The pointers own nothing, so a
// canvas has to leave the list before its memory goes.
std::vector<Canvas*> enabledCanvases;
std::uint64_t nextEnabledSerial = 1;

// What a component is to the interface walks. Registered types are classified once by their
// registry slot; unregistered ones (rare: tests, tools) by a cast each time.
enum class UiPart : std::uint8_t { Unknown, Other, Rect, Graphic, Blur };
std::vector<UiPart> partByType;

// The answer is kept per type, so it may depend on nothing but the type; whether a component is
// enabled is left to the callers. They static_cast on the result without a further check.
UiPart Classify(const GameObject& object, Component& component) {
    // Every object's Transform comes first and carries no registry slot.
    if (&component == object.transform) return UiPart::Other;
    // Slot 0 stands for an unregistered type and stays out of the table, or all such types would
    // share one answer.
    const std::uint16_t type = component.TypeIndex();
    if (type != 0 && type < partByType.size() && partByType[type] != UiPart::Unknown)
        return partByType[type];
    UiPart part = UiPart::Other;
    if (dynamic_cast<RectTransform*>(&component))
        part = UiPart::Rect;
    else if (dynamic_cast<Graphic*>(&component))
        part = UiPart::Graphic;
    else if (dynamic_cast<ScreenBlur*>(&component))
        part = UiPart::Blur;
    if (type != 0) {
        // Slot 9 needs ten entries. The slots skipped over are filled with Unknown, so they are
        // classified when first met.
        if (type >= partByType.size()) partByType.resize(type + 1u, UiPart::Unknown);
        partByType[type] = part;
    }
    return part;
}

// The tolerance grows with b but not below 1e-4: around 540 it is 0.054, around 0.5 it is 0.0001.
bool Near(float a, float b) {
    return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b));
}

}  // namespace

// Returns a reference, so the empty name is a static that outlives the call.
const std::string& RaycastHit::Name() const {
    static const std::string none;
    return gameObject ? gameObject->name : none;
}

// Compares after clamping, so setting 0 x 0 again, stored as 1 x 1, does not invalidate the layout
// a second time.
void Canvas::SetScreenSize(int width, int height) {
    const glm::ivec2 size{std::max(width, 1), std::max(height, 1)};
    if (size != screenSize) detail::InvalidateLayout();
    screenSize = size;
}

glm::ivec2 Canvas::ScreenSize() {
    return screenSize;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : enabledCanvases) {
        // Root state depends on the canvases above, which may have been moved or switched off
        // since it was last worked out.
        canvas->RefreshRoot();
        if (canvas->isRoot_) out.push_back(canvas);
    }
    // A total order (serials are unique), so a plain sort is stable and allocates nothing.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        // OnEnable hands out a new serial each time, so switching a canvas off and on moves it
        // above others of the same sorting order.
        return a->enabledSerial_ < b->enabledSerial_;
    });
}

Canvas::~Canvas() {
    enabledCanvases.erase(std::remove(enabledCanvases.begin(), enabledCanvases.end(), this),
                          enabledCanvases.end());
}

// Rect() adds a RectTransform when the object has none, so there is one to link to. OnDestroy
// undoes the link.
void Canvas::Awake() {
    RectTransform* rect = Rect();
    rect->drivingCanvas_ = this;
}

void Canvas::OnEnable() {
    enabledSerial_ = nextEnabledSerial++;
    enabledCanvases.push_back(this);
    ApplyLayout();
}

void Canvas::OnDisable() {
    enabledCanvases.erase(std::remove(enabledCanvases.begin(), enabledCanvases.end(), this),
                          enabledCanvases.end());
}

void Canvas::OnDestroy() {
    // Reads rect_ directly because Rect() could add a component to an object being destroyed. A
    // link that now points to another canvas is left alone.
    if (RectTransform* rect = rect_.Get(); rect && rect->drivingCanvas_ == this)
        rect->drivingCanvas_ = nullptr;
}

void Canvas::Fields(FieldVisitor& f) {
    f.Optional("referenceResolution", referenceResolution_);
    detail::OptionalEnum(f, *this, "screenMatchMode", matchMode_, ScreenMatchMode::Shrink,
                         ScreenMatchMode::MatchWidthOrHeight);
    f.Optional("matchWidthOrHeight", match_);
    f.Optional("sortingOrder", sortingOrder_);
    // Reading fills the members without going through the setters, so the layout is invalidated
    // here. It also skips the clamp on match_, which is why ScaleFactor clamps it again.
    if (f.IsReading()) detail::InvalidateLayout();
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    referenceResolution_ = resolution;
    detail::InvalidateLayout();
}

void Canvas::SetMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    detail::InvalidateLayout();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    detail::InvalidateLayout();
}

// Needs no invalidation: the order is read afresh on each sort and raycast, and it moves whole
// canvases without changing what they built.
void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
}

// Keeps the rectangle it finds in rect_. When that reference is empty it searches the object again
// and adds a RectTransform if needed, so this const method can change the object.
RectTransform* Canvas::Rect() const {
    if (RectTransform* rect = rect_.Get()) return rect;
    RectTransform* rect = gameObject->GetComponent<RectTransform>();
    if (!rect) rect = gameObject->AddComponent<RectTransform>();
    rect_ = rect;
    return rect;
}

// The scale is kept for one layout epoch, so a change to anything it is made from (reference size,
// mode, match, screen) must invalidate the layout, or the old value is returned.
float Canvas::ScaleFactor() const {
    if (scaleEpoch_ == detail::LayoutEpoch()) return scale_;
    // A reference size that is not positive would divide by zero: treat it as the default.
    const glm::vec2 reference = (referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f)
                                    ? referenceResolution_
                                    : DEFAULT_REFERENCE_RESOLUTION;
    // A 1440 x 1920 screen with a 1080 x 1920 reference gives 1.333 by width and 1 by height.
    // Expand takes 1, a canvas of 1440 x 1920 units; Shrink takes 1.333, a canvas of 1080 x 1440.
    const float byWidth = static_cast<float>(screenSize.x) / reference.x;
    const float byHeight = static_cast<float>(screenSize.y) / reference.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            scale_ = std::min(byWidth, byHeight);
            break;
        case ScreenMatchMode::Shrink:
            scale_ = std::max(byWidth, byHeight);
            break;
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blends the exponents, not the ratios: with 2 by width and 1 by height the logarithms
            // are 1 and 0, so a match of 0.25 gives 2^0.75, about 1.68, where a plain blend would
            // give 1.75.
            const float logWidth = std::log2(byWidth), logHeight = std::log2(byHeight);
            const float match = std::clamp(match_, 0.0f, 1.0f);
            scale_ = std::exp2(logWidth + (logHeight - logWidth) * match);
            break;
        }
    }
    scaleEpoch_ = detail::LayoutEpoch();
    return scale_;
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(screenSize) / ScaleFactor();
}

// One enabled canvas anywhere above makes this one nested. A canvas above that is switched off
// does not count, so this one acts as a root meanwhile.
void Canvas::RefreshRoot() {
    isRoot_ = true;
    for (GameObject* up = gameObject->Parent(); up; up = up->Parent()) {
        if (const Canvas* above = up->GetComponent<Canvas>(); above && above->Enabled()) {
            isRoot_ = false;
            return;
        }
    }
}

void Canvas::PlaceOnScreen() {
    const float scale = ScaleFactor();
    const glm::vec3 centre(static_cast<float>(screenSize.x) * 0.5f,
                           static_cast<float>(screenSize.y) * 0.5f, 0.0f);
    const Transform* parent = transform->Parent();
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // Divides the parent's scale out so that the world scale comes to the canvas scale: 1.5 under
    // a parent scaled by 3 needs a local 0.5. Depth ends at a world scale of 1.
    const glm::vec3 localScale(scale / parentScale.x, scale / parentScale.y, 1.0f / parentScale.z);
    const glm::vec3 current = transform->LocalScale();
    // Writes only when the difference is more than rounding, since kept graphics are matched by
    // transform version and a needless write could cost a rebuild.
    if (!Near(current.x, localScale.x) || !Near(current.y, localScale.y) ||
        !Near(current.z, localScale.z))
        transform->SetLocalScale(localScale);
    const glm::vec3 position = transform->Position();
    if (!Near(position.x, centre.x) || !Near(position.y, centre.y) || position.z != 0.0f)
        transform->SetPosition(centre);
}

// Depth first, parent before children, so a visitor sees rectangles already laid out from the top
// down to its object. An inactive object ends its whole branch.
template <class Visit>
void Canvas::Walk(GameObject& object, int depth, Visit& visit) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (Classify(object, *component) == UiPart::Rect) {
            static_cast<RectTransform*>(component.get())->ApplyLayout();
            break;
        }
    }
    visit(object, depth);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Walk(*object.Child(i), depth + 1, visit);
}

void Canvas::ApplyLayout() {
    // Placement comes before the walk, so the rectangles below are laid out under the final scale
    // and position. A nested canvas skips it and lays out just its own branch.
    RefreshRoot();
    if (isRoot_) PlaceOnScreen();
    auto nothing = [](GameObject&, int) {};
    Walk(*gameObject, 0, nothing);
}

void Canvas::DrawAll(DrawList& list) {
    // Kept between frames, so gathering the canvases stops allocating once the vector has grown.
    thread_local std::vector<Canvas*> canvases;
    // Once a frame, so a reparented rectangle never keeps a stale size for long.
    detail::RefreshSizes();
    RootCanvases(canvases);
    for (Canvas* canvas : canvases)
        canvas->Build(list);
}

void Canvas::Build(DrawList& list) {
    RefreshRoot();
    if (isRoot_) PlaceOnScreen();
    std::size_t compared = 0;
    // The tree is compared last, after the cheap checks. The count matters too: if the last of
    // five graphics was switched off, the other four all match, and only 4 against 5 shows the
    // change.
    const bool same = hasBuild_ && builtLayout_ == detail::LayoutRevision() &&
                      builtScreen_ == screenSize && StillAsBuilt(*gameObject, compared) &&
                      compared == drawn_.size();
    if (!same) Rebuild();
    list.Replay(built_);
}

// `next` runs through drawn_ in step with the walk, across all levels of the recursion, so an
// added or reordered graphic meets the wrong entry. This needs the same order and the same skips
// as the drawing in Rebuild; change both together.
bool Canvas::StillAsBuilt(const GameObject& object, std::size_t& next) const {
    // The same walk as drawing, without laying out: a layout that changes moves a version or
    // the layout revision, so nothing here would move.
    if (!object.ActiveInHierarchy()) return true;
    for (const auto& component : object.Components()) {
        const UiPart part = Classify(object, *component);
        if (part == UiPart::Blur) {
            const auto* blur = static_cast<const ScreenBlur*>(component.get());
            if (!Blurs(*blur)) continue;
            // Running out of entries means something new draws after all that was built; testing
            // it first keeps the read inside drawn_.
            if (next == drawn_.size() || !drawn_[next++].SameBlur(*blur)) return false;
            continue;
        }
        if (part != UiPart::Graphic) continue;
        const auto* graphic = static_cast<const Graphic*>(component.get());
        if (!graphic->IsActiveAndEnabled()) continue;
        if (next == drawn_.size() || !drawn_[next++].Same(*graphic)) return false;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (!StillAsBuilt(*object.Child(i), next)) return false;
    return true;
}

bool Canvas::Drawn::Same(const Graphic& other) const {
    // A blur's entry has a null `graphic`, so a graphic that takes a blur's place does not match
    // it.
    return graphic == &other && revision == other.Revision() &&
           transformVersion == other.transform->Version();
}

bool Canvas::Drawn::SameBlur(const ScreenBlur& other) const {
    // Compares the clamped values, the ones drawn with, so a setting that changes but clamps to
    // the same result keeps the build.
    return blur == &other && iterations == other.ClampedIterations() &&
           spread == other.ClampedSpread() && dim == other.dimColor;
}

bool Canvas::Blurs(const ScreenBlur& blur) {
    return blur.IsActiveAndEnabled() && blur.HasEffect();
}

void Canvas::Rebuild() {
    // Graphics that kept their revision and version in the same place of the drawing order
    // are copied from the last build instead of being made again (while the layout and screen
    // are the same).
    const bool reuse =
        hasBuild_ && builtLayout_ == detail::LayoutRevision() && builtScreen_ == screenSize;
    // Swapped before clearing, so the last build stays readable as the source of copies while
    // built_ is filled.
    std::swap(built_, previousBuild_);
    std::swap(drawn_, previousDrawn_);
    built_.Clear();
    drawn_.clear();
    // One cursor serves the whole rebuild and only moves forward, which works because copies are
    // taken from rising places in previousDrawn_.
    BlockCursor cursor;
    UiDrawContext context{this, ScaleFactor(), screenSize.y};
    auto draw = [&](GameObject& object, int) {
        for (const auto& component : object.Components()) {
            const UiPart part = Classify(object, *component);
            if (part == UiPart::Blur) {
                // Everything drawn so far (the world and the interface below) lies behind it.
                const auto* blur = static_cast<const ScreenBlur*>(component.get());
                if (!Blurs(*blur)) continue;
                // A blur takes an entry of its own without vertices, so it counts in the places of
                // the graphics after it.
                Drawn drawn{};
                drawn.blur = blur;
                drawn.iterations = blur->ClampedIterations();
                drawn.spread = blur->ClampedSpread();
                drawn.dim = blur->dimColor;
                drawn.firstVertex = built_.vertices.size();
                drawn.firstIndex = built_.indices.size();
                built_.AppendBlur(drawn.iterations, drawn.spread, drawn.dim);
                drawn_.push_back(drawn);
                continue;
            }
            if (part != UiPart::Graphic) continue;
            auto* graphic = static_cast<Graphic*>(component.get());
            if (!graphic->IsActiveAndEnabled()) continue;
            const std::size_t at = drawn_.size();
            Drawn drawn{};
            drawn.graphic = graphic;
            drawn.firstVertex = built_.vertices.size();
            drawn.firstIndex = built_.indices.size();
            // Matching is by place: a graphic inserted at place 2 shifts the later ones, which are
            // then populated again, while unchanged ones at 0 and 1 are still copied.
            if (reuse && at < previousDrawn_.size() && previousDrawn_[at].Same(*graphic)) {
                const Drawn& old = previousDrawn_[at];
                AppendGraphic(previousBuild_, old.firstVertex, old.vertexCount, old.firstIndex,
                              old.indexCount, cursor, built_);
            } else {
                graphic->Populate(built_, context);
            }
            // Taken after drawing: the graphic's world matrix is up to date now, so any later
            // move of it or of a parent moves the version again.
            drawn.revision = graphic->Revision();
            drawn.transformVersion = graphic->transform->Version();
            // A graphic that drew nothing gets counts of 0 but keeps its entry, as StillAsBuilt
            // expects one for each enabled graphic.
            drawn.vertexCount = built_.vertices.size() - drawn.firstVertex;
            drawn.indexCount = built_.indices.size() - drawn.firstIndex;
            drawn_.push_back(drawn);
        }
    };
    Walk(*gameObject, 0, draw);
    // Read after the walk, so a revision moved by laying out during it belongs to this build and
    // does not force the next one.
    builtLayout_ = detail::LayoutRevision();
    builtScreen_ = screenSize;
    hasBuild_ = true;
}

void Canvas::AppendGraphic(const DrawRecording& from, std::size_t firstVertex,
                           std::size_t vertexCount, std::size_t firstIndex, std::size_t indexCount,
                           BlockCursor& cursor, DrawRecording& to) {
    if (vertexCount == 0) return;  // drew nothing: nothing to keep
    // The graphic's range is cut at block edges, and each piece keeps its block's texture,
    // material and blend. Vertices 6 to 13 over blocks of 8 and 10 vertices become two pieces, 6
    // to 7 and 8 to 13.
    const std::size_t vertexEnd = firstVertex + vertexCount, indexEnd = firstIndex + indexCount;
    // The blocks the graphic's vertices lie in; its triangles use only its own vertices, and
    // in each block only the ones of that block.
    for (; cursor.block < from.blocks.size() && cursor.firstVertex < vertexEnd; ++cursor.block) {
        const DrawRecording::Block& block = from.blocks[cursor.block];
        const std::size_t blockVertexEnd = cursor.firstVertex + block.vertexCount;
        const std::size_t blockIndexEnd = cursor.firstIndex + block.indexCount;
        // Blocks that end before the graphic are stepped over: the cursor lags behind when
        // graphics in between were populated again instead of copied.
        if (blockVertexEnd > firstVertex) {
            const std::size_t v0 = std::max(cursor.firstVertex, firstVertex);
            const std::size_t v1 = std::min(blockVertexEnd, vertexEnd);
            // A block can hold triangles of several graphics. With block indices 0 to 29 and the
            // graphic's 12 to 17, the clamps leave 12 to 17.
            const std::size_t i0 = std::clamp(cursor.firstIndex, firstIndex, indexEnd);
            const std::size_t i1 = std::clamp(blockIndexEnd, firstIndex, indexEnd);
            const DrawSpan span = to.Append(block.texture, block.material, block.blend,
                                            static_cast<int>(v1 - v0), static_cast<int>(i1 - i0));
            std::copy(from.vertices.begin() + static_cast<std::ptrdiff_t>(v0),
                      from.vertices.begin() + static_cast<std::ptrdiff_t>(v1), span.vertices);
            // Indices count from the block's first vertex, there and here.
            const int shift = span.baseVertex - static_cast<int>(v0 - cursor.firstVertex);
            // If the piece starts 2 vertices into its old block and lands at base vertex 10, the
            // shift is 8, so old index 2 becomes 10.
            for (std::size_t i = i0; i < i1; ++i)
                span.indices[i - i0] = from.indices[i] + shift;
        }
        if (blockVertexEnd > vertexEnd) break;  // the rest of this block is the next graphic's
        cursor.firstVertex = blockVertexEnd;
        cursor.firstIndex = blockIndexEnd;
    }
}

void Canvas::Raycast(glm::vec2 screenPoint, std::vector<RaycastHit>& hits) {
    // Placed and laid out here as well, so a touch is tested against current rectangles without
    // waiting for the next Build.
    RefreshRoot();
    if (isRoot_) PlaceOnScreen();
    int order = 0;
    auto test = [&](GameObject& object, int depth) {
        for (const auto& component : object.Components()) {
            if (Classify(object, *component) != UiPart::Graphic) continue;
            auto* graphic = static_cast<Graphic*>(component.get());
            if (!graphic->IsActiveAndEnabled()) continue;
            // Counted before the raycast test, so graphics that ignore touches take a number too:
            // if the second of three does, the hits carry 0 and 2.
            const int drawOrder = order++;
            if (graphic->RaycastTarget() && graphic->HitTest(screenPoint))
                hits.push_back({&object, graphic, this, depth, drawOrder, sortingOrder_});
        }
    };
    Walk(*gameObject, 0, test);
}

}  // namespace engine
