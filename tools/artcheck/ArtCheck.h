#pragma once
// ArtCheck: checks the art's data files against each other before they are packed. Skeletons,
// clips and controllers are parsed with the engine's own parsers; then every name one file
// gives another is looked up: attachment and sprite images among the images, controller clips
// among the clips, animated bones, slots and attachments among the skeletons. The colour sets
// and sprite sidecars are checked for their fields. Every problem is one line naming the file
// and what is wrong.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {
class AnimationClip;
class AnimatorController;
class FieldVisitor;
class SkeletonData;
}  // namespace engine

namespace artcheck {

// The colour sets the stage cycles through, one every five stages.
inline constexpr int COLOR_SET_COUNT = 12;

// One colour set as colorsets.json holds it (colours are r, g, b, a from 0 to 1).
struct ColorSet {
    std::string name;
    glm::vec4 bgColor{0.0f};
    glm::vec4 gmColorUp{0.0f};
    glm::vec4 gmColorDown{0.0f};
    glm::vec4 offsetPreset{0.0f};  // upper mask height and stretch, lower mask height and stretch
    glm::vec4 cloudColorBody{0.0f};
    glm::vec4 cloudColorEdge{0.0f};
    glm::vec4 lotusColor{0.0f};

    void Fields(engine::FieldVisitor& f);
};

// Reads colorsets.json ({"colorSets": [...]}, kind "colour sets"). False with one line in
// `error` naming `source` and the field.
bool ParseColorSets(const std::string& text, const std::string& source, std::vector<ColorSet>& out,
                    std::string& error);

class ArtCheck {
public:
    ArtCheck();
    ~ArtCheck();

    // An image the image archive will hold, by sprite name ("moon").
    void AddImage(const std::string& name);
    // A data file by its file name: NAME.skeleton.json, NAME.anim.json, NAME.controller.json,
    // colorsets.json, or NAME.json beside an image (a sprite sidecar).
    void AddData(const std::string& fileName, const std::string& text);

    // Every problem found, one line each; empty when the art is consistent.
    std::vector<std::string> Check() const;

private:
    struct Entry {
        std::string file;
        std::string text;
    };

    void CheckSkeleton(const std::string& file, const engine::SkeletonData& skeleton,
                       std::vector<std::string>& problems) const;
    void CheckClip(const std::string& file, const engine::AnimationClip& clip,
                   std::vector<std::string>& problems) const;
    void CheckSidecar(const Entry& entry, std::vector<std::string>& problems) const;

    std::set<std::string> images_;
    std::vector<Entry> data_;
    // Filled while checking.
    mutable std::vector<std::shared_ptr<engine::SkeletonData>> skeletons_;
};

}  // namespace artcheck
