#pragma once

#include <memory>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class RacingLine;
class SceneObject;

/// Keeps its object — an AI car's target — a look-ahead distance ahead of the car's progress
/// along the racing line, facing along the line. The look-ahead shrinks before slow bends, so
/// a driver that eases off as its target comes closer arrives at each bend at a safe speed.
class RacingLineTracker final : public Component {
public:
    static constexpr float kMinLookahead = 9.0f;
    static constexpr float kMaxLookahead = 100.0f;
    /// How far beyond the car the tracker looks for the slowest bend to prepare for, metres.
    static constexpr float kPreview = 45.0f;

    std::shared_ptr<const RacingLine> line;
    Ref<SceneObject> car;
    /// The car's top speed in speed units (its LimitForwardSpeed).
    float topSpeed = 220.0f;

    void OnStart() override;
    void OnPhysicsStep() override;

    /// The car's arc length along the line.
    float Progress() const { return progress_; }
    /// The look-ahead that makes a distance-cautious driver hold `speed` (speed units).
    static float LookaheadFor(float speed, float topSpeed);

private:
    void Place();

    float progress_ = 0.0f;
};

}  // namespace gf
