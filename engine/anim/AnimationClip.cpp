/*
 * Turns clip JSON into a playable AnimationClip and evaluates its curves at a given time. Parsing
 * reads the text into plain data structs, checks what the fields alone cannot express, then copies
 * the result into the clip and has Finish put it in order. The Evaluate functions rely on that
 * order, because they find keys by binary search. They know nothing of the clip's length or
 * looping, so the time passed in must already be wrapped.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/assets/DataReader.h"

namespace engine {
namespace {

// The last key at or before `time` (0 when time is before every key).
template <class Key>
std::size_t KeyAt(const std::vector<Key>& keys, float time) {
    // Finds the first key strictly later than `time`, so the key before it is the wanted one.
    // Among keys with equal times the last wins: with times 0, 0.5, 0.5, 1 and time 0.5, the
    // search stops at index 3 and the result is 2. The keys must be sorted, and callers handle an
    // empty list themselves, since 0 would not be a valid index there.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& key) { return t < key.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

const EnumName<Interpolation> INTERPOLATION_NAMES[] = {
    {Interpolation::Linear, "linear"},
    {Interpolation::Step, "step"},
    {Interpolation::Smooth, "smooth"},
};

// A clip file's fields (the format is in AnimationClip.h).
struct KeyData {
    static constexpr bool ARRAY_FORM = true;  // [time, value] or [time, value, interpolation]
    float time = 0.0f;
    bool isText = false;  // the value is a name (sprite, attachment)
    float number = 0.0f;
    std::string text;
    Interpolation interpolation = Interpolation::Linear;
    float inTangent = 0.0f, outTangent = 0.0f;

    void Fields(FieldVisitor& f) {
        f.Field("time", time);
        // The kind is known from the data only while reading; otherwise isText already holds it
        // and picks which member goes under "value".
        if (f.IsReading()) isText = f.Peek("value") == DataKind::String;
        if (isText) {
            f.Field("value", text);
        } else {
            f.Field("value", number);
        }
        f.Optional("interpolation", interpolation, INTERPOLATION_NAMES);
        f.Optional("inTangent", inTangent);
        f.Optional("outTangent", outTangent);
    }
};

struct CurveData {
    std::string path;
    std::string property;
    std::vector<KeyData> keys;

    void Fields(FieldVisitor& f) {
        f.Optional("path", path);
        f.Field("property", property);
        f.Field("keys", keys);
    }
};

struct EventData {
    AnimationEvent event;

    void Fields(FieldVisitor& f) {
        f.Field("time", event.time);
        f.Field("function", event.functionName);
        f.Optional("int", event.intParameter);
        f.Optional("float", event.floatParameter);
        f.Optional("string", event.stringParameter);
    }
};

struct ClipData {
    std::string name;
    bool loop = false;
    float length = 0.0f;  // from the keys unless given
    std::vector<CurveData> curves;
    std::vector<EventData> events;

    void Fields(FieldVisitor& f) {
        f.Optional("name", name);
        f.Optional("loop", loop);
        f.Optional("length", length);
        f.Optional("curves", curves);
        f.Optional("events", events);
    }
};

// What the fields alone do not say; the first problem, in the reader's words, or "".
std::string CheckClip(const ClipData& data, const std::string& source) {
    // Captures `source` by reference, which is fine because the lambda is only used within this
    // call.
    auto problem = [&source](const std::string& field, const char* text) {
        return DataError(source, "clip", field, text);
    };
    // Zero passes, since it means the length is to be taken from the keys and events.
    if (data.length < 0.0f) return problem("length", "should not be negative");
    if (data.name.empty()) return problem("name", "should not be empty");
    for (std::size_t i = 0; i < data.curves.size(); ++i) {
        const CurveData& curve = data.curves[i];
        if (curve.property.empty())
            return problem(ElementPath("curves", i, "property"), "should not be empty");
        const std::string keysPath = ElementPath("curves", i, "keys");
        if (curve.keys.empty()) return problem(keysPath, "should hold at least one key");
        for (std::size_t k = 0; k < curve.keys.size(); ++k) {
            const KeyData& key = curve.keys[k];
            if (key.time < 0.0f)
                return problem(ElementPath(keysPath, k, "time"), "should not be negative");
            // The whole curve becomes a text or a float curve by its first key alone, so a mixed
            // curve would lose values without this check. Key order is not checked, because Finish
            // sorts.
            if (key.isText != curve.keys[0].isText) {
                return problem(ElementPath(keysPath, k, "value"),
                               curve.keys[0].isText
                                   ? "should be a name, as the curve's first is"
                                   : "should be a number, as the curve's first is");
            }
        }
    }
    for (std::size_t i = 0; i < data.events.size(); ++i) {
        const AnimationEvent& event = data.events[i].event;
        if (event.time < 0.0f)
            return problem(ElementPath("events", i, "time"), "should not be negative");
        if (event.functionName.empty())
            return problem(ElementPath("events", i, "function"), "should not be empty");
    }
    return {};
}

}  // namespace

float FloatCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave `time` strictly between the first and last key, so a later key
    // exists and keys[i + 1] is in range.
    const std::size_t i = KeyAt(keys, time);
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    const float span = b.time - a.time;
    if (span <= 0.0f || a.interpolation == Interpolation::Step) return a.value;
    const float t = (time - a.time) / span;
    if (a.interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * t;
    // Hermite basis; tangents are per second, so they scale with the segment's length.
    const float t2 = t * t, t3 = t2 * t;
    // At t = 0.5 the weights are h00 = 0.5, h10 = 0.125, h01 = 0.5 and h11 = -0.125, so with zero
    // tangents the midpoint is the average of both values.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// Returns a reference into the curve's own keys, valid only while they are unchanged; the static
// string gives an empty curve something lasting to refer to. Times before the first key give the
// first key's value.
const std::string& TextCurve::Evaluate(float time) const {
    static const std::string empty;
    if (keys.empty()) return empty;
    return keys[KeyAt(keys, time)].value;
}

void AnimationClip::Finish() {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    float latest = 0.0f;
    for (auto& curve : floatCurves) {
        // Sorting comes before back() is read as the latest time. A stable sort keeps keys of
        // equal time in data order, which decides the one KeyAt picks.
        std::stable_sort(curve.keys.begin(), curve.keys.end(), byTime);
        if (!curve.keys.empty()) latest = std::max(latest, curve.keys.back().time);
    }
    for (auto& curve : textCurves) {
        std::stable_sort(curve.keys.begin(), curve.keys.end(), byTime);
        if (!curve.keys.empty()) latest = std::max(latest, curve.keys.back().time);
    }
    std::stable_sort(events.begin(), events.end(), byTime);
    if (!events.empty()) latest = std::max(latest, events.back().time);
    // A positive length is kept even when keys lie beyond it, so calling Finish again after adding
    // later keys does not extend the clip.
    if (length <= 0.0f) length = latest;
    length = std::max(length, MIN_LENGTH);
    // An event past the end of the clip fires at the end (where a looping clip wraps).
    for (auto& event : events)
        event.time = std::min(event.time, length);
}

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, const std::string& source,
                                                  const std::string& defaultName,
                                                  std::string& error) {
    ClipData data;
    // Set before reading so that it remains when the file has no "name"; an explicitly empty name
    // is still rejected by CheckClip.
    data.name = defaultName;
    if (!ReadData(text, source, "clip", data, &error)) return nullptr;
    // Also clears `error` on success, as CheckClip then returns an empty string.
    error = CheckClip(data, source);
    if (!error.empty()) return nullptr;

    auto clip = std::make_shared<AnimationClip>();
    clip->name = data.name;
    clip->loop = data.loop;
    clip->length = data.length;
    for (const CurveData& curve : data.curves) {
        // CheckClip has refused curves without keys, so keys[0] exists. Text keys carry over only
        // time and text; any interpolation or tangents given for them are dropped.
        if (curve.keys[0].isText) {
            TextCurve texts{curve.path, curve.property, {}};
            for (const KeyData& key : curve.keys)
                texts.keys.push_back({key.time, key.text});
            clip->textCurves.push_back(std::move(texts));
        } else {
            FloatCurve floats{curve.path, curve.property, {}};
            for (const KeyData& key : curve.keys)
                floats.keys.push_back(
                    {key.time, key.number, key.interpolation, key.inTangent, key.outTangent});
            clip->floatCurves.push_back(std::move(floats));
        }
    }
    for (const EventData& event : data.events)
        clip->events.push_back(event.event);
    clip->Finish();
    return clip;
}

}  // namespace engine
