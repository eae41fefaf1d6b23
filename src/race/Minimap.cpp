#include "race/Minimap.h"

#include <glm/glm.hpp>

#include "platform/scene/RunContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace gf {

glm::vec2 Minimap::MapPoint(const glm::vec3& world) const {
    if (!(span > 0.0f)) return glm::vec2(0.5f);
    return glm::clamp((glm::vec2(world.x, world.z) - origin) / span, glm::vec2(0.0f), glm::vec2(1.0f));
}

void Minimap::OnUpdate() {
    // Where no map is drawn the dots are still shown and hidden (the screen's contents), but
    // not moved.
    const bool drawn = Context().Drawn();
    for (const Marker& marker : markers) {
        SceneObject* dot = marker.dot.Get();
        if (!dot) continue;
        const SceneObject* car = marker.car.Get();
        const bool shown = car && car->ActiveInHierarchy();
        if (dot->ActiveSelf() != shown) dot->SetActive(shown);
        if (!shown || !drawn) continue;
        if (auto* rect = dot->GetComponent<UiRect>()) {
            rect->anchorMin = rect->anchorMax = MapPoint(car->GetTransform().Position());
        }
    }
}

}  // namespace gf
