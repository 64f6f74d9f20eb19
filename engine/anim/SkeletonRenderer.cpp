/*
 * Keeps the live pose of one skeleton (bones, slots and skin) and turns it into coloured, textured
 * triangles grouped by image. EnsureLoaded fetches the shared SkeletonData on first need, and
 * ResetPose sizes the pose arrays to match it, so an index found in the data also fits the pose.
 * Callers and animation bindings write the pose directly; BuildMesh compares it with the copy
 * behind the last mesh and rebuilds on a difference. A rebuild raises meshRevision_, by which
 * GetBounds and Draw tell whether the data they derived from the mesh is stale.
 */
#include "engine/anim/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {

// Translate, then rotate (degrees), then scale: a 2D affine transform as a 3x3 matrix.
glm::mat3 Affine(float x, float y, float degrees, float scaleX, float scaleY) {
    // Example: position (3, 0), 90 degrees and scale (2, 1) send the point (1, 0) to (2, 0) by
    // scale, to (0, 2) by rotation and to (3, 2) by translation.
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    // Column-major: columns are the images of the x axis, the y axis and the origin.
    return glm::mat3(c * scaleX, s * scaleX, 0.0f, -s * scaleY, c * scaleY, 0.0f, x, y, 1.0f);
}

// The third component of 1 is what lets the matrix's translation column take effect.
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

// "head.rotation" -> bone "head", field "rotation" (bone names may hold dots).
bool SplitLast(std::string_view text, std::string_view& head, std::string_view& tail) {
    // Searching from the end splits "arm.left.x" into "arm.left" and "x". A leading dot would
    // leave an empty bone name and is refused; a trailing dot gives an empty tail, which BoneField
    // rejects.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    head = text.substr(0, dot);
    tail = text.substr(dot + 1);
    return true;
}

// Gives a pointer to member rather than a value, so a binding can resolve the field name once and
// apply it to whichever Bone it finds later.
float SkeletonRenderer::Bone::*BoneField(std::string_view field) {
    using Bone = SkeletonRenderer::Bone;
    if (field == "x") return &Bone::x;
    if (field == "y") return &Bone::y;
    if (field == "rotation") return &Bone::rotation;
    if (field == "scaleX") return &Bone::scaleX;
    if (field == "scaleY") return &Bone::scaleY;
    return nullptr;
}

}  // namespace

// Indices come in threes, six per quad, so a batch of two quads counts as four triangles.
std::size_t SkeletonMesh::TriangleCount() const {
    std::size_t triangles = 0;
    for (const auto& batch : Batches())
        triangles += batch.indices.size() / 3;
    return triangles;
}

void SkeletonRenderer::Fields(FieldVisitor& fields) {
    Renderer::Fields(fields);  // sortingOrder, materials
    fields.Field("skeleton", skeleton);
    fields.Optional("skin", initialSkin);
    fields.Optional("color", color);
}

void SkeletonRenderer::Awake() {
    EnsureLoaded();
}

// Data that is already present wins, whatever the name says now. Otherwise each name is tried
// once: triedSkeleton_ remembers it, so a missing skeleton is neither searched for nor logged
// again on every frame.
bool SkeletonRenderer::EnsureLoaded() {
    if (data_) return true;
    // Looked up again whenever the name changes, so code may set `skeleton` after AddComponent.
    if (skeleton.name.empty() || skeleton.name == triedSkeleton_) return false;
    triedSkeleton_ = skeleton.name;
    auto data = AnimationLibrary::Global().FindSkeleton(skeleton.name);
    if (!data) {
        LogError("%s: SkeletonRenderer.skeleton: no skeleton named '%s'; nothing is drawn",
                 gameObject ? gameObject->Path().c_str() : "?", skeleton.name.c_str());
        return false;
    }
    // Set before SetSkin is called, because SetSkin calls back into this function and must find
    // the data loaded.
    data_ = std::move(data);
    ResetPose();
    if (!initialSkin.empty()) SetSkin(initialSkin);
    return true;
}

// The skin index belongs to the old data, so it is cleared before initialSkin is looked up in the
// new one. Passing null leaves an empty pose.
void SkeletonRenderer::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    skin_ = -1;
    skinName_.clear();
    ResetPose();
    if (data_ && !initialSkin.empty()) SetSkin(initialSkin);
}

const SkeletonData* SkeletonRenderer::Data() {
    EnsureLoaded();
    return data_.get();
}

