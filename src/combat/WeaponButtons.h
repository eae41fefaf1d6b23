#pragma once

#include <array>

#include "core/HudPaths.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class SceneObject;
class Text;
class VehicleCamera;

/// Keeps the HUD's weapon buttons in step with the player's car: the selected weapon's button
/// shows its amber mark, and every button shows its weapon's ammunition ("…" while it reloads,
/// nothing for a weapon that never runs out or that the car lacks).
class WeaponButtons final : public Component {
public:
    Ref<VehicleCamera> camera;
    std::array<Ref<SceneObject>, hud::kWeaponButtons> marks;
    std::array<Ref<Text>, hud::kWeaponButtons> ammo;

    void OnUpdate() override;
};

}  // namespace gf
