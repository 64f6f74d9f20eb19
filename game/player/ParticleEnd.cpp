/*
 * Gives the effect's object back to ObjectPoolManager when its particle system stops; without a
 * manager it logs the object's path and leaves the object alone.
 */
#include "game/player/ParticleEnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/ObjectPoolManager.h"

void ParticleEnd::OnParticleSystemStopped() {
    ObjectPoolManager* manager = ObjectPoolManager::Instance();
    if (!manager) {
        engine::LogWarning("%s: effect stopped with no pool manager to return to",
                           gameObject->Path().c_str());
        return;
    }
    manager->Free(gameObject);
}
