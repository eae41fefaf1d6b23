// The shipped tracks' surfaces and walls, cut into sections as the physics world cuts them: rays
// through each section's grid, and short rays through the one grid over all sections, hit what
// Bullet's own tree walk hits, bit for bit.
#include <gtest/gtest.h>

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
