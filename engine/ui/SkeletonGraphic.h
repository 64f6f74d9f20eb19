#pragma once
// SkeletonGraphic: a skeleton drawn in the interface. The SkeletonRenderer on the same object
// holds the figure (data, skin, tint, the pose clips animate); this graphic draws its mesh in
// canvas space, `unitScale` canvas units to one skeleton unit, the skeleton's origin on the
// rectangle's pivot. The renderer is kept out of the world (switched off when the graphic
// wakes), so the figure is drawn once, in the interface's order. The graphic draws nothing
// without a renderer beside it, and is never hit by the pointer unless made a raycast target.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonRenderer;
class Texture;

class SkeletonGraphic final : public Graphic {
public:
    static constexpr float DEFAULT_UNIT_SCALE = 100.0f;

    float UnitScale() const { return unitScale_; }
    void SetUnitScale(float scale);
    SkeletonRenderer* Figure() const;

    void Populate(DrawRecording& mesh, const UiDrawContext& context) override;

    void Awake() override;
    // The figure may have changed (a new skin, a tint, a clip's pose) since the last frame.
    void LateUpdate() override;
    void Fields(FieldVisitor& fields) override;

private:
    float unitScale_ = DEFAULT_UNIT_SCALE;
    mutable Ref<SkeletonRenderer> figure_;
    std::uint64_t drawnRevision_ = 0;
    // The figure's batches in canvas units with their sprites' uvs, made again only when its
    // mesh or the scale changed: a figure that only moves (a card on a moving strip) just
    // writes them again.
    struct Batch {
        std::shared_ptr<const Texture> texture;
        std::vector<glm::vec2> points, uvs;
        std::vector<glm::u8vec4> colors;
        std::vector<int> indices;
    };
    void PrepareBatches(SkeletonRenderer& figure);
    std::vector<Batch> batches_;
    std::size_t batchCount_ = 0;
    std::uint64_t preparedRevision_ = 0;
    float preparedScale_ = 0.0f;
    const void* preparedModule_ = nullptr;
};

}  // namespace engine
