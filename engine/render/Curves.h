#pragma once
// Values that change over a normalised time (0 at the start, 1 at the end): trail widths and
// colours along the trail, particle values over a particle's life or over the system's duration.

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class FieldVisitor;

// A float over time: keys joined by straight lines, the first and last values held outside
// their range. No keys reads as `fallback`.
class ValueCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        void Fields(FieldVisitor& f);
    };

    ValueCurve() = default;
    explicit ValueCurve(float constant) : keys{{0.0f, constant}} {}
    static ValueCurve Linear(float from, float to) {
        return ValueCurve({{0.0f, from}, {1.0f, to}});
    }
    explicit ValueCurve(std::vector<Key> sortedKeys) : keys(std::move(sortedKeys)) {}

    float Evaluate(float time, float fallback = 0.0f) const;
    void Fields(FieldVisitor& f);

    std::vector<Key> keys;  // by time
};

// A colour over time, the same way (straight blends between RGBA keys). No keys reads as white.
class ColorGradient {
public:
    struct Key {
        float time = 0.0f;
        glm::vec4 color{1.0f};
        void Fields(FieldVisitor& f);
    };

    ColorGradient() = default;
    explicit ColorGradient(glm::vec4 constant) : keys{{0.0f, constant}} {}
    static ColorGradient Linear(glm::vec4 from, glm::vec4 to) {
        return ColorGradient({{0.0f, from}, {1.0f, to}});
    }
    explicit ColorGradient(std::vector<Key> sortedKeys) : keys(std::move(sortedKeys)) {}

    glm::vec4 Evaluate(float time) const;
    void Fields(FieldVisitor& f);

    std::vector<Key> keys;  // by time
};

// A particle value given one of four ways. The single-valued modes read the "max" side
// (constantMax, curveMax), so switching a constant to a random range keeps it as the upper end.
class MinMaxCurve {
public:
    enum class Mode : std::uint8_t { Constant, Curve, TwoConstants, TwoCurves };

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMax(constant) {}  // NOLINT: a plain number is a constant
    static MinMaxCurve TwoConstants(float min, float max);
    static MinMaxCurve Curve(float multiplier, ValueCurve curve);
    static MinMaxCurve TwoCurves(float multiplier, ValueCurve min, ValueCurve max);

    // `time` is normalised (0..1); `random` (0..1) picks the point between the two bounds and
    // is fixed per particle, so one particle's value stays on one path.
    float Evaluate(float time, float random) const;
    // The largest value any evaluation can give (for bounds and buffers).
    float MaxValue() const;

    void Fields(FieldVisitor& f);

    Mode mode = Mode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    float curveMultiplier = 1.0f;
    ValueCurve curveMin;
    ValueCurve curveMax;
};

// A particle colour, the same way.
class MinMaxGradient {
public:
    enum class Mode : std::uint8_t { Color, Gradient, TwoColors, TwoGradients };

    MinMaxGradient() = default;
    MinMaxGradient(glm::vec4 color) : colorMax(color) {}  // NOLINT: a colour is a constant
    static MinMaxGradient TwoColors(glm::vec4 min, glm::vec4 max);
    static MinMaxGradient Gradient(ColorGradient gradient);
    static MinMaxGradient TwoGradients(ColorGradient min, ColorGradient max);

    glm::vec4 Evaluate(float time, float random) const;
    void Fields(FieldVisitor& f);

    Mode mode = Mode::Color;
    glm::vec4 colorMin{1.0f};
    glm::vec4 colorMax{1.0f};
    ColorGradient gradientMin;
    ColorGradient gradientMax;
};

}  // namespace engine
