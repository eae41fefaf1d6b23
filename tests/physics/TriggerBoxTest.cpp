#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include "platform/physics/TriggerBoxAlgorithm.h"

namespace gf::test {
namespace {

struct CountedContacts : btDiscreteCollisionDetectorInterface::Result {
    int count = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar) override { ++count; }
};

// A trigger box overlaps exactly where Bullet's own box-box search finds a contact: over
// thousands of poses (apart, touching, crossing, edge against edge, turned every way, near the
// origin and a kilometre out) the two agree wherever the pair is not within a millimetre of
// touching, and both answers occur often.
TEST(TriggerBox, OverlapsWhereBulletsBoxSearchFindsContact) {
    std::mt19937 random(23);
    const auto unit = [&] { return static_cast<float>(random()) / static_cast<float>(std::mt19937::max()); };
    const auto spread = [&](float size) { return (unit() * 2.0f - 1.0f) * size; };
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        btBoxShape a(btVector3(0.2f + unit() * 2, 0.2f + unit(), 0.2f + unit() * 3));
        btBoxShape b(btVector3(0.1f + unit() * 10, 0.1f + unit() * 3, 0.1f + unit()));
        const btVector3 far = i % 2 ? btVector3(1500, 40, -900) : btVector3(0, 0, 0);
        const btTransform poseA(btQuaternion(btVector3(spread(1), spread(1), spread(1)).normalized(), spread(3.2f)),
                                far + btVector3(spread(1), spread(1), spread(1)));
        const btTransform poseB(btQuaternion(btVector3(spread(1), spread(1), spread(1)).normalized(), spread(3.2f)),
                                far + btVector3(spread(8), spread(4), spread(8)));
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = poseA;
        input.m_transformB = poseB;
        CountedContacts contacts;
        btBoxBoxDetector(&a, &b).getClosestPoints(input, contacts, nullptr);
        const btScalar separation = detail::TriggerBoxAlgorithm::Separation(a, poseA, b, poseB);
        if (std::fabs(separation) < 1e-3f) continue;
        ASSERT_EQ(separation <= 0, contacts.count > 0) << "pose pair " << i << ", separation " << separation;
        ++(separation <= 0 ? overlapping : apart);
    }
    EXPECT_GT(overlapping, 2000);
    EXPECT_GT(apart, 2000);
}

}  // namespace
}  // namespace gf::test
