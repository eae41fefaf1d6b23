#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

namespace gf::detail {

/// x, y, z (and a spare lane) worked on at once. Each lane does what btVector3 does to that
/// coordinate, operation for operation and in the same order, so every result is the same bits
/// (contraction into fused multiply-adds is off in every build).
using Lanes = float __attribute__((vector_size(16)));

inline Lanes LanesOf(const btVector3& v) { return Lanes{v.x(), v.y(), v.z(), 0.0f}; }
inline btVector3 VectorOf(Lanes v) { return btVector3(v[0], v[1], v[2]); }
inline Lanes Splat(float s) { return Lanes{s, s, s, s}; }
inline Lanes YZX(Lanes v) { return __builtin_shufflevector(v, v, 1, 2, 0, 3); }
/// btVector3::cross: (a.y·b.z − a.z·b.y, a.z·b.x − a.x·b.z, a.x·b.y − a.y·b.x).
inline Lanes Cross(Lanes a, Lanes b) { return YZX(a * YZX(b) - YZX(a) * b); }
/// btVector3::dot: (a.x·b.x + a.y·b.y) + a.z·b.z.
inline float Dot(Lanes a, Lanes b) {
    const Lanes p = a * b;
    return p[0] + p[1] + p[2];
}

/// A matrix by its columns, to multiply as btMatrix3x3's operator* does: each row's dot product
/// with the vector, (m[i][0]·v.x + m[i][1]·v.y) + m[i][2]·v.z.
struct LaneMatrix {
    Lanes c0, c1, c2;
    explicit LaneMatrix(const btMatrix3x3& m)
        : c0{m[0][0], m[1][0], m[2][0], 0.0f}, c1{m[0][1], m[1][1], m[2][1], 0.0f},
          c2{m[0][2], m[1][2], m[2][2], 0.0f} {}
    Lanes operator*(Lanes v) const {
        return c0 * __builtin_shufflevector(v, v, 0, 0, 0, 0) + c1 * __builtin_shufflevector(v, v, 1, 1, 1, 1) +
               c2 * __builtin_shufflevector(v, v, 2, 2, 2, 2);
    }
};

}  // namespace gf::detail
