/*
 * Turns drags into jumps and carries the frog through an attempt, from hidden in the egg to its
 * death or the flight into the moon. Input handled in Update fills the aim (fireDir, firePower,
 * perc), LateUpdate draws that aim on the pointer, and Release passes it to Jump, which replaces
 * the body's velocity. FixedUpdate copies the velocity into tempVelocity, which the body's tilt,
 * the stored velocity and the stage-clear flight read. Death and stage clear run as routines
 * spread over several frames. Initialize puts body, collider, aim and face back for the next
 * attempt.
 */
#include "game/player/Frog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/ObjectPoolManager.h"

namespace {

// Vectors no longer than this count as zero, so no direction is ever taken from a length too small
// to divide by.
constexpr float NORMALIZE_EPSILON = 0.00001f;
// The flight into the moon: progress runs to CLEAR_FLIGHT_END at CLEAR_FLIGHT_SPEED a second
// (about 0.57 s), from CLEAR_FLIGHT_DROP below the view's centre.
constexpr float CLEAR_FLIGHT_SPEED = 1.75f;
constexpr float CLEAR_FLIGHT_END = 1.0f;
constexpr float CLEAR_FLIGHT_DROP = 10.0f;

glm::vec3 NormalizedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > NORMALIZE_EPSILON ? v / length : glm::vec3(0.0f);
}

// Everything the frog turns lies in the screen plane, so a turn about z is the whole story. A
// zero vector on either side gives no turn.
glm::quat FromToRotationXY(glm::vec3 from, glm::vec3 to) {
    // The cross product and the dot product together give atan2 a signed angle: from up (0, 1) to
    // right (1, 0) they are -1 and 0, a turn of -90 degrees. Opposite vectors give a half turn,
    // still about z.
    const glm::vec2 a{from.x, from.y};
    const glm::vec2 b{to.x, to.y};
    if (glm::length(a) <= NORMALIZE_EPSILON || glm::length(b) <= NORMALIZE_EPSILON)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float angle = std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
    return glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
}

// Unsigned angle in degrees between v and +x; 0 for a zero vector.
float AngleFromRight(glm::vec2 v) {
    const float length = glm::length(v);
    if (length <= NORMALIZE_EPSILON) return 0.0f;
    // Rounding can push the ratio just past 1, where acos returns NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(v.x / length, -1.0f, 1.0f)));
}

}  // namespace

// Exposes the scene data only. The references and initScale that Awake fills, and the running
// state, are left out.
void Frog::Fields(engine::FieldVisitor& f) {
    f.Field("collider", collider);
    f.Field("frogBody", frogBody);
    f.Field("pointer", pointer);
    f.Field("pointerBody", pointerBody);
    f.Field("pointerHead", pointerHead);
    f.Field("pointerHeadPos", pointerHeadPos);
    f.Field("anim", anim);
    f.Field("frogRenderer", frogRenderer);
    f.Field("skm", skm);
    f.Field("moonGrowPoint", moonGrowPoint);
    f.Field("SPECIAL_TRAIL_NAMES", SPECIAL_TRAIL_NAMES);
}

void Frog::Awake() {
    tr = transform;
    rb = gameObject->GetComponent<engine::RigidBody2D>();
    trail = gameObject->GetComponentInChildren<engine::TrailRenderer>(true);
    cam = engine::Camera::Main();
    if (engine::Transform* body = frogBody.Get()) {
        // Taken before the first mirroring. OrientBody and Initialize both start from this scale,
        // so reading it later could store a mirrored body as the normal one.
        initScale = body->LocalScale();
    } else {
        ReportMissing("frogBody");
    }
    if (!rb.Get()) ReportMissing("RigidBody2D");
}

// The list keeps views, not copies, so the text passed in must outlive the frog; string literals
// do. Matching is by content, so the same words from two places are logged once.
void Frog::ReportMissing(const char* what) {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.push_back(what);
    engine::LogError("Frog %s: %s is missing; the frog does without it", gameObject->Path().c_str(),
                     what);
}

