// Queries for tools and the autoplay player: point, circle and ray against the world's shapes.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D_internal.h"

namespace engine {
namespace {

// Rays longer than this are cut to it (Box2D needs a finite end point).
constexpr float MAX_RAY_DISTANCE = 1e5f;
// Gives the broad-phase box of a point some area. The box only picks candidates; ShapeQuery then
// tests the exact point, so this margin doesn't widen a hit.
constexpr float POINT_QUERY_HALF_SIZE = 1e-4f;

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}

glm::vec2 ToGlm(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace

// Shared by the overlap and ray callbacks, so they agree on which colliders count. A fixture whose
// user data holds no collider is turned down here.
bool PhysicsWorld::QueryFilter(const Collider2D* collider, int layerMask) const {
    if (!collider || !collider->gameObject) return false;
    if (collider->isTrigger_ && !settings.queriesHitTriggers) return false;
    const int layer = collider->gameObject->layer;
    // Layer 3 gives bit 8, so a mask of 8 or 12 lets it through. A layer outside 0 to 31 counts as
    // layer 0, since shifting by it would be undefined.
    const unsigned bit = layer >= 0 && layer < 32 ? 1u << layer : 1u;
    return (static_cast<unsigned>(layerMask) & bit) != 0;
}

namespace {

// Broad-phase callback for point and circle tests. With `all` null it stops at the first hit;
// otherwise it visits every candidate and `found` ends as the last hit.
struct ShapeQuery {
    const b2BroadPhase* broadPhase;
    const b2Shape* shape;  // null: a point test
    b2Vec2 point;
    const PhysicsWorld* world;
    int layerMask;
    std::vector<Collider2D*>* all;
    Collider2D* found = nullptr;
    bool (PhysicsWorld::*filter)(const Collider2D*, int) const;

    // Called for each proxy whose stored box meets the query box. Returning true carries on, false
    // ends the query.
    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        const b2Fixture* fixture = proxy->fixture;
        Collider2D* collider = PhysicsWorld::ColliderOf(fixture);
        if (!(world->*filter)(collider, layerMask)) return true;
        // The circle's centre is already in world space, hence the identity transform. TestPoint
        // is false for edge and chain shapes, so a point test finds only circles and polygons.
        const bool hit = shape ? b2TestOverlap(shape, 0, fixture->GetShape(), proxy->childIndex,
                                               b2Transform(b2Vec2(0, 0), b2Rot(0.0f)),
                                               fixture->GetBody()->GetTransform())
                               : fixture->TestPoint(point);
        if (!hit) return true;
        if (!all) {
            found = collider;
            return false;
        }
        // A collider can own several fixtures, and a chain has one proxy per edge, so the same
        // collider may come up repeatedly.
        if (std::find(all->begin(), all->end(), collider) == all->end()) all->push_back(collider);
        found = collider;
        return true;
    }
};

}  // namespace

// With several colliders under the point, the result is whichever the broad phase reports first,
// not the nearest.
Collider2D* PhysicsWorld::OverlapPoint(glm::vec2 point, int layerMask) {
    if (!Finite(point)) return nullptr;
    // Without this, an object moved by a script since the last step would be tested at its old
    // pose.
    SyncTransforms();
    ShapeQuery query{&world_.GetContactManager().m_broadPhase,
                     nullptr,
                     ToB2(point),
                     this,
                     layerMask,
                     nullptr,
                     nullptr,
                     &PhysicsWorld::QueryFilter};
    b2AABB box;
    box.lowerBound = ToB2(point - glm::vec2(POINT_QUERY_HALF_SIZE));
    box.upperBound = ToB2(point + glm::vec2(POINT_QUERY_HALF_SIZE));
    query.broadPhase->Query(&query, box);
    return query.found;
}

// Hits are appended to `all`, which is not cleared first; colliders already in it are not added
// again.
Collider2D* PhysicsWorld::OverlapCircle(glm::vec2 center, float radius, int layerMask,
                                        std::vector<Collider2D*>* all) {
    // Written as a negated comparison so that a NaN radius fails too.
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        LogError("physics: an overlap circle needs a finite centre and a radius of 0 or more");
        return nullptr;
    }
    SyncTransforms();
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    // A radius of 0 passes no shape, which turns the query into a point test.
    ShapeQuery query{&world_.GetContactManager().m_broadPhase,
                     radius > 0.0f ? &circle : nullptr,
                     ToB2(center),
                     this,
                     layerMask,
                     all,
                     nullptr,
                     &PhysicsWorld::QueryFilter};
    const float half = std::max(radius, POINT_QUERY_HALF_SIZE);
    b2AABB box;
    box.lowerBound = ToB2(center - glm::vec2(half));
    box.upperBound = ToB2(center + glm::vec2(half));
    query.broadPhase->Query(&query, box);
    return query.found;
}

namespace {

struct RayQuery final : b2RayCastCallback {
    const PhysicsWorld* world;
    int layerMask;
    bool (PhysicsWorld::*filter)(const Collider2D*, int) const;
    RaycastHit2D hit;

    // Returning the fraction clips the ray there, so each later report overwrites `hit` with one
    // no farther away, and the last one kept is the nearest.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = PhysicsWorld::ColliderOf(fixture);
        if (!(world->*filter)(collider, layerMask)) return -1.0f;  // look through it
        hit.collider = collider;
        hit.point = ToGlm(point);
        hit.normal = ToGlm(normal);
        hit.fraction = fraction;
        return fraction;  // only nearer hits from now on
    }
};

}  // namespace

RaycastHit2D PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                   int layerMask) {
    // An infinite distance passes, because it is cut to MAX_RAY_DISTANCE below.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        LogError("physics: a ray needs a finite origin, direction and distance");
        return {};
    }
    const float length = glm::length(direction);
    if (!(length > 0.0f)) {
        LogError("physics: a ray needs a direction that is not zero");
        return {};
    }
    // A distance of zero or less is an ordinary miss and logs nothing.
    if (!(distance > 0.0f)) return {};
    SyncTransforms();
    const float reach = std::min(distance, MAX_RAY_DISTANCE);
    // The direction's length doesn't matter: (3, 4) with distance 10 ends at origin + (6, 8).
    const glm::vec2 end = origin + direction / length * reach;
    RayQuery query;
    query.world = this;
    query.layerMask = layerMask;
    query.filter = &PhysicsWorld::QueryFilter;
    world_.RayCast(&query, ToB2(origin), ToB2(end));
    // Box2D's fraction is of the cut ray, so it is scaled by `reach`, not `distance`: 0.25 of a
    // reach of 10 is 2.5.
    if (query.hit.collider) query.hit.distance = query.hit.fraction * reach;
    return query.hit;
}

}  // namespace engine
