// Driving figures of the default car on flat "street" ground, printed once as JSON, and the
// cost of one physics step with cars driving.
//
// Figures: time to speed 100 at full throttle; top speed and when it is reached; the gear
// sequence; braking distance from speed 100; turning circle at full steer at speed 50; and
// whether the car rolls over at full steer from speed 150. Speeds are the controller's
// `speed` (2.7 × m/s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/EngineSetup.h"
#include "content/vehicle/CarBuilder.h"
#include "content/vehicle/CarTuningLoader.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "vehicle/VehicleControl.h"

namespace {

using namespace gf;

constexpr double kStep = Time::kFixedStep;

/// One default car, AI-driven so the bench needs no input, on a large flat "street".
class ProvingGround {
public:
    static constexpr float kGroundSize = 8000.0f;

    explicit ProvingGround(int cars = 1) {
        InstallEngineServices(world);
        world.EmplaceService<PhysicsWorld>();
        SceneObject& ground = world.CreateObject("Ground");
        ground.SetTag("street");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>(glm::vec3(kGroundSize, 1.0f, kGroundSize));
        const CarTuning tuning = LoadNamedCar("default").tuning;
        for (int i = 0; i < cars; ++i) {
            CarSpawn spawn;
            spawn.name = "Car" + std::to_string(i);
            spawn.position = {8.0f * static_cast<float>(i), 0.62f, -0.45f * kGroundSize};
            spawn.controlMode = ControlMode::Ai_;
            SceneObject& object = BuildCar(world, tuning, spawn);
            controls.push_back(object.GetComponent<VehicleControl>());
        }
        Drive(0.0f, 0.0f, 0.0f);
        Run(1.0);  // settle on the springs
    }

    VehicleControl& car() { return *controls.front(); }
    double time() const { return world.GetTime().GameTime() - start_; }
    void Drive(float steer, float throttle, float footbrake) {
        for (VehicleControl* control : controls) control->Move(steer, throttle, footbrake, 0.0f);
    }
    void StepOnce() { world.RunFrame(kStep); }
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kStep) StepOnce();
    }
    void StartClock() { start_ = world.GetTime().GameTime(); }
    glm::vec3 Position() { return car().GetTransform().Position(); }
    /// World up of the car's body: y below 0.3 means it lies on its side or roof.
    float Uprightness() { return car().GetTransform().Up().y; }

    World world;
    std::vector<VehicleControl*> controls;

private:
    double start_ = 0.0;
};

/// Full throttle until `speed` reaches `target` (or `limit` seconds pass); returns the time taken.
double AccelerateTo(ProvingGround& ground, float target, double limit = 60.0) {
    ground.StartClock();
    ground.Drive(0.0f, 1.0f, 0.0f);
    while (ground.car().speed < target && ground.time() < limit) ground.StepOnce();
    return ground.time();
}

std::string LaunchFigures() {
    ProvingGround ground;
    ground.StartClock();
    ground.Drive(0.0f, 1.0f, 0.0f);
    double timeTo100 = -1.0;
    float top = 0.0f;
    std::string gears;
    int lastGear = -1;
    std::vector<std::pair<double, float>> trace;
    while (ground.time() < 40.0) {
        ground.StepOnce();
        VehicleControl& car = ground.car();
        if (timeTo100 < 0.0 && car.speed >= 100.0f) timeTo100 = ground.time();
        top = std::max(top, car.speed);
        trace.emplace_back(ground.time(), car.speed);
        if (car.currentGear != lastGear) {
            char entry[64];
            std::snprintf(entry, sizeof entry, "%s{\"gear\":%d,\"t\":%.2f,\"speed\":%.1f}", gears.empty() ? "" : ",",
                          car.currentGear, ground.time(), car.speed);
            gears += entry;
            lastGear = car.currentGear;
        }
    }
    // Top speed is "reached" when the car first comes within 1 % of the highest speed seen.
    double topAt = 0.0;
    for (const auto& [t, speed] : trace) {
        if (speed >= 0.99f * top) {
            topAt = t;
            break;
        }
    }
    const float limit = ground.car().carSetting.LimitForwardSpeed;
    char out[1024];
    std::snprintf(out, sizeof out,
                  "\"time_to_100_s\":%.2f,\"top_speed\":%.1f,\"top_speed_reached_s\":%.2f,"
                  "\"top_over_limit_percent\":%.2f,\"gear_sequence\":[%s]",
                  timeTo100, top, topAt, 100.0 * (top - limit) / limit, gears.c_str());
    return out;
}

