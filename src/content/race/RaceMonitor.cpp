/*
 * Locates one car on the lap path, times its spells beyond the shoulders and remembers a rollover.
 * The start finds the car's place and registers the results if the observables service exists.
 * Each physics step then searches on from the last place and compares the sideways offset with the
 * shoulder there.
 */
#include "content/race/RaceMonitor.h"

#include <algorithm>
#include <cmath>

#include "content/track/TrackLayout.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "race/RaceProgress.h"

namespace gf {

void RaceMonitor::OnStart() {
    if (layout) progress_ = layout->Path().NearestS(GetTransform().Position(), 0.0f, 0.0f);
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    const std::string prefix = "cars/" + Object().Name() + "/";
    observables->Register(*this, prefix + "offTrackSeconds", [this] { return ObservedValue(double{longestOffTrack_}); });
    observables->Register(*this, prefix + "rolledOver", [this] { return ObservedValue(rolledOver_); });
}

void RaceMonitor::OnPhysicsStep() {
    // A car that has finished stops dead on the line and may be run into: it is out of the race.
    if (const RaceProgress* progress = Object().GetComponent<RaceProgress>(); progress && progress->Finished()) return;
    const Transform& transform = GetTransform();
    // Tested before the layout check, so a car without a layout still records a rollover, which no
    // later step clears.
    if (transform.Up().y < kRolledUpY) rolledOver_ = true;
    if (!layout) return;
    const glm::vec3 position = transform.Position();
    progress_ = layout->Path().NearestS(position, progress_, 30.0f);
    const TrackFrame centre = layout->Path().At(progress_);
    const float lateral = glm::dot(position - centre.position, centre.right);
    const auto& sections = layout->Sections();
    // The fraction of the lap driven picks the section, which relies on evenly spaced sections.
    // With 100 sections, progress equal to the full length gives 100, and the remainder brings
    // that back to 0.
    const std::size_t index =
        static_cast<std::size_t>(progress_ / layout->Path().Length() * static_cast<float>(sections.size())) %
        sections.size();
    const TrackSection& section = sections[index];
    const float edge = lateral < 0.0f ? section.shoulderEnd[0] : section.shoulderEnd[1];
    if (std::abs(lateral) > edge + kOffTrackMargin) {
        offTrack_ += GetWorld().GetTime().DeltaTime();
        longestOffTrack_ = std::max(longestOffTrack_, offTrack_);
    } else {
        offTrack_ = 0.0f;
    }
}

}  // namespace gf
