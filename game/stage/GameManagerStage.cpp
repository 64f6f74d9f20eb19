// GameManager: the pattern library, stage assembly and the stage colours.

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/assets/Archive.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/terrain/PathTerrain.h"
#include "game/core/GameManager.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/services/ExternalFunctions.h"
#include "game/stage/LevelEditor.h"
#include "game/stage/PatternBands.h"

namespace {

// Folders here are relative to engine::AssetsFolder(). PATTERN_RESPACK keeps its trailing slash
// because AddPatternsToList appends the pool's word directly to the path it is given.
constexpr const char* IMAGES_RESPACK = "respack/images";
constexpr const char* MATERIALS_RESPACK = "respack/materials";
constexpr const char* PATTERN_RESPACK = "respack/pattern/";
constexpr const char* PATTERN_EXTENSION = ".json";

// The store-rating prompt shown once stage 5 is built.
constexpr const char* STAR_RATE_TITLE = "<Lilyvault> 평가하기";
constexpr const char* STAR_RATE_MESSAGE = "<Lilyvault>에 대해 어떻게 생각하세요?";
constexpr const char* STAR_RATE_LOW = "low rating message";
constexpr const char* STAR_RATE_HIGH = "high rating message";
constexpr const char* STAR_RATE_POSTPONE = "지금 안 함";
constexpr const char* STAR_RATE_REFUSE = "다시 묻지 않기";
constexpr const char* STAR_RATE_RATE = "보내기";
constexpr const char* STAR_RATE_CANCEL = "취소";
constexpr const char* STAR_RATE_FEEDBACK = "리뷰 작성하기";
constexpr int STAR_RATE_STAGE = 5;

// The word serves twice: as the last part of the pool's archive path and as the pool's name in log
// lines. Changing a spelling here therefore changes which archive is opened.
const char* PoolWord(GameManager::PatternType type) {
    switch (type) {
        case GameManager::PatternType::EASY:
            return "easy";
        case GameManager::PatternType::NORMAL:
            return "normal";
        case GameManager::PatternType::HARD:
            return "hard";
        case GameManager::PatternType::FEVER:
            return "fever";
        case GameManager::PatternType::START:
            return "start";
    }
    return "";
}

// Adds a slash only where one is missing, and an empty folder yields the bare name. "assets" with
// "respack/pattern/" becomes "assets/respack/pattern/", ready for a pool word such as "easy".
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The shared material a stage colour goes into. A renderer that names none draws with the
// engine's default material, which every plain renderer shares: tinting that would recolour the
// whole world, so such a renderer gets a shared material of its own first.
engine::Material& StageMaterial(engine::Renderer& renderer) {
    std::shared_ptr<engine::Material> shared = renderer.SharedMaterial();
    // This branch is taken once per renderer: on later stages its shared material is no longer the
    // default one, so the same material is tinted again instead of a new one being made.
    if (shared == engine::Material::Default()) {
        shared = engine::Material::Create(renderer.gameObject->name + " (Stage Colour)");
        renderer.SetSharedMaterial(shared);
    }
    // The local pointer is gone on return, so the reference relies on the renderer holding its own
    // share of the material.
    return *shared;
}

// The components of `object` and of its descendants that are active themselves, whatever the
// objects above it are.
template <class T>
void CollectOnActive(const engine::GameObject& object, std::vector<T*>& out) {
    // The recursion needs GetComponents to add to `out`, so a caller that reuses a vector has to
    // clear it first. The starting object's own active state is not tested here.
    object.GetComponents(out);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const engine::GameObject* child = object.Child(i);
        // An inactive child cuts off its whole subtree, including descendants that are active
        // themselves.
        if (child->ActiveSelf()) CollectOnActive(*child, out);
    }
}

}  // namespace

// ---- Scene data -------------------------------------------------------------------------------

