/*
 * Keeps parsed clips, controllers and skeletons in three maps keyed by name and hands them out as
 * shared pointers to const, or null for an unknown name. LoadArchive filters an archive's JSON
 * entries and passes the matching ones to LoadEntry, which picks a parser by the name's ending,
 * adds the result and logs a failure. Whoever holds a returned pointer keeps that asset alive
 * after it is replaced or the library is cleared.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/Archive.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view CLIP_SUFFIX = ".anim.json";
constexpr std::string_view CONTROLLER_SUFFIX = ".controller.json";
constexpr std::string_view SKELETON_SUFFIX = ".skeleton.json";

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // suffix, and substr would then throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "anim/lamp_glow.anim.json" -> "lamp_glow".
std::string AssetNameOf(std::string_view entryName, std::string_view suffix) {
    // The caller must have matched the suffix already, since remove_suffix is undefined past the
    // view's length.
    entryName.remove_suffix(suffix.size());
    const std::size_t slash = entryName.find_last_of('/');
    if (slash != std::string_view::npos) entryName.remove_prefix(slash + 1);
    return std::string(entryName);
}

template <class T>
std::shared_ptr<const T> FindIn(
    const std::map<std::string, std::shared_ptr<const T>, std::less<>>& map,
    std::string_view name) {
    // std::less<> lets the map compare its string keys with the view directly, without building a
    // std::string.
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

AnimationLibrary& AnimationLibrary::Global() {
    static AnimationLibrary library;
    return library;
}

void AnimationLibrary::AddClip(std::shared_ptr<const AnimationClip> clip) {
    // std::move is just a cast here: the pointer is emptied inside the assignment, after
    // clip->name has served as the key. A null clip is ignored.
    if (clip) clips_[clip->name] = std::move(clip);
}

void AnimationLibrary::AddController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) controllers_[controller->name] = std::move(controller);
}

void AnimationLibrary::AddSkeleton(std::shared_ptr<const SkeletonData> skeleton) {
    if (skeleton) skeletons_[skeleton->name] = std::move(skeleton);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) const {
    return FindIn(clips_, name);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(
    std::string_view name) const {
    return FindIn(controllers_, name);
}

std::shared_ptr<const SkeletonData> AnimationLibrary::FindSkeleton(std::string_view name) const {
    return FindIn(skeletons_, name);
}

bool AnimationLibrary::LoadEntry(const std::string& entryName, std::string_view text,
                                 const std::string& source) {
    const std::string where = source.empty() ? entryName : source + "/" + entryName;
    std::string error;
    if (EndsWith(entryName, CLIP_SUFFIX)) {
        auto clip = ParseAnimationClip(text, where, AssetNameOf(entryName, CLIP_SUFFIX), error);
        if (clip) AddClip(std::move(clip));
    } else if (EndsWith(entryName, CONTROLLER_SUFFIX)) {
        auto controller =
            ParseAnimatorController(text, where, AssetNameOf(entryName, CONTROLLER_SUFFIX), error);
        if (controller) AddController(std::move(controller));
    } else if (EndsWith(entryName, SKELETON_SUFFIX)) {
        auto skeleton =
            ParseSkeletonData(text, where, AssetNameOf(entryName, SKELETON_SUFFIX), error);
        if (skeleton) AddSkeleton(std::move(skeleton));
    } else {
        error = where + ": not an animation clip, controller or skeleton (by its name's ending)";
    }
    // For all three kinds, an empty `error` is what counts as success.
    if (!error.empty()) {
        LogError("%s", error.c_str());
        return false;
    }
    return true;
}

int AnimationLibrary::LoadArchive(const Archive& archive) {
    int loaded = 0;
    for (const auto& [entry, text] : archive.LoadAllText(".json")) {
        if (!EndsWith(entry, CLIP_SUFFIX) && !EndsWith(entry, CONTROLLER_SUFFIX) &&
            !EndsWith(entry, SKELETON_SUFFIX)) {
            continue;  // other data shares the archive
        }
        // Two entries of one kind that give the same asset name both count, though the later one
        // replaces the earlier in the map.
        if (LoadEntry(entry, text, archive.Path())) ++loaded;
    }
    return loaded;
}

void AnimationLibrary::Clear() {
    clips_.clear();
    controllers_.clear();
    skeletons_.clear();
}

}  // namespace engine
