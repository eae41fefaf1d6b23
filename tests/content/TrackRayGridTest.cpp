// The shipped tracks' surfaces and walls, cut into sections as the physics world cuts them: rays
// through each section's grid, and short rays through the one grid over all sections, hit what
// Bullet's own tree walk hits, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "content/EngineSetup.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackFile.h"
#include "physics/RayGridCheck.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/StaticRayGrid.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

/// The static sections of a built track as the physics world places them: one object per section.
struct TrackSections {
    std::vector<detail::BuiltShape> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> placed;

    explicit TrackSections(const BuiltTrack& track) {
        for (MeshCollider* mesh : track.root->GetComponentsInChildren<MeshCollider>()) {
            shapes.push_back(detail::BuildShape(mesh->Describe(), btVector3(1, 1, 1), detail::ShapeRole::StaticSolid));
            for (detail::ShapePart& part : shapes.back().parts) {
                auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
                object->setCollisionShape(part.shape.get());
                object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                placed.push_back(object.get());
            }
        }
    }
};

/// The tracks the game ships with.
constexpr const char* kShippedTracks[] = {"canyon", "city", "coast", "eight", "harbour", "mountain"};

/// A shipped track, loaded and built in a world of its own (nothing built when it fails to load).
struct LoadedTrack {
    TrackLoad load;
    World world;
    BuiltTrack track;

    explicit LoadedTrack(const char* name) : load(LoadNamedTrack(name)) {
        if (!load.track) return;
        InstallEngineServices(world);
        track = BuildTrack(world, *load.track, 1);
    }
};

TEST(TrackRayGrid, ShortRaysThroughTheOneGridOverAllSectionsHitWhatEachSectionsWalkHits) {
    // Wheel rays, upright and tilted, at random spots of each track and at its vertices: each
    // section's share of the collected hits, handed on as that section's own cast would hand them
    // on, must be what Bullet's walk of that section reports, for every way a ray may end.
    std::mt19937 random(7);
    const auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    for (const char* name : kShippedTracks) {
        SCOPED_TRACE(name);
        const LoadedTrack shipped(name);
        ASSERT_TRUE(shipped.load.track) << shipped.load.error;
        const BuiltTrack& track = shipped.track;
        TrackSections sections(track);
        detail::StaticRayGrid grid;
        grid.Build(sections.placed);
        // A section with larger cells (a mesh with huge triangles) keeps its own grid.
        ASSERT_GE(grid.Members() + 2, sections.placed.size()) << "the sections join";
        int hits = 0;
        for (int ray = 0; ray < 300; ++ray) {
            const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, sections.placed.size() - 1)(random);
            const auto& section = *static_cast<detail::GridMeshShape*>(sections.placed[pick]->getCollisionShape());
            btVector3 low, high;
            section.getAabb(btTransform::getIdentity(), low, high);
            btVector3 at(uniform(low.x(), high.x()), uniform(low.y(), high.y()), uniform(low.z(), high.z()));
            if (ray % 3 == 0) {  // through a vertex, where neighbouring triangles and sections meet
                const auto& mesh = *sections.shapes.front().parts.front().mesh;
                const std::size_t v = 3 * std::uniform_int_distribution<std::size_t>(0, mesh.vertices.size() / 3 - 1)(random);
                at = btVector3(mesh.vertices[v], mesh.vertices[v + 1], mesh.vertices[v + 2]);
            }
            const btScalar tilt = ray % 2 ? uniform(-0.3f, 0.3f) : 0.0f;
            const btVector3 from = at + btVector3(tilt, 1.0f, -tilt * 0.5f), to = at - btVector3(tilt, 1.0f, -tilt * 0.5f);
            const btScalar reach = ray % 5 == 0 ? uniform(0.2f, 1.0f) : 1.0f;
            ASSERT_TRUE(grid.Collect(from, to, btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest, 1.0f));
            for (btCollisionObject* object : sections.placed) {
                const int member = grid.MemberOf(*object);
                if (member < 0) continue;
                auto& shape = *static_cast<detail::GridMeshShape*>(object->getCollisionShape());
                const detail::GridHit *first = nullptr, *last = nullptr;
                grid.HitsOf(member, first, last);
                for (const detail::GridStop stop : {detail::GridStop::AtNearest, detail::GridStop::Never}) {
                    test::ReportLog bullet(from, to, stop, reach), ours(grid.LocalFrom(), grid.LocalTo(), stop, reach);
                    shape.performRaycast(&bullet, from, to);
                    grid.GridOf(member).HandOn(first, last, ours);
                    ASSERT_EQ(ours.reports, bullet.reports) << "ray " << ray << " section " << member;
                    hits += static_cast<int>(bullet.reports.size());
                }
            }
        }
        EXPECT_GT(hits, 200);
    }
}

