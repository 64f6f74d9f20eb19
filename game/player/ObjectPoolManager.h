#pragma once
// ObjectPoolManager: the one owner of every reused copy (effects, special trails, fish). It keeps
// one ObjectPool per template, keyed by the template's name. When first active it makes each
// template's copies ahead of time, one per frame so that starting the game does not stall; a
// request on an empty pool makes one more copy, so a pool only grows. Copies live for the whole
// run: whoever owns a copy's life hands it back with Free instead of destroying it.
//
// The first manager registers itself as Instance and survives scene loads; a later one (a
// scene loaded again) destroys its own object.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/ObjectPool.h"

namespace engine {
class GameObject;
}

class ObjectPoolManager final : public engine::Behaviour {
public:
    static constexpr int DEFAULT_AMOUNT = 4;

    // Lets the pool table be searched by a string_view without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    // The registered manager, or nullptr when there is none (or it has been destroyed).
    static ObjectPoolManager* Instance();

    std::unordered_map<std::string, ObjectPool, NameHash, std::equal_to<>> objectPoolList;
    std::vector<engine::Ref<engine::GameObject>> poolList;  // the templates
    std::vector<int> poolAmount;  // copies ahead of time, by poolList index; 0 or none: default
    int defaultAmount = DEFAULT_AMOUNT;

    // An idle copy of the named template, activated; a new copy when none is idle (keeping the
    // template's own activation state). nullptr for a name with no pool (yet).
    engine::GameObject* Get(std::string_view name);
    // Returns a copy to the pool named by its parent (its folder); anything else is left as it is.
    void Free(engine::GameObject* obj);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine InitObjectPool();
    // Copies per template, from poolAmount or the default.
    int AmountFor(std::size_t index) const;
};
