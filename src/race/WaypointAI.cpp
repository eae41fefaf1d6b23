/*
 * Moves an object by interpolating between two stored points, while `point` selects the waypoint
 * whose distance decides when the next segment begins. The flag `aiwen` serves both a pause and
 * the end of the path.
 */
#include "race/WaypointAI.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/MathUtil.h"
#include "platform/scene/World.h"

namespace gf {
namespace {
// A waypoint counts as reached within this distance.
constexpr float kReachDistance = 3.0f;
// Turn rate per unit of path speed.
constexpr float kTurnRate = 0.5f;
}  // namespace

void waypoint_AI::OnCreated() {
    BuildWaypoints();
    point = 0;
    current_pt = next_pt = GetTransform().Position();
}

void waypoint_AI::BuildWaypoints() {
    waypoint_transform.clear();
    const SceneObject* path = waypoint_parent.Get();
    if (!path) return;
    // The list is a snapshot: children added to the path later are not followed until it is built
    // again.
    for (Transform* child : path->GetTransform().Children()) waypoint_transform.emplace_back(&child->Object());
}

void waypoint_AI::swp(const Ref<SceneObject>& path) {
    waypoint_parent = path;
    // `aiwen` is left alone, so a halted follower stays halted on the new path until resume.
    point = 0;
    BuildWaypoints();
}

void waypoint_AI::OnPhysicsStep() {
    const float step = GetWorld().GetTime().DeltaTime();
    if (reduce_Speed) Coast(step);
    // An empty path also ends here, since point 0 is not below size 0, which keeps the index below
    // in range.
    if (aiwen || point >= static_cast<int>(waypoint_transform.size())) return;
    const SceneObject* waypoint = waypoint_transform[point].Get();
    if (!waypoint) return;

    Transform& self = GetTransform();
    const Transform& goal = waypoint->GetTransform();
    distance = glm::distance(self.Position(), goal.Position());
    // At speed 0.4 and a step of 0.02 this turns by 0.004 of the remaining angle.
    self.SetRotation(glm::slerp(self.Rotation(), goal.Rotation(), Clamp01(speed * kTurnRate * step)));
    self.SetPosition(Lerp(current_pt, next_pt, frame_));
    frame_ += step * speed;
    if (distance < kReachDistance) NextSegment();
}

void waypoint_AI::Coast(float step) {
    speed -= brake_factor * step;
    if (speed <= 0.0f) {
        speed = 0.0f;
        // Clearing the flag lets a speed set afterwards stand instead of being braked away.
        reduce_Speed = false;
    }
}

void waypoint_AI::NextSegment() {
    if (point == static_cast<int>(waypoint_transform.size()) - 1) {
        if (!loop) {
            aiwen = true;
            return;
        }
        point = 0;
    } else {
        ++point;
    }
    frame_ = 0.0f;
    // Starting from the object's actual position, not the waypoint's, avoids a jump when the
    // corner is cut.
    current_pt = GetTransform().Position();
    if (const SceneObject* waypoint = waypoint_transform[point].Get()) next_pt = waypoint->GetTransform().Position();
}

}  // namespace gf
