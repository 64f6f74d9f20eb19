/*
 * Answers each folder question in the same order: an override if one is set, then SDL's answer,
 * then a relative fallback with a logged error. Nothing but the overrides is remembered, so a
 * change shows at the next call, while strings already returned keep the old folder.
 */
#include "engine/platform/Paths.h"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Both names go into the path SDL builds; changing either one leaves existing player files behind
// in the old folder.
const char* const ORGANIZATION = "Velkra";
const char* const APPLICATION = "Lilyvault";

std::optional<std::string>& DataOverride() {
    static std::optional<std::string> dir;
    return dir;
}

std::optional<std::string>& AssetsOverride() {
    static std::optional<std::string> dir;
    return dir;
}

// "a/b///" -> "a/b"; the root folder stays "/".
std::string WithoutTrailingSlash(std::string dir) {
    // The size test keeps "/" whole and also guards back() against an empty string.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// Takes ownership of a string SDL allocated.
std::optional<std::string> TakeSdlString(char* text) {
    if (text == nullptr) return std::nullopt;
    // The copy must be made before SDL_free releases the text.
    std::string copy = text;
    SDL_free(text);
    return copy;
}

}  // namespace

std::string DataFolder() {
    if (DataOverride()) return *DataOverride();
    // SDL creates the folder when it is missing.
    if (auto dir = TakeSdlString(SDL_GetPrefPath(ORGANIZATION, APPLICATION))) {
        return WithoutTrailingSlash(std::move(*dir));
    }
    LogError("no data folder (%s); keeping player files in the current folder", SDL_GetError());
    return ".";
}

bool SetDataFolder(const std::string& dir) {
    if (dir.empty()) {
        LogError("data folder: an empty folder name was given");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // The return value of create_directories is no use here: it is false for a folder that already
    // exists.
    if (error || !std::filesystem::is_directory(dir)) {
        LogError("data folder '%s' cannot be created: %s", dir.c_str(),
                 error ? error.message().c_str() : "a file of that name is in the way");
        return false;
    }
    DataOverride() = WithoutTrailingSlash(dir);
    return true;
}

std::string AssetsFolder() {
    if (AssetsOverride()) return *AssetsOverride();
    // SDL's base path ends with a separator, so "/opt/game/" becomes "/opt/game/assets".
    if (auto base = TakeSdlString(SDL_GetBasePath())) return *base + "assets";
    LogError("no folder for the running program (%s); looking for assets in './assets'",
             SDL_GetError());
    return "assets";
}

bool SetAssetsFolder(const std::string& dir) {
    if (dir.empty()) {
        LogError("assets folder: an empty folder name was given");
        return false;
    }
    AssetsOverride() = WithoutTrailingSlash(dir);
    return true;
}

void ResetFolderOverrides() {
    DataOverride().reset();
    AssetsOverride().reset();
}

}  // namespace engine
