/*
 * Lays out a tree of interface objects, draws it into a UiDrawList and finds the graphics under a
 * screen point. Drawing, hit testing and layout each check for an enabled canvas above, put a root
 * canvas on the screen and then walk the tree, parents before children. Build keeps its last list
 * with a revision and transform version per graphic, and makes a new one only when something no
 * longer matches. The screen size and the list of enabled canvases are shared by all canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout_internal.h"

namespace engine {

namespace {

glm::ivec2 screenSize{1080, 1920};
std::vector<Canvas*> enabledCanvases;
std::uint64_t nextEnabledSerial = 1;

// What a component is to the interface walks. Registered types are classified once by their
// registry slot; unregistered ones (rare: tests, tools) by a cast each time.
enum class UiPart : std::uint8_t { Unknown, Other, Rect, Graphic };
std::vector<UiPart> partByType;

UiPart Classify(const GameObject& object, Component& component) {
    // Every object's Transform comes first and carries no registry slot.
    if (&component == object.transform) return UiPart::Other;
    const std::uint16_t type = component.TypeIndex();
    if (type != 0 && type < partByType.size() && partByType[type] != UiPart::Unknown)
        return partByType[type];
    UiPart part = UiPart::Other;
    if (dynamic_cast<RectTransform*>(&component))
        part = UiPart::Rect;
    else if (dynamic_cast<Graphic*>(&component))
        part = UiPart::Graphic;
    if (type != 0) {
        // Slots not met yet stay Unknown: when a table of 4 grows for type 9 it gets size 10, and
        // slots 4 to 8 are classified later.
        if (type >= partByType.size()) partByType.resize(type + 1u, UiPart::Unknown);
        partByType[type] = part;
    }
    return part;
}

// The tolerance is 1e-4 up to a size of 1 and grows with b beyond it: at b = 540 a difference of
// 0.054 still counts as near.
bool Near(float a, float b) {
    return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b));
}

}  // namespace

const std::string& RaycastHit::Name() const {
    static const std::string none;
    return gameObject ? gameObject->name : none;
}

void Canvas::SetScreenSize(int width, int height) {
    // At least 1 on each side, because ScaleFactor takes the logarithm of both.
    const glm::ivec2 size{std::max(width, 1), std::max(height, 1)};
    if (size != screenSize) detail::InvalidateLayout();
    screenSize = size;
}

glm::ivec2 Canvas::ScreenSize() {
    return screenSize;
}

// Refills `out`, lowest sorting order first and equal orders by time of enabling. Nested canvases
// are left out, since the walk of the root above them already passes through their objects.
void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : enabledCanvases) {
        canvas->RefreshRoot();
        if (canvas->isRoot_) out.push_back(canvas);
    }
    // A total order (serials are unique), so a plain sort is stable and allocates nothing.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->enabledSerial_ < b->enabledSerial_;
    });
}

Canvas::~Canvas() {
    // The list holds raw pointers, so a canvas destroyed while still listed must leave it here. If
    // OnDisable already removed it, this does nothing.
    enabledCanvases.erase(std::remove(enabledCanvases.begin(), enabledCanvases.end(), this),
                          enabledCanvases.end());
}

void Canvas::Awake() {
    RectTransform* rect = Rect();
    rect->drivingCanvas_ = this;
}

void Canvas::OnEnable() {
    // A fresh serial each time: a canvas switched off and on again moves behind the others of
    // equal sorting order in the list, so after them in RootCanvases.
    enabledSerial_ = nextEnabledSerial++;
    enabledCanvases.push_back(this);
    ApplyLayout();
}

void Canvas::OnDisable() {
    enabledCanvases.erase(std::remove(enabledCanvases.begin(), enabledCanvases.end(), this),
                          enabledCanvases.end());
}

void Canvas::OnDestroy() {
    // Reads rect_ directly, as Rect() could add a component to an object being destroyed. The link
    // is cleared only if it still points to this canvas.
    if (RectTransform* rect = rect_.Get(); rect && rect->drivingCanvas_ == this)
        rect->drivingCanvas_ = nullptr;
}

void Canvas::Fields(FieldVisitor& f) {
    f.Optional("referenceResolution", referenceResolution_);
    f.Optional("matchWidthOrHeight", match_);
    f.Optional("sortingOrder", sortingOrder_);
    // Loaded values bypass the setters, so the invalidation they do is needed here too.
    if (f.IsReading()) detail::InvalidateLayout();
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    referenceResolution_ = resolution;
    detail::InvalidateLayout();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    detail::InvalidateLayout();
}

void Canvas::SetSortingOrder(int order) {
    // Layout does not use the order, and sorting and hit tests read it afresh, so nothing is
    // invalidated.
    sortingOrder_ = order;
}

// Adds the RectTransform if the object has none, despite being const, and looks it up again once
// the cached reference is empty.
RectTransform* Canvas::Rect() const {
    if (RectTransform* rect = rect_.Get()) return rect;
    RectTransform* rect = gameObject->GetComponent<RectTransform>();
    if (!rect) rect = gameObject->AddComponent<RectTransform>();
    rect_ = rect;
    return rect;
}

float Canvas::ScaleFactor() const {
    if (scaleEpoch_ == detail::LayoutEpoch()) return scale_;
    // A reference size that is not positive would divide by zero: treat it as the default.
    const glm::vec2 reference = (referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f)
                                    ? referenceResolution_
                                    : DEFAULT_REFERENCE_RESOLUTION;
    // The two ratios are blended as logarithms, so twice as wide and half as high cancel out at
    // match 0.5. Screen 1080x1920 with reference 1080x480 gives 0 and 2; match 0.5 gives 1, a
    // scale of 2, where a plain average would give 2.5.
    const float logWidth = std::log2(static_cast<float>(screenSize.x) / reference.x);
    const float logHeight = std::log2(static_cast<float>(screenSize.y) / reference.y);
    // Fields can load a value outside 0 to 1.
    const float match = std::clamp(match_, 0.0f, 1.0f);
    scale_ = std::exp2(logWidth + (logHeight - logWidth) * match);
    scaleEpoch_ = detail::LayoutEpoch();
    return scale_;
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(screenSize) / ScaleFactor();
}

void Canvas::RefreshRoot() {
    isRoot_ = true;
    for (GameObject* up = gameObject->Parent(); up; up = up->Parent()) {
        if (const Canvas* above = up->GetComponent<Canvas>(); above && above->Enabled()) {
            isRoot_ = false;
            return;
        }
    }
}

// Divides the parent's scale out so that the canvas ends up at the wanted scale in the world:
// scale 2 under a parent of 4 gives a local 0.5. The transform is written only on a real
// difference, since a needless write could move the versions Build compares and force a rebuild.
void Canvas::PlaceOnScreen() {
    const float scale = ScaleFactor();
    const glm::vec3 centre(static_cast<float>(screenSize.x) * 0.5f,
                           static_cast<float>(screenSize.y) * 0.5f, 0.0f);
    const Transform* parent = transform->Parent();
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    const glm::vec3 localScale(scale / parentScale.x, scale / parentScale.y, 1.0f / parentScale.z);
    const glm::vec3 current = transform->LocalScale();
    if (!Near(current.x, localScale.x) || !Near(current.y, localScale.y) ||
        !Near(current.z, localScale.z))
        transform->SetLocalScale(localScale);
    const glm::vec3 position = transform->Position();
    if (!Near(position.x, centre.x) || !Near(position.y, centre.y) || position.z != 0.0f)
        transform->SetPosition(centre);
}

// Lays out each active object's first RectTransform before visiting it and its children, so both
// see a current rectangle. An inactive object is skipped with its whole subtree. Build and Raycast
// rely on this one order.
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
    RefreshRoot();
    if (isRoot_) PlaceOnScreen();
    auto nothing = [](GameObject&, int) {};
    Walk(*gameObject, 0, nothing);
}

void Canvas::Build(UiDrawList& list) {
    RefreshRoot();
    if (isRoot_) PlaceOnScreen();
    list.screenWidth = screenSize.x;
    list.screenHeight = screenSize.y;
    std::size_t compared = 0;
    // The cheap tests come first, and the tree is compared only if they pass. The final count
    // catches graphics missing at the end: if the last of 5 was disabled, the other 4 all match
    // but compared is 4.
    const bool same = built_ && builtLayout_ == detail::LayoutRevision() &&
                      builtScreen_ == screenSize && StillAsBuilt(*gameObject, compared) &&
                      compared == drawn_.size();
    if (!same) Rebuild();
    // Appends to `list` without clearing it, so what the caller already holds there stays.
    std::size_t command = 0;
    AppendTriangles(builtList_, 0, builtList_.vertices.size(), 0, builtList_.indices.size(),
                    command, list);
}

// `next` is the position in drawn_ carried through the whole recursion. Inactive objects and
// disabled graphics do not advance it, so a graphic that vanished shows up as a mismatch further
// on or in the final count.
bool Canvas::StillAsBuilt(const GameObject& object, std::size_t& next) const {
    // The same walk as drawing, without laying out: a layout that changes moves a version or
    // the layout revision, so nothing here would move.
    if (!object.ActiveInHierarchy()) return true;
    for (const auto& component : object.Components()) {
        if (Classify(object, *component) != UiPart::Graphic) continue;
        const auto* graphic = static_cast<const Graphic*>(component.get());
        if (!graphic->IsActiveAndEnabled()) continue;
        if (next == drawn_.size() || !drawn_[next++].Same(*graphic)) return false;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (!StillAsBuilt(*object.Child(i), next)) return false;
    return true;
}

bool Canvas::Drawn::Same(const Graphic& other) const {
    // The stored pointer is only compared, not followed, as its graphic may be gone by now.
    return graphic == &other && revision == other.Revision() &&
           transformVersion == other.transform->Version();
}

void Canvas::Rebuild() {
    // Graphics that kept their revision and version in the same place of the drawing order
    // are copied from the last build instead of being made again (while the layout and screen
    // are the same).
    const bool reuse =
        built_ && builtLayout_ == detail::LayoutRevision() && builtScreen_ == screenSize;
    // Swapping keeps the last build readable as the source for copies and lets both lists reuse
    // their memory.
    std::swap(builtList_, previousList_);
    std::swap(drawn_, previousDrawn_);
    builtList_.Clear();
    builtList_.screenWidth = screenSize.x;
    builtList_.screenHeight = screenSize.y;
    drawn_.clear();
    std::size_t previousCommand = 0;
    UiDrawContext context{this, ScaleFactor(), screenSize.y};
    auto draw = [&](GameObject& object, int) {
        for (const auto& component : object.Components()) {
            if (Classify(object, *component) != UiPart::Graphic) continue;
            auto* graphic = static_cast<Graphic*>(component.get());
            if (!graphic->IsActiveAndEnabled()) continue;
            const std::size_t at = drawn_.size();
            Drawn drawn{graphic, 0, 0, builtList_.vertices.size(), 0, builtList_.indices.size(), 0};
            // Matching goes by position, so a graphic inserted at position 2 makes those behind it
            // populate again even if they did not change.
            if (reuse && at < previousDrawn_.size() && previousDrawn_[at].Same(*graphic)) {
                const Drawn& old = previousDrawn_[at];
                AppendTriangles(previousList_, old.firstVertex, old.vertexCount, old.firstIndex,
                                old.indexCount, previousCommand, builtList_);
            } else {
                graphic->Populate(builtList_, context);
            }
            // Taken after drawing: the graphic's world matrix is up to date now, so any later
            // move of it or of a parent moves the version again.
            drawn.revision = graphic->Revision();
            drawn.transformVersion = graphic->transform->Version();
            drawn.vertexCount = builtList_.vertices.size() - drawn.firstVertex;
            drawn.indexCount = builtList_.indices.size() - drawn.firstIndex;
            drawn_.push_back(drawn);
        }
    };
    Walk(*gameObject, 0, draw);
    // Read after the walk, because layout done during it can move the revision; an earlier value
    // would make the next Build start over.
    builtLayout_ = detail::LayoutRevision();
    builtScreen_ = screenSize;
    built_ = true;
}

// `from` and `to` must be different lists, since growing `to` can move its data. Indices are
// shifted to the new vertex positions: vertices from 40 copied to 10 give a shift of -30, so index
// 42 becomes 12.
void Canvas::AppendTriangles(const UiDrawList& from, std::size_t firstVertex,
                             std::size_t vertexCount, std::size_t firstIndex,
                             std::size_t indexCount, std::size_t& command, UiDrawList& to) {
    const auto shift = static_cast<int>(to.vertices.size()) - static_cast<int>(firstVertex);
    const auto toFirstIndex = static_cast<std::uint32_t>(to.indices.size());
    to.vertices.insert(to.vertices.end(), from.vertices.begin() + firstVertex,
                       from.vertices.begin() + firstVertex + vertexCount);
    to.indices.resize(to.indices.size() + indexCount);
    int* out = to.indices.data() + toFirstIndex;
    const int* in = from.indices.data() + firstIndex;
    for (std::size_t i = 0; i < indexCount; ++i)
        out[i] = in[i] + shift;
    // The commands over these indices; `command` moves on through `from`, as callers copy
    // their ranges in order.
    const std::size_t end = firstIndex + indexCount;
    // Each command is cut to the range. For indices 6 to 18, a command over 0 to 12 yields 6 to
    // 12, and one over 12 to 30 yields 12 to 18 and stays current for the next call.
    for (; indexCount > 0 && command < from.commands.size(); ++command) {
        const UiDrawCommand& source = from.commands[command];
        const std::size_t sourceEnd = std::size_t{source.firstIndex} + source.indexCount;
        // Lies before the range, as happens when a graphic in between was populated instead of
        // copied.
        if (sourceEnd <= firstIndex) continue;
        if (source.firstIndex >= end) break;
        const std::size_t lo = std::max<std::size_t>(source.firstIndex, firstIndex);
        const std::size_t hi = std::min(sourceEnd, end);
        const UiDrawCommand piece{source.texture,
                                  toFirstIndex + static_cast<std::uint32_t>(lo - firstIndex),
                                  static_cast<std::uint32_t>(hi - lo)};
        // As the mesh writer does: consecutive triangles on one texture share a command.
        UiDrawCommand* last = to.commands.empty() ? nullptr : &to.commands.back();
        if (last && last->texture == piece.texture &&
            last->firstIndex + last->indexCount == piece.firstIndex) {
            last->indexCount += piece.indexCount;
        } else {
            to.commands.push_back(piece);
        }
        if (sourceEnd > end) break;  // the rest of this command belongs to the next range
    }
}

// Adds hits in drawing order, the topmost of this canvas last, and leaves earlier entries in
// `hits` alone.
void Canvas::Raycast(glm::vec2 screenPoint, std::vector<RaycastHit>& hits) {
    RefreshRoot();
    if (isRoot_) PlaceOnScreen();
    int order = 0;
    auto test = [&](GameObject& object, int depth) {
        for (const auto& component : object.Components()) {
            if (Classify(object, *component) != UiPart::Graphic) continue;
            auto* graphic = static_cast<Graphic*>(component.get());
            if (!graphic->IsActiveAndEnabled()) continue;
            // Counted before the target test, so the number is the graphic's place among all drawn
            // ones, not among the hits.
            const int drawOrder = order++;
            if (graphic->RaycastTarget() && graphic->HitTest(screenPoint))
                hits.push_back({&object, graphic, this, depth, drawOrder, sortingOrder_});
        }
    };
    Walk(*gameObject, 0, test);
}

}  // namespace engine
