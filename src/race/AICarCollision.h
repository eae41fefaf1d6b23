#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Handle.h"
#include "race/RaceProgress.h"

namespace gf {

/// The race progress of an AI car (tag "Enemy"). Counts laps and checkpoints like every car
/// (RaceProgress), spins the visible wheels, plays a hit sound on collisions, switches the
/// car's automatic fire on at its first checkpoint numbered 2 or more in game mode 0, and at
/// the end of its last lap stops the car and counts its finish into the player's position.
///
/// Scene start: in game modes 1 and 2 `weapon_ctrl` is switched off for the race.
///
/// Rules beyond the shared ones:
/// - "Finish" sends no barrier message; the counted crossing that leaves no lap runs the AI
///   finish: "Stop_Driving" then "StopPlayerCar" to `CAR`, "OffSoundCar" to this object; the
///   first time only, `E_CheckPoint_Id` + 1 (14 becomes 15, ahead of any car on the same lap
///   short of the line) and, while the player has not finished, GameManager::Player_Rank + 1;
///   then `weapon_ctrl` off. No race result is set.
/// - "CheckPoint": in game mode 0, the first checkpoint numbered 2 or more sends
///   "Ai_ShootMode" true to `weapon_ctrl`, once per race.
///
/// Every frame each present entry of `Tyres` turns about its own x axis by
/// `Rotation_Factor` × 5 degrees per second, whatever the car's speed.
class AI_CarCollision final : public RaceProgress {
public:
    /// The car's weapon controller object.
    Ref<SceneObject> weapon_ctrl;
    /// The car's driving object: its car controller and AI driver.
    Ref<SceneObject> CAR;
    /// Collision sounds, one picked at random per contact; may be empty.
    std::vector<AudioClipPtr> SoundOnHit;
    int E_CheckPoint_Id = 0;
    /// The weapons have been switched on.
    bool is_Once = false;
    /// Wheel spin rate factor.
    float Rotation_Factor = 0.0f;
    /// The visible wheels; may be empty, entries may be missing.
    std::vector<Ref<SceneObject>> Tyres;

    int CheckPointId() const override { return E_CheckPoint_Id; }

    void OnStart() override;
    /// Distance refresh, then the wheel spin.
    void OnUpdate() override;
    /// Plays one of `SoundOnHit` at the car's position (needs the world's AudioSystem).
    void OnCollisionBegan(const Collision& collision) override;

protected:
    void OnFinishLine() override;
    void OnCheckPoint(const SceneObject& trigger) override;

private:
    void SpinTyres();
    void Finish();
};

}  // namespace gf