void GameManager::StageFields(engine::FieldVisitor& f) {
    // The seven tables bgColors, gmColors_up, gmColors_down, offsetPreset, cloudColors_body,
    // cloudColors_edge and lotusColors run in parallel: one index picks a full colour set, so a
    // new set needs an entry in each. gradientMasks and clouds are paired by position instead.
    f.Field("patternLayout", patternLayout);
    f.Field("levelEditor", levelEditor);
    f.Field("bgScroll", bgScroll);
    f.Field("bgColors", bgColors);
    f.Field("gmColors_up", gmColors_up);
    f.Field("gmColors_down", gmColors_down);
    f.Field("offsetPreset", offsetPreset);
    f.Field("cloudColors_body", cloudColors_body);
    f.Field("cloudColors_edge", cloudColors_edge);
    f.Field("lotusColors", lotusColors);
    f.Field("gradientMasks", gradientMasks);
    f.Field("clouds", clouds);
}

// A scene without a level editor counts as normal play.
bool GameManager::IsLevelEditMode() const {
    const LevelEditor* editor = levelEditor.Get();
    return editor && editor->levelEditMode;
}

// Hands out the member list itself, not a copy: AddPatternsToList fills the pool through this
// reference. Code that draws templates must work on the bags in unusedPatterns and leave the pool
// whole.
GameManager::PatternList& GameManager::PatternPool(PatternType type) {
    switch (type) {
        case PatternType::EASY:
            return patterns_easy;
        case PatternType::NORMAL:
            return patterns_normal;
        case PatternType::HARD:
            return patterns_hard;
        case PatternType::FEVER:
            return patterns_fever;
        case PatternType::START:
            return patterns_start;
    }
    return patterns_start;
}

// ---- Pattern library --------------------------------------------------------------------------

void GameManager::AddPatternsFromRespacks() {
    // Nothing is cleared on the way in, so this is meant to run once: a second run would append
    // the templates to the pools again.
    const std::string assets = engine::AssetsFolder();
    // The templates' images and materials live in these; they stay open with the pattern pools.
    for (const char* respack : {IMAGES_RESPACK, MATERIALS_RESPACK}) {
        // An archive that does not open is skipped and loading goes on with the others.
        if (std::unique_ptr<engine::Archive> archive =
                engine::Archive::Open(JoinPath(assets, respack)))
            respacks.push_back(std::move(archive));
    }
    const std::string patternPath = JoinPath(assets, PATTERN_RESPACK);
    for (PatternType type : {PatternType::EASY, PatternType::NORMAL, PatternType::HARD,
                             PatternType::FEVER, PatternType::START})
        AddPatternsToList(patternPath, type);
}

// Parses each pattern text of one archive into a template, appends it to the type's pool and then
// fills the bag that stages draw from. `commonPath` has to end in a slash.
void GameManager::AddPatternsToList(const std::string& commonPath, PatternType type) {
    PatternList& pool = PatternPool(type);
    std::unique_ptr<engine::Archive> archive = engine::Archive::Open(commonPath + PoolWord(type));
    if (!archive) return;  // the pool stays as it was; the archive has said why

    for (const auto& [entry, text] : archive->LoadAllText(PATTERN_EXTENSION)) {
        std::string error;
        std::unique_ptr<engine::Prefab> prefab =
            engine::Prefab::Parse(text, archive->Path() + "/" + entry, &error);
        // One unreadable template costs only itself; the rest of the archive still loads.
        if (!prefab) {
            engine::LogError("GameManager: pattern left out of the %s pool: %s", PoolWord(type),
                             error.c_str());
            continue;
        }
        // Pool and bag entries refer to the same templates, which is how SetPatterns can later
        // tell a drawn fever pattern by looking it up in the fever pool.
        pool.push_back(std::move(prefab));
    }
    respacks.push_back(std::move(archive));

    // Start patterns are picked by stage number, never at random, so they need no bag.
    if (type == PatternType::START) return;
    // The whole pool is copied, not just what this call added, which is right as long as the pool
    // was empty before.
    PatternList& bag = unusedPatterns[type];
    bag.insert(bag.end(), pool.begin(), pool.end());
}

// ---- Stage assembly ---------------------------------------------------------------------------

