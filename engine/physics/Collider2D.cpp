/*
 * Holds the settings of the 2D colliders and describes their shapes to the physics world. A setter
 * stores its value and calls ShapeChanged, which asks the world to rebuild the collider; each
 * kind's BuildShapes then passes its geometry to a ShapeSink. While world_ is null the collider
 * belongs to no world, and changes are merely stored. Field reading follows the same path, with
 * one rebuild at the end.
 */
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D_internal.h"
#include "engine/physics/ShapeGeometry_internal.h"

namespace engine {

void PhysicsMaterial2D::Fields(FieldVisitor& fields) {
    fields.Optional("friction", friction);
    fields.Optional("bounciness", bounciness);
}

// ---- Collider2D ---------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // Covers a collider destroyed while still in a world, whether or not OnDisable ran first.
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    // With no current physics world the collider is simply not added.
    if (Physics2D* physics = Physics2D::Current()) physics->Internals().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    // Setting the same value again must not cost a rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(glm::vec2 offset) {
    // One NaN or infinite component refuses the whole offset; the old one stays and nothing is
    // rebuilt.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        LogError("physics: \"%s\": a collider offset must be finite; it stays (%g, %g)",
                 gameObject ? gameObject->Path().c_str() : "?", offset_.x, offset_.y);
        return;
    }
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    material_ = material;
    ShapeChanged();
}

bool Collider2D::OverlapPoint(glm::vec2 worldPoint) const {
    if (!world_) return false;
    // Comes before the test so that the fixtures are tested against synchronised transforms.
    world_->SyncTransforms();
    for (const b2Fixture* fixture : fixtures_) {
        if (fixture->TestPoint(b2Vec2(worldPoint.x, worldPoint.y))) return true;
    }
    return false;
}

void Collider2D::Fields(FieldVisitor& fields) {
    fields.Optional("isTrigger", isTrigger_);
    fields.Optional("offset", offset_);
    fields.Optional("material", material_);
    KindFields(fields);
    // Runs after KindFields so that the rebuild sees the complete set of values, and only once
    // rather than per field. Writing changes nothing and needs no rebuild.
    if (fields.IsReading()) ShapeChanged();
}

// ---- Kinds --------------------------------------------------------------------------------------

void BoxCollider2D::SetSize(glm::vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    // Written as !(x > 0) because NaN fails every comparison: x <= 0 would let it through.
    // Infinity passes that test and is caught by isfinite.
    if (!(size_.x > 0.0f) || !(size_.y > 0.0f) || !std::isfinite(size_.x) ||
        !std::isfinite(size_.y)) {
        sink.Reject("the box size must be positive");
        return;
    }
    const glm::vec2 h = 0.5f * size_;
    // Counter-clockwise from the bottom left, around the origin: size (2, 1) gives (-1, -0.5), (1,
    // -0.5), (1, 0.5), (-1, 0.5). The offset is passed separately.
    const glm::vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    sink.AddConvex(corners, Offset());
}

void BoxCollider2D::KindFields(FieldVisitor& fields) {
    fields.Optional("size", size_);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const {
    sink.AddCircle(Offset(), radius_);
}

void CircleCollider2D::KindFields(FieldVisitor& fields) {
    fields.Optional("radius", radius_);
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<glm::vec2>> paths) {
    paths_ = std::move(paths);
    // Must be cleared before ShapeChanged, or a rebuild would reuse the pieces of the old paths.
    piecesValid_ = false;
    ShapeChanged();
}

// Fills the cached convex pieces from all paths. A path that fails does not stop the others; if
// several fail, the last reason is kept.
void PolygonCollider2D::Decompose() const {
    pieces_.clear();
    decomposeError_ = nullptr;
    for (const auto& path : paths_) {
        const char* reason = nullptr;
        if (!geometry::Decompose(path, pieces_, &reason)) decomposeError_ = reason;
    }
    piecesValid_ = true;
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    // Decomposed on first need and then reused. The pieces are stored without the offset, so
    // moving the collider's offset does not require a new decomposition.
    if (!piecesValid_) Decompose();
    // The rejection does not end the build: pieces that were produced are still added.
    if (decomposeError_) sink.Reject(decomposeError_);
    for (const auto& piece : pieces_)
        sink.AddConvex(piece, Offset());
}

void PolygonCollider2D::KindFields(FieldVisitor& fields) {
    fields.Optional("paths", paths_);
    // Only marks the cache stale; Collider2D::Fields triggers the rebuild once this returns.
    if (fields.IsReading()) piecesValid_ = false;
}

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetLoop(bool loop) {
    loop_ = loop;
    ShapeChanged();
}

void EdgeCollider2D::SetOneSided(bool oneSided) {
    oneSided_ = oneSided;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
    sink.AddEdges(points_, Offset(), loop_, oneSided_);
}

void EdgeCollider2D::KindFields(FieldVisitor& fields) {
    fields.Optional("points", points_);
    fields.Optional("loop", loop_);
    fields.Optional("oneSided", oneSided_);
}

}  // namespace engine
