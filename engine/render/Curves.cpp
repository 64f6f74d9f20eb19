/*
 * Evaluates keyed curves and gradients, and the particle values built on them. One shared routine
 * finds the two keys around a time and blends between them, for floats and colours alike. It
 * relies on keys sorted by time, which reading data restores but code that fills the keys directly
 * must ensure itself. The min-max types add a mode that decides which of their fields count; the
 * others are kept but ignored.
 */
#include "engine/render/Curves.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Fields.h"

namespace engine {
namespace {

// The index of the first key after `time`, for keys sorted by time.
template <class Key>
std::size_t UpperKey(const std::vector<Key>& keys, float time) {
    // Keys at exactly `time` count as before it. With keys at 0, 0.5, 0.5 and 1, time 0.5 gives
    // index 3, so the later of the two equal keys starts the next stretch and the pair acts as a
    // step.
    return static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const Key& key) { return t < key.time; }) -
        keys.begin());
}

// Needs at least one key; both callers deal with an empty list first. `member` selects the field
// to blend.
template <class Key, class Value>
Value EvaluateKeys(const std::vector<Key>& keys, float time, Value Key::*member) {
    const std::size_t upper = UpperKey(keys, time);
    // These two exits hold the end values outside the keys, and they guarantee a key on both sides
    // below.
    if (upper == 0) return keys.front().*member;
    if (upper == keys.size()) return keys.back().*member;
    const Key& a = keys[upper - 1];
    const Key& b = keys[upper];
    const float span = b.time - a.time;
    // Between keys at 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25, a quarter of the way from a to
    // b.
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return glm::mix(a.*member, b.*member, t);
}

}  // namespace

void ValueCurve::Key::Fields(FieldVisitor& f) {
    f.Field("time", time);
    f.Field("value", value);
}

float ValueCurve::Evaluate(float time, float fallback) const {
    if (keys.empty()) return fallback;
    return EvaluateKeys(keys, time, &Key::value);
}

// The sort is stable, so keys with equal times keep their listed order, which decides the value on
// each side of a step.
void ValueCurve::Fields(FieldVisitor& f) {
    f.Field("keys", keys);
    // Data written by hand may list keys out of order.
    if (f.IsReading())
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
}

void ColorGradient::Key::Fields(FieldVisitor& f) {
    f.Field("time", time);
    f.Field("color", color);
}

glm::vec4 ColorGradient::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(1.0f);
    return EvaluateKeys(keys, time, &Key::color);
}

void ColorGradient::Fields(FieldVisitor& f) {
    f.Field("keys", keys);
    // Evaluate searches by halves and needs this order.
    if (f.IsReading())
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
}

MinMaxCurve MinMaxCurve::TwoConstants(float min, float max) {
    MinMaxCurve curve;
    curve.mode = Mode::TwoConstants;
    curve.constantMin = min;
    curve.constantMax = max;
    return curve;
}

MinMaxCurve MinMaxCurve::Curve(float multiplier, ValueCurve curve) {
    MinMaxCurve result;
    result.mode = Mode::Curve;
    result.curveMultiplier = multiplier;
    result.curveMax = std::move(curve);
    return result;
}

MinMaxCurve MinMaxCurve::TwoCurves(float multiplier, ValueCurve min, ValueCurve max) {
    MinMaxCurve result;
    result.mode = Mode::TwoCurves;
    result.curveMultiplier = multiplier;
    result.curveMin = std::move(min);
    result.curveMax = std::move(max);
    return result;
}

float MinMaxCurve::Evaluate(float time, float random) const {
    switch (mode) {
        case Mode::Constant:
            return constantMax;
        case Mode::Curve:
            return curveMax.Evaluate(time) * curveMultiplier;
        case Mode::TwoConstants:
            // With bounds 2 and 6, a random of 0.25 gives 3.
            return glm::mix(constantMin, constantMax, random);
        case Mode::TwoCurves:
            // Both curves are read at the same time and blended before scaling, so a particle
            // keeps its relative place between them as they change.
            return glm::mix(curveMin.Evaluate(time), curveMax.Evaluate(time), random) *
                   curveMultiplier;
    }
    return constantMax;
}

float MinMaxCurve::MaxValue() const {
    // Straight lines between keys never rise above their ends, so looking at the keys is enough.
    // No keys counts as 0, matching what Evaluate gives.
    auto curvePeak = [](const ValueCurve& curve) {
        float peak = curve.keys.empty() ? 0.0f : curve.keys.front().value;
        for (const auto& key : curve.keys)
            peak = std::max(peak, key.value);
        return peak;
    };
    switch (mode) {
        case Mode::Constant:
            return constantMax;
        case Mode::Curve:
            return curvePeak(curveMax) * curveMultiplier;
        case Mode::TwoConstants:
            return std::max(constantMin, constantMax);
        case Mode::TwoCurves:
            return std::max(curvePeak(curveMin), curvePeak(curveMax)) * curveMultiplier;
    }
    return constantMax;
}

void MinMaxCurve::Fields(FieldVisitor& f) {
    f.Optional("mode", mode);
    f.Optional("constantMin", constantMin);
    f.Optional("constantMax", constantMax);
    f.Optional("curveMultiplier", curveMultiplier);
    f.Optional("curveMin", curveMin);
    f.Optional("curveMax", curveMax);
    // A number past the last mode would match no case in the switches. The stored type is
    // unsigned, so only the upper end needs checking; a mode added after TwoCurves must move this
    // limit.
    if (f.IsReading() && static_cast<int>(mode) > static_cast<int>(Mode::TwoCurves))
        mode = Mode::Constant;
}

MinMaxGradient MinMaxGradient::TwoColors(glm::vec4 min, glm::vec4 max) {
    MinMaxGradient result;
    result.mode = Mode::TwoColors;
    result.colorMin = min;
    result.colorMax = max;
    return result;
}

MinMaxGradient MinMaxGradient::Gradient(ColorGradient gradient) {
    MinMaxGradient result;
    result.mode = Mode::Gradient;
    result.gradientMax = std::move(gradient);
    return result;
}

MinMaxGradient MinMaxGradient::TwoGradients(ColorGradient min, ColorGradient max) {
    MinMaxGradient result;
    result.mode = Mode::TwoGradients;
    result.gradientMin = std::move(min);
    result.gradientMax = std::move(max);
    return result;
}

glm::vec4 MinMaxGradient::Evaluate(float time, float random) const {
    switch (mode) {
        case Mode::Color:
            return colorMax;
        case Mode::Gradient:
            return gradientMax.Evaluate(time);
        case Mode::TwoColors:
            // Blends all four channels, alpha included, by the same random, so the result lies on
            // the straight line between the two colours.
            return glm::mix(colorMin, colorMax, random);
        case Mode::TwoGradients:
            return glm::mix(gradientMin.Evaluate(time), gradientMax.Evaluate(time), random);
    }
    return colorMax;
}

void MinMaxGradient::Fields(FieldVisitor& f) {
    f.Optional("mode", mode);
    f.Optional("colorMin", colorMin);
    f.Optional("colorMax", colorMax);
    f.Optional("gradientMin", gradientMin);
    f.Optional("gradientMax", gradientMax);
    // The same guard as for curves, tied to TwoGradients being the last mode.
    if (f.IsReading() && static_cast<int>(mode) > static_cast<int>(Mode::TwoGradients))
        mode = Mode::Color;
}

}  // namespace engine
