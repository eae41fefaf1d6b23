/*
 * Adds an AI car's own reactions to the shared race progress: spinning wheels, hit sounds, the
 * start of firing at a checkpoint and the stop after the last lap. E_CheckPoint_Id is handed to
 * the base's counting calls, whose results decide whether a trigger leads to anything here.
 * is_Once and isRank keep the firing message and the ranking from being repeated.
 */
#include "race/AICarCollision.h"

#include "core/AiMessages.h"
#include "core/GameManager.h"
#include "core/SceneRefs.h"
#include "core/VehicleMessages.h"
#include "core/WeaponMessages.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {
// The first checkpoint number at which AI cars start firing.
constexpr int kShootFromCheckPoint = 2;
// Wheel spin in degrees per second per unit of Rotation_Factor.
constexpr float kSpinDegreesPerFactor = 5.0f;
}  // namespace

void AI_CarCollision::OnStart() {
    const int mode = GameManager::Instance(Context()).Game_Mode;
    if (mode == game_modes::kRace || mode == game_modes::kTimed) SetActiveIfSet(weapon_ctrl, false);
    RaceProgress::OnStart();
}

void AI_CarCollision::OnUpdate() {
    RaceProgress::OnUpdate();
    SpinTyres();
}

void AI_CarCollision::SpinTyres() {
    // A factor of 12 gives 60 degrees per second, so a frame of 1/60 second turns the wheels by 1
    // degree.
    const float degrees = Rotation_Factor * kSpinDegreesPerFactor * GetWorld().GetTime().DeltaTime();
    for (const Ref<SceneObject>& tyre : Tyres) {
        if (SceneObject* wheel = tyre.Get()) {
            wheel->GetTransform().Rotate(glm::vec3(1.0f, 0.0f, 0.0f), degrees, Space::Self);
        } else {
            LogWarningOnce("AI car '" + Object().Name() + "': Tyre Not Assigned");
        }
    }
}

void AI_CarCollision::OnCollisionBegan(const Collision& /*collision*/) {
    // Leaving on an empty list also keeps the random range below from being empty.
    if (SoundOnHit.empty()) return;
    AudioSystem* audio = GetWorld().GetService<AudioSystem>();
    if (!audio) return;
    const int pick = Context().GetRandom().Range(0, static_cast<int>(SoundOnHit.size()));
    audio->PlayClipAtPoint(SoundOnHit[pick], GetTransform().Position());
}

void AI_CarCollision::OnFinishLine() {
    if (CountFinishLine(E_CheckPoint_Id)) Finish();
}

void AI_CarCollision::OnCheckPoint(const SceneObject& trigger) {
    if (!TakeCheckPoint(trigger, E_CheckPoint_Id)) return;
    // The number is tested after TakeCheckPoint, so a trigger it turns down cannot start the
    // firing. Accepting later numbers as well lets a car whose first counted checkpoint is past 2
    // still open fire.
    if (GameManager::Instance(Context()).Game_Mode == game_modes::kCombat && !is_Once &&
        E_CheckPoint_Id >= kShootFromCheckPoint) {
        // The flag is set even when no weapon object is present, so the attempt is not repeated.
        is_Once = true;
        if (SceneObject* weapons = weapon_ctrl.Get()) weapons->Send(kAiShootMode, true);
    }
}

void AI_CarCollision::Finish() {
    if (SceneObject* car = CAR.Get()) {
        car->Send(kStopDriving);
        car->Send(kStopPlayerCar);
    }
    Object().Send(kOffSoundCar);
    // The stop messages and the weapon switch-off run on every call, while the finish is counted
    // only on the first.
    if (!isRank) {
        isRank = true;
        ++E_CheckPoint_Id;
        GameManager& game = GameManager::Instance(Context());
        // Each AI car home before the player moves the player's position back by one, so three
        // such cars add 3. Later finishers leave it alone.
        if (!game.IsPlayerFinish) ++game.Player_Rank;
    }
    SetActiveIfSet(weapon_ctrl, false);
}

}  // namespace gf
