// A static mesh's rays walk a grid over its triangles instead of Bullet's tree; every hit must
// still be the one Bullet's walk reports, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/PhysicsTestContext.h"
#include "physics/RayGridCheck.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"

namespace gf::test {
namespace {

struct MeshCase {
    const char* name;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    int minHits;  ///< of the nearest-hit rays, so a case cannot pass by missing everything
};

/// A rolling square of ground `quads` × `quads` quads of `spacing` metres.
MeshCase Ground(const char* name, int quads, float spacing, int minHits) {
    MeshCase c{name, {}, {}, minHits};
    for (int z = 0; z <= quads; ++z) {
        for (int x = 0; x <= quads; ++x) {
            const float px = static_cast<float>(x) * spacing, pz = static_cast<float>(z) * spacing;
            c.vertices.insert(c.vertices.end(), {px, 1.5f * std::sin(px * 0.21f) + std::cos(pz * 0.17f), pz});
        }
    }
    for (int z = 0; z < quads; ++z) {
        for (int x = 0; x < quads; ++x) {
            const int a = z * (quads + 1) + x, b = a + quads + 1;
            c.indices.insert(c.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    return c;
}

/// A curved, banked ribbon of road 12 m wide in 3 m steps with a wall on each side: the long thin
/// triangles of a track surface.
MeshCase Ribbon() {
    MeshCase c{"banked ribbon with walls", {}, {}, 200};
    const int steps = 14;
    for (int i = 0; i <= steps; ++i) {
        const float a = 0.09f * static_cast<float>(i), r = 40.0f;
        const float cx = r * std::sin(a), cz = r - r * std::cos(a), bank = 0.08f * std::sin(a * 3.0f);
        const float rx = -std::sin(a), rz = std::cos(a);  // across the road
        for (const float side : {-6.0f, 6.0f}) {
            const float y = side * bank;
            c.vertices.insert(c.vertices.end(), {cx + rx * side, y, cz + rz * side});
            c.vertices.insert(c.vertices.end(), {cx + rx * side, y + 1.2f, cz + rz * side});
        }
    }
    for (int i = 0; i < steps; ++i) {
        const int a = 4 * i, b = 4 * (i + 1);  // left foot, left top, right foot, right top
        c.indices.insert(c.indices.end(), {a, b, b + 2, a, b + 2, a + 2});              // road
        c.indices.insert(c.indices.end(), {a, a + 1, b + 1, a, b + 1, b});              // left wall
        c.indices.insert(c.indices.end(), {a + 2, b + 2, b + 3, a + 2, b + 3, a + 3});  // right wall
    }
    return c;
}

std::vector<MeshCase> Cases() {
    return {
        {"one triangle", {0, 0, 0, 4, 0, 0, 0, 0, 4}, {0, 1, 2}, 20},
        // A quad, the same quad again (equal hits: Bullet's order must decide), a slope, a wall,
        // a sliver 30 m long and 5 cm wide, and two triangles with no area.
        {"small fixture",
         {0, 0, 0, 4, 0, 0, 4, 0, 4, 0, 0, 4, 1, 0.5f, 1, 3, 2, 1, 1, 1, 3, 2, -1, 0, 2, 3, 0, 2, -1, 4, -5, 0.2f, -5,
          25, 0.25f, 25, 25.05f, 0.2f, 24.95f, 6, 1, 6, 7, 1, 7, 8, 1, 8},
         {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 13, 13, 13},
         40},
        Ground("rolling ground section", 16, 2.0f, 300),
        Ribbon(),
        // A triangle kilometres across under small ones: listed in every cell, the grid stays small.
        {"huge triangle under small ones",
         {-5e4f, -1, -5e4f, 5e4f, -1, -5e4f, 0, -1, 5e4f, 0, 0, 0, 2, 0, 0, 0, 0, 2, 10, 0.5f, 10, 12, 0.5f, 10, 10, 0.5f, 12},
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         60},
    };
}

TEST(MeshRayGrid, EveryRayHitsWhatBulletsTreeWalkHits) {
    std::uint32_t seed = 1;
    for (const MeshCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        GridMeshFixture mesh(c.vertices, c.indices);
        ASSERT_NE(mesh.shape->RayGrid(), nullptr);
        int hits = 0;
        CheckManyRays(*mesh.shape, mesh.vertices, seed++, 150, hits);
        EXPECT_GE(hits, c.minHits);
        EXPECT_LE(mesh.shape->RayGrid()->Entries(), 24u * c.indices.size() / 3 + 1) << "entries bounded";
    }
}

TEST(MeshRayGrid, LayersStackedDeepKeepBulletsTree) {
    // Sixty floors of ground over each other: a ray down would read every floor in a cell.
    MeshCase ground = Ground("floor", 6, 2.0f, 0);
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    for (int floor = 0; floor < 60; ++floor) {
        const int base = static_cast<int>(vertices.size() / 3);
        for (std::size_t i = 0; i < ground.vertices.size(); i += 3) {
            vertices.insert(vertices.end(),
                            {ground.vertices[i], ground.vertices[i + 1] + 3.0f * static_cast<float>(floor),
                             ground.vertices[i + 2]});
        }
        for (const int index : ground.indices) indices.push_back(base + index);
    }
    GridMeshFixture mesh(vertices, indices);
    EXPECT_EQ(mesh.shape->RayGrid(), nullptr);
}

/// The same mesh static (its rays go through the grid) and on a kinematic body (a child of the
/// body's compound, which rays reach through Bullet's own walk).
TEST(MeshRayGrid, WorldQueriesMatchBulletsOwnCast) {
    const MeshCase ribbon = Ribbon();
    std::vector<glm::vec3> vertices;
    for (std::size_t i = 0; i < ribbon.vertices.size(); i += 3)
        vertices.emplace_back(ribbon.vertices[i], ribbon.vertices[i + 1], ribbon.vertices[i + 2]);
    const std::vector<std::uint32_t> indices(ribbon.indices.begin(), ribbon.indices.end());
    PhysicsTestContext gridded, bullet;
    gridded.GetWorld().CreateObject("Road").AddComponent<MeshCollider>(vertices, indices);
    SceneObject& moving = bullet.GetWorld().CreateObject("Road");
    moving.AddComponent<RigidBody>().SetKinematic(true);
    moving.AddComponent<MeshCollider>(vertices, indices);
    gridded.Step();
    bullet.Step();
    int hits = 0;
    for (float x = -8.0f; x < 60.0f; x += 1.37f) {
        for (float z = -8.0f; z < 40.0f; z += 1.91f) {
            for (const glm::vec3 direction : {glm::vec3(0, -1, 0), glm::vec3(0.7f, -0.1f, 0.3f)}) {
                const glm::vec3 origin(x, 0.8f, z);
                const auto a = gridded.Physics().Raycast(origin, direction, 40.0f);
                const auto b = bullet.Physics().Raycast(origin, direction, 40.0f);
                ASSERT_EQ(a.has_value(), b.has_value()) << x << " " << z;
                EXPECT_EQ(gridded.Physics().RaycastAny(origin, direction, 40.0f), b.has_value());
                EXPECT_EQ(gridded.Physics().RaycastAll(origin, direction, 40.0f).size(), b ? 1u : 0u);
                if (!a) continue;
                ++hits;
                EXPECT_EQ(a->distance, b->distance) << x << " " << z;
                EXPECT_EQ(a->point, b->point) << x << " " << z;
                EXPECT_EQ(a->normal, b->normal) << x << " " << z;
            }
        }
    }
    EXPECT_GT(hits, 300);
}

/// Wheel rays (a short ray among the objects gathered around it, through the one grid over the
/// static sections) against the world's own ray test (each section's grid, in Bullet's broadphase
/// walk), while the meshes under them are moved, added and removed.
TEST(MeshRayGrid, WheelRaysSeeStaticMeshesWhereTheyAreNow) {
    const MeshCase ground = Ground("ground", 16, 2.0f, 0);
    std::vector<glm::vec3> vertices;
    for (std::size_t i = 0; i < ground.vertices.size(); i += 3)
        vertices.emplace_back(ground.vertices[i], ground.vertices[i + 1], ground.vertices[i + 2]);
    const std::vector<std::uint32_t> indices(ground.indices.begin(), ground.indices.end());
    PhysicsTestContext ctx;
    SceneObject& first = ctx.GetWorld().CreateObject("Ground");
    first.AddComponent<MeshCollider>(vertices, indices);
    ctx.Step();
    detail::PhysicsScene& scene = ctx.Physics().Scene();
    std::vector<btCollisionObject*> near;
    int hits = 0;
    const auto agree = [&](const char* when) {
        SCOPED_TRACE(when);
        for (float x = 0.3f; x < 32.0f; x += 1.13f) {
            for (float z = 0.4f; z < 32.0f; z += 2.71f) {
                const btVector3 from(x, 4.0f, z), to(x + 0.05f * std::sin(x), -3.0f, z - 0.04f);
                btVector3 low = from, high = from;
                low.setMin(to);
                high.setMax(to);
                scene.GatherNear(low, high, ~0u, nullptr, near);
                const auto wheel = scene.RaycastAmong(near, from, to, ~0u, nullptr);
                const auto world = scene.Raycast(from, to, ~0u, false, detail::RayMode::Closest);
                ASSERT_EQ(wheel.has_value(), world.has_value()) << x << " " << z;
                if (!wheel) continue;
                ++hits;
                EXPECT_EQ(wheel->distance, world->distance) << x << " " << z;
                EXPECT_EQ(wheel->point, world->point) << x << " " << z;
                EXPECT_EQ(wheel->normal, world->normal) << x << " " << z;
                EXPECT_EQ(wheel->collider, world->collider) << x << " " << z;
            }
        }
    };
    agree("placed");
    const int placed = hits;
    EXPECT_GT(placed, 300);
    first.GetTransform().SetPosition({0.0f, 0.7f, 0.5f});
    ctx.Step();
    agree("moved");
    // A second mesh a little above the first, at another spot: new to the grid at first, then in it.
    SceneObject& second = ctx.GetWorld().CreateObject("Second");
    second.GetTransform().SetPosition({9.0f, 1.2f, 0.0f});
    second.AddComponent<MeshCollider>(vertices, indices);
    ctx.Step();
    agree("added");
    agree("added, grid rebuilt");
    ctx.GetWorld().Destroy(first);
    ctx.Step();
    agree("first removed");
    ctx.GetWorld().Destroy(second);
    ctx.Step();
    hits = 0;
    agree("all removed");
    EXPECT_EQ(hits, 0);
}

TEST(MeshRayGrid, AnEmptyMeshIsHitByNothingBesideItsPlaceholder) {
    // An empty mesh stands as a sphere a millimetre across at its origin, so the collider stays valid.
    PhysicsTestContext ctx;
    ctx.GetWorld().CreateObject("Nothing").AddComponent<MeshCollider>(std::vector<glm::vec3>{},
                                                                       std::vector<std::uint32_t>{});
    ctx.Step();
    const glm::vec3 beside(0.5f, 5.0f, 0.5f);
    EXPECT_FALSE(ctx.Physics().Raycast(beside, {0, -1, 0}, 10.0f).has_value());
    EXPECT_FALSE(ctx.Physics().RaycastAny(beside, {0, -1, 0}, 10.0f));
    EXPECT_TRUE(ctx.Physics().RaycastAll(beside, {0, -1, 0}, 10.0f).empty());
}

}  // namespace
}  // namespace gf::test