// Needs a live camera: cam is dereferenced unchecked, which is why HandleInput looks it up again
// and returns early without one.
glm::vec3 Frog::ScreenToWorld(glm::vec3 screen) const {
    return cam.Get()->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

// ---- Input ------------------------------------------------------------------------------------

void Frog::Update() {
    HandleInput();
}

void Frog::HandleInput() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        ReportMissing("the game controller");
        return;
    }
    if (!gm->IsFrogControllable()) return;
    if (!cam.Get()) cam = engine::Camera::Main();
    if (!cam.Get()) {
        ReportMissing("the main camera");
        return;
    }

    // One branch runs per frame. The press frame only sets the anchor, aiming starts with the next
    // held frame, and the release frame uses the aim of the last held one.
    if (engine::Input::GetMouseButtonDown(0)) {
        isTouchStart = true;
        // With time stopped (timeScale 0) the press still begins an aim, only without asking for
        // slow motion.
        if (!gm->isSlowMotion && engine::Time::timeScale != 0.0f) gm->ToggleSlowMotion();
        // A release that went unhandled leaves its anchor: the new drag goes on from it.
        if (initMousePos == VECTOR3_ZERO) initMousePos = engine::Input::MousePosition();
        if (engine::GameObject* p = pointer.Get()) p->SetActive(true);
        if (currFace != FrogFace::STANBY) ChangeFace(FrogFace::STANBY);
    } else if (engine::Input::GetMouseButton(0) && isTouchStart) {
        currMousePos = engine::Input::MousePosition();
        // Anchor minus finger, so a drag down aims up. The anchor is kept in screen pixels and
        // both ends go through the camera as it stands now, so the camera's climb during a drag
        // does not count as dragging.
        tempDir = ScreenToWorld(initMousePos) - ScreenToWorld(currMousePos);
        fireDir = NormalizedOrZero(tempDir);
        // The dot product is the squared drag length in world units. A drag of 1 unit gives 5,
        // about 1.41 units reach the 10 needed to leave the egg, and from about 2.12 units on the
        // power stays at 22.5.
        firePower = std::clamp(glm::dot(tempDir, tempDir) * FORCE_MULTIPLIER, FORCE_LIMIT_MIN,
                               FORCE_LIMIT_MAX);
        perc = firePower / FORCE_LIMIT_MAX;
    } else if (engine::Input::GetMouseButtonUp(0)) {
        Release();
    }
}

// Relies on HandleInput having checked the controller. Before the first launch a shot must pass
// the direction and strength test; afterwards whatever aim there is goes straight to Jump.
void Frog::Release() {
    GameManager* gm = GameManager::Instance();
    if (engine::GameObject* p = pointer.Get()) p->SetActive(false);
    gm->ToggleSlowMotion();
    if (gm->_playerState == PlayerState::READY) {
        // A level shot counts as upward. So does a zero direction, but its power of 0 fails the
        // strength test beside it.
        const bool upward = glm::dot(VECTOR2_UP, glm::vec2(fireDir.x, fireDir.y)) >= 0.0f;
        if (upward && firePower >= STARTING_FORCE_MIN) {
            gm->FrogFirstFire();
            // Hatching happens once per attempt; Initialize clears the flag again. The trail,
            // hidden by InitTrail, is shown here together with the frog.
            if (!isShowingFrog) {
                isShowingFrog = true;
                gm->PlayMoonAnimation(MoonAnimation::EGG_EXPLOSION);
                ToggleFrogAppearance(true);
                if (engine::TrailRenderer* t = trail.Get()) t->gameObject->SetActive(true);
            }
            // Initialize left the body out of the simulation. It has to be back in before Jump
            // gives it an impulse.
            if (engine::RigidBody2D* body = rb.Get(); body && !body->Simulated())
                body->SetSimulated(true);
            Jump(fireDir, firePower);
        } else if (isTouchStart) {
            TooWeakCue();
        }
        // Jump can keep the anchor while a key is held, and a weak release does not reach Jump at
        // all. Clearing here makes the next drag start from a new anchor in both cases.
        ClearAim();
    } else {
        // During play even a tap without a drag counts: it stops the frog dead.
        Jump(fireDir, firePower);
    }
    isTouchStart = false;
}

