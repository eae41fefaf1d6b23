#pragma once

#include "combat/FlightOnDead.h"

namespace gf {

/// Takes a destroyed AI car out of the traffic: on "OnDead" it moves to the retired-car layer
/// (it meets the track, not the cars; its wheels stay on their own layer), so a wreck stopped
/// on the racing line never blocks the cars behind it. It still stands in the scene and in the ranking.
class RetireOnDead final : public FlightOnDead {
public:
    void OnDead(Ref<SceneObject> killer) override;
};

}  // namespace gf
