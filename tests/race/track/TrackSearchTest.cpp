/*
 * Checks the nearest-point search on the track path and the progress search on the racing line
 * against plain versions that try every candidate. Both are run on a winding and a hairpin track,
 * over many points, hints and windows, and the results are compared as bit patterns. A second test
 * feeds both searches hints and windows that are NaN or infinite.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "race/track/RacingLine.h"
#include "race/track/TrackData.h"
#include "race/track/TrackLayout.h"

namespace gf {
namespace {

// The searches pass over points that cannot hold the answer; races depend on every bit of it,
// so they must answer exactly what trying every point answers.
float EveryPointNearestS(const TrackPath& path, const glm::vec3& point, float hint, float window) {
    float best = hint;
    float bestDistance = INFINITY;
    // A window of zero or less, or one that spans the loop, searches the whole track from arc 0
    // and ignores the hint as a centre.
    const bool whole = window <= 0.0f || window * 2.0f >= path.Length();
    const float from = whole ? 0.0f : hint - window;
    const float to = whole ? path.Length() : hint + window;
    const float step = path.Length() / static_cast<float>(path.Samples().size()) * 0.5f;
    const auto steps = static_cast<long>(std::ceil((to - from) / step));
    for (long i = 0; i <= steps; ++i) {
        // Each arc is computed afresh from its index, while EveryPointProgress adds up its steps.
        // The two round differently, so neither loop can take the other's form without changing
        // the bits.
        const float s = from + step * static_cast<float>(i);
        const float d = glm::length(path.At(s).position - point);
        // The strict comparison keeps the earliest of equally near arcs; with <= a tie would go to
        // the last one.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    // A window around a hint near the start reaches below zero: hint 10 with window 30 begins at
    // -20. The winner is therefore wrapped back onto the loop.
    return path.Wrap(best);
}

// The distance here is measured in the ground plane, so height differences between the line and
// the position play no part.
float EveryPointProgress(const RacingLine& line, float spacing, const glm::vec3& position, float hint, float window) {
    const bool whole = window <= 0.0f || 2.0f * window >= line.Length();
    const float from = whole ? 0.0f : hint - window;
    const float to = whole ? line.Length() : hint + window;
    float best = hint;
    float bestDistance = INFINITY;
    for (float s = from; s <= to; s += spacing * 0.5f) {
        const glm::vec3 d = line.PointAt(s) - position;
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = s;
        }
    }
    return line.Wrap(best);
}

// A closed ring of 24 points, 15 degrees apart, whose radius swings between 190 and 330 with three
// bulges. The height varies by 12 either way, and z is squeezed to 0.7.
TrackData WindingTrack() {
    TrackData data;
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) / 24.0f * 6.2831853f;
        const float r = 260.0f + 70.0f * std::sin(3.0f * a);
        data.points.push_back({r * std::cos(a), 12.0f * std::sin(2.0f * a), 0.7f * r * std::sin(a)});
    }
    return data;
}

/// A long thin loop: two straights 14 m apart joined by hairpins, so that the nearest point
/// can lie on the other straight, far along the loop from the hint.
TrackData HairpinTrack() {
    TrackData data;
    for (int i = 0; i <= 10; ++i) data.points.push_back({0.0f, 0.0f, 40.0f * static_cast<float>(i)});
    for (int i = 10; i >= 0; --i) data.points.push_back({14.0f, 1.0f, 40.0f * static_cast<float>(i)});
    return data;
}

// Takes a point every 13.7 units along the track, moves it sideways and lifts it by 1.5, then
// searches for it from hints at, behind and ahead of its true arc.
void SearchAlongTrack(const TrackData& data) {
    const TrackLayout layout(data, 5);
    const TrackPath& path = layout.Path();
    const RacingLine line(layout);
    ASSERT_GT(path.Length(), 800.0f);
    // The plain search steps by half this spacing. Another value would try other arcs, and the
    // bits would no longer agree.
    const float lineSpacing = line.Length() / static_cast<float>(path.Samples().size());
    for (float s = 0.0f; s < path.Length(); s += 13.7f) {
        const TrackFrame frame = path.At(s);
        // The offsets run from on the line to 400 units off it, where the nearest arc can lie far
        // from s.
        for (const float side : {-45.0f, -7.0f, 0.0f, 0.3f, 3.5f, 7.0f, 18.0f, 400.0f}) {
            const glm::vec3 point = frame.position + frame.right * side + glm::vec3(0.0f, 1.5f, 0.0f);
            for (const float lag : {0.0f, -11.0f, 26.0f}) {
                const float hint = path.Wrap(s + lag);
                // On loops longer than 800 units a window of 30 stays local, while 0 asks for the
                // whole loop.
                for (const float window : {30.0f, 0.0f}) {
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(path.NearestS(point, hint, window)),
                              std::bit_cast<std::uint32_t>(EveryPointNearestS(path, point, hint, window)))
                        << "s " << s << " side " << side << " hint " << hint << " window " << window;
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(line.Progress(point, hint, window)),
                              std::bit_cast<std::uint32_t>(EveryPointProgress(line, lineSpacing, point, hint, window)))
                        << "s " << s << " side " << side << " hint " << hint << " window " << window;
                }
            }
        }
    }
}

TEST(TrackSearchTest, NearestPointAndProgressMatchTryingEveryPointBitForBit) {
    for (const TrackData& data : {WindingTrack(), HairpinTrack()}) {
        SearchAlongTrack(data);
        // Stops after the first track that fails, since an ASSERT inside the helper leaves just
        // the helper and not this test.
        if (HasFailure()) return;
    }
}

// A hint or window that is not a number, or endless, must end the searches at once; the
// progress search once summed its way toward an endless hint for ever.
TEST(TrackSearchTest, SearchesEndForHintsAndWindowsWithoutMeasure) {
    const TrackLayout layout(WindingTrack(), 5);
    const RacingLine line(layout);
    const glm::vec3 point = layout.Path().At(100.0f).position;
    for (const float hint : {NAN, INFINITY, -INFINITY, 100.0f}) {
        for (const float window : {NAN, INFINITY, -INFINITY, 30.0f}) {
            const float nearest = layout.Path().NearestS(point, hint, window);
            // Of the sixteen pairs just hint 100 with window 30 is finite, and it must find the
            // point at arc 100. The others are expected to answer close to the start.
            EXPECT_NEAR(nearest, std::isfinite(hint) && std::isfinite(window) ? 100.0f : 0.0f, 1.0f)
                << hint << " " << window;
            const float progress = line.Progress(point, hint, window);
            // Progress may answer NaN here, but a number must lie on the loop, with the length
            // itself excluded.
            EXPECT_TRUE(std::isnan(progress) || (progress >= 0.0f && progress < line.Length()))
                << hint << " " << window;
        }
    }
}

}  // namespace
}  // namespace gf