void Frog::ClearAim(bool keepAnchor) {
    if (!keepAnchor) {
        // Zero is the mark for no anchor, so the next press takes its own position as the start of
        // the drag.
        initMousePos = VECTOR3_ZERO;
        currMousePos = VECTOR3_ZERO;
    }
    tempDir = VECTOR3_ZERO;
    fireDir = VECTOR3_ZERO;
    firePower = 0.0f;
    perc = 0.0f;
}

void Frog::ResetFiring() {
    ClearAim();
}

// ---- The jump ---------------------------------------------------------------------------------

void Frog::Jump(glm::vec3 dir, float power, std::optional<glm::vec3> resetPos) {
    // Direction and power arrive by value, so the ClearAim at the end can wipe fireDir and
    // firePower without touching this shot.
    engine::RigidBody2D* body = rb.Get();
    // An impulse adds to the velocity already there. Stopping the body first makes the launch
    // depend on direction and power alone, and a power of 0 becomes a plain stop.
    if (body) body->SetVelocity({0.0f, 0.0f});
    if (resetPos) {
        transform->SetPosition({resetPos->x, resetPos->y, 0.0f});
    } else {
        PlaceEffect(EFFECT_FART, transform->Position());
    }
    ChangeFace(FrogFace::JUMPING);
    PlayRandomSound(SoundType::JUMP_0, 4);
    if (body) {
        // Only a dynamic body takes impulses; a kinematic one just stays stopped.
        if (body->BodyType() == engine::RigidBodyType2D::Dynamic)
            body->AddImpulse(glm::vec2(dir.x, dir.y) * power);
    } else {
        ReportMissing("RigidBody2D");
    }
    // Still holding (a jumping block threw the frog mid-aim): the drag goes on from its anchor.
    ClearAim(engine::Input::AnyKey());
}

void Frog::PlayRandomSound(SoundType first, int variants) {
    SoundManager* sound = SoundManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!sound || !gm) return;
    // Works only while the variants of a sound follow one another in SoundType: a draw of 2 picks
    // the entry two places after the first.
    const int type = static_cast<int>(first) + engine::Random::Range(0, variants);
    if (auto clip = gm->SoundEffect(static_cast<SoundType>(type))) sound->Play(clip, 0.0f);
}

void Frog::PlaceEffect(std::string_view name, glm::vec3 position) {
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    engine::GameObject* effect = pools ? pools->Get(name) : nullptr;
    if (!effect) {
        // Whole literals rather than a text built from the name, because ReportMissing holds on to
        // the characters it is given.
        ReportMissing(name == EFFECT_BOUNCE ? "the Effect_Bounce pool"
                      : name == EFFECT_FART ? "the Frog_Fart_Effect pool"
                                            : "the Effect_TooWeak pool");
        return;
    }
    effect->transform->SetPosition(position);
}

// Counterpart of StoreCurrVelocity. The stored value is used up, so a second call without a new
// store sets the velocity to zero.
void Frog::RestoreVelocity() {
    if (engine::RigidBody2D* body = rb.Get()) body->SetVelocity({prevVel.x, prevVel.y});
    prevVel = VECTOR3_ZERO;
}

// ---- Orientation, each physics step -----------------------------------------------------------

void Frog::FixedUpdate() {
    engine::RigidBody2D* body = rb.Get();
    if (!body) return;
    const glm::vec2 velocity = body->Velocity();
    // Refreshed in every player state, not just during play: StoreCurrVelocity saves this copy and
    // ClearProcess watches its y to find the top of the arc.
    tempVelocity = {velocity.x, velocity.y, 0.0f};
    GameManager* gm = GameManager::Instance();
    if (gm && gm->_playerState == PlayerState::PLAYING) OrientBody();
}

