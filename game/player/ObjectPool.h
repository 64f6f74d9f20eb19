#pragma once
// ObjectPool: the copies of one template, a plain record kept by the ObjectPoolManager under the
// template's name. Copies are held by checked handle: they live for the whole run, but a handle
// never dangles if something destroys one anyway.

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class ObjectPool {
public:
    // Idle copies in the order they were returned: taken from the front, returned at the back.
    // A ring over storage that only grows with the pool, so taking and returning never touch
    // the heap once the pool has reached its size.
    class UnusedList {
    public:
        std::size_t Count() const { return count_; }
        bool Empty() const { return count_ == 0; }
        // The i-th idle copy from the front.
        const engine::Ref<engine::GameObject>& operator[](std::size_t index) const;
        bool Contains(const engine::GameObject* object) const;

        void PushBack(engine::Ref<engine::GameObject> object);
        // Removes and returns the front copy; the list must not be empty.
        engine::Ref<engine::GameObject> PopFront();

    private:
        std::vector<engine::Ref<engine::GameObject>> ring_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    engine::Ref<engine::GameObject> folder;  // parent of every copy; bears the template's name
    engine::Ref<engine::GameObject> source;  // the template
    int maxAmount = 0;                       // copies made ahead of time (recorded only)
    UnusedList unusedList;
};
