#pragma once
// Shared by the animation tests: a runtime with the animation module in its frame, a log
// catcher, and parsers that fail the test when the data in a test is broken.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/Probe.h"
#include "engine/anim/Anim.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace animtest {

// Animators advance in step 7 of runtime.Frame, as in the game.
class AnimRuntime : public enginetest::RuntimeFixture {
public:
    AnimRuntime() {
        engine::AnimationLibrary::Global().Clear();
        runtime.AddModule(module);
    }
    ~AnimRuntime() { engine::AnimationLibrary::Global().Clear(); }
    engine::AnimationModule module;
};

using testsupport::LogCapture;

inline std::shared_ptr<engine::AnimationClip> Clip(const std::string& json,
                                                   const std::string& name = "clip") {
    std::string error;
    auto clip = engine::ParseAnimationClip(json, "test", name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

inline std::shared_ptr<engine::AnimatorController> Controller(const std::string& json) {
    std::string error;
    auto controller = engine::ParseAnimatorController(json, "test", "controller", error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

inline std::shared_ptr<engine::SkeletonData> Skeleton(const std::string& json) {
    std::string error;
    auto skeleton = engine::ParseSkeletonData(json, "test", "skeleton", error);
    EXPECT_TRUE(skeleton) << error;
    return skeleton;
}

}  // namespace animtest
