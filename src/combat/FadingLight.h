#pragma once

#include "platform/scene/Component.h"

namespace gf {

/// Fades the Light on its object from the intensity it has when this starts down to nothing
/// over `seconds` of game time, then switches the light off: the flash of a blast. Only a
/// renderer reads lights, so a run that is never drawn leaves the light as it is.
class FadingLight final : public Component {
public:
    static constexpr bool kShowsOnly = true;
    float seconds = 0.5f;

    void OnStart() override;
    void OnUpdate() override;

private:
    float startIntensity_ = 0.0f;
    double startTime_ = 0.0;
};

}  // namespace gf
