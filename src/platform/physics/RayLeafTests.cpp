#include "platform/physics/RayLeafTests.h"

#include <LinearMath/btAabbUtil2.h>

namespace gf::detail {

bool LeafRayTest::BoxesMeet(const btQuantizedBvh& tree, const btQuantizedBvhNode& leaf) {
    if (boxTree_ != &tree) {
        boxTree_ = &tree;
        btVector3 low = from_, high = from_;
        low.setMin(to_);
        high.setMax(to_);
        tree.quantizeWithClamp(boxMin_, low, 0);
        tree.quantizeWithClamp(boxMax_, high, 1);
    }
    return testQuantizedAabbAgainstQuantizedAabb(boxMin_, boxMax_, leaf.m_quantizedAabbMin, leaf.m_quantizedAabbMax);
}

bool LeafRayTest::RayMeetsBox(const btQuantizedBvh& tree, const btQuantizedBvhNode& leaf) {
    if (!slabsReady_) {
        slabsReady_ = true;
        direction_ = to_ - from_;
        direction_.normalize();
        lambdaMax_ = direction_.dot(to_ - from_);
        for (int i = 0; i < 3; ++i) {
            direction_[i] = direction_[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction_[i];
            sign_[i] = direction_[i] < 0.0;
        }
    }
    const btVector3 bounds[2] = {tree.unQuantize(leaf.m_quantizedAabbMin), tree.unQuantize(leaf.m_quantizedAabbMax)};
    btScalar param = 1.0;
    return btRayAabb2(from_, direction_, sign_, bounds, param, 0.0f, lambdaMax_);
}

}  // namespace gf::detail
