#pragma once

#include "platform/scene/Component.h"

namespace gf {

/// Shows the world's live projectile count to the trace: observable "combat/liveProjectiles"
/// (0 in a world without the LiveProjectiles service).
class LiveProjectileReadout final : public Component {
public:
    void OnStart() override;
};

}  // namespace gf
