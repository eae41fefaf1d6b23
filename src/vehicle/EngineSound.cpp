/*
 * Derives one pitch from the engine speed and eases three sound layers toward volumes chosen from
 * it. Pitch, PitchDelay and shiftTime live on the car and carry over between steps, so PitchDelay
 * may be overwritten only after it has been compared with the new pitch.
 */
#include "vehicle/EngineSound.h"

#include "platform/math/MathUtil.h"
#include "vehicle/VehicleControl.h"

namespace gf {
namespace {

void EaseVolume(const Ref<AudioSource>& ref, float target, float t) {
    // Closes the share t of the remaining gap per call: from 0 toward 1 with t = 0.1 the volume
    // goes 0.1, then 0.19.
    if (AudioSource* source = ref.Get()) source->SetVolume(Lerp(source->Volume(), target, t));
}

void SetPitch(const Ref<AudioSource>& ref, float pitch) {
    if (AudioSource* source = ref.Get()) source->SetPitch(pitch);
}

}  // namespace

void UpdateEngineSound(VehicleControl& car) {
    const CarSetting& setting = car.carSetting;
    const CarSounds& sounds = car.carSounds;
    // With idleRPM 500 and shiftUpRPM 2500, 1500 rpm gives 1.2 + 0.5 = 1.7, and about 100 rpm or
    // less gives the lower limit 1.
    car.Pitch = Clamp(1.2f + (car.motorRPM - setting.idleRPM) / (setting.shiftUpRPM - setting.idleRPM), 1.0f, 10.0f);
    car.shiftTime = MoveTowards(car.shiftTime, 0.0f, 0.1f);

    if (car.Pitch == 1.0f) {
        EaseVolume(sounds.IdleEngine, 1.0f, 0.1f);
        EaseVolume(sounds.LowEngine, 0.5f, 0.1f);
        EaseVolume(sounds.HighEngine, 0.0f, 0.1f);
        // PitchDelay keeps its older value here, so the next pitch above 1 is compared with the
        // last one from outside this branch.
        return;
    }

    EaseVolume(sounds.IdleEngine, 1.8f - car.Pitch, 0.1f);
    const bool revvingUp = (car.Pitch > car.PitchDelay || car.accel > 0.0f) && car.shiftTime == 0.0f;
    if (revvingUp) {
        EaseVolume(sounds.LowEngine, 0.0f, 0.2f);
        EaseVolume(sounds.HighEngine, 1.0f, 0.1f);
    } else {
        EaseVolume(sounds.LowEngine, 0.5f, 0.1f);
        EaseVolume(sounds.HighEngine, 0.0f, 0.2f);
    }
    SetPitch(sounds.HighEngine, car.Pitch);
    SetPitch(sounds.LowEngine, car.Pitch);
    car.PitchDelay = car.Pitch;
}

}  // namespace gf
