#pragma once
// Frame and physics timing, read by everyone, written by the frame loop (and by the game for
// timeScale and fixedDeltaTime). During FixedUpdate, deltaTime reads fixedDeltaTime.

namespace engine {

class Time {
public:
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;
    // Real frame time is capped here so a stall never turns into a burst of physics steps.
    static inline float maximumDeltaTime = 1.0f / 3.0f;

    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline double time = 0.0;          // scaled seconds since start
    static inline double unscaledTime = 0.0;  // real seconds since start
    static inline double fixedTime = 0.0;     // scaled seconds at the latest fixed step
    static inline int frameCount = 0;         // 1 during the first frame
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace engine
