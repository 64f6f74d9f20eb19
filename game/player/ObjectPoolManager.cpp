#include "game/player/ObjectPoolManager.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"

namespace {

engine::Ref<ObjectPoolManager>& RegisteredInstance() {
    static engine::Ref<ObjectPoolManager> instance;
    return instance;
}

}  // namespace

ObjectPoolManager* ObjectPoolManager::Instance() {
    return RegisteredInstance().Get();
}

void ObjectPoolManager::Fields(engine::FieldVisitor& f) {
    f.Field("poolList", poolList);
    f.Optional("poolAmount", poolAmount);
    f.Optional("defaultAmount", defaultAmount);
}

void ObjectPoolManager::Awake() {
    // The scene holding a manager loaded again: the first one keeps its pools.
    engine::KeepSingleInstance(*this, RegisteredInstance());
}

void ObjectPoolManager::Start() {
    // A manager on its way out fills nothing.
    if (Instance() != this) return;
    StartRoutine(InitObjectPool());
}

void ObjectPoolManager::OnDestroy() {
    if (RegisteredInstance() == this) RegisteredInstance().Reset();
}

int ObjectPoolManager::AmountFor(std::size_t index) const {
    int amount = defaultAmount;
    if (index < poolAmount.size() && poolAmount[index] != 0) amount = poolAmount[index];
    if (amount < 0) {
        engine::LogWarning("%s: poolAmount[%zu] is %d; making none ahead of time",
                           gameObject->Path().c_str(), index, amount);
        amount = 0;
    }
    return amount;
}

engine::Routine ObjectPoolManager::InitObjectPool() {
    for (std::size_t i = 0; i < poolList.size(); ++i) {
        engine::GameObject* source = poolList[i].Get();
        if (!source) {
            engine::LogError("%s: poolList[%zu] names no object; that pool is left out",
                             gameObject->Path().c_str(), i);
            continue;
        }
        auto [entry, added] = objectPoolList.try_emplace(source->name);
        if (!added) {
            engine::LogError("%s: poolList[%zu] \"%s\" repeats a template name; left out",
                             gameObject->Path().c_str(), i, source->name.c_str());
            continue;
        }
        // From here on Get serves this name, copying on demand until the pool is filled.
        // References into the table stay valid as it grows; iterators would not.
        const std::string& name = entry->first;
        ObjectPool& pool = entry->second;
        pool.source = source;
        engine::GameObject* folder = engine::GameObject::Create(source->name, transform);
        pool.folder = folder;

        const int amount = AmountFor(i);
        for (int j = 0; j < amount; ++j) {
            // The template may have gone with its scene while we waited.
            source = pool.source.Get();
            folder = pool.folder.Get();
            if (!source || !folder) {
                engine::LogError("%s: template \"%s\" or its folder is gone; filling stopped",
                                 gameObject->Path().c_str(), name.c_str());
                break;
            }
            engine::GameObject* copy = engine::Instantiate(*source, folder->transform);
            copy->SetActive(false);
            pool.unusedList.PushBack(copy);
            co_await engine::EndOfFrame{};
        }
        pool.maxAmount = amount;
    }
}

engine::GameObject* ObjectPoolManager::Get(std::string_view name) {
    auto entry = objectPoolList.find(name);
    if (entry == objectPoolList.end()) return nullptr;
    ObjectPool& pool = entry->second;

    while (!pool.unusedList.Empty()) {
        engine::GameObject* copy = pool.unusedList.PopFront().Get();
        if (!copy) {
            // Pooled copies are never to be destroyed; drop the dead handle and carry on.
            engine::LogWarning("pool \"%s\": an idle copy was destroyed", entry->first.c_str());
            continue;
        }
        copy->SetActive(true);
        return copy;
    }

    engine::GameObject* source = pool.source.Get();
    engine::GameObject* folder = pool.folder.Get();
    if (!source || !folder) {
        engine::LogError("pool \"%s\": its template or folder is gone; nothing to copy",
                         entry->first.c_str());
        return nullptr;
    }
    // A copy on demand keeps the template's own activation state.
    return engine::Instantiate(*source, folder->transform);
}

void ObjectPoolManager::Free(engine::GameObject* obj) {
    if (!obj || !obj->Parent()) return;
    auto entry = objectPoolList.find(obj->Parent()->name);
    if (entry == objectPoolList.end()) return;
    ObjectPool& pool = entry->second;
    // Freed twice, it would be handed out twice.
    if (pool.unusedList.Contains(obj)) {
        engine::LogWarning("pool \"%s\": %s is already idle", entry->first.c_str(),
                           obj->Path().c_str());
        return;
    }
    obj->SetActive(false);
    pool.unusedList.PushBack(obj);
}
