/*
 * Checks the ray and sphere queries of the physics world against small scenes whose answers can be
 * worked out by hand. Each test builds its own context, places its objects and runs one step
 * before the first query. Three of the ray tests share one row of boxes, so that the nearest,
 * all-hits and any-hit queries are asked about the same scene. The other tests build scenes for
 * equal distances, compound bodies and sphere overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics/PhysicsTestContext.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace gf::test {
namespace {

// Gives a mask of one layer: Bit(3) is 8, and ~Bit(3) lets through every layer but 3. The layer
// must lie in 0 to 31, or the shift is undefined.
std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

/// Boxes along +X: a trigger at 2, "Blue" on layer 3 at 5, "Red" at 10 (a body), "Far" at 15.
struct Lane {
    PhysicsTestContext ctx;
    // The boxes are one metre wide, so a ray from the origin along +X meets their near faces at
    // 1.5, 4.5, 9.5 and 14.5.
    Lane() {
        ctx.CreateStatic<BoxCollider>("Gate", {2, 0, 0}).SetTrigger(true);
        ctx.CreateStatic<BoxCollider>("Blue", {5, 0, 0}).Object().SetLayer(3);
        // Without gravity the step below does not pull the body off the axis the rays run along.
        ctx.CreateBox("Red", {10, 0, 0}).SetUseGravity(false);
        ctx.CreateStatic<BoxCollider>("Far", {15, 0, 0});
        ctx.Step();
    }
};

TEST(Raycast, NearestHitHonouringMaskAndTriggers) {
    Lane lane;
    PhysicsWorld& physics = lane.ctx.Physics();
    const struct {
        std::uint32_t mask;
        bool triggers;
        const char* name;
        float distance;
    } cases[] = {
        {kAllLayers, false, "Blue", 4.5f}, {kAllLayers, true, "Gate", 1.5f}, {kAllLayers & ~Bit(3), false, "Red", 9.5f},
        {Bit(3), false, "Blue", 4.5f},     {Bit(7), false, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        // The direction has length 2, yet the expected distances are in metres (4.5 for Blue, not
        // 2.25), so the length of the direction must not scale the result.
        const auto hit = physics.Raycast({0, 0, 0}, {2, 0, 0}, 100.0f, c.mask, c.triggers);
        // A null name marks a case that must miss; the loop moves on before the empty hit could be
        // read.
        if (!c.name) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->object->Name(), c.name);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    }
    const auto red = physics.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, ~Bit(3));
    ASSERT_TRUE(red);
    EXPECT_EQ(red->rigidBody, red->object->GetComponent<RigidBody>());
    // The trigger's face at 1.5 is within this reach, so the miss also shows that triggers are
    // left out by default.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 4.0f)) << "short of the first box";
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f)) << "no direction";
}

TEST(Raycast, AllHitsNearestFirstOncePerCollider) {
    Lane lane;
    const auto hits = lane.ctx.Physics().RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Blue", "Red", "Far"}));
    // Into a buffer the caller keeps: refilled, not appended to.
    std::vector<RaycastHit> buffer(5);
    // The buffer starts with five entries and must end with four: the trigger and the three solid
    // boxes.
    EXPECT_EQ(lane.ctx.Physics().RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, buffer, kAllLayers, true), 4u);
    EXPECT_EQ(buffer.front().object->Name(), "Gate");
    // A query that finds nothing must still empty the buffer, or the four earlier hits would pass
    // for new ones.
    EXPECT_EQ(lane.ctx.Physics().RaycastAll({0, 0, 0}, {-1, 0, 0}, 100.0f, buffer), 0u);
    EXPECT_TRUE(buffer.empty());
}

TEST(Raycast, NearestIsTheFirstOfAllHitsEvenOnTies) {
    // Faces that coincide: two boxes sharing their near face and a mesh lying in it, a body
    // behind; of equally near hits the nearest query names the one that all hits list first.
    PhysicsTestContext ctx;
    // Both boxes have their near face at 5.5 - 0.5 = 5, the plane the sheet lies in, while the
    // body's face is at 6.5.
    ctx.CreateStatic<BoxCollider>("A", {5.5f, 0, 0});
    ctx.CreateStatic<BoxCollider>("B", {5.5f, 0, 0.2f});
    ctx.CreateStatic<MeshCollider>("Sheet", {5, 0, 0}, std::vector<glm::vec3>{{0, -2, -2}, {0, -2, 2}, {0, 2, 0}},
                                   std::vector<std::uint32_t>{0, 1, 2});
    ctx.CreateBox("Body", {7.0f, 0, -0.3f}).SetUseGravity(false);
    ctx.Step();
    int rays = 0;
    for (float y = -0.45f; y <= 0.45f; y += 0.15f) {
        for (float z = -0.75f; z <= 0.75f; z += 0.15f) {
            const auto nearest = ctx.Physics().Raycast({0, y, z}, {1, 0, 0}, 20.0f);
            const auto all = ctx.Physics().RaycastAll({0, y, z}, {1, 0, 0}, 20.0f);
            ASSERT_EQ(nearest.has_value(), !all.empty());
            if (!nearest) continue;
            ++rays;
            EXPECT_EQ(nearest->collider, all.front().collider) << y << " " << z;
            // Compared without a tolerance: both queries must arrive at the very same distance.
            EXPECT_EQ(nearest->distance, all.front().distance);
        }
    }
    // Keeps the test from passing because the rays missed everything.
    EXPECT_GT(rays, 50);
}

TEST(Raycast, AnyHitAnswersWhetherSomethingIsInTheWay) {
    Lane lane;
    PhysicsWorld& physics = lane.ctx.Physics();
    EXPECT_TRUE(physics.RaycastAny({0, 0, 0}, {1, 0, 0}, 100.0f));
    EXPECT_FALSE(physics.RaycastAny({0, 0, 0}, {1, 0, 0}, 4.0f)) << "short of the first box";
    EXPECT_TRUE(physics.RaycastAny({0, 0, 0}, {1, 0, 0}, 4.0f, kAllLayers, true)) << "the trigger counts when asked";
    EXPECT_FALSE(physics.RaycastAny({0, 0, 0}, {1, 0, 0}, 100.0f, Bit(7)));
    EXPECT_FALSE(physics.RaycastAny({0, 0, 0}, {-1, 0, 0}, 100.0f));
    EXPECT_FALSE(physics.RaycastAny({0, 0, 0}, {0, 0, 0}, 100.0f)) << "no direction";
}

TEST(Raycast, HitsTheRightChildOfACompoundAndMeshes) {
    PhysicsTestContext ctx;
    SceneObject& body = ctx.GetWorld().CreateObject("Body");
    body.AddComponent<RigidBody>().SetUseGravity(false);
    body.AddComponent<BoxCollider>();
    SceneObject& arm = ctx.GetWorld().CreateObject("Arm", &body);
    // The body stands at the origin, so the sphere's centre is at height 3 and the ray below meets
    // it at x = -0.5, 4.5 from its start at -5.
    arm.GetTransform().SetLocalPosition({0, 3, 0});
    arm.AddComponent<SphereCollider>(0.5f);
    ctx.CreateStatic<MeshCollider>("Wall", {0, 0, 8}, std::vector<glm::vec3>{{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}},
                                   std::vector<std::uint32_t>{0, 1, 2});
    ctx.Step();
    const auto armHit = ctx.Physics().Raycast({-5, 3, 0}, {1, 0, 0}, 20.0f);
    ASSERT_TRUE(armHit);
    EXPECT_EQ(armHit->object, &arm);
    // The hit names the child that was struck as its object, but the parent's body as its rigid
    // body.
    EXPECT_EQ(&armHit->rigidBody->Object(), &body);
    EXPECT_NEAR(armHit->distance, 4.5f, 1e-3f);
    // This ray starts inside the body's own box, which must not be reported in place of the wall.
    const auto wallHit = ctx.Physics().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(wallHit);
    EXPECT_EQ(wallHit->object->Name(), "Wall");
    EXPECT_NEAR(wallHit->distance, 8.0f, 1e-3f);
}

// Sorted, so the order in which a query lists colliders does not matter; duplicates stay, so a
// collider reported twice fails the comparison.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders) names.push_back(c->Object().Name());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OverlapSphere, FindsExactlyTheCollidersInsideOrTouching) {
    PhysicsTestContext ctx;
    ctx.CreateStatic<SphereCollider>("Inside", {1, 0, 0}, 0.5f);
    ctx.CreateStatic<BoxCollider>("Touching", {3.5f, 0, 0});  // near face at x = 3
    // Its nearest edge is at x = 3.1, z = 1.5, about 3.44 from the origin and so beyond the radius
    // of 3.
    ctx.CreateStatic<BoxCollider>("Outside", {3.6f, 0, 2.0f});
    ctx.CreateStatic<CapsuleCollider>("Capsule", {0, 0, -2.5f}, 0.5f, 4.0f, 0);  // reaches z = -2
    ctx.CreateStatic<SphereCollider>("Beyond", {0, 5, 0}, 1.0f);
    ctx.CreateStatic<BoxCollider>("Zone", {0, 0, 0}, glm::vec3(0.5f)).SetTrigger(true);
    ctx.CreateStatic<BoxCollider>("Huge", {0, 0, 0}, glm::vec3(40.0f)).Object().SetLayer(4);  // encloses it all
    ctx.Physics().SetLayerCollision(4, 0, false);  // so the body is not pushed out of it
    RigidBody& body = ctx.CreateBox("Body", {-2.4f, 0, 0});
    body.SetUseGravity(false);
    ctx.Step();
    PhysicsWorld& physics = ctx.Physics();
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 3.0f, ~Bit(4))),
              (std::vector<std::string>{"Body", "Capsule", "Inside", "Touching"}));
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 3.0f, ~Bit(4), true)),
              (std::vector<std::string>{"Body", "Capsule", "Inside", "Touching", "Zone"}));
    // The sphere lies wholly inside this box, 17 m short of its faces, and must still count as
    // overlapping it.
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 3.0f, Bit(4))), (std::vector<std::string>{"Huge"}));
    // Only the trigger and the masked-out box reach this small sphere; the nearest other surface
    // starts at x = 0.5.
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.2f, ~Bit(4)).empty());
}

}  // namespace
}  // namespace gf::test
