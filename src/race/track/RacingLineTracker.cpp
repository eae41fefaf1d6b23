/*
 * Keeps this object ahead of a car on a racing line: each physics step updates the car's progress
 * from its last value, takes the lowest safe speed ahead, and turns that speed into the distance
 * at which the object is placed.
 */
#include "race/track/RacingLineTracker.h"

#include <algorithm>

#include "platform/math/Rotation.h"
#include "platform/scene/SceneObject.h"
#include "race/track/RacingLine.h"

namespace gf {
namespace {
// The driver's distance caution: full speed at 100 m or more, 5 % of it at 0 m.
constexpr float kCautionDistance = 100.0f;
constexpr float kCautiousSpeedFactor = 0.05f;
constexpr float kSearchWindow = 30.0f;
}  // namespace

float RacingLineTracker::LookaheadFor(float speed, float topSpeed) {
    if (topSpeed <= 0.0f) return kMinLookahead;
    const float share = std::clamp(speed / topSpeed, 0.0f, 1.0f);
    // Inverts the driver's linear caution, where the speed share is 0.05 + 0.95 × distance / 100.
    // A share of 0.5 gives about 47 m; below roughly 0.14 the minimum of 9 m takes over.
    const float distance = kCautionDistance * (1.0f - (1.0f - share) / (1.0f - kCautiousSpeedFactor));
    return std::clamp(distance, kMinLookahead, kMaxLookahead);
}

void RacingLineTracker::OnStart() {
    if (!line || !car) return;
    progress_ = line->Progress(car->GetTransform().Position(), 0.0f, 0.0f);
    Place();
}

void RacingLineTracker::OnPhysicsStep() {
    if (!line || !car) return;
    progress_ = line->Progress(car->GetTransform().Position(), progress_, kSearchWindow);
    Place();
}

void RacingLineTracker::Place() {
    float slowest = line->SafeSpeedAt(progress_);
    for (float ahead = 5.0f; ahead <= kPreview; ahead += 5.0f) {
        slowest = std::min(slowest, line->SafeSpeedAt(progress_ + ahead));
    }
    const float s = progress_ + LookaheadFor(slowest, topSpeed);
    GetTransform().SetPositionAndRotation(line->PointAt(s), LookRotation(line->DirectionAt(s)));
}

}  // namespace gf
