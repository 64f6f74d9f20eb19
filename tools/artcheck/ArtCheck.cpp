/*
 * Checks a set of art files, handed in as text, for errors in themselves and for names that do not
 * match between them. AddImage and AddData only store their input, so they must be called before
 * Check, which does the work. Check parses each file by the ending of its name, then tests clips
 * against the gathered skeletons, and last controller states against the clips. Problems are
 * collected as lines of text instead of stopping at the first, so one run covers the whole set.
 * ParseColorSets can also be used alone and stops at its first error.
 */
#include "tools/artcheck/ArtCheck.h"

#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"

namespace artcheck {
namespace {

using Json = nlohmann::json;

// The other endings also end in ".json", so Check has to test JSON_SUFFIX last; otherwise
// "frog.anim.json" would be taken for a sprite file.
constexpr std::string_view SKELETON_SUFFIX = ".skeleton.json";
constexpr std::string_view CLIP_SUFFIX = ".anim.json";
constexpr std::string_view CONTROLLER_SUFFIX = ".controller.json";
constexpr std::string_view COLOR_SETS_FILE = "colorsets.json";
constexpr std::string_view JSON_SUFFIX = ".json";

// The length test must come first: with a longer suffix the unsigned subtraction would wrap round
// and substr would throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Turns "art/frog.anim.json" with ".anim.json" into "frog". The file must already be known to end
// in the suffix, because remove_suffix does not check the length.
std::string BaseName(std::string_view file, std::string_view suffix) {
    const std::size_t slash = file.find_last_of('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    file.remove_suffix(suffix.size());
    return std::string(file);
}

// An empty string fails too, so a bare "position" without an axis is reported by CheckClip.
bool IsAxis(std::string_view s) {
    return s == "x" || s == "y" || s == "z";
}
bool IsChannel(std::string_view s) {
    return s == "r" || s == "g" || s == "b" || s == "a";
}
bool IsBoneField(std::string_view s) {
    return s == "x" || s == "y" || s == "rotation" || s == "scaleX" || s == "scaleY";
}

// Reads [a, b, c, d] of finite numbers.
bool ReadFour(const Json& object, const char* key, float (&out)[4], std::string& why) {
    // On failure `why` names only the key; the caller puts the file and set in front. `out` may be
    // partly filled by then, so it is of use only after a true result.
    auto it = object.find(key);
    if (it == object.end()) {
        why = std::string(key) + " is missing";
        return false;
    }
    if (!it->is_array() || it->size() != 4) {
        why = std::string(key) + " must be an array of 4 numbers";
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& value = (*it)[i];
        // The type is tested before get, which would throw on a value such as a string.
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            why = std::string(key) + "[" + std::to_string(i) + "] must be a finite number";
            return false;
        }
        out[i] = value.get<float>();
    }
    return true;
}

// ReadFour settles the shape, then each channel is held to 0 to 1, both ends included.
// offsetPreset is read with ReadFour directly because its values are not colours.
bool ReadColor(const Json& object, const char* key, float (&out)[4], std::string& why) {
    if (!ReadFour(object, key, out, why)) return false;
    for (float channel : out) {
        if (channel < 0.0f || channel > 1.0f) {
            why = std::string(key) + " channels must lie between 0 and 1";
            return false;
        }
    }
    return true;
}

}  // namespace

// `out` is emptied first and filled set by set, so after a failure it may hold the sets before the
// bad one. Use it only when the result is true; `error` is then empty.
bool ParseColorSets(const std::string& text, const std::string& source, std::vector<ColorSet>& out,
                    std::string& error) {
    out.clear();
    // The false argument turns exceptions off: broken text comes back as a discarded value, which
    // the next test catches.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = source + ": not a JSON object";
        return false;
    }
    auto sets = document.find("colorSets");
    if (sets == document.end() || !sets->is_array()) {
        error = source + ": colorSets must be an array";
        return false;
    }
    // The count must match exactly; both too few and too many sets are refused.
    if (sets->size() != COLOR_SET_COUNT) {
        error = source + ": colorSets holds " + std::to_string(sets->size()) + " sets, not " +
                std::to_string(COLOR_SET_COUNT);
        return false;
    }
    for (std::size_t i = 0; i < sets->size(); ++i) {
        const Json& entry = (*sets)[i];
        const std::string where = source + ": colorSets[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            error = where + ": must be an object";
            return false;
        }
        ColorSet set;
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
            error = where + ": name must be a non-empty string";
            return false;
        }
        set.name = name->get<std::string>();
        std::string why;
        // The && chain stops at the first bad key, so `why` describes that one and is not
        // overwritten. A missing bgColor in the third set gives "colorsets.json: colorSets[2]:
        // bgColor is missing".
        const bool ok = ReadColor(entry, "bgColor", set.bgColor, why) &&
                        ReadColor(entry, "gmColor_up", set.gmColorUp, why) &&
                        ReadColor(entry, "gmColor_down", set.gmColorDown, why) &&
                        ReadFour(entry, "offsetPreset", set.offsetPreset, why) &&
                        ReadColor(entry, "cloudColor_body", set.cloudColorBody, why) &&
                        ReadColor(entry, "cloudColor_edge", set.cloudColorEdge, why) &&
                        ReadColor(entry, "lotusColor", set.lotusColor, why);
        if (!ok) {
            error = where + ": " + why;
            return false;
        }
        // Only the second and fourth numbers are stretches: [0, 1, 0, 0] is refused for its last
        // value, while the first and third may be zero or negative.
        if (set.offsetPreset[1] <= 0.0f || set.offsetPreset[3] <= 0.0f) {
            // A zero or negative stretch would flatten or flip a mask.
            error = where + ": offsetPreset stretches (y, w) must be above 0";
            return false;
        }
        out.push_back(std::move(set));
    }
    error.clear();
    return true;
}

