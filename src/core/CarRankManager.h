#pragma once

#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// The live race position of the player and the lap counters the dashboard shows, one record on
/// each selectable player car. Plain fields: the ranking fills them after every frame's updates,
/// the player's race progress freezes the rank at the finish, and the dashboard reads them.
/// Until a ranking runs the record keeps its initial values: position 1, no laps.
class Car_Rank_Manager final : public Component {
public:
    /// The opponents: every active object tagged "Enemy" when the scene starts, in the order
    /// the scene query returns them.
    std::vector<Ref<SceneObject>> All_Ai_Cars;
    /// Comparison slots 0 to 3; slot i receives All_Ai_Cars[i] before comparison i. Scene
    /// content sizes it.
    std::vector<Ref<SceneObject>> Ai_Cars;
    /// The player car that carries the player's race progress.
    Ref<SceneObject> Player_Car;
    /// Cars in the race: opponents + 1.
    int Total_AIcars_inRace = 0;
    /// Copy of the player's lap in progress.
    int lap = 0;
    /// Copy of the player's total laps.
    int t_lap = 0;
    /// The rank is frozen (set at the player's finish).
    bool isRank = false;
    /// The player's live position, 1 = leading.
    int Rank = 1;
};

}  // namespace gf