// Replaces the arrays, so Bone and Slot pointers handed out earlier must not be used after this.
// The world matrices stay at identity until UpdateWorldTransforms runs.
void SkeletonRenderer::ResetPose() {
    const std::size_t boneCount = data_ ? data_->bones.size() : 0;
    const std::size_t slotCount = data_ ? data_->slots.size() : 0;
    bones_.assign(boneCount, Bone{});
    slots_.assign(slotCount, Slot{});
    world_.assign(boneCount, glm::mat3(1.0f));
    SetToSetupPose();
}

// Slots keep their attachment names, and the next mesh looks those names up in the new skin. An
// empty name selects no skin, leaving just the default one to supply quads; an unknown name
// changes nothing.
bool SkeletonRenderer::SetSkin(std::string_view skinName) {
    if (!EnsureLoaded()) return false;
    if (skinName.empty()) {
        skin_ = -1;
        skinName_.clear();
        return true;
    }
    const int skin = data_->FindSkin(skinName);
    if (skin < 0) {
        // A string_view need not end in a zero byte, so its length is passed along with the
        // pointer.
        LogWarning("%s: skeleton '%s' has no skin '%.*s'; the skin stays '%s'",
                   gameObject ? gameObject->Path().c_str() : "?", data_->name.c_str(),
                   static_cast<int>(skinName.size()), skinName.data(), skinName_.c_str());
        return false;
    }
    skin_ = skin;
    skinName_ = data_->skins[static_cast<std::size_t>(skin)].name;
    return true;
}

void SkeletonRenderer::SetSlotsToSetupPose() {
    if (!data_) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots[i].color;
        slots_[i].attachment = data_->slots[i].attachment;
    }
}

void SkeletonRenderer::SetBonesToSetupPose() {
    if (!data_) return;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_->bones[i];
        // Filled by position, so the order here must match the order of the fields in Bone.
        bones_[i] = {setup.x, setup.y, setup.rotation, setup.scaleX, setup.scaleY};
    }
}

void SkeletonRenderer::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

int SkeletonRenderer::SlotIndex(std::string_view slotName) const {
    return data_ ? data_->FindSlot(slotName) : -1;
}

// Returns false when the slot is unknown. The attachment name itself is not checked: one that no
// searched skin offers, or an empty one, makes the slot draw nothing.
bool SkeletonRenderer::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    EnsureLoaded();
    const int slot = SlotIndex(slotName);
    if (slot < 0) return false;
    slots_[static_cast<std::size_t>(slot)].attachment = std::string(attachmentName);
    return true;
}

const RegionAttachment* SkeletonRenderer::CurrentAttachment(int slot) {
    if (!EnsureLoaded() || slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    return data_->FindAttachment(skin_, slot, slots_[static_cast<std::size_t>(slot)].attachment);
}

// Writes through the returned pointer need no notification, since BuildMesh notices a changed pose
// by comparing. The pointer is good until the pose arrays are next reset.
SkeletonRenderer::Bone* SkeletonRenderer::FindBone(std::string_view boneName) {
    if (!EnsureLoaded()) return nullptr;
    const int bone = data_->FindBone(boneName);
    return bone < 0 ? nullptr : &bones_[static_cast<std::size_t>(bone)];
}

SkeletonRenderer::Slot* SkeletonRenderer::FindSlot(std::string_view slotName) {
    if (!EnsureLoaded()) return nullptr;
    const int slot = SlotIndex(slotName);
    return slot < 0 ? nullptr : &slots_[static_cast<std::size_t>(slot)];
}

// One forward pass is enough because parents come before children: world_[parent] is already this
// frame's matrix when a child reads it. With unrotated, unscaled bones, a root at x = 1 and a
// child at x = 2 put the child at 3.
void SkeletonRenderer::UpdateWorldTransforms() {
    if (!data_) return;
    // Local matrices are kept per bone and made again only for bones whose pose moved.
    const bool known = localPose_.size() == bones_.size();
    localPose_.resize(bones_.size());
    local_.resize(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& b = bones_[i];
        // After a change of size the kept poses cannot be relied on: a new entry could equal a
        // default pose and look unchanged although its matrix was never made. The byte comparison
        // needs Bone to stay plain floats without padding.
        if (!known || std::memcmp(&localPose_[i], &b, sizeof(Bone)) != 0) {
            localPose_[i] = b;
            local_[i] = Affine(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        }
        const glm::mat3& local = local_[i];
        const int parent = data_->bones[i].parent;
        world_[i] = parent < 0 ? local : world_[static_cast<std::size_t>(parent)] * local;
    }
}

// Tests everything the vertices depend on. The object's transform is absent because vertices are
// in object space. The skeleton data is compared by identity, so a change made inside the same
// object would go unnoticed.
bool SkeletonRenderer::MeshUpToDate() const {
    if (!meshMade_ || meshData_ != data_ || meshSkin_ != skin_ || meshColor_ != color ||
        meshBones_.size() != bones_.size() || slotDraws_.size() != slots_.size())
        return false;
    // Bytes, so a pose holding a not-a-number still counts as unchanged.
    if (!bones_.empty() &&
        std::memcmp(meshBones_.data(), bones_.data(), bones_.size() * sizeof(Bone)) != 0)
        return false;
    // slotDraws_ holds the colour and attachment name each slot had when the last mesh was built.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slotDraws_[i].color != slots_[i].color ||
            slotDraws_[i].attachment != slots_[i].attachment)
            return false;
    }
    return true;
}

