#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "physics/PhysicsTestContext.h"
#include "physics/TestCar.h"
#include "platform/math/Random.h"
#include "platform/physics/MeshCollider.h"

namespace gf::test {
namespace {

constexpr float kG = 9.81f;

/// The car on flat ground, wheels just touching.
struct FlatCar {
    PhysicsTestContext ctx;
    TestCar car;
    explicit FlatCar(float height = TestCar::kTouchHeight) {
        ctx.CreateGround();
        car = BuildTestCar(ctx.GetWorld(), {0, height, 0});
    }
    /// Drives with `torque` on every wheel until the forward speed reaches `speed`.
    void DriveUpTo(float speed, float torque = 6000.0f, double limit = 30.0) {
        car.SetBrake(0.0f);
        car.SetMotor(torque);
        for (double t = 0; t < limit && car.ForwardSpeed() < speed; t += Time::kFixedStep) ctx.Step();
        car.SetMotor(0.0f);
    }
};

TEST(WheelCollider, SettlesToASteadyRideHeight) {
    FlatCar f(TestCar::kRestHeight + 0.05f);  // put down a little high, as content places cars
    f.ctx.Simulate(2.0);
    EXPECT_LT(std::fabs(f.car.body->Velocity().y), 0.01f);
    const float height = f.car.Position().y;
    f.ctx.Simulate(1.0);
    EXPECT_NEAR(f.car.Position().y, height, 0.002f) << "steady";
    // Static load per wheel 1500·9.81/4 on a 25000 N/m spring: about 0.147 m of the 0.2 m travel.
    for (WheelCollider* wheel : f.car.wheels) {
        EXPECT_NEAR(wheel->Compression(), TestCar::kMass * kG / 4.0f / 25000.0f, 0.01f);
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, TestCar::kMass * kG / 4.0f, 150.0f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_EQ(hit.collider, f.ctx.GetWorld().Find("Ground")->GetComponent<Collider>());
    }
    EXPECT_FALSE(f.car.body->IsSleeping());
}

TEST(WheelCollider, AGroundHitForgetsAColliderDestroyedAfterTheStep) {
    FlatCar f(TestCar::kRestHeight);
    f.ctx.Simulate(0.5);
    // Destroyed at the end of the next frame, after that frame's step found it under every wheel:
    // what game code reads from the hit before the following step must not be the freed collider.
    f.ctx.GetWorld().Destroy(*f.ctx.GetWorld().Find("Ground"));
    f.ctx.Step();
    for (WheelCollider* wheel : f.car.wheels) {
        WheelHit hit;
        wheel->GetGroundHit(hit);
        EXPECT_TRUE(hit.collider == nullptr) << wheel->Object().Name();
    }
}

/// The car at rest on a slope rising toward +Z.
struct SlopeCar {
    PhysicsTestContext ctx;
    TestCar car;
    explicit SlopeCar(float degrees) {
        const glm::quat slope = glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0));
        SceneObject& ground = ctx.GetWorld().CreateObject("Slope");
        ground.GetTransform().SetPositionAndRotation(slope * glm::vec3(0, -0.5f, 0), slope);
        ground.AddComponent<BoxCollider>(glm::vec3(200.0f, 1.0f, 200.0f));
        car = BuildTestCar(ctx.GetWorld(), slope * glm::vec3(0, TestCar::kTouchHeight, 0), slope);
    }
    /// How far the car moves in `seconds` after a second of settling.
    float Drift(double seconds) {
        ctx.Simulate(1.0);
        const glm::vec3 start = car.Position();
        ctx.Simulate(seconds);
        return glm::length(car.Position() - start);
    }
};

TEST(WheelCollider, BrakedCarHoldsOnA15DegreeSlope) {
    SlopeCar s(15.0f);
    s.car.SetBrake(8000.0f);
    EXPECT_LT(s.Drift(5.0), 0.01f);
}

TEST(WheelCollider, ACarAtRestWithNoMotorTorqueHoldsUntilTheMotorPulls) {
    // No brake: the wheels still hold a standing car while no torque drives them, as a car in
    // gear with the engine off would; any torque lets go.
    SlopeCar idle(5.0f);
    EXPECT_LT(idle.Drift(3.0), 0.01f);
    SlopeCar pulled(5.0f);
    pulled.car.SetMotor(400.0f);
    EXPECT_GT(pulled.Drift(3.0), 0.5f);
}

