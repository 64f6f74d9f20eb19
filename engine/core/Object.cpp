/*
 * Maps ids to live objects through one shared table. Construction claims a slot, destruction
 * empties it and raises its generation, and lookup compares generations, so an old id stays empty
 * after its slot is reused.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{1};  // slot 0 stays empty: it is "no object"
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Table& Objects() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& table = Objects();
    std::uint32_t index;
    // The table grows only when no freed slot is left.
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    table.slots[index].object = this;
    id_ = {index, table.slots[index].generation};
    ++table.live;
}

Object::~Object() {
    Table& table = Objects();
    Slot& slot = table.slots[id_.index];
    slot.object = nullptr;
    // When the object with id {5, 1} dies, slot 5 moves to generation 2; the next occupant gets
    // {5, 2}, while {5, 1} resolves to null.
    ++slot.generation;
    table.freeSlots.push_back(id_.index);
    --table.live;
}

Object* Object::Resolve(ObjectId id) {
    const Table& table = Objects();
    if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
    return Objects().live;
}

}  // namespace engine
