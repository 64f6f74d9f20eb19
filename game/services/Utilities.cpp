/*
 * Gathers small helpers for vibration, random draws, rounding, particle scaling and simple checks.
 * They are mostly stateless; the one object kept here is the Vibration instance, which vib()
 * creates on first use. The random helpers draw from the engine's shared source, while Below takes
 * the caller's generator, so its results follow from that generator's state alone.
 */
#include "game/services/Utilities.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <regex>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"

namespace Velkra {

namespace {

// Past this a double has no fraction left to round.
constexpr double WHOLE_DOUBLE = 4503599627370496.0;  // 2^52

// A constant stays a constant: drawing it between 0 and its value would make a fixed speed a
// random one.
engine::MinMaxCurve ScaledBetweenConstants(const engine::MinMaxCurve& curve, float scale) {
    // Other modes become a range between the two scaled constants: 2 to 4 at scale 0.5 turns into
    // 1 to 2.
    if (curve.mode == engine::MinMaxCurve::Mode::Constant)
        return engine::MinMaxCurve(curve.constantMax * scale);
    return engine::MinMaxCurve::TwoConstants(curve.constantMin * scale, curve.constantMax * scale);
}

}  // namespace

bool Vibration::Vibrate(std::int64_t milliseconds) {
    // Clamped before the narrowing cast, since a negative length would turn into a huge unsigned
    // one. The pulse lasts 10 seconds at most.
    const auto ms = static_cast<std::uint32_t>(std::clamp<std::int64_t>(milliseconds, 0, 10000));
    return engine::Haptics::Pulse(ms);
}

// The slot is a local static, so it exists from the first call on, whatever the order in which
// other statics are set up.
std::unique_ptr<Vibration>& Utilities::VibrationSlot() {
    static std::unique_ptr<Vibration> slot;
    return slot;
}

Vibration& Utilities::vib() {
    std::unique_ptr<Vibration>& slot = VibrationSlot();
    if (!slot) slot = std::make_unique<Vibration>();
    return *slot;
}

void Utilities::Vibrate(bool strong) {
    vib().Vibrate(strong ? VIBRATE_STRONG_MS : VIBRATE_WEAK_MS);
}

int Utilities::Clamp(int index, int min, int max) {
    if (index < min) return min;
    if (index > max) return max;
    return index;
}

bool Utilities::SucceedInGamble(float rate) {
    return rate >= engine::Random::Value();
}

int Utilities::RandomValue(int min, int range) {
    return engine::Random::Range(min, range);
}

float Utilities::RandomValue(float min, float range) {
    return engine::Random::Range(min, range);
}

int Utilities::RandomRoundToInt(float min, float range) {
    return RoundToInt(RandomValue(min, range));
}

glm::vec3 Utilities::RandomNormalVector() {
    const float x = engine::Random::Value();
    const float y = engine::Random::Value();
    const float z = engine::Random::Value();
    const glm::vec3 v(x, y, z);
    const float length = glm::length(v);
    // A draw of three zeros has no direction; it gives the zero vector instead of a division by
    // zero, so callers can't count on unit length.
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN gives 0.
int Utilities::RoundToInt(float _value) {
    if (std::isnan(_value)) return 0;
    // nearbyint rounds halfway to even in the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(_value));
    // Converting a double outside the int range is undefined behaviour, so large values and
    // infinities stop at the limits before the cast.
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

// Shifts the wanted digits in front of the point, rounds and shifts back: 3.14159 with 2 digits
// becomes 314.159, then 314, then 3.14. A negative digit count is taken as 0.
float Utilities::RoundToFloat(float _value, int iDigit) {
    const int digits = std::clamp(iDigit, 0, ROUND_DIGITS_MAX);
    const double value = static_cast<double>(_value);
    if (!std::isfinite(value) || std::fabs(value) >= WHOLE_DOUBLE) return _value;
    const double power = std::pow(10.0, digits);
    const double scaled = value * power;
    // Tested again after scaling, because the multiplication can push a moderate value past the
    // point where rounding has an effect.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= WHOLE_DOUBLE) return _value;
    return static_cast<float>(std::nearbyint(scaled) / power);
}

int Utilities::PowToInt(float f, float p) {
    return RoundToInt(Pow(f, p));
}

float Utilities::Pow(float f, float p) {
    return std::pow(f, p);
}

// Writes the scaled values back into the particle system, so a second call scales them once more.
void Utilities::SetResolutionParticle(engine::ParticleSystem& particle, float scale,
                                      bool UseDefaultScale) {
    using Mode = engine::MinMaxCurve::Mode;
    engine::ParticleMain& main = particle.main;
    if (main.startSize3D) {
        for (engine::MinMaxCurve* axis : {&main.startSizeX, &main.startSizeY, &main.startSizeZ})
            *axis = ScaledBetweenConstants(*axis, scale);
    } else if (main.startSize.mode == Mode::Constant) {
        main.startSize = engine::MinMaxCurve(main.startSize.constantMax * scale);
    } else if (main.startSize.mode == Mode::Curve) {
        main.startSize = engine::MinMaxCurve::TwoConstants(main.startSize.constantMin * scale,
                                                           main.startSize.constantMax * scale);
    }
    main.startSpeed = ScaledBetweenConstants(main.startSpeed, scale);
    particle.velocityOverLifetime.x =
        ScaledBetweenConstants(particle.velocityOverLifetime.x, scale);
    particle.velocityOverLifetime.y =
        ScaledBetweenConstants(particle.velocityOverLifetime.y, scale);
    // Without UseDefaultScale the object's own scale is reset to 1, so it does not add to the
    // factors applied above.
    if (!UseDefaultScale) particle.transform->SetLocalScale(glm::vec3(1.0f));
}

// True means that at least one of the listed characters occurs. Hyphen, underscore, full stop,
// comma and space are not among them. The expression is compiled once, on the first call.
bool Utilities::CheckingSpecialText(const std::string& txt) {
    static const std::regex SPECIAL(R"([~!@#$%^&*()=+|\\/:;?"<>'])");
    return std::regex_search(txt, SPECIAL);
}

bool Utilities::IsExistInArray(int target, std::span<const int> array) {
    return std::find(array.begin(), array.end(), target) != array.end();
}

// Returns a number from 0 to bound - 1. bound must be between 1 and 2^32: zero would divide by
// zero, and a larger one makes limit 0, so the loop would never end.
std::size_t Utilities::Below(std::mt19937& generator, std::size_t bound) {
    // Rejection keeps the draw uniform: values past the last whole multiple are drawn again.
    const std::uint64_t range = std::uint64_t{std::mt19937::max()} + 1;
    // For bound 6 the remainder of 2^32 is 4, so the limit is 4294967292 and the top four values
    // are redrawn; otherwise 0 to 3 would come up slightly more often.
    const std::uint64_t limit = range - range % bound;
    std::uint64_t value = generator();
    while (value >= limit)
        value = generator();
    return static_cast<std::size_t>(value % bound);
}

}  // namespace Velkra
