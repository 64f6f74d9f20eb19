#pragma once
// Velkra::Utilities: small helpers of the services layer, offered for the game's use: a short
// device vibration, clamping, rounding, random draws from the shared generator, a particle
// effect scaled to a size, a check for special characters in a text, and list helpers.
// Velkra::Vibration is the device's vibrator behind the engine's haptics (a game controller's
// rumble on a desktop; nothing, said once a run, without one). OpenURL opens web addresses in the
// system browser or an in-app view. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace Velkra {

class Vibration {
public:
    // Vibrates for `milliseconds`; false when the device gave nothing.
    bool Vibrate(std::int64_t milliseconds);
};

class Utilities {
public:
    Utilities() = delete;

    static constexpr std::int64_t VIBRATE_STRONG_MS = 100;
    static constexpr std::int64_t VIBRATE_WEAK_MS = 20;
    // Digits RoundToFloat can round to.
    static constexpr int ROUND_DIGITS_MAX = 15;

    // ---- Web addresses (UtilitiesOpenURL.cpp) ----
    // In-app views keep this far (pixels at the usual phone density, scaled by the screen's)
    // from the game's edges.
    static constexpr float WEB_VIEW_MARGIN = 50.0f;

    // Opens `url`: with `popup` false in the system browser, with `popup` true in a new in-app
    // web view over the game (each call another view; the player closes it with its close
    // button or Escape). Only plain http and https addresses with a host are opened; anything
    // else is refused with one logged line. Without an in-app web view the address goes to the
    // system browser.
    static void OpenURL(bool popup, const std::string& url);
    // How many in-app views OpenURL has opened this run (the last one's number).
    static inline int webView = 0;

    // Made when first used.
    static Vibration& vib();

    // 100 ms when `strong`, else 20 ms.
    static void Vibrate(bool strong);

    // `index` limited to [min, max].
    static int Clamp(int index, int min, int max);
    // True when `rate` is at least a uniform draw from [0, 1] (both ends included).
    static bool SucceedInGamble(float rate);
    // From `min` up to `range`, `range` excluded.
    static int RandomValue(int min, int range);
    // From `min` to `range`, both included.
    static float RandomValue(float min, float range);
    static int RandomRoundToInt(float min, float range);
    // Three uniform draws from [0, 1], scaled to length 1 (a zero vector stays zero).
    static glm::vec3 RandomNormalVector();
    // The nearest integer, halfway to the even one (2.5 -> 2, 3.5 -> 4); NaN is 0, and values
    // beyond int are held at its ends.
    static int RoundToInt(float _value);
    // `_value` as a double rounded to `iDigit` decimals (0 to 15, others held there), halfway
    // to even, and back to float: 2.675f is the double 2.67499995..., so 2.67.
    static float RoundToFloat(float _value, int iDigit);
    static int PowToInt(float f, float p);
    static float Pow(float f, float p);

    // Scales a particle effect's start size, start speed and x and y velocity over its lifetime
    // by `scale`; without UseDefaultScale its object's local scale becomes (1, 1, 1).
    static void SetResolutionParticle(engine::ParticleSystem& particle, float scale,
                                      bool UseDefaultScale);

    // Whether `txt` holds one of ~ ! @ # $ % ^ & * ( ) = + | \ / : ; ? " < > '.
    static bool CheckingSpecialText(const std::string& txt);

    // Whether `array` is not empty and holds `target`.
    static bool IsExistInArray(int target, std::span<const int> array);

    // Takes the item at oldIndex out and puts it in at newIndex (an index into the list after
    // the removal). Indexes out of range leave the list as it was, saying so.
    template <class T>
    static std::vector<T>& MoveIdx(std::vector<T>& list, int oldIndex, int newIndex) {
        const int count = static_cast<int>(list.size());
        if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex >= count) {
            engine::LogError("Utilities: MoveIdx(%d, %d) on a list of %d; nothing moved", oldIndex,
                             newIndex, count);
            return list;
        }
        T item = std::move(list[static_cast<std::size_t>(oldIndex)]);
        list.erase(list.begin() + oldIndex);
        list.insert(list.begin() + newIndex, std::move(item));
        return list;
    }

    // Shuffles in place, the same way for the same seed on every machine.
    template <class T>
    static std::vector<T>& ShuffleList(std::vector<T>& list, int seed) {
        std::mt19937 generator(static_cast<std::uint32_t>(seed));
        for (std::size_t index = 0; index + 1 < list.size(); ++index) {
            const std::size_t j = index + Below(generator, list.size() - index);
            std::swap(list[j], list[index]);
        }
        return list;
    }

private:
    // A uniform draw from [0, bound) that every standard library makes alike.
    static std::size_t Below(std::mt19937& generator, std::size_t bound);
    static std::unique_ptr<Vibration>& VibrationSlot();
};

}  // namespace Velkra
