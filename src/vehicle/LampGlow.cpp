#include "vehicle/LampGlow.h"

#include <algorithm>

#include "platform/scene/RunContext.h"

namespace gf {

void LampGlow::OnUpdate() {
    if (!lens || !Context().Drawn()) return;
    const Light* source = light.Get();
    const bool on = source && source->Enabled() && fullIntensity > 0.0f;
    const float share = on ? std::clamp(source->intensity / fullIntensity, 0.0f, 1.0f) : 0.0f;
    lens->emissive = dim + lit * share;
}

}  // namespace gf
