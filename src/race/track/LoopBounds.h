#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace gf {

/// Spheres round short runs of a loop's points (each run with the segment on to the next
/// run's first point), so a search for the nearest point can pass over whole runs that lie
/// farther than a distance it has already met, without trying their points one by one.
class LoopBounds {
public:
    /// Points per run.
    static constexpr std::size_t kRun = 8;

    LoopBounds() = default;
    /// `flat`: distances in the ground plane (x and z) only.
    LoopBounds(const std::vector<glm::vec3>& points, bool flat);

    std::size_t RunOf(std::size_t point) const { return point / kRun; }
    /// The index one past the run's last point (the loop's size for the last run).
    std::size_t RunEnd(std::size_t run) const;
    /// True when no point on the run's segments can be within `distance` of `position`. It
    /// keeps a margin well above float rounding, so a point it rules out always measures
    /// farther, however its position was interpolated.
    bool Beyond(std::size_t run, const glm::vec3& position, float distance) const;

private:
    struct Sphere {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    float Length(const glm::vec3& v) const;

    std::vector<Sphere> runs_;
    std::size_t points_ = 0;
    bool flat_ = false;
};

}  // namespace gf
