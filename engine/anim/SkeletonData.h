#pragma once
// SkeletonData: the setup pose of a 2D skeleton, shared by every SkeletonRenderer that shows
// it. Bones form a hierarchy of local transforms; slots hang an attachment (a textured quad)
// on a bone and fix the draw order; skins map a slot and an attachment name to the quad to
// draw, so one skeleton wears many looks. Lengths are world units, angles degrees.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f;
};

// A textured quad placed in its bone's space: centred at (x, y), turned by `rotation`, and
// `width` by `height` before its own scale.
struct RegionAttachment {
    std::string name;   // the name slots use ("eye", "body")
    std::string image;  // image asset drawn on it
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float width = 1.0f, height = 1.0f;
    glm::vec4 color{1.0f};
    // Part of the image: u0, v0 (top left), u1, v1 (bottom right); the whole image by default.
    glm::vec4 uvs{0.0f, 0.0f, 1.0f, 1.0f};
};

struct SlotData {
    std::string name;
    int bone = 0;
    glm::vec4 color{1.0f};
    std::string attachment;  // setup attachment name; empty draws nothing
};

struct SkeletonSkin {
    std::string name;
    // attachments[slot] = the quads this skin offers for that slot, by name.
    std::vector<std::vector<RegionAttachment>> attachments;

    const RegionAttachment* Find(int slot, std::string_view attachmentName) const;
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in draw order, back to front
    std::vector<SkeletonSkin> skins;
    int defaultSkin = -1;  // the skin named "default", searched when the current one lacks a quad

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    int FindSkin(std::string_view skinName) const;
    // The quad for a slot and name: from `skin` first, then from the default skin.
    const RegionAttachment* FindAttachment(int skin, int slot,
                                           std::string_view attachmentName) const;
};

// Parses one skeleton. On failure returns nullptr and sets `error` to one line naming `source`
// and the field. Format:
//   {"name": "bird",
//    "bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 0.6, "rotation": 10}],
//    "slots": [{"name": "body", "bone": "root", "attachment": "body", "color": [1, 1, 1, 1]}],
//    "skins": {"default": {"body": {"body": {"image": "bird_body", "width": 1, "height": 1}}},
//              "blue": {"body": {"body": {"image": "blue_body", "width": 1.1,
//                                             "height": 1, "y": 0.05}}}}}
// Skins map slot name -> attachment name -> quad (image, x, y, rotation, scaleX, scaleY,
// width, height, color, uvs).
std::shared_ptr<SkeletonData> ParseSkeletonData(std::string_view text, const std::string& source,
                                                const std::string& defaultName, std::string& error);

}  // namespace engine