void Frog::OrientBody() {
    engine::Transform* body = frogBody.Get();
    if (!body) {
        ReportMissing("frogBody");
        return;
    }
    // Starts from the unmirrored scale each step, so the sign chosen below never builds on the
    // previous step's mirroring.
    newScale = initScale;
    tempVelocity_normalized = NormalizedOrZero(tempVelocity);
    // A frog at rest has a zero direction and so an angle of 0: it is shown mirrored and gets no
    // tilt.
    tempLookingAngle = AngleFromRight({tempVelocity_normalized.x, tempVelocity_normalized.y});
    // Moving left the body keeps its own facing; anything else shows it mirrored.
    newScale.x = tempLookingAngle > PERPENDICULAR_ANGLE ? initScale.x : -initScale.x;
    body->SetLocalScale(newScale);

    signValue = tempVelocity_normalized.y < 0.0f ? 1.0f : -1.0f;
    // The unmirrored body looks along -x. Multiplying by the scale's sign gives the way it looks
    // now: left at a scale of 1, right at -1.
    const glm::vec3 facing = glm::vec3(-1.0f, 0.0f, 0.0f) * newScale.x;
    // The angle is measured from +x without a sign, so 0 to 45 is a shallow flight to the right
    // and 135 to 180 one to the left; both follow the velocity exactly.
    if (tempLookingAngle <= LOOKING_ANGLE_CONSTRAINT ||
        tempLookingAngle >= 180.0f - LOOKING_ANGLE_CONSTRAINT) {
        body->SetLocalRotation(FromToRotationXY(facing, tempVelocity_normalized));
    } else {
        // Steep flight: the nose is held at the limit, up when rising and down when falling.
        const glm::quat limit = glm::angleAxis(
            glm::radians(LOOKING_ANGLE_CONSTRAINT * signValue * newScale.x), glm::vec3(0, 0, 1));
        // With a scale of 1, rising at 120 degrees gives a limit of -45, which turns (-1, 0) into
        // (-0.71, 0.71), up and left. Rising at 60 degrees the scale is -1, the limit +45, and the
        // final factor flips the result to (0.71, 0.71), up and right.
        const glm::vec3 held = (limit * glm::vec3(-1.0f, 0.0f, 0.0f)) * newScale.x;
        body->SetLocalRotation(FromToRotationXY(facing, held));
    }
}

// ---- The pointer, after the frame's updates ---------------------------------------------------

void Frog::LateUpdate() {
    // Only the direction of this matters, for turning the pointer. With no aim it is zero and the
    // pointer stands unrotated.
    const glm::vec3 force = glm::vec3(fireDir.x, fireDir.y, 0.0f) * firePower;
    engine::GameObject* p = pointer.Get();
    if (!p || !p->ActiveSelf()) return;
    // Full power stretches the shaft to 3; the least power that leaves the egg, 10 of 22.5, to
    // about 1.33.
    modifiedPointerScale.y = POINTER_LENGTH_MAX * perc;
    if (engine::Transform* shaft = pointerBody.Get()) shaft->SetLocalScale(modifiedPointerScale);
    if (engine::Transform* head = pointerHead.Get()) {
        if (engine::Transform* tip = pointerHeadPos.Get()) head->SetPosition(tip->Position());
    }
    ShowAimStrength();
    p->transform->SetRotation(FromToRotationXY(VECTOR3_UP, force));
    p->transform->SetPosition(transform->Position());
}

void Frog::TogglePointer(bool isOn) {
    if (engine::GameObject* p = pointer.Get()) {
        p->SetActive(isOn);
    } else {
        ReportMissing("pointer");
    }
    // The scale of one lasts only until LateUpdate next sees an active pointer: with perc at 0 it
    // sets y to 0, while x and z stay at 1.
    perc = 0.0f;
    modifiedPointerScale = VECTOR3_ONE;
    if (engine::Transform* shaft = pointerBody.Get()) shaft->SetLocalScale(modifiedPointerScale);
}

// ---- Bounces ----------------------------------------------------------------------------------

void Frog::OnCollisionEnter2D(const engine::Collision2D& collision) {
    PlayRandomSound(SoundType::BOUNCE_0, 2);
    ChangeFace(FrogFace::BOUNCE);
    // A collision may come without contact points, so the first is read only after the count is
    // checked; otherwise the effect appears at the frog.
    const glm::vec2 point = collision.contactCount > 0
                                ? collision.contacts[0].point
                                : glm::vec2(transform->Position().x, transform->Position().y);
    PlaceEffect(EFFECT_BOUNCE, {point.x, point.y, 0.0f});
}

// ---- Reset ------------------------------------------------------------------------------------

