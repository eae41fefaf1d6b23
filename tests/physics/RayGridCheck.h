#pragma once
// Casts rays at a triangle mesh shape twice, through its ray grid and through Bullet's own tree
// walk (btBvhTriangleMeshShape::performRaycast), and compares what each reports bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/physics/MeshRayGrid.h"

namespace gf::test {

/// One report of a triangle hit.
struct TriangleReport {
    btScalar fraction;
    btVector3 normal;
    int part, triangle;

    bool operator==(const TriangleReport& o) const {
        return std::bit_cast<std::uint32_t>(fraction) == std::bit_cast<std::uint32_t>(o.fraction) &&
               std::bit_cast<std::uint32_t>(normal.x()) == std::bit_cast<std::uint32_t>(o.normal.x()) &&
               std::bit_cast<std::uint32_t>(normal.y()) == std::bit_cast<std::uint32_t>(o.normal.y()) &&
               std::bit_cast<std::uint32_t>(normal.z()) == std::bit_cast<std::uint32_t>(o.normal.z()) &&
               part == o.part && triangle == o.triangle;
    }
};

inline std::ostream& operator<<(std::ostream& out, const TriangleReport& r) {
    return out << "{" << r.fraction << " (" << r.normal.x() << ", " << r.normal.y() << ", " << r.normal.z()
               << ") triangle " << r.triangle << "}";
}

/// Stands in for a ray result callback: nearest shortens the ray to each report, every hit
/// keeps it whole, any hit stops the ray at the first.
class ReportLog : public btTriangleRaycastCallback {
public:
    ReportLog(const btVector3& from, const btVector3& to, detail::GridStop stop, btScalar reach)
        : btTriangleRaycastCallback(from, to, kF_UseGjkConvexCastRaytest), stop_(stop) {
        m_hitFraction = reach;
    }
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        reports.push_back({fraction, normal, part, triangle});
        switch (stop_) {
            case detail::GridStop::AtNearest: return fraction;
            case detail::GridStop::AtFirst: return 0;
            case detail::GridStop::Never: break;
        }
        return m_hitFraction;
    }
    std::vector<TriangleReport> reports;

private:
    detail::GridStop stop_;
};

/// A mesh shape built the way the physics world builds one, with the arrays it reads.
struct GridMeshFixture {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<detail::GridMeshShape> shape;

    GridMeshFixture(std::vector<btScalar> v, std::vector<int> i) : vertices(std::move(v)), indices(std::move(i)) {
        arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(vertices.size() / 3), vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        shape = std::make_unique<detail::GridMeshShape>(arrays.get(), vertices.data(), indices.data(),
                                                        static_cast<int>(indices.size() / 3), true);
    }
};

/// Whether the grid and Bullet's walk agree on one ray: the nearest hit (the last report, when the
/// ray shortens to each), every report in order (every hit), or whether there is one (any hit).
/// `reach` is the fraction the ray starts shortened to (an earlier object's hit). Counts hits.
inline ::testing::AssertionResult AgreesWithBullet(detail::GridMeshShape& shape, const btVector3& from,
                                                   const btVector3& to, int& hits, btScalar reach = 1.0f) {
    const detail::MeshRayGrid* grid = shape.RayGrid();
    if (!grid) return ::testing::AssertionFailure() << "no grid";
    std::vector<detail::GridHit> scratch;
    for (const detail::GridStop stop :
         {detail::GridStop::AtNearest, detail::GridStop::Never, detail::GridStop::AtFirst}) {
        ReportLog bullet(from, to, stop, reach), ours(from, to, stop, reach);
        shape.performRaycast(&bullet, from, to);
        // However long, so that long rays walk the grid too (a race leaves them to Bullet).
        grid->Raycast(ours, stop, scratch, BT_LARGE_FLOAT);
        bool same = false;
        switch (stop) {
            case detail::GridStop::AtNearest:
                same = bullet.reports.empty() ? ours.reports.empty()
                                              : !ours.reports.empty() && bullet.reports.back() == ours.reports.back();
                hits += !bullet.reports.empty();
                break;
            case detail::GridStop::Never: same = bullet.reports == ours.reports; break;
            case detail::GridStop::AtFirst: same = bullet.reports.empty() == ours.reports.empty(); break;
        }
        if (!same) {
            std::ostringstream text;
            text << "ray (" << from.x() << ", " << from.y() << ", " << from.z() << ") -> (" << to.x() << ", "
                 << to.y() << ", " << to.z() << "), stop " << static_cast<int>(stop) << ": Bullet";
            for (const auto& r : bullet.reports) text << " " << r;
            text << "; grid";
            for (const auto& r : ours.reports) text << " " << r;
            return ::testing::AssertionFailure() << text.str();
        }
    }
    return ::testing::AssertionSuccess();
}

