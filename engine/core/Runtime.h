#pragma once
// Runtime: the scene and object system and the frame loop. One runtime is current at a time
// (the game's, or a test's); the static helpers below act on it.
//
// One frame, in order (every timing rule of the game rests on it):
//   1. input for the frame is pumped by the caller before Frame()
//   2. time: unscaledDeltaTime = real time capped at maximumDeltaTime, deltaTime = that x scale;
//      background scene loading advances
//   3. Start of every active, enabled behaviour that has not started
//   4. fixed steps: while the accumulated deltaTime holds a whole fixedDeltaTime: FixedUpdate,
//      each module's FixedStep (physics and its contact callbacks), routines waiting for the
//      fixed step. Time scale 0 means no fixed steps
//   5. Update
//   6. routines waiting for the next frame, scaled seconds, real seconds or a condition
//   7. each module's Animate (animators and their clip events)
//   8. LateUpdate
//   9. each module's Render (world camera, screen blur, interface)
//  10. routines waiting for the end of the frame
//  11. deferred destruction

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

// An engine system that takes part in the frame (physics, animation, rendering, audio).
class FrameModule {
public:
    virtual ~FrameModule() = default;
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    virtual void Animate(float /*deltaTime*/) {}
    virtual void Render() {}
};

// One background scene load. Step does a bounded piece of work each frame and returns true
// once every object of the scene exists (unactivated) in `scene`.
class SceneLoadJob {
public:
    virtual ~SceneLoadJob() = default;
    virtual bool Step(Scene& scene) = 0;
    // Set when the load failed; the old scenes then stay.
    virtual const std::string& Error() const = 0;
};
using SceneLoaderFactory =
    std::function<std::unique_ptr<SceneLoadJob>(int buildIndex, const std::string& path)>;

struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Runs steps 2 to 11 of one frame with this much real time elapsed since the last one.
    void Frame(float realDeltaSeconds);

    // ---- Scenes ----
    Scene& ActiveScene();
    // The scene of objects kept across loads.
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> LoadedScenes();
    // An empty loaded scene that becomes active (tests and tools).
    Scene& CreateScene(std::string name, int buildIndex = -1);
    void SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
    void SetSceneLoader(SceneLoaderFactory factory) { sceneLoader_ = std::move(factory); }
    // Loads a scene by build index over the coming frames; when it is complete the old scenes
    // are unloaded (survivors stay) and the new one becomes active. Out-of-range indexes fail.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Takes the place of the logged line when a scene load fails (the app ends a run whose
    // scenes cannot load); `error` names the scene and the reason. Empty: the logged line.
    using SceneLoadFailureHandler = std::function<void(int buildIndex, const std::string& error)>;
    void SetSceneLoadFailureHandler(SceneLoadFailureHandler handler) {
        sceneLoadFailure_ = std::move(handler);
    }
    void DontDestroyOnLoad(GameObject& object);

    // ---- Objects ----
    // Destroys a GameObject (with its children) or a component at the end of the frame.
    void Destroy(Object* objectOrComponent);
    // Destroys at once, callbacks included. Never from inside a routine of the destroyed object.
    void DestroyImmediate(Object* objectOrComponent);
    // Runs the first callbacks of a hierarchy a loader built with CreateUnactivated.
    void Activate(GameObject& root);
    // A GameObject by path from any loaded scene's roots ("Canvas/Pause").
    GameObject* Find(std::string_view path);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

    // ---- Modules and routines ----
    void AddModule(FrameModule& module) { modules_.push_back(&module); }
    void RemoveModule(FrameModule& module);
    RoutineScheduler& Routines() { return routines_; }

    // ---- Application events ----
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Statistics for tests and benchmarks.
    std::size_t UpdateCount() const { return liveCallbacks_[0]; }

private:
    friend class GameObject;
    friend class Behaviour;

    // Lifecycle plumbing, called by GameObject and Behaviour.
    void OnActivated(GameObject& object);    // activeInHierarchy became true
    void OnDeactivated(GameObject& object);  // activeInHierarchy became false
    void EnableBehaviour(Behaviour& behaviour);
    void DisableBehaviour(Behaviour& behaviour);
    void ForgetBehaviour(Behaviour& behaviour);
    void AddToLists(Behaviour& behaviour);
    void RemoveFromLists(Behaviour& behaviour);
    void RunCallbackList(int list);
    void RunStarts();
    void FixedSteps();
    void AdvanceSceneLoad();
    void FailSceneLoad(int buildIndex, const std::string& error);
    void ProcessDestroys();
    void DestroyNow(Object* object);
    void CallOnDestroy(GameObject& object);
    void CompactLists();
    template <class F>
    void ForEachBehaviour(F&& f);

    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes; the last is active
    std::vector<std::string> buildList_;
    SceneLoaderFactory sceneLoader_;
    SceneLoadFailureHandler sceneLoadFailure_;
    struct PendingLoad {
        std::unique_ptr<SceneLoadJob> job;
        std::unique_ptr<Scene> scene;
        std::shared_ptr<AsyncOperation> operation;
        int frames = 0;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;

    std::vector<Behaviour*> lists_[3];  // Update, FixedUpdate, LateUpdate; null = removed
    std::size_t liveCallbacks_[3] = {};
    bool listsDirty_ = false;
    std::vector<Behaviour*> pendingStarts_, startScratch_;
    std::vector<ObjectId> pendingDestroys_, destroyScratch_;
    std::vector<FrameModule*> modules_;
    RoutineScheduler routines_;
    double accumulator_ = 0.0;
    bool tearingDown_ = false;
    Runtime* previous_ = nullptr;
};

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) {
    for (Scene* scene : LoadedScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (T* found = scene->Root(i)->GetComponentInChildren<T>(includeInactive)) return found;
        }
    }
    return nullptr;
}

template <class T>
void Runtime::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    for (Scene* scene : LoadedScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            scene->Root(i)->GetComponentsInChildren(out, includeInactive);
        }
    }
}

// Shorthands on the current runtime.
inline void Destroy(Object* objectOrComponent) {
    Runtime::Current().Destroy(objectOrComponent);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().DontDestroyOnLoad(object);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
