/*
 * Turns the skeleton mesh of a neighbouring renderer into textured triangles for the interface.
 * LateUpdate rebuilds the mesh each frame and marks the graphic changed when the mesh revision
 * differs from the one last drawn; Populate then writes the triangles. Between the two sits
 * PrepareBatches, which keeps scaled copies of the mesh keyed by revision, scale and render
 * module, so a redraw with none of these changed only writes the stored batches again.
 */
#include "engine/ui/SkeletonGraphic.h"

#include <cmath>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiMeshWriter.h"

namespace engine {

void SkeletonGraphic::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f.Optional("unitScale", unitScale_);
    if (f.IsReading()) SetUnitScale(unitScale_);
}

void SkeletonGraphic::SetUnitScale(float scale) {
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would pass.
    // Fields stores the raw value it read and then comes through here, so bad data is replaced
    // too.
    if (!std::isfinite(scale) || scale <= 0.0f) {
        LogError("SkeletonGraphic %s: unitScale %g is no size; using %g",
                 gameObject ? gameObject->Path().c_str() : "?", scale, DEFAULT_UNIT_SCALE);
        scale = DEFAULT_UNIT_SCALE;
    }
    unitScale_ = scale;
    MarkChanged();
}

SkeletonRenderer* SkeletonGraphic::Figure() const {
    // While no renderer is held the lookup runs again on every call, so callers must still handle
    // null.
    if (SkeletonRenderer* figure = figure_.Get()) return figure;
    SkeletonRenderer* figure = gameObject->GetComponent<SkeletonRenderer>();
    figure_ = figure;
    return figure;
}

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    if (SkeletonRenderer* figure = Figure()) {
        figure->SetEnabled(false);  // the interface draws it
    } else {
        LogError("SkeletonGraphic %s: no SkeletonRenderer on its object; nothing is drawn",
                 gameObject->Path().c_str());
    }
}

void SkeletonGraphic::LateUpdate() {
    SkeletonRenderer* figure = Figure();
    if (!figure) return;
    figure->BuildMesh();
    // Populate records the revision it drew as well, so a mesh that has already been drawn does
    // not cause another redraw here.
    if (figure->MeshRevision() != drawnRevision_) {
        drawnRevision_ = figure->MeshRevision();
        MarkChanged();
    }
}

void SkeletonGraphic::PrepareBatches(SkeletonRenderer& figure) {
    RenderModule* module = RenderModule::Current();
    const SkeletonMesh& built = figure.BuildMesh();
    // The first call cannot match, since preparedScale_ starts at 0 and a unit scale is above 0. A
    // null module leaves zero batches, and a later module differs from it and triggers the build.
    if (preparedRevision_ == figure.MeshRevision() && preparedScale_ == unitScale_ &&
        preparedModule_ == module)
        return;
    preparedRevision_ = figure.MeshRevision();
    preparedScale_ = unitScale_;
    preparedModule_ = module;
    batchCount_ = 0;
    if (!module) return;
    // The vector only grows, and batchCount_ tells how many entries are current. Entries past it
    // are stale but keep their buffers for reuse.
    if (batches_.size() < built.Batches().size()) batches_.resize(built.Batches().size());
    for (const SkeletonBatch& source : built.Batches()) {
        Batch& batch = batches_[batchCount_++];
        // A missing image comes back as the library's placeholder, reported once.
        const std::shared_ptr<const Sprite> sprite = module->Sprites().Get(source.image);
        glm::vec2 uvMin(0.0f), uvMax(1.0f);  // the sprite's part of its texture, v up
        if (sprite && sprite->texture) {
            uvMin = sprite->UvMin();
            uvMax = sprite->UvMax();
        }
        batch.texture = sprite ? sprite->texture : nullptr;
        batch.points.clear();
        batch.uvs.clear();
        batch.colors.clear();
        // With a sprite spanning v 0.5 to 0.75 from the bottom, vertex v 0 becomes 1 - 0.75 = 0.25
        // from the top and v 1 becomes 0.25 + 0.25 = 0.5.
        for (const SkeletonVertex& vertex : source.vertices) {
            batch.points.push_back(vertex.position * unitScale_);
            // Skeleton uvs and the draw list both count v from the top; sprites from the bottom.
            batch.uvs.emplace_back(uvMin.x + (uvMax.x - uvMin.x) * vertex.uv.x,
                                   (1.0f - uvMax.y) + (uvMax.y - uvMin.y) * vertex.uv.y);
            batch.colors.push_back(ToColor8(vertex.color));
        }
        // Indices are copied unchanged, which works because the points keep the order of the
        // source vertices.
        batch.indices.assign(source.indices.begin(), source.indices.end());
    }
}

void SkeletonGraphic::Populate(DrawRecording& mesh, const UiDrawContext& context) {
    SkeletonRenderer* figure = Figure();
    if (!figure) return;
    PrepareBatches(*figure);
    drawnRevision_ = figure->MeshRevision();
    UiMeshWriter writer(mesh, LocalToScreen(transform->LocalToWorldMatrix(), context.screenHeight),
                        VertexColor());
    for (std::size_t b = 0; b < batchCount_; ++b) {
        const Batch& batch = batches_[b];
        writer.SetTexture(batch.texture);
        writer.AddTriangles(batch.points.data(), batch.uvs.data(), batch.colors.data(),
                            static_cast<int>(batch.points.size()), batch.indices.data(),
                            static_cast<int>(batch.indices.size()));
    }
}

}  // namespace engine
