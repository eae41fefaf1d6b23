#pragma once

#include <string>
#include <vector>

#include "race/track/TrackData.h"
#include "race/track/TrackPath.h"

namespace gf {

/// The cross-section of the track at one centreline sample: where the asphalt, shoulders,
/// run-off and walls lie on each side, in metres from the centreline.
struct TrackSection {
    TrackFrame frame;
    float halfWidth = 7.0f;                 ///< asphalt edge
    float shoulderEnd[2] = {11.0f, 11.0f};  ///< left, right: outer edge of the shoulder
    std::string shoulderTag[2] = {"grass", "grass"};
    float wall[2] = {12.0f, 12.0f};  ///< inner face of each wall
    /// The road is a bridge deck here: the walls are parapets reaching kDeckDepth below the
    /// road, and nothing but piers stands under it.
    bool bridge = false;
};

/// Distances along the lap where the race furniture stands, all measured from the start of the
/// centreline and wrapped into [0, length).
struct TrackStations {
    float finish = 0.0f;        ///< "Finish" trigger, just behind the grid
    float barrier = 0.0f;       ///< the track barrier between the finish line and the grid
    float gridBack = 0.0f;      ///< last grid row
    float gridFront = 0.0f;     ///< first grid row
    float blocker = 0.0f;       ///< the start blocker in front of the grid
    float start = 0.0f;         ///< "Start" trigger, just ahead of the grid
    float checkpoint[15] = {};  ///< checkpoints 1..14 (entry 0 unused)
};

/// Everything the builders derive from a track file before making objects.
class TrackLayout {
public:
    static constexpr float kSampleSpacing = 2.0f;
    static constexpr float kGridRowSpacing = 8.0f;
    /// The second car of a row stands this far behind the first.
    static constexpr float kGridStagger = 3.0f;
    static constexpr int kCheckpointCount = 14;
    /// A bridge deck's depth below the road, parapets included.
    static constexpr float kDeckDepth = 1.2f;

    TrackLayout(const TrackData& data, int gridSlots);

    const TrackData& Data() const { return data_; }
    const TrackPath& Path() const { return path_; }
    const std::vector<TrackSection>& Sections() const { return sections_; }
    const TrackStations& Stations() const { return stations_; }
    int GridSlots() const { return gridSlots_; }
    /// Grid slot `index` (0 = pole): two columns, rows going back from the front row.
    TrackFrame GridSlot(int index, float* lateral) const;
    /// Lateral distance of the walls' inner faces at `s` (the wider of the two sides).
    float OuterHalfWidth(float s) const;
    /// Height of the flat land round the track: half a metre below the road's lowest point.
    float LandHeight() const;

private:
    void BuildSections();
    void PlaceStations();
    bool ApproachCloses(float from, float to) const;
    bool AllApproachesClose() const;
    void PlaceCheckpointsOnApproaches(float rest);

    TrackData data_;
    TrackPath path_;
    int gridSlots_;
    std::vector<TrackSection> sections_;
    TrackStations stations_;
};

}  // namespace gf