const SkeletonMesh& SkeletonRenderer::BuildMesh() {
    if (!EnsureLoaded()) {
        // Raising the revision makes bounds and draw data derived from an earlier mesh count as
        // stale.
        mesh_.count_ = 0;
        meshMade_ = false;
        ++meshRevision_;
        return mesh_;
    }
    if (MeshUpToDate()) return mesh_;
    // Attachments found for the last mesh stay valid while the data and skin do.
    if (!meshMade_ || meshData_ != data_ || meshSkin_ != skin_ ||
        slotDraws_.size() != slots_.size()) {
        // The cached quad pointers refer into the old data or skin, so they are dropped before
        // anything reads them.
        slotDraws_.assign(slots_.size(), SlotDraw{});
    }
    meshMade_ = true;
    meshData_ = data_;
    meshSkin_ = skin_;
    meshColor_ = color;
    meshBones_ = bones_;
    ++meshRevision_;
    mesh_.count_ = 0;
    UpdateWorldTransforms();
    SkeletonBatch* batch = nullptr;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        SlotDraw& draw = slotDraws_[i];
        // Recorded even for slots skipped below; otherwise a hidden slot whose colour had changed
        // would make MeshUpToDate fail on every call.
        draw.color = slot.color;
        // The found flag means "searched", not "has a quad", so a name without a quad is not
        // searched again on each rebuild. The quad's own matrix is cached with it, as it depends
        // on the attachment alone.
        if (!draw.found || draw.attachment != slot.attachment) {
            draw.attachment = slot.attachment;
            draw.quad = data_->FindAttachment(skin_, static_cast<int>(i), slot.attachment);
            if (draw.quad) {
                const RegionAttachment& q = *draw.quad;
                draw.quadTransform = Affine(q.x, q.y, q.rotation, q.scaleX, q.scaleY);
            }
            draw.found = true;
        }
        const RegionAttachment* quad = draw.quad;
        if (!quad) continue;
        const glm::vec4 vertexColor = color * slot.color * quad->color;
        // A skipped slot leaves the current batch open, so visible slots on either side of it can
        // still share one.
        if (vertexColor.a <= 0.0f || quad->width <= 0.0f || quad->height <= 0.0f) continue;
        // Only neighbouring slots are merged, which preserves the draw order: images A, A, B, A
        // make three batches, not two.
        if (!batch || batch->image != quad->image) {
            // Batches from earlier meshes are reused with their memory, and count_ says how many
            // are in use. Growing the vector can move its elements, so the batch pointer is taken
            // afterwards.
            if (mesh_.count_ == mesh_.batches_.size()) mesh_.batches_.emplace_back();
            batch = &mesh_.batches_[mesh_.count_++];
            batch->image = quad->image;
            batch->vertices.clear();
            batch->indices.clear();
        }
        // Read from right to left: quad space to bone space, then bone space to object space.
        const glm::mat3 toObject =
            world_[static_cast<std::size_t>(data_->slots[i].bone)] * draw.quadTransform;
        const float hw = quad->width * 0.5f, hh = quad->height * 0.5f;
        // x and z are the left and right edges, y the top and w the bottom, so the lower corners
        // take w and the upper ones y.
        const glm::vec4& uv = quad->uvs;
        const auto first = static_cast<std::uint32_t>(batch->vertices.size());
        // Bottom-left, bottom-right, top-right, top-left: counter-clockwise.
        batch->vertices.push_back({Apply(toObject, {-hw, -hh}), {uv.x, uv.w}, vertexColor});
        batch->vertices.push_back({Apply(toObject, {hw, -hh}), {uv.z, uv.w}, vertexColor});
        batch->vertices.push_back({Apply(toObject, {hw, hh}), {uv.z, uv.y}, vertexColor});
        batch->vertices.push_back({Apply(toObject, {-hw, hh}), {uv.x, uv.y}, vertexColor});
        // Two triangles share the diagonal from corner 0 to corner 2. For the second quad in a
        // batch, first is 4 and the indices become 4, 5, 6, 4, 6, 7.
        for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
            batch->indices.push_back(first + index);
    }
    return mesh_;
}

