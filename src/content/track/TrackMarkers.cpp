#include "content/track/TrackBuilder.h"

#include <string>

#include "core/GameLayers.h"
#include "core/RaceTags.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "race/CheckPointScript.h"
#include "race/GridHold.h"
#include "race/StartPoint.h"
#include "race/track/TrackLayout.h"

namespace gf {
namespace {

constexpr float kTriggerHeight = 6.0f;
constexpr float kTriggerDepth = 3.0f;
constexpr float kDirectionSpacing = 24.0f;

// An object standing across the track at arc length `s`, facing the driving direction.
SceneObject& Across(World& world, const TrackLayout& layout, SceneObject& parent, const std::string& name, float s,
                    float lift = 0.0f) {
    const TrackFrame frame = layout.Path().At(s);
    SceneObject& object = world.CreateObject(name, &parent);
    object.GetTransform().SetPositionAndRotation(frame.position + glm::vec3(0, lift, 0), LookRotation(frame.forward));
    return object;
}

// A trigger across the whole width between the walls.
SceneObject& Gate(World& world, const TrackLayout& layout, SceneObject& parent, const std::string& name,
                  const char* tag, float s, float depth = kTriggerDepth) {
    SceneObject& object = Across(world, layout, parent, name, s, kTriggerHeight * 0.5f - 0.5f);
    object.SetTag(tag);
    object.SetLayer(layers::kTrigger);
    auto& box = object.AddComponent<BoxCollider>(glm::vec3(2.0f * layout.OuterHalfWidth(s), kTriggerHeight, depth));
    box.SetTrigger(true);
    return object;
}

// A solid wall across the track, `height` high.
SceneObject& Block(World& world, const TrackLayout& layout, SceneObject& parent, const std::string& name, float s,
                   int layer, float height) {
    SceneObject& object = Across(world, layout, parent, name, s, height * 0.5f);
    object.SetLayer(layer);
    object.AddComponent<BoxCollider>(glm::vec3(2.0f * layout.OuterHalfWidth(s), height, 0.6f));
    return object;
}

}  // namespace

TrackMarkers BuildTrackMarkers(World& world, const TrackLayout& layout, SceneObject& parent) {
    const TrackStations& st = layout.Stations();
    const TrackPath& path = layout.Path();
    TrackMarkers markers;
    markers.finish = Gate(world, layout, parent, "Finish", race_tags::kFinish, st.finish);
    markers.start = Gate(world, layout, parent, "Start", race_tags::kStart, st.start);

    markers.checkpoints.resize(TrackLayout::kCheckpointCount + 1);
    for (int k = 1; k <= TrackLayout::kCheckpointCount; ++k) {
        SceneObject& checkpoint =
            Gate(world, layout, parent, "CheckPoint " + std::to_string(k), race_tags::kCheckPoint, st.checkpoint[k]);
        checkpoint.AddComponent<CheckPoint_Script>().Check_Val = k;
        markers.checkpoints[static_cast<std::size_t>(k)] = Ref<SceneObject>(checkpoint);
    }

    // Direction markers all round the lap, clear of the start area so they never overlap a line.
    for (float s = kDirectionSpacing * 0.5f; s < path.Length(); s += kDirectionSpacing) {
        const float fromFinish = path.Wrap(s - st.finish);
        if (fromFinish < path.Wrap(st.start - st.finish) + 4.0f) continue;
        markers.directions.emplace_back(Gate(world, layout, parent, "Direction", race_tags::kDirection, s, 1.0f));
    }

    markers.trackBarrier = Block(world, layout, parent, "Track barrier", st.barrier, layers::kTrackBarrier, 3.0f);
    markers.trackBarrier->SetActive(false);
    // The starting-line blocker also holds the whole field still until it drops at "GO".
    markers.startBlocker = Block(world, layout, parent, "Start blocker", st.blocker, layers::kDefault, 2.0f);
    markers.startBlocker->AddComponent<GridHold>();

    // The start area covers the grid; entering it raises the paddock gate in front of the
    // right-hand wall beside the grid.
    const float gridLength = path.Wrap(st.gridFront - st.gridBack) + 6.0f;
    const float gridMiddle = st.gridBack + gridLength * 0.5f - 3.0f;
    SceneObject& startArea = Gate(world, layout, parent, "Start area", "Untagged", gridMiddle, gridLength);
    const TrackFrame middle = path.At(gridMiddle);
    const float wallOffset = layout.OuterHalfWidth(gridMiddle);
    SceneObject& gate = world.CreateObject("Paddock gate", &parent);
    gate.GetTransform().SetPositionAndRotation(
        middle.position + middle.right * (wallOffset + 0.25f) + glm::vec3(0, 1.0f, 0), LookRotation(middle.forward));
    gate.AddComponent<BoxCollider>(glm::vec3(0.5f, 2.0f, gridLength));
    gate.SetActive(false);
    startArea.AddComponent<StartPoint>().Barrier = Ref<SceneObject>(gate);
    markers.startPoint = Ref<SceneObject>(startArea);
    markers.startPointBarrier = Ref<SceneObject>(gate);
    return markers;
}

}  // namespace gf
