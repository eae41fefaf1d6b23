#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "race/track/TrackData.h"

namespace gf {

/// A track file read: the track, or the reason it was refused ("<file>:<line>: <what>").
struct TrackLoad {
    std::optional<TrackData> track;
    std::string error;
};

/// Reads a track file (JSON, `//` comments allowed). Any problem refuses the whole track:
/// a half-read layout would put checkpoints and walls in the wrong places.
TrackLoad LoadTrack(const std::filesystem::path& file);
TrackLoad ParseTrack(std::string_view text, const std::string& sourceName);
/// data/tracks/<name>.json.
TrackLoad LoadNamedTrack(std::string_view name);

}  // namespace gf
