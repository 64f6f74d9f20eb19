#pragma once
// One frog skin as authored with the game's content: a JSON data asset in the "respack/data"
// archive, for example {"skinIdx":0,"skinName":"FrogSkin_0","hasCustomTrail":false}. A skin is
// identified by skinIdx everywhere; the name and the trail flag are carried and saved.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Archive;
class FieldVisitor;
}  // namespace engine

struct SkinData {
    std::int32_t skinIdx = 0;
    std::optional<std::string> skinName;  // nullopt: the skin has no name
    bool hasCustomTrail = false;

    bool operator==(const SkinData&) const = default;
    // All three are required; skinName may be null.
    void Fields(engine::FieldVisitor& f);
};

// The owned skins, in the order they were acquired. Entries are shared: the first-run skin and
// bought skins are the authored assets themselves; loaded ones are copies made at load.
using SkinDataList = std::vector<std::shared_ptr<const SkinData>>;

// Parses a skin asset's JSON (ReadData, kind "skin"). nullopt with `error` naming `where` and
// the field at fault.
std::optional<SkinData> ParseSkinData(const std::string& text, const std::string& where,
                                      std::string& error);

// The named skin asset of `archive`; nullptr with one logged line when it is absent or broken.
std::shared_ptr<const SkinData> LoadSkinData(const engine::Archive& archive,
                                             const std::string& assetName);
