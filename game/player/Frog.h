#pragma once
// Frog: the one thing the player controls. Press anywhere, drag away from where the frog should
// go and release: it is thrown opposite to the drag with a strength that grows with the square
// of the drag length. While a finger is down the game runs in slow motion, so the player can aim
// and relaunch in mid-air; a release without a drag stops the frog dead.
//
// Each physics step the visual body is mirrored to face its flight and tilted along it (never
// steeper than 45 degrees); after the frame's updates the aiming pointer is stretched and turned
// to show the current shot. Solid contacts play a bounce sound, face and effect; the bounce
// itself is the physics engine's.
//
// The body side: faces are animation triggers; the frog waits hidden in the egg until its first
// launch; skins are worn on the skeleton by name, and the last six skins add a special trail
// borrowed from the object pool. A death plays the die face once and hides the frog; a revival
// stands it up again where the controller put it. After a clear it rises to the top of its arc
// and is flown into the moon, whose trigger ends the flight.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Hash.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"

namespace engine {
class Animator;
class Camera;
class Collider2D;
class FieldVisitor;
class GameObject;
class Renderer;
class RigidBody2D;
class SkeletonRenderer;
class SpriteRenderer;
class TrailRenderer;
class Transform;
struct Collision2D;
}  // namespace engine

class Frog final : public engine::Behaviour {
public:
    // The frog's facial expressions; each fires the animation trigger of the same name.
    enum class FrogFace : std::int32_t {
        IDLE = 0,
        STANBY = 1,
        JUMPING = 2,
        BOUNCE = 3,
        DIE = 4,
    };

    // ---- Constants ----
    static constexpr float FORCE_LIMIT_MIN = 0.0f;
    static constexpr float FORCE_LIMIT_MAX = 22.5f;
    static constexpr float STARTING_FORCE_MIN = 10.0f;
    static constexpr float FORCE_MULTIPLIER = 5.0f;
    static constexpr float LOOKING_ANGLE_CONSTRAINT = 45.0f;
    static constexpr float PERPENDICULAR_ANGLE = 90.0f;
    static constexpr float POINTER_LENGTH_MAX = 3.0f;
    static inline const glm::vec3 INIT_POS{0.0f, 1.72f, 0.1f};
    static inline const glm::vec2 VECTOR2_UP{0.0f, 1.0f};
    static inline const glm::vec3 VECTOR3_UP{0.0f, 1.0f, 0.0f};
    static inline const glm::vec3 VECTOR3_ONE{1.0f, 1.0f, 1.0f};
    static inline const glm::vec3 VECTOR3_ZERO{0.0f, 0.0f, 0.0f};
    static constexpr std::string_view EFFECT_BOUNCE = "Effect_Bounce";
    static constexpr std::string_view EFFECT_FART = "Frog_Fart_Effect";
    // The fizzle of a release too weak to throw the frog out of its egg.
    static constexpr std::string_view EFFECT_TOO_WEAK = "Effect_TooWeak";
    static constexpr int HASH_IDLE = engine::HashName("idle");
    static constexpr int HASH_STANBY = engine::HashName("stanby");
    static constexpr int HASH_JUMP = engine::HashName("jump");
    static constexpr int HASH_BOUNCE = engine::HashName("bounce");
    static constexpr int HASH_DIE = engine::HashName("die");
    static constexpr std::string_view MOON_TAG = ::MOON_TAG;
    // Skins from this index on wear a special trail as well.
    static constexpr int SPECIAL_SKIN_IDX = 22;

    // ---- References (taken at creation) ----
    engine::Ref<engine::Transform> tr;
    engine::Ref<engine::RigidBody2D> rb;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::TrailRenderer> trail;
    glm::vec3 initScale{1.0f, 1.0f, 1.0f};

    // ---- Scene data ----
    engine::Ref<engine::Collider2D> collider;
    engine::Ref<engine::Transform> frogBody;
    engine::Ref<engine::GameObject> pointer;
    engine::Ref<engine::Transform> pointerBody;
    engine::Ref<engine::Transform> pointerHead;
    engine::Ref<engine::Transform> pointerHeadPos;
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::Renderer>> frogRenderer;
    engine::Ref<engine::SkeletonRenderer> skm;
    // Where inside the moon the cleared frog flies to.
    engine::Ref<engine::Transform> moonGrowPoint;
    // Pool names of the special trails, by skin index - SPECIAL_SKIN_IDX.
    std::vector<std::string> SPECIAL_TRAIL_NAMES;

