/*
 * Keeps idle copies in a wrapping ring, where head_ marks the front and count_ alone tells used
 * slots from spare ones.
 */
#include "game/player/ObjectPool.h"

#include <cassert>

const engine::Ref<engine::GameObject>& ObjectPool::UnusedList::operator[](std::size_t index) const {
    assert(index < count_);
    // With 4 slots and head_ at 3, index 2 lands in slot (3 + 2) % 4 = 1.
    return ring_[(head_ + index) % ring_.size()];
}

bool ObjectPool::UnusedList::Contains(const engine::GameObject* object) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if ((*this)[i].Get() == object) return true;
    }
    return false;
}

void ObjectPool::UnusedList::PushBack(engine::Ref<engine::GameObject> object) {
    if (count_ == ring_.size()) {
        // Full: unroll the ring into a larger buffer, front first.
        std::vector<engine::Ref<engine::GameObject>> grown;
        grown.reserve(ring_.empty() ? 4 : ring_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i)
            grown.push_back((*this)[i]);
        // Positions wrap at size(), not capacity, so the spare room must become real slots;
        // otherwise the write below would land on the front copy.
        grown.resize(grown.capacity());
        ring_ = std::move(grown);
        head_ = 0;
    }
    ring_[(head_ + count_) % ring_.size()] = object;
    ++count_;
}

engine::Ref<engine::GameObject> ObjectPool::UnusedList::PopFront() {
    assert(count_ > 0);
    // With assert compiled out, this also keeps the modulus below from dividing by zero.
    if (count_ == 0) return {};
    engine::Ref<engine::GameObject> front = ring_[head_];
    ring_[head_].Reset();
    head_ = (head_ + 1) % ring_.size();
    --count_;
    return front;
}
