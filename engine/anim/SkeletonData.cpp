/*
 * Turns the text of a skeleton file into a SkeletonData whose parts refer to each other by index.
 * ParseSkeletonData has the reader fill the Fields structs, where links are still names, and Build
 * then checks and resolves them in dependency order: bones, then slots, then skins. Reordering
 * bones or slots afterwards breaks these links, since a slot holds a bone index and a skin's
 * attachment lists are lined up with the slots. FindAttachment is the lookup for a finished
 * skeleton and falls back on the default skin.
 */
#include "engine/anim/SkeletonData.h"

#include <map>

#include "engine/assets/DataReader.h"

namespace engine {
namespace {

// A skeleton file's fields (the format is in SkeletonData.h).
struct BoneFields {
    BoneData bone;
    std::string parent;

    void Fields(FieldVisitor& f) {
        f.Field("name", bone.name);
        f.Optional("parent", parent);
        f.Optional("x", bone.x);
        f.Optional("y", bone.y);
        f.Optional("rotation", bone.rotation);
        f.Optional("scaleX", bone.scaleX);
        f.Optional("scaleY", bone.scaleY);
    }
};

struct SlotFields {
    SlotData slot;
    std::string bone;

    void Fields(FieldVisitor& f) {
        f.Field("name", slot.name);
        f.Field("bone", bone);
        f.Optional("color", slot.color);
        f.Optional("attachment", slot.attachment);
    }
};

// The quad's own name is not a field: it is the key in the skin's map, and Build copies it in.
struct AttachmentFields {
    RegionAttachment quad;

    void Fields(FieldVisitor& f) {
        f.Field("image", quad.image);
        f.Optional("x", quad.x);
        f.Optional("y", quad.y);
        f.Optional("rotation", quad.rotation);
        f.Optional("scaleX", quad.scaleX);
        f.Optional("scaleY", quad.scaleY);
        f.Field("width", quad.width);
        f.Field("height", quad.height);
        f.Optional("color", quad.color);
        f.Optional("uvs", quad.uvs);
    }
};

// skin name -> slot name -> attachment name -> quad
using SkinFields = std::map<std::string, std::map<std::string, AttachmentFields>>;

struct SkeletonFields {
    std::string name;
    std::vector<BoneFields> bones;
    std::vector<SlotFields> slots;
    // A map is walked in key order, not file order, so skins named "red" and "default" end up at
    // indices 1 and 0.
    std::map<std::string, SkinFields> skins;

