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
    float from = 0.0f;  ///< 0 to 1
    float to = 0.0f;    ///< 0 to 1
    TrackSide side = TrackSide::Both;
    std::string tag = "sand";
    float width = 6.0f;  ///< metres, above 0 and at most 40
};

/// A stretch of the lap, from and to as fractions (0..1, wrapping when to < from).
struct TrackStretch {
    float from = 0.0f;
    float to = 0.0f;
};

/// A piece of scenery beside the track, standing on the land.
struct TrackProp {
    std::string kind = "tree";  ///< one of the kinds content/track/TrackFile.h lists
    float at = 0.0f;            ///< fraction of the lap, 0 to 1
    TrackSide side = TrackSide::Right;
    float offset = 6.0f;  ///< metres beyond the wall, 0 to 200
    float size = 1.0f;    ///< scale of the prop, above 0 and at most 20
    /// Main colour (RGBA, each 0 to 1); alpha 0 keeps the kind's own colours.
    glm::vec4 color{0.0f};
};

/// Scenery that travels round a path of its own beside or above the track (a boat, a
/// helicopter, a tram), moved by a waypoint follower.
struct TrackMover {
    std::string kind = "boat";  ///< one of the kinds content/track/TrackFile.h lists
    std::vector<glm::vec3> path;  ///< 2 or more points (x, height, z) in travelling order
    float speed = 8.0f;           ///< metres per second, above 0 and at most 80
    bool loop = true;             ///< from the last point back to the first, for ever
};

/// One track layout as its file describes it.
struct TrackData {
    std::string name = "track";
    int laps = 3;  ///< 1 to 99
    /// Closed centreline through these points (x, elevation, z), in driving order (a track
    /// file's bounds on them are in content/track/TrackFile.h).
    std::vector<glm::vec3> points;
    float width = 14.0f;         ///< asphalt, tagged "street"; 6 to 40 m
    float shoulderWidth = 4.0f;  ///< 0 to 30 m
    std::string shoulderTag = "grass";
    std::vector<TrackSurface> surfaces;
    float wallHeight = 1.2f;                           ///< 0.3 to 10 m
    /// Stretches where the road is a deck on piers with parapet walls, open underneath (over a
    /// gorge, or over another part of the track), instead of standing on an embankment.
    std::vector<TrackStretch> bridges;
    glm::vec4 wallColor{0.62f, 0.62f, 0.60f, 1.0f};    ///< RGBA, each 0 to 1
    float wallGap = 1.0f;                              ///< run-off beyond the shoulder before the wall, 0 to 50 m
    float finishAt = 0.0f;                             ///< fraction of the lap where the finish line lies, 0 to 0.999
    std::string groundTag = "grass";                   ///< the land around the track
    glm::vec4 groundColor{0.32f, 0.50f, 0.24f, 1.0f};  ///< RGBA, each 0 to 1
    glm::vec4 asphaltColor{0.23f, 0.23f, 0.25f, 1.0f};
    std::vector<TrackProp> props;
    std::vector<TrackMover> movers;
};

}  // namespace gf
