#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/base/SharedList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace gf {

/// Flying debris of an effect: when it starts, plays one of Sounds and throws Num copies of
/// PieceTemplate from around its position (offsets of whole tenths within x, z ∈ [−1, 0.9],
/// y ∈ [−1, 1.9]), each with a random rotation, a size of Scale (or with RandomScale a random
/// whole size in [1, Scale − 1]), a random force within ±Force per axis, and removed after
/// LifeTimeObject seconds.
class ExplosionObject final : public Component {
public:
    glm::vec3 Force{0.0f};
    std::shared_ptr<const Template> PieceTemplate;
    std::int32_t Num = 0;
    std::int32_t Scale = 20;
    SharedList<AudioClipPtr> Sounds;
    float LifeTimeObject = 2.0f;
    bool RandomScale = false;

    void OnStart() override;
};

}  // namespace gf