TEST(WheelCollider, FullTorqueLaunchHasNoChatter) {
    FlatCar f;
    f.ctx.Simulate(1.0);
    // The controller's first-gear torque builds up as T + 0.9·previous toward ten times T.
    float torque = 0.0f;
    float previous = f.car.ForwardSpeed();
    float worst = 0.0f;
    for (int i = 0; i < 150; ++i) {
        torque = 120.0f * 9.0f * 0.6f + 0.9f * torque;
        f.car.SetMotor(torque);
        f.ctx.Step();
        const float speed = f.car.ForwardSpeed();
        worst = std::max(worst, std::fabs(speed - previous) / static_cast<float>(Time::kFixedStep));
        previous = speed;
    }
    EXPECT_GT(previous, 20.0f) << "it accelerates";
    EXPECT_LT(worst, 3.0f * kG);
}

TEST(WheelCollider, RpmMatchesGroundSpeedWhileRolling) {
    FlatCar f;
    f.ctx.Simulate(1.0);
    f.DriveUpTo(15.0f);
    f.car.SetMotor(200.0f);
    f.ctx.Simulate(1.0);
    const float speed = f.car.ForwardSpeed();
    ASSERT_GT(speed, 10.0f);
    for (WheelCollider* wheel : f.car.wheels) {
        const float tread = wheel->Rpm() * glm::two_pi<float>() * TestCar::kRadius / 60.0f;
        EXPECT_NEAR(tread, speed, 0.05f * speed);
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_LT(hit.forwardSlip, 0.0f) << "a driven wheel slips negative";
    }
}

TEST(WheelCollider, PositiveSteerTurnsTowardPlusX) {
    FlatCar f;
    f.ctx.Simulate(0.5);
    f.DriveUpTo(10.0f);
    f.car.SetMotor(500.0f);
    f.car.SetSteer(15.0f);
    f.ctx.Simulate(2.0);
    EXPECT_GT(f.car.Position().x, 1.0f);
    EXPECT_GT(f.car.Forward().x, 0.2f);
    WheelHit hit;
    ASSERT_TRUE(f.car.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardDir.x, 0.0f) << "the steered wheel rolls toward +X";
}

TEST(WheelCollider, BrakingFrom30StopsTheCar) {
    FlatCar f;
    f.ctx.Simulate(0.5);
    f.DriveUpTo(30.0f);
    ASSERT_GE(f.car.ForwardSpeed(), 30.0f);
    const float startZ = f.car.Position().z;
    f.car.SetBrake(8000.0f);
    f.ctx.Simulate(5.0);
    EXPECT_LT(glm::length(f.car.body->Velocity()), 0.05f);
    EXPECT_LT(f.car.Position().z - startZ, 80.0f);
    for (WheelCollider* wheel : f.car.wheels) EXPECT_NEAR(wheel->Rpm(), 0.0f, 1.0f);
}

TEST(WheelCollider, GroundWithHalfTheGripTakesAboutTwiceTheDistanceToStop) {
    auto stoppingDistance = [](float grip) {
        PhysicsTestContext ctx;
        ctx.CreateGround().SetGrip(grip);
        TestCar car = BuildTestCar(ctx.GetWorld(), {0, TestCar::kTouchHeight, 0});
        ctx.Simulate(0.5);
        car.SetMotor(6000.0f);
        for (double t = 0; t < 30.0 && car.ForwardSpeed() < 20.0f; t += Time::kFixedStep) ctx.Step();
        car.SetMotor(0.0f);
        const float startZ = car.Position().z;
        car.SetBrake(30000.0f);  // locked wheels: the stop is all tyre grip
        ctx.Simulate(8.0);
        EXPECT_LT(glm::length(car.body->Velocity()), 0.1f) << grip;
        return car.Position().z - startZ;
    };
    const float asphalt = stoppingDistance(1.0f);
    const float gravel = stoppingDistance(0.5f);
    EXPECT_GT(gravel, 1.6f * asphalt);
    EXPECT_LT(gravel, 2.5f * asphalt);
}

