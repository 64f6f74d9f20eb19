/*
 * Checks a pool/name request against the pool's archive, then creates a scene-surviving object
 * that looks for the game manager on each update. Once there is one, the object switches the
 * guides on, swaps the start templates for the requested one, and answers each stage clear by
 * going back to the trial's stage. Private flags latch the guides, the takeover, the failure
 * report and the first clear, so polling does not repeat them.
 */
#include "game/stage/PatternTrial.h"

#include <memory>
#include <utility>

#include "engine/assets/Archive.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/DebugLines.h"
#include "game/core/GameManager.h"
#include "game/stage/LevelEditor.h"
#include "game/stage/PatternPools.h"

namespace {

constexpr std::string_view PATTERN_FOLDER = "respack/pattern/";
constexpr std::string_view PATTERN_EXTENSION = ".json";

// Lets a name come with or without its extension: "jumps.json" and "jumps" both give "jumps".
std::string WithoutExtension(std::string_view name) {
    if (name.ends_with(PATTERN_EXTENSION)) name.remove_suffix(PATTERN_EXTENSION.size());
    return std::string(name);
}

}  // namespace

std::string PatternTrial::Check(std::string_view poolSlashName, int* exitCode) {
    // The first slash splits the request: "easy/a/b" is pool "easy", name "a/b". With no slash the
    // whole text is the pool word and the name is empty.
    const std::size_t slash = poolSlashName.find('/');
    const std::string_view word = poolSlashName.substr(0, slash);
    const std::string_view name =
        slash == std::string_view::npos ? std::string_view() : poolSlashName.substr(slash + 1);
    std::string problem = CheckPatternPool("--pattern", word, exitCode);
    if (!problem.empty()) return problem;
    const std::string path = PatternArchivePath(word);
    const std::unique_ptr<engine::Archive> archive = engine::Archive::Open(path);
    const std::string file = WithoutExtension(name) + std::string(PATTERN_EXTENSION);
    bool found = false;
    // An archive that did not open gives an empty list instead of a null dereference, so the name
    // counts as not found.
    for (const std::string& entry : archive ? archive->EntryNames() : std::vector<std::string>{})
        found = found || entry == file;
    if (!found) {
        if (exitCode) *exitCode = EXIT_UNKNOWN_PATTERN;
        return "--pattern: the " + std::string(word) + " pool has no pattern '" +
               std::string(name) + "' (its patterns are the file names in " + path +
               ", without .json)";
    }
    return {};
}

PatternTrial* PatternTrial::Install(std::string_view poolSlashName, bool designView,
                                    std::function<void()> onFirstClear) {
    engine::GameObject* object = engine::GameObject::Create("PatternTrial");
    engine::DontDestroyOnLoad(*object);
    auto* trial = object->AddComponent<PatternTrial>();
    const std::size_t slash = poolSlashName.find('/');
    // Without a slash the pool stays empty, which Update reads as a guides-only run.
    if (slash != std::string_view::npos) {
        trial->pool = std::string(poolSlashName.substr(0, slash));
        trial->patternName = WithoutExtension(poolSlashName.substr(slash + 1));
    }
    trial->designView = designView;
    trial->onFirstClear = std::move(onFirstClear);
    // This needs no game manager, so it happens at once; the editor's own guide flags wait for
    // ShowGuides.
    if (designView) engine::DebugLines::SetDesignView(true);
    return trial;
}

void PatternTrial::Fields(engine::FieldVisitor& f) {
    f.Optional("pool", pool);
    f.Optional("patternName", patternName);
    f.Optional("designView", designView);
}

void PatternTrial::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;  // the game scene is still loading
    if (designView && !guidesShown_) ShowGuides(*gm);
    if (pool.empty()) return;
    // Tried again on each update until it succeeds, since takenOver_ stays false after a failed
    // search.
    if (!takenOver_) TakeOver(*gm);
    // A clear moves the stage on; back to the trial's, so the next ready state builds the
    // pattern again rather than the next start pattern.
    if (!takenOver_ || gm->_playerState != PlayerState::STAGECLEAR) return;
    // Reached on every update spent in the clear state; the test skips the replay while the stage
    // number is already the trial's.
    if (gm->currStage != TRIAL_STAGE) gm->ReplayStage(TRIAL_STAGE);
    if (!cleared_ && onFirstClear) onFirstClear();
    cleared_ = true;
}

void PatternTrial::TakeOver(GameManager& gm) {
    const PatternPoolWord* known = FindPatternPool(pool);
    if (!known) {
        if (!reported_) engine::LogError("PatternTrial: there is no pool '%s'", pool.c_str());
        reported_ = true;
        return;
    }
    // The library names each template by its archive entry: ".../pattern/easy/NAME.json".
    const std::string ending = "/" + std::string(PATTERN_FOLDER) + pool + "/" + patternName +
                               std::string(PATTERN_EXTENSION);
    // For pool "easy" and name "jumps" the ending is "/respack/pattern/easy/jumps.json". The slash
    // before the name keeps "highjumps.json" from matching, and the pool word tells apart equal
    // names in different pools.
    for (const GameManager::PatternTemplate& pattern : gm.PatternPool(known->type)) {
        if (!pattern || !pattern->FileName().ends_with(ending)) continue;
        // The start pool is the trial's: every start stage would show it, and the trial keeps
        // the stage at the first.
        const GameManager::PatternTemplate chosen = pattern;  // the start pool may hold it
        // Overwrites the whole start list. If the loop is walking that same list its iterators are
        // now invalid, so the function must return before the loop advances.
        gm.patterns_start.assign(GameManager::TUTORIAL_STAGE_MAX, chosen);
        gm.ReplayStage(TRIAL_STAGE);
        takenOver_ = true;
        engine::LogInfo("PatternTrial: the stage is %s/%s", pool.c_str(), patternName.c_str());
        return;
    }
    if (!reported_) {
        // The library has logged why the template was left out.
        engine::LogError(
            "PatternTrial: %s/%s did not load into its pool; the stage keeps its "
            "own patterns",
            pool.c_str(), patternName.c_str());
    }
    reported_ = true;
}

void PatternTrial::ShowGuides(GameManager& gm) {
    LevelEditor* editor = gm.levelEditor.Get();
    if (!editor) {
        engine::LogWarning("PatternTrial: the game controller has no LevelEditor; no guides");
    } else {
        editor->defaultMobile = true;
        editor->iPhoneX = true;
        editor->iPad = true;
        editor->showPatternUnitMarker = true;
        editor->showPatternCombinationMarkers = true;
    }
    engine::DebugLines::SetDesignView(true);
    // Set even when there was no editor, so the warning comes once and the editor is not looked
    // for again.
    guidesShown_ = true;
}
