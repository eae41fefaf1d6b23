// One physics step with five cars (twenty wheels) on a 2 km track mesh, against the same
// five cars built on Bullet's own btRaycastVehicle as the yardstick.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>

#include "../tests/physics/TestCar.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr int kCars = 5;
constexpr float kTrackLength = 2000.0f;
constexpr float kTrackRadius = kTrackLength / glm::two_pi<float>();
constexpr float kTrackWidth = 14.0f;
constexpr int kSegments = 1000;
constexpr float kStep = 0.02f;
constexpr float kDriveTorque = 800.0f;
constexpr float kCruise = 20.0f;

/// A flat ring road: vertices alternate inner and outer edge, two triangles per segment.
struct TrackMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    TrackMesh() {
        for (int i = 0; i <= kSegments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
            vertices.push_back(out * (kTrackRadius - kTrackWidth * 0.5f));
            vertices.push_back(out * (kTrackRadius + kTrackWidth * 0.5f));
        }
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
};

/// Where car k starts: on the ring, facing along it.
void StartPose(int k, glm::vec3& position, glm::quat& rotation) {
    const float a = glm::two_pi<float>() * static_cast<float>(k) / kCars;
    position = glm::vec3(std::sin(a), 0.0f, std::cos(a)) * kTrackRadius;
    position.y = gf::test::TestCar::kTouchHeight;
    rotation = glm::angleAxis(a + glm::half_pi<float>(), glm::vec3(0, 1, 0));
}

// --- Ours ------------------------------------------------------------------------------

struct OurScene {
    gf::World world;
    std::vector<gf::test::TestCar> cars;
    OurScene() {
        world.EmplaceService<gf::PhysicsWorld>();
        TrackMesh track;
        world.CreateObject("Track").AddComponent<gf::MeshCollider>(track.vertices, track.indices);
        for (int k = 0; k < kCars; ++k) {
            glm::vec3 position;
            glm::quat rotation;
            StartPose(k, position, rotation);
            gf::test::TestCar car = gf::test::BuildTestCar(world, position, rotation);
            car.SetMotor(kDriveTorque);
            car.SetSteer(glm::degrees(std::atan(2.8f / kTrackRadius)));  // the ring turns right
            cars.push_back(car);
        }
        for (int i = 0; i < 50; ++i) Step();
    }
    /// Drives at about kCruise: torque below it, none above.
    void Step() {
        for (gf::test::TestCar& car : cars) car.SetMotor(car.ForwardSpeed() < kCruise ? kDriveTorque : 0.0f);
        world.RunFrame(kStep);
    }
};

void BM_OurWheels_5Cars(benchmark::State& state) {
    OurScene scene;
    for (auto _ : state) scene.Step();
    state.counters["speed_m_s"] = scene.cars[0].ForwardSpeed();
    state.counters["height_m"] = scene.cars[0].Position().y;
}
BENCHMARK(BM_OurWheels_5Cars);

// --- Bullet's raycast vehicle --------------------------------------------------------

struct BulletScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> trackShape;
    std::unique_ptr<btRigidBody> track;  // Bullet's vehicle ray only stands on rigid bodies
    btBoxShape chassisBox{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassisShape;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BulletScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        TrackMesh mesh;
        for (const glm::vec3& v : mesh.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        indices.assign(mesh.indices.begin(), mesh.indices.end());
        arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh.vertices.size()), vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        trackShape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        track =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, trackShape.get()));
        world.addRigidBody(track.get());
        // The chassis frame sits at the centre of mass, 0.8 m below the box centre.
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)), &chassisBox);
        for (int k = 0; k < kCars; ++k) AddCar(k);
        for (int i = 0; i < 50; ++i) Step();
    }

    void AddCar(int k) {
        glm::vec3 position;
        glm::quat rotation;
        StartPose(k, position, rotation);
        const btScalar mass = gf::test::TestCar::kMass;
        btVector3 inertia;
        chassisBox.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &chassisShape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        const btQuaternion q(rotation.x, rotation.y, rotation.z, rotation.w);
        const btVector3 origin(position.x, position.y, position.z);
        body->setCenterOfMassTransform(btTransform(q, origin + quatRotate(q, btVector3(0, -0.8f, 0))));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet's suspension constants are per kilogram of chassis.
        tuning.m_suspensionStiffness = 25000.0f / mass;
        tuning.m_suspensionDamping = 1500.0f / mass;
        tuning.m_suspensionCompression = tuning.m_suspensionDamping;
        tuning.m_maxSuspensionTravelCm = 20.0f;
        tuning.m_frictionSlip = 2.0f;
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            const btVector3 mount(w % 2 ? -0.8f : 0.8f, 0.8f - 0.2f, w < 2 ? 1.4f : -1.4f);
            vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.4f, tuning, w < 2);
            vehicle->setSteeringValue(w < 2 ? std::atan(2.8f / kTrackRadius) : 0.0f, w);
        }
        world.addAction(vehicle.get());
        bodies.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
    }

    ~BulletScene() {
        for (auto& vehicle : vehicles) world.removeAction(vehicle.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeRigidBody(track.get());
    }

    void Step() {
        for (auto& vehicle : vehicles) {
            const btScalar force = vehicle->getCurrentSpeedKmHour() / 3.6f < kCruise ? kDriveTorque / 0.4f : 0.0f;
            for (int w = 0; w < 4; ++w) vehicle->applyEngineForce(force, w);
        }
        world.stepSimulation(kStep, 1, kStep);
    }
};

void BM_BulletRaycastVehicle_5Cars(benchmark::State& state) {
    BulletScene scene;
    for (auto _ : state) scene.Step();
    state.counters["speed_m_s"] = scene.vehicles[0]->getCurrentSpeedKmHour() / 3.6f;
    state.counters["height_m"] = scene.bodies[0]->getCenterOfMassPosition().y() + 0.8f;
}
BENCHMARK(BM_BulletRaycastVehicle_5Cars);

/// Console output plus the mean time per step of each run, for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_OurWheels_5Cars");
    const auto bullet = reporter.times.find("BM_BulletRaycastVehicle_5Cars");
    if (ours != reporter.times.end() && bullet != reporter.times.end() && bullet->second > 0.0) {
        std::printf("physics step, 5 cars on a 2 km track: ours %.1f us, btRaycastVehicle %.1f us, ratio %.2f\n",
                    ours->second / 1e3, bullet->second / 1e3, ours->second / bullet->second);
    }
    benchmark::Shutdown();
    return 0;
}