    void Fields(FieldVisitor& f) {
        f.Optional("name", name);
        f.Field("bones", bones);
        f.Optional("slots", slots);
        f.Optional("skins", skins);
    }
};

// Builds the skeleton from its data, checking every name one part gives another; the first
// problem, in the reader's words, or "".
std::string Build(const SkeletonFields& fields, const std::string& source, SkeletonData& data) {
    auto problem = [&source](const std::string& field, const std::string& text) {
        return DataError(source, "skeleton", field, text);
    };
    data.name = fields.name;
    if (fields.bones.empty()) return problem("bones", "should hold at least one bone");
    for (std::size_t i = 0; i < fields.bones.size(); ++i) {
        BoneData bone = fields.bones[i].bone;
        const std::string& parent = fields.bones[i].parent;
        if (bone.name.empty())
            return problem(ElementPath("bones", i, "name"), "should not be empty");
        if (data.FindBone(bone.name) >= 0) {
            return problem(ElementPath("bones", i, "name"),
                           "names the bone '" + bone.name + "' a second time");
        }
        // FindBone sees just the bones already pushed, so a bone naming itself or a later one
        // fails like an unknown name. With "hip" first and "leg" as its child, leg gets parent 0.
        // An empty parent skips the lookup and leaves bone.parent at its initial value.
        if (!parent.empty() && (bone.parent = data.FindBone(parent)) < 0) {
            // Parents come first, so the pose can be worked out in one pass.
            return problem(
                ElementPath("bones", i, "parent"),
                "names no earlier bone ('" + parent + "'; list parents before children)");
        }
        data.bones.push_back(std::move(bone));
    }
    for (std::size_t i = 0; i < fields.slots.size(); ++i) {
        SlotData slot = fields.slots[i].slot;
        const std::string& bone = fields.slots[i].bone;
        if (slot.name.empty())
            return problem(ElementPath("slots", i, "name"), "should not be empty");
        if (data.FindSlot(slot.name) >= 0) {
            return problem(ElementPath("slots", i, "name"),
                           "names the slot '" + slot.name + "' a second time");
        }
        // An empty bone name fails here too, because no bone without a name got through the loop
        // above.
        if ((slot.bone = data.FindBone(bone)) < 0)
            return problem(ElementPath("slots", i, "bone"), "names no bone ('" + bone + "')");
        data.slots.push_back(std::move(slot));
    }
    for (const auto& [skinName, slots] : fields.skins) {
        SkeletonSkin skin;
        skin.name = skinName;
        // One list per slot, made up front so that a slot index can be used directly. With three
        // slots and a skin that dresses just slot 2, lists 0 and 1 stay empty. The slots must be
        // complete by now.
        skin.attachments.resize(data.slots.size());
        for (const auto& [slotName, quads] : slots) {
            const std::string slotPath = "skins." + skinName + "." + slotName;
            const int slot = data.FindSlot(slotName);
            if (slot < 0) return problem(slotPath, "is not a slot of the skeleton");
            for (const auto& [quadName, entry] : quads) {
                RegionAttachment quad = entry.quad;
                quad.name = quadName;
                if (quad.width < 0.0f || quad.height < 0.0f)
                    return problem(slotPath + "." + quadName,
                                   "should not have a negative width or height");
                skin.attachments[static_cast<std::size_t>(slot)].push_back(std::move(quad));
            }
        }
        data.skins.push_back(std::move(skin));
    }
    // Becomes -1 if no skin has that name, which FindAttachment takes as having no fallback.
    data.defaultSkin = data.FindSkin("default");
    return {};
}

}  // namespace

// The range test covers a slot of -1 from a failed FindSlot. The pointer leads into the skin's own
// vector, so it lasts only while the skin lives and its attachments are unchanged.
const RegionAttachment* SkeletonSkin::Find(int slot, std::string_view attachmentName) const {
    if (slot < 0 || slot >= static_cast<int>(attachments.size())) return nullptr;
    for (const auto& quad : attachments[static_cast<std::size_t>(slot)]) {
        if (quad.name == attachmentName) return &quad;
    }
    return nullptr;
}

int SkeletonData::FindBone(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSkin(std::string_view skinName) const {
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (skins[i].name == skinName) return static_cast<int>(i);
    }
    return -1;
}

// Tries the given skin, then the default one: if skin 1 has no "hat" in a slot, the "hat" of
// default skin 0 is used. A skin of -1 goes straight to the default. The last test avoids
// searching the same skin twice.
const RegionAttachment* SkeletonData::FindAttachment(int skin, int slot,
                                                     std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (skin >= 0 && skin < static_cast<int>(skins.size())) {
        if (const RegionAttachment* quad = skins[skin].Find(slot, attachmentName)) return quad;
    }
    if (defaultSkin >= 0 && defaultSkin != skin)
        return skins[defaultSkin].Find(slot, attachmentName);
    return nullptr;
}

std::shared_ptr<SkeletonData> ParseSkeletonData(std::string_view text, const std::string& source,
                                                const std::string& defaultName,
                                                std::string& error) {
    SkeletonFields fields;
    fields.name = defaultName;
    if (!ReadData(text, source, "skeleton", fields, &error)) return nullptr;
    auto data = std::make_shared<SkeletonData>();
    // Build returns "" on success, so this also clears whatever error held before. On failure the
    // partly filled skeleton is dropped.
    error = Build(fields, source, *data);
    if (!error.empty()) return nullptr;
    return data;
}

}  // namespace engine
