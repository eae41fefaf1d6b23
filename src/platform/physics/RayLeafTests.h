#pragma once

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <LinearMath/btVector3.h>

namespace gf::detail {

/// A segment whose shadow on the ground plane is shorter than this many cells is tested as a point
/// (a wheel ray).
inline constexpr btScalar kPointShadow = 1e-3f;

/// Whether a segment's shadow on the ground plane stays more than `grow` from a triangle's: then
/// Bullet's triangle test cannot accept any point of the triangle. A `point` segment (its shadow
/// no longer than `spread`, |x| + |z|) is stood for by its start, with the margin widened by
/// `spread`.
/// (Separating axes: the edges' normals and, unless the shadow is a point, the segment's own
/// normal. Margins scale with each normal's length, over-estimated by |x| + |z|.)
template <bool kPoint>
bool ShadowsApartAs(const btVector3& from, const btVector3& to, btScalar spread, const btVector3 corners[3],
                    btScalar grow) {
    const btScalar reach = kPoint ? grow + spread : grow;
    // Whether the segment lies beyond edge p→q, away from r, by more than the margin.
    const auto beyond = [&](const btVector3& p, const btVector3& q, const btVector3& r) {
        const btScalar ex = q.x() - p.x(), ez = q.z() - p.z();
        const btScalar inner = ex * (r.z() - p.z()) - ez * (r.x() - p.x());
        const btScalar margin = reach * (std::fabs(ex) + std::fabs(ez));
        const btScalar a = ex * (from.z() - p.z()) - ez * (from.x() - p.x());
        if constexpr (kPoint) {
            return inner >= 0 ? a < -margin : a > margin;
        } else {
            const btScalar b = ex * (to.z() - p.z()) - ez * (to.x() - p.x());
            return inner >= 0 ? std::max(a, b) < -margin : std::min(a, b) > margin;
        }
    };
    if (beyond(corners[0], corners[1], corners[2]) || beyond(corners[1], corners[2], corners[0]) ||
        beyond(corners[2], corners[0], corners[1]))
        return true;
    if constexpr (kPoint) {
        return false;
    } else {
        const btScalar nx = from.z() - to.z(), nz = to.x() - from.x();
        const btScalar at = nx * from.x() + nz * from.z(), margin = grow * (std::fabs(nx) + std::fabs(nz));
        const btScalar a = nx * corners[0].x() + nz * corners[0].z();
        const btScalar b = nx * corners[1].x() + nz * corners[1].z();
        const btScalar c = nx * corners[2].x() + nz * corners[2].z();
        return at < std::min(a, std::min(b, c)) - margin || at > std::max(a, std::max(b, c)) + margin;
    }
}

inline bool ShadowsApart(const btVector3& from, const btVector3& to, bool point, btScalar spread,
                         const btVector3 corners[3], btScalar grow) {
    return point ? ShadowsApartAs<true>(from, to, spread, corners, grow)
                 : ShadowsApartAs<false>(from, to, spread, corners, grow);
}

/// The two tests Bullet's walk of a quantized tree makes at a leaf for a segment (in the tree's
/// frame): the leaf's quantized box against the segment's, then the segment against the leaf's
/// box. Each is worked out when first needed; the quantized box once per tree.
class LeafRayTest {
public:
    LeafRayTest(const btVector3& from, const btVector3& to) : from_(from), to_(to) {}

    /// The first test, in `tree`'s units.
    bool BoxesMeet(const btQuantizedBvh& tree, const btQuantizedBvhNode& leaf);
    /// The second test.
    bool RayMeetsBox(const btQuantizedBvh& tree, const btQuantizedBvhNode& leaf);
    /// Both tests, for a hit at `fraction`: passed at once when the hit lies more than `sure`
    /// (SureMargin of the tree) inside the leaf's box, as then the segment meets the box around it,
    /// quantized or not.
    bool Reaches(const btQuantizedBvh& tree, const btQuantizedBvhNode& leaf, btScalar fraction,
                 const btVector3& sure);
    /// Per axis, several times what the hit point, a leaf's box, its quantizing and the tests may
    /// be rounded by in the tree.
    static btVector3 SureMargin(const btQuantizedBvh& tree);

private:
    btVector3 from_, to_;
    const btQuantizedBvh* boxTree_ = nullptr;  ///< the tree the quantized box is in
    unsigned short boxMin_[3], boxMax_[3];
    bool slabsReady_ = false;
    btVector3 direction_;  ///< inverted per axis, as the walk keeps it
    unsigned sign_[3];
    btScalar lambdaMax_;
};

}  // namespace gf::detail
