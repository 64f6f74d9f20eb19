/*
 * Checks a set of art data files and the references between them, and returns what is wrong as
 * lines of text. The caller first registers image names and file texts; Check then picks a parser
 * for each file by the ending of its name. Images are looked up while files are read, but clips
 * and controllers wait until all are parsed, because they may refer to skeletons and clips that
 * come later in the list. The parsed skeletons are shared state: Check refills them on each run
 * and the clip check searches them. Color sets have a parser of their own, which reports only its
 * first problem.
 */
#include "tools/artcheck/ArtCheck.h"

#include <cmath>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Fields.h"
#include "engine/render/SpriteLibrary.h"

namespace artcheck {
namespace {

// These endings overlap: the first four also end in ".json". Check has to test the plain one last,
// or it would take every skeleton, clip, controller and color set file for a sprite file.
constexpr std::string_view SKELETON_SUFFIX = ".skeleton.json";
constexpr std::string_view CLIP_SUFFIX = ".anim.json";
constexpr std::string_view CONTROLLER_SUFFIX = ".controller.json";
constexpr std::string_view COLOR_SETS_FILE = "colorsets.json";
constexpr std::string_view JSON_SUFFIX = ".json";

// The length test must come first: the sizes are unsigned, so for a text shorter than the suffix
// the subtraction would wrap and substr would throw. A text equal to the suffix counts as a match.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The file must already be known to end in the suffix, as nothing is tested here and removing more
// than the view holds is undefined. "frogs/idle.anim.json" with ".anim.json" gives "idle". Only
// '/' separates folders.
std::string BaseName(std::string_view file, std::string_view suffix) {
    const std::size_t slash = file.find_last_of('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    file.remove_suffix(suffix.size());
    return std::string(file);
}

// An empty text is no axis, so a bare "position" without ".x" fails here as well. The two tests
// below work the same way.
bool IsAxis(std::string_view s) {
    return s == "x" || s == "y" || s == "z";
}
bool IsChannel(std::string_view s) {
    return s == "r" || s == "g" || s == "b" || s == "a";
}
// These are the bone fields a curve may animate; a name added here is accepted by CheckClip for
// every bone.
bool IsBoneField(std::string_view s) {
    return s == "x" || s == "y" || s == "rotation" || s == "scaleX" || s == "scaleY";
}

// Goes into the error texts of both the reader and the checks after it, so they describe the file
// in the same words.
constexpr const char* COLOR_SETS_KIND = "colour sets";

// The file is an object with one list in it, so the reader needs this wrapper around the sets
// themselves.
struct ColorSetsFile {
    std::vector<ColorSet> colorSets;
    void Fields(engine::FieldVisitor& f) { f.Field("colorSets", colorSets); }
};

// Both ends are allowed: 0 and 1 pass, 1.01 does not. The fourth component, alpha, is held to the
// same range.
bool InUnitRange(const glm::vec4& color) {
    for (int i = 0; i < 4; ++i) {
        if (color[i] < 0.0f || color[i] > 1.0f) return false;
    }
    return true;
}

}  // namespace

// The keys are those in the file and differ from some member names, such as "gmColor_up" for
// gmColorUp. ParseColorSets repeats the color keys in its error paths, so a renamed key has to
// change in both places.
void ColorSet::Fields(engine::FieldVisitor& f) {
    f.Field("name", name);
    f.Field("bgColor", bgColor);
    f.Field("gmColor_up", gmColorUp);
    f.Field("gmColor_down", gmColorDown);
    f.Field("offsetPreset", offsetPreset);
    f.Field("cloudColor_body", cloudColorBody);
    f.Field("cloudColor_edge", cloudColorEdge);
    f.Field("lotusColor", lotusColor);
}

// Returns at the first problem with error set and out empty, as out is cleared before anything is
// read. On success error is cleared, so text left over from an earlier call does not remain.
bool ParseColorSets(const std::string& text, const std::string& source, std::vector<ColorSet>& out,
                    std::string& error) {
    out.clear();
    ColorSetsFile file;
    if (!engine::ReadData(text, source, COLOR_SETS_KIND, file, &error)) return false;
    // Returns false so that each check below can set the error and leave in one statement.
    auto fail = [&](const std::string& field, const std::string& problem) {
        error = engine::DataError(source, COLOR_SETS_KIND, field, problem);
        return false;
    };
    // The count must match exactly; extra sets are refused just as missing ones are.
    if (file.colorSets.size() != COLOR_SET_COUNT) {
        return fail("colorSets", "holds " + std::to_string(file.colorSets.size()) + " sets, not " +
                                     std::to_string(COLOR_SET_COUNT));
    }
    for (std::size_t i = 0; i < file.colorSets.size(); ++i) {
        const ColorSet& set = file.colorSets[i];
        if (set.name.empty())
            return fail(engine::ElementPath("colorSets", i, "name"), "should not be empty");
        // Pairs each color with its key, so that one loop can test them all and name the one that
        // fails. A color added to ColorSet is range-checked only if it is added here too.
        const std::pair<const char*, const glm::vec4*> colors[] = {
            {"bgColor", &set.bgColor},
            {"gmColor_up", &set.gmColorUp},
            {"gmColor_down", &set.gmColorDown},
            {"cloudColor_body", &set.cloudColorBody},
            {"cloudColor_edge", &set.cloudColorEdge},
            {"lotusColor", &set.lotusColor},
        };
        for (const auto& [field, color] : colors) {
            if (!InUnitRange(*color))
                return fail(engine::ElementPath("colorSets", i, field),
                            "should have every channel between 0 and 1");
        }
        // Only the second and fourth numbers are stretches and must be positive; the other two may
        // have any value.
        if (set.offsetPreset[1] <= 0.0f || set.offsetPreset[3] <= 0.0f) {
            // A zero or negative stretch would flatten or flip a mask.
            return fail(engine::ElementPath("colorSets", i, "offsetPreset"),
                        "should have stretches (y, w) above 0");
        }
    }
    // Moved out only after every set has passed, so the caller does not see a partly checked list.
    out = std::move(file.colorSets);
    error.clear();
    return true;
}

ArtCheck::ArtCheck() = default;
ArtCheck::~ArtCheck() = default;

// Names are compared as exact text with those in the data files, so they must be registered in the
// same form. Adding a name twice changes nothing.
void ArtCheck::AddImage(const std::string& name) {
    images_.insert(name);
}

// The text is only stored; errors in it appear when Check runs. The order of adding sets the order
// of problems found while parsing, and which of two files with the same name counts as the first.
void ArtCheck::AddData(const std::string& fileName, const std::string& text) {
    data_.push_back({fileName, text});
}

// Reports every quad whose image was not registered, so an image missing from two quads gives two
// lines. Images must all be added before Check runs.
void ArtCheck::CheckSkeleton(const std::string& file, const engine::SkeletonData& skeleton,
                             std::vector<std::string>& problems) const {
    for (const auto& skin : skeleton.skins) {
        // The position in the attachments list is also the slot's index in the skeleton, which is
        // how the slot's name is found for the message. A skin must not have more attachment lists
        // than the skeleton has slots.
        for (std::size_t slot = 0; slot < skin.attachments.size(); ++slot) {
            for (const auto& quad : skin.attachments[slot]) {
                if (!images_.count(quad.image)) {
                    problems.push_back(file + ": skins." + skin.name + "." +
                                       skeleton.slots[slot].name + "." + quad.name +
                                       ": no image '" + quad.image + "'");
                }
            }
        }
    }
}

// A clip does not say which skeleton it is for, so a bone, slot or attachment is accepted if at
// least one parsed skeleton has it.
void ArtCheck::CheckClip(const std::string& file, const engine::AnimationClip& clip,
                         std::vector<std::string>& problems) const {
    // False when there are no skeletons, so every curve on a bone or slot is then reported.
    auto anySkeleton = [this](auto&& test) {
        for (const auto& skeleton : skeletons_) {
            if (test(*skeleton)) return true;
        }
        return false;
    };
    // An empty path means the animated object itself and is shown as "(self)".
    auto report = [&](const std::string& path, const std::string& property,
                      const std::string& why) {
        problems.push_back(file + ": curve '" + property + "' on '" +
                           (path.empty() ? "(self)" : path) + "': " + why);
    };
    // Splits a property at its first dot: "slot.hat.color.a" gives the family "slot" and the
    // suffix "hat.color.a". The first fault found ends the check, so a property gets at most one
    // line from here.
    auto checkProperty = [&](const std::string& path, const std::string& property, bool isText) {
        const std::size_t dot = property.find('.');
        const std::string family = property.substr(0, dot);
        const std::string suffix = dot == std::string::npos ? "" : property.substr(dot + 1);
        // Sprites and slot attachments are switched by name; all other families are numbers. The
        // kind is compared with the curve's only at the end, once the property itself is known to
        // be valid.
        const bool wantsText =
            family == "sprite" || (family == "slot" && EndsWith(suffix, ".attachment"));
        if (family == "position" || family == "euler" || family == "scale") {
            if (!IsAxis(suffix)) return report(path, property, "the axis must be x, y or z");
        } else if (family == "active" || family == "sprite") {
            if (!suffix.empty()) return report(path, property, "takes no suffix");
        } else if (family == "color") {
            if (!IsChannel(suffix))
                return report(path, property, "the channel must be r, g, b or a");
        } else if (family == "material") {
            if (suffix.empty()) return report(path, property, "names no material property");
        } else if (family == "bone") {
            // The last dot divides bone from field, so bone names may contain dots: "arm.left.x"
            // is field "x" of bone "arm.left". Without a dot the field is empty and is refused
            // below.
            const std::size_t last = suffix.rfind('.');
            const std::string bone = last == std::string::npos ? "" : suffix.substr(0, last);
            const std::string field = last == std::string::npos ? "" : suffix.substr(last + 1);
            if (!IsBoneField(field)) {
                return report(path, property, "the field must be x, y, rotation, scaleX or scaleY");
            }
            if (!anySkeleton([&](const engine::SkeletonData& s) { return s.FindBone(bone) >= 0; }))
                return report(path, property, "no skeleton has a bone '" + bone + "'");
        } else if (family == "slot") {
            std::string slot;
            if (wantsText) {
                // The ending is known to be there, as wantsText is true in this family only when
                // the suffix ends with it.
                slot = suffix.substr(0, suffix.size() - std::string_view(".attachment").size());
            } else {
                // Searches from the end, so a slot's own name may contain ".color." too. In
                // "hat.color.a" the match is at 3, and 3 + 7, the length of ".color.", is 10,
                // where the channel "a" starts.
                const std::size_t colorAt = suffix.rfind(".color.");
                if (colorAt == std::string::npos || !IsChannel(suffix.substr(colorAt + 7)))
                    return report(path, property,
                                  "must be slot.<slot>.attachment or "
                                  "slot.<slot>.color.<r|g|b|a>");
                slot = suffix.substr(0, colorAt);
            }
            if (!anySkeleton([&](const engine::SkeletonData& s) { return s.FindSlot(slot) >= 0; }))
                return report(path, property, "no skeleton has a slot '" + slot + "'");
        } else {
            return report(path, property, "no animated property of this name");
        }
        // Catches a valid property in the wrong list, such as "sprite" among the number curves.
        if (wantsText != isText) {
            report(path, property,
                   wantsText ? "takes names, not numbers" : "takes numbers, not names");
        }
    };

    for (const auto& curve : clip.floatCurves)
        checkProperty(curve.path, curve.property, false);
    // The values of text curves are checked besides the property, because they name images or
    // attachments. This happens even if the property was refused, so an unknown slot gives one
    // line for itself and one for each named key.
    for (const auto& curve : clip.textCurves) {
        checkProperty(curve.path, curve.property, true);
        for (const auto& key : curve.keys) {
            if (key.value.empty()) continue;  // hides the sprite or slot
            if (curve.property == "sprite") {
                if (!images_.count(key.value))
                    report(curve.path, curve.property, "no image '" + key.value + "'");
            } else if (EndsWith(curve.property, ".attachment")) {
                // 5 is the length of "slot.". For "slot.hat.attachment", 19 characters, the length
                // taken is 19 - 5 - 11 = 3, which leaves "hat".
                const std::string slot = curve.property.substr(
                    5, curve.property.size() - 5 - std::string_view(".attachment").size());
                const bool found = anySkeleton([&](const engine::SkeletonData& s) {
                    // The index is looked up anew in each skeleton, since the same slot name can
                    // have a different place in each, and is used only with that skeleton's own
                    // skins.
                    const int index = s.FindSlot(slot);
                    if (index < 0) return false;
                    for (const auto& skin : s.skins) {
                        // One skin that has the attachment is enough; the others may lack it.
                        if (skin.Find(index, key.value)) return true;
                    }
                    // This skeleton has the slot but not the attachment, so the search goes on
                    // with the next one.
                    return false;
                });
                if (!found) {
                    report(curve.path, curve.property,
                           "no skin has an attachment '" + key.value + "' in slot '" + slot + "'");
                }
            }
        }
    }
}

void ArtCheck::CheckSidecar(const Entry& entry, std::vector<std::string>& problems) const {
    const std::string sprite = BaseName(entry.file, JSON_SUFFIX);
    engine::SpriteSidecar data;
    std::string error;
    // A file that cannot be read gives just the reader's error; checking its image as well would
    // rest on incomplete data.
    if (!engine::ReadData(entry.text, entry.file, "sprite", data, &error)) {
        problems.push_back(error);
        return;
    }
    // A sprite that names no image uses the one with its own name: "art/leaf.json" with an empty
    // image field needs an image "leaf".
    const std::string image = data.image.empty() ? sprite : data.image;
    if (!images_.count(image)) {
        problems.push_back(entry.file + ": sprite '" + sprite + "' has no image '" + image + "'");
    }
}

// Problems from reading come first, in the order the files were added, then those of clips, then
// those of controllers. An empty result means that nothing was found.
std::vector<std::string> ArtCheck::Check() const {
    std::vector<std::string> problems;
    // The skeletons are kept in the object even though this method is const. Clearing them lets
    // Check run again without finding those of the last run, and means that two runs on one object
    // must not overlap.
    skeletons_.clear();
    // The file name is kept beside each parsed clip, as the later checks need it for their
    // messages.
    std::vector<std::pair<std::string, std::shared_ptr<engine::AnimationClip>>> clips;
    std::vector<std::pair<std::string, std::shared_ptr<engine::AnimatorController>>> controllers;
    std::map<std::string, std::string> assetFiles;  // "kind:name" -> first file

    // The kind is part of the key, so a clip and a skeleton may share a name but two clips may
    // not. emplace keeps the first entry, so a third file with the name is also reported against
    // the first.
    auto claim = [&](const std::string& kind, const std::string& name, const std::string& file) {
        auto [it, fresh] = assetFiles.emplace(kind + ":" + name, file);
        if (!fresh)
            problems.push_back(file + ": " + kind + " '" + name + "' is also in " + it->second);
    };

    // Skeletons first: clips are checked against them.
    for (const auto& entry : data_) {
        std::string error;
        if (EndsWith(entry.file, SKELETON_SUFFIX)) {
            auto skeleton = engine::ParseSkeletonData(entry.text, entry.file,
                                                      BaseName(entry.file, SKELETON_SUFFIX), error);
            // A skeleton that fails to parse is left out, so clips that need its bones or slots
            // are reported too unless another skeleton has them.
            if (!skeleton) {
                problems.push_back(error);
                continue;
            }
            claim("skeleton", skeleton->name, entry.file);
            CheckSkeleton(entry.file, *skeleton, problems);
            // Must come after the two checks above, since the move leaves the local pointer empty.
            skeletons_.push_back(std::move(skeleton));
        } else if (EndsWith(entry.file, CLIP_SUFFIX)) {
            auto clip = engine::ParseAnimationClip(entry.text, entry.file,
                                                   BaseName(entry.file, CLIP_SUFFIX), error);
            if (!clip) {
                problems.push_back(error);
                continue;
            }
            claim("clip", clip->name, entry.file);
            // Only stored for now: the skeleton a clip needs may be in a file further down the
            // list.
            clips.emplace_back(entry.file, std::move(clip));
        } else if (EndsWith(entry.file, CONTROLLER_SUFFIX)) {
            auto controller = engine::ParseAnimatorController(
                entry.text, entry.file, BaseName(entry.file, CONTROLLER_SUFFIX), error);
            if (!controller) {
                problems.push_back(error);
                continue;
            }
            claim("controller", controller->name, entry.file);
            controllers.emplace_back(entry.file, std::move(controller));
        } else if (EndsWith(entry.file, COLOR_SETS_FILE)) {
            // The sets are thrown away; only the error matters here.
            std::vector<ColorSet> sets;
            if (!ParseColorSets(entry.text, entry.file, sets, error)) problems.push_back(error);
        } else if (EndsWith(entry.file, JSON_SUFFIX)) {
            CheckSidecar(entry, problems);
        } else {
            problems.push_back(entry.file +
                               ": not a skeleton, clip, controller, colour set or "
                               "sprite file (by its name's ending)");
        }
    }
    // Runs after the whole list has been read, when every skeleton that parsed can be found.
    for (const auto& [file, clip] : clips)
        CheckClip(file, *clip, problems);
    for (const auto& [file, controller] : controllers) {
        for (const auto& state : controller->states) {
            // A state without a clip plays nothing and is allowed.
            if (state.clipName.empty()) continue;
            bool found = false;
            // The state is matched with the clip's own name, not its file. Clips that failed to
            // parse are not in this list, so a state that plays one is reported as well.
            for (const auto& [clipFile, clip] : clips)
                found = found || clip->name == state.clipName;
            if (!found) {
                problems.push_back(file + ": state '" + state.name + "' plays clip '" +
                                   state.clipName + "', which no clip file holds");
            }
        }
    }
    return problems;
}

}  // namespace artcheck
