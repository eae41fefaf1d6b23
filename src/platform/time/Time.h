#pragma once

#include <cstdint>

namespace gf {

/// The clocks of one world. Game time is scaled by the time scale; unscaled time is real
/// frame time as the host reports it. Inside a physics step, DeltaTime() reads the fixed step.
class Time {
public:
    static constexpr double kFixedStep = 0.02;

    /// Scaled time of this frame (or the fixed step while a physics step runs).
    float DeltaTime() const { return static_cast<float>(inPhysicsStep_ ? kFixedStep : deltaTime_); }
    /// Real time of this frame, whatever the time scale.
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float FixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    /// Game time since the world started (during a physics step: the time of that step).
    double GameTime() const { return inPhysicsStep_ ? physicsTime_ : gameTime_; }
    /// Game time since the current scene was loaded.
    double TimeSinceSceneLoad() const { return GameTime() - sceneLoadTime_; }
    /// Real time since the world started.
    double RealTime() const { return realTime_; }
    std::int64_t FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    float TimeScale() const { return timeScale_; }
    /// Negative values are treated as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

    /// Fraction of a physics step accumulated but not yet simulated, for drawing between steps.
    float PhysicsAlpha() const { return static_cast<float>(physicsAccumulator_ / kFixedStep); }

private:
    friend class World;

    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double gameTime_ = 0.0;
    double physicsTime_ = 0.0;
    double physicsAccumulator_ = 0.0;
    double realTime_ = 0.0;
    double sceneLoadTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    bool inPhysicsStep_ = false;
};

}  // namespace gf
