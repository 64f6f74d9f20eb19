#pragma once
// ParticleSystem: emits, moves and draws particles, as camera-facing squares in the object's
// XY plane, with its material's image. Settings come in modules, as the effects are authored:
//   main       duration, looping, start lifetime / speed / size (one value or per axis) /
//              rotation / colour, gravity, simulation space, play on awake, stop action
//   emission   rate over time and bursts
//   shape      where particles start and which way they fly (directions in the XY plane,
//              +y being "forward" for cones, boxes and edges)
//   velocityOverLifetime, colorOverLifetime, sizeOverLifetime
// Start values are read at the system's normalised playback time, lifetime values at the
// particle's normalised age. The render module advances every active system once a frame with
// game time (real time when main.useUnscaledTime).
//
// Playing means emitting: Play starts (it does nothing while already playing); Stop, or the
// end of the duration when not looping, stops emission and lets the live particles finish.
// Once stopped with no particle left, the stop action runs once: with Callback, every
// behaviour on the same object hears OnParticleSystemStopped. Activating the object plays the
// system afresh when playOnAwake is set; deactivating it clears it without a notification.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Curves.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSimulationSpace : std::uint8_t { Local, World };
enum class ParticleStopAction : std::uint8_t { None, Callback, Disable, Destroy };
enum class ParticleShapeType : std::uint8_t { Cone, Circle, Box, Edge };
enum class ParticleStopBehavior : std::uint8_t { StopEmitting, StopEmittingAndClear };

struct ParticleMain {
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    bool startSize3D = false;  // startSizeX/Y/Z instead of startSize
    MinMaxCurve startSize{1.0f};
    MinMaxCurve startSizeX{1.0f};
    MinMaxCurve startSizeY{1.0f};
    MinMaxCurve startSizeZ{1.0f};
    MinMaxCurve startRotation{0.0f};  // degrees about z
    MinMaxGradient startColor;
    float gravityModifier = 0.0f;  // times ParticleSystem::GRAVITY
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    void Fields(FieldVisitor& f);
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each loop
    MinMaxCurve count{30.0f};
    int cycles = 1;
    float interval = 0.01f;  // seconds between cycles
    void Fields(FieldVisitor& f);
};

struct ParticleEmission {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.0f};  // particles a second
    std::vector<ParticleBurst> bursts;
    void Fields(FieldVisitor& f);
};

struct ParticleShape {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f;  // cone: degrees either side of +y at the rim
    float radius = 1.0f;
    float radiusThickness = 1.0f;  // circle: 0 emits from the rim, 1 from the whole disc
    float arc = 360.0f;            // circle: degrees counterclockwise from +x
    glm::vec3 boxSize{1.0f};
    glm::vec3 position{0.0f};
    float rotation = 0.0f;  // degrees about z
    void Fields(FieldVisitor& f);
};

struct ParticleVelocityOverLifetime {
    bool enabled = false;
    MinMaxCurve x{0.0f};
    MinMaxCurve y{0.0f};
    MinMaxCurve z{0.0f};
    ParticleSimulationSpace space = ParticleSimulationSpace::Local;
    void Fields(FieldVisitor& f);
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    MinMaxGradient color;
    void Fields(FieldVisitor& f);
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    MinMaxCurve size{1.0f};  // multiplies the start size
    void Fields(FieldVisitor& f);
};

class ParticleSystem final : public Renderer {
public:
    static inline const glm::vec3 GRAVITY{0.0f, -9.81f, 0.0f};
    static constexpr int MAX_PARTICLES_LIMIT = 100000;

    struct Particle {
        glm::vec3 position;  // in the simulation space
        glm::vec3 velocity;
        glm::vec3 startSize;
        float rotation;  // degrees
        glm::vec4 startColor;
        float age;
        float lifetime;
        float random;  // fixed per particle: picks its path through random ranges
    };

    ParticleSystem();
    ~ParticleSystem() override;

    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleVelocityOverLifetime velocityOverLifetime;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    // Not 0: every Play starts the same random sequence. 0: seeded once from the shared
    // generator when created.
    int randomSeed = 0;

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear();
    // Emits now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current loop.
    float PlaybackTime() const { return time_; }

    // One step of `deltaTime` seconds (already scaled as the system wants); the render module
    // calls it. It may run the stop action, which can deactivate or destroy the object.
    void Simulate(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Bounds GetBounds() const override;
    void Draw(DrawContext& context) override;
    void Fields(FieldVisitor& f) override;

    static const std::vector<ParticleSystem*>& All();

private:
    void Seed(std::uint32_t seed);
    float NextRandom();
    void EmitOne(float normalizedTime);
    void RunStopAction();
    int Capacity() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool stopPending_ = false;  // played since the last stop action
    // Reused by the stop callback, so a pooled effect going home allocates nothing.
    std::vector<Behaviour*> stopFound_;
    std::vector<Ref<Behaviour>> stopListeners_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::vector<int> burstCycles_;  // cycles fired this loop, per burst
    std::uint64_t rng_ = 0x9E3779B97F4A7C15ull;
    std::size_t registryIndex_ = 0;

    // Scratch for Draw.
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<int> indices_;
};

}  // namespace engine
