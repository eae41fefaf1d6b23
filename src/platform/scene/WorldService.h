#pragma once

#include <cstdint>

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

/// A small number for each service class, given on first use, so a world finds its services
/// by index instead of hashing type names.
using ServiceTypeId = std::uint32_t;
ServiceTypeId NextServiceTypeId();

template <class T>
ServiceTypeId ServiceTypeOf() {
    static const ServiceTypeId id = NextServiceTypeId();
    return id;
}

}  // namespace gf
