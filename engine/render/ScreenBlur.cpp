/*
 * Limits the blur settings to drawable ranges and tells whether they change the picture.
 */
#include "engine/render/ScreenBlur.h"

#include <algorithm>

#include "engine/core/Fields.h"

namespace engine {

int ScreenBlur::ClampedIterations() const {
    return std::clamp(iterations, 0, MAX_ITERATIONS);
}

float ScreenBlur::ClampedSpread() const {
    // NaN fails this comparison and becomes 0, whereas std::clamp would pass it through.
    return blurSpread > 0.0f ? std::min(blurSpread, 1.0f) : 0.0f;
}

bool ScreenBlur::HasEffect() const {
    return ClampedIterations() > 0 || dimColor.a > 0.0f;
}

void ScreenBlur::Fields(FieldVisitor& f) {
    f.Optional("iterations", iterations);
    f.Optional("blurSpread", blurSpread);
    f.Optional("dimColor", dimColor);
}

}  // namespace engine
