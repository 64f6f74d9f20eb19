#pragma once
// Animation joined to rendering: a runtime drawing offscreen (see RenderTestSupport.h: 20
// pixels a world unit, (0, 0) at the image's centre) with the animation module in its frame.

#include "AnimTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace animtest {

class AnimRenderFixture : public rendertest::RenderFixture {
public:
    AnimRenderFixture() {
        engine::AnimationLibrary::Global().Clear();
        runtime.AddModule(animation);
    }
    ~AnimRenderFixture() {
        runtime.RemoveModule(animation);
        engine::AnimationLibrary::Global().Clear();
    }

    engine::AnimationModule animation;
};

}  // namespace animtest
