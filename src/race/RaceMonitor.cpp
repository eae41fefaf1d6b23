/*
 * Follows one car along the track's centreline at each physics step and turns its position into
 * race figures and rescues. The position gives a distance along the path, that distance picks the
 * track section, and the sideways offset is held against the section's shoulder and wall limits.
 * The result feeds the off-track timer and, for rivals or a car beyond the walls, the stuck timer
 * that ends in a reset to the centreline. Without a layout just the rollover check runs, and once
 * the finish is counted all figures freeze.
 */
#include "race/RaceMonitor.h"

#include <algorithm>
#include <cmath>

#include "core/GameLayers.h"
#include "core/RaceTags.h"
#include "platform/math/Rotation.h"
#include "platform/observe/Observables.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "race/RaceProgress.h"
#include "race/track/TrackLayout.h"
#include "vehicle/VehicleControl.h"

namespace gf {

// The layer is set object by object, so the whole subtree is walked; a child left out would keep
// its old layer.
void RaceMonitor::Retire(SceneObject& object) {
    object.SetLayer(layers::kRetiredCar);
    for (Transform* child : object.GetTransform().Children()) Retire(child->Object());
}

void RaceMonitor::OnStart() {
    raceProgress_ = Ref<RaceProgress>(Object().GetComponent<RaceProgress>());
    car_ = Ref<VehicleControl>(Object().GetComponent<VehicleControl>());
    if (layout) {
        progress_ = layout->Path().NearestS(GetTransform().Position(), 0.0f, 0.0f);
        // Starts the count at the car's distance past the finish line, so later steps can simply
        // be added to it.
        travelled_ = layout->Path().Wrap(progress_ - layout->Stations().finish);
    }
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    const std::string prefix = "cars/" + Object().Name() + "/";
    observables->Register(*this, prefix + "offTrackSeconds",
                          [this] { return ObservedValue(double{longestOffTrack_}); });
    observables->Register(*this, prefix + "rolledOver", [this] { return ObservedValue(rolledOver_); });
    observables->Register(*this, prefix + "travelled", [this] { return ObservedValue(double{travelled_}); });
}

void RaceMonitor::OnPhysicsStep() {
    // A rival that has finished stops dead on the line: it leaves the race and the others pass
    // through it, so a pile of finished cars never blocks the line for the rest.
    if (const RaceProgress* progress = raceProgress_.Get(); progress && progress->Finished()) {
        if (!retired_ && Object().CompareTag(race_tags::kEnemy)) Retire(Object());
        // Set for the player's car as well, though its layer is left alone; for a rival it keeps
        // the subtree walk from running again on later steps.
        retired_ = true;
        return;
    }
    const Transform& transform = GetTransform();
    // For a unit up axis, y is the cosine of the tilt, so 0.2 means about 78 degrees from upright.
    // The flag is never cleared, even if the car rights itself.
    if (transform.Up().y < kRolledUpY) rolledOver_ = true;
    if (!layout) return;
    const glm::vec3 position = transform.Position();
    const TrackPath& path = layout->Path();
    const float s = path.NearestS(position, progress_, 30.0f);
    float step = path.Wrap(s - progress_);
    // A small move backwards wraps to nearly a full track length. On a 1000 m track, going from 5
    // to 995 gives 990, which is over 500 and so becomes -10. Without this, reversing over the
    // path's origin would add almost a lap.
    if (step > path.Length() * 0.5f) step -= path.Length();  // a step backwards
    travelled_ += step;
    progress_ = s;
    const TrackFrame centre = layout->Path().At(progress_);
    const float lateral = glm::dot(position - centre.position, centre.right);
    const auto& sections = layout->Sections();
    // Sections divide the path evenly: with 4 sections on 1000 m, progress 600 gives 2.4 and so
    // index 2. The modulo brings progress equal to the full length back to index 0. The list must
    // not be empty.
    const std::size_t index =
        static_cast<std::size_t>(progress_ / layout->Path().Length() * static_cast<float>(sections.size())) %
        sections.size();
    const TrackSection& section = sections[index];
    // A negative offset lies to the left of the centreline and uses entry 0; the limits are
    // compared with the absolute offset, so both are positive distances.
    const float edge = lateral < 0.0f ? section.shoulderEnd[0] : section.shoulderEnd[1];
    const bool offTrack = std::abs(lateral) > edge + kOffTrackMargin;
    if (offTrack) {
        offTrack_ += GetWorld().GetTime().DeltaTime();
        longestOffTrack_ = std::max(longestOffTrack_, offTrack_);
    } else {
        offTrack_ = 0.0f;
    }
    // Beyond the walls no car can drive back: the marshals fetch it, the player's too.
    const float wall = lateral < 0.0f ? section.wall[0] : section.wall[1];
    const bool outOfBounds = std::abs(lateral) > wall + kOffTrackMargin;
    if (outOfBounds || Object().CompareTag(race_tags::kEnemy)) Marshal(offTrack);
}

// Needs a layout, which the caller has already checked. One step that is neither slow nor off the
// track sets the timer back to zero, so the three seconds must be unbroken.
void RaceMonitor::Marshal(bool offTrack) {
    const VehicleControl* car = car_.Get();
    const bool stuck = offTrack || (car && std::abs(car->speed) < kStuckSpeed);
    stuck_ = stuck ? stuck_ + GetWorld().GetTime().DeltaTime() : 0.0f;
    if (stuck_ < kRescueSeconds) return;
    stuck_ = 0.0f;
    offTrack_ = 0.0f;
    const TrackFrame spot = layout->Path().At(progress_);
    GetTransform().SetPositionAndRotation(spot.position + glm::vec3(0.0f, 0.8f, 0.0f), LookRotation(spot.forward));
    if (auto* body = Object().GetComponent<RigidBody>()) {
        // The move alone would leave the body its old motion, and the car would shoot or spin away
        // from the new spot.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

}  // namespace gf
