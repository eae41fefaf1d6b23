#pragma once

#include <cstdint>

#include "platform/scene/TypeNumber.h"

namespace gf {

class World;

/// An engine facility owned by a World (input, audio, physics, UI…), called at fixed points
/// of every frame. Services outlive every scene object of their world.
class WorldService {
public:
    virtual ~WorldService() = default;
    /// Start of the frame, before physics: input latches its events here.
    virtual void BeginFrame(World& /*world*/) {}
    /// Inside each physics step, after the physics-step hooks: the physics world advances and
    /// delivers its contacts here.
    virtual void StepPhysics(World& /*world*/) {}
    /// End of the frame, after destructions and scene loads.
    virtual void EndFrame(World& /*world*/) {}
};

/// A world finds its services by this number of their class.
using ServiceTypeId = std::uint32_t;
template <class T>
ServiceTypeId ServiceTypeOf() {
    return TypeNumberOf<TypeFamily::Service, T>();
}

}  // namespace gf
