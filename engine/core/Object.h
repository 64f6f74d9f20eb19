#pragma once
// Every scene object and component is an Object with an id: a slot index plus a generation.
// References that outlive a frame hold a Ref<T> (the id), never a raw pointer, so that a
// reference to something destroyed reads as empty instead of dangling.

#include <cassert>
#include <cstdint>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;  // 0 is "no object"
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object with this id, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);
    // How many objects are alive (tests and benchmarks).
    static std::size_t LiveCount();

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}  // NOLINT: implicit on purpose

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const {
        T* object = Get();
        assert(object && "dereferencing an empty or destroyed reference");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId id_;
};

}  // namespace engine
