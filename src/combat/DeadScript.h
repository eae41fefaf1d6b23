#pragma once

#include "combat/FlightOnDead.h"

namespace gf {

class LevelManager;

/// Turns the destruction of the player's car into a lost race: "Loose", 75 cash and the race
/// controller's end sequence. An AI car's destruction changes no game state here. Without a
/// race controller in the scene the player's destruction sets no result and pays nothing.
class Dead_Script final : public FlightOnDead {
public:
    /// Cash paid when the player's car is destroyed.
    static constexpr int kConsolation = 75;

    bool Is_Ai = false;

    /// Finds the race controller.
    void OnStart() override;
    void OnDead(Ref<SceneObject> killer) override;
    /// Adds `amount` to the stored "cash" and mirrors the sum into GameManager::cash.
    void bonus_(int amount);

private:
    Ref<LevelManager> levelmanager;
};

}  // namespace gf
