#pragma once
// The game's own clips, skeletons and controllers from content/art/anim, loaded into the global
// animation library, for tests that play the real animations (LILY_ANIM_DIR names the folder).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/AnimationLibrary.h"

namespace gametest {

inline void LoadRealClips() {
    auto& library = engine::AnimationLibrary::Global();
    for (const auto& entry : std::filesystem::directory_iterator(LILY_ANIM_DIR)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(
            library.LoadEntry(entry.path().filename().string(), text.str(), entry.path().string()))
            << entry.path();
    }
}

}  // namespace gametest
