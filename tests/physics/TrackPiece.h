#pragma once
// A small piece of track as a Bullet triangle mesh, and a bit-for-bit comparison of the contact
// manifolds of two collision worlds, for the contact tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BoxMeshAlgorithm.h"

namespace gf::test {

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

/// A car's wander over the piece: small steps and turns, every other stretch of a hundred poses
/// creeping (so parts come within a hair of the road before touching), a jump elsewhere at the
/// start of each stretch, the height kept between a little into the road and above it.
class Wander {
public:
    explicit Wander(unsigned seed) : random_(seed) {}

    btTransform Next() {
        if (pose_ % 100 == 0) {
            at_ = btVector3(Spread(6), 0, 30 + Spread(25));
            at_.setY(0.06f * at_.z() + 0.9f + Spread(0.5f));
            turn_ = btVector3(Spread(0.3f), Spread(3), Spread(0.3f));
        }
        const float pace = (pose_ / 100) % 2 ? 0.05f : 1.0f;
        at_ += btVector3(Spread(0.15f), Spread(0.02f), Spread(0.3f)) * pace;
        turn_ += btVector3(Spread(0.05f), Spread(0.1f), Spread(0.05f)) * pace;
        at_.setY(std::clamp(at_.y(), 0.06f * at_.z() - 0.2f, 0.06f * at_.z() + 1.3f));
        ++pose_;
        return btTransform(btQuaternion(turn_.y(), turn_.x(), turn_.z()), at_);
    }

private:
    float Spread(float size) {
        return (static_cast<float>(random_()) / static_cast<float>(std::mt19937::max()) * 2.0f - 1.0f) * size;
    }

    std::mt19937 random_;
    btVector3 at_{0, 0, 0}, turn_{0, 0, 0};
    int pose_ = 0;
};

inline bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
    }
    return true;
}

/// The number of contact points, after checking that both worlds hold the same ones bit for bit.
inline int SameManifolds(btDispatcher& bullet, btDispatcher& ours, int pose) {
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

/// Moves an object and its twin in another world along a wander, checking after each pose that
/// both worlds hold the same manifolds; how many poses held contact points, and how many none.
inline std::pair<int, int> WanderBoth(btCollisionWorld& bullet, btCollisionObject& object, btCollisionWorld& ours,
                                      btCollisionObject& twin, unsigned seed) {
    Wander wander(seed);
    int touching = 0, clear = 0;
    for (int pose = 0; pose < 4000; ++pose) {
        const btTransform placed = wander.Next();
        object.setWorldTransform(placed);
        twin.setWorldTransform(placed);
        bullet.performDiscreteCollisionDetection();
        ours.performDiscreteCollisionDetection();
        ++(SameManifolds(*bullet.getDispatcher(), *ours.getDispatcher(), pose) > 0 ? touching : clear);
    }
    return {touching, clear};
}

/// Our box-mesh algorithm, registered in a dispatcher for both orders of the pair.
struct BoxMeshAlgorithms {
    std::unique_ptr<detail::BoxMeshAlgorithm::CreateFunc> boxMesh, meshBox;

    BoxMeshAlgorithms(btDefaultCollisionConfiguration& configuration, btCollisionDispatcher& dispatcher) {
        const auto& triangles = *static_cast<btConvexConvexAlgorithm::CreateFunc*>(
            configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE));
        boxMesh = std::make_unique<detail::BoxMeshAlgorithm::CreateFunc>(false, triangles);
        meshBox = std::make_unique<detail::BoxMeshAlgorithm::CreateFunc>(true, triangles);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, boxMesh.get());
        dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, meshBox.get());
    }
};

}  // namespace gf::test
