#pragma once
// The raw baseline of the physics benchmarks: a copy of every body and fixture of our Box2D
// world in a world of its own, stepped with nothing on top. Header-only: only the benchmarks
// that compare against raw Box2D link it.

#include <unordered_map>

#include <box2d/box2d.h>

namespace bench {

// Copies every body of `source` (type, pose, velocities, damping, gravity scale, flags, mass)
// and its fixtures into `target`; returns which copy belongs to which body.
inline std::unordered_map<const b2Body*, b2Body*> CopyWorld(const b2World& source,
                                                            b2World& target) {
    std::unordered_map<const b2Body*, b2Body*> map;
    for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.angularVelocity = body->GetAngularVelocity();
        def.linearDamping = body->GetLinearDamping();
        def.angularDamping = body->GetAngularDamping();
        def.gravityScale = body->GetGravityScale();
        def.fixedRotation = body->IsFixedRotation();
        def.enabled = body->IsEnabled();
        def.awake = body->IsAwake();
        b2Body* copy = target.CreateBody(&def);
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fixture;
            fixture.shape = f->GetShape();
            fixture.density = f->GetDensity();
            fixture.friction = f->GetFriction();
            fixture.restitution = f->GetRestitution();
            fixture.isSensor = f->IsSensor();
            copy->CreateFixture(&fixture);
        }
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            body->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        map[body] = copy;
    }
    return map;
}

}  // namespace bench
