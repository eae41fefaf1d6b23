#include "race/track/TrackLayout.h"

#include <algorithm>
#include <cmath>

namespace gf {
namespace {

// Whether fraction f of the lap lies in [from, to], wrapping round when to < from.
bool InStretch(float f, float from, float to) { return from <= to ? (f >= from && f <= to) : (f >= from || f <= to); }

bool OnSide(TrackSide side, int index) { return side == TrackSide::Both || (side == TrackSide::Left) == (index == 0); }

}  // namespace

TrackLayout::TrackLayout(const TrackData& data, int gridSlots)
    : data_(data), path_(data.points, kSampleSpacing), gridSlots_(std::max(gridSlots, 1)) {
    PlaceStations();
    BuildSections();
}

void TrackLayout::PlaceStations() {
    const float length = path_.Length();
    const int rows = (gridSlots_ + 1) / 2;
    TrackStations& st = stations_;
    st.finish = data_.finishAt * length;
    st.barrier = st.finish + 2.5f;
    // The last car's tail stays clear of the finish trigger; odd slots stand a stagger behind.
    st.gridBack = st.finish + 7.0f;
    st.gridFront = st.gridBack + kGridRowSpacing * static_cast<float>(rows - 1) + kGridStagger;
    st.blocker = st.gridFront + 4.0f;
    st.start = st.gridFront + 7.0f;
    // Checkpoints share the rest of the lap evenly; 14 is the last before the finish line.
    const float rest = length - (st.start - st.finish);
    for (int k = 1; k <= kCheckpointCount; ++k) {
        st.checkpoint[k] = path_.Wrap(st.start + rest * static_cast<float>(k) / (kCheckpointCount + 1));
    }
    if (!AllApproachesClose()) PlaceCheckpointsOnApproaches(rest);
    for (float* s : {&st.finish, &st.barrier, &st.gridBack, &st.gridFront, &st.blocker, &st.start}) {
        *s = path_.Wrap(*s);
    }
}

// Whether the point at `to` lies well ahead (within 45 degrees of the driving direction) from
// every point of the centreline from `from` to it (arc lengths, driving forward). The race
// position compares cars between two checkpoints by their straight distance to the next one:
// that distance must fall all the way there, and faster with progress along the track than with
// a step across it, or two cars side by side would swap places.
bool TrackLayout::ApproachCloses(float from, float to) const {
    constexpr float kCosAhead = 0.7f;
    const glm::vec3 goal = path_.At(to).position;
    const float span = path_.Wrap(to - from);
    for (float d = 0.0f; d < span - kSampleSpacing; d += kSampleSpacing) {
        const TrackFrame frame = path_.At(from + d);
        const glm::vec2 toGoal(goal.x - frame.position.x, goal.z - frame.position.z);
        const glm::vec2 forward(frame.forward.x, frame.forward.z);
        if (glm::dot(forward, toGoal) < kCosAhead * glm::length(forward) * glm::length(toGoal)) return false;
    }
    return true;
}

bool TrackLayout::AllApproachesClose() const {
    const TrackStations& st = stations_;
    if (!ApproachCloses(st.start, st.checkpoint[1])) return false;
    for (int k = 2; k <= kCheckpointCount; ++k) {
        if (!ApproachCloses(st.checkpoint[k - 1], st.checkpoint[k])) return false;
    }
    return ApproachCloses(st.checkpoint[kCheckpointCount], st.checkpoint[1]);
}

// Where even spacing would leave a checkpoint round a U-bend from the one before, the stretch
// is shortened: forward, each checkpoint moves back to the farthest place that the stretch from
// the one before still closes on (the later ones share what is left evenly); then backward, a
// checkpoint whose stretch to the next one still does not close moves on toward it.
void TrackLayout::PlaceCheckpointsOnApproaches(float rest) {
    TrackStations& st = stations_;
    float along[kCheckpointCount + 2] = {};  // from the start line; the last entry is checkpoint 1 again
    float done = 0.0f;
    for (int k = 1; k <= kCheckpointCount; ++k) {
        const float even = (rest - done) / static_cast<float>(kCheckpointCount + 2 - k);
        float step = even;
        while (step > even * 0.2f && !ApproachCloses(st.start + done, st.start + done + step)) step -= kSampleSpacing;
        if (step <= even * 0.2f) step = even;
        done += step;
        along[k] = done;
    }
    along[kCheckpointCount + 1] = path_.Length() + along[1];
    for (int k = kCheckpointCount; k >= 2; --k) {
        const float limit = std::min(along[k + 1], rest) - 10.0f;
        while (along[k] < limit && !ApproachCloses(st.start + along[k], st.start + along[k + 1])) {
            along[k] += kSampleSpacing;
        }
    }
    for (int k = 1; k <= kCheckpointCount; ++k) st.checkpoint[k] = path_.Wrap(st.start + along[k]);
}

// How far out the inside of the bend at `s` may reach before its edge would fold back over
// itself: a little short of the tightest radius nearby.
float InsideReach(const TrackPath& path, float s) {
    constexpr float kWindow = 12.0f;
    float curvature = 0.0f;
    for (float d = -kWindow; d <= kWindow; d += 2.0f) curvature = std::max(curvature, std::abs(path.Curvature(s + d)));
    return curvature > 1e-5f ? 0.85f / curvature : INFINITY;
}

void TrackLayout::BuildSections() {
    const float length = path_.Length();
    const float half = data_.width * 0.5f;
    for (const TrackFrame& frame : path_.Samples()) {
        TrackSection section;
        section.frame = frame;
        section.halfWidth = half;
        const float fraction = frame.s / length;
        for (int side = 0; side < 2; ++side) {
            float width = data_.shoulderWidth;
            std::string tag = data_.shoulderTag;
            for (const TrackSurface& surface : data_.surfaces) {
                if (OnSide(surface.side, side) && InStretch(fraction, surface.from, surface.to)) {
                    width = surface.width;
                    tag = surface.tag;
                }
            }
            section.shoulderEnd[side] = half + width;
            section.shoulderTag[side] = tag;
            section.wall[side] = half + width + data_.wallGap;
        }
        for (const TrackStretch& bridge : data_.bridges) {
            if (InStretch(fraction, bridge.from, bridge.to)) section.bridge = true;
        }
        // On the inside of a bend the shoulder and wall come in, so they never cross the track.
        const int inside = path_.Curvature(frame.s) > 0.0f ? 1 : 0;
        const float reach = std::max(InsideReach(path_, frame.s), half + 1.0f);
        section.wall[inside] = std::min(section.wall[inside], reach);
        section.shoulderEnd[inside] = std::min(section.shoulderEnd[inside], section.wall[inside] - 0.5f);
        sections_.push_back(std::move(section));
    }
}

TrackFrame TrackLayout::GridSlot(int index, float* lateral) const {
    const int row = index / 2;
    const float s =
        stations_.gridFront - kGridRowSpacing * static_cast<float>(row) - (index % 2 == 1 ? kGridStagger : 0.0f);
    if (lateral) *lateral = (index % 2 == 0 ? -1.0f : 1.0f) * data_.width * 0.22f;
    return path_.At(s);
}

float TrackLayout::OuterHalfWidth(float s) const {
    if (sections_.empty()) return data_.width * 0.5f;
    const auto i = static_cast<std::size_t>(path_.Wrap(s) / path_.Length() * static_cast<float>(sections_.size())) %
                   sections_.size();
    return std::max(sections_[i].wall[0], sections_[i].wall[1]);
}

float TrackLayout::LandHeight() const {
    float lowest = INFINITY;
    for (const TrackFrame& frame : path_.Samples()) lowest = std::min(lowest, frame.position.y);
    return std::isfinite(lowest) ? lowest - 0.5f : -0.5f;
}

}  // namespace gf