void Frog::Initialize() {
    InitTrail();
    // Only forgotten here: the controller has just shown the frog for the new attempt, and a
    // flight that ended on its own must not hide it again.
    ForgetClearProcess();
    transform->SetPosition(INIT_POS);
    transform->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Transform* body = frogBody.Get()) {
        body->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        body->SetLocalScale(initScale);
    }
    if (engine::RigidBody2D* body = rb.Get()) {
        body->SetVelocity({0.0f, 0.0f});
        body->Sleep();
        // ClearProcess leaves the body kinematic, and Jump gives impulses to a dynamic body only,
        // so without this the next attempt could not launch.
        body->SetBodyType(engine::RigidBodyType2D::Dynamic);
        body->SetSimulated(false);
    }
    prevVel = VECTOR3_ZERO;
    ClearAim();
    newScale = VECTOR3_ZERO;
    tempVelocity = VECTOR3_ZERO;
    tempVelocity_normalized = VECTOR3_ZERO;
    // Makes the next strong enough release play the hatching again.
    isShowingFrog = false;
    isTouchStart = false;
    signValue = 0.0f;
    tempLookingAngle = 0.0f;
    // DieProcess switched the collider off.
    if (engine::Collider2D* c = collider.Get()) c->SetEnabled(true);
    ToggleFrogAppearance(false);
    ChangeFace(FrogFace::IDLE);
    if (GameManager* gm = GameManager::Instance()) SetFrogSkin(gm->skinIdx);
    TogglePointer(true);
}

// ---- Appearance -------------------------------------------------------------------------------

void Frog::ChangeFace(FrogFace state) {
    // Each face's trigger, in FrogFace order.
    static constexpr int FACE_TRIGGERS[] = {HASH_IDLE, HASH_STANBY, HASH_JUMP, HASH_BOUNCE,
                                            HASH_DIE};
    // Recorded before the range check, so currFace takes even a value that fires no trigger.
    currFace = state;
    const int index = static_cast<int>(state);
    if (index < 0 || index >= static_cast<int>(std::size(FACE_TRIGGERS))) return;
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger(FACE_TRIGGERS[index]);
}

void Frog::ToggleFrogAppearance(bool isOn) {
    for (const engine::Ref<engine::Renderer>& renderer : frogRenderer)
        if (engine::Renderer* r = renderer.Get()) r->SetEnabled(isOn);
}

// Pads to two digits: 7 becomes frog_07 and 22 becomes frog_22.
std::string Frog::SkinName(int skinIdx) {
    return (skinIdx <= 9 ? "frog_0" : "frog_") + std::to_string(skinIdx);
}

void Frog::SetFrogSkin(int skinIdx) {
    if (engine::SkeletonRenderer* model = skm.Get()) {
        // An unknown name is logged by the skeleton and leaves the skin worn before.
        model->SetSkin(SkinName(skinIdx));
        model->SetSlotsToSetupPose();
    } else {
        ReportMissing("skm");
    }
    // InitTrail picks the trail by the controller's skinIdx, not by this argument, so the two must
    // agree for the trail to match the skin.
    InitTrail();
}

void Frog::InitTrail() {
    engine::TrailRenderer* plain = trail.Get();
    if (!plain) return;
    // The special trail hangs under the plain one, so both stay hidden until the frog hatches.
    if (plain->gameObject->ActiveSelf()) plain->gameObject->SetActive(false);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;

    // READY sets up the trail for the coming attempt and DEFAULT returns a special one. In other
    // states the trail is only hidden, and an attached special trail stays where it is.
    if (gm->_playerState == PlayerState::READY) {
        if (gm->skinIdx < SPECIAL_SKIN_IDX) {
            plain->emitting = true;
            plain->Clear();
            prevSpecialTrailIdx = -1;
            if (specialTrail_instant.Get()) ReleaseSpecialTrail();
            return;
        }
        // The plain trail is silenced by its emitting flag, not by its object, because the special
        // trail is its child and must show once that object is activated.
        plain->emitting = false;
        plain->Clear();
        // Skin 22 maps to entry 0, skin 27 to entry 5.
        const int k = gm->skinIdx - SPECIAL_SKIN_IDX;
        if (engine::GameObject* attached = specialTrail_instant.Get()) {
            if (k == prevSpecialTrailIdx) {
                // The same skin again: keep the trail, start its ribbons afresh.
                std::vector<engine::TrailRenderer*> ribbons;
                attached->GetComponentsInChildren(ribbons, true);
                for (engine::TrailRenderer* ribbon : ribbons)
                    ribbon->Clear();
                return;
            }
            // A different skin: the old trail goes back first, since AttachSpecialTrail overwrites
            // both the reference and the remembered folder.
            ReleaseSpecialTrail();
        }
        AttachSpecialTrail(k, *plain);
    } else if (gm->_playerState == PlayerState::DEFAULT && specialTrail_instant.Get()) {
        ReleaseSpecialTrail();
        specialTrailInitParent.Reset();
        prevSpecialTrailIdx = -1;
    }
}

