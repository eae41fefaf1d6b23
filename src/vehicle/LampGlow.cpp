/*
 * Carries a light's brightness over to a lens material, counting a missing or disabled light as 0.
 */
#include "vehicle/LampGlow.h"

#include <algorithm>

namespace gf {

void LampGlow::OnUpdate() {
    if (!lens) return;
    const Light* source = light.Get();
    // Requiring a positive fullIntensity also guards the division below; intensity 4 against 8
    // gives 0.5.
    const bool on = source && source->Enabled() && fullIntensity > 0.0f;
    const float share = on ? std::clamp(source->intensity / fullIntensity, 0.0f, 1.0f) : 0.0f;
    lens->emissive = dim + lit * share;
}

}  // namespace gf
