/*
 * Turns the destruction of the player's car into a lost race with a small payout. The controller
 * is looked up once at start; for an AI car, or when none was found, OnDead only writes its debug
 * line.
 */
#include "combat/DeadScript.h"

#include <string>

#include "core/Cash.h"
#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "race/LevelManager.h"

namespace gf {

void Dead_Script::OnStart() { levelmanager = Ref<LevelManager>(GetWorld().FindComponent<LevelManager>()); }

void Dead_Script::OnDead(Ref<SceneObject> killer) {
    if (DebugLogEnabled()) {
        std::string line = Object().Name() + " is killed by > ";
        if (const SceneObject* by = killer.Get()) line += by->Name() + " >> Tag " + by->Tag();
        LogDebug(line);
    }
    LevelManager* controller = levelmanager.Get();
    if (Is_Ai || !controller) return;
    // The result and the cash are both set before the controller's check runs.
    GameManager::Instance(Context()).GameStatus = "Loose";
    bonus_(kConsolation);
    controller->OnLevelCheck();
}

void Dead_Script::bonus_(int amount) { GameManager::Instance(Context()).cash = AddCash(Context().Settings(), amount); }

}  // namespace gf