TEST(WheelCollider, KerbAt60DoesNotTunnel) {
    FlatCar f;
    // A 0.15 m step up across the road, 200 m ahead, going on for 300 m.
    SceneObject& kerb = f.ctx.GetWorld().CreateObject("Kerb");
    kerb.GetTransform().SetPosition({0, 0.075f, 350.0f});
    kerb.AddComponent<BoxCollider>(glm::vec3(40.0f, 0.15f, 300.0f));
    f.ctx.Simulate(0.5);
    f.DriveUpTo(60.0f, 10000.0f);
    ASSERT_GE(f.car.ForwardSpeed(), 60.0f);
    ASSERT_LT(f.car.Position().z, 190.0f) << "reached speed before the kerb";
    f.car.SetMotor(0.0f);
    while (f.car.Position().z < 260.0f) f.ctx.Step();
    f.ctx.Simulate(0.5);
    EXPECT_GT(f.car.Position().z, 270.0f);
    for (WheelCollider* wheel : f.car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit)) << wheel->Object().Name();
        EXPECT_EQ(&hit.collider->Object(), &kerb);
        EXPECT_NEAR(hit.point.y, 0.15f, 0.01f);
    }
    EXPECT_GT(f.car.Position().y, 0.15f + 0.5f);
}

/// A wheel's rays look only at the objects found once around all of its body's wheels; what they
/// hit must be what a plain ray query finds: on a mesh cut into sections, on kerbs that are
/// boxes of their own, and on a plank carried by a kinematic body.
TEST(WheelCollider, GroundHitIsTheNearestHitAlongTheWheelRay) {
    PhysicsTestContext ctx;
    World& world = ctx.GetWorld();
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    constexpr int kCells = 60;  // 2 m cells: 7,200 triangles, cut into sections
    for (int i = 0; i <= kCells; ++i) {
        for (int k = 0; k <= kCells; ++k) {
            const float x = 2.0f * static_cast<float>(i) - kCells, z = 2.0f * static_cast<float>(k) - kCells;
            vertices.emplace_back(x, 0.3f * std::sin(0.4f * x) + 0.2f * std::cos(0.3f * z), z);
        }
    }
    for (std::uint32_t i = 0; i < kCells; ++i) {
        for (std::uint32_t k = 0; k < kCells; ++k) {
            const std::uint32_t a = i * (kCells + 1) + k, b = a + kCells + 1;
            indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    }
    world.CreateObject("Ground").AddComponent<MeshCollider>(vertices, indices);
    for (float z : {-12.0f, 3.0f, 17.0f}) ctx.CreateStatic<BoxCollider>("Kerb", {0, 0.4f, z}, glm::vec3(60, 0.25f, 1.5f));
    SceneObject& plank = world.CreateObject("Plank");
    plank.GetTransform().SetPosition({8.0f, 0.55f, 0.0f});
    plank.AddComponent<RigidBody>().SetKinematic(true);
    plank.AddComponent<BoxCollider>(glm::vec3(6, 0.1f, 60));

    TestCar car = BuildTestCar(world, {0, 1.4f, -25.0f});
    constexpr int kOwnLayer = 9;  // the car's own box, left out of the plain queries below
    car.root->SetLayer(kOwnLayer);
    std::map<std::string, int> met;  // grounded wheel-steps by what they stood on
    for (int step = 0; step < 1200; ++step) {
        car.SetMotor(car.ForwardSpeed() < 12.0f ? 3000.0f : 0.0f);
        car.SetSteer(25.0f * std::sin(0.004f * static_cast<float>(step)));
        std::array<std::optional<RaycastHit>, 4> expected;
        for (std::size_t w = 0; w < 4; ++w) {
            const Transform& mount = car.wheels[w]->Object().GetTransform();
            expected[w] = ctx.Physics().Raycast(mount.Position(), mount.Rotation() * glm::vec3(0, -1, 0),
                                                TestCar::kTravel + TestCar::kRadius, ~(1u << kOwnLayer));
        }
        ctx.Step();
        for (std::size_t w = 0; w < 4; ++w) {
            WheelHit hit;
            const bool found = car.wheels[w]->GetGroundHit(hit);
            ASSERT_EQ(found, expected[w].has_value()) << "step " << step << " wheel " << w;
            if (!found) continue;
            ++met[hit.collider->Object().Name()];
            EXPECT_EQ(hit.collider, expected[w]->collider) << "step " << step << " wheel " << w;
            EXPECT_LT(glm::length(hit.point - expected[w]->point), 1e-3f) << "step " << step << " wheel " << w;
        }
    }
    EXPECT_GT(met["Ground"], 2000);
    EXPECT_GT(met["Kerb"], 20);
    EXPECT_GT(met["Plank"], 20);
}

/// Ten minutes of changing inputs, with a fixed seed.
std::vector<BodyState> RandomDrive(std::uint32_t seed, std::vector<float>* rpms = nullptr) {
    FlatCar f;
    Random random(seed);
    for (int step = 0; step < 30000; ++step) {
        if (step % 50 == 0) {
            f.car.SetMotor(random.Range(-3000.0f, 10800.0f));
            f.car.SetBrake(random.Value() < 0.3f ? 8000.0f : (random.Value() < 0.5f ? 1000.0f : 0.0f));
            const float steer = random.Range(-1.0f, 1.0f);
            f.car.SetSteer(steer * 25.0f);
            const float base = random.Range(0.01f, 1.7f);
            const float extra = random.Range(0.0f, 10.0f);
            const float stiffness = 2.0f / (base + extra);
            for (WheelCollider* w : f.car.wheels) {
                w->forwardFriction.stiffness = stiffness;
                w->sidewaysFriction.stiffness = stiffness;
                w->sidewaysFriction.extremumSlip = std::fabs(steer) + 0.1f;
            }
        }
        // Beyond 1 km, moving outward, the car brakes (every step, not only when the inputs
        // change: a second of drive is enough to creep outward), so the ground never ends.
        if (glm::length(f.car.Position()) > 1000.0f && glm::dot(f.car.body->Velocity(), f.car.Position()) > 0.0f) {
            f.car.SetMotor(0.0f);
            f.car.SetBrake(8000.0f);
        }
        for (WheelCollider* w : f.car.wheels) {
            WheelHit hit;
            if (!w->GetGroundHit(hit)) f.car.body->AddForce({0, -5000, 0});
            // The controller's forward limit: no drive from 220 displayed (81 m/s) on.
            if (std::fabs(f.car.ForwardSpeed()) * 2.7f >= 220.0f) w->motorTorque = 0.0f;
        }
        f.ctx.Step();
    }
    if (rpms) {
        for (WheelCollider* w : f.car.wheels) rpms->push_back(w->Rpm());
    }
    return f.ctx.Physics().DumpBodies();
}

bool AllFinite(const BodyState& s) {
    const float values[] = {s.position.x,        s.position.y,        s.position.z,       s.rotation.w, s.rotation.x,
                            s.rotation.y,        s.rotation.z,        s.velocity.x,       s.velocity.y, s.velocity.z,
                            s.angularVelocity.x, s.angularVelocity.y, s.angularVelocity.z};
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

TEST(WheelCollider, TenMinutesOfRandomInputsRepeatExactlyWithoutNaN) {
    std::vector<float> rpmsA, rpmsB;
    const auto a = RandomDrive(7, &rpmsA);
    const auto b = RandomDrive(7, &rpmsB);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(AllFinite(a[0]));
    for (float rpm : rpmsA) EXPECT_TRUE(std::isfinite(rpm));
    EXPECT_GT(a[0].position.y, -1.0f) << "still on the ground";
    EXPECT_EQ(std::memcmp(&a[0].position, &b[0].position, sizeof(glm::vec3)), 0);
    EXPECT_EQ(std::memcmp(&a[0].rotation, &b[0].rotation, sizeof(glm::quat)), 0);
    EXPECT_EQ(std::memcmp(&a[0].velocity, &b[0].velocity, sizeof(glm::vec3)), 0);
    EXPECT_EQ(std::memcmp(&a[0].angularVelocity, &b[0].angularVelocity, sizeof(glm::vec3)), 0);
    EXPECT_EQ(std::memcmp(rpmsA.data(), rpmsB.data(), rpmsA.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace gf::test