void GameManager::SelectPattern(PatternList& selectedPatterns, PatternType type) {
    // Draws without replacement: a chosen template leaves the bag and cannot return until the bag
    // is refilled, so patterns vary from stage to stage as well as within one.
    PatternList& bag = unusedPatterns[type];
    if (bag.empty()) {
        // Only a pool smaller than one stage's need gets here: start it over rather than stop.
        const PatternList& pool = PatternPool(type);
        // With no template to offer, nothing is appended and the stage ends up one pattern
        // shorter. Callers must use the size of the list, not the count they asked for.
        if (pool.empty()) {
            engine::LogError("GameManager: stage %d needs a %s pattern and that pool is empty",
                             currStage, PoolWord(type));
            return;
        }
        bag = pool;
    }
    // The upper bound is exclusive, so a bag of 7 gives an index from 0 to 6. The bag cannot be
    // empty at this point.
    const int k = engine::Random::Range(0, static_cast<int>(bag.size()));
    selectedPatterns.push_back(bag[static_cast<std::size_t>(k)]);
    bag.erase(bag.begin() + k);
}

// Shared by stage assembly and the design sheet. Null entries are skipped. Instances should
// already have their final position and scale when they come here.
void GameManager::BuildBlocks(const std::vector<engine::PathTerrain*>& scripts) {
    for (engine::PathTerrain* terrain : scripts) {
        if (terrain) terrain->Build(true);
    }
}

void GameManager::ResetPatterns() {
    // Has to run before SetPatterns on a stage change. SetPatterns makes prevStage equal to
    // currStage, after which this returns at once and the old instances would stay beside the new
    // ones.
    if (prevStage == currStage) return;
    for (const engine::Ref<engine::GameObject>& instance : patterns_Instant) {
        // An instance may already have been destroyed elsewhere, in which case its reference gives
        // null.
        if (engine::GameObject* object = instance.Get()) engine::Destroy(object);
    }
    patterns_Instant.clear();
    // The sprite and material libraries keep what they have loaded for the run; there is no
    // unload of unreferenced assets to ask for.
}

