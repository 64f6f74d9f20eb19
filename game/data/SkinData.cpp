/*
 * Turns a skin asset's text into a SkinData. LoadSkinData fetches the text from the archive and
 * hands it to ParseSkinData, which checks one field after another and stops at the first fault. A
 * fault travels back as an empty optional plus a message, which LoadSkinData turns into a log line
 * and a null pointer. Extra fields in the JSON are ignored.
 */
#include "game/data/SkinData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"

std::optional<SkinData> ParseSkinData(const std::string& text, const std::string& where,
                                      std::string& error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& failure) {
        error = where + ": not valid JSON (" + failure.what() + ")";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = where + ": a skin asset must be a JSON object";
        return std::nullopt;
    }
    // The returned pointer aims into json and must not outlive it. A field holding null still
    // yields a pointer; nullptr means the key is absent, with error already filled in.
    const auto field = [&](const char* name) -> const nlohmann::json* {
        const auto found = json.find(name);
        if (found == json.end()) {
            error = where + ": field \"" + name + "\" is missing";
            return nullptr;
        }
        return &*found;
    };

    SkinData skin;
    const nlohmann::json* skinIdx = field("skinIdx");
    if (skinIdx == nullptr) return std::nullopt;
    // Non-negative integers are parsed as unsigned, and testing those as unsigned stops a huge
    // value from wrapping: 18446744073709551615 read as signed would be -1 and pass. 2147483647
    // fits, 2147483648 does not, and 1.0 is a float and is refused.
    const bool fits =
        skinIdx->is_number_unsigned()
            ? skinIdx->get<std::uint64_t>() <=
                  static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
            : skinIdx->is_number_integer() &&
                  skinIdx->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                  skinIdx->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) {
        error = where + ": field \"skinIdx\" must be a 32-bit integer";
        return std::nullopt;
    }
    skin.skinIdx = static_cast<std::int32_t>(skinIdx->get<std::int64_t>());

    const nlohmann::json* skinName = field("skinName");
    if (skinName == nullptr) return std::nullopt;
    // The key is required, but its value may be null, which leaves skinName at nullopt.
    if (skinName->is_string()) {
        skin.skinName = skinName->get<std::string>();
    } else if (!skinName->is_null()) {
        error = where + ": field \"skinName\" must be a string or null";
        return std::nullopt;
    }

    const nlohmann::json* hasCustomTrail = field("hasCustomTrail");
    if (hasCustomTrail == nullptr) return std::nullopt;
    if (!hasCustomTrail->is_boolean()) {
        error = where + ": field \"hasCustomTrail\" must be true or false";
        return std::nullopt;
    }
    skin.hasCustomTrail = hasCustomTrail->get<bool>();
    return skin;
}

std::shared_ptr<const SkinData> LoadSkinData(const engine::Archive& archive,
                                             const std::string& assetName) {
    const std::optional<std::string> text = archive.LoadText(assetName);
    if (!text) return nullptr;  // the archive has logged why
    std::string error;
    std::optional<SkinData> skin = ParseSkinData(*text, archive.Path() + ": " + assetName, error);
    if (!skin) {
        engine::LogError("skin asset %s", error.c_str());
        return nullptr;
    }
    return std::make_shared<const SkinData>(std::move(*skin));
}
