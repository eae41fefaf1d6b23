// The shipped tracks' surfaces and walls, cut into sections as the physics world cuts them: rays
// through each section's grid hit what Bullet's own tree walk hits, bit for bit.
#include <gtest/gtest.h>

#include "content/EngineSetup.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackFile.h"
#include "physics/RayGridCheck.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

TEST(TrackRayGrid, RaysAtEveryShippedTrackSectionHitWhatBulletHits) {
    std::uint32_t seed = 1;
    for (const char* name : {"canyon", "city", "coast", "eight", "harbour", "mountain"}) {
        SCOPED_TRACE(name);
        const TrackLoad load = LoadNamedTrack(name);
        ASSERT_TRUE(load.track) << load.error;
        World world;
        InstallEngineServices(world);
        const BuiltTrack track = BuildTrack(world, *load.track, 1);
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
