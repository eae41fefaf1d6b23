#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/base/SharedList.h"
#include "platform/scene/Component.h"

namespace gf {

/// An effect's push and bang: when it starts, plays one of Sounds at its position and pushes
/// every rigid body with a collider within Radius away from it (upward modifier 3). It deals no
/// damage.
class Explosion final : public Component {
public:
    std::int32_t Force = 0;
    std::int32_t Radius = 0;
    SharedList<AudioClipPtr> Sounds;

    void OnStart() override;
};

/// Plays one clip of `clips`, chosen uniformly, at `position` (nothing when empty or without an
/// AudioSystem).
void PlayRandomClipAt(World& world, const SharedList<AudioClipPtr>& clips, const glm::vec3& position);

}  // namespace gf