void Frog::AttachSpecialTrail(int k, engine::TrailRenderer& plain) {
    // Guards against a name list shorter than the range of skins. On this or a missing pool the
    // index goes back to -1 and the frog flies without a trail, as the plain one is already
    // silenced.
    if (k < 0 || k >= static_cast<int>(SPECIAL_TRAIL_NAMES.size())) {
        engine::LogError(
            "Frog %s: SPECIAL_TRAIL_NAMES has no entry %d for skin %d; the frog "
            "flies without a special trail",
            gameObject->Path().c_str(), k, k + SPECIAL_SKIN_IDX);
        prevSpecialTrailIdx = -1;
        return;
    }
    const std::string& name = SPECIAL_TRAIL_NAMES[static_cast<std::size_t>(k)];
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    engine::GameObject* special = pools ? pools->Get(name) : nullptr;
    if (!special) {
        engine::LogError(
            "Frog %s: no pool serves the special trail \"%s\"; the frog flies "
            "without it",
            gameObject->Path().c_str(), name.c_str());
        prevSpecialTrailIdx = -1;
        return;
    }
    specialTrail_instant = special;
    // Read before the reparenting below replaces it; ReleaseSpecialTrail needs it to put the copy
    // back.
    specialTrailInitParent = special->transform->Parent();
    special->transform->SetParent(plain.transform);
    special->transform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    prevSpecialTrailIdx = k;
}

// Leaves prevSpecialTrailIdx to the caller. The reference is dropped first, so a second call finds
// nothing, and a trail that no longer exists is merely forgotten.
void Frog::ReleaseSpecialTrail() {
    engine::GameObject* special = specialTrail_instant.Get();
    specialTrail_instant.Reset();
    if (!special) return;
    // The pool knows its copies by their folder.
    special->transform->SetParent(specialTrailInitParent.Get());
    if (ObjectPoolManager* pools = ObjectPoolManager::Instance()) pools->Free(special);
}

// ---- Death and revival ------------------------------------------------------------------------

void Frog::Die() {
    TogglePointer(false);
    StartRoutine(DieProcess());
}

engine::Routine Frog::DieProcess() {
    // Stays off until RestartFrogInDeathPoint or Initialize turns it on again.
    if (engine::Collider2D* c = collider.Get()) c->SetEnabled(false);
    if (engine::RigidBody2D* body = rb.Get()) body->Sleep();
    ChangeFace(FrogFace::DIE);
    engine::Animator* animator = anim.Get();
    if (!animator) {
        ReportMissing("anim");
    } else {
        // The die state is named like its trigger; its clip plays once to the end.
        while (true) {
            // Fetched anew each frame, because the animator may disappear while the routine waits.
            animator = anim.Get();
            if (!animator) break;
            const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
            // The trigger does not have to change the state at once. Without the hash test, an
            // earlier state that had already played past its end would finish the wait before the
            // die clip was seen.
            if (state.shortNameHash == HASH_DIE && state.normalizedTime > 1.0f) break;
            co_await engine::NextFrame{};
        }
    }
    gameObject->SetActive(false);
}

void Frog::RestartFrogInDeathPoint() {
    // Undoes the collider change of DieProcess. It neither shows the object again nor moves it.
    if (engine::Collider2D* c = collider.Get()) c->SetEnabled(true);
    transform->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::RigidBody2D* body = rb.Get()) body->Sleep();
}

