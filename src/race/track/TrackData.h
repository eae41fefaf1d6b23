#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace gf {

enum class TrackSide : std::uint8_t { Left, Right, Both };

/// A stretch of shoulder with its own surface: from and to are fractions of the lap (0..1,
/// wrapping when to < from).
struct TrackSurface {
    float from = 0.0f;
    float to = 0.0f;
    TrackSide side = TrackSide::Both;
    std::string tag = "sand";
    float width = 6.0f;
};

/// A piece of scenery beside the track.
struct TrackProp {
    std::string kind = "tree";  ///< "tree", "cone", "tyres", "building", "grandstand"
    float at = 0.0f;            ///< fraction of the lap
    TrackSide side = TrackSide::Right;
    float offset = 6.0f;        ///< metres beyond the wall
    float size = 1.0f;          ///< scale of the prop
};

/// One track layout as its file describes it.
struct TrackData {
    std::string name = "track";
    int laps = 3;
    /// Closed centreline through these points (x, elevation, z), in driving order.
    std::vector<glm::vec3> points;
    float width = 14.0f;               ///< asphalt, tagged "street"
    float shoulderWidth = 4.0f;
    std::string shoulderTag = "grass";
    std::vector<TrackSurface> surfaces;
    float wallHeight = 1.2f;
    float wallGap = 1.0f;              ///< run-off beyond the shoulder before the wall
    float finishAt = 0.0f;             ///< fraction of the lap where the finish line lies
    std::string groundTag = "grass";   ///< the land around the track
    glm::vec4 groundColor{0.32f, 0.50f, 0.24f, 1.0f};
    glm::vec4 asphaltColor{0.23f, 0.23f, 0.25f, 1.0f};
    std::vector<TrackProp> props;
};

}  // namespace gf