std::string BrakingFigures() {
    ProvingGround ground;
    AccelerateTo(ground, 100.0f);
    const glm::vec3 from = ground.Position();
    ground.StartClock();
    ground.Drive(0.0f, 0.0f, -1.0f);
    while (ground.car().speed > 0.5f && ground.time() < 30.0) ground.StepOnce();
    const glm::vec3 to = ground.Position();
    char out[256];
    std::snprintf(out, sizeof out, "\"braking_from_100_m\":%.1f,\"braking_time_s\":%.2f",
                  glm::length(glm::vec2(to.x - from.x, to.z - from.z)), ground.time());
    return out;
}

/// Full steer right at about speed 50 (throttle on below it, off above): the mean radius
/// from speed over yaw rate in the last 6 of 10 seconds.
std::string TurningFigures() {
    ProvingGround ground;
    AccelerateTo(ground, 50.0f);
    ground.StartClock();
    double radiusSum = 0.0;
    double speedSum = 0.0;
    int samples = 0;
    glm::vec3 lastForward = ground.car().GetTransform().Forward();
    while (ground.time() < 10.0) {
        ground.Drive(1.0f, ground.car().speed < 50.0f ? 1.0f : 0.0f, 0.0f);
        ground.StepOnce();
        const glm::vec3 forward = ground.car().GetTransform().Forward();
        const float yaw = std::acos(std::clamp(glm::dot(glm::normalize(glm::vec2(forward.x, forward.z)),
                                                        glm::normalize(glm::vec2(lastForward.x, lastForward.z))),
                                               -1.0f, 1.0f));
        lastForward = forward;
        if (ground.time() > 4.0 && yaw > 1e-6f) {
            const double metresPerSecond = ground.car().speed / 2.7;
            radiusSum += metresPerSecond / (yaw / kStep);
            speedSum += ground.car().speed;
            ++samples;
        }
    }
    const double radius = samples ? radiusSum / samples : -1.0;
    char out[256];
    std::snprintf(out, sizeof out, "\"turn_radius_at_50_m\":%.1f,\"turning_circle_at_50_m\":%.1f,\"turn_speed\":%.1f",
                  radius, 2.0 * radius, samples ? speedSum / samples : 0.0);
    return out;
}

/// Full steer from speed 150 with the throttle held for 8 s: the least uprightness seen.
std::string RollOverFigures() {
    ProvingGround ground;
    AccelerateTo(ground, 150.0f);
    ground.StartClock();
    ground.Drive(1.0f, 1.0f, 0.0f);
    float leastUp = 1.0f;
    float maxLift = 0.0f;
    while (ground.time() < 8.0) {
        ground.StepOnce();
        leastUp = std::min(leastUp, ground.Uprightness());
        maxLift = std::max(maxLift, ground.Position().y);
    }
    const float maxRoll = std::acos(std::clamp(leastUp, -1.0f, 1.0f)) * 57.2958f;
    char out[256];
    std::snprintf(out, sizeof out,
                  "\"rollover_from_150\":%s,\"max_tilt_deg\":%.1f,\"max_body_height_m\":%.2f,\"speed_after_8s\":%.1f",
                  leastUp < 0.3f ? "true" : "false", maxRoll, maxLift, ground.car().speed);
    return out;
}

void PrintFigures() {
    static bool printed = false;
    if (printed) return;
    printed = true;
    std::printf("{%s,%s,%s,%s}\n", LaunchFigures().c_str(), BrakingFigures().c_str(), TurningFigures().c_str(),
                RollOverFigures().c_str());
    std::fflush(stdout);
}

/// One engine frame (one physics step) with `range(0)` cars driving at full throttle.
void BM_DrivingStep(benchmark::State& state) {
    PrintFigures();
    ProvingGround ground(static_cast<int>(state.range(0)));
    ground.Drive(0.1f, 1.0f, 0.0f);
    ground.Run(2.0);
    for (auto _ : state) ground.StepOnce();
}
BENCHMARK(BM_DrivingStep)->Arg(1)->Arg(8);

}  // namespace