// ---- Stage clear ------------------------------------------------------------------------------

void Frog::StageClear() {
    if (!gameObject->ActiveInHierarchy()) {
        engine::LogWarning("Frog %s: cleared while hidden; no flight into the moon",
                           gameObject->Path().c_str());
        return;
    }
    ForgetClearProcess();  // one flight at a time
    clearProcess = StartRoutine(ClearProcess());
}

// Runs in three stages: rise under physics, hang still until the ending scene is ready, then move
// by script to the moon. The ending scene is started first, since both waits watch for it.
engine::Routine Frog::ClearProcess() {
    engine::Camera* camera = cam.Get();
    if (!camera) camera = engine::Camera::Main();
    CameraFollow* follow = camera ? camera->gameObject->GetComponent<CameraFollow>() : nullptr;
    if (follow) {
        follow->PlayEndingScene();
    } else {
        ReportMissing("the camera's CameraFollow");
    }
    // Without a controller this counts as ready, so neither wait can go on forever.
    auto endingSceneReady = [] {
        const GameManager* gm = GameManager::Instance();
        return !gm || gm->isEndingSceneReady;
    };

    // Up to the top of the arc under physics, unless the moon is already waiting.
    while (tempVelocity.y > 0.0f && !endingSceneReady())
        co_await engine::NextFrame{};
    if (engine::RigidBody2D* body = rb.Get()) {
        body->SetBodyType(engine::RigidBodyType2D::Kinematic);
        body->SetUseFullKinematicContacts(true);
        // A kinematic body would drift on with its last velocity: it hangs at the apex.
        body->SetVelocity({0.0f, 0.0f});
    }
    while (!endingSceneReady())
        co_await engine::NextFrame{};

    float current = 0.0f;
    // Looked up again because the camera may have changed during the waits. Its present height is
    // what counts, since the ending scene has moved it up meanwhile.
    camera = cam.Get() ? cam.Get() : engine::Camera::Main();
    const float viewY = camera ? camera->transform->Position().y : transform->Position().y;
    // The frog is not flown from its apex but placed anew below the view: with the camera at y 60
    // the flight starts at x 0, y 50.
    const glm::vec3 start{0.0f, viewY - CLEAR_FLIGHT_DROP, 0.0f};
    // Without a moonGrowPoint the frog waits at the start for the length of the flight and is then
    // hidden as usual.
    glm::vec3 destination = start;
    if (engine::Transform* point = moonGrowPoint.Get()) {
        destination = {point->Position().x, point->Position().y, 0.0f};
    } else {
        ReportMissing("moonGrowPoint");
    }
    while (true) {
        // Tested before the step, so the last position is shown for a frame before the frog
        // disappears.
        if (current >= CLEAR_FLIGHT_END) {
            gameObject->SetActive(false);
            co_return;
        }
        // At 60 frames a second each step adds about 0.029, and the 35th passes the end. Halfway,
        // at 0.5, the sine is already 0.71, so the frog has covered 71% of the way.
        current += CLEAR_FLIGHT_SPEED * engine::Time::deltaTime;
        // Fast at first, easing out into the moon.
        const float t = std::sin(current / CLEAR_FLIGHT_END * std::numbers::pi_v<float> / 2.0f);
        glm::vec3 position = start + (destination - start) * std::clamp(t, 0.0f, 1.0f);
        position.z = 0.0f;
        transform->SetPosition(position);
        co_await engine::NextFrame{};
    }
}

bool Frog::ForgetClearProcess() {
    if (!clearProcess) return false;
    // Asked before the handle is stopped and dropped, as the caller needs to know whether the
    // flight was cut short.
    const bool running = clearProcess->IsRunning();
    if (running) StopRoutine(*clearProcess);
    clearProcess.reset();
    return running;
}

// Hides the frog only when it cut a flight short, so a repeated call, or one with no flight under
// way, changes nothing on screen.
void Frog::StopClearProcess() {
    // A flight that already ended has hidden the frog itself.
    if (ForgetClearProcess()) gameObject->SetActive(false);
}
