#pragma once
// The single-instance rule of a controller that lives for the whole run, is kept across scene
// loads and is reached through a static Instance. Call it first thing in Awake:
//
//   void SoundManager::Awake() {
//       if (!engine::KeepSingleInstance(*this, instance_)) return;  // a later copy: going
//       ...
//   }
//
// The first copy to wake is registered in `slot`, and its object is marked to survive scene
// loads. A copy that wakes while the registered one lives destroys its own object (at the end
// of the frame), is not marked to survive, and gets false: its Awake stops there. A registered
// copy already on its way out counts as gone, so the newcomer takes its place.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

template <class T>
bool KeepSingleInstance(T& self, Ref<T>& slot) {
    if (T* registered = slot.Get();
        registered && registered != &self && !registered->gameObject->IsDestroyPending()) {
        Destroy(self.gameObject);
        return false;
    }
    slot = &self;
    DontDestroyOnLoad(*self.gameObject);
    return true;
}

}  // namespace engine
