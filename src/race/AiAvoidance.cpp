#include "race/AiAvoidance.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/math/MathUtil.h"

namespace gf {
namespace {

// Reaction time ahead at the car's own speed: the look-ahead grows with it.
constexpr float kLookAheadSeconds = 2.5f;
// Below this speed (m/s) a driver does not compare speeds: it is pulling away from a standstill.
constexpr float kCreepSpeed = 1.0f;
// Inside the minimum gap the driver aims this much below the other car's speed, to open it.
constexpr float kGapOpeningFactor = 0.8f;
// A pass aims further out the nearer the car passed, up to this many side steps.
constexpr float kMaxPassSteps = 2.5f;

/// Another car in the driver's frame: x right, z ahead, h up.
struct Relative {
    float x = 0.0f;
    float z = 0.0f;
    float h = 0.0f;
    float along = 0.0f;  ///< its speed along the driver's nose, m/s
};

struct Frame {
    glm::vec3 position;
    glm::vec3 forward;
    glm::vec3 right;
    glm::vec3 up;

    Relative Of(const AiOtherCar& other) const {
        const glm::vec3 d = other.position - position;
        return {glm::dot(d, right), glm::dot(d, forward), glm::dot(d, up), glm::dot(other.velocity, forward)};
    }
};

struct Threat {
    Relative car;
    float urgency = 0.0f;  ///< 0 just noticed, 1 at the minimum gap
    std::size_t index = 0;
};

/// Whether moving toward `side` (+1 right, −1 left) past `threat` runs into nobody else.
bool SideFree(const Frame& frame, std::span<const AiOtherCar> others, const Threat& threat, float side, float reach,
              const AiAvoidanceSettings& s) {
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i == threat.index) continue;
        const Relative r = frame.Of(others[i]);
        if (std::abs(r.h) > s.levelGap) continue;
        const bool besideOrAhead = r.z > -s.carLength && r.z < threat.car.z + s.carLength;
        const float out = r.x * side;
        if (besideOrAhead && out > 0.5f * s.laneHalfWidth && out < reach + s.laneHalfWidth) return false;
    }
    return true;
}

/// How pressing a car ahead in the lane is (1 at the minimum gap or nearer), or none when the
/// driver is not closing on it in time. A car whose nose is already alongside counts as ahead
/// once its centre is: the one behind gives way.
std::optional<float> UrgencyAhead(const Relative& r, float mine, float lookAhead, const AiAvoidanceSettings& s) {
    if (r.z <= 0.0f || r.z > lookAhead || std::abs(r.x) > s.laneHalfWidth) return std::nullopt;
    const float closing = mine - r.along;
    const float gap = r.z - s.carLength;
    if (gap <= s.minGap) {
        if (closing < -kCreepSpeed) return std::nullopt;  // pulling away already
        return 1.0f;
    }
    if (closing <= 0.0f) return std::nullopt;
    const float seconds = (gap - s.minGap) / closing;
    if (seconds >= s.horizon) return std::nullopt;
    return 1.0f - seconds / s.horizon;
}

}  // namespace

AiAvoidance AvoidOtherCars(const AiCarState& car, std::span<const AiOtherCar> others, float sideStep,
                           const AiAvoidanceSettings& s) {
    const Frame frame{car.position, car.rotation * glm::vec3(0.0f, 0.0f, 1.0f),
                      car.rotation * glm::vec3(1.0f, 0.0f, 0.0f), car.rotation * glm::vec3(0.0f, 1.0f, 0.0f)};
    const float mine = glm::dot(car.velocity, frame.forward);
    const float lookAhead = std::max(s.lookAhead, mine * kLookAheadSeconds);

    std::optional<Threat> threat;
    std::optional<Relative> squeeze;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const Relative r = frame.Of(others[i]);
        if (std::abs(r.h) > s.levelGap) continue;
        if (const std::optional<float> urgency = UrgencyAhead(r, mine, lookAhead, s)) {
            if (!threat || *urgency > threat->urgency) threat = Threat{r, *urgency, i};
        } else if (std::abs(r.z) <= s.alongside + s.carLength * 0.5f && std::abs(r.x) < s.sideWidth &&
                   (!squeeze || std::abs(r.x) < std::abs(squeeze->x))) {
            squeeze = r;  // alongside: keep away from a car that leans in, whatever the speeds
        }
    }

    AiAvoidance result;
    if (threat) {
        result.active = true;
        // The nearer the car passed, the wider the aim, so the pass is made before the car is reached.
        const float steps = std::clamp(lookAhead / std::max(threat->car.z, 1.0f) * 0.5f, 1.0f, kMaxPassSteps);
        const float reach = sideStep * steps;
        const float away = -Sign(threat->car.x);
        float lift = 0.0f;
        if (SideFree(frame, others, *threat, away, reach, s)) {
            result.pathOffset = away * reach;
            result.sideChosen = true;
            lift = Clamp01((threat->urgency - 0.5f) * 2.0f);
        } else if (SideFree(frame, others, *threat, -away, reach, s)) {
            result.pathOffset = -away * reach;
            result.sideChosen = true;
            lift = Clamp01((threat->urgency - 0.5f) * 2.0f);
        } else {
            lift = threat->urgency;
        }
        float ratio = mine > kCreepSpeed ? Clamp01(threat->car.along / mine) : 1.0f;
        const float gap = threat->car.z - s.carLength;
        if (gap < s.minGap) ratio *= Lerp(kGapOpeningFactor, 1.0f, std::max(gap, 0.0f) / s.minGap);
        result.slowdown = Lerp(1.0f, ratio, lift);
    } else if (squeeze) {
        result.active = true;
        result.pathOffset = -Sign(squeeze->x) * sideStep;
        result.sideChosen = true;
    }
    return result;
}

}  // namespace gf
