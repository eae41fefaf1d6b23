#pragma once

namespace gf {

/// Tags that carry meaning in a race: the track's trigger volumes and the cars.
namespace race_tags {
inline constexpr const char* kStart = "Start";            ///< start line, just ahead of the grid
inline constexpr const char* kFinish = "Finish";          ///< finish line, just behind the grid
inline constexpr const char* kCheckPoint = "CheckPoint";  ///< numbered checkpoint (CheckPoint_Script)
inline constexpr const char* kDirection = "Direction";    ///< marker facing the driving direction
inline constexpr const char* kPlayer = "Player";          ///< the player's car
inline constexpr const char* kEnemy = "Enemy";            ///< an AI car
}  // namespace race_tags

}  // namespace gf