    // ---- Aiming ----
    bool isTouchStart = false;
    glm::vec3 initMousePos{0.0f};  // zero: no anchor
    glm::vec3 currMousePos{0.0f};
    glm::vec3 tempDir{0.0f};
    glm::vec3 fireDir{0.0f};
    float firePower = 0.0f;
    float perc = 0.0f;
    bool isShowingFrog = false;
    glm::vec3 modifiedPointerScale{1.0f, 1.0f, 1.0f};

    // ---- Motion ----
    glm::vec3 tempVelocity{0.0f};
    glm::vec3 tempVelocity_normalized{0.0f};
    float tempLookingAngle = 0.0f;
    float signValue = 0.0f;
    glm::vec3 newScale{0.0f};
    glm::vec3 prevVel{0.0f};

    FrogFace currFace = FrogFace::IDLE;

    // ---- Special trail ----
    engine::Ref<engine::GameObject> specialTrail_instant;   // attached under the plain trail
    engine::Ref<engine::Transform> specialTrailInitParent;  // its pool folder
    int prevSpecialTrailIdx = -1;                           // -1: none attached

    // The running stage-clear flight; kept after it ends by itself until Initialize.
    std::optional<engine::RoutineHandle> clearProcess;

    // Launches the frog along `dir` with an impulse of `power`. With `resetPos` (a jumping
    // block) the frog is first moved there; otherwise a launch puff appears where it is.
    void Jump(glm::vec3 dir, float power, std::optional<glm::vec3> resetPos = std::nullopt);
    // Back to the start of a stage attempt: hidden in the egg at INIT_POS, body not simulated.
    void Initialize();
    // Shows or hides the pointer; its length starts again from nothing.
    void TogglePointer(bool isOn);
    void ResetFiring();
    void StoreCurrVelocity() { prevVel = tempVelocity; }
    void RestoreVelocity();

    // Records the face and fires its trigger; a value outside the faces fires nothing.
    void ChangeFace(FrogFace state);
    // Switches every renderer of the frog's body on or off; object, body and collider stay.
    void ToggleFrogAppearance(bool isOn);
    // Wears the skin on the skeleton, slots back to their setup pose, then sets the trails up.
    void SetFrogSkin(int skinIdx);
    // The skeleton's skin name of a skin index: frog_00 to frog_09, then frog_10 and up.
    static std::string SkinName(int skinIdx);
    // Hides the plain trail until the frog hatches. Getting ready, the trail follows the
    // controller's skin: plain for ordinary skins, a pooled special trail under it for the
    // last six. Back in the main menu the special trail goes back to its pool.
    void InitTrail();

    // Game over: the frog hangs where it died, plays the die face once and disappears.
    void Die();
    // Revival: collider on, upright and at rest where the controller placed it.
    void RestartFrogInDeathPoint();
    // After the ending slow motion: rise to the top of the arc, then fly into the moon.
    void StageClear();
    // The moon caught the frog: the flight ends and the frog is hidden.
    void StopClearProcess();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void HandleInput();
    void Release();
    // Forgets the aim; with keepAnchor the drag positions stay for a drag that goes on.
    void ClearAim(bool keepAnchor = false);
    void OrientBody();
    engine::Routine DieProcess();
    engine::Routine ClearProcess();
    // Stops and forgets the flight; true when it was still under way.
    bool ForgetClearProcess();
    // Puts the special trail back under its pool folder and returns it to the pool.
    void ReleaseSpecialTrail();
    void AttachSpecialTrail(int k, engine::TrailRenderer& plain);
    void PlayRandomSound(SoundType first, int variants);
    // A pooled effect placed at `position`; nothing (reported once) without a pool for it.
    void PlaceEffect(std::string_view name, glm::vec3 position);
    glm::vec3 ScreenToWorld(glm::vec3 screen) const;
    // Logs once, naming the object and the missing field.
    void ReportMissing(const char* what);

    // ---- What the pointer tells the player (FrogPointer.cpp) ----
    // Whether releasing now would throw the frog: always during play; out of the egg only
    // upward and with at least STARTING_FORCE_MIN.
    bool AimWouldThrow() const;
    // The pointer's look for the current aim: full colour and an arrowhead for a throw; dimmed
    // and without a head for an aim that would do nothing.
    void ShowAimStrength();
    // A release that threw nothing: a small fizzle at the egg and a quiet click.
    void TooWeakCue();

    std::vector<std::string_view> reported_;
    // The pointer parts' colours as the scene made them (read on first use).
    engine::Ref<engine::SpriteRenderer> shaftRenderer_, headRenderer_;
    glm::vec4 shaftColor_{1.0f}, headColor_{1.0f};
};
