// One physics step with five cars (twenty wheels) on a 2 km track mesh, against the same
// five cars built on Bullet's own btRaycastVehicle as the yardstick; then both from 1 to 16
// cars (time per step, the fixed part and the part per car) and the heap allocations of a
// steady step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>

#include "../tests/physics/TestCar.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call, even
// behind a defined() in the same condition.
#define GF_BENCH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// A compiler may pass both tests; defining the macro twice is legal because both definitions are
// identical.
#define GF_BENCH_SANITIZED 1
#endif

namespace {
// Atomic because any thread may allocate, and constant-initialised, so allocations made before
// main find it ready. It exists in sanitized builds too, where the code that reads it still has to
// compile.
std::atomic<long> heapAllocations{0};
}  // namespace

#ifndef GF_BENCH_SANITIZED
// Every heap allocation of this program, Bullet's included (its aligned allocator calls
// malloc, not operator new), is counted here. A sanitizer brings its own malloc, so a
// sanitized build counts nothing.
extern "C" void* __libc_malloc(std::size_t size);
// glibc's own entry points do the real work. Calling malloc from the replacement below would
// recurse without end. free is not replaced, since the blocks still come from glibc.
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);
extern "C" void* malloc(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size) {
    // Each call counts as one allocation, even when the block is resized in place.
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
#endif

namespace {

constexpr int kCars = 5;
constexpr float kTrackLength = 2000.0f;
// About 318.3 m, so the centre line of the road is 2 km long and each of the 1000 segments covers
// 2 m of it.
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
        // The loop includes kSegments, so the last vertex pair repeats the first position and the
        // ring closes without wrapping an index: 1001 pairs, 2002 vertices.
        for (int i = 0; i <= kSegments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
            vertices.push_back(out * (kTrackRadius - kTrackWidth * 0.5f));
            vertices.push_back(out * (kTrackRadius + kTrackWidth * 0.5f));
        }
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            // Segment 3 uses vertices 6, 7 (its start, inner and outer) and 8, 9 (its end). Both
            // triangles share the edge b-c and wind the same way.
            const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
};

/// Where car k of `cars` starts: on the ring, facing along it.
void StartPose(int k, int cars, glm::vec3& position, glm::quat& rotation) {
    // Cars are spread evenly: five stand 72 degrees, or 400 m, apart, and sixteen still have 125 m
    // between them.
    const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(cars);
    position = glm::vec3(std::sin(a), 0.0f, std::cos(a)) * kTrackRadius;
    position.y = gf::test::TestCar::kTouchHeight;
    // The extra quarter turn makes local +z the tangent. At a = 0 the car stands at (0, 0, radius)
    // and faces +x, the direction in which a grows.
    rotation = glm::angleAxis(a + glm::half_pi<float>(), glm::vec3(0, 1, 0));
}

// --- Ours ------------------------------------------------------------------------------

struct OurScene {
    gf::World world;
    std::vector<gf::test::TestCar> cars;
    explicit OurScene(int count = kCars) {
        world.EmplaceService<gf::PhysicsWorld>();
        TrackMesh track;
        world.CreateObject("Track").AddComponent<gf::MeshCollider>(track.vertices, track.indices);
        for (int k = 0; k < count; ++k) {
            glm::vec3 position;
            glm::quat rotation;
            StartPose(k, count, position, rotation);
            gf::test::TestCar car = gf::test::BuildTestCar(world, position, rotation);
            car.SetMotor(kDriveTorque);
            // The angle whose tangent is wheelbase over radius: 2.8 / 318.3 gives about 0.5
            // degrees. SetSteer takes degrees, while Bullet's vehicle below takes the same angle
            // in radians.
            car.SetSteer(glm::degrees(std::atan(2.8f / kTrackRadius)));  // the ring turns right
            cars.push_back(car);
        }
        // One simulated second passes before anyone measures, so the landing on the track and
        // first-step work are left out. BulletScene does the same, which keeps the two comparable.
        for (int i = 0; i < 50; ++i) Step();
    }
    /// Drives at about kCruise: torque below it, none above.
    void Step() {
        // The choice uses the speed left by the previous step, so a car hovers around kCruise
        // instead of holding it exactly.
        for (gf::test::TestCar& car : cars) car.SetMotor(car.ForwardSpeed() < kCruise ? kDriveTorque : 0.0f);
        world.RunFrame(kStep);
    }
};

void BM_OurWheels_5Cars(benchmark::State& state) {
    OurScene scene;
    for (auto _ : state) scene.Step();
    // Speed and height are read after timing. They show whether both scenes drive alike, without
    // which the time ratio would mean little.
    state.counters["speed_m_s"] = scene.cars[0].ForwardSpeed();
    state.counters["height_m"] = scene.cars[0].Position().y;
}
BENCHMARK(BM_OurWheels_5Cars);

// --- Bullet's raycast vehicle --------------------------------------------------------

struct BulletScene {
    // Member order matters. The world keeps pointers to the four objects above it, and members are
    // destroyed in reverse, so vehicles go before bodies, bodies before their shapes, and the
    // world before its solver and dispatcher.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet reads the mesh through pointers into these two vectors, so they must outlive
    // trackShape and must not be resized once arrays is built.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> trackShape;
    std::unique_ptr<btRigidBody> track;  // Bullet's vehicle ray only stands on rigid bodies
    // Bullet takes half extents: the box is 1.8 m wide, 0.6 m high and 4.2 m long.
    btBoxShape chassisBox{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape chassisShape;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    explicit BulletScene(int count = kCars) {
        world.setGravity(btVector3(0, -9.81f, 0));
        TrackMesh mesh;
        for (const glm::vec3& v : mesh.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        indices.assign(mesh.indices.begin(), mesh.indices.end());
        arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh.vertices.size()), vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        trackShape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        // A mass of zero makes the body static.
        track =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, trackShape.get()));
        world.addRigidBody(track.get());
        // The chassis frame sits at the centre of mass, 0.8 m below the box centre.
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)), &chassisBox);
        for (int k = 0; k < count; ++k) AddCar(k, count);
        for (int i = 0; i < 50; ++i) Step();
    }

    void AddCar(int k, int count) {
        glm::vec3 position;
        glm::quat rotation;
        StartPose(k, count, position, rotation);
        const btScalar mass = gf::test::TestCar::kMass;
        btVector3 inertia;
        // Inertia comes from the box about its own centre; the 0.8 m offset in the compound shape
        // does not enter it.
        chassisBox.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &chassisShape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        // btQuaternion takes w last, whereas glm's constructor takes it first, so the components
        // are passed by name.
        const btQuaternion q(rotation.x, rotation.y, rotation.z, rotation.w);
        const btVector3 origin(position.x, position.y, position.z);
        // StartPose gives the box centre, but a Bullet body is placed by its centre of mass, hence
        // the 0.8 m drop, turned with the car. The height_m counter adds it back.
        body->setCenterOfMassTransform(btTransform(q, origin + quatRotate(q, btVector3(0, -0.8f, 0))));
        // A sleeping car would skip simulation work and make the step look cheaper than it is.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet's suspension constants are per kilogram of chassis.
        tuning.m_suspensionStiffness = 25000.0f / mass;
        tuning.m_suspensionDamping = 1500.0f / mass;
        // Bullet damps compression and rebound separately; equal values make one symmetric damper.
        tuning.m_suspensionCompression = tuning.m_suspensionDamping;
        // This setting is in centimetres: 20 is the same length as the 0.2 m suspension rest
        // length given to addWheel.
        tuning.m_maxSuspensionTravelCm = 20.0f;
        tuning.m_frictionSlip = 2.0f;
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
        // Axis indices for right, up and forward: x, y and z, matching the +z heading from
        // StartPose.
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            // Wheels 0 and 1 are the front pair, 2 and 3 the rear; even ones sit at +x. The mount
            // height of 0.6 m is measured from the centre of mass, which is 0.2 m below the box
            // centre.
            const btVector3 mount(w % 2 ? -0.8f : 0.8f, 0.8f - 0.2f, w < 2 ? 1.4f : -1.4f);
            vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.4f, tuning, w < 2);
            vehicle->setSteeringValue(w < 2 ? std::atan(2.8f / kTrackRadius) : 0.0f, w);
        }
        // As an action, the vehicle is updated by the world inside each simulation step, so its
        // wheel rays and forces fall within the timed work.
        world.addAction(vehicle.get());
        bodies.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
    }

    // The world holds raw pointers and is destroyed after the vehicles and bodies, so it has to
    // let go of them first.
    ~BulletScene() {
        for (auto& vehicle : vehicles) world.removeAction(vehicle.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeRigidBody(track.get());
    }

    void Step() {
        for (auto& vehicle : vehicles) {
            // Bullet wants a force at the wheel, so the torque is divided by the 0.4 m radius: 800
            // / 0.4 = 2000 N. The zero must be set explicitly, because a wheel keeps its last
            // engine force.
            const btScalar force = vehicle->getCurrentSpeedKmHour() / 3.6f < kCruise ? kDriveTorque / 0.4f : 0.0f;
            for (int w = 0; w < 4; ++w) vehicle->applyEngineForce(force, w);
        }
        // Time passed equals the fixed step and at most one substep is allowed, so each call
        // simulates exactly one step.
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
            // The time is per iteration in the run's own unit, nanoseconds by default, which is
            // why main divides by 1e3. A later run of the same name replaces the earlier one.
            if (run.iterations > 0) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

using Clock = std::chrono::steady_clock;

/// Microseconds per step of two scenes timed in turn (`steps` steps each, `runs` times, so
/// a change of machine load hits both), the median run of each.
template <class A, class B>
std::pair<double, double> MicrosPerStep(A& a, B& b, int steps, int runs) {
    std::vector<double> timesA, timesB;
    auto time = [steps](auto& scene) {
        const auto start = Clock::now();
        for (int i = 0; i < steps; ++i) scene.Step();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / steps;
    };
    for (int r = 0; r < runs; ++r) {
        timesA.push_back(time(a));
        timesB.push_back(time(b));
    }
    // With 21 runs this is index 10, the eleventh smallest. An even count would take the upper of
    // the two middle values. runs and steps must be at least 1.
    const auto middle = static_cast<std::ptrdiff_t>(runs / 2);
    std::nth_element(timesA.begin(), timesA.begin() + middle, timesA.end());
    std::nth_element(timesB.begin(), timesB.begin() + middle, timesB.end());
    return {timesA[static_cast<std::size_t>(middle)], timesB[static_cast<std::size_t>(middle)]};
}

template <class Scene>
double AllocationsPerStep(Scene& scene, int steps) {
    // The counter covers the whole process, so allocations by other threads during these steps are
    // included. A sanitized build yields 0.
    const long before = heapAllocations.load();
    for (int i = 0; i < steps; ++i) scene.Step();
    return static_cast<double>(heapAllocations.load() - before) / steps;
}

/// A straight line through (cars, µs) by least squares: fixed cost, cost per car, and the
/// largest distance of a point from the line (µs).
struct LineFit {
    double fixed = 0.0, perCar = 0.0, worst = 0.0;
};

// Needs at least two different car counts, or the slope's denominator is zero. For the points (1,
// 5) and (2, 8) the slope is (2*21 - 3*13) / (2*5 - 3*3) = 3 and the fixed part (13 - 3*3) / 2 =
// 2.
LineFit Fit(const std::vector<int>& cars, const std::vector<double>& micros) {
    const double n = static_cast<double>(cars.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        sx += cars[i];
        sy += micros[i];
        sxx += cars[i] * cars[i];
        sxy += cars[i] * micros[i];
    }
    LineFit fit;
    fit.perCar = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    fit.fixed = (sy - fit.perCar * sx) / n;
    // The residuals need the finished line, hence a second pass. A large worst value warns that
    // cost does not grow linearly and the two coefficients say little.
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const double line = fit.fixed + fit.perCar * cars[i];
        fit.worst = std::max(fit.worst, std::fabs(micros[i] - line));
    }
    return fit;
}

/// Both worlds from 1 to 16 cars, measured in turn at each count so machine load hits both.
void ScalingTable() {
    const std::vector<int> counts{1, 2, 4, 6, 8, 12, 16};
    std::vector<double> ours, bullet;
    std::printf("\ncars  ours us/step  btRaycastVehicle us/step  ratio\n");
    for (int cars : counts) {
        // Fresh scenes for each count, already settled by their constructors, so no state carries
        // over from the previous row.
        OurScene our(cars);
        BulletScene theirs(cars);
        const auto [a, b] = MicrosPerStep(our, theirs, 100, 21);
        ours.push_back(a);
        bullet.push_back(b);
        std::printf("%4d  %12.1f  %24.1f  %5.2f\n", cars, ours.back(), bullet.back(), ours.back() / bullet.back());
    }
    const LineFit a = Fit(counts, ours), b = Fit(counts, bullet);
    std::printf("ours: %.1f us fixed + %.2f us per car (farthest point %.1f us from the line)\n", a.fixed, a.perCar,
                a.worst);
    std::printf("btRaycastVehicle: %.1f us fixed + %.2f us per car (farthest point %.1f us from the line)\n", b.fixed,
                b.perCar, b.worst);
    // Comparing slopes leaves out the fixed cost, which dilutes the per-row ratio at small car
    // counts.
    std::printf("cost per extra car, ours / btRaycastVehicle: %.2f\n", a.perCar / b.perCar);
}

void Allocations() {
    const long before = heapAllocations.load();
    OurScene our;
    BulletScene theirs;
    // Building the scenes allocates, which shows the counter counting.
    std::printf("\nheap allocations building both 5-car scenes: %ld\n", heapAllocations.load() - before);
    // The two measurements may run in either order, but never interleaved; each takes its own
    // starting count, so neither sees the other's allocations.
    std::printf("heap allocations per steady step, 5 cars: ours %.2f, btRaycastVehicle %.2f\n",
                AllocationsPerStep(our, 500), AllocationsPerStep(theirs, 500));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_OurWheels_5Cars");
    const auto bullet = reporter.times.find("BM_BulletRaycastVehicle_5Cars");
    // A benchmark filter on the command line can leave either run out; then only this summary is
    // skipped, and the table and allocation counts still follow.
    if (ours != reporter.times.end() && bullet != reporter.times.end() && bullet->second > 0.0) {
        std::printf("physics step, 5 cars on a 2 km track: ours %.1f us, btRaycastVehicle %.1f us, ratio %.2f\n",
                    ours->second / 1e3, bullet->second / 1e3, ours->second / bullet->second);
    }
    ScalingTable();
    Allocations();
    benchmark::Shutdown();
    return 0;
}
