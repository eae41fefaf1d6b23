// A large static mesh is cut into sections of nearby triangles; to everything above the
// physics world it must still be one collider with the same hits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/PhysicsTestContext.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scene/Collision.h"

namespace gf::test {
namespace {

/// A rolling 240 m square of ground: 80 × 80 quads of 3 m (12,800 triangles), heights from a
/// few waves so neighbouring triangles lean differently.
struct RollingGround {
    static constexpr int kQuads = 80;
    static constexpr float kSpacing = 3.0f;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    RollingGround() {
        const float half = kQuads * kSpacing * 0.5f;
        for (int z = 0; z <= kQuads; ++z) {
            for (int x = 0; x <= kQuads; ++x) {
                const float px = x * kSpacing - half, pz = z * kSpacing - half;
                vertices.emplace_back(px, 1.5f * std::sin(px * 0.11f) + std::cos(pz * 0.07f + 0.3f * px * 0.05f), pz);
            }
        }
        const auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kQuads + 1) + x); };
        for (int z = 0; z < kQuads; ++z) {
            for (int x = 0; x < kQuads; ++x) {
                indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1),
                                               at(x + 1, z)});
            }
        }
    }
};

/// The ground as a static collider (cut into sections) or on a kinematic body (kept whole).
MeshCollider& AddGround(PhysicsTestContext& ctx, bool whole) {
    RollingGround ground;
    SceneObject& object = ctx.GetWorld().CreateObject("Ground");
    if (whole) object.AddComponent<RigidBody>().SetKinematic(true);
    MeshCollider& mesh = object.AddComponent<MeshCollider>(ground.vertices, ground.indices);
    ctx.Step();
    return mesh;
}

TEST(MeshSections, RayHitsMatchTheWholeMesh) {
    PhysicsTestContext sectioned, whole;
    MeshCollider& cut = AddGround(sectioned, false);
    AddGround(whole, true);
    int hits = 0;
    // Short wheel-like rays on a grid that crosses every section border, and long slanted rays
    // that run through many sections before they land.
    for (float x = -119.0f; x < 120.0f; x += 2.3f) {
        for (float z = -119.0f; z < 120.0f; z += 7.9f) {
            const struct {
                glm::vec3 origin, direction;
                float reach;
            } rays[] = {{{x, 3.0f, z}, {0, -1, 0}, 6.0f}, {{x, 20.0f, z}, {0.8f, -0.2f, 0.5f}, 300.0f}};
            for (const auto& ray : rays) {
                const auto a = sectioned.Physics().Raycast(ray.origin, ray.direction, ray.reach);
                const auto b = whole.Physics().Raycast(ray.origin, ray.direction, ray.reach);
                ASSERT_EQ(a.has_value(), b.has_value()) << x << " " << z;
                if (!a) continue;
                ++hits;
                EXPECT_EQ(a->collider, &cut);
                // The same triangles are met in another order, so of two faces an edge hit
                // touches at (nearly) the same distance either may be named.
                EXPECT_NEAR(a->distance, b->distance, 1e-4f) << x << " " << z;
                EXPECT_LT(glm::length(a->point - b->point), 1e-4f) << x << " " << z;
                EXPECT_GT(glm::dot(a->normal, b->normal), 0.99f) << x << " " << z;
            }
        }
    }
    EXPECT_GT(hits, 3000);
    EXPECT_EQ(sectioned.Physics().RaycastAll({0, 30, 0}, {0, -1, 0}, 100.0f).size(), 1u) << "one collider, once";
}

/// Counts the collisions its object hears.
class CollisionCount : public Component {
public:
    void OnCollisionBegan(const Collision& c) override {
        ++began;
        others.push_back(c.collider);
    }
    void OnCollisionContinuing(const Collision&) override { ++continuing; }
    int began = 0, continuing = 0;
    std::vector<Collider*> others;
};

TEST(MeshSections, ABallOnASectionBorderTouchesOneCollider) {
    PhysicsTestContext ctx;
    RollingGround flat;
    for (glm::vec3& v : flat.vertices) v.y = 0.0f;
    MeshCollider& ground =
        ctx.GetWorld().CreateObject("Ground").AddComponent<MeshCollider>(flat.vertices, flat.indices);
    // On the border at x = 0, where it touches the triangles of two sections.
    RigidBody& ball = ctx.CreateSphere("Ball", {0, 0.5f, 0.7f});
    CollisionCount& log = ball.Object().AddComponent<CollisionCount>();
    ctx.Simulate(1.0);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.01f);
    EXPECT_EQ(log.began, 1);
    EXPECT_EQ(log.continuing, 49) << "one collision a step, not one per section";
    EXPECT_EQ(log.others, std::vector<Collider*>{&ground});
}

/// A body of two parts over a sectioned mesh skips the mesh's triangles while none is near it:
/// dropped at a few places, it must still land on the mesh, hear the landing and rest there.
TEST(MeshSections, ABodyOfTwoPartsLandsAndRestsOnTheMesh) {
    PhysicsTestContext ctx;
    MeshCollider& ground = AddGround(ctx, false);
    for (const glm::vec3 at : {glm::vec3(0.3f, 4.0f, 0.4f), glm::vec3(-40.0f, 6.0f, 57.0f), glm::vec3(71.0f, 3.0f, -9.0f)}) {
        RigidBody& body = ctx.CreateBox("Cart", at, glm::vec3(1.6f, 0.5f, 3.0f), 800.0f);
        SceneObject& roof = ctx.GetWorld().CreateObject("Roof", &body.Object());
        roof.GetTransform().SetLocalPosition({0, 0.5f, -0.3f});
        roof.AddComponent<BoxCollider>(glm::vec3(1.2f, 0.5f, 1.5f));
        body.SetVelocity({0.0f, -5.0f, 0.0f});
        CollisionCount& log = body.Object().AddComponent<CollisionCount>();
        ctx.Simulate(3.0);
        EXPECT_EQ(log.others.size(), 1u) << at.x;
        EXPECT_LT(glm::length(body.Velocity()), 0.05f) << at.x;
        const glm::vec3 p = body.Position();
        float surface = -100.0f;
        for (const RaycastHit& hit : ctx.Physics().RaycastAll({p.x, 50.0f, p.z}, {0, -1, 0}, 100.0f)) {
            if (hit.collider == &ground) surface = hit.point.y;
        }
        EXPECT_GT(p.y, surface) << at.x << ": on the mesh, not through it";
        EXPECT_LT(p.y, surface + 2.0f) << at.x;
        ctx.GetWorld().Destroy(body.Object());
        ctx.Step();
    }
}

}  // namespace
}  // namespace gf::test
