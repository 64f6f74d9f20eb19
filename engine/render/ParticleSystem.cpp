/*
 * Simulates particles on the CPU and draws them as one batch of quads. Play starts a run; Simulate
 * moves the live particles, then advances the emission clock and adds new ones through EmitOne;
 * Draw rebuilds the vertex lists from what is alive. Particles are stored in the simulation space,
 * local or world, so emission, gravity, bounds and drawing check which one is in use. Random
 * numbers come from a generator per system, so changing the order of NextRandom calls changes what
 * a fixed seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace engine {
namespace {

// Holds raw pointers to live systems: the constructor adds one, the destructor removes it. As a
// function static it is built on first use, whatever the order of static initialisation.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Particles beyond this are not reserved up front (the buffer grows if ever needed).
constexpr int MAX_RESERVED_PARTICLES = 4096;
// Shorter durations (zero, negative, NaN) run as this one.
constexpr float MIN_DURATION = 1e-3f;
// Bounds the firing loop in Simulate when a burst has a huge cycle count and an interval of 0.
constexpr int MAX_BURST_CYCLES = 1000;

// Positive degrees turn counter-clockwise and z is kept: (1, 0) turned by 90 becomes (0, 1).
glm::vec3 RotateZ(glm::vec3 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

}  // namespace

void ParticleMain::Fields(FieldVisitor& f) {
    f.Optional("duration", duration);
    f.Optional("looping", looping);
    f.Optional("playOnAwake", playOnAwake);
    f.Optional("startLifetime", startLifetime);
    f.Optional("startSpeed", startSpeed);
    f.Optional("startSize3D", startSize3D);
    f.Optional("startSize", startSize);
    f.Optional("startSizeX", startSizeX);
    f.Optional("startSizeY", startSizeY);
    f.Optional("startSizeZ", startSizeZ);
    f.Optional("startRotation", startRotation);
    f.Optional("startColor", startColor);
    f.Optional("gravityModifier", gravityModifier);
    f.Optional("simulationSpace", simulationSpace);
    f.Optional("simulationSpeed", simulationSpeed);
    f.Optional("useUnscaledTime", useUnscaledTime);
    f.Optional("maxParticles", maxParticles);
    f.Optional("stopAction", stopAction);
}

void ParticleBurst::Fields(FieldVisitor& f) {
    f.Optional("time", time);
    f.Optional("count", count);
    f.Optional("cycles", cycles);
    f.Optional("interval", interval);
}

void ParticleEmission::Fields(FieldVisitor& f) {
    f.Optional("enabled", enabled);
    f.Optional("rateOverTime", rateOverTime);
    f.Optional("bursts", bursts);
}

void ParticleShape::Fields(FieldVisitor& f) {
    f.Optional("enabled", enabled);
    f.Optional("shapeType", shapeType);
    f.Optional("angle", angle);
    f.Optional("radius", radius);
    f.Optional("radiusThickness", radiusThickness);
    f.Optional("arc", arc);
    f.Optional("boxSize", boxSize);
    f.Optional("position", position);
    f.Optional("rotation", rotation);
}

void ParticleVelocityOverLifetime::Fields(FieldVisitor& f) {
    f.Optional("enabled", enabled);
    f.Optional("x", x);
    f.Optional("y", y);
    f.Optional("z", z);
    f.Optional("space", space);
}

void ParticleColorOverLifetime::Fields(FieldVisitor& f) {
    f.Optional("enabled", enabled);
    f.Optional("color", color);
}

void ParticleSizeOverLifetime::Fields(FieldVisitor& f) {
    f.Optional("enabled", enabled);
    f.Optional("size", size);
}

ParticleSystem::ParticleSystem() {
    auto& registry = Registry();
    registryIndex_ = registry.size();
    registry.push_back(this);
}

// Removes the entry in constant time: the last system moves into the freed slot and learns its new
// index. If this is the last one, it is written over itself and popped. The registry's order is
// therefore not stable.
ParticleSystem::~ParticleSystem() {
    auto& registry = Registry();
    ParticleSystem* last = registry.back();
    registry[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    registry.pop_back();
}

// This is the live list, so creating or destroying a system while walking it invalidates
// iterators.
const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return Registry();
}

// Read afresh at each use, so maxParticles can change during play. Lowering it blocks new
// particles but removes none; a negative value counts as 0.
int ParticleSystem::Capacity() const {
    return std::clamp(main.maxParticles, 0, MAX_PARTICLES_LIMIT);
}

float ParticleSystem::NextRandom() {
    // xorshift64*: cheap, and each system keeps its own sequence.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // A float holds 24 bits exactly, so dividing by 2^24 - 1 gives 0 to 1 with both ends possible.
    const std::uint64_t bits = (rng_ * 2685821657736338717ull) >> 40;  // 24 bits
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

void ParticleSystem::Seed(std::uint32_t seed) {
    rng_ = 0x9E3779B97F4A7C15ull ^ (std::uint64_t{seed} * 0xBF58476D1CE4E5B9ull);
    // Xorshift turns a state of 0 into 0 again, which would repeat forever.
    if (rng_ == 0) rng_ = 1;
}

void ParticleSystem::Awake() {
    // A randomSeed of 0 asks for a different sequence each time; other values are used as they
    // are.
    Seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                         : static_cast<std::uint32_t>(Random::Range(1, 0x7FFFFFFF)));
    particles_.reserve(static_cast<std::size_t>(std::min(Capacity(), MAX_RESERVED_PARTICLES)));
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) {
        Clear();
        // Play returns at once while playing_ is set, so it is dropped first to get a full
        // restart.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    // Disarms the stop action, so switching the system off does not trigger it.
    stopPending_ = false;
    Clear();
}

// Starts the clock, the emission remainder and the burst counts over, but leaves particles from an
// earlier run alive. A call while playing changes nothing.
void ParticleSystem::Play() {
    if (playing_) return;
    if (randomSeed != 0) Seed(static_cast<std::uint32_t>(randomSeed));  // the same effect each play
    playing_ = true;
    // Arms the stop action, which Simulate runs once IsAlive turns false.
    stopPending_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    burstCycles_.assign(emission.bursts.size(), 0);
}

// Ends emission only; by default live particles play out, and the stop action waits for a later
// Simulate.
void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Works while stopped too. The free room is taken before the loop: a count of 50 with 980 of 1000
// in use makes 20 attempts. A count of 0 or less makes none.
void ParticleSystem::Emit(int count) {
    const float normalized = main.duration > 0.0f ? time_ / main.duration : 0.0f;
    const int room = Capacity() - static_cast<int>(particles_.size());
    for (int i = 0; i < std::min(count, room); ++i)
        EmitOne(normalized);
}

// Adds one particle, with t as the place in the duration (0 to 1) at which the start curves are
// read. It may add none, when the system is full or the lifetime is not positive.
void ParticleSystem::EmitOne(float t) {
    if (static_cast<int>(particles_.size()) >= Capacity()) return;
    Particle p{};
    // Kept for the particle's whole life, so its over-lifetime values follow one random choice
    // instead of jumping each frame.
    p.random = NextRandom();
    p.lifetime = main.startLifetime.Evaluate(t, NextRandom());
    // Written as a negation so that NaN is refused along with 0 and negatives. Later code divides
    // by the lifetime and relies on this.
    if (!(p.lifetime > 0.0f)) return;
    const float speed = main.startSpeed.Evaluate(t, NextRandom());
    // One number serves all three axes, so a random 3D size varies them together.
    const float sizeRandom = NextRandom();
    p.startSize = main.startSize3D ? glm::vec3(main.startSizeX.Evaluate(t, sizeRandom),
                                               main.startSizeY.Evaluate(t, sizeRandom),
                                               main.startSizeZ.Evaluate(t, sizeRandom))
                                   : glm::vec3(main.startSize.Evaluate(t, sizeRandom));
    p.rotation = main.startRotation.Evaluate(t, NextRandom());
    p.startColor = main.startColor.Evaluate(t, NextRandom());

    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    if (shape.enabled) {
        const float radius = std::max(shape.radius, 0.0f);
        switch (shape.shapeType) {
            case ParticleShapeType::Cone: {
                // Across the base; the further out, the more the direction leans outward.
                const float across = NextRandom() * 2.0f - 1.0f;
                position.x = across * radius;
                const float lean = radius > 0.0f ? across : NextRandom() * 2.0f - 1.0f;
                // The minus sign turns the direction towards the side the particle starts on:
                // across 0.5 with an angle of 30 leans 15 degrees towards +x.
                direction = RotateZ(direction, -lean * shape.angle);
                break;
            }
            case ParticleShapeType::Circle: {
                const float angle = glm::radians(shape.arc) * NextRandom();
                const float thickness = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
                // The square root offsets the larger area of outer rings, so a full disc fills
                // evenly. Thickness 0 puts particles on the rim and 1 uses the whole disc. With
                // radius 2, thickness 0.5 and a random 0.25, r is 2 * (1 - 0.5 * 0.5) = 1.5.
                const float r = radius * (1.0f - thickness * (1.0f - std::sqrt(NextRandom())));
                direction = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
                position = direction * r;
                break;
            }
            case ParticleShapeType::Box:
                // The box is centred on the shape's origin, and its particles keep the default
                // upward direction.
                position =
                    (glm::vec3(NextRandom(), NextRandom(), NextRandom()) - 0.5f) * shape.boxSize;
                break;
            case ParticleShapeType::Edge:
                position.x = (NextRandom() * 2.0f - 1.0f) * radius;
                break;
        }
        // Rotating before adding the offset turns the shape about its own origin rather than the
        // object's.
        position = RotateZ(position, shape.rotation) + shape.position;
        direction = RotateZ(direction, shape.rotation);
    }
    p.velocity = direction * speed;
    p.position = position;
    // World particles are converted once, at birth, so they stay behind when the object moves.
    // Their size takes the object's scale here because Draw gives them an identity matrix.
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform->TransformPoint(position);
        p.velocity = transform->TransformVector(p.velocity);
        const glm::vec3 scale = glm::abs(transform->LossyScale());
        p.startSize *= glm::vec3(scale.x, scale.y, 1.0f);
    }
    particles_.push_back(p);
}

// Moves old particles before emitting, so a new one does not age in the step that made it. With a
// dt of 0 both parts are skipped, but a pending stop action can still run.
void ParticleSystem::Simulate(float deltaTime) {
    const float dt = deltaTime * std::max(main.simulationSpeed, 0.0f);
    if (dt > 0.0f && !particles_.empty()) {
        const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
        const bool extraVelocity = velocityOverLifetime.enabled;
        const bool convertExtra =
            extraVelocity && velocityOverLifetime.space != main.simulationSpace;
        // World directions into the simulation space, and back.
        const glm::mat4 worldToLocal =
            local || convertExtra ? transform->WorldToLocalMatrix() : glm::mat4(1.0f);
        const glm::mat4& localToWorld = transform->LocalToWorldMatrix();
        glm::vec3 gravity = GRAVITY * main.gravityModifier;
        // Gravity is a world direction. The w of 0 keeps the object's position out of the
        // conversion.
        if (local) gravity = glm::vec3(worldToLocal * glm::vec4(gravity, 0.0f));
        for (Particle& p : particles_) {
            p.age += dt;
            // Expired particles are skipped here and erased together after the loop, so the t
            // below stays under 1.
            if (p.age >= p.lifetime) continue;
            p.velocity += gravity * dt;
            // Gravity builds up in p.velocity, while the extra velocity goes into this copy and
            // lasts for one step.
            glm::vec3 velocity = p.velocity;
            if (extraVelocity) {
                const float t = p.age / p.lifetime;
                glm::vec3 extra(velocityOverLifetime.x.Evaluate(t, p.random),
                                velocityOverLifetime.y.Evaluate(t, p.random),
                                velocityOverLifetime.z.Evaluate(t, p.random));
                if (convertExtra)
                    extra = glm::vec3((local ? worldToLocal : localToWorld) * glm::vec4(extra, 0));
                velocity += extra;
            }
            p.position += velocity * dt;
        }
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    }

    if (playing_ && dt > 0.0f) {
        // NaN fails this comparison and gets MIN_DURATION; std::max with the duration first would
        // let it through.
        const float duration = main.duration > MIN_DURATION ? main.duration : MIN_DURATION;
        float remaining = dt;
        time_ = std::min(time_, duration);  // the duration may have shrunk
        // One pass per loop crossed, so a long step still fires every loop's bursts.
        while (playing_ && remaining > 0.0f) {
            // Stops at the loop's end: with duration 1, time_ 0.9 and dt 0.3, the passes take 0.1
            // and then 0.2. A step of 0 can occur when time_ was just cut to the duration, and the
            // end-of-loop code below then moves things on.
            const float step = std::min(remaining, duration - time_);
            time_ += step;
            remaining -= step;
            const float normalized = time_ / duration;
            if (emission.enabled) {
                const float rate = emission.rateOverTime.Evaluate(normalized, NextRandom());
                if (rate > 0.0f) emitCarry_ += rate * step;
                // No more than fits, whatever the rate (it also keeps the count an int).
                emitCarry_ = std::min(emitCarry_, static_cast<float>(Capacity()));
                const int count = static_cast<int>(emitCarry_);
                // The fraction waits for later steps: at rate 10, a step of 0.16 gives 1.6, so one
                // particle now and 0.6 carried; the next such step reaches 2.2 and gives two.
                emitCarry_ -= static_cast<float>(count);
                for (int i = 0; i < count; ++i)
                    EmitOne(normalized);
                // Bursts may have been added or removed since Play; added slots start with no
                // cycles fired.
                burstCycles_.resize(emission.bursts.size(), 0);
                for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
                    const ParticleBurst& burst = emission.bursts[b];
                    const int cycles = std::clamp(burst.cycles, 1, MAX_BURST_CYCLES);
                    // Fires each cycle that has come due and counts it, so it cannot fire twice in
                    // a loop. With time 0.2, interval 0.3 and 3 cycles in a duration of 1,
                    // reaching 0.6 fires those at 0.2 and 0.5; the one at 0.8 waits. Cycles at or
                    // past the duration do not fire.
                    while (burstCycles_[b] < cycles) {
                        const float at =
                            burst.time + burstCycles_[b] * std::max(burst.interval, 0.0f);
                        if (at > time_ || at >= duration) break;
                        const float n = burst.count.Evaluate(normalized, NextRandom());
                        // The cap comes before rounding so the result fits an int; negative and
                        // NaN counts become 0.
                        Emit(n > 0.0f ? static_cast<int>(std::lround(
                                            std::min(n, static_cast<float>(Capacity()))))
                                      : 0);
                        ++burstCycles_[b];
                    }
                }
            }
            if (time_ >= duration) {
                if (main.looping) {
                    // emitCarry_ is left alone, so the steady rate runs on smoothly from one loop
                    // to the next.
                    time_ = 0.0f;
                    burstCycles_.assign(emission.bursts.size(), 0);
                } else {
                    // Also ends the while loop, dropping any time left over.
                    playing_ = false;
                }
            }
        }
    }

    if (stopPending_ && !IsAlive()) RunStopAction();
}

void ParticleSystem::RunStopAction() {
    // Disarmed before handlers run, so one that calls Play can arm it again for the new run.
    stopPending_ = false;
    switch (main.stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Callback: {
            // A handler may deactivate or free the object: hold the behaviours by handle.
            stopFound_.clear();
            stopListeners_.clear();
            gameObject->GetComponents(stopFound_);
            for (Behaviour* behaviour : stopFound_)
                if (behaviour != this) stopListeners_.emplace_back(behaviour);
            // The list being walked belongs to this system, so the loop may not touch it once the
            // system is gone.
            const Ref<ParticleSystem> self = this;
            for (std::size_t i = 0; i < stopListeners_.size(); ++i) {
                // A listener freed by an earlier handler gives null here and is skipped.
                if (Behaviour* behaviour = stopListeners_[i].Get())
                    behaviour->OnParticleSystemStopped();
                if (!self) return;  // a handler destroyed the system
            }
            break;
        }
        case ParticleStopAction::Disable:
            gameObject->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            // Without a current Runtime the object is left as it is.
            if (Runtime::HasCurrent()) Runtime::Current().Destroy(gameObject);
            break;
    }
}

Bounds ParticleSystem::GetBounds() const {
    Bounds bounds;
    if (particles_.empty()) return bounds;
    // The longest quad side sets one margin for all particles. A square of side 1 has half a
    // diagonal of about 0.71, which the factor 0.75 below rounds up.
    float largest = 0.0f;
    for (const Particle& p : particles_) {
        bounds.Encapsulate(p.position);
        largest = std::max({largest, std::abs(p.startSize.x), std::abs(p.startSize.y)});
    }
    // Takes the curve's peak instead of each particle's present value, so the box can be roomier
    // than the quads need.
    if (sizeOverLifetime.enabled) largest *= std::max(sizeOverLifetime.size.MaxValue(), 0.0f);
    // Half the diagonal covers any rotation.
    bounds.Expand(largest * 0.75f);
    if (main.simulationSpace == ParticleSimulationSpace::World) return bounds;
    return TransformBounds(transform->LocalToWorldMatrix(), bounds);
}

void ParticleSystem::Draw(DrawContext& context) {
    if (particles_.empty()) return;
    positions_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        glm::vec3 size = p.startSize;
        if (sizeOverLifetime.enabled) size *= sizeOverLifetime.size.Evaluate(t, p.random);
        glm::vec4 color = p.startColor;
        if (colorOverLifetime.enabled) color *= colorOverLifetime.color.Evaluate(t, p.random);
        const float r = glm::radians(p.rotation);
        // ax and ay are half the width and half the height along the turned axes, so the corners
        // are the centre plus or minus both. Rotation 90 with size (2, 1) gives ax (0, 1) and ay
        // (-0.5, 0).
        const glm::vec3 ax = glm::vec3(std::cos(r), std::sin(r), 0.0f) * (size.x * 0.5f);
        const glm::vec3 ay = glm::vec3(-std::sin(r), std::cos(r), 0.0f) * (size.y * 0.5f);
        // Indices count from this quad's first vertex: the third particle starts at 8 and adds 8,
        // 9, 10 and 8, 10, 11.
        const int base = static_cast<int>(positions_.size());
        positions_.insert(positions_.end(), {p.position - ax - ay, p.position + ax - ay,
                                             p.position + ax + ay, p.position - ax + ay});
        uvs_.insert(uvs_.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
        colors_.insert(colors_.end(), {color, color, color, color});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // World particles already hold final positions; local ones follow the object as it is now.
    const glm::mat4 toWorld = main.simulationSpace == ParticleSimulationSpace::World
                                  ? glm::mat4(1.0f)
                                  : transform->LocalToWorldMatrix();
    const std::shared_ptr<Material> material = SharedMaterial();
    context.Triangles(*material, DrawImage::Of(material->sprite.get()), toWorld, glm::vec4(1.0f),
                      positions_, uvs_, colors_, indices_);
}

void ParticleSystem::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f.Optional("main", main);
    f.Optional("emission", emission);
    f.Optional("shape", shape);
    f.Optional("velocityOverLifetime", velocityOverLifetime);
    f.Optional("colorOverLifetime", colorOverLifetime);
    f.Optional("sizeOverLifetime", sizeOverLifetime);
    f.Optional("randomSeed", randomSeed);
}

}  // namespace engine
