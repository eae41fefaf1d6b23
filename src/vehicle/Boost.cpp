/*
 * Drains or refills a car's boost reserve between 0 and 100 and sets the engine torque to match.
 * The shifmotor flag carries state between calls: it drops once the reserve is empty and returns
 * above 20, so holding shift at empty does not flicker the boost on and off.
 */
#include "vehicle/Boost.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/scene/RunContext.h"
#include "vehicle/VehicleControl.h"

namespace gf {
namespace {

void SteerExhaust(const CarParticles& particles, float targetRate, float dt) {
    for (const Ref<ParticleSystem>* exhaust : {&particles.shiftParticle1, &particles.shiftParticle2}) {
        if (ParticleSystem* system = exhaust->Get()) {
            system->emission.rateOverTime = Lerp(system->emission.rateOverTime, targetRate, 10.0f * dt);
        }
    }
}

bool Boosting(const VehicleControl& car) {
    return car.shift && car.currentGear >= 2 && car.speed > 50.0f && car.shifmotor && std::fabs(car.steer) < 0.2f;
}

}  // namespace

void ApplyBoost(VehicleControl& car, float dt) {
    // The nitro sound and the exhaust only show in a drawn run (which is the one heard too).
    const bool shown = car.Context().Drawn();
    AudioSource* nitro = shown ? car.carSounds.nitro.Get() : nullptr;
    if (Boosting(car)) {
        // Tested before draining, so the call that reaches 0 already falls back to carPower and
        // the next boosting call disarms.
        if (car.powerShift == 0.0f) car.shifmotor = false;
        car.powerShift = MoveTowards(car.powerShift, 0.0f, 10.0f * dt);
        if (nitro) {
            nitro->SetVolume(Lerp(nitro->Volume(), 1.0f, 10.0f * dt));
            if (!nitro->IsPlaying()) nitro->Play();
        }
        const bool reserveLeft = car.powerShift > 0.0f;
        car.curTorque = reserveLeft ? car.carSetting.shiftPower : car.carSetting.carPower;
        if (shown) SteerExhaust(car.carParticles, reserveLeft ? 50.0f : 0.0f, dt);
    } else {
        // From empty, four calls a step refill 20 per second, so re-arming takes about a second. A
        // boost released before empty stays armed.
        if (car.powerShift > 20.0f) car.shifmotor = true;
        if (nitro && nitro->Volume() == 0.0f) nitro->Stop();
        car.powerShift = MoveTowards(car.powerShift, 100.0f, 5.0f * dt);
        car.curTorque = car.carSetting.carPower;
        if (shown) SteerExhaust(car.carParticles, 0.0f, dt);
    }
}

}  // namespace gf
