/*
 * Reads a clip from JSON and samples its curves at a given time. ParseAnimationClip hands the
 * curves and events to their parsers, stopping at the first problem, which is reported through the
 * shared Reader; Finish then sorts keys and events by time and settles the length. Both Evaluate
 * methods find their key by binary search, so keys added by other means need Finish before
 * sampling. Floats can be interpolated between two keys, while names hold until the next key.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/JsonRead_internal.h"

namespace engine {
namespace {

// The last key at or before `time` (0 when time is before every key).
template <class Key>
std::size_t KeyAt(const std::vector<Key>& keys, float time) {
    // upper_bound finds the first key later than `time`, so the one before it is wanted. With keys
    // at 0, 1, 1, 2 and time 1 it lands on index 3 and the result is 2, the later of the equal
    // keys. Needs sorted keys; an empty list also gives 0, so callers check for that first.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& key) { return t < key.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

bool InterpolationFromName(const std::string& name, Interpolation& out) {
    if (name == "linear") {
        out = Interpolation::Linear;
    } else if (name == "step") {
        out = Interpolation::Step;
    } else if (name == "smooth") {
        out = Interpolation::Smooth;
    } else {
        return false;
    }
    return true;
}

using animjson::Json;
using animjson::Reader;

// The time and the raw value of one key in either form; false after reporting a problem.
bool KeyParts(Reader& reader, const Json& key, const std::string& path, float& time,
              const Json*& value, std::string& interpolation, float& inTangent, float& outTangent) {
    if (key.is_array()) {
        if (key.size() < 2 || key.size() > 3) {
            return reader.Fail(path, "a key is [time, value] or [time, value, interpolation]");
        }
        if (!reader.NumberValue(key[0], Reader::Index(path, 0), time)) return false;
        // Points into the parsed document, so it is valid only while that lives; the value's type
        // is left for ParseCurve to check.
        value = &key[1];
        if (key.size() == 3) {
            if (!key[2].is_string()) return reader.Fail(Reader::Index(path, 2), "must be a string");
            interpolation = key[2].get<std::string>();
        }
        return true;
    }
    if (!key.is_object()) return reader.Fail(path, "a key is an array or an object");
    if (!reader.Number(key, "time", path, time, true)) return false;
    auto it = key.find("value");
    if (it == key.end() || it->is_null())
        return reader.Fail(Reader::Join(path, "value"), "is missing");
    value = &*it;
    return reader.String(key, "interpolation", path, interpolation, false) &&
           reader.Number(key, "inTangent", path, inTangent, false) &&
           reader.Number(key, "outTangent", path, outTangent, false);
}

bool ParseCurve(Reader& reader, const Json& curve, const std::string& path, AnimationClip& clip) {
    if (!reader.RequireObject(curve, path)) return false;
    std::string target, property;
    if (!reader.String(curve, "path", path, target, false) ||
        !reader.String(curve, "property", path, property, true)) {
        return false;
    }
    if (property.empty()) return reader.Fail(Reader::Join(path, "property"), "must not be empty");
    const Json* keys = reader.Array(curve, "keys", path, true);
    if (!keys) return false;
    const std::string keysPath = Reader::Join(path, "keys");
    if (keys->empty()) return reader.Fail(keysPath, "needs at least one key");

    FloatCurve floats{target, property, {}};
    TextCurve texts{target, property, {}};
    bool isText = false;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const std::string keyPath = Reader::Index(keysPath, i);
        float time = 0.0f, inTangent = 0.0f, outTangent = 0.0f;
        const Json* value = nullptr;
        std::string interpolation;
        if (!KeyParts(reader, (*keys)[i], keyPath, time, value, interpolation, inTangent,
                      outTangent)) {
            return false;
        }
        if (time < 0.0f) return reader.Fail(keyPath, "time must not be negative");
        // The first key settles whether the curve holds names or numbers; a later key of the other
        // kind fails the clip.
        if (i == 0) isText = value->is_string();
        if (isText) {
            if (!value->is_string()) return reader.Fail(keyPath, "this curve's values are names");
            texts.keys.push_back({time, value->get<std::string>()});
            continue;
        }
        Keyframe frame;
        frame.time = time;
        if (!reader.NumberValue(*value, keyPath, frame.value)) return false;
        // An empty string means none was given, and the Keyframe's default interpolation stays.
        if (!interpolation.empty() && !InterpolationFromName(interpolation, frame.interpolation)) {
            return reader.Fail(keyPath, "interpolation must be linear, step or smooth");
        }
        frame.inTangent = inTangent;
        frame.outTangent = outTangent;
        floats.keys.push_back(frame);
    }
    // Reached only when every key was read, so a curve that fails adds nothing to the clip.
    if (isText) {
        clip.textCurves.push_back(std::move(texts));
    } else {
        clip.floatCurves.push_back(std::move(floats));
    }
    return true;
}

bool ParseEvent(Reader& reader, const Json& event, const std::string& path, AnimationClip& clip) {
    if (!reader.RequireObject(event, path)) return false;
    AnimationEvent out;
    if (!reader.Number(event, "time", path, out.time, true) ||
        !reader.String(event, "function", path, out.functionName, true) ||
        !reader.Integer(event, "int", path, out.intParameter, false) ||
        !reader.Number(event, "float", path, out.floatParameter, false) ||
        !reader.String(event, "string", path, out.stringParameter, false)) {
        return false;
    }
    if (out.time < 0.0f) return reader.Fail(Reader::Join(path, "time"), "must not be negative");
    if (out.functionName.empty()) {
        return reader.Fail(Reader::Join(path, "function"), "must not be empty");
    }
    clip.events.push_back(std::move(out));
    return true;
}

}  // namespace

float FloatCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // Outside the keys the end values hold. Past these two checks the time lies strictly between
    // the first and last key, so the key KeyAt finds has another after it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const std::size_t i = KeyAt(keys, time);
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    const float span = b.time - a.time;
    // The key that starts a segment chooses its interpolation; b's setting applies to the segment
    // after it. Returning on a zero span also keeps the division below defined.
    if (span <= 0.0f || a.interpolation == Interpolation::Step) return a.value;
    const float t = (time - a.time) / span;
    if (a.interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * t;
    // Hermite basis; tangents are per second, so they scale with the segment's length.
    const float t2 = t * t, t3 = t2 * t;
    // With values 0 and 10 and flat tangents, a quarter of the way gives h01 = 0.15625 and so
    // 1.5625, where linear gives 2.5. At t = 0 and t = 1 the tangent terms vanish and the curve
    // meets its keys.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

const std::string& TextCurve::Evaluate(float time) const {
    // The result is a reference, so the empty name needs storage that outlives the call. A name
    // from a key refers into `keys` and is valid only until they change.
    static const std::string empty;
    if (keys.empty()) return empty;
    return keys[KeyAt(keys, time)].value;
}

void AnimationClip::Finish() {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    float latest = 0.0f;
    for (auto& curve : floatCurves) {
        // The sort is stable so that keys at the same time keep their file order. Two keys at one
        // time between others then make a jump: the curve arrives at the first value and leaves
        // from the second.
        std::stable_sort(curve.keys.begin(), curve.keys.end(), byTime);
        if (!curve.keys.empty()) latest = std::max(latest, curve.keys.back().time);
    }
    for (auto& curve : textCurves) {
        std::stable_sort(curve.keys.begin(), curve.keys.end(), byTime);
        if (!curve.keys.empty()) latest = std::max(latest, curve.keys.back().time);
    }
    std::stable_sort(events.begin(), events.end(), byTime);
    if (!events.empty()) latest = std::max(latest, events.back().time);
    // A given length wins over the keys, even when shorter; zero counts as not given. A last key
    // at 1.5 and no length gives 1.5, and a clip with nothing timed is raised to MIN_LENGTH.
    if (length <= 0.0f) length = latest;
    length = std::max(length, MIN_LENGTH);
    // An event past the end of the clip fires at the end (where a looping clip wraps).
    for (auto& event : events)
        event.time = std::min(event.time, length);
}

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, const std::string& source,
                                                  const std::string& defaultName,
                                                  std::string& error) {
    Reader reader(source);
    Json document;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = defaultName;
    clip->length = 0.0f;  // from the keys unless given
    bool ok = reader.Parse(text, document) &&
              reader.String(document, "name", "", clip->name, false) &&
              reader.Bool(document, "loop", "", clip->loop, false) &&
              reader.Number(document, "length", "", clip->length, false);
    // Checked before Finish, which would quietly replace a negative length with the latest key or
    // event time.
    if (ok && clip->length < 0.0f) ok = reader.Fail("length", "must not be negative");
    if (ok && clip->name.empty()) ok = reader.Fail("name", "must not be empty");
    if (ok) {
        if (const Json* curves = reader.Array(document, "curves", "", false)) {
            for (std::size_t i = 0; ok && i < curves->size(); ++i)
                ok = ParseCurve(reader, (*curves)[i], Reader::Index("curves", i), *clip);
        }
    }
    if (ok) {
        if (const Json* events = reader.Array(document, "events", "", false)) {
            for (std::size_t i = 0; ok && i < events->size(); ++i)
                ok = ParseEvent(reader, (*events)[i], Reader::Index("events", i), *clip);
        }
    }
    // When Array returns null `ok` stays true, so the reader itself is asked whether that was an
    // error.
    if (!ok || reader.Failed()) {
        error = reader.Error();
        return nullptr;
    }
    clip->Finish();
    error.clear();
    return clip;
}

}  // namespace engine
