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
    if (!std::isfinite(scale) || scale <= 0.0f) {
        LogError("SkeletonGraphic %s: unitScale %g is no size; using %g",
                 gameObject ? gameObject->Path().c_str() : "?", scale, DEFAULT_UNIT_SCALE);
        scale = DEFAULT_UNIT_SCALE;
    }
    unitScale_ = scale;
    MarkChanged();
}

SkeletonRenderer* SkeletonGraphic::Figure() const {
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
    if (figure->MeshRevision() != drawnRevision_) {
        drawnRevision_ = figure->MeshRevision();
        MarkChanged();
    }
}

void SkeletonGraphic::Populate(DrawRecording& mesh, const UiDrawContext& context) {
    SkeletonRenderer* figure = Figure();
    RenderModule* module = RenderModule::Current();
    if (!figure || !module) return;
    const SkeletonMesh& built = figure->BuildMesh();
    drawnRevision_ = figure->MeshRevision();
    UiMeshWriter writer(mesh, LocalToScreen(transform->LocalToWorldMatrix(), context.screenHeight),
                        VertexColor());
    for (const SkeletonBatch& batch : built.Batches()) {
        // A missing image comes back as the library's placeholder, reported once.
        const std::shared_ptr<const Sprite> sprite = module->Sprites().Get(batch.image);
        glm::vec2 uvMin(0.0f), uvMax(1.0f);  // the sprite's part of its texture, v up
        if (sprite && sprite->texture) {
            uvMin = sprite->UvMin();
            uvMax = sprite->UvMax();
        }
        writer.SetTexture(sprite ? sprite->texture : nullptr);
        points_.clear();
        uvs_.clear();
        colors_.clear();
        for (const SkeletonVertex& vertex : batch.vertices) {
            points_.push_back(vertex.position * unitScale_);
            // Skeleton uvs and the draw list both count v from the top; sprites from the bottom.
            uvs_.emplace_back(uvMin.x + (uvMax.x - uvMin.x) * vertex.uv.x,
                              (1.0f - uvMax.y) + (uvMax.y - uvMin.y) * vertex.uv.y);
            colors_.push_back(vertex.color);
        }
        indices_.assign(batch.indices.begin(), batch.indices.end());
        writer.AddTriangles(points_.data(), uvs_.data(), colors_.data(),
                            static_cast<int>(points_.size()), indices_.data(),
                            static_cast<int>(indices_.size()));
    }
}

}  // namespace engine
