#pragma once
// ScreenBlur: blurs the picture and dims it. On a camera's object it applies once that camera
// has drawn, so the interface drawn afterwards stays sharp; elsewhere it applies where the
// interface asks for it (OverlayCanvas::Blur), blurring what lies behind a screen message.
//
// Strength follows both values: no blur at 0 iterations, and more passes or a wider spread
// blur more. The dimming colour (black with a little alpha) is laid over the blurred picture.
// Game code drives transitions by changing the fields, and switches the effect off by
// disabling the component.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class ScreenBlur : public Behaviour {
public:
    static constexpr int MAX_ITERATIONS = MAX_BLUR_ITERATIONS;

    int iterations = 3;       // 0..MAX_ITERATIONS passes
    float blurSpread = 0.6f;  // 0..1
    glm::vec4 dimColor{0.0f, 0.0f, 0.0f, 0.0f};

    // The values as drawn: limited to their ranges (NaN reads as 0).
    int ClampedIterations() const;
    float ClampedSpread() const;
    // True when drawing it changes the picture.
    bool HasEffect() const;

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