TEST(TrackRayGrid, SectionsMovedOrRemovedLeaveTheOneGrid) {
    const LoadedTrack shipped("eight");
    ASSERT_TRUE(shipped.load.track) << shipped.load.error;
    const BuiltTrack& track = shipped.track;
    TrackSections sections(track);
    detail::StaticRayGrid grid;
    EXPECT_TRUE(grid.Wanted());
    grid.Build(sections.placed);
    EXPECT_FALSE(grid.Wanted());
    const std::size_t members = grid.Members();
    // One section placed elsewhere: left out, as its frame is not the others'.
    btCollisionObject& moved = *sections.placed.back();
    ASSERT_GE(grid.MemberOf(moved), 0);
    btTransform elsewhere = btTransform::getIdentity();
    elsewhere.setOrigin(btVector3(0, 0.5f, 0));
    moved.setWorldTransform(elsewhere);
    grid.Build(sections.placed);
    EXPECT_EQ(grid.Members(), members - 1);
    EXPECT_LT(grid.MemberOf(moved), 0);
    // A section never looked at makes a rebuild wanted; one left out does not.
    grid.Notice(moved);
    EXPECT_FALSE(grid.Wanted());
    btCollisionObject newcomer;
    newcomer.setCollisionShape(sections.placed.front()->getCollisionShape());
    grid.Notice(newcomer);
    EXPECT_TRUE(grid.Wanted());
    // A member forgotten (removed or moved) drops the grid: nothing is collected until a rebuild.
    grid.Build(sections.placed);
    grid.Forget(newcomer);
    EXPECT_FALSE(grid.Wanted());
    grid.Forget(*sections.placed.front());
    EXPECT_TRUE(grid.Wanted());
    EXPECT_LT(grid.MemberOf(*sections.placed.front()), 0);
    EXPECT_FALSE(grid.Collect(btVector3(0, 1, 0), btVector3(0, -1, 0), 0, 1.0f));
    // Long rays are left to the sections' own grids.
    grid.Build(sections.placed);
    EXPECT_FALSE(grid.Collect(btVector3(0, 1, 0), btVector3(5, -1, 0), 0, 1.0f));
    EXPECT_TRUE(grid.Collect(btVector3(0, 1, 0), btVector3(0.2f, -1, 0), 0, 1.0f));
}

/// What the one grid collects for a segment: whether it served, the segment in its frame and each
/// member's hits in order, every float as its bits.
std::vector<std::uint32_t> Collected(detail::StaticRayGrid& grid, const btVector3& from, const btVector3& to,
                                     unsigned flags, btScalar reach) {
    const auto bits = [](btScalar value) {
        std::uint32_t out;
        std::memcpy(&out, &value, sizeof out);
        return out;
    };
    std::vector<std::uint32_t> answer{grid.Collect(from, to, flags, reach)};
    for (int i = 0; i < 3; ++i) {
        answer.push_back(bits(grid.LocalFrom()[i]));
        answer.push_back(bits(grid.LocalTo()[i]));
    }
    for (std::size_t member = 0; member < grid.Members(); ++member) {
        const detail::GridHit *first = nullptr, *last = nullptr;
        grid.HitsOf(static_cast<int>(member), first, last);
        for (const detail::GridHit* hit = first; hit != last; ++hit) {
            answer.insert(answer.end(), {static_cast<std::uint32_t>(member), static_cast<std::uint32_t>(hit->node),
                                         bits(hit->fraction), bits(hit->normal.x()), bits(hit->normal.y()),
                                         bits(hit->normal.z())});
        }
    }
    return answer;
}

