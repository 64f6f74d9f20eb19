/*
 * Helpers that let a test compare the order of engine callbacks as one string. Probes append to a
 * single process-wide journal, the fixture empties it and opens a scene, and the test then steps
 * frames and reads the joined text.
 */
#pragma once
// A behaviour that writes what happens to it into a shared journal, for order tests.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace enginetest {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    std::string Joined() const {
        // The separator is added only once there is text, so "P.Awake" and "P.Start" give "P.Awake
        // P.Start" with no leading space.
        std::string out;
        for (const auto& line : lines)
            out += (out.empty() ? "" : " ") + line;
        return out;
    }
    void Clear() { lines.clear(); }
};

// An inline function's static is one object for the whole program, so entries outlive a test until
// something clears them.
inline Journal& TheJournal() {
    static Journal journal;
    return journal;
}

class Probe : public engine::Behaviour {
public:
    std::string label = "P";
    bool logFrames = true;  // Update/FixedUpdate/LateUpdate lines

    void Awake() override { TheJournal().Add(label + ".Awake"); }
    void OnEnable() override { TheJournal().Add(label + ".OnEnable"); }
    void Start() override { TheJournal().Add(label + ".Start"); }
    void Update() override {
        if (logFrames) TheJournal().Add(label + ".Update");
    }
    void FixedUpdate() override {
        if (logFrames) TheJournal().Add(label + ".Fixed");
    }
    void LateUpdate() override {
        if (logFrames) TheJournal().Add(label + ".Late");
    }
    void OnDisable() override { TheJournal().Add(label + ".OnDisable"); }
    void OnDestroy() override { TheJournal().Add(label + ".OnDestroy"); }
};

// A runtime with a fixed 60 Hz frame, cleared journal and a fresh scene.
class RuntimeFixture {
public:
    // The runtime member is already built when this body runs; clearing here keeps an earlier
    // test's entries out.
    RuntimeFixture() {
        TheJournal().Clear();
        runtime.CreateScene("Test");
    }
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            runtime.Frame(dt);
    }
    engine::Runtime runtime;
};

}  // namespace enginetest
