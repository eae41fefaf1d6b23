#pragma once

#include <memory>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "race/track/BuiltTrack.h"

namespace gf {

class RacingLineTracker;

/// Sits on a level's object and wires the race when the race controller activates the level:
/// the player's car goes to its grid slot with the track's checkpoints and the level's lap count,
/// its racing-line target follows the track, and the race controller takes this track's barrier
/// and start blocker. Every car of the race gets a RaceMonitor for the race report, and the
/// camera's list of cars to follow becomes the player's car, then this level's rivals.
class LevelSetup final : public Component {
public:
    BuiltTrack track;
    int laps = 2;
    int playerSlot = 0;
    /// The racing-line target of each selectable player car, by car index.
    std::vector<Ref<RacingLineTracker>> playerTargets;

    void OnEnabled() override;

private:
    void PlacePlayerCar(SceneObject& car, std::size_t index);
    void Watch(SceneObject& car);
};

}  // namespace gf
