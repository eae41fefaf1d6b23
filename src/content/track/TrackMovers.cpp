/*
 * Sets scenery travelling along paths round a track. Each mover's corner points are cut into
 * waypoints about 20 m apart, which become children of a path object, and a mesh object with a
 * follower component is placed on the first one. The follower gets the path, the loop flag and a
 * speed converted to its own unit.
 */
#include "content/track/TrackMovers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "content/mesh/MeshBuilder.h"
#include "content/mesh/MeshObject.h"
#include "content/track/MoverMeshes.h"
#include "platform/math/Rotation.h"
#include "platform/scene/World.h"
#include "race/WaypointAI.h"

namespace gf {
namespace {

constexpr float kWaypointSpacing = 20.0f;
/// A follower coasting to a halt loses this share of its speed per second.
constexpr float kCoastRate = 0.5f;

}  // namespace

// Each leg adds its start and the points between, but not its end, so a corner shared by two legs
// is not doubled. A closed loop leaves out the final point, which equals the first; an open or
// two-point path appends it. A 50 m leg at 20 m spacing gives lround(2.5), so 3 pieces, and the
// minimum of 1 keeps very short legs.
std::vector<glm::vec3> MoverWaypoints(const TrackMover& mover, float spacing) {
    std::vector<glm::vec3> corners = mover.path;
    if (mover.loop && corners.size() > 2) corners.push_back(corners.front());
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const glm::vec3 a = corners[i];
        const glm::vec3 b = corners[i + 1];
        const int pieces = std::max(1, static_cast<int>(std::lround(glm::distance(a, b) / spacing)));
        for (int k = 0; k < pieces; ++k) points.push_back(glm::mix(a, b, static_cast<float>(k) / pieces));
    }
    if (!mover.loop || corners.size() <= 2) points.push_back(corners.back());
    return points;
}

void BuildTrackMovers(World& world, const TrackData& data, SceneObject& parent) {
    World::BuildGuard build(world);  // each follower reads its path once the path is complete
    const MaterialPtr material = PlainMaterial("movers", 0.6f);
    int number = 0;
    for (const TrackMover& mover : data.movers) {
        const std::string name = mover.kind + " " + std::to_string(++number);
        const std::vector<glm::vec3> points = MoverWaypoints(mover, kWaypointSpacing);
        SceneObject& path = world.CreateObject(name + " path", &parent);
        float length = 0.0f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const bool last = i + 1 == points.size();
            const glm::vec3 next = last ? (mover.loop ? points.front() : points[i]) : points[i + 1];
            // The last point of an open path has nothing ahead of it, so it takes the direction of
            // the leg before; next is then the point itself and adds 0 to the length.
            const glm::vec3 along = last && !mover.loop ? points[i] - points[i - 1] : next - points[i];
            length += glm::distance(points[i], next);
            world.CreateObject("Waypoint", &path).GetTransform().SetPositionAndRotation(points[i], LookRotation(along));
        }
        MeshBuilder mesh(mover.kind);
        AddMoverMesh(mover.kind, mesh);
        SceneObject& object = AddMeshObject(world, parent, name, mesh, material);
        object.GetTransform().SetPositionAndRotation(points.front(), LookRotation(points[1] - points[0]));
        auto& follower = object.AddComponent<waypoint_AI>();
        follower.waypoint_parent = Ref<SceneObject>(path);
        follower.loop = mover.loop;
        // Segments are covered at a rate, not a speed: the rate that gives the mover its speed.
        const float segments = static_cast<float>(mover.loop ? points.size() : points.size() - 1);
        // A straight open path of 100 m has 6 points and 5 segments averaging 20 m, so a speed of
        // 10 becomes 0.5 segments a second. The floor of 1 avoids a division by zero when points
        // coincide.
        follower.speed = mover.speed / std::max(length / segments, 1.0f);
        follower.brake_factor = follower.speed * kCoastRate;
    }
}

}  // namespace gf
