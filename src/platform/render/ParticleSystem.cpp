#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/RenderQuality.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {
constexpr float kGravity = 9.81f;
// A trail that emits one particle at a time starts with room for this many.
constexpr std::size_t kFirstRoom = 32;

// A point in the unit disc, by rejection so every platform draws the same values.
glm::vec2 InsideUnitDisc(Random& random) {
    for (;;) {
        // One draw per statement: arguments of one call are evaluated in no fixed order.
        const float x = random.Range(-1.0f, 1.0f);
        const float y = random.Range(-1.0f, 1.0f);
        const glm::vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
}  // namespace

ParticleSystem& ParticleSystem::Apply(const ParticleSettings& settings) {
    main = settings.main;
    emission = settings.emission;
    shape = settings.shape;
    overLifetime = settings.overLifetime;
    return *this;
}

void ParticleSystem::OnAttached() {
    particles_ = ParticleList(ParticleList::allocator_type(GetWorld().Storage()));
    SetRandomSeed(Context().GetRandom().NextUInt());
    share_ = ProfileOf(Context().Record<RenderQualityChoice>().quality).particleShare;
}

void ParticleSystem::Play() {
    if (playing_) return;
    pendingEmission_ = 0.0f;
    playing_ = true;
    Emit(emission.burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { EmitUpTo(ShareOfCount(count, share_)); }

void ParticleSystem::EmitUpTo(int count) {
    if (!Context().Drawn()) return;  // only a renderer reads particles
    const int limit = ShareOfCount(main.maxParticles, share_);
    // Room for the whole batch at once (a burst would otherwise grow the list step by step),
    // at least kFirstRoom, doubling as a vector would, never past the limit.
    const auto needed = static_cast<std::size_t>(std::clamp(ParticleCount() + count, 0, std::max(limit, 0)));
    if (needed > particles_.capacity()) {
        const std::size_t room = std::max({needed, 2 * particles_.capacity(), kFirstRoom});
        particles_.reserve(std::min(room, static_cast<std::size_t>(limit)));
    }
    for (int i = 0; i < count && ParticleCount() < limit; ++i) EmitOne();
}

Random& ParticleSystem::Source() {
    if (!random_) random_.emplace(seed_);
    return *random_;
}

void ParticleSystem::EmitOne() {
    Random& random = Source();
    glm::vec3 localPosition;
    glm::vec3 localDirection;
    if (shape.type == ParticleShapeType::Sphere) {
        const glm::vec3 p = random.InsideUnitSphere();
        localPosition = p * shape.radius;
        localDirection = glm::dot(p, p) > 0.0f ? glm::normalize(p) : glm::vec3(0.0f, 0.0f, 1.0f);
    } else {
        // The spread grows with the distance from the disc's centre, up to `angle` at its rim.
        const glm::vec2 p = InsideUnitDisc(random);
        const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
        localPosition = glm::vec3(p * shape.radius, 0.0f);
        localDirection = glm::normalize(glm::vec3(p * spread, 1.0f));
    }

    Particle particle;
    if (main.worldSpace) {
        particle.position = GetTransform().TransformPoint(localPosition);
        particle.velocity = GetTransform().TransformDirection(localDirection) * main.startSpeed;
    } else {
        particle.position = localPosition;
        particle.velocity = localDirection * main.startSpeed;
    }
    // Random start values draw from the source only when asked for, so systems without them
    // keep their sequences.
    auto varied = [&random](float value, float spread) {
        return spread > 0.0f ? value * (1.0f - std::clamp(spread, 0.0f, 1.0f) * random.Value()) : value;
    };
    particle.velocity *= varied(1.0f, main.startSpeedRandom);
    particle.startColor = particle.color = main.startColor;
    particle.startSize = particle.size = varied(main.startSize, main.startSizeRandom);
    particle.lifetime = varied(main.startLifetime, main.startLifetimeRandom);
    particles_.push_back(particle);
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0.0f)) return;
    glm::vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
    if (!main.worldSpace) gravity = GetTransform().InverseTransformDirection(gravity);
    const float keep = std::max(0.0f, 1.0f - overLifetime.drag * seconds);
    for (Particle& particle : particles_) {
        particle.age += seconds;
        particle.velocity = (particle.velocity + gravity * seconds) * keep;
        particle.position += particle.velocity * seconds;
        const float t = particle.lifetime > 0.0f ? std::min(particle.age / particle.lifetime, 1.0f) : 1.0f;
        particle.size = particle.startSize * (1.0f + (overLifetime.endSize - 1.0f) * t);
        particle.color = particle.startColor * (glm::vec4(1.0f) + (overLifetime.endColor - glm::vec4(1.0f)) * t);
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    // Only an emitter that emits by distance follows its position (a world transform is dear).
    const float perMetre = std::max(emission.rateOverDistance, 0.0f);
    float moved = 0.0f;
    if (perMetre > 0.0f) {
        const glm::vec3 position = GetTransform().Position();
        if (followed_) moved = glm::length(position - lastPosition_);
        lastPosition_ = position;
    }
    followed_ = perMetre > 0.0f;
    if (!IsEmitting()) return;
    pendingEmission_ += (std::max(emission.rateOverTime, 0.0f) * seconds + perMetre * moved) * share_;
    if (!std::isfinite(pendingEmission_)) pendingEmission_ = 0.0f;
    const float whole = std::floor(pendingEmission_);
    pendingEmission_ -= whole;
    EmitUpTo(static_cast<int>(std::min(whole, static_cast<float>(main.maxParticles))));
}

void ParticleSystem::OnEnabled() {
    followed_ = Context().Drawn();  // nothing moves an undrawn run's particles
    if (followed_) lastPosition_ = GetTransform().Position();
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisabled() {
    Stop();
    Clear();
}

void ParticleSystem::OnAfterUpdate() { Simulate(GetWorld().GetTime().DeltaTime()); }

}  // namespace gf
