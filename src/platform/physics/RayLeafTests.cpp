/*
 * Decides whether a segment reaches a leaf of a Bullet quantized tree, by comparing quantized
 * boxes and then running a slab test on the unquantized box. Reaches tries a cheaper way first: a
 * hit far enough inside the leaf's box, by SureMargin, passes at once. What is derived from the
 * segment is cached in the object, the quantized box for the last tree used and the inverted
 * direction for good.
 */
#include "platform/physics/RayLeafTests.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

namespace gf::detail {
namespace {

/// Metres, a share of the distance from the origin, and a share of the tree's quantum.
constexpr btScalar kSurelyInside = 2e-4f;
constexpr btScalar kSurelyInsidePerMetre = 1e-6f;
constexpr btScalar kSurelyInsideQuanta = 0.05f;

}  // namespace

bool LeafRayTest::BoxesMeet(const btQuantizedBvh& tree, const btQuantizedBvhNode& leaf) {
    if (boxTree_ != &tree) {
        boxTree_ = &tree;
        btVector3 low = from_, high = from_;
        low.setMin(to_);
        high.setMax(to_);
        // The last argument picks the rounding, down for the low corner and up for the high one,
        // so quantizing does not shrink the box.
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
        // The segment's length, taken before the loop below inverts the direction.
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

bool LeafRayTest::Reaches(const btQuantizedBvh& tree, const btQuantizedBvhNode& leaf, btScalar fraction,
                          const btVector3& sure) {
    const btVector3 hit = from_.lerp(to_, fraction);
    // In a box thinner than twice the margin, low passes high, nothing counts as inside and the
    // full tests decide.
    const btVector3 low = tree.unQuantize(leaf.m_quantizedAabbMin) + sure;
    const btVector3 high = tree.unQuantize(leaf.m_quantizedAabbMax) - sure;
    const bool inside = hit.x() > low.x() && hit.x() < high.x() && hit.y() > low.y() && hit.y() < high.y() &&
                        hit.z() > low.z() && hit.z() < high.z();
    return inside || (BoxesMeet(tree, leaf) && RayMeetsBox(tree, leaf));
}

btVector3 LeafRayTest::SureMargin(const btQuantizedBvh& tree) {
    const unsigned short first[3] = {0, 0, 0}, second[3] = {1, 1, 1}, last[3] = {0xffff, 0xffff, 0xffff};
    const btVector3 low = tree.unQuantize(first), high = tree.unQuantize(last);
    const btVector3 quantum = tree.unQuantize(second) - low;
    btVector3 sure;
    for (int i = 0; i < 3; ++i) {
        // With bounds of -31 and 100 and a quantum of 0.002, the margin is 0.0002 + 0.0001 +
        // 0.0001 = 0.0004.
        sure[i] = kSurelyInside + kSurelyInsidePerMetre * std::max(std::fabs(low[i]), std::fabs(high[i])) +
                  kSurelyInsideQuanta * quantum[i];
    }
    return sure;
}

}  // namespace gf::detail