TEST(TrackRayGrid, ASegmentAskedAgainGetsTheAnswerAFreshGridGives) {
    // The grid remembers recent segments' hits (a wheel at rest casts the same segment every
    // step); asked again, or asked a little otherwise, before and after a rebuild over other
    // sections, it must answer as a grid that never met the segment.
    const LoadedTrack shipped("eight");
    ASSERT_TRUE(shipped.load.track) << shipped.load.error;
    TrackSections sections(shipped.track);
    std::mt19937 random(11);
    const auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    struct Segment {
        btVector3 from, to;
        unsigned flags;
        btScalar reach;
    };
    // Wheel rays meeting the surface about 0.6 along, each followed by the same segment asked
    // with another reach or flags, or one a float's step away at an end.
    std::vector<Segment> segments;
    const unsigned gjk = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const auto& vertices = sections.shapes.front().parts.front().mesh->vertices;
    detail::StaticRayGrid finder;
    finder.Build(sections.placed);
    for (int tries = 0; tries < 2000 && segments.size() < 120; ++tries) {
        const std::size_t v = 3 * std::uniform_int_distribution<std::size_t>(0, vertices.size() / 3 - 1)(random);
        const btVector3 above(vertices[v] + uniform(-1, 1), vertices[v + 1] + 20, vertices[v + 2] + uniform(-1, 1));
        const btVector3 below = above - btVector3(0, 40, 0);
        ASSERT_TRUE(finder.Collect(above, below, gjk, 1.0f));
        btScalar nearest = 1.0f;
        for (std::size_t member = 0; member < finder.Members(); ++member) {
            const detail::GridHit *first = nullptr, *last = nullptr;
            finder.HitsOf(static_cast<int>(member), first, last);
            for (const detail::GridHit* hit = first; hit != last; ++hit) nearest = std::min(nearest, hit->fraction);
        }
        if (nearest == 1.0f) continue;
        const btVector3 surface = above.lerp(below, nearest);
        const int kind = static_cast<int>(segments.size() / 2) % 4;
        const btScalar tilt = uniform(-0.2f, 0.2f);
        btVector3 from = surface + btVector3(tilt, 0.6f, 0), to = surface - btVector3(tilt, 0.4f, 0);
        if (kind == 1) std::swap(from, to);  // from below: a back face, which the flag below filters
        segments.push_back({from, to, gjk, 1.0f});
        switch (kind) {
            case 0: segments.push_back({from, to, gjk, uniform(0.3f, 0.9f)}); break;
            case 1: segments.push_back({from, to, gjk | btTriangleRaycastCallback::kF_FilterBackfaces, 1.0f}); break;
            case 2: segments.push_back({from, btVector3(std::nextafter(to.x(), 1e9f), to.y(), to.z()), gjk, 1.0f}); break;
            default: segments.push_back({btVector3(from.x(), std::nextafter(from.y(), 1e9f), from.z()), to, gjk, 1.0f});
        }
    }
    ASSERT_EQ(segments.size(), 120u);
    // All sections, then every other one.
    std::vector<btCollisionObject*> fewer;
    for (std::size_t i = 0; i < sections.placed.size(); i += 2) fewer.push_back(sections.placed[i]);
    detail::StaticRayGrid grid;
    bool forward = true;
    for (const auto* placed : {&sections.placed, &fewer}) {
        SCOPED_TRACE(placed->size());
        grid.Build(*placed);
        // Each answer from a grid that has not met the segment's ends before.
        detail::StaticRayGrid fresh[2];
        for (detail::StaticRayGrid& asked : fresh) asked.Build(*placed);
        std::vector<std::vector<std::uint32_t>> answers;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            answers.push_back(Collected(fresh[i % 2], s.from, s.to, s.flags, s.reach));
        }
        // Forward and back, each segment twice in a row: remembered answers are met, and the
        // last ones of the grid as built before come first after the rebuild.
        for (int round = 0; round < 3; ++round, forward = !forward) {
            for (std::size_t n = 0; n < segments.size(); ++n) {
                const std::size_t i = forward ? n : segments.size() - 1 - n;
                const Segment& s = segments[i];
                for (int again = 0; again < 2; ++again)
                    ASSERT_EQ(Collected(grid, s.from, s.to, s.flags, s.reach), answers[i]) << "segment " << i;
            }
        }
    }
}

TEST(TrackRayGrid, RaysAtEveryShippedTrackSectionHitWhatBulletHits) {
    std::uint32_t seed = 1;
    for (const char* name : kShippedTracks) {
        SCOPED_TRACE(name);
        const LoadedTrack shipped(name);
        ASSERT_TRUE(shipped.load.track) << shipped.load.error;
        const BuiltTrack& track = shipped.track;
        int sections = 0, rays = 0, hits = 0;
        for (MeshCollider* mesh : track.root->GetComponentsInChildren<MeshCollider>()) {
            detail::BuiltShape shape = detail::BuildShape(mesh->Describe(), btVector3(1, 1, 1),
                                                          detail::ShapeRole::StaticSolid);
            for (detail::ShapePart& part : shape.parts) {
                auto& section = *static_cast<detail::GridMeshShape*>(part.shape.get());
                ASSERT_NE(section.RayGrid(), nullptr);
                ++sections;
                rays += test::CheckManyRays(section, part.mesh->vertices, seed++, 3, hits);
                if (::testing::Test::HasFailure()) return;
            }
        }
        EXPECT_GT(sections, 20);
        EXPECT_GT(hits, rays / 10) << "of " << rays << " rays";
    }
}

}  // namespace
}  // namespace gf
