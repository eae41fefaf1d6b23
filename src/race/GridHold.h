#pragma once

#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class VehicleControl;

/// Holds every car of the race on the grid while its object is active: each physics step it
/// takes the controls of any car that has them (no steering, no throttle: the AI drivers and
/// the player alike) and hands them back when the object is deactivated. On the race's
/// starting-line blocker it keeps the field standing through the countdown until "GO".
class GridHold final : public Component {
public:
    void OnEnabled() override;
    void OnPhysicsStep() override;
    void OnDisabled() override;

private:
    void HoldEveryCar();

    std::vector<Ref<VehicleControl>> held_;
};

}  // namespace gf