ArtCheck::ArtCheck() = default;
ArtCheck::~ArtCheck() = default;

// Names are compared exactly as given here with those in skeletons, clips and sprite files, so
// they must be passed in the same form.
void ArtCheck::AddImage(const std::string& name) {
    images_.insert(name);
}

// The order of the calls matters for the output: of two assets with the same name, the later one
// is reported as the duplicate.
void ArtCheck::AddData(const std::string& fileName, const std::string& text) {
    data_.push_back({fileName, text});
}

// Attachments are stored by slot index, so the same index finds the slot's name for the message.
// This relies on a skin having no more attachment lists than the skeleton has slots.
void ArtCheck::CheckSkeleton(const std::string& file, const engine::SkeletonData& skeleton,
                             std::vector<std::string>& problems) const {
    for (const auto& skin : skeleton.skins) {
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

// Needs skeletons_ to be complete. A clip is not tied to one skeleton here, so a bone or slot
// counts as known when at least one skeleton has it; with no skeletons, each well-formed bone or
// slot curve is reported.
void ArtCheck::CheckClip(const std::string& file, const engine::AnimationClip& clip,
                         std::vector<std::string>& problems) const {
    auto anySkeleton = [this](auto&& test) {
        for (const auto& skeleton : skeletons_) {
            if (test(*skeleton)) return true;
        }
        return false;
    };
    // An empty path is shown as "(self)" so the message does not contain an empty pair of quotes.
    auto report = [&](const std::string& path, const std::string& property,
                      const std::string& why) {
        problems.push_back(file + ": curve '" + property + "' on '" +
                           (path.empty() ? "(self)" : path) + "': " + why);
    };
    // Checks the property name, then the kind of its keys. The name is split at the first dot:
    // "bone.leg.left.rotation" gives the family "bone" and the suffix "leg.left.rotation". Without
    // a dot the whole name is the family and the suffix is empty.
    auto checkProperty = [&](const std::string& path, const std::string& property, bool isText) {
        const std::size_t dot = property.find('.');
        const std::string family = property.substr(0, dot);
        const std::string suffix = dot == std::string::npos ? "" : property.substr(dot + 1);
        const bool wantsText =
            family == "sprite" || (family == "slot" && EndsWith(suffix, ".attachment"));
        if (family == "position" || family == "euler" || family == "scale") {
            // Each return ends the check at the first fault in the name, so the test for names
            // against numbers is reached only by a well-formed property.
            if (!IsAxis(suffix)) return report(path, property, "the axis must be x, y or z");
        } else if (family == "active" || family == "sprite") {
            if (!suffix.empty()) return report(path, property, "takes no suffix");
        } else if (family == "color") {
            if (!IsChannel(suffix))
                return report(path, property, "the channel must be r, g, b or a");
        } else if (family == "material") {
            if (suffix.empty()) return report(path, property, "names no material property");
        } else if (family == "bone") {
            // The last dot separates the field, so bone names may contain dots:
            // "leg.left.rotation" is the field "rotation" on the bone "leg.left". With no dot the
            // field stays empty and is reported.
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
                // wantsText has already established the ending, so the subtraction cannot go below
                // zero.
                slot = suffix.substr(0, suffix.size() - std::string_view(".attachment").size());
            } else {
                // ".color." is 7 characters long. In "eye.color.r" it starts at 3, so the channel
                // is read from 10 as "r" and the slot is the first 3 characters, "eye". Searching
                // from the end lets a slot name contain ".color." itself.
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
        // Catches a valid property in the wrong kind of curve, such as number keys on "sprite".
        if (wantsText != isText) {
            report(path, property,
                   wantsText ? "takes names, not numbers" : "takes numbers, not names");
        }
    };

    for (const auto& curve : clip.floatCurves)
        checkProperty(curve.path, curve.property, false);
    for (const auto& curve : clip.textCurves) {
        checkProperty(curve.path, curve.property, true);
        // The keys are checked even when the property itself was reported, so one curve can give
        // several problems.
        for (const auto& key : curve.keys) {
            if (key.value.empty()) continue;  // hides the sprite or slot
            if (curve.property == "sprite") {
                if (!images_.count(key.value))
                    report(curve.path, curve.property, "no image '" + key.value + "'");
            } else if (EndsWith(curve.property, ".attachment")) {
                // The 5 skips "slot.", and the length leaves out both ends: "slot.eye.attachment"
                // has 19 characters, and 19 - 5 - 11 = 3 leaves "eye".
                const std::string slot = curve.property.substr(
                    5, curve.property.size() - 5 - std::string_view(".attachment").size());
                // Slot and attachment must be found in the same skeleton, though in whichever of
                // its skins. A skeleton without the slot is passed over before its negative index
                // could reach Find.
                const bool found = anySkeleton([&](const engine::SkeletonData& s) {
                    const int index = s.FindSlot(slot);
                    if (index < 0) return false;
                    for (const auto& skin : s.skins) {
                        if (skin.Find(index, key.value)) return true;
                    }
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

// The keys looked at are optional, so an empty object passes as long as an image has the sprite's
// name. Apart from an image that is not a string, a fault does not stop the later checks.
void ArtCheck::CheckSidecar(const Entry& entry, std::vector<std::string>& problems) const {
    const std::string sprite = BaseName(entry.file, JSON_SUFFIX);
    const Json data = Json::parse(entry.text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        problems.push_back(entry.file + ": not a JSON object");
        return;
    }
    // Without an "image" key the sprite uses the image of its own name: "lily.json" then needs an
    // image "lily".
    std::string image = sprite;
    if (auto it = data.find("image"); it != data.end()) {
        if (!it->is_string()) {
            problems.push_back(entry.file + ": image must be a string");
            return;
        }
        image = it->get<std::string>();
    }
    if (!images_.count(image)) {
        problems.push_back(entry.file + ": sprite '" + sprite + "' has no image '" + image + "'");
    }
    if (auto it = data.find("pivot"); it != data.end()) {
        // The order of these tests matters: the elements are looked at only once the value is
        // known to be an array of two.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            problems.push_back(entry.file + ": pivot must be [x, y]");
        }
    }
    if (auto it = data.find("pixelsPerUnit"); it != data.end()) {
        if (!it->is_number() || it->get<double>() <= 0.0) {
            problems.push_back(entry.file + ": pixelsPerUnit must be a positive number");
        }
    }
}

// Although const, this rebuilds skeletons_, so a repeated call starts afresh and two threads must
// not run it on one object at once. The result is empty when no problem was found.
std::vector<std::string> ArtCheck::Check() const {
    std::vector<std::string> problems;
    skeletons_.clear();
    std::vector<std::pair<std::string, std::shared_ptr<engine::AnimationClip>>> clips;
    std::vector<std::pair<std::string, std::shared_ptr<engine::AnimatorController>>> controllers;
    std::map<std::string, std::string> assetFiles;  // "kind:name" -> first file

    // emplace leaves an existing entry alone, so `it` points at the first file with that name. The
    // kind is part of the key, so a clip and a skeleton may share a name. A duplicate is reported
    // but still kept for the later checks.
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
            if (!skeleton) {
                // A file that does not parse adds its error and is left out of the later steps.
                problems.push_back(error);
                continue;
            }
            claim("skeleton", skeleton->name, entry.file);
            CheckSkeleton(entry.file, *skeleton, problems);
            skeletons_.push_back(std::move(skeleton));
        } else if (EndsWith(entry.file, CLIP_SUFFIX)) {
            auto clip = engine::ParseAnimationClip(entry.text, entry.file,
                                                   BaseName(entry.file, CLIP_SUFFIX), error);
            if (!clip) {
                problems.push_back(error);
                continue;
            }
            claim("clip", clip->name, entry.file);
            // Clips are set aside until the loop ends, because a clip may have been added before
            // the skeleton it moves.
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
            // The sets are parsed only for their errors and then dropped. The match is by ending,
            // so "menu_colorsets.json" is read as colour sets too, and this branch must stay ahead
            // of the plain ".json" one.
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
    for (const auto& [file, clip] : clips)
        CheckClip(file, *clip, problems);
    for (const auto& [file, controller] : controllers) {
        for (const auto& state : controller->states) {
            // A state may play no clip at all, so an empty name is not a problem.
            if (state.clipName.empty()) continue;
            bool found = false;
            // Only clips that parsed are in this list, so a state that plays a broken clip is
            // reported as well as the clip file itself.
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
