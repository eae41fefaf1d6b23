#pragma once

#include <optional>

#include "platform/base/Handle.h"

namespace gf {

class LevelManager;
class World;

/// Acts for the player in every race of a run, through the race's own buttons as a finger
/// would, starting afresh with each new race: closes the briefing with its start button, taps
/// the automatic-fire button once racing (with the autopilot), and the chosen weapon's button
/// (--weapon). Taps that do not land yet (a cover over the HUD) are repeated until they do.
class PlayerStandIn {
public:
    PlayerStandIn(bool closeBriefing, bool autoFire, std::optional<int> weapon)
        : closeBriefing_(closeBriefing), autoFire_(autoFire), weapon_(weapon) {}

    /// Before each frame; does nothing outside a race.
    void BeforeFrame(World& world);

private:
    void ChooseWeapon(World& world);

    bool closeBriefing_;
    bool autoFire_;
    std::optional<int> weapon_;
    /// The race acted in; a different one starts the taps again.
    Ref<const LevelManager> race_;
    bool briefingClosed_ = false;
    bool autoFireOn_ = false;
    bool weaponChosen_ = false;
};

}  // namespace gf
