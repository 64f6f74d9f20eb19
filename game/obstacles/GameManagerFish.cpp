// The game controller's fish: the generator that sends pooled fish across the view during the
// ready and playing states, and the reset that clears them for a new attempt.

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/obstacles/Fish.h"
#include "game/player/ObjectPoolManager.h"

namespace {

// How far past the view's side a fish starts in the ready state, and the step that, times
// DEST_POS_OFFSET, carries its destination past the far side.
constexpr float SIDE_STEP = 2.5f;

// Takes one fish from the pool and sends it; false (logged once per reason) when none could go.
bool SendFish(GameManager& gm, bool& reported) {
    auto reportOnce = [&](const char* what) {
        if (reported) return;
        reported = true;
        engine::LogError("GameManager %s: %s; no fish are sent", gm.gameObject->Path().c_str(),
                         what);
    };
    const engine::Camera* camera = engine::Camera::Main();
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    if (!camera) {
        reportOnce("no main camera to place fish by");
        return false;
    }
    if (gm.fishNames.empty()) {
        reportOnce("fishNames is empty");
        return false;
    }
    if (!pools) {
        reportOnce("no object pool to take fish from");
        return false;
    }

    const int dir = engine::Random::Range(0, 2) == 0 ? -1 : 1;
    const glm::vec3 c = camera->transform->Position();
    float h = 0.0f;
    if (gm._playerState == PlayerState::PLAYING) {
        // During play a fish starts above the top of the view.
        gm.initPosHorizontalOffset = glm::vec3(0.0f);
        h = engine::Random::Range(gm.screenHeightHalf,
                                  gm.screenHeightHalf + GameManager::initPosVerticalOffset);
    } else {
        gm.initPosHorizontalOffset = glm::vec3(-SIDE_STEP, 0.0f, 0.0f);
        h = engine::Random::Range(0.0f, gm.screenHeightHalf + GameManager::initPosVerticalOffset);
    }
    const glm::vec3 s = c + glm::vec3(0.0f, h, 0.0f) +
                        (glm::vec3(-gm.screenWidthHalf, 0.0f, 0.0f) + gm.initPosHorizontalOffset) *
                            static_cast<float>(dir);
    const float destX = s.x + static_cast<float>(dir) *
                                  (gm.screenWidthHalf + SIDE_STEP * GameManager::DEST_POS_OFFSET);

    const int pick = engine::Random::Range(0, static_cast<int>(gm.fishNames.size()));
    const std::string& name = gm.fishNames[static_cast<std::size_t>(pick)];
    engine::GameObject* object = pools->Get(name);
    if (!object) {
        reportOnce(("fishNames names \"" + name + "\", which has no pool").c_str());
        return false;
    }
    // A copy made on demand keeps the template's inactive state; a fish on duty is shown.
    if (!object->ActiveSelf()) object->SetActive(true);
    Fish* fish = object->GetComponent<Fish>();
    if (!fish) {
        reportOnce(("the \"" + name + "\" template has no Fish").c_str());
        pools->Free(object);
        return false;
    }
    fish->StartMoving(dir, {s.x, s.y, 0.0f}, destX, s.y + GameManager::initPosVerticalOffset);
    // Only the fish out swimming are kept, so the list stays as short as the school.
    std::erase_if(gm.fishes, [](const engine::Ref<engine::GameObject>& ref) {
        const engine::GameObject* swimming = ref.Get();
        return !swimming || !swimming->ActiveSelf();
    });
    gm.fishes.emplace_back(object);
    gm.fishCount += 1;
    return true;
}

}  // namespace

engine::Routine GameManager::GenerateFish() {
    bool reported = false;
    fishes.reserve(FISH_COUNT_MAX);  // room for a whole school: sending one never allocates
    while (true) {
        const bool inPlay =
            _playerState == PlayerState::READY || _playerState == PlayerState::PLAYING;
        if (inPlay && fishCount < FISH_COUNT_MAX) SendFish(*this, reported);
        co_await WS_FISH_GEN;
    }
}

void GameManager::ResetFishes() {
    // Swimming fish go back to the pool rather than only being hidden, so the pool does not
    // grow by a school of copies with every attempt. Fish already back are inactive.
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    for (const engine::Ref<engine::GameObject>& ref : fishes) {
        engine::GameObject* fish = ref.Get();
        if (!fish || !fish->ActiveSelf()) continue;
        if (pools) pools->Free(fish);
        if (fish->ActiveSelf()) fish->SetActive(false);
    }
    fishCount = 0;
    fishes.clear();
}

void GameManager::FishFields(engine::FieldVisitor& f) {
    // Optional: a scene without fish templates simply has no fish (the generator says so once).
    f.Field("fishNames", fishNames);
}

void GameManager::FishGone() {
    fishCount -= 1;
}