Bounds SkeletonRenderer::GetBounds() const {
    // The bounds need this frame's pose, and working it out may first load the data. Renderers
    // are never const objects (the registry makes them), so building here is sound.
    const SkeletonMesh& mesh = const_cast<SkeletonRenderer*>(this)->BuildMesh();
    // Two levels of caching: the local box follows the mesh revision, while the world box also
    // follows the transform's version. A moving object with a still pose therefore has just its
    // box transformed again.
    if (boundsRevision_ != meshRevision_) {
        localBounds_ = Bounds{};
        for (const SkeletonBatch& batch : mesh.Batches())
            for (const SkeletonVertex& vertex : batch.vertices)
                localBounds_.Encapsulate(glm::vec3(vertex.position, 0.0f));
        boundsRevision_ = meshRevision_;
        worldBoundsRevision_ = 0;
    }
    // With nothing to draw, the empty box is returned as it is and never goes through the
    // transform.
    if (localBounds_.IsEmpty()) return localBounds_;
    // The matrix first: reading it brings the version up to date.
    const glm::mat4& toWorld = transform->LocalToWorldMatrix();
    if (worldBoundsRevision_ != meshRevision_ || worldBoundsVersion_ != transform->Version()) {
        worldBounds_ = TransformBounds(toWorld, localBounds_);
        worldBoundsRevision_ = meshRevision_;
        worldBoundsVersion_ = transform->Version();
    }
    return worldBounds_;
}

void SkeletonRenderer::Draw(DrawContext& context) {
    RenderModule* module = RenderModule::Current();
    if (!module) return;
    const SkeletonMesh& mesh = BuildMesh();
    // The vertices are split into separate arrays once per mesh revision, so redrawing an
    // unchanged pose skips the copying.
    if (drawRevision_ != meshRevision_) {
        // Never shrinks, so the inner arrays keep their memory. Entries past the mesh's batch
        // count may hold old data, which is why the loops run to the mesh's count.
        drawBatches_.resize(std::max(drawBatches_.size(), mesh.Batches().size()));
        for (std::size_t b = 0; b < mesh.Batches().size(); ++b) {
            const SkeletonBatch& batch = mesh.Batches()[b];
            DrawBatch& out = drawBatches_[b];
            out.positions.clear();
            out.uvs.clear();
            out.colors.clear();
            out.indices.clear();
            for (const SkeletonVertex& vertex : batch.vertices) {
                out.positions.emplace_back(vertex.position, 0.0f);
                // Skeleton uvs count v from the image's top; the render module counts it from
                // the bottom.
                out.uvs.emplace_back(vertex.uv.x, 1.0f - vertex.uv.y);
                out.colors.push_back(vertex.color);
            }
            for (const std::uint32_t index : batch.indices)
                out.indices.push_back(static_cast<int>(index));
        }
        drawRevision_ = meshRevision_;
    }
    const std::shared_ptr<Material> material = SharedMaterial();
    const glm::mat4& toWorld = transform->LocalToWorldMatrix();
    for (std::size_t b = 0; b < mesh.Batches().size(); ++b) {
        // A missing image comes back as the library's placeholder, reported once.
        const std::shared_ptr<const Sprite> sprite = module->Sprites().Get(mesh.Batches()[b].image);
        const DrawBatch& batch = drawBatches_[b];
        // The tint is already in the vertex colours.
        context.Triangles(*material, DrawImage::Of(sprite.get()), toWorld, glm::vec4(1.0f),
                          batch.positions, batch.uvs, batch.colors, batch.indices);
    }
}

