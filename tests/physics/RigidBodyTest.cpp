/*
 * Runs rigid bodies through small physics scenes and compares the poses and velocities they end
 * with to values worked out by hand. Scenes are built in a fresh PhysicsTestContext, so nothing
 * carries over from one to the next; bodies are set up, acted on, stepped and then read. The
 * expected numbers rest on a step of 0.02 s and, unless a test says otherwise, on a 1 kg box with
 * 1 m edges. The misuse handler is the one thing set outside the context, and the last test puts
 * the previous one back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "physics/PhysicsTestContext.h"
#include "platform/base/Handle.h"
#include "platform/base/Log.h"

namespace gf::test {
namespace {

TEST(RigidBody, BoxComesToRestOnGround) {
    PhysicsTestContext ctx;
    ctx.CreateGround();
    RigidBody& box = ctx.CreateBox("Box", {0, 2, 0});
    ctx.Simulate(4.0);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box.Velocity()), 0.01f);
    EXPECT_NEAR(box.Object().GetTransform().Position().y, box.Position().y, 1e-6f) << "transform follows the body";
    // Compares only the body's up axis with the world's, so a box that turned about the vertical
    // still passes while a tipped one fails.
    EXPECT_NEAR(glm::dot(box.Rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
}

TEST(RigidBody, ForceModesGiveTheirVelocityChange) {
    // Each mode's one-step effect on a 2 kg body with gravity off: (mode, vector, expected Δv).
    struct Case {
        ForceMode mode;
        float value;
        float expected;
    };
    // Force and Impulse are divided by the 2 kg, Force and Acceleration are multiplied by the 0.02
    // s step, which gives 1, 2, 1.5 and 3 m/s in turn.
    const Case cases[] = {
        {ForceMode::Force, 100.0f, 100.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 100.0f, 100.0f * 0.02f},
        {ForceMode::Impulse, 3.0f, 1.5f},
        {ForceMode::VelocityChange, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        PhysicsTestContext ctx;
        RigidBody& body = ctx.CreateBox("Body", {0, 0, 0}, glm::vec3(1.0f), 2.0f);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        ctx.Step();
        body.AddForce({c.value, 0, 0}, c.mode);
        ctx.Step();
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);
    }
}

TEST(RigidBody, ExplosionPushesAwayAndUpWithLinearFalloff) {
    PhysicsTestContext ctx;
    RigidBody& near = ctx.CreateBox("Near", {2, 0, 0});
    RigidBody& far = ctx.CreateBox("Far", {-5, 0, 0});
    RigidBody& outside = ctx.CreateBox("Outside", {0, 0, 20});
    for (RigidBody* b : {&near, &far, &outside}) b->SetUseGravity(false);
    ctx.Step();
    for (RigidBody* b : {&near, &far, &outside})
        b->AddExplosionForce(100.0f, {0, 0, 0}, 10.0f, 1.0f, ForceMode::Impulse);
    ctx.Step();
    EXPECT_GT(near.Velocity().x, 0.0f);
    EXPECT_GT(near.Velocity().y, 0.0f) << "the upwards modifier lifts";
    EXPECT_LT(far.Velocity().x, 0.0f);
    EXPECT_GT(far.Velocity().y, 0.0f);
    // Far's closest point is 4.5 m from the centre, so the same falloff leaves it about 55 m/s
    // against Near's 85.
    EXPECT_GT(glm::length(near.Velocity()), glm::length(far.Velocity())) << "falloff with distance";
    // Near's closest point is 1.5 m from the centre: 100 · (1 − 0.15) N·s on 1 kg.
    EXPECT_NEAR(glm::length(near.Velocity()), 85.0f, 0.5f);
    // The closest face is 19.5 m away, past the 10 m radius, so the velocity must be exactly zero
    // and not merely small.
    EXPECT_EQ(outside.Velocity(), glm::vec3(0.0f));
}

TEST(RigidBody, MovedTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsTestContext ctx;
    RigidBody& body = ctx.CreateBox("Body", {0, 0, 0});
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    ctx.Step();
    body.Object().GetTransform().SetPosition({10, 5, 0});
    ctx.Step();
    // The step starts from the new place and then adds 1 m/s · 0.02 s, hence 10.02; the jump
    // itself must not count as motion.
    EXPECT_NEAR(body.Position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(body.Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBody, InterpolatesBetweenTheLastTwoSteps) {
    PhysicsTestContext ctx;
    RigidBody& body = ctx.CreateBox("Body", {0, 0, 0});
    body.SetUseGravity(false);
    body.SetVelocity({5, 0, 0});
    ctx.Step();
    ctx.Step();
    const float last = body.Position().x;
    EXPECT_NEAR(body.InterpolatedPosition(1.0f).x, last, 1e-6f);
    // At 5 m/s one step covers 0.1 m, so 0 gives the pose before the last step and 0.5 the point
    // halfway.
    EXPECT_NEAR(body.InterpolatedPosition(0.0f).x, last - 0.1f, 1e-4f);
    EXPECT_NEAR(body.InterpolatedPosition(0.5f).x, last - 0.05f, 1e-4f);
}

TEST(RigidBody, CentreOfMassMovesTheBalancePointNotTheObject) {
    PhysicsTestContext ctx;
    RigidBody& body = ctx.CreateBox("Body", {0, 3, 0});
    body.SetUseGravity(false);
    ctx.Step();
    body.SetCenterOfMass({0, -1, 0});
    // Setting the same offset again must change nothing: if offsets added up, the world centre
    // would end at y = 1 instead of 2.
    body.SetCenterOfMass({0, -1, 0});
    ctx.Step();
    EXPECT_NEAR(body.Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(body.WorldCenterOfMass().y, 2.0f, 1e-5f);
    // A push at the object's origin now turns the body about the lower centre.
    body.AddForceAtPosition({1, 0, 0}, {0, 3, 0}, ForceMode::Impulse);
    ctx.Step();
    // The push along x acts 1 m above the centre, so the spin is about negative z; the absolute
    // value drops that sign.
    EXPECT_GT(std::fabs(body.AngularVelocity().z), 0.1f);
}

TEST(RigidBody, KinematicBodyFollowsMovePositionAndPushes) {
    PhysicsTestContext ctx;
    ctx.CreateGround();
    RigidBody& pusher = ctx.CreateBox("Pusher", {-2, 0.5f, 0});
    pusher.SetKinematic(true);
    RigidBody& box = ctx.CreateBox("Box", {0, 0.5f, 0});
    // Fifty moves of 0.04 m take the pusher from x = -2 to 0, with a new target given before each
    // step.
    for (int i = 1; i <= 50; ++i) {
        pusher.MovePosition({-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0});
        ctx.Step();
    }
    EXPECT_NEAR(pusher.Position().x, 0.0f, 1e-4f);
    // The pusher's front face ends at x = 0.5 and the box reaches 0.5 m either side of its centre,
    // so contact puts it near 1.0; 0.9 leaves some slack.
    EXPECT_GT(box.Position().x, 0.9f) << "pushed ahead of the kinematic body";
}

TEST(RigidBody, DumpListsBodiesInOrderAsJson) {
    PhysicsTestContext ctx;
    ctx.CreateBox("First", {0, 0, 0}).SetUseGravity(false);
    // Without gravity the step leaves the positions untouched, which the exact comparison and the
    // text [5,0,0] below depend on.
    ctx.CreateBox("Second \"quoted\"", {5, 0, 0}).SetUseGravity(false);
    ctx.Step();
    const auto bodies = ctx.Physics().DumpBodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].name, "First");
    EXPECT_EQ(bodies[1].position, glm::vec3(5, 0, 0));
    const std::string json = ctx.Physics().DumpBodiesJson();
    // The quotes in the name must come out escaped, and the position must follow the name
    // directly.
    EXPECT_NE(json.find("\"name\":\"Second \\\"quoted\\\"\",\"position\":[5,0,0]"), std::string::npos) << json;
}

}  // namespace
}  // namespace gf::test

namespace gf::test {
namespace {

TEST(RigidBody, NonFiniteArgumentsAndEmptyHandlesAreReportedAndSkipped) {
    std::vector<std::string> misuse;
    MisuseHandler previous = SetMisuseHandler([&](std::string_view m) { misuse.emplace_back(m); });
    PhysicsTestContext ctx;
    RigidBody& body = ctx.CreateBox("Crate", {0, 0, 0});
    body.SetUseGravity(false);
    ctx.Step();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body.SetVelocity({nan, 0, 0});
    body.AddForce({0, std::numeric_limits<float>::infinity(), 0});
    body.AddExplosionForce(10.0f, {0, 0, 0}, nan);
    ctx.Step();
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f)) << "nothing of the bad calls reached the body";
    // One report for each of the three bad calls; the assertion also guards the indexing that
    // follows.
    ASSERT_EQ(misuse.size(), 3u);
    EXPECT_NE(misuse[0].find("SetVelocity on \"Crate\""), std::string::npos) << misuse[0];

    Ref<RigidBody> handle(body);
    ctx.GetWorld().Destroy(body.Object());
    ctx.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.operator->(), nullptr);
    // Testing the handle as a bool reports nothing, while operator-> returns null and adds the
    // fourth report.
    EXPECT_EQ(misuse.size(), 4u) << "reaching through the emptied handle is reported";
    SetMisuseHandler(std::move(previous));
}

}  // namespace
}  // namespace gf::test
