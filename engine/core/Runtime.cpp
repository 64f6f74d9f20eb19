/*
 * Drives the frame loop and the life of objects, from first activation to freeing. Activating an
 * object runs OnActivated, which wakes its behaviours and enables them; a first enable queues a
 * Start, and only after RunStarts has made that call does the behaviour enter the lists that
 * RunCallbackList walks. Callbacks may change those lists mid-pass, so removal just nulls a slot
 * and CompactLists closes the gaps as the frame's last step. Destroy likewise queues ids that
 * ProcessDestroys resolves near the end of the frame, while DestroyImmediate goes straight to
 * DestroyNow. Time is shared static state, so Frame must update it before anything else runs.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Misuse.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Returns a reference to the pointer itself, so the constructor and destructor can assign through
// it.
Runtime*& CurrentRuntime() {
    static Runtime* runtime = nullptr;
    return runtime;
}

// One index serves lists_, liveCallbacks_, listSlot_ and LIST_BITS alike. UpdateCount() reads
// element 0 directly, so UPDATE_LIST has to stay 0.
constexpr int UPDATE_LIST = 0, FIXED_LIST = 1, LATE_LIST = 2;
constexpr std::uint8_t LIST_BITS[3] = {Behaviour::UPDATE, Behaviour::FIXED_UPDATE,
                                       Behaviour::LATE_UPDATE};
// A runaway fixed step (a tiny fixedDeltaTime at full speed) must not freeze the frame.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 1000;
// Accumulated time this close to a whole step counts as one (0.02 is not exact in binary).
constexpr double FIXED_STEP_EPSILON = 1e-7;

// A Transform lives and dies with its object; asking to destroy one is refused, with a line.
bool RefusesTransform(Object* object) {
    auto* transform = dynamic_cast<Transform*>(object);
    if (!transform) return false;
    ReportMisuse("Destroy: the Transform of \"%s\" cannot be destroyed; destroy its object instead",
                 transform->gameObject ? transform->gameObject->Path().c_str() : "(no object)");
    return true;
}

}  // namespace

// Runtimes nest like a stack: each remembers the one it displaced and its destructor puts that one
// back, so they must be destroyed in the reverse order of their creation.
Runtime::Runtime() {
    previous_ = CurrentRuntime();
    CurrentRuntime() = this;
    RoutineScheduler::SetCurrent(&routines_);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    for (auto& list : lists_)
        list.reserve(1024);
    // Each pending list is swapped with its scratch twin, so both buffers get the same capacity
    // and both stay in use.
    pendingStarts_.reserve(256);
    startScratch_.reserve(256);
    pendingDestroys_.reserve(256);
    destroyScratch_.reserve(256);
    Time::Reset();
}

Runtime::~Runtime() {
    // Free every object without callbacks; behaviours forget themselves as they go, cheaply.
    tearingDown_ = true;
    // The scenes are freed here, not left to member destruction: routines_ is declared after them
    // and would be destroyed first, yet ForgetBehaviour still calls routines_.StopAll during
    // teardown.
    pendingLoad_.reset();
    scenes_.clear();
    persistent_.reset();
    // Switched back only once the objects are gone, so anything their destructors ask of the
    // current runtime still reaches this one.
    CurrentRuntime() = previous_;
    RoutineScheduler::SetCurrent(previous_ ? &previous_->routines_ : nullptr);
}

Runtime& Runtime::Current() {
    assert(CurrentRuntime() && "no engine runtime exists");
    return *CurrentRuntime();
}

bool Runtime::HasCurrent() {
    return CurrentRuntime() != nullptr;
}

// ---- Scenes -------------------------------------------------------------------------------------

Scene& Runtime::ActiveScene() {
    if (scenes_.empty()) CreateScene("Untitled");
    return *scenes_.back();
}

std::vector<Scene*> Runtime::LoadedScenes() {
    std::vector<Scene*> result;
    for (auto& scene : scenes_)
        result.push_back(scene.get());
    // The persistent scene comes last, so Find and FindObjectOfType prefer a match in an ordinary
    // scene over one kept across loads.
    result.push_back(persistent_.get());
    return result;
}

Scene& Runtime::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *scenes_.back();
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    // A runtime without a loader fails the same way as a bad index. The operation comes back
    // already done, so a caller polling isDone has to look at failed as well.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()) || !sceneLoader_) {
        FailSceneLoad(buildIndex,
                      "scene " + std::to_string(buildIndex) + " is not in the build list");
        operation->failed = operation->isDone = true;
        return operation;
    }
    if (pendingLoad_) {
        LogWarning("scene %d: a scene is already loading; the new load replaces it", buildIndex);
        // The replaced operation is finished as failed; otherwise whoever polls it would wait
        // forever, as nothing advances it any more.
        pendingLoad_->operation->failed = pendingLoad_->operation->isDone = true;
    }
    const std::string& path = buildList_[buildIndex];
    auto pending = std::make_unique<PendingLoad>();
    pending->job = sceneLoader_(buildIndex, path);
    // "Levels/Cave.v2.scene" becomes "Cave.v2.scene" and then "Cave", as the name is cut at the
    // first dot. Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    pending->scene = std::make_unique<Scene>(name, buildIndex);
    pending->operation = operation;
    pendingLoad_ = std::move(pending);
    return operation;
}

void Runtime::AdvanceSceneLoad() {
    if (!pendingLoad_) return;
    PendingLoad& load = *pendingLoad_;
    ++load.frames;
    const bool done = load.job->Step(*load.scene);
    // Checked before done, so a job that reports an error fails even if Step returned true.
    if (!load.job->Error().empty()) {
        load.operation->failed = load.operation->isDone = true;
        // Moved out before the failure handler runs, so a handler that starts another load fills
        // an empty pendingLoad_. The local keeps the scene and job alive for the message.
        const std::unique_ptr<PendingLoad> failed = std::move(pendingLoad_);
        FailSceneLoad(failed->scene->BuildIndex(),
                      "scene " + failed->scene->Name() + ": " + failed->job->Error());
        return;
    }
    if (!done) {
        // Progress counts frames, not work: 0.1 for each unfinished one, held at 0.9 from about
        // the ninth on. It reaches 1 only after the swap below.
        load.operation->progress = std::min(0.9f, load.operation->progress + 0.1f);
        return;
    }
    // Swap scenes: the old ones go (survivors live in the persistent scene), the new one wakes.
    auto pending = std::move(pendingLoad_);
    std::vector<std::unique_ptr<Scene>> old;
    // With scenes_ emptied first, lookups made from the old objects' OnDestroy no longer see the
    // scenes being unloaded.
    old.swap(scenes_);
    for (auto& scene : old) {
        // The count is read again each time because callbacks can add or remove roots. Every old
        // OnDestroy runs before the first Awake of the new scene.
        while (scene->RootCount() > 0)
            DestroyNow(scene->Root(scene->RootCount() - 1));
    }
    old.clear();
    scenes_.push_back(std::move(pending->scene));
    // Waking objects may move roots away (kept across loads): wake from a copy of the list.
    Scene& scene = *scenes_.back();
    // Refs, not raw pointers: waking one root may destroy another, whose Get() then gives null and
    // is skipped.
    std::vector<Ref<GameObject>> roots;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        roots.emplace_back(scene.Root(i));
    for (auto& root : roots) {
        if (GameObject* object = root.Get()) Activate(*object);
    }
    // Set after waking, so code that sees isDone finds Awake and OnEnable already run. Start
    // follows in this same frame's RunStarts.
    pending->operation->progress = 1.0f;
    pending->operation->isDone = true;
}

void Runtime::FailSceneLoad(int buildIndex, const std::string& error) {
    if (sceneLoadFailure_) {
        sceneLoadFailure_(buildIndex, error);
    } else {
        // The text goes through "%s" so that a percent sign in a path or error is not read as a
        // format.
        LogError("%s", error.c_str());
    }
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    // Only roots belong to a scene's root list, so naming a child keeps its whole hierarchy, up to
    // the topmost parent.
    GameObject* root = &object;
    while (root->Parent())
        root = root->Parent();
    if (root->GetScene() == persistent_.get()) return;
    root->Reparent(nullptr, persistent_.get(), persistent_->RootCount());
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void Runtime::Activate(GameObject& root) {
    root.constructing_ = false;
    // Descendants were built under a constructing root; they are no longer constructing.
    std::vector<GameObject*> stack{&root};
    // All flags must be cleared before the refresh below, because OnActivated skips children that
    // are still constructing.
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        object->constructing_ = false;
        for (auto& child : object->children_)
            stack.push_back(child.get());
    }
    const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
    root.RefreshActiveInHierarchy(parentActive);
}

// Goes parent first, and finishes one component before the next: with A and B, the order is
// A.Awake, A.OnEnable, B.Awake, B.OnEnable. A disabled behaviour still gets Awake, once in its
// life. If a callback deactivates the object the walk stops, and the components not reached are
// woken at the next activation.
void Runtime::OnActivated(GameObject& object) {
    object.activeInHierarchy_ = true;
    // Index loops: callbacks may add components or children as we go.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object.components_[i].get());
        if (!behaviour) continue;
        if (!behaviour->awoken_) {
            // Set before the call, so an Awake that turns its object off and on again is not
            // entered twice.
            behaviour->awoken_ = true;
            behaviour->Awake();
            if (!object.activeInHierarchy_) return;  // Awake deactivated us
        }
        if (behaviour->enabled_ && !behaviour->enabledAndActive_) EnableBehaviour(*behaviour);
        if (!object.activeInHierarchy_) return;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        // A callback may already have activated this child, and activeInHierarchy_ keeps it from
        // being activated twice.
        if (child.activeSelf_ && !child.activeInHierarchy_ && !child.constructing_) {
            OnActivated(child);
        }
        if (!object.activeInHierarchy_) return;
    }
}

void Runtime::OnDeactivated(GameObject& object) {
    // Lowered before any callback, which is also how an OnActivated still running for this object
    // learns that it must stop.
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object.components_[i].get());
        if (!behaviour) continue;
        if (behaviour->enabledAndActive_) DisableBehaviour(*behaviour);
        // Outside the condition because a disabled behaviour can still own routines.
        routines_.StopAll(*behaviour);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeInHierarchy_) OnDeactivated(child);
    }
}

void Runtime::EnableBehaviour(Behaviour& behaviour) {
    behaviour.enabledAndActive_ = true;
    // A started behaviour rejoins the lists directly; a new one waits for RunStarts, so no Update
    // comes before Start. pendingStart_ keeps it queued once even if it is enabled, disabled and
    // enabled again before then.
    if (behaviour.started_) {
        AddToLists(behaviour);
    } else if (!behaviour.pendingStart_) {
        behaviour.pendingStart_ = true;
        pendingStarts_.push_back(&behaviour);
    }
    // Called last, when the bookkeeping is complete, so an OnEnable that disables its own
    // behaviour undoes a consistent state.
    behaviour.OnEnable();
}

void Runtime::DisableBehaviour(Behaviour& behaviour) {
    behaviour.enabledAndActive_ = false;
    RemoveFromLists(behaviour);
    behaviour.OnDisable();
}

void Runtime::AddToLists(Behaviour& behaviour) {
    for (int list = 0; list < 3; ++list) {
        // A negative slot means "not in this list", which makes a repeated call harmless.
        // RunStarts relies on that when Start has already toggled the behaviour.
        if ((behaviour.callbacks_ & LIST_BITS[list]) && behaviour.listSlot_[list] < 0) {
            behaviour.listSlot_[list] = static_cast<std::int32_t>(lists_[list].size());
            lists_[list].push_back(&behaviour);
            ++liveCallbacks_[list];
        }
    }
}

void Runtime::RemoveFromLists(Behaviour& behaviour) {
    for (int list = 0; list < 3; ++list) {
        std::int32_t& slot = behaviour.listSlot_[list];
        if (slot >= 0) {
            // Erasing would shift later entries under a running pass and invalidate their slots.
            // Removing B from [A, B, C] leaves [A, null, C], and C's slot 2 still holds.
            lists_[list][slot] = nullptr;  // compacted at the end of the frame
            slot = -1;
            --liveCallbacks_[list];
            listsDirty_ = true;
        }
    }
}

void Runtime::ForgetBehaviour(Behaviour& behaviour) {
    routines_.StopAll(behaviour);
    if (tearingDown_) return;  // every list goes with the runtime
    RemoveFromLists(behaviour);
    // Both lists are searched because RunStarts may be partway through startScratch_. Entries are
    // nulled, not erased, to keep its index valid.
    if (behaviour.pendingStart_) {
        for (auto* list : {&pendingStarts_, &startScratch_}) {
            std::replace(list->begin(), list->end(), &behaviour, static_cast<Behaviour*>(nullptr));
        }
    }
}

// ---- Destruction --------------------------------------------------------------------------------

void Runtime::Destroy(Object* object) {
    if (!object) return;
    if (RefusesTransform(object)) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (gameObject->destroyPending_) return;
        gameObject->destroyPending_ = true;
    }
    // Stored as an id because the object may be freed before the queue is processed, for instance
    // along with its parent; resolving then finds nothing.
    pendingDestroys_.push_back(object->Id());
}

void Runtime::DestroyImmediate(Object* object) {
    if (!object || RefusesTransform(object)) return;
    DestroyNow(object);
}

// Children hear of it before their parent. Behaviours that never woke get no OnDestroy.
void Runtime::CallOnDestroy(GameObject& object) {
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        CallOnDestroy(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object.components_[i].get());
        if (behaviour && behaviour->awoken_) {
            behaviour->awoken_ = false;  // once only
            behaviour->OnDestroy();
        }
    }
}

void Runtime::DestroyNow(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (gameObject->activeInHierarchy_) OnDeactivated(*gameObject);
        // Taken before the callbacks, since afterwards the pointer may no longer be valid to read.
        const ObjectId id = gameObject->Id();
        CallOnDestroy(*gameObject);
        // OnDestroy may have destroyed it already.
        if (Object::Resolve(id) != gameObject) return;
        gameObject->DetachFromOwner().reset();
        return;
    }
    // Anything that is not a GameObject is taken to be a Component, so a third kind of Object
    // would need its own branch here.
    auto* component = static_cast<Component*>(object);
    GameObject* owner = component->gameObject;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        if (behaviour->enabledAndActive_) DisableBehaviour(*behaviour);
        if (behaviour->awoken_) {
            behaviour->awoken_ = false;
            behaviour->OnDestroy();
        }
    }
    if (Object::Resolve(component->Id()) != component) return;
    auto& components = owner->components_;
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (it->get() == component) {
            components.erase(it);
            break;
        }
    }
}

void Runtime::ProcessDestroys() {
    // Destroying can ask for more destruction (OnDestroy); keep going until none is left.
    while (!pendingDestroys_.empty()) {
        // Requests made by OnDestroy land in the other vector, so this loop's list does not change
        // under it; the outer loop picks them up in the same frame.
        destroyScratch_.swap(pendingDestroys_);
        for (ObjectId id : destroyScratch_) {
            if (Object* object = Object::Resolve(id)) DestroyNow(object);
        }
        destroyScratch_.clear();
    }
}

// ---- The frame ----------------------------------------------------------------------------------

void Runtime::RunStarts() {
    // Behaviours first enabled by a Start below go into the fresh pendingStarts_ and start next
    // frame.
    startScratch_.swap(pendingStarts_);
    for (std::size_t i = 0; i < startScratch_.size(); ++i) {
        Behaviour* behaviour = startScratch_[i];
        if (!behaviour) continue;
        // Cleared even when the behaviour is skipped as disabled, so its next enable can queue it
        // again.
        behaviour->pendingStart_ = false;
        if (!behaviour->enabledAndActive_ || behaviour->started_) continue;
        behaviour->started_ = true;
        behaviour->Start();
        // Now it takes part in the per-frame calls (unless Start turned it off).
        if (behaviour->enabledAndActive_) AddToLists(*behaviour);
    }
    startScratch_.clear();
}

void Runtime::RunCallbackList(int list) {
    auto& behaviours = lists_[list];
    // Behaviours enabled during the pass join at the end and run in it too.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* behaviour = behaviours[i];
        if (!behaviour) continue;
        switch (list) {
            case UPDATE_LIST:
                behaviour->Update();
                break;
            case FIXED_LIST:
                behaviour->FixedUpdate();
                break;
            default:
                behaviour->LateUpdate();
                break;
        }
    }
}

// Spends accumulated time in whole steps and carries the rest over. With a step of 0.02 and frames
// of 0.05, the first frame runs two steps and keeps 0.01, and the second has 0.06 and runs three.
void Runtime::FixedSteps() {
    if (Time::timeScale <= 0.0f) return;
    accumulator_ += Time::deltaTime;
    const float frameDeltaTime = Time::deltaTime;
    int steps = 0;
    // All conditions are read again for each step, so a callback that changes fixedDeltaTime or
    // sets the time scale to 0 takes effect at once.
    while (Time::fixedDeltaTime > 0.0f &&
           accumulator_ + FIXED_STEP_EPSILON >= Time::fixedDeltaTime &&
           steps < MAX_FIXED_STEPS_PER_FRAME && Time::timeScale > 0.0f) {
        const float step = Time::fixedDeltaTime;
        accumulator_ -= step;
        ++steps;
        Time::fixedTime += step;
        Time::inFixedTimeStep = true;
        // Callbacks that read deltaTime see the step length during a fixed step; the frame's value
        // returns below, before Update needs it.
        Time::deltaTime = step;
        RunCallbackList(FIXED_LIST);
        for (FrameModule* module : modules_)
            module->FixedStep(step);
        routines_.ResumeFixedStep();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDeltaTime;
    }
    // At the cap the backlog is dropped, or the next frame would inherit it and hit the cap again.
    if (steps == MAX_FIXED_STEPS_PER_FRAME) accumulator_ = 0.0;
    // The epsilon can let a step start slightly early, leaving a tiny negative remainder.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
}

void Runtime::CompactLists() {
    if (!listsDirty_) return;
    for (int list = 0; list < 3; ++list) {
        auto& behaviours = lists_[list];
        std::size_t kept = 0;
        for (Behaviour* behaviour : behaviours) {
            if (!behaviour) continue;
            // [A, null, C] becomes [A, C] and C's slot goes from 2 to 1. Order is kept, and kept
            // never passes the read position, so writing in place is sound.
            behaviour->listSlot_[list] = static_cast<std::int32_t>(kept);
            behaviours[kept++] = behaviour;
        }
        behaviours.resize(kept);
    }
    listsDirty_ = false;
}

void Runtime::Frame(float realDeltaSeconds) {
    // 2. Time.
    ++Time::frameCount;
    // With a maximum of 0.1, a 0.5 second hitch counts as 0.1, and a negative delta as 0.
    // unscaledTime therefore also falls behind the real clock after a hitch.
    Time::unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, Time::maximumDeltaTime);
    Time::deltaTime = Time::unscaledDeltaTime * std::max(Time::timeScale, 0.0f);
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::time += Time::deltaTime;
    AdvanceSceneLoad();

    RunStarts();                                            // 3
    FixedSteps();                                           // 4
    RunCallbackList(UPDATE_LIST);                           // 5
    routines_.ResumeFrame(Time::time, Time::unscaledTime);  // 6
    for (FrameModule* module : modules_)
        module->Animate(Time::deltaTime);  // 7
    RunCallbackList(LATE_LIST);            // 8
    for (FrameModule* module : modules_)
        module->Render();          // 9
    routines_.ResumeEndOfFrame();  // 10
    // Must precede CompactLists, since destroying behaviours leaves new null slots.
    ProcessDestroys();             // 11
    CompactLists();
}

// ---- Application events and modules -------------------------------------------------------------

template <class F>
void Runtime::ForEachBehaviour(F&& f) {
    std::vector<Behaviour*> all;
    FindObjectsOfType(all, false);
    // The callbacks may destroy or disable behaviours later in the list, so each is held by Ref
    // and checked again just before its turn.
    std::vector<Ref<Behaviour>> refs(all.begin(), all.end());
    for (auto& ref : refs) {
        if (Behaviour* behaviour = ref.Get(); behaviour && behaviour->enabledAndActive_) {
            f(*behaviour);
        }
    }
}

void Runtime::SendApplicationPause(bool paused) {
    ForEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Runtime::SendApplicationFocus(bool focused) {
    ForEachBehaviour([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Runtime::SendApplicationQuit() {
    ForEachBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
}

void Runtime::RemoveModule(FrameModule& module) {
    // modules_ holds plain pointers it does not own, so a module must be removed before it dies,
    // and not from within a module callback, while Frame is walking the vector.
    modules_.erase(std::remove(modules_.begin(), modules_.end(), &module), modules_.end());
}

GameObject* Runtime::Find(std::string_view path) {
    for (Scene* scene : LoadedScenes()) {
        if (GameObject* found = scene->Find(path)) return found;
    }
    return nullptr;
}

}  // namespace engine