// Builds the current stage once per change of currStage; repeated calls return at the guard.
// Stages below the first band get one fixed start pattern, later ones a random mix whose counts
// come from PatternBands. Either way the goal line goes to the slot after the last pattern.
void GameManager::SetPatterns() {
    if (prevStage == currStage) return;
    prevStage = currStage;
    // Uses the colour set bgIdx holds at this moment, so bgIdx must be chosen before this call.
    SetStageColor(bgIdx);
    if (currStage == STAR_RATE_STAGE)
        Velkra::ExternalFunctions::OpenStarRate(
            STAR_RATE_TITLE, STAR_RATE_MESSAGE, STAR_RATE_LOW, STAR_RATE_HIGH, STAR_RATE_POSTPONE,
            STAR_RATE_REFUSE, STAR_RATE_RATE, STAR_RATE_CANCEL, STAR_RATE_FEEDBACK);

    // An index past the layout and an unset reference are treated alike: logged, then null.
    // Callers skip that slot and carry on with the rest of the stage.
    auto slotAt = [this](std::size_t i) -> engine::Transform* {
        engine::Transform* slot = i < patternLayout.size() ? patternLayout[i].Get() : nullptr;
        if (!slot)
            engine::LogError("GameManager %s: patternLayout has no slot %zu (stage %d)",
                             gameObject->Path().c_str(), i, currStage);
        return slot;
    };
    // Only terrains on active objects are built, so parts a pattern keeps switched off stay
    // unbuilt.
    auto build = [](engine::GameObject& instance) {
        std::vector<engine::PathTerrain*> terrains;
        CollectOnActive(instance, terrains);
        BuildBlocks(terrains);
    };
    // Patterns fill slots 0 to n-1 and the goal takes slot n. The mixes total at most 4 patterns,
    // so patternLayout needs slots 0 to 4.
    auto placeGoal = [&](std::size_t slotIndex) {
        engine::Transform* slot = slotAt(slotIndex);
        engine::Transform* goal = goalLine.Get();
        if (slot && goal) goal->SetPosition(slot->Position());
    };

    if (currStage < PATTERN_COMBI_boundary[0]) {
        // Stages count from 1 and the pool from 0: stage 1 shows patterns_start[0], stage 2
        // patterns_start[1]. The order in which the archive lists its templates therefore decides
        // which stage shows which. Stage 0 or below gives a negative index and is logged.
        const int index = currStage - 1;
        if (index < 0 || index >= static_cast<int>(patterns_start.size())) {
            engine::LogError(
                "GameManager: no start pattern for stage %d (the start pool holds %zu)", currStage,
                patterns_start.size());
        } else if (engine::Transform* slot = slotAt(0)) {
            engine::GameObject* instance =
                patterns_start[static_cast<std::size_t>(index)]->Instantiate(slot);
            build(*instance);
            patterns_Instant.emplace_back(instance);
        }
        // The goal is placed even when the pattern is missing, so the stage still has an end.
        placeGoal(1);
        return;
    }

    // Range(0, 2) gives 0 or 1. Bands without a flip draw no random number and ignore the 0 passed
    // on.
    const int r = PatternBands::UsesCoinFlip(currStage) ? engine::Random::Range(0, 2) : 0;
    const PatternBands::Counts counts = PatternBands::CountsOf(currStage, r);

    PatternList selected;
    // The loop value is both a PatternType and an index into counts, so the enum must begin with
    // easy, normal, hard, fever, in the order of Counts, and PATTERN_TYPE_COUNT must not exceed
    // its four entries.
    for (int t = 0; t < PATTERN_TYPE_COUNT; ++t) {
        const auto type = static_cast<PatternType>(t);
        const int count = counts[static_cast<std::size_t>(t)];
        PatternList& bag = unusedPatterns[type];
        // How many patterns the bag falls short by. With a count of 2 and one template left, need
        // is 1: the leftover is taken, the bag refilled and one more drawn. With exactly enough
        // left, need is 0 and the bag is simply emptied.
        const int need = count - static_cast<int>(bag.size());
        if (need <= 0) {
            for (int i = 0; i < count; ++i)
                SelectPattern(selected, type);
            continue;
        }
        // The rest of the bag first, then a full bag for what is still missing: a template of
        // the old rest can come up twice in this stage.
        selected.insert(selected.end(), bag.begin(), bag.end());
        // Assignment replaces the leftovers, which are already in `selected`, with a fresh copy of
        // the pool. Appending would leave them in the bag twice.
        bag = PatternPool(type);
        for (int i = 0; i < need; ++i)
            SelectPattern(selected, type);
    }

    // `selected` is one flat list that no longer records types, so a fever pattern is recognised
    // by finding its template in the fever pool.
    const auto isFever = [this](const PatternTemplate& pattern) {
        return std::find(patterns_fever.begin(), patterns_fever.end(), pattern) !=
               patterns_fever.end();
    };
    // Taken before the loop because `selected` shrinks by one on each pass. It is the number of
    // slots to fill and also the goal's slot index.
    const std::size_t placed = selected.size();
    for (std::size_t i = 0; i < placed; ++i) {
        // The lowest slot never holds a fever pattern when the stage has one. The redraw ends as
        // long as a non-fever pattern is left, which an empty pool can take away.
        const bool keepFeverOff = i == 0 &&
                                  counts[static_cast<std::size_t>(PatternType::FEVER)] > 0 &&
                                  !std::all_of(selected.begin(), selected.end(), isFever);
        std::size_t j = 0;
        // Picks at random from what is left, which shuffles the types over the slots. For stage 11
        // with r = 0, `selected` holds one easy and one fever: slot 0 redraws until it hits the
        // easy one, slot 1 gets the fever, and the goal goes to slot 2.
        do {
            j = static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(selected.size())));
        } while (keepFeverOff && isFever(selected[j]));

        if (engine::Transform* slot = slotAt(i)) {
            engine::GameObject* instance = selected[j]->Instantiate(slot);
            // Half of the patterns are mirrored, which doubles the variety. This sets the root's
            // whole scale, so a pattern's root should not depend on an authored scale of its own.
            if (engine::Random::Range(0, 2) == 0)
                instance->transform->SetLocalScale(INVERSED_SCALE_X);
            build(*instance);  // after mirroring: the meshes face the camera as placed
            patterns_Instant.emplace_back(instance);
        }
        // Removed even when the slot was missing, so that pattern is dropped and not pushed up
        // into the next slot.
        selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(j));
    }
    placeGoal(placed);
}

// ---- Stage colours ----------------------------------------------------------------------------

