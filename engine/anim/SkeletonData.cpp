/*
 * Turns the JSON text of one skeleton into a SkeletonData and answers the lookups by name that
 * both parsing and drawing rely on. ParseSkeletonData reads bones, then slots, then skins into one
 * object, and that order is required: a slot turns its bone name into an index into the bone list,
 * and a skin sizes and fills its table by slot index. The parse helpers return false at the first
 * problem and leave the message in the shared Reader, after which the half-filled object is
 * dropped. FindAttachment later joins skin, slot and name into one quad.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/anim/JsonRead_internal.h"

namespace engine {
namespace {

using animjson::Json;
using animjson::Reader;

// Appends bones in file order while searching that same list for duplicates and parents, so a bone
// can refer only to entries before its own.
bool ParseBones(Reader& reader, const Json& document, SkeletonData& data) {
    const Json* bones = reader.Array(document, "bones", "", true);
    if (!bones) return false;
    if (bones->empty()) return reader.Fail("bones", "needs at least one bone");
    for (std::size_t i = 0; i < bones->size(); ++i) {
        const std::string path = Reader::Index("bones", i);
        const Json& entry = (*bones)[i];
        BoneData bone;
        std::string parent;
        // The || chain stops at the first failure. RequireObject has to come first, because the
        // reads after it look up keys in the entry. Absent optional numbers leave the BoneData
        // defaults in place, such as a scale of 1.
        if (!reader.RequireObject(entry, path) ||
            !reader.String(entry, "name", path, bone.name, true) ||
            !reader.String(entry, "parent", path, parent, false) ||
            !reader.Number(entry, "x", path, bone.x, false) ||
            !reader.Number(entry, "y", path, bone.y, false) ||
            !reader.Number(entry, "rotation", path, bone.rotation, false) ||
            !reader.Number(entry, "scaleX", path, bone.scaleX, false) ||
            !reader.Number(entry, "scaleY", path, bone.scaleY, false)) {
            return false;
        }
        if (bone.name.empty()) return reader.Fail(Reader::Join(path, "name"), "must not be empty");
        if (data.FindBone(bone.name) >= 0) {
            return reader.Fail(Reader::Join(path, "name"),
                               "a bone '" + bone.name + "' already exists");
        }
        // An absent or empty parent skips the search and leaves the index at -1, a root. The bone
        // is not in the list yet, so naming itself fails just as naming a later bone does.
        if (!parent.empty() && (bone.parent = data.FindBone(parent)) < 0) {
            // Parents come first, so the pose can be worked out in one pass.
            return reader.Fail(Reader::Join(path, "parent"),
                               "no earlier bone '" + parent + "' (list parents before children)");
        }
        data.bones.push_back(std::move(bone));
    }
    return true;
}

bool ParseSlots(Reader& reader, const Json& document, SkeletonData& data) {
    const Json* slots = reader.Array(document, "slots", "", false);
    // Array gives nullptr both for an absent list and for a value of the wrong type. Failed tells
    // them apart, so a skeleton without slots is accepted.
    if (!slots) return !reader.Failed();
    for (std::size_t i = 0; i < slots->size(); ++i) {
        const std::string path = Reader::Index("slots", i);
        const Json& entry = (*slots)[i];
        SlotData slot;
        std::string bone;
        if (!reader.RequireObject(entry, path) ||
            !reader.String(entry, "name", path, slot.name, true) ||
            !reader.String(entry, "bone", path, bone, true) ||
            !reader.Color(entry, "color", path, slot.color, false) ||
            !reader.String(entry, "attachment", path, slot.attachment, false)) {
            return false;
        }
        if (slot.name.empty()) return reader.Fail(Reader::Join(path, "name"), "must not be empty");
        if (data.FindSlot(slot.name) >= 0) {
            return reader.Fail(Reader::Join(path, "name"),
                               "a slot '" + slot.name + "' already exists");
        }
        // There is no root case here: an empty bone name is searched like any other and fails,
        // since ParseBones lets no empty name in.
        if ((slot.bone = data.FindBone(bone)) < 0) {
            return reader.Fail(Reader::Join(path, "bone"), "no bone '" + bone + "'");
        }
        data.slots.push_back(std::move(slot));
    }
    return true;
}

bool ParseAttachment(Reader& reader, const Json& entry, const std::string& path,
                     RegionAttachment& quad) {
    if (!reader.RequireObject(entry, path) ||
        !reader.String(entry, "image", path, quad.image, true) ||
        !reader.Number(entry, "x", path, quad.x, false) ||
        !reader.Number(entry, "y", path, quad.y, false) ||
        !reader.Number(entry, "rotation", path, quad.rotation, false) ||
        !reader.Number(entry, "scaleX", path, quad.scaleX, false) ||
        !reader.Number(entry, "scaleY", path, quad.scaleY, false) ||
        !reader.Number(entry, "width", path, quad.width, true) ||
        !reader.Number(entry, "height", path, quad.height, true) ||
        !reader.Color(entry, "color", path, quad.color, false)) {
        return false;
    }
    if (const Json* uvs = reader.Array(entry, "uvs", path, false)) {
        const std::string here = Reader::Join(path, "uvs");
        if (uvs->size() != 4) return reader.Fail(here, "must be [u0, v0, u1, v1]");
        for (std::size_t i = 0; i < 4; ++i) {
            if (!reader.NumberValue((*uvs)[i], Reader::Index(here, i),
                                    quad.uvs[static_cast<int>(i)]))
                return false;
        }
    }
    // Zero passes, and BuildMesh skips such a quad. Negative scales are accepted, so a quad can
    // still be mirrored that way.
    if (quad.width < 0.0f || quad.height < 0.0f) {
        return reader.Fail(path, "width and height must not be negative");
    }
    // A "uvs" value that is not an array skips the block above without returning, so the recorded
    // error has to be picked up here.
    return !reader.Failed();
}

bool ParseSkins(Reader& reader, const Json& document, SkeletonData& data) {
    const Json* skins = reader.Object(document, "skins", "", false);
    if (!skins) return !reader.Failed();
    for (const auto& [skinName, slots] : skins->items()) {
        const std::string skinPath = Reader::Join("skins", skinName);
        if (!reader.RequireObject(slots, skinPath)) return false;
        SkeletonSkin skin;
        skin.name = skinName;
        // One list per slot, empty at first, so a slot index can be used directly and a slot this
        // skin leaves out offers no quads.
        skin.attachments.resize(data.slots.size());
        for (const auto& [slotName, quads] : slots.items()) {
            const std::string slotPath = Reader::Join(skinPath, slotName);
            const int slot = data.FindSlot(slotName);
            if (slot < 0) return reader.Fail(slotPath, "no slot '" + slotName + "'");
            if (!reader.RequireObject(quads, slotPath)) return false;
            for (const auto& [quadName, entry] : quads.items()) {
                RegionAttachment quad;
                quad.name = quadName;
                if (!ParseAttachment(reader, entry, Reader::Join(slotPath, quadName), quad)) {
                    return false;
                }
                skin.attachments[static_cast<std::size_t>(slot)].push_back(std::move(quad));
            }
        }
        data.skins.push_back(std::move(skin));
    }
    // Looked up once the list is complete; stays -1 when no skin is called "default", which turns
    // the fallback in FindAttachment off.
    data.defaultSkin = data.FindSkin("default");
    return true;
}

}  // namespace

// The pointer refers into this skin's own vectors, so it holds only while they are left unchanged.
const RegionAttachment* SkeletonSkin::Find(int slot, std::string_view attachmentName) const {
    if (slot < 0 || slot >= static_cast<int>(attachments.size())) return nullptr;
    for (const auto& quad : attachments[static_cast<std::size_t>(slot)]) {
        if (quad.name == attachmentName) return &quad;
    }
    return nullptr;
}

// Also used while the list is still being filled, where -1 means "not seen so far".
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

// An out-of-range skin is not an error: -1, meaning no skin chosen, goes straight to the default
// skin.
const RegionAttachment* SkeletonData::FindAttachment(int skin, int slot,
                                                     std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (skin >= 0 && skin < static_cast<int>(skins.size())) {
        if (const RegionAttachment* quad = skins[skin].Find(slot, attachmentName)) return quad;
    }
    // When the default skin is the current one it has just been searched, so it is not searched
    // again.
    if (defaultSkin >= 0 && defaultSkin != skin)
        return skins[defaultSkin].Find(slot, attachmentName);
    return nullptr;
}

std::shared_ptr<SkeletonData> ParseSkeletonData(std::string_view text, const std::string& source,
                                                const std::string& defaultName,
                                                std::string& error) {
    Reader reader(source);
    Json document;
    auto data = std::make_shared<SkeletonData>();
    data->name = defaultName;
    // data->name already holds defaultName, and the optional read replaces it only when the
    // document has a name. The && chain keeps the required order and stops at the first failure.
    const bool ok = reader.Parse(text, document) &&
                    reader.String(document, "name", "", data->name, false) &&
                    ParseBones(reader, document, *data) && ParseSlots(reader, document, *data) &&
                    ParseSkins(reader, document, *data);
    if (!ok || reader.Failed()) {
        error = reader.Error();
        return nullptr;
    }
    error.clear();
    return data;
}

}  // namespace engine
