#pragma once
// AnimationClip: keyframed curves on properties of an object and its children, and events that
// call named handlers at set times. Clips are data (JSON, see ParseAnimationClip); animators
// play them through their controller's states.
//
// A curve names its target by a path of child names relative to the animator's object ("" is
// the object itself, "Body/Eye" a grandchild) and a property:
//   position.x|y|z, euler.x|y|z, scale.x|y|z   local transform values
//   active                                       the object's active flag (on when >= 0.5)
//   color.r|g|b|a, sprite, material.<name>       renderer properties (see AnimatedProperties)
//   bone.<bone>.x|y|rotation|scaleX|scaleY,
//   slot.<slot>.color.r|g|b|a, slot.<slot>.attachment   skeleton parts (SkeletonRenderer)
// Float curves interpolate; text curves (sprite, attachment) hold each key until the next.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Interpolation {
    Linear,  // straight line to the next key
    Step,    // holds this key's value until the next key
    Smooth,  // cubic Hermite with this key's out-tangent and the next key's in-tangent
};

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    float value = 0.0f;
    // How the segment from this key to the next is drawn.
    Interpolation interpolation = Interpolation::Linear;
    float inTangent = 0.0f;  // slopes in value per second, for Smooth
    float outTangent = 0.0f;
};

struct FloatCurve {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;  // sorted by time, at least one

    // The curve's value at `time`; held flat before the first and after the last key.
    float Evaluate(float time) const;
};

struct TextKey {
    float time = 0.0f;
    std::string value;
};

struct TextCurve {
    std::string path;
    std::string property;
    std::vector<TextKey> keys;  // sorted by time, at least one

    const std::string& Evaluate(float time) const;
};

// A call made when playback passes `time`. The handler registered under functionName chooses
// which argument it reads (none, the int, the float or the string).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

class AnimationClip {
public:
    std::string name;
    // Seconds. Never below MIN_LENGTH, so normalised time is always defined.
    float length = 1.0f;
    bool loop = false;
    std::vector<FloatCurve> floatCurves;
    std::vector<TextCurve> textCurves;
    std::vector<AnimationEvent> events;  // sorted by time; equal times keep their data order

    // A clip whose keys all sit at 0 still plays for one frame's worth of time.
    static constexpr float MIN_LENGTH = 1.0f / 60.0f;

    // Sorts keys and events and sets `length` to the latest key or event when it is not given
    // (length <= 0). Call after building a clip in code.
    void Finish();
};

// Parses one clip. On failure returns nullptr and sets `error` to one line naming `source`
// and the field. Format:
//   {"name": "glow", "loop": false, "length": 1.5,
//    "curves": [{"path": "Ring", "property": "scale.x",
//                "keys": [[0, 0], [0.5, 1.2, "smooth"], {"time": 1, "value": 1}]},
//               {"path": "", "property": "sprite", "keys": [[0, "lamp_off"], [0.5, "lamp_on"]]}],
//    "events": [{"time": 1.5, "function": "OnGlowEnd", "int": 2}]}
// A key is [time, value] or [time, value, interpolation] or an object with time, value and
// optional interpolation ("linear", "step", "smooth"), inTangent and outTangent. A curve whose
// first value is a string is a text curve. "name" defaults to `defaultName`.
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, const std::string& source,
                                                  const std::string& defaultName,
                                                  std::string& error);

}  // namespace engine
