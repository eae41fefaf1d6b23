// A box meeting a triangle mesh (a car's body against the track) takes two short cuts past
// Bullet's own work: a separating-axis look before the search for contact points with each
// triangle, and a walk of the mesh's tree that stops at the first triangle. Both must leave every
// contact point exactly as Bullet makes it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BoxTriangleAlgorithm.h"
#include "platform/physics/MeshBoxQuery.h"

namespace gf::test {
namespace {

/// A stretch of track: a road rising and banking over 60 m in 4 m steps, a kerb along one side
/// and a wall along the other, each step two long thin triangles.
struct TrackPiece {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    TrackPiece() {
        const int steps = 15;
        for (int i = 0; i <= steps; ++i) {
            const float z = 4.0f * static_cast<float>(i), rise = 0.06f * z, bank = 0.3f * std::sin(0.2f * z);
            // Across: wall top, wall foot, road left, road right, kerb top, kerb outside.
            const float xs[6] = {-5.0f, -5.0f, -5.0f, 5.0f, 5.3f, 5.8f};
            const float ys[6] = {rise + 1.0f - bank, rise - bank, rise - bank, rise + bank, rise + bank + 0.12f,
                                 rise + bank};
            for (int k = 0; k < 6; ++k) vertices.insert(vertices.end(), {xs[k], ys[k], z});
        }
        for (int i = 0; i < steps; ++i) {
            const int a = 6 * i, b = a + 6;
            for (const int k : {0, 2, 3, 4}) indices.insert(indices.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
        }
        arrays = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                              3 * static_cast<int>(sizeof(int)),
                                                              static_cast<int>(vertices.size() / 3), vertices.data(),
                                                              3 * static_cast<int>(sizeof(btScalar)));
        shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    }
};

/// A collision world holding the track piece and a box, with Bullet's algorithms or ours.
struct BoxOverTrack {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::unique_ptr<detail::BoxTriangleAlgorithm::CreateFunc> boxTriangle;
    btBoxShape boxShape{btVector3(0.9f, 0.35f, 2.1f)};
    btCollisionObject track, box;

    BoxOverTrack(btCollisionShape& trackShape, bool shortCut) {
        if (shortCut) {
            boxTriangle = std::make_unique<detail::BoxTriangleAlgorithm::CreateFunc>(
                *static_cast<btConvexConvexAlgorithm::CreateFunc*>(
                    configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE)));
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, boxTriangle.get());
        }
        track.setCollisionShape(&trackShape);
        box.setCollisionShape(&boxShape);
        world.addCollisionObject(&track, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        world.addCollisionObject(&box);
    }
    ~BoxOverTrack() {
        world.removeCollisionObject(&box);
        world.removeCollisionObject(&track);
    }
};

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
    }
    return true;
}

/// The number of contact points, after checking that both worlds hold the same ones bit for bit.
int SameManifolds(btCollisionDispatcher& bullet, btCollisionDispatcher& ours, int pose) {
    EXPECT_EQ(bullet.getNumManifolds(), ours.getNumManifolds()) << "pose " << pose;
    int points = 0;
    for (int m = 0; m < std::min(bullet.getNumManifolds(), ours.getNumManifolds()); ++m) {
        const btPersistentManifold& a = *bullet.getManifoldByIndexInternal(m);
        const btPersistentManifold& b = *ours.getManifoldByIndexInternal(m);
        EXPECT_EQ(a.getNumContacts(), b.getNumContacts()) << "pose " << pose;
        for (int c = 0; c < std::min(a.getNumContacts(), b.getNumContacts()); ++c) {
            const btManifoldPoint& p = a.getContactPoint(c);
            const btManifoldPoint& q = b.getContactPoint(c);
            EXPECT_TRUE(SameBits(p.m_localPointA, q.m_localPointA) && SameBits(p.m_localPointB, q.m_localPointB) &&
                        SameBits(p.m_positionWorldOnB, q.m_positionWorldOnB) &&
                        SameBits(p.m_normalWorldOnB, q.m_normalWorldOnB) &&
                        std::bit_cast<std::uint32_t>(p.m_distance1) == std::bit_cast<std::uint32_t>(q.m_distance1) &&
                        p.m_lifeTime == q.m_lifeTime && p.m_index1 == q.m_index1)
                << "pose " << pose << ", point " << c;
            ++points;
        }
    }
    return points;
}

// A box wandering over the road, scraping the kerb and the wall, turned a little or a lot, now
// and then jumping elsewhere: after every step the manifolds are Bullet's own, point for point,
// while the pair is touching and while it only nearly is.
TEST(BoxMeshContact, BoxAgainstTrianglesKeepsBulletsContacts) {
    TrackPiece piece;
    BoxOverTrack bullet(*piece.shape, false), ours(*piece.shape, true);
    std::mt19937 random(31);
    const auto spread = [&](float size) {
        return (static_cast<float>(random()) / static_cast<float>(std::mt19937::max()) * 2.0f - 1.0f) * size;
    };
    btVector3 at(0, 0.6f, 20);
    btVector3 turn(0, 0, 0);
    int touching = 0, clear = 0;
    for (int pose = 0; pose < 4000; ++pose) {
        if (pose % 100 == 0) {
            at = btVector3(spread(6), 0, 30 + spread(25));
            at.setY(0.06f * at.z() + 0.8f + spread(0.5f));
            turn = btVector3(spread(0.3f), spread(3), spread(0.3f));
        }
        at += btVector3(spread(0.15f), spread(0.02f), spread(0.3f));
        turn += btVector3(spread(0.05f), spread(0.1f), spread(0.05f));
        at.setY(std::clamp(at.y(), 0.06f * at.z() - 0.2f, 0.06f * at.z() + 1.2f));
        btTransform pose3(btQuaternion(turn.y(), turn.x(), turn.z()), at);
        bullet.box.setWorldTransform(pose3);
        ours.box.setWorldTransform(pose3);
        bullet.world.performDiscreteCollisionDetection();
        ours.world.performDiscreteCollisionDetection();
        ++(SameManifolds(bullet.dispatcher, ours.dispatcher, pose) > 0 ? touching : clear);
    }
    EXPECT_GT(touching, 1000) << clear;
    EXPECT_GT(clear, 1000) << touching;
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
        EXPECT_EQ(detail::BoxTriangleAlgorithm::Apart(c.pose, half, corners, 0.02f), c.apart) << c.name;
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
