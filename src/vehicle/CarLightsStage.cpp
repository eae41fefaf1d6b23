/*
 * Fades a car's brake and reverse lights by a fixed amount per call, so the call rate sets the
 * fade time: 0 to 8 in steps of 0.5 takes 16 calls.
 */
#include "vehicle/CarLightsStage.h"

#include "platform/math/MathUtil.h"
#include "vehicle/VehicleControl.h"

namespace gf {
namespace {

constexpr float kLitIntensity = 8.0f;
constexpr float kFadeStep = 0.5f;

void FadeLights(const std::vector<Ref<Light>>& lights, bool lit) {
    const float target = lit ? kLitIntensity : 0.0f;
    for (const Ref<Light>& ref : lights) {
        Light* light = ref.Get();
        if (!light) continue;
        light->intensity = MoveTowards(light->intensity, target, kFadeStep);
        light->SetEnabled(light->intensity != 0.0f);
    }
}

}  // namespace

void UpdateCarLights(VehicleControl& car) {
    // Below speed 1 the brake lights come on even without braking.
    FadeLights(car.carLights.brakeLights, car.brake || car.accel < 0.0f || car.speed < 1.0f);
    FadeLights(car.carLights.reverseLights, car.speed > 2.0f && car.currentGear == 0);
}

}  // namespace gf
