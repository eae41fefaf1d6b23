#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/NearLeaves.h"

namespace gf::test {
namespace {

/// Bullet's own box query, in the order it meets the proxies.
struct Collected : btBroadphaseAabbCallback {
    std::vector<const btBroadphaseProxy*> proxies;
    bool process(const btBroadphaseProxy* proxy) override {
        proxies.push_back(proxy);
        return true;
    }
};

// Boxes driving round a field of static boxes in a real broadphase, step after step: the kept
// answers must be Bullet's box query to the proxy and the order, while the field settles into
// the fixed tree, after the trees are rebuilt (reported with Forget()), and when static boxes
// are moved (they leave the fixed tree), taken out and added (they join it two steps later,
// and the broadphase reshapes that tree for a while).
TEST(NearLeaves, AnswerAsTheBroadphasesBoxQueryWhileItsTreesChange) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    std::mt19937 random(7);
    const auto unit = [&] { return static_cast<float>(random()) / static_cast<float>(std::mt19937::max()); };
    std::vector<btBroadphaseProxy*> statics;
    const auto addStatic = [&] {
        const btVector3 centre((unit() - 0.5f) * 400.0f, unit() * 4.0f, (unit() - 0.5f) * 400.0f);
        const btVector3 half(0.5f + unit() * 20.0f, 0.2f + unit() * 3.0f, 0.5f + unit() * 20.0f);
        statics.push_back(broadphase.createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE, nullptr,
                                                 btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter,
                                                 &dispatcher));
    };
    for (int i = 0; i < 600; ++i) addStatic();

    detail::NearLeaves near;
    int kept = 0, walked = 0;
    for (int step = 0; step < 1500; ++step) {
        if (step == 3 || step == 300) {
            broadphase.optimize();  // as the physics scene does once a track has settled
            near.Forget();
        }
        if (step > 400 && step % 97 == 0) {  // a static box moved
            btBroadphaseProxy* moved = statics[static_cast<std::size_t>(step) % statics.size()];
            broadphase.setAabb(moved, moved->m_aabbMin + btVector3(3, 0, 0), moved->m_aabbMax + btVector3(3, 0, 0),
                               &dispatcher);
        }
        if (step > 400 && step % 211 == 0) {  // one taken out, one added
            broadphase.destroyProxy(statics.back(), &dispatcher);
            statics.pop_back();
            addStatic();
        }
        // Five boxes the size of a car's wheel rays, at different speeds, one of them parked.
        for (int car = 0; car < 5; ++car) {
            const float angle = static_cast<float>(step) * 0.004f * static_cast<float>(car) + static_cast<float>(car);
            const btVector3 centre(std::cos(angle) * 150.0f, 1.0f, std::sin(angle) * 150.0f);
            const btVector3 half(1.2f, 1.0f, 2.3f);
            Collected bullet;
            broadphase.aabbTest(centre - half, centre + half, bullet);
            const auto& leaves = near.Find(broadphase, centre - half, centre + half);
            std::vector<const btBroadphaseProxy*> ours;
            for (const btDbvtNode* leaf : leaves) ours.push_back(static_cast<const btBroadphaseProxy*>(leaf->data));
            ASSERT_EQ(ours, bullet.proxies) << "step " << step << ", box " << car;
            (broadphase.m_fixedleft > 0 ? walked : kept) += 1;
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    // Both ways were taken, often.
    EXPECT_GT(kept, 1000);
    EXPECT_GT(walked, 1000);
    // The broadphase leaves its proxies to whoever made them.
    for (btBroadphaseProxy* proxy : statics) broadphase.destroyProxy(proxy, &dispatcher);
}

}  // namespace
}  // namespace gf::test
