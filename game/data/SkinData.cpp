/*
 * Turns the JSON text of a skin asset into a SkinData: the loader fetches the text from an archive
 * and hands it to the parser, which fills the fields through one shared key list.
 */
#include "game/data/SkinData.h"

#include "engine/assets/Archive.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

// The quoted names are the JSON keys, so changing one stops existing assets from parsing.
void SkinData::Fields(engine::FieldVisitor& f) {
    f.Field("skinIdx", skinIdx);
    f.Field("skinName", skinName);
    f.Field("hasCustomTrail", hasCustomTrail);
}

std::optional<SkinData> ParseSkinData(const std::string& text, const std::string& where,
                                      std::string& error) {
    SkinData skin;
    if (!engine::ReadData(text, where, "skin", skin, &error)) return std::nullopt;
    return skin;
}

std::shared_ptr<const SkinData> LoadSkinData(const engine::Archive& archive,
                                             const std::string& assetName) {
    const std::optional<std::string> text = archive.LoadText(assetName);
    if (!text) return nullptr;  // the archive has logged why
    std::string error;
    // The joined path serves as `where`, so the line logged below names the asset at fault.
    std::optional<SkinData> skin = ParseSkinData(*text, archive.Path() + "/" + assetName, error);
    if (!skin) {
        engine::LogError("skin asset %s", error.c_str());
        return nullptr;
    }
    return std::make_shared<const SkinData>(std::move(*skin));
}
