/*
 * Turns live Box2D bodies into plain records and builds equal bodies from them in another world.
 * Describe reads a body's state, its fixtures' shapes and, for a dynamic body, its mass; Make
 * replays such a record through Box2D's own creation calls. The record holds copies rather than
 * pointers into the source world, so it can be built later, and more than once. Both switch on the
 * shape type and must agree on what the points and ghost vertices mean for each.
 */
#include "bench/stage/StageBench.h"

namespace stagebench {

RawBody Describe(const b2Body& body) {
    RawBody raw;
    raw.def.type = body.GetType();
    raw.def.position = body.GetPosition();
    raw.def.angle = body.GetAngle();
    raw.def.linearVelocity = body.GetLinearVelocity();
    raw.def.angularVelocity = body.GetAngularVelocity();
    raw.def.linearDamping = body.GetLinearDamping();
    raw.def.angularDamping = body.GetAngularDamping();
    raw.def.gravityScale = body.GetGravityScale();
    raw.def.fixedRotation = body.IsFixedRotation();
    raw.def.enabled = body.IsEnabled();
    raw.def.awake = body.IsAwake();
    // Box2D puts new fixtures at the head of this list, so the walk runs newest first and a body
    // made from the record lists them in the opposite order.
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        RawFixture fixture;
        fixture.type = f->GetType();
        fixture.friction = f->GetFriction();
        fixture.restitution = f->GetRestitution();
        fixture.density = f->GetDensity();
        fixture.isSensor = f->IsSensor();
        const b2Shape* shape = f->GetShape();
        fixture.radius = shape->m_radius;
        switch (fixture.type) {
            case b2Shape::e_circle:
                fixture.points = {static_cast<const b2CircleShape*>(shape)->m_p};
                break;
            case b2Shape::e_polygon: {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                fixture.points.assign(polygon->m_vertices, polygon->m_vertices + polygon->m_count);
                break;
            }
            case b2Shape::e_edge: {
                const auto* edge = static_cast<const b2EdgeShape*>(shape);
                fixture.points = {edge->m_vertex1, edge->m_vertex2};
                fixture.ghost[0] = edge->m_vertex0;
                fixture.ghost[1] = edge->m_vertex3;
                fixture.oneSided = edge->m_oneSided;
                break;
            }
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(shape);
                const b2Vec2* v = chain->m_vertices;
                const int n = chain->m_count;
                // A loop repeats its first vertex at the end.
                fixture.loop = n > 3 && v[0].x == v[n - 1].x && v[0].y == v[n - 1].y;
                // CreateLoop adds the closing vertex itself, so the repeated one is dropped: a
                // square stored as 5 vertices gives 4 points, which become 5 again in Make. Left
                // in, it would add a closing edge of zero length.
                fixture.points.assign(v, v + (fixture.loop ? n - 1 : n));
                fixture.ghost[0] = chain->m_prevVertex;
                fixture.ghost[1] = chain->m_nextVertex;
                break;
            }
            default:
                // Goes on to the next fixture, past the push_back, so an unhandled shape type
                // leaves no record.
                continue;
        }
        raw.fixtures.push_back(std::move(fixture));
    }
    // Only dynamic bodies carry mass in Box2D; for the others hasMass stays false and Make leaves
    // the mass alone.
    if (raw.def.type == b2_dynamicBody) {
        raw.hasMass = true;
        body.GetMassData(&raw.mass);
    }
    return raw;
}

// The world owns the returned body. Call it only between steps, as Box2D forbids creating bodies
// while a world is locked.
b2Body* Make(b2World& world, const RawBody& raw) {
    b2Body* body = world.CreateBody(&raw.def);
    for (const RawFixture& f : raw.fixtures) {
        b2FixtureDef def;
        def.friction = f.friction;
        def.restitution = f.restitution;
        def.density = f.density;
        def.isSensor = f.isSensor;
        switch (f.type) {
            case b2Shape::e_circle: {
                b2CircleShape circle;
                circle.m_p = f.points[0];
                circle.m_radius = f.radius;
                // CreateFixture clones the shape, so a local that ends with its case is enough,
                // here and below.
                def.shape = &circle;
                body->CreateFixture(&def);
                break;
            }
            case b2Shape::e_polygon: {
                b2PolygonShape polygon;
                polygon.Set(f.points.data(), static_cast<int32>(f.points.size()));
                def.shape = &polygon;
                body->CreateFixture(&def);
                break;
            }
            case b2Shape::e_edge: {
                b2EdgeShape edge;
                if (f.oneSided) {
                    edge.SetOneSided(f.ghost[0], f.points[0], f.points[1], f.ghost[1]);
                } else {
                    edge.SetTwoSided(f.points[0], f.points[1]);
                }
                def.shape = &edge;
                body->CreateFixture(&def);
                break;
            }
            case b2Shape::e_chain: {
                b2ChainShape chain;
                const auto n = static_cast<int32>(f.points.size());
                if (f.loop) {
                    // The ghost vertices aren't passed here, since CreateLoop takes the neighbours
                    // from the loop itself.
                    chain.CreateLoop(f.points.data(), n);
                } else {
                    chain.CreateChain(f.points.data(), n, f.ghost[0], f.ghost[1]);
                }
                def.shape = &chain;
                body->CreateFixture(&def);
                break;
            }
            default:
                break;
        }
    }
    // Has to follow the fixtures: CreateFixture recomputes the mass from the shapes when the
    // density is above zero, which would overwrite a mass set earlier.
    if (raw.hasMass) body->SetMassData(&raw.mass);
    return body;
}

int FixtureCount(const std::vector<RawBody>& bodies) {
    int n = 0;
    for (const RawBody& body : bodies)
        n += static_cast<int>(body.fixtures.size());
    return n;
}

}  // namespace stagebench
