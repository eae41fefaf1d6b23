#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/AiMessages.h"
#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// Moves its object along a path of waypoints kinematically (position and rotation set
/// directly, no physics). Each physics step of length dt:
/// 1. while coasting ("Stop_Driving"), `speed` drops by `brake_factor` × dt down to 0 (this
///    runs even while paused);
/// 2. paused or at the end of the path: nothing more;
/// 3. the rotation turns toward the current waypoint's by spherical interpolation with
///    `speed` × 0.5 × dt;
/// 4. the position is lerp(`current_pt`, `next_pt`, frame), then frame += dt × `speed`, so a
///    segment takes 1 / `speed` seconds whatever its length;
/// 5. when the object was within 3 units of the current waypoint before the move, the next
///    waypoint becomes current (after the last: the first with `loop`, else the follower
///    stops for good) and a new segment starts at the object's position.
/// Both segment ends start at the object's own position, so it moves off only once within 3
/// units of its first waypoint, and it cuts every corner 3 units early.
class waypoint_AI final : public Component {
public:
    /// The path: its children, in child order, are the waypoints.
    Ref<SceneObject> waypoint_parent;
    /// Fraction of a segment covered per second; also scales the turn rate.
    float speed = 0.0f;
    /// Speed lost per second while coasting to a halt.
    float brake_factor = 0.0f;
    /// After the last waypoint, continue with the first.
    bool loop = false;
    std::vector<Ref<SceneObject>> waypoint_transform;
    glm::vec3 current_pt{0.0f};
    glm::vec3 next_pt{0.0f};

    /// Builds the waypoint list; both segment ends at the object's position.
    void OnCreated() override;
    void OnPhysicsStep() override;

    /// Coasts to a halt; `resume` does not restore the speed.
    void Stop_Driving() { reduce_Speed = true; }
    static constexpr auto kMessages = MessageTable(On<&waypoint_AI::Stop_Driving>(kStopDriving));

    void pause() { aiwen = true; }
    void resume() { aiwen = false; }
    /// Switches to another path from its first waypoint; the current segment is kept.
    void swp(const Ref<SceneObject>& path);

    /// Index of the waypoint being approached.
    int CurrentPoint() const { return point; }
    /// Paused or at the end of the path.
    bool Halted() const { return aiwen; }

private:
    void BuildWaypoints();
    void Coast(float step);
    void NextSegment();

    float distance = 0.0f;
    int point = 0;
    bool aiwen = false;
    bool reduce_Speed = false;
    float frame_ = 0.0f;
};

}  // namespace gf
