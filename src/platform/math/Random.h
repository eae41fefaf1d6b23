#pragma once

#include <cstdint>
#include <random>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gf {

/// Seeded source of uniform random numbers. Every value is derived from the raw 32-bit
/// output of std::mt19937 with plain arithmetic (no std distributions, no sin/cos), so a
/// seed gives the same sequence on every platform and compiler.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    explicit Random(std::uint32_t seed = kDefaultSeed) : engine_(seed) {}

    /// Restarts the sequence as if newly built with `seed`.
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    /// The next raw 32-bit value.
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine_()); }

    /// An integer in [minInclusive, maxExclusive), without modulo bias; minInclusive when
    /// maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive], both ends included. Swapped bounds give a
    /// value between them.
    float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1], both ends included, on a grid of 2^24 steps.
    float Value();

    /// A point uniformly distributed inside the unit ball (length <= 1).
    glm::vec3 InsideUnitSphere();
    /// A direction uniformly distributed over the unit sphere (length 1).
    glm::vec3 OnUnitSphere();
    /// A rotation uniformly distributed over all rotations (unit quaternion).
    glm::quat Rotation();

private:
    std::mt19937 engine_;
};

}  // namespace gf
