#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace gf {

/// One live particle, in world space or in the emitter's space (see ParticleMain::worldSpace).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};  ///< as it is now (see ParticleOverLifetime)
    float size = 1.0f;      ///< as it is now
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float age = 0.0f;       ///< seconds since it was emitted
    float lifetime = 1.0f;  ///< it dies when age reaches this
};

/// What every new particle starts with, and the limits of the system.
struct ParticleMain {
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float startSpeed = 5.0f;     ///< metres per second along the shape's emission direction
    float startLifetime = 5.0f;  ///< seconds; 0 or below gives particles that die at once
    /// How far below the start value each particle's speed, size and lifetime may fall, as a
    /// fraction (0 every particle the same, 0.5 anywhere from half to the full value).
    float startSpeedRandom = 0.0f;
    float startSizeRandom = 0.0f;
    float startLifetimeRandom = 0.0f;
    int maxParticles = 1000;       ///< emission beyond this many live particles is dropped
    float gravityModifier = 0.0f;  ///< multiple of 9.81 m/s² downwards (world −Y)
    bool worldSpace = true;        ///< particles stay where emitted instead of moving with the object
    bool playOnAwake = true;       ///< Play() whenever the component becomes enabled
};

/// Continuous emission while playing.
struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;     ///< particles per second of game time
    float rateOverDistance = 0.0f;  ///< particles per metre the emitter moves
    int burst = 0;                  ///< particles emitted at once each time the system starts playing
};

/// How each particle changes as it ages: its size and colour run linearly from the start
/// values to the start values times these at the end of its life, and drag takes that
/// fraction of its velocity away per second.
struct ParticleOverLifetime {
    float endSize = 1.0f;
    glm::vec4 endColor{1.0f};
    float drag = 0.0f;
};

enum class ParticleShapeType : std::uint8_t {
    Cone,    ///< from a disc of `radius` on the local XY plane, spreading up to `angle` from +Z
    Sphere,  ///< from inside a ball of `radius`, outwards
};

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25.0f;  ///< cone half-angle in degrees
    float radius = 1.0f;
};

/// A particle system's whole look as data, so content describes each effect in one place
/// (designated initializers name just what differs from the defaults).
struct ParticleSettings {
    ParticleMain main{};
    ParticleEmission emission{};
    ParticleShape shape{};
    ParticleOverLifetime overLifetime{};
};

/// A cheap CPU particle emitter: the renderer draws its live particles as camera-facing
/// quads, tests count them. Particles move in a straight line under optional gravity and
/// die at the end of their lifetime. The simulation runs in the after-update hook on game
/// time, drawing from the system's own random source, so a run with the same seed repeats.
/// Only a renderer reads particles: a run that is not drawn emits none and simulates nothing.
class ParticleSystem : public Component {
public:
    static constexpr bool kShowsOnly = true;
    /// Seeds the system's own random source from the run's, as the component is added.
    void OnAttached();

    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleOverLifetime overLifetime;
    /// nullptr draws soft white dots tinted by each particle's colour.
    MaterialPtr material;

    /// Takes every setting of `settings`.
    ParticleSystem& Apply(const ParticleSettings& settings);

    /// Starts emitting: emission.burst at once, then at emission.rateOverTime while
    /// emission.enabled. Playing already, it changes nothing.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle at once.
    void Clear();
    /// Emits `count` particles now, whether playing or not, up to maxParticles. At a drawing
    /// quality that thins effects (RenderQualityChoice), counts, rates and the limit are its share.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    /// Playing with emission enabled.
    bool IsEmitting() const { return playing_ && emission.enabled; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Live particles; the list lives in the world's recycler, so a spawned effect reuses the
    /// memory of one that ended.
    using ParticleList = std::vector<Particle, RecyclingAllocator<Particle>>;
    const ParticleList& Particles() const { return particles_; }
    /// Restarts the random source (by default seeded once from the run's random source).
    void SetRandomSeed(std::uint32_t seed) {
        seed_ = seed;
        random_.reset();
    }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterUpdate() override;

    /// Advances the simulation by `seconds`: ages and moves particles, then emits.
    void Simulate(float seconds);

private:
    void EmitOne();
    void EmitUpTo(int count);  // already thinned; up to the thinned limit
    /// The random source, seeded with seed_ when first drawn from: setting up its state costs
    /// more than most systems' whole lives in a run that is not drawn, which emits nothing.
    Random& Source();

    std::uint32_t seed_ = Random::kDefaultSeed;
    std::optional<Random> random_;
    ParticleList particles_;
    bool playing_ = false;
    float pendingEmission_ = 0.0f;  // fraction of a particle carried to the next step
    float share_ = 1.0f;            // of counts, rates and the limit kept at the run's drawing quality
    glm::vec3 lastPosition_{0.0f};
    bool followed_ = false;  ///< lastPosition_ holds the position at the last Simulate
};

}  // namespace gf
