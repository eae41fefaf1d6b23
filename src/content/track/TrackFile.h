#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "race/track/TrackData.h"

namespace gf {

// What a track file may describe: bounded so that every accepted track lays out and builds in
// bounded time and memory (a 10 km lap builds in well under a second).
inline constexpr std::size_t kMaxPoints = 512;
inline constexpr double kMaxCoordinate = 10000.0;  ///< metres from the origin, every axis
inline constexpr double kMinPointSpacing = 1.0;    ///< metres between neighbouring points
inline constexpr double kMinLapLength = 200.0;     ///< metres, through the points
inline constexpr double kMaxLapLength = 10000.0;
inline constexpr std::size_t kMaxSurfaces = 64;
inline constexpr std::size_t kMaxProps = 1024;
/// The scenery a track file may place (content/track/PropMeshes.cpp draws them).
inline constexpr std::array<std::string_view, 14> kPropKinds = {
    "tree", "pine", "palm", "cactus", "rock", "hill", "cone",
    "tyres", "lamp", "building", "tower", "grandstand", "crowd", "water"};
inline constexpr std::size_t kMaxMovers = 8;
inline constexpr std::size_t kMaxMoverPoints = 64;
/// What may travel round a track (content/track/MoverMeshes.cpp draws them).
inline constexpr std::array<std::string_view, 4> kMoverKinds = {"boat", "helicopter", "tram", "balloon"};

/// A track file read: the track, or the reason it was refused ("<file>:<line>: <what>").
struct TrackLoad {
    std::optional<TrackData> track;
    std::string error;
};

/// Reads a track file (JSON, `//` comments allowed). Any problem refuses the whole track:
/// a half-read layout would put checkpoints and walls in the wrong places. Never throws.
TrackLoad LoadTrack(const std::filesystem::path& file);
TrackLoad ParseTrack(std::string_view text, const std::string& sourceName);
/// data/tracks/<name>.json.
TrackLoad LoadNamedTrack(std::string_view name);

}  // namespace gf