// Bindings resolve names to indices when they are made, then read and write the live pose by
// index. They tell nobody about a write; the comparison in BuildMesh finds it.
void SkeletonRenderer::RegisterAnimatedProperties() {
    AnimatedProperties::RegisterColor<SkeletonRenderer>(
        "color", [](const SkeletonRenderer& r) { return r.color; },
        [](SkeletonRenderer& r, glm::vec4 value) { r.color = value; });

    AnimatedProperties::Register<SkeletonRenderer>(
        "bone", [](SkeletonRenderer& renderer, std::string_view suffix, PropertyBinding& out) {
            std::string_view boneName, field;
            // The suffix is the bone name and field, as in "head.rotation". Loading here lets a
            // binding be made before the renderer has first been drawn.
            if (!SplitLast(suffix, boneName, field) || !renderer.EnsureLoaded()) return false;
            const int bone = renderer.data_->FindBone(boneName);
            float Bone::*member = BoneField(field);
            if (bone < 0 || !member) return false;
            Ref<SkeletonRenderer> ref(&renderer);
            // The index is checked again on every write: the data may have been replaced.
            auto fieldOf = [ref, bone, member]() -> float* {
                SkeletonRenderer* r = ref.Get();
                if (!r || bone >= static_cast<int>(r->bones_.size())) return nullptr;
                return &(r->bones_[static_cast<std::size_t>(bone)].*member);
            };
            // When the renderer or the bone is gone, a read gives 0 and a write is dropped.
            out.getFloat = [fieldOf] {
                float* value = fieldOf();
                return value ? *value : 0.0f;
            };
            out.setFloat = [fieldOf](float v) {
                if (float* value = fieldOf()) *value = v;
            };
            return true;
        });

    AnimatedProperties::Register<SkeletonRenderer>(
        "slot", [](SkeletonRenderer& renderer, std::string_view suffix, PropertyBinding& out) {
            if (!renderer.EnsureLoaded()) return false;
            Ref<SkeletonRenderer> ref(&renderer);
            constexpr std::string_view ATTACHMENT = ".attachment";
            // Strictly longer, so at least one character is left for the slot name.
            if (suffix.size() > ATTACHMENT.size() &&
                suffix.substr(suffix.size() - ATTACHMENT.size()) == ATTACHMENT) {
                const int slot =
                    renderer.SlotIndex(suffix.substr(0, suffix.size() - ATTACHMENT.size()));
                if (slot < 0) return false;
                auto slotOf = [ref, slot]() -> Slot* {
                    SkeletonRenderer* r = ref.Get();
                    if (!r || slot >= static_cast<int>(r->slots_.size())) return nullptr;
                    return &r->slots_[static_cast<std::size_t>(slot)];
                };
                out.getText = [slotOf] {
                    Slot* s = slotOf();
                    return s ? s->attachment : std::string();
                };
                // Stores the name alone; the quad is looked up when the mesh is next built.
                out.setText = [slotOf](const std::string& name) {
                    if (Slot* s = slotOf()) s->attachment = name;
                };
                return true;
            }
            // The last match is used, so a slot name may itself contain ".color.". The marker is 7
            // characters long: in a suffix starting "body.color.", colorAt is 4 and the channel
            // text begins at 11.
            const std::size_t colorAt = suffix.rfind(".color.");
            if (colorAt == std::string_view::npos) return false;
            const int channel = AnimatedProperties::ColorChannel(suffix.substr(colorAt + 7));
            const int slot = renderer.SlotIndex(suffix.substr(0, colorAt));
            // Both lookups report failure with a negative number, so neither can reach the
            // indexing in the accessors below.
            if (channel < 0 || slot < 0) return false;
            auto slotOf = [ref, slot]() -> Slot* {
                SkeletonRenderer* r = ref.Get();
                if (!r || slot >= static_cast<int>(r->slots_.size())) return nullptr;
                return &r->slots_[static_cast<std::size_t>(slot)];
            };
            out.getFloat = [slotOf, channel] {
                Slot* s = slotOf();
                return s ? s->color[channel] : 0.0f;
            };
            out.setFloat = [slotOf, channel](float v) {
                if (Slot* s = slotOf()) s->color[channel] = v;
            };
            return true;
        });
}

}  // namespace engine
