#pragma once
// AnimationLibrary: the loaded clips, controllers and skeletons by name, the assets that
// Animator.controller and SkeletonRenderer.skeleton name. Content lives in archives as JSON
// entries: "NAME.anim.json" (clips), "NAME.controller.json" (controllers) and
// "NAME.skeleton.json" (skeletons); NAME is the asset name unless the file gives its own.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Archive;
class AnimationClip;
class AnimatorController;
class SkeletonData;

class AnimationLibrary {
public:
    static AnimationLibrary& Global();

    // Adding an asset replaces one of the same name; animators already bound keep the old one.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddController(std::shared_ptr<const AnimatorController> controller);
    void AddSkeleton(std::shared_ptr<const SkeletonData> skeleton);

    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
    std::shared_ptr<const SkeletonData> FindSkeleton(std::string_view name) const;

    // Parses one entry by its kind (from the name's ending) and adds it. False, with one
    // logged line naming `source`, the entry and the field, when it is broken or of no kind.
    bool LoadEntry(const std::string& entryName, std::string_view text, const std::string& source);
    // Every clip, controller and skeleton entry of the archive; broken ones are logged and
    // skipped. Returns how many were added.
    int LoadArchive(const Archive& archive);

    void Clear();

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletons_;
};

}  // namespace engine
