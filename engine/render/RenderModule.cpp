/*
 * Turns the state of the game objects into one DrawList per frame and hands it to the backend.
 * Animate steps the particle systems first; Render then advances trails, orders the cameras, has
 * DrawCamera cull, sort and draw for each, and lets the overlays add to the same list before it is
 * executed. The order of commands in the list is the order of painting, so the sequence of calls
 * decides what covers what. Working lists are members that are refilled each frame, which keeps
 * their storage.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenBlur.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Modules alive, oldest first; the last is current.
std::vector<RenderModule*>& Modules() {
    static std::vector<RenderModule*> modules;
    return modules;
}

// The design view's lines, each a thin quad of DebugLines::LINE_PIXELS across in screen space,
// so a guide reads the same at any zoom. The context is left mapping world to the screen.
void DrawDebugLines(DrawContext& context, const glm::mat4& worldToScreen) {
    static constexpr glm::vec2 UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::mat4 identity(1.0f);
    context.SetWorldToOutput(identity);
    for (const DebugLine& line : DebugLines::Lines()) {
        // Only x and y are kept and nothing is divided by w, so this relies on a matrix without
        // perspective.
        const glm::vec2 a(worldToScreen * glm::vec4(line.from, 1.0f));
        const glm::vec2 b(worldToScreen * glm::vec4(line.to, 1.0f));
        const glm::vec2 along = b - a;
        const float length = glm::length(along);
        // Written as a negation so that a NaN length is skipped as well as a zero one; the
        // division below needs a usable length.
        if (!(length > 0.0f) || !std::isfinite(length)) continue;
        // Perpendicular to the line, half the width long. For along = (30, 40), length 50 and a
        // width of 2 it is (-40, 30) * 0.02 = (-0.8, 0.6), one pixel to each side.
        const glm::vec2 side =
            glm::vec2(-along.y, along.x) * (0.5f * DebugLines::LINE_PIXELS / length);
        const glm::vec3 corners[4] = {glm::vec3(a - side, 0.0f), glm::vec3(b - side, 0.0f),
                                      glm::vec3(b + side, 0.0f), glm::vec3(a + side, 0.0f)};
        context.Quad(*Material::Default(), DrawImage{}, identity, corners, UVS, line.color);
    }
    context.SetWorldToOutput(worldToScreen);
}

}  // namespace

// The backend is kept by pointer and not owned, so it must outlive the module or be replaced
// first. Without a current runtime runtime_ stays null, and Mine then accepts the objects of every
// runtime.
RenderModule::RenderModule(RenderBackend& backend)
    : backend_(&backend), runtime_(Runtime::HasCurrent() ? &Runtime::Current() : nullptr) {
    Modules().push_back(this);
    Camera::SetScreenSize(backend.OutputSize());
}

RenderModule::~RenderModule() {
    std::erase(Modules(), this);
}

RenderModule* RenderModule::Current() {
    return Modules().empty() ? nullptr : Modules().back();
}

bool RenderModule::OpenArchives(const std::string& assetsFolder) {
    // Both archives are opened before the results are combined, so a failure with the images does
    // not keep the materials from opening.
    const bool images = sprites_.Open(assetsFolder + "/respack/images");
    const bool materials = materials_.Open(assetsFolder + "/respack/materials");
    return images && materials;
}

void RenderModule::AddOverlay(Overlay& overlay, int order) {
    // Makes adding an overlay a second time move it to the new order instead of drawing it twice.
    RemoveOverlay(overlay);
    // Finds the place behind entries of equal order: with orders 0, 5, 5, 9, a new 5 goes in at
    // index 3.
    const auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                                     [](int o, const auto& entry) { return o < entry.first; });
    overlays_.insert(at, {order, &overlay});
}

void RenderModule::RemoveOverlay(Overlay& overlay) {
    std::erase_if(overlays_, [&](const auto& entry) { return entry.second == &overlay; });
}

void RenderModule::Animate(float deltaTime) {
    // Stop actions may create, free or destroy systems: walk handles taken beforehand.
    simulating_.clear();
    for (ParticleSystem* system : ParticleSystem::All())
        if (system->IsActiveAndEnabled() && Mine(*system)) simulating_.push_back(system->Id());
    for (const ObjectId id : simulating_) {
        // Looked up and tested again because the stop action of a system earlier in the list may
        // have destroyed or deactivated this one. Systems created during the loop take their first
        // step next frame.
        auto* system = dynamic_cast<ParticleSystem*>(Object::Resolve(id));
        if (!system || !system->IsActiveAndEnabled()) continue;
        system->Simulate(system->main.useUnscaledTime ? Time::unscaledDeltaTime : deltaTime);
    }
}

void RenderModule::Render() {
    const glm::ivec2 size = backend_->OutputSize();
    Camera::SetScreenSize(size);
    list_.Reset(size);
    stats_ = {};

    for (TrailRenderer* trail : TrailRenderer::All())
        if (trail->IsActiveAndEnabled() && Mine(*trail)) trail->Advance(Time::time);

    cameras_.clear();
    for (Camera* camera : Camera::All())
        if (camera->IsActiveAndEnabled() && Mine(*camera)) cameras_.push_back(camera);
    // By depth, keeping ties as they are; an insertion sort, since std::stable_sort would take
    // a buffer from the heap every frame.
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    }
    // With no camera nothing else would clear the picture, and overlays would draw over undefined
    // content.
    if (cameras_.empty()) list_.Clear(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    for (Camera* camera : cameras_)
        DrawCamera(*camera);
    stats_.cameras = static_cast<int>(cameras_.size());

    // An overlay may remove itself (or others) while drawing.
    overlaysNow_ = overlays_;
    canvas_.Begin();
    for (const auto& [order, overlay] : overlaysNow_) {
        // Compares addresses only, without touching the overlay, which may be gone once it has
        // been removed. Overlays added during the loop wait for the next frame.
        const bool stillThere = std::any_of(overlays_.begin(), overlays_.end(),
                                            [&](const auto& e) { return e.second == overlay; });
        if (stillThere) overlay->DrawOverlay(canvas_);
    }

    backend_->Execute(list_);
    backend_->Present();
    DebugLines::Clear();  // added anew each frame
    stats_.batches = list_.BatchCount();
    stats_.runs = list_.Runs();
    // Has to follow Execute, since the backend's counts belong to its latest run.
    stats_.drawCalls = backend_->Stats().drawCalls;
    stats_.vertices = static_cast<int>(list_.Vertices().size());
    for (ParticleSystem* system : ParticleSystem::All())
        if (system->IsActiveAndEnabled() && Mine(*system))
            stats_.particles += system->ParticleCount();
}

void RenderModule::DrawCamera(Camera& camera) {
    // With other clear flags the picture of the cameras before stays underneath.
    if (camera.clearFlags == CameraClearFlags::SolidColor) list_.Clear(camera.backgroundColor);

    const Bounds view = camera.ViewBounds();
    const glm::vec3 eye = camera.transform->Position();
    const glm::vec3 forward = camera.transform->Forward();
    items_.clear();
    for (Renderer* renderer : Renderer::All()) {
        if (!renderer->IsActiveAndEnabled() || !Mine(*renderer) ||
            !camera.DrawsLayer(renderer->gameObject->layer))
            continue;
        const Bounds bounds = renderer->GetBounds();
        if (bounds.IsEmpty()) continue;  // nothing to draw
        if (!bounds.Overlaps2D(view)) {
            ++stats_.renderersCulled;
            continue;
        }
        // Signed distance along the view direction, not the straight distance: an eye at z = -10
        // looking along +z sees an object at z = 5 at depth 15, wherever it lies in x and y.
        float depth = glm::dot(renderer->transform->Position() - eye, forward);
        if (!std::isfinite(depth)) depth = 0.0f;  // keeps the sort's order strict
        items_.push_back({renderer, renderer->sortingOrder, depth, renderer->CreationOrder()});
    }
    // Creation numbers are unique, so no two items compare equal and std::sort gives the same
    // order every frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first
        return a.creation < b.creation;
    });

    context_.SetWorldToOutput(camera.WorldToScreenMatrix());
    for (const Item& item : items_)
        item.renderer->Draw(context_);
    stats_.renderersDrawn += static_cast<int>(items_.size());
    if (DebugLines::DesignView()) DrawDebugLines(context_, camera.WorldToScreenMatrix());

    // Appended after the debug lines, so the blur takes in everything listed so far, including
    // what earlier cameras drew.
    auto* blur = camera.gameObject->GetComponent<ScreenBlur>();
    if (blur && blur->IsActiveAndEnabled() && blur->HasEffect())
        list_.Blur(blur->ClampedIterations(), blur->ClampedSpread(), blur->dimColor);
}

}  // namespace engine
