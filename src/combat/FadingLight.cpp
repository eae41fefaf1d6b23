/*
 * Dims a light linearly, scaling its starting intensity by the share of time left.
 */
#include "combat/FadingLight.h"

#include <algorithm>

#include "platform/render/Light.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {

void FadingLight::OnStart() {
    const Light* light = Object().GetComponent<Light>();
    startIntensity_ = light ? light->intensity : 0.0f;
    startTime_ = GetWorld().GetTime().GameTime();
}

void FadingLight::OnUpdate() {
    Light* light = Object().GetComponent<Light>();
    if (!light || !light->Enabled()) return;
    const double elapsed = GetWorld().GetTime().GameTime() - startTime_;
    // With seconds 0.5, an intensity of 8 is down to 4.8 after 0.2 s. A duration of 0 or less
    // skips the division and switches the light off on the first update.
    const float left = seconds > 0.0f ? 1.0f - static_cast<float>(elapsed) / seconds : 0.0f;
    light->intensity = startIntensity_ * std::max(left, 0.0f);
    if (left <= 0.0f) light->SetEnabled(false);
}

}  // namespace gf