/// Rays of every kind a race casts and a few it should never: short vertical wheel rays, long
/// slanted ones, grazing ones, rays on cell borders and along them, rays from outside the mesh,
/// rays through vertices, and degenerate ones (`vertices` are the shape's). Returns how many rays
/// were cast.
inline int CheckManyRays(detail::GridMeshShape& shape, const std::vector<btScalar>& vertices, std::uint32_t seed,
                         int count, int& hits) {
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const detail::MeshRayGrid& grid = *shape.RayGrid();
    std::mt19937 random(seed);
    const auto uniform = [&](btScalar a, btScalar b) { return std::uniform_real_distribution<btScalar>(a, b)(random); };
    const auto inside = [&](btScalar grow) {
        const btScalar x = uniform(low.x() - grow, high.x() + grow);
        const btScalar y = uniform(low.y() - grow, high.y() + grow);
        const btScalar z = uniform(low.z() - grow, high.z() + grow);
        return btVector3(x, y, z);
    };
    const auto border = [&](int axis) {
        const int cells = axis == 0 ? grid.Columns() : grid.Rows();
        const int k = std::uniform_int_distribution<int>(0, cells)(random);
        return grid.Origin()[axis] + grid.CellSize() * static_cast<btScalar>(k);
    };
    int cast = 0;
    const auto check = [&](const btVector3& from, const btVector3& to, btScalar reach = 1.0f) {
        ++cast;
        return AgreesWithBullet(shape, from, to, hits, reach);
    };
    for (int i = 0; i < count; ++i) {
        const btVector3 p = inside(1.0f);
        const btScalar drop = uniform(0.3f, 3.0f);
        const btScalar dx = uniform(-1.0f, 1.0f), dy = uniform(-1.0f, 1.0f), dz = uniform(-1.0f, 1.0f);
        const btVector3 slant = btVector3(dx, dy - 0.5f, dz) * uniform(10.0f, 200.0f);
        const btVector3 graze(uniform(-1.0f, 1.0f) * 60.0f, uniform(-0.01f, 0.01f), uniform(-1.0f, 1.0f) * 60.0f);
        btVector3 onBorder = p;
        onBorder.setX(border(0));
        btVector3 onCorner = onBorder;
        onCorner.setZ(border(2));
        const btVector3 outside = inside(40.0f);
        const std::size_t v = 3 * std::uniform_int_distribution<std::size_t>(0, vertices.size() / 3 - 1)(random);
        const btVector3 vertex(vertices[v], vertices[v + 1], vertices[v + 2]);
        EXPECT_TRUE(check(p + btVector3(0, drop * 0.5f, 0), p - btVector3(0, drop * 0.5f, 0))) << "vertical";
        EXPECT_TRUE(check(p, p + slant)) << "slanted";
        EXPECT_TRUE(check(p, p + slant, uniform(0.05f, 1.0f))) << "slanted, already shortened";
        EXPECT_TRUE(check(p - graze, p + graze)) << "grazing";
        EXPECT_TRUE(check(onBorder + btVector3(0, 2, 0), onBorder - btVector3(0, 2, 0))) << "on a cell border";
        EXPECT_TRUE(check(onCorner + btVector3(0, 2, 0), onCorner - btVector3(0, 2, 0))) << "on a cell corner";
        EXPECT_TRUE(check(onBorder, onBorder + btVector3(0, dy, dz * 80.0f))) << "along a cell border";
        EXPECT_TRUE(check(outside, p)) << "from outside";
        EXPECT_TRUE(check(vertex + btVector3(0, 1, 0), vertex - btVector3(0, 1, 0))) << "through a vertex";
        EXPECT_TRUE(check(vertex - slant * 0.1f, vertex + slant * 0.1f)) << "slanted through a vertex";
        EXPECT_TRUE(check(p, p)) << "no length";
        EXPECT_TRUE(check(p, p + btVector3(1e-6f, 0, 0))) << "a micrometre";
        if (::testing::Test::HasFailure()) return cast;
    }
    return cast;
}

}  // namespace gf::test
