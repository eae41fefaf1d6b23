#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace gf {

/// Wall time a world spends in each part of its frames, summed while it is attached
/// (World::SetFrameTimings; benchmarks attach one, games do not).
struct FrameTimings {
    enum Part : std::size_t {
        Input,         ///< services' BeginFrame: input and pointer routing
        PhysicsHooks,  ///< starts and physics-step hooks: driving, AI and weapon logic
        PhysicsStep,   ///< services' StepPhysics: the rigid bodies, wheels and contacts
        Update,        ///< update hooks and timed calls
        Late,          ///< after-update and GUI hooks: cameras, HUD
        EndOfFrame,    ///< destructions, scene loads, services' EndFrame
        Count
    };
    using Clock = std::chrono::steady_clock;

    std::array<Clock::duration, Count> spent{};
};

}  // namespace gf
