// A box meeting a triangle mesh (a car's body against the track) takes two short cuts past
// Bullet's own work: a separating-axis look before a triangle's shape and search for contact
// points are made, and a walk of the mesh's tree that stops at the first triangle. Both must
// leave every contact point exactly as Bullet makes it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "physics/TrackPiece.h"
#include "platform/physics/BoxMeshAlgorithm.h"
#include "platform/physics/MeshBoxQuery.h"

namespace gf::test {
namespace {

/// A collision world holding the track piece and a box, with Bullet's algorithms or ours; the
/// object added first is the first of the pair.
struct BoxOverTrack {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::unique_ptr<BoxMeshAlgorithms> boxMesh;
    btBoxShape boxShape{btVector3(0.9f, 0.35f, 2.1f)};
    btCollisionObject track, box;

    BoxOverTrack(btCollisionShape& trackShape, bool shortCut, bool boxFirst) {
        if (shortCut) boxMesh = std::make_unique<BoxMeshAlgorithms>(configuration, dispatcher);
        track.setCollisionShape(&trackShape);
        box.setCollisionShape(&boxShape);
        if (boxFirst) world.addCollisionObject(&box);
        world.addCollisionObject(&track, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        if (!boxFirst) world.addCollisionObject(&box);
    }
    ~BoxOverTrack() {
        world.removeCollisionObject(&box);
        world.removeCollisionObject(&track);
    }
};

// A box wandering over the road, scraping the kerb and the wall, turned a little or a lot, now
// and then jumping elsewhere: after every step the manifolds are Bullet's own, point for point,
// while the pair is touching and while it only nearly is, with the box on either side of the pair.
TEST(BoxMeshContact, BoxAgainstTrianglesKeepsBulletsContacts) {
    TrackPiece piece;
    for (const bool boxFirst : {false, true}) {
        SCOPED_TRACE(boxFirst ? "box first" : "mesh first");
        BoxOverTrack bullet(*piece.shape, false, boxFirst), ours(*piece.shape, true, boxFirst);
        const auto [touching, clear] = WanderBoth(bullet.world, bullet.box, ours.world, ours.box, boxFirst ? 37 : 31);
        EXPECT_GT(touching, 1000) << clear;
        EXPECT_GT(clear, 1000) << touching;
    }
}

// The separating-axis look finds the gaps a car's body usually has: above the road, beside the
// wall, a corner turned down towards the road; and none where Bullet would keep a point.
TEST(BoxMeshContact, SeparatingAxesFindTheGapsAroundABox) {
    const btVector3 half(1, 1, 1);
    const btVector3 floor[3] = {{-10, 0, -10}, {10, 0, -10}, {0, 0, 15}};
    const btVector3 wall[3] = {{0, -5, -10}, {0, -5, 10}, {0, 5, 0}};
    const btTransform cornerDown(btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4), btVector3(0, 0, 0));
    struct Case {
        const char* name;
        btTransform pose;
        const btVector3* triangle;
        bool apart;
    };
    const Case cases[] = {
        {"high over the road", btTransform::getIdentity() * btTransform(btQuaternion::getIdentity(), {0, 1.05f, 0}),
         floor, true},
        {"resting on the road", btTransform(btQuaternion::getIdentity(), {0, 1.01f, 0}), floor, false},
        {"through the road", btTransform(btQuaternion::getIdentity(), {0, 0.5f, 0}), floor, false},
        {"beside the wall", btTransform(btQuaternion::getIdentity(), {-1.1f, 0, 0}), wall, true},
        {"against the wall", btTransform(btQuaternion::getIdentity(), {-1.015f, 0, 0}), wall, false},
        {"corner over the road", btTransform(cornerDown.getBasis(), {0, 1.45f, 0}), floor, true},
        {"corner on the road", btTransform(cornerDown.getBasis(), {0, 1.42f, 0}), floor, false},
    };
    for (const Case& c : cases) {
        btVector3 corners[3];
        for (int i = 0; i < 3; ++i) corners[i] = c.triangle[i];
        EXPECT_EQ(detail::BoxMeshAlgorithm::Apart(c.pose, half, corners, 0.02f), c.apart) << c.name;
    }
}

// The first-triangle walk answers as Bullet's full walk does for boxes of every size all over and
// around the piece, both answers often.
TEST(BoxMeshContact, FirstTriangleWalkAgreesWithBulletsWalk) {
    struct AnyTriangle : btTriangleCallback {
        bool found = false;
        void processTriangle(btVector3*, int, int) override { found = true; }
    };
    TrackPiece piece;
    std::mt19937 random(5);
    const auto unit = [&] { return static_cast<float>(random()) / static_cast<float>(std::mt19937::max()); };
    int found = 0, none = 0;
    for (int i = 0; i < 30000; ++i) {
        const btVector3 size(unit() * 3 + 1e-3f, unit() * 3 + 1e-3f, unit() * 3 + 1e-3f);
        btVector3 low((unit() * 2 - 1) * 8, unit() * 6 - 1.5f, unit() * 70 - 5);
        if (i % 2) {
            // A face within a few steps of the tree's rounding of a corner: just above one
            // corner or just below it.
            const std::size_t v = 3 * (random() % (piece.vertices.size() / 3));
            const btVector3 corner(piece.vertices[v], piece.vertices[v + 1], piece.vertices[v + 2]);
            const btVector3 nudge(unit() * 4e-3f, unit() * 4e-3f, unit() * 4e-3f);
            low = i % 4 == 1 ? corner + nudge : corner - nudge - size;
        }
        AnyTriangle any;
        piece.shape->processAllTriangles(&any, low, low + size);
        ASSERT_EQ(detail::AnyTriangleInBox(*piece.shape, low, low + size), any.found) << "box " << i;
        ++(any.found ? found : none);
    }
    EXPECT_GT(found, 5000);
    EXPECT_GT(none, 5000);
}

}  // namespace
}  // namespace gf::test