void GameManager::SetStageColor(int idx) {
    // Every table is checked before anything is changed, so a stage gets a complete colour set or
    // keeps the previous one, never a mixture.
    const auto fits = [idx](const std::vector<glm::vec4>& table) {
        return idx >= 0 && idx < static_cast<int>(table.size());
    };
    if (!fits(bgColors) || !fits(gmColors_up) || !fits(gmColors_down) || !fits(offsetPreset) ||
        !fits(cloudColors_body) || !fits(cloudColors_edge) || !fits(lotusColors)) {
        engine::LogError(
            "GameManager %s: the colour tables have no set %d (bgColors %zu, gmColors_up %zu, "
            "gmColors_down %zu, offsetPreset %zu, cloudColors_body %zu, cloudColors_edge %zu, "
            "lotusColors %zu entries); colours kept",
            gameObject->Path().c_str(), idx, bgColors.size(), gmColors_up.size(),
            gmColors_down.size(), offsetPreset.size(), cloudColors_body.size(),
            cloudColors_edge.size(), lotusColors.size());
        return;
    }
    const auto k = static_cast<std::size_t>(idx);

    for (std::size_t i = 0; i < gradientMasks.size(); ++i) {
        engine::Renderer* mask = gradientMasks[i].Get();
        if (!mask) continue;
        // The first mask is the upper one; every later entry is treated as a lower one.
        const bool upper = i == 0;
        const glm::vec4 color = upper ? gmColors_up[k] : gmColors_down[k];
        // One offsetPreset entry packs both masks: x and y are the upper mask's height and
        // vertical stretch, z and w the lower mask's.
        const float height = upper ? offsetPreset[k].x : offsetPreset[k].z;
        const float stretch = upper ? offsetPreset[k].y : offsetPreset[k].w;
        const glm::vec4 cloudColor = upper ? cloudColors_body[k] : cloudColors_edge[k];

        engine::Transform& tr = *mask->transform;
        // Only the vertical scale comes from the preset; the authored x and z scales are read back
        // and kept. The local position, however, is reset to zero in x and z.
        const glm::vec3 scale = tr.LocalScale();
        tr.SetLocalPosition({0.0f, height, 0.0f});
        tr.SetLocalScale({scale.x, stretch, scale.z});
        StageMaterial(*mask).SetColor(COLOR, color);
        // `clouds` may be shorter than `gradientMasks`; masks without a partner are tinted alone.
        // A missing mask also skips its cloud, because of the `continue` above.
        if (engine::Renderer* cloud = i < clouds.size() ? clouds[i].Get() : nullptr)
            StageMaterial(*cloud).SetColor(COLOR, cloudColor);
    }

    if (engine::Camera* camera = engine::Camera::Main()) camera->backgroundColor = bgColors[k];

    if (const BackgroundScrollDown* background = bgScroll.Get()) {
        std::vector<engine::SkeletonRenderer*> lotuses;
        for (const engine::Ref<engine::GameObject>& decoration : background->scrollObjectsByType) {
            const engine::GameObject* object = decoration.Get();
            // Decorations that are switched off at this moment keep their earlier tint.
            if (!object || !object->ActiveSelf()) continue;
            // The vector is reused between decorations and CollectOnActive only appends, so it is
            // emptied each time.
            lotuses.clear();
            CollectOnActive(*object, lotuses);
            for (engine::SkeletonRenderer* lotus : lotuses)
                lotus->color = lotusColors[k];
        }
    }
}

void GameManager::SetBubble(bool isOn) {
    // Returns before touching the particles, so in edit mode even a request to stop has no effect.
    if (IsLevelEditMode()) return;
    engine::ParticleSystem* particles = bubble.Get();
    if (!particles) return;
    // Play and Stop are called only on a real change of state, so callers may repeat the same
    // request freely.
    if (isOn) {
        if (!particles->IsPlaying()) particles->Play();
    } else if (particles->IsPlaying()) {
        particles->Stop();
    }
}

// Builds nothing itself. Setting prevStage to -1 lets ResetPatterns and then SetPatterns pass
// their guards even when `stage` is the one already standing.
void GameManager::ReplayStage(int stage) {
    currStage = stage;
    prevStage = -1;
}
