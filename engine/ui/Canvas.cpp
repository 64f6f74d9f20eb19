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
        if (type >= partByType.size()) partByType.resize(type + 1u, UiPart::Unknown);
        partByType[type] = part;
    }
    return part;
}

bool Near(float a, float b) {
    return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b));
}

}  // namespace

const std::string& RaycastHit::Name() const {
    static const std::string none;
    return gameObject ? gameObject->name : none;
}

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
    enabledCanvases.erase(std::remove(enabledCanvases.begin(), enabledCanvases.end(), this),
                          enabledCanvases.end());
}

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
    if (RectTransform* rect = rect_.Get(); rect && rect->drivingCanvas_ == this)
        rect->drivingCanvas_ = nullptr;
}

void Canvas::Fields(FieldVisitor& f) {
    f.Optional("referenceResolution", referenceResolution_);
    f.Optional("matchWidthOrHeight", match_);
    f.Optional("sortingOrder", sortingOrder_);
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
    sortingOrder_ = order;
}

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
    const float logWidth = std::log2(static_cast<float>(screenSize.x) / reference.x);
    const float logHeight = std::log2(static_cast<float>(screenSize.y) / reference.y);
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
    UiDrawContext context{this, ScaleFactor(), screenSize.y};
    auto draw = [&](GameObject& object, int) {
        for (const auto& component : object.Components()) {
            if (Classify(object, *component) != UiPart::Graphic) continue;
            auto* graphic = static_cast<Graphic*>(component.get());
            if (graphic->IsActiveAndEnabled()) graphic->Populate(list, context);
        }
    };
    Walk(*gameObject, 0, draw);
}

void Canvas::Raycast(glm::vec2 screenPoint, std::vector<RaycastHit>& hits) {
    RefreshRoot();
    if (isRoot_) PlaceOnScreen();
    int order = 0;
    auto test = [&](GameObject& object, int depth) {
        for (const auto& component : object.Components()) {
            if (Classify(object, *component) != UiPart::Graphic) continue;
            auto* graphic = static_cast<Graphic*>(component.get());
            if (!graphic->IsActiveAndEnabled()) continue;
            const int drawOrder = order++;
            if (graphic->RaycastTarget() && graphic->HitTest(screenPoint))
                hits.push_back({&object, graphic, this, depth, drawOrder, sortingOrder_});
        }
    };
    Walk(*gameObject, 0, test);
}

}  // namespace engine
