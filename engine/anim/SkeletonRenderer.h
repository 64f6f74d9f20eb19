#pragma once
// SkeletonRenderer: shows one SkeletonData on its object. It keeps the live pose (bones and
// slots, which clips animate through the Animator on the same or a parent object), the current
// skin and a tint, and turns them into triangles: BuildMesh gives one batch of vertices and
// indices per run of slots that share an image, in draw order. As a renderer it draws those
// batches each frame with the sprites of the same names from the render module's library, in
// its sorting order and with its material (slot 0).
//
// Clip properties on the renderer's object:
//   bone.<bone>.x|y|rotation|scaleX|scaleY   the bone's local pose
//   slot.<slot>.color.r|g|b|a                the slot's colour
//   slot.<slot>.attachment                   the slot's attachment name ("" hides it)
//   color.r|g|b|a                            the tint of the whole figure

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Fields.h"
#include "engine/render/Renderer.h"

namespace engine {

struct SkeletonVertex {
    glm::vec2 position;  // in the renderer object's local space
    glm::vec2 uv;        // (0, 0) is the image's top-left corner
    glm::vec4 color;     // tint x slot colour x attachment colour, straight alpha
};

// Triangles of consecutive slots that draw the same image.
struct SkeletonBatch {
    std::string image;
    std::vector<SkeletonVertex> vertices;
    std::vector<std::uint32_t> indices;  // counter-clockwise triangles into `vertices`
};

class SkeletonMesh {
public:
    std::span<const SkeletonBatch> Batches() const { return {batches_.data(), count_}; }
    std::size_t TriangleCount() const;

private:
    friend class SkeletonRenderer;
    std::vector<SkeletonBatch> batches_;  // storage kept between builds
    std::size_t count_ = 0;
};

class SkeletonRenderer : public Renderer {
public:
    // The live local pose of one bone (starts as the setup pose).
    struct Bone {
        float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    };
    struct Slot {
        glm::vec4 color{1.0f};
        std::string attachment;  // attachment name looked up in the current skin; "" = none
    };

    // Serialized fields.
    AssetName skeleton;       // skeleton data, from the AnimationLibrary
    std::string initialSkin;  // skin worn from the start ("skin"); empty = default skin only
    glm::vec4 color{1.0f};    // tint of the whole figure
    // sortingOrder and materials come from Renderer.

    // Replaces the data (instead of the `skeleton` asset) and puts everything in setup pose.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* Data();

    // Wears the named skin: every slot now draws its attachment from that skin (falling back
    // to the default skin). Unknown names are logged and change nothing; "" wears only the
    // default skin.
    bool SetSkin(std::string_view skinName);
    const std::string& SkinName() const { return skinName_; }

    // Slots back to their setup colour and attachment; bones back to their setup pose.
    void SetSlotsToSetupPose();
    void SetBonesToSetupPose();
    void SetToSetupPose();

    // The slot's attachment by name ("" hides it); false when there is no such slot.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    // The quad a slot draws now, or nullptr.
    const RegionAttachment* CurrentAttachment(int slot);

    Bone* FindBone(std::string_view boneName);
    Slot* FindSlot(std::string_view slotName);
    std::span<const Bone> Bones() const { return bones_; }
    std::span<const Slot> Slots() const { return slots_; }
    // The bone's transform into the renderer object's space (valid after BuildMesh or
    // UpdateWorldTransforms).
    const glm::mat3& BoneToObject(int bone) const { return world_[static_cast<std::size_t>(bone)]; }
    void UpdateWorldTransforms();

    // The figure's triangles for this frame. Made again only when the data, skin, tint, a
    // bone or a slot changed since the last call; the reference stays valid until the next
    // call.
    const SkeletonMesh& BuildMesh();
    // Moves every time BuildMesh makes the mesh again.
    std::uint64_t MeshRevision() const { return meshRevision_; }

    // The box round the figure in this frame's pose (building its mesh).
    Bounds GetBounds() const override;
    void Draw(DrawContext& context) override;

    void Awake() override;
    void Fields(FieldVisitor& fields) override;

    // Teaches the animators the bone, slot and tint properties (done once, automatically).
    static void RegisterAnimatedProperties();

private:
    bool EnsureLoaded();
    void ResetPose();
    int SlotIndex(std::string_view slotName) const;

    std::shared_ptr<const SkeletonData> data_;
    std::string triedSkeleton_;  // asset name last looked up
    int skin_ = -1;
    std::string skinName_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<glm::mat3> world_;
    SkeletonMesh mesh_;

    // What the mesh was made from, so an unchanged pose is not made again.
    bool MeshUpToDate() const;
    bool meshMade_ = false;
    std::shared_ptr<const SkeletonData> meshData_;  // held, so a new one never looks the same
    int meshSkin_ = -1;
    glm::vec4 meshColor_{1.0f};
    std::vector<Bone> meshBones_;
    // Per slot: its colour and attachment at the last mesh, and the quad that name found.
    struct SlotDraw {
        glm::vec4 color{1.0f};
        std::string attachment;
        bool found = false;
        const RegionAttachment* quad = nullptr;  // in meshData_
        glm::mat3 quadTransform{1.0f};
    };
    std::vector<SlotDraw> slotDraws_;
    // Per bone: the pose its local matrix was made from.
    std::vector<Bone> localPose_;
    std::vector<glm::mat3> local_;
    std::uint64_t meshRevision_ = 0;  // moves with every mesh made

    // The mesh's box in object space, and in the world at a Transform version.
    mutable std::uint64_t boundsRevision_ = 0;
    mutable Bounds localBounds_;
    mutable std::uint32_t worldBoundsVersion_ = 0;
    mutable std::uint64_t worldBoundsRevision_ = 0;
    mutable Bounds worldBounds_;

    // The batches in the render module's form, made again with the mesh.
    struct DrawBatch {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec4> colors;
        std::vector<int> indices;
    };
    std::vector<DrawBatch> drawBatches_;
    std::uint64_t drawRevision_ = 0;
};

}  // namespace engine
